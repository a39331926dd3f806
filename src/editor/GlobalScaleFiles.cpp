#include "editor/GlobalScaleFiles.h"

#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/XmlText.h"

#include <cmath>
#include <limits>

namespace GlobalScaleFiles
{
namespace
{
bool isBlank (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}
}

std::unique_ptr<juce::XmlElement> makeDocument (const DeviceIdentification& device, const juce::StringArray& texts)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", fileVersion);
    root->setAttribute ("deviceId", device.deviceId);
    root->setAttribute ("deviceMajor", device.deviceMajor);
    root->setAttribute ("deviceMinor", device.deviceMinor);
    for (const auto& text : texts)
        root->createNewChildElement (valueTag)->setAttribute ("value", text);
    return root;
}

juce::String writeFile (const juce::File& file, const DeviceIdentification& device, const juce::StringArray& texts)
{
    if (file == juce::File() || file.isDirectory())
        return createError;

    const auto text = makeDocument (device, texts)->toString (juce::XmlElement::TextFormat());
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return writeMemoryBlockToFile (file, bytes).isEmpty() ? juce::String() : juce::String (createError);
}

juce::String readFile (const juce::File& file, juce::StringArray& texts, DeviceIdentification& device)
{
    if (file == juce::File() || ! file.existsAsFile())
        return openError;
    FileRead read;
    const auto root = parseXmlFile (file, fileLimit, &read);
    if (read.wasTooLarge())
        return read.error;
    return readDocument (root.get(), texts, device);
}

juce::String readDocument (const juce::XmlElement* root, juce::StringArray& texts, DeviceIdentification& device)
{
    if (root == nullptr)
        return openError;

    // The identification is plain integers; a number beyond their range is
    // kept at its end rather than wrapped.
    const int version = getSkinInt (*root, "version");
    device.deviceId = getSkinInt (*root, "deviceId");
    device.deviceMajor = getSkinInt (*root, "deviceMajor");
    device.deviceMinor = getSkinInt (*root, "deviceMinor");
    if (version != fileVersion)
        return versionError;

    texts.clearQuick();
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (valueTag))
            texts.add (child->getStringAttribute ("value"));
    return {};
}

//==============================================================================
NumberReading readLeadingNumber (const juce::String& text, double limit, double& value)
{
    auto p = text.getCharPointer();
    while (isBlank (*p))
        ++p;
    if (*p == '+' || *p == '-')
        ++p;

    // What the C library would read as infinity or not-a-number is a number
    // here too, only never a usable one. Compared where it stands: a copy of
    // the rest would trust the text's bytes to be well-formed UTF-8 (an
    // overlong zero made the copy run past its buffer).
    if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("inf"), 3) == 0
        || p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("nan"), 3) == 0)
        return NumberReading::outOfRange;

    const bool startsNumber = isDigit (*p) || (*p == '.' && isDigit (p[1]));
    if (! startsNumber)
        return NumberReading::none;

    // The skin reader gives the fallback for a number beyond double range.
    const double read = parseSkinDouble (text, std::numeric_limits<double>::quiet_NaN());
    if (! std::isfinite (read) || std::abs (read) > limit)
        return NumberReading::outOfRange;
    value = read;
    return NumberReading::number;
}

bool readScaleValue (const juce::String& text, int32_t& value)
{
    double read = 0.0;
    switch (readLeadingNumber (text, 2147483647.0, read))
    {
        case NumberReading::none:
            value = 0;
            return true;
        case NumberReading::number:
            if (std::trunc (read) < (double) std::numeric_limits<int32_t>::min())
                return false;
            value = (int32_t) std::trunc (read);
            return true;
        case NumberReading::outOfRange:
        default:
            return false;
    }
}

bool readScriptValue (const juce::String& text, float& value)
{
    double read = 0.0;
    switch (readLeadingNumber (text, (double) std::numeric_limits<float>::max(), read))
    {
        case NumberReading::none:
            value = 0.0f;
            return true;
        case NumberReading::number:
            value = (float) read;
            return true;
        case NumberReading::outOfRange:
        default:
            return false;
    }
}
}
