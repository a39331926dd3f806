#include "model/EffectLayoutManager.h"

#include "model/LayoutValueSyntax.h"
#include "base/SkinValueParsers.h"

namespace LayoutXml
{
bool hasTag (const juce::XmlElement& element, const char* tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

const juce::XmlElement* firstChild (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (hasTag (*child, tag))
            return child;
    return nullptr;
}
}

namespace
{
using LayoutXml::hasTag;

// A page's or table's "value": commas and blanks, empty pieces skipped, no duplicates.
juce::Array<int16_t> readSelectorValues (const juce::String& text)
{
    juce::Array<int16_t> values;
    for (auto value : LayoutValueSyntax::readIntegerList (text, ", ", true))
        values.addIfNotAlreadyThere (static_cast<int16_t> (value));
    return values;
}

// The controlling values of an image or a field: commas, an empty piece reads as 0.
juce::Array<uint16_t> readControllingValues (const juce::String& text)
{
    juce::Array<uint16_t> values;
    for (auto value : LayoutValueSyntax::readIntegerList (text, ",", false))
        values.add (static_cast<uint16_t> (value));
    return values;
}

juce::Rectangle<float> readPlacement (const juce::String& text)
{
    const auto n = LayoutValueSyntax::readFloatNumbers (text, 4);
    return { n[0], n[1], n[2], n[3] }; // missing numbers read as 0
}
}

//==============================================================================
void EffectLayoutManager::addBlockTypeName (const juce::String& name, int32_t id) { blockTypeNames.push_back ({ name, id }); }
void EffectLayoutManager::addEffectIdName (const juce::String& name, int32_t id)  { effectIdNames.push_back ({ name, id }); }
void EffectLayoutManager::addLayoutName (const juce::String& name, int32_t id)    { layoutNames.push_back ({ name, id }); }

int32_t EffectLayoutManager::lookupIdOfName (const NameTable& table, const juce::String& name)
{
    for (const auto& entry : table)
        if (entry.name == name)
            return entry.id;
    return -1;
}

juce::String EffectLayoutManager::lookupNameOfId (const NameTable& table, int32_t id)
{
    for (const auto& entry : table)
        if (entry.id == id)
            return entry.name;
    return {};
}

int32_t EffectLayoutManager::resolveParam (int32_t blockType, const juce::String& name) const
{
    // Outside 1..60 the lookup answers a sentinel for "no such block type",
    // which is no parameter id.
    if (name.isEmpty() || blockType < 1 || blockType > 60)
        return -1;

    const auto id = getParamIdByName (blockType, name);
    return id < 0 ? -1 : id;
}

//==============================================================================
void EffectLayoutManager::parseLayoutXml (const juce::XmlElement& root)
{
    if (auto* layouts = LayoutXml::firstChild (root, "EffectLayouts"))
    {
        for (auto* editorControls : layouts->getChildIterator())
        {
            if (! hasTag (*editorControls, "EditorControls"))
                continue;

            const auto typeName = editorControls->getStringAttribute ("name");
            const auto blockType = lookupIdOfName (blockTypeNames, typeName);
            if (blockType < 0)
                continue;

            auto* layout = findLayoutForType (blockType);
            if (layout == nullptr)
            {
                auto made = std::make_unique<EffectLayout> (blockType, typeName);
                if (! addLayout (made.get()))
                    continue;
                layout = made.release();
            }

            parseEffectVariants (*layout, *editorControls);
        }
    }

    if (auto* assignments = LayoutXml::firstChild (root, "ModifierAssignment"))
    {
        for (auto* parameter : assignments->getChildIterator())
        {
            if (! hasTag (*parameter, "EffectParameter"))
                continue;

            const auto blockType = lookupIdOfName (blockTypeNames, parameter->getStringAttribute ("id"));
            if (blockType < 0)
                continue;

            const auto paramId = resolveParam (blockType, parameter->getStringAttribute ("name"));
            if (paramId < 0)
                continue;

            addModifierAssignment (blockType, static_cast<int16_t> (paramId));
        }
    }
}

bool EffectLayoutManager::takeContentOf (EffectLayoutManager& filled)
{
    if (&filled == this || ! blockTypeNames.empty() || ! effectIdNames.empty() || ! layoutNames.empty()
        || ! effectLayouts.isEmpty() || ! modifierAssignments.isEmpty())
        return false;

    std::swap (blockTypeNames, filled.blockTypeNames);
    std::swap (effectIdNames, filled.effectIdNames);
    std::swap (layoutNames, filled.layoutNames);
    effectLayouts.swapWith (filled.effectLayouts);
    modifierAssignments.swapWith (filled.modifierAssignments);
    return true;
}

bool EffectLayoutManager::addLayout (EffectLayout* layout)
{
    if (layout == nullptr)
        return false;

    for (auto* existing : effectLayouts)
        if (existing->blockType == layout->blockType)
            return false;

    effectLayouts.add (layout);
    return true;
}

void EffectLayoutManager::addModifierAssignment (int32_t blockType, int16_t paramId)
{
    if (isModifierAssigned (blockType, paramId))
        return;

    modifierAssignments.add ({ blockType, paramId, true });
}

void EffectLayoutManager::parseEffectVariants (EffectLayout& layout, const juce::XmlElement& editorControls)
{
    for (auto* variants : editorControls.getChildIterator())
    {
        if (! hasTag (*variants, "EffectVariants"))
            continue;

        for (auto* element : variants->getChildIterator())
        {
            if (! hasTag (*element, "EffectVariant"))
                continue;

            std::unique_ptr<EffectVariant> variant (parseEffectVariant (layout.blockType, *element));
            if (layout.addVariant (variant.get()))
                variant.release();
        }
    }

    for (const auto& name : LayoutValueSyntax::readNameList (editorControls.getStringAttribute ("parameters"), ",; "))
    {
        const auto id = resolveParam (layout.blockType, name);
        if (id >= 0)
            layout.listedParameters.add (static_cast<int16_t> (id));
    }
}

EffectVariant* EffectLayoutManager::parseEffectVariant (int32_t blockType, const juce::XmlElement& element)
{
    auto variant = std::make_unique<EffectVariant>();
    variant->setName (element.getStringAttribute ("name"));

    for (auto value : LayoutValueSyntax::readIntegerList (element.getStringAttribute ("value"), ",", true))
        variant->addValue (value);

    variant->readVersionRange (element);
    parseControlRow (blockType, 0, element, variant->variantControls);

    int32_t pageIndex = 0;
    for (auto* child : element.getChildIterator())
    {
        if (! hasTag (*child, "Page"))
            continue;

        if (auto* page = parsePage (blockType, *child, pageIndex))
        {
            variant->addPage (page);
            ++pageIndex;
        }
    }

    return variant.release();
}

EffectPage* EffectLayoutManager::parsePage (int32_t blockType, const juce::XmlElement& element, int32_t runningIndex)
{
    auto page = std::make_unique<EffectPage>();
    page->name = element.getStringAttribute ("name");
    page->pageNumber = element.hasAttribute ("pageNum") ? getSkinInt (element, "pageNum") : runningIndex;
    page->typeText = element.getStringAttribute ("typeContains");

    const auto effect = resolveEffect (element.getStringAttribute ("effectName"));
    if (effect >= 0)
    {
        page->effectId = static_cast<uint16_t> (effect);
        blockType = getBlockTypeOfEffect (static_cast<uint16_t> (effect));
    }

    page->selectorParamId = static_cast<int16_t> (resolveParam (blockType, element.getStringAttribute ("parameterName")));
    page->selectorValues = readSelectorValues (element.getStringAttribute ("value"));

    const auto layoutId = lookupIdOfName (layoutNames, element.getStringAttribute ("layout"));
    if (layoutId < 0)
        return page.release();

    page->layoutId = layoutId;
    parseImages (blockType, element, page->images);
    parseFields (blockType, element, page->fields);
    parseControlRow (blockType, 0, element, page->pageControls);

    auto parseArea = [&] (const juce::XmlElement& area, juce::OwnedArray<EditorControl>& target)
    {
        int32_t rowIndex = 0;
        for (auto* part : area.getChildIterator())
        {
            if (hasTag (*part, "Row"))
                parseControlRow (blockType, rowIndex++, *part, target);
            else if (hasTag (*part, "Table"))
                page->tables.add (parseControlTable (blockType, *part));
        }
    };

    for (auto* child : element.getChildIterator())
        if (hasTag (*child, "Parameters"))
            parseArea (*child, page->parameterControls);

    if (auto* mixer = LayoutXml::firstChild (element, "Mixer"))
        parseArea (*mixer, page->mixerControls);

    page->graphIndex = static_cast<uint8_t> (getSkinInt (element, "graphIndex"));
    page->readVersionRange (element);

    const auto showLibrary = element.getStringAttribute ("show_block_library");
    if (showLibrary.isNotEmpty())
        page->showBlockLibrary = element.getBoolAttribute ("show_block_library");

    return page.release();
}

void EffectLayoutManager::parseControlRow (int32_t blockType, int32_t rowIndex, const juce::XmlElement& row,
                                           juce::OwnedArray<EditorControl>& target)
{
    int32_t nextColumn = 0;
    int32_t carriedOffsetX = 0;

    for (auto* element : row.getChildIterator())
    {
        if (! hasTag (*element, "EditorControl"))
            continue;

        auto* control = parseEditorControl (blockType, *element);
        if (control == nullptr)
            continue;

        target.add (control);

        if (control->row < 0)
            control->row = rowIndex;

        if (control->column < 0)
            control->column = nextColumn++;

        // An explicit offset, even 0, replaces the carried one; controls
        // without one take the carried offset.
        if (control->hasOffsetX)
        {
            carriedOffsetX = control->offsetX;
        }
        else if (carriedOffsetX != 0)
        {
            control->hasOffsetX = true;
            control->offsetX = carriedOffsetX;
        }
    }
}

ControlTable* EffectLayoutManager::parseControlTable (int32_t blockType, const juce::XmlElement& element)
{
    auto table = std::make_unique<ControlTable>();

    const auto vSpacing = getSkinInt (element, "vSpacing");
    const auto origin = LayoutValueSyntax::readNumbers (element.getStringAttribute ("position"), 4);
    const int32_t originX = origin[0], originY = origin[1]; // missing numbers read as 0

    const auto effect = resolveEffect (element.getStringAttribute ("effectName"));
    if (effect >= 0)
    {
        table->effectId = static_cast<uint16_t> (effect);
        blockType = getBlockTypeOfEffect (static_cast<uint16_t> (effect));
    }

    table->parameterId = static_cast<int16_t> (resolveParam (blockType, element.getStringAttribute ("parameterName")));
    table->values = readSelectorValues (element.getStringAttribute ("value"));

    int32_t nextRow = 0;
    for (auto* child : element.getChildIterator())
    {
        if (! hasTag (*child, "EditorControl"))
            continue;

        auto* control = parseEditorControl (blockType, *child);
        if (control == nullptr)
            continue;

        table->controls.add (control);
        if (control->hasPosition)
            continue;

        if (control->row < 0)
            control->row = nextRow++;
        control->column = 0;
        control->x = originX + (control->hasOffsetX ? control->offsetX : 0);
        control->y = originY + vSpacing * control->row + (control->hasOffsetY ? control->offsetY : 0);
        control->hasPosition = true;
    }

    return table.release();
}

void EffectLayoutManager::parseImages (int32_t blockType, const juce::XmlElement& page, juce::OwnedArray<EditorImage>& target)
{
    for (auto* element : page.getChildIterator())
    {
        if (! hasTag (*element, "Image"))
            continue;

        auto* image = target.add (new EditorImage());
        image->imageName = element->getStringAttribute ("image");
        image->placement = readPlacement (element->getStringAttribute ("placement"));

        const auto id = resolveParam (blockType, element->getStringAttribute ("controllingParamName"));
        if (id >= 0)
        {
            image->hasControllingParam = true;
            image->controllingParamId = static_cast<uint16_t> (id);
            image->controllingValues = readControllingValues (element->getStringAttribute ("controllingParamValue"));
            image->controllingTexts = LayoutValueSyntax::readTextList (element->getStringAttribute ("controllingParamStrValue"));
        }
    }
}

void EffectLayoutManager::parseFields (int32_t blockType, const juce::XmlElement& page, juce::OwnedArray<EditorField>& target)
{
    for (auto* element : page.getChildIterator())
    {
        if (! hasTag (*element, "Field"))
            continue;

        auto* field = target.add (new EditorField());
        field->placement = readPlacement (element->getStringAttribute ("placement"));
        field->cornerRadius = getSkinFloat (*element, "radius");
        field->strokeWidth = getSkinFloat (*element, "strokeWidth");
        field->strokeColour = static_cast<uint32_t> (element->getStringAttribute ("strokeColor").getHexValue32());

        const auto id = resolveParam (blockType, element->getStringAttribute ("controllingParamName"));
        if (id >= 0)
        {
            field->hasControllingParam = true;
            field->controllingParamId = static_cast<uint16_t> (id);
            field->controllingValues = readControllingValues (element->getStringAttribute ("controllingParamValue"));
            field->controllingTexts = LayoutValueSyntax::readTextList (element->getStringAttribute ("controllingParamStrValue"));
        }
    }
}

//==============================================================================
EffectLayout* EffectLayoutManager::findLayoutForType (int32_t blockType) const
{
    for (auto* layout : effectLayouts)
        if (layout->blockType == blockType)
            return layout;

    const auto typeName = lookupNameOfId (blockTypeNames, blockType);
    if (typeName.isEmpty())
        return nullptr;

    for (auto* layout : effectLayouts)
        if (layout->name == typeName)
            return layout;

    return nullptr;
}

EffectVariant* EffectLayoutManager::findVariantForEffect (uint16_t effectId, int32_t value, uint32_t major, uint32_t minor) const
{
    auto* layout = findLayoutForType (getBlockTypeOfEffect (effectId));
    return layout != nullptr ? layout->findVariantForValue (value, major, minor) : nullptr;
}

EffectVariant* EffectLayoutManager::findVariantForEffectAnyVersion (uint16_t effectId, int32_t value) const
{
    auto* layout = findLayoutForType (getBlockTypeOfEffect (effectId));
    return layout != nullptr ? layout->findVariantForValueAnyVersion (value) : nullptr;
}

EffectVariant* EffectLayoutManager::findVariantByNameForEffect (uint16_t effectId, const juce::String& variantName) const
{
    auto* layout = findLayoutForType (getBlockTypeOfEffect (effectId));
    if (layout == nullptr)
        return nullptr;

    if (auto* variant = layout->findVariant (variantName))
        return variant;
    return layout->variants.getFirst();
}

bool EffectLayoutManager::isModifierAssigned (int32_t blockType, int16_t paramId) const noexcept
{
    for (const auto& entry : modifierAssignments)
        if (entry.blockType == blockType && entry.paramId == paramId)
            return true;
    return false;
}

bool EffectLayoutManager::addPageLayout (PageLayout* pageLayout)
{
    if (pageLayout == nullptr || findPageLayout (pageLayout->layoutId) != nullptr)
        return false;

    pageLayouts.add (pageLayout);
    return true;
}

PageLayout* EffectLayoutManager::findPageLayout (int32_t layoutId) const
{
    for (auto* pageLayout : pageLayouts)
        if (pageLayout->layoutId == layoutId)
            return pageLayout;
    return nullptr;
}

bool EffectLayoutManager::findParamLabel (uint16_t effectId, uint16_t paramId, const juce::String& variantName,
                                          uint32_t major, uint32_t minor, bool preferLongName,
                                          juce::String& out) const
{
    const auto* variant = findVariantByNameForEffect (effectId, variantName);
    if (variant == nullptr)
        return false;

    major &= ~0x40u;

    for (const auto* page : variant->pages)
    {
        if (! page->appliesTo (major, minor))
            continue;

        for (const auto* list : { &page->pageControls, &page->parameterControls, &page->mixerControls })
        {
            for (const auto* control : *list)
            {
                if (! control->hasParameter || control->parameterId != paramId)
                    continue;

                out = preferLongName && control->longName.isNotEmpty() ? control->longName : control->name;
                return true;
            }
        }
    }

    return false;
}
