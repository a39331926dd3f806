// Model names from the model service as the browser turns them into file
// names when it saves models: arbitrary text must give one non-empty, legal
// file name, and the free file a model is saved to under it must lie
// directly in the folder.
#include "base/SharedUtilities.h"
#include "base/Utf8Text.h"
#include "modelsvc/browser/Tone3000View.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
const juce::File& folder()
{
    static const juce::File f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("fuzz-model-file-names");
    return f;
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto name = decodeUtf8Text (data, size);
    const auto legal = Tone3000View::legalModelFileName (name);

    if (legal.isEmpty() || legal.length() > 128 || legal == "." || legal == ".." || legal != legal.trim())
        std::abort();
    if (legal.containsAnyOf ("\"#@,;:<>*^|?\\/"))
        std::abort();
    for (auto p = legal.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            std::abort();

    // Saved into the folder, the model takes the free file its legal name
    // gives; that file must lie directly in the folder. It is removed again,
    // so the folder does not fill up over a run.
    static const juce::MemoryBlock model ("{}", 2);
    juce::File written;
    if (writeMemoryBlockToNewFile (folder(), legal, ".nam", model, written).isNotEmpty())
        return 0;
    const bool inFolder = written.getParentDirectory() == folder();
    written.deleteFile();
    if (! inFolder)
        std::abort();
    return 0;
}
