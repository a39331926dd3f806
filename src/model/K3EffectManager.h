#pragma once

#include "base/SingletonHolder.h"
#include "model/EffectManager.h"

// The effect manager of this device: decodes the unit's definition replies,
// folds the parameter groups that the unit describes once onto their first
// parameter, describes a modifier from the unit's modifier parameters, and
// writes no modifier table. One lives in the singleton container for the
// whole run.
class K3EffectManager : public EffectManager
{
public:
    K3EffectManager() = default;

    // Sizes of the definition reply payload.
    static constexpr int shortReplySize = 32;
    static constexpr int longReplySize = 36;

    // Decodes a 32- or 36-byte payload (little-endian: type word at 4,
    // minimum at 8, maximum at 12, then display scale, fifth value, a marker
    // that sets flag bit 15 when not zero, and the flags; the long form has
    // four unused bytes after the maximum). The channel parameter 17 of a
    // Modifier always gets maximum 4.0. Any other length stores nothing and
    // gives false.
    bool parseParamDefinitionReply (uint16_t effectId, uint16_t paramId, const uint8_t* payload,
                                    int payloadSize) override;

    // Looks the parameter up after folding its group (foldParamId).
    ParamDefinition::Ptr findParamDefinition (uint16_t effectId, uint16_t paramId) const override;

    // Number, source (the value string of the modifier's parameter 0, or "Not
    // Used"), then the target instance (parameter 8) and the label of the
    // target parameter (parameter 9) when they are known. Always true.
    bool getModifierText (uint16_t modifierId, const ParamLabelSource* labels, juce::String& out) const override;

    bool query() const override { return false; }

    bool exportModifierTableCsv (const juce::File&) const override { return false; }

    // The parameter whose definition stands for the whole group: Foot
    // Controller (199) 0..107 -> 0 and 972..1079 -> 972; Preset PK (200)
    // 0..23 -> 0 and 216..239 -> 216; Global (1): the control switches'
    // enables 6979..6984 -> 6979, and their four commands' types
    // 6986..7009 -> 6986, channels 7010..7033 -> 7010, controller numbers
    // 7034..7057 -> 7034, on values 7058..7081 -> 7058 and off values
    // 7082..7105 -> 7082; the presets the 128 program changes recall
    // 646..773 -> 646 (one list of every preset number). Other ids stay.
    static uint16_t foldParamId (uint16_t effectId, uint16_t paramId) noexcept;

    TARQON_DECLARE_SINGLETON (K3EffectManager)
};
