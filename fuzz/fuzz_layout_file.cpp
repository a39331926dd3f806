// Feeds arbitrary bytes to the reader of foot-controller layout files, as a
// file the user imports, for a connected unit picked by the first three
// bytes (models 15 to 20, any firmware), so that the conversion of block
// positions runs too. A read must give one of its errors with nothing
// appended, or success; what was read, written again for the unit and read
// back by it, must come back unchanged.
#include "footctl/PkLayoutFile.h"
#include "base/XmlText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
bool sameHalf (const PkFunctionData& a, const PkFunctionData& b)
{
    return a.valid == b.valid && a.category == b.category && a.function == b.function && a.displayFunc == b.displayFunc
           && a.displayCustom == b.displayCustom && a.params == b.params && a.ringColor == b.ringColor
           && a.links == b.links && a.views == b.views;
}

bool sameLayout (const PkLayoutData& a, const PkLayoutData& b)
{
    if (a.valid != b.valid || a.name != b.name)
        return false;
    for (size_t s = 0; s < a.switches.size(); ++s)
        if (! sameHalf (a.switches[s].tap, b.switches[s].tap) || ! sameHalf (a.switches[s].hold, b.switches[s].hold)
            || a.switches[s].perPresetOverride != b.switches[s].perPresetOverride)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 3 || size > (1 << 20))
        return 0;

    const PkLayoutDeviceInfo unit { 15 + data[0] % 6, data[1], data[2] };
    const auto root = parseXmlData (data + 3, size - 3);

    juce::Array<PkLayoutData> layouts;
    layouts.add (PkLayoutData());
    PkLayoutDeviceInfo fileDevice;
    const auto error = PkLayoutFile::readDocument (root.get(), layouts, fileDevice, unit);
    if (error.isNotEmpty())
    {
        if ((error != PkLayoutFile::openError && error != PkLayoutFile::versionError) || layouts.size() != 1)
            std::abort();
        return 0;
    }
    layouts.remove (0);

    // The version 2 document of what was read, for the same unit: read
    // back, nothing is converted and every field survives (a hold half
    // never carries a ring colour, as none is read).
    const auto text = PkLayoutFile::makeDocumentText (layouts, unit);
    const auto again = parseXmlText (text);
    juce::Array<PkLayoutData> reread;
    PkLayoutDeviceInfo rereadDevice;
    if (PkLayoutFile::readDocument (again.get(), reread, rereadDevice, unit).isNotEmpty())
        std::abort();
    if (reread.size() != layouts.size())
        std::abort();
    for (int i = 0; i < layouts.size(); ++i)
        if (! sameLayout (layouts.getReference (i), reread.getReference (i)))
            std::abort();
    return 0;
}
