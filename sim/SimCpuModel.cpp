#include "sim/SimCpuModel.h"

#include "model/EffectIdentifiers.h"

namespace SimCpuModel
{
int costOfType (int blockType) noexcept
{
    switch (blockType)
    {
        case BlockType::shunt:
            return 0;

        // Amplifier models and neural players are the heaviest.
        case BlockType::amp:
        case BlockType::namPlayer:
            return 9;

        case BlockType::pitch:
        case BlockType::vocoder:
            return 7;

        case BlockType::reverb:
        case BlockType::synth:
            return 6;

        case BlockType::cab:
        case BlockType::multibandComp:
        case BlockType::multiDelay:
        case BlockType::plexDelay:
        case BlockType::megaTap:
        case BlockType::tenTapDelay:
        case BlockType::resonator:
            return 5;

        case BlockType::irPlayer:
        case BlockType::rotary:
        case BlockType::dynamicDistortion:
            return 4;

        case BlockType::delay:
        case BlockType::chorus:
        case BlockType::flanger:
        case BlockType::phaser:
        case BlockType::formant:
        case BlockType::drive:
        case BlockType::ringMod:
        case BlockType::looper:
            return 3;

        default:
            break;
    }

    if (blockType >= BlockType::firstInput && blockType <= BlockType::lastOutput)
        return 1;
    const auto* type = SimBlockCatalogue::get().findType (blockType);
    return type != nullptr && type->placeable() ? 2 : 0;
}

int costOfEffect (int effectId) noexcept
{
    if (effectId >= EffectId::firstShunt && effectId <= EffectId::lastShunt)
        return 0;
    const auto* type = SimBlockCatalogue::get().findTypeOfEffect (effectId);
    return type != nullptr ? costOfType (type->type) : 0;
}

int loadOf (const SimPreset& preset) noexcept
{
    int load = basePercent;
    for (const auto& cell : preset.grid)
        if (cell.blockId != 0)
            load += costOfEffect (cell.blockId);
    return juce::jmin (100, load);
}
}
