// Reads arbitrary bytes as a file of the browser's folder scan: written once
// as a .syx, .ir, .wav and .nam file and read for each list kind, as a
// model-16 unit and, by the first byte, as another unit model, with bank
// files on.
#include "library/BrowserWorkerThread.h"

#include <juce_core/juce_core.h>

namespace fuzzbrowserscan
{
const juce::File& folder()
{
    static const juce::File f = [] {
        auto dir = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("fuzz_browser_scan_" + juce::String (juce::Time::currentTimeMillis()));
        dir.createDirectory();
        return dir;
    }();
    return f;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const uint8_t otherModels[] = { 3, 5, 6, 7, 10, 17, 18, 20 };
    const uint32_t secondModel = size > 0 ? otherModels[data[0] % sizeof (otherModels)] : 17u;

    for (const char* extension : { ".syx", ".ir", ".wav", ".nam" })
    {
        const auto file = fuzzbrowserscan::folder().getChildFile (juce::String ("input") + extension);
        if (! file.replaceWithData (data, size))
            continue;

        for (int listKind = 0; listKind < 4; ++listKind)
            for (const uint32_t model : { 16u, secondModel })
            {
                BrowserWorkerThread worker;
                TargetUnitInfo unit;
                unit.modelId = model;
                worker.setTargetUnit (unit);
                worker.setListKind (listKind);
                worker.setWavImportFormat (3);
                worker.setScanRequest ({ file.getFullPathName() }, false, true);
                worker.readFile (file);
                juce::OwnedArray<BROWSER_DATA> items;
                worker.takeItems (items);
            }
        file.deleteFile();
    }
    return 0;
}
