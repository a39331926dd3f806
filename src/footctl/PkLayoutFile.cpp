#include "footctl/PkLayoutFile.h"

#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "base/XmlText.h"
#include "model/BlockChoiceLists.h"

#include <cstdint>

namespace PkLayoutFile
{
namespace
{
constexpr const char* rootTag = "PK-Layouts";
constexpr const char* layoutTag = "PK-Layout";
constexpr const char* switchTag = "Switch";
constexpr const char* tapTag = "tap";
constexpr const char* holdTag = "hold";
constexpr const char* paramTag = "param";
constexpr const char* linkTag = "layout-link";
constexpr const char* overrideTag = "per-preset-override";

// The category whose first value is a position in a block list.
constexpr int32_t blockCategory = 4;

int clearedMajor (int major) noexcept
{
    return major & ~0x40;
}

// Element tags are matched exactly (juce::XmlElement::hasTagName ignores
// letter case).
bool isTag (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName() == tag;
}

const juce::XmlElement* firstChildTagged (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (isTag (*child, tag))
            return child;
    return nullptr;
}

//==============================================================================
// Writing.

void addHalf (juce::XmlElement& parent, const char* tag, const PkFunctionData& half, bool withRing)
{
    auto* element = parent.createNewChildElement (tag);
    element->setAttribute ("valid", half.valid ? 1 : 0);
    element->setAttribute ("category", (int) half.category);
    element->setAttribute ("function", (int) half.function);
    element->setAttribute ("displayFunc", (int) half.displayFunc);
    element->setAttribute ("displayCustom", half.displayCustom);
    if (withRing)
        element->setAttribute ("ringColor", (int) half.ringColor);

    for (const auto value : half.params)
        element->createNewChildElement (paramTag)->setAttribute ("value", (int) value);

    auto* links = element->createNewChildElement (linkTag);
    for (size_t k = 0; k < (size_t) PkFunctionData::numLinks; ++k)
    {
        const auto number = juce::String ((int) k + 1);
        links->setAttribute ("link" + number, (int) half.links[k]);
        links->setAttribute ("view" + number, (int) half.views[k]);
    }
}

//==============================================================================
// Reading.

int readInt (const juce::XmlElement& element, const char* name)
{
    // The checked number reader: text that is no number reads as 0, as a
    // missing attribute does.
    return getSkinInt (element, name, 0);
}

bool readFlagAttribute (const juce::XmlElement& element, const char* name)
{
    return readFlag (element.getStringAttribute (name));
}

void readHalf (const juce::XmlElement& element, PkFunctionData& half, bool withRing, bool withLinks)
{
    half.valid = readFlagAttribute (element, "valid");
    half.category = readInt (element, "category");
    half.function = readInt (element, "function");
    half.displayFunc = readInt (element, "displayFunc");
    half.displayCustom = element.getStringAttribute ("displayCustom");
    if (withRing)
        half.ringColor = readInt (element, "ringColor");

    size_t j = 0;
    for (auto* child : element.getChildIterator())
    {
        if (j >= half.params.size())
            break;
        if (isTag (*child, paramTag))
            half.params[j++] = readInt (*child, "value");
    }

    if (! withLinks)
        return;

    if (const auto* links = firstChildTagged (element, linkTag))
    {
        for (size_t k = 0; k < (size_t) PkFunctionData::numLinks; ++k)
        {
            const auto number = juce::String ((int) k + 1);
            half.links[k] = getSkinInt (*links, "link" + number, 0);
            half.views[k] = getSkinInt (*links, "view" + number, 0);
        }
    }
}

// Fills the switches of a layout from the "Switch" children of the element,
// in document order; further ones are ignored, missing ones stay default.
void readSwitches (const juce::XmlElement& element, PkLayoutData& layout, bool version2)
{
    size_t s = 0;
    for (auto* child : element.getChildIterator())
    {
        if (s >= layout.switches.size())
            break;
        if (! isTag (*child, switchTag))
            continue;

        auto& target = layout.switches[s++];
        if (const auto* tap = firstChildTagged (*child, tapTag))
            readHalf (*tap, target.tap, true, version2);
        if (const auto* hold = firstChildTagged (*child, holdTag))
            readHalf (*hold, target.hold, false, version2);

        if (version2)
        {
            const auto* overrideElement = firstChildTagged (*child, overrideTag);
            target.perPresetOverride = overrideElement != nullptr && overrideElement->hasAttribute ("value")
                                           ? readInt (*overrideElement, "value")
                                           : -1;
        }
    }
}

void readLayoutHead (const juce::XmlElement& element, PkLayoutData& layout)
{
    layout.valid = readFlagAttribute (element, "valid");
    layout.name = element.getStringAttribute ("name");
}

void readVersion1 (const juce::XmlElement& root, juce::Array<PkLayoutData>& layouts)
{
    PkLayoutData layout;
    readLayoutHead (root, layout);
    readSwitches (root, layout, false);
    layouts.add (std::move (layout));
}

void readVersion2 (const juce::XmlElement& root, juce::Array<PkLayoutData>& layouts)
{
    for (auto* child : root.getChildIterator())
    {
        if (! isTag (*child, layoutTag))
            continue;
        PkLayoutData layout;
        readLayoutHead (*child, layout);
        readSwitches (*child, layout, true);
        layouts.add (std::move (layout));
    }
}

//==============================================================================
// Conversion.

// The block list of a model and firmware for functions of one kind; none
// for a model without lists.
BlockChoiceList blockListFor (const PkLayoutDeviceInfo& device, bool reduced) noexcept
{
    return getBlockChoiceListOfModel (device.deviceId, (uint32_t) clearedMajor (device.deviceMajor),
                                      (uint32_t) device.deviceMinor, reduced);
}

bool hasBlockLists (int model) noexcept
{
    return model == 16 || model == 17 || model == 18;
}

void convertHalf (PkFunctionData& half, const PkLayoutDeviceInfo& fileDevice, const PkLayoutDeviceInfo& unit)
{
    if (! half.valid || half.category != blockCategory)
        return;

    const bool reduced = takesReducedBlockChoiceList (half.function);
    const auto from = blockListFor (fileDevice, reduced);
    const auto to = blockListFor (unit, reduced);

    const int position = half.params[0];
    const int effectId = (position >= 0 && position < from.length) ? from.entries[position] : 0;

    int converted = -1;
    for (int i = 0; i < to.length && converted < 0; ++i)
        if (to.entries[i] == effectId)
            converted = i;
    half.params[0] = converted;
}
} // namespace

bool hasUnmappedBlock (const PkFunctionData& half) noexcept
{
    return half.valid && half.category == blockCategory && half.params[0] < 0;
}

bool readFlag (const juce::String& text) noexcept
{
    const auto first = text[0];
    return first == '1' || first == 'T' || first == 't' || first == 'Y' || first == 'y';
}

std::unique_ptr<juce::XmlElement> makeDocument (const juce::Array<PkLayoutData>& layouts, const PkLayoutDeviceInfo& unit)
{
    auto root = std::make_unique<juce::XmlElement> (rootTag);
    root->setAttribute ("version", writtenVersion);
    root->setAttribute ("deviceId", unit.deviceId);
    root->setAttribute ("deviceMajor", clearedMajor (unit.deviceMajor));
    root->setAttribute ("deviceMinor", unit.deviceMinor);

    for (const auto& layout : layouts)
    {
        auto* layoutElement = root->createNewChildElement (layoutTag);
        layoutElement->setAttribute ("valid", layout.valid ? 1 : 0);
        layoutElement->setAttribute ("name", layout.name);

        for (const auto& data : layout.switches)
        {
            auto* switchElement = layoutElement->createNewChildElement (switchTag);
            addHalf (*switchElement, tapTag, data.tap, true);
            addHalf (*switchElement, holdTag, data.hold, false);
            switchElement->createNewChildElement (overrideTag)->setAttribute ("value", (int) data.perPresetOverride);
        }
    }
    return root;
}

juce::String makeDocumentText (const juce::Array<PkLayoutData>& layouts, const PkLayoutDeviceInfo& unit)
{
    // The writer's default format: declaration with encoding UTF-8, wrap
    // length 60, CR LF. Characters outside printable ASCII are written as
    // character references.
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return makeDocument (layouts, unit)->toString (format);
}

juce::String readDocument (const juce::XmlElement* root, juce::Array<PkLayoutData>& layouts,
                           PkLayoutDeviceInfo& fileDevice, const PkLayoutDeviceInfo& unit)
{
    if (root == nullptr)
        return openError;

    const auto version = (uint16_t) readInt (*root, "version");
    fileDevice.deviceId = readInt (*root, "deviceId");
    fileDevice.deviceMajor = readInt (*root, "deviceMajor");
    fileDevice.deviceMinor = readInt (*root, "deviceMinor");

    const int first = layouts.size();
    switch (version)
    {
        case 1: readVersion1 (*root, layouts); break;
        case 2: readVersion2 (*root, layouts); break;
        default: return versionError;
    }

    convertLayouts (layouts, first, fileDevice, unit);
    return {};
}

void convertLayouts (juce::Array<PkLayoutData>& layouts, int first, const PkLayoutDeviceInfo& fileDevice,
                     const PkLayoutDeviceInfo& unit)
{
    const bool sameUnit = fileDevice.deviceId == unit.deviceId
                          && (uint16_t) clearedMajor (fileDevice.deviceMajor) == (uint16_t) clearedMajor (unit.deviceMajor)
                          && fileDevice.deviceMinor == unit.deviceMinor;
    if (sameUnit)
        return;

    // Without lists on either side the positions are kept as they are.
    if (! hasBlockLists (fileDevice.deviceId) || ! hasBlockLists (unit.deviceId))
        return;

    for (int i = juce::jmax (0, first); i < layouts.size(); ++i)
    {
        auto& layout = layouts.getReference (i);
        if (! layout.valid)
            continue;
        for (auto& data : layout.switches)
        {
            convertHalf (data.tap, fileDevice, unit);
            convertHalf (data.hold, fileDevice, unit);
        }
    }
}
} // namespace PkLayoutFile

juce::String writeLayoutFile (const juce::File& file, const juce::Array<PkLayoutData>& layouts,
                              const PkLayoutDeviceInfo& unit)
{
    if (file == juce::File() || file.isDirectory())
        return PkLayoutFile::createError;

    const auto text = PkLayoutFile::makeDocumentText (layouts, unit);
    const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    return writeMemoryBlockToFile (file, bytes).isEmpty() ? juce::String() : juce::String (PkLayoutFile::createError);
}

juce::String readLayoutFile (const juce::File& file, juce::Array<PkLayoutData>& layouts,
                             PkLayoutDeviceInfo& fileDevice, const PkLayoutDeviceInfo& unit)
{
    if (file == juce::File() || file.isDirectory())
        return PkLayoutFile::openError;

    FileRead read;
    const auto root = parseXmlFile (file, PkLayoutFile::fileLimit, &read);
    if (read.wasTooLarge())
        return read.error;
    return PkLayoutFile::readDocument (root.get(), layouts, fileDevice, unit);
}
