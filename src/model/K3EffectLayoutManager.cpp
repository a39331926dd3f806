#include "model/K3EffectLayoutManager.h"

#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/LayoutValueSyntax.h"
#include "model/ParamNameTables.h"
#include "base/SkinValueParsers.h"

TARQON_IMPLEMENT_SINGLETON (K3EffectLayoutManager)

int32_t K3EffectLayoutManager::getBlockTypeOfEffect (uint16_t effectId) const
{
    return ::getBlockTypeOfEffect (effectId);
}

int32_t K3EffectLayoutManager::getParamIdByName (int32_t blockType, const juce::String& name) const
{
    return ::getParamIdByName (blockType, name);
}

EditorControl* K3EffectLayoutManager::parseEditorControl (int32_t blockType, const juce::XmlElement& element) const
{
    using namespace LayoutValueSyntax;

    auto control = std::make_unique<K3EditorControl>();
    control->parameterId = EditorControl::noParam;

    control->name = element.getStringAttribute ("name");
    control->longName = element.getStringAttribute ("nameLong");
    control->kind = findEditorControlKind (element.getStringAttribute ("type"));

    const auto effect = resolveEffect (element.getStringAttribute ("effectName"));
    if (effect >= 0)
    {
        control->hasEffect = true;
        control->effectId = static_cast<uint16_t> (effect);
        blockType = getBlockTypeOfEffect (static_cast<uint16_t> (effect));
    }

    const auto param = resolveParam (blockType, element.getStringAttribute ("parameterName"));
    if (param >= 0)
    {
        control->hasParameter = true;
        control->parameterId = static_cast<uint16_t> (param);
    }

    if (element.hasAttribute ("parameterOffset"))
    {
        const auto offset = readDecimal (element.getStringAttribute ("parameterOffset"));
        if (offset >= 0)
            control->parameterOffset = static_cast<uint16_t> (offset);
    }

    const auto secondary = resolveParam (blockType, element.getStringAttribute ("secondaryParameterName"));
    if (secondary >= 0)
    {
        control->hasSecondaryParam = true;
        control->secondaryParamId = static_cast<uint16_t> (secondary);
    }

    const auto modifier = resolveParam (blockType, element.getStringAttribute ("modifierName"));
    if (modifier >= 0)
    {
        control->hasModifierParameter = true;
        control->modifierParameterId = static_cast<uint16_t> (modifier);
    }

    const auto direction = element.getStringAttribute ("knobDirection");
    if (direction.equalsIgnoreCase ("reverse"))
        control->knobDirection = -1;
    else if (direction.equalsIgnoreCase ("bipolar"))
        control->knobDirection = 1;

    if (element.hasAttribute ("offsetX"))
    {
        control->hasOffsetX = true;
        control->offsetX = getSkinInt (element, "offsetX");
    }
    if (element.hasAttribute ("offsetY"))
    {
        control->hasOffsetY = true;
        control->offsetY = getSkinInt (element, "offsetY");
    }

    if (control->kind == EditorControlKind::labelAttributed)
    {
        control->attributedLabel.text = element.getStringAttribute ("text");
        control->attributedLabel.width = getSkinInt (element, "width");
        control->attributedLabel.height = getSkinInt (element, "height");
    }

    if (element.hasAttribute ("positionExact"))
    {
        const auto position = readNumbers (element.getStringAttribute ("positionExact"), 4);
        control->hasPosition = true;
        control->x = position[0];
        control->y = position[1];
    }

    control->readVersionRange (element);

    if (element.hasAttribute ("col"))
        control->column = getSkinInt (element, "col");

    const auto controlling = resolveParam (blockType, element.getStringAttribute ("controllingParamName"));
    if (controlling >= 0)
    {
        control->hasControllingParam = true;
        control->controllingParamId = static_cast<uint16_t> (controlling);
        for (auto value : readIntegerList (element.getStringAttribute ("controllingParamValue"), ",", false))
            control->controllingValues.add (static_cast<uint16_t> (value));
        control->controllingTexts = readTextList (element.getStringAttribute ("controllingParamStrValue"));
    }

    for (const auto& name : readNameList (element.getStringAttribute ("lock"), ","))
    {
        const auto id = resolveParam (blockType, name);
        if (id >= 0)
            control->lockParamIds.add (static_cast<uint16_t> (id));
    }

    control->graphIndexes = readIntegerList (element.getStringAttribute ("graphIndex"), ",", false);
    control->graphOScope = element.getBoolAttribute ("graphOScope");
    control->graphConcatenate = element.getBoolAttribute ("graphConcatenate");

    const auto markerX = resolveParam (blockType, element.getStringAttribute ("graphMarkerX"));
    if (markerX >= 0)
        control->markerXParamId = static_cast<uint16_t> (markerX);
    const auto markerY = resolveParam (blockType, element.getStringAttribute ("graphMarkerY"));
    if (markerY >= 0)
        control->markerYParamId = static_cast<uint16_t> (markerY);

    control->minDb = getSkinFloat (element, "min_dB");
    control->maxDb = getSkinFloat (element, "max_dB");
    control->useMarker = element.getBoolAttribute ("useMarker");

    const auto markerColour = element.getStringAttribute ("markerColor");
    if (markerColour.isNotEmpty())
        control->markerColour = parseSkinColour (markerColour);

    control->sectionLabelColCount = getSkinInt (element, "sectionLabel_col_count");
    control->sectionLabelPixelCount = getSkinInt (element, "sectionLabel_pixel_count");
    control->separatorHeight = getSkinInt (element, "seperator_height");
    control->disabledText = element.getStringAttribute ("disabledText");
    control->dynamicParamInfo = element.getBoolAttribute ("dynamicParamInfo");

    if (element.getBoolAttribute ("dynamicParamId"))
    {
        control->hasDynamicParamId = true;
        control->dynamicParamId = static_cast<uint16_t> (control->parameterId + control->parameterOffset);
    }

    const auto labelColour = element.getStringAttribute ("ctrl_label_color");
    if (labelColour.isNotEmpty())
    {
        control->hasLabelColour = true;
        control->labelColour = parseSkinColour (labelColour);
    }

    control->messageId = findEditorControlMessage (element.getStringAttribute ("message"));

    if (control->kind == EditorControlKind::none)
        return nullptr;
    if (! isParameterlessKind (control->kind) && ! control->hasParameter)
        return nullptr;

    return control.release();
}
