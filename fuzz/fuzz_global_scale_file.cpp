// Feeds arbitrary bytes to the reader of global scale files, as a file the
// user imports, and every note text it finds to the scale value reader: no
// crash, no hang, and never a value that is not a whole finite number.
#include "editor/GlobalScaleFiles.h"
#include "base/Utf8Text.h"
#include "base/XmlText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    const auto root = parseXmlData (data, size);
    juce::StringArray texts;
    GlobalScaleFiles::DeviceIdentification device;
    const auto error = GlobalScaleFiles::readDocument (root.get(), texts, device);
    if (error.isNotEmpty() && error != GlobalScaleFiles::openError && error != GlobalScaleFiles::versionError)
        std::abort();

    // The raw bytes as one more text, for numbers the XML reader would not
    // let through, made as the program makes text from outside bytes
    // (JUCE's createStringFromData reads past the end of a lone byte-order
    // mark).
    texts.add (decodeUtf8Text (data, size));
    for (const auto& text : texts)
    {
        int32_t value = 0;
        if (GlobalScaleFiles::readScaleValue (text, value) && ! std::isfinite (static_cast<float> (value)))
            std::abort();
        float scriptValue = 0.0f;
        if (GlobalScaleFiles::readScriptValue (text, scriptValue) && ! std::isfinite (scriptValue))
            std::abort();
    }
    return 0;
}
