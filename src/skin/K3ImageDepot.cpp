#include "skin/K3ImageDepot.h"

TARQON_IMPLEMENT_SINGLETON (K3ImageDepot)

namespace
{
// count ids from first: first, first + 1, ... first + count - 1. The counts
// are the instances the editor draws pictures for, not the unit's limits.
struct SetEffectIds
{
    const char* name;
    int first;
    int count;
};

const SetEffectIds setEffectIds[] = {
    { "shunt",          1024, 64 },
    { "Amp",            58,   2 },
    { "Cab",            62,   2 },
    { "Chorus",         78,   2 },
    { "Compressor",     46,   4 },
    { "Crossover",      142,  2 },
    { "Delay",          70,   4 },
    { "Drive",          118,  4 },
    { "DynamicDist",    202,  2 },
    { "Enhancer",       122,  2 },
    { "FeedbackSend",   182,  2 },
    { "FeedbackReturn", 186,  2 },
    { "Filter",         114,  4 },
    { "Flanger",        82,   2 },
    { "Formant",        98,   2 },
    { "GateExpander",   146,  4 },
    { "Global",         1,    1 },
    { "GraphicEQ",      50,   4 },
    { "IRPlayer",       195,  2 },
    { "MegaTap",        138,  2 },
    { "MidiBlock",      190,  1 },
    { "Looper",         166,  1 },
    { "Input1",         37,   1 },
    { "Input2",         38,   1 },
    { "Input3",         39,   1 },
    { "Input4",         40,   1 },
    { "Output1",        42,   1 },
    { "Output2",        43,   1 },
    { "Output3",        44,   1 },
    { "Output4",        45,   1 },
    { "Mixer",          126,  4 },
    { "MultibandComp",  154,  2 },
    { "MultiDelay",     74,   2 },
    { "Multiplexer",    191,  2 },
    { "NAMPlayer",      206,  2 },
    { "ParametricEQ",   54,   4 },
    { "Perform",        201,  1 },
    { "Phaser",         90,   2 },
    { "Pitch",          110,  2 },
    { "PlexDelay",      178,  2 },
    { "Resonator",      162,  2 },
    { "Reverb",         66,   2 },
    { "RingMod",        150,  1 },
    { "Rotary",         86,   2 },
    { "RTA",            174,  1 },
    { "Synth",          130,  2 },
    { "TenTapDelay",    158,  2 },
    { "Vocoder",        134,  1 },
    { "VolPan",         102,  4 },
    { "PanTrem",        106,  2 },
    { "Wah",            94,   2 },
    { "Sonalign",       170,  1 },
    { "InputUSB",       41,   1 },
    { "Controllers",    2,    1 },
};
}

void K3ImageDepot::loadImageSets()
{
    for (auto* set : imageSets)
    {
        if (set == nullptr)
            continue;

        for (const auto& row : setEffectIds)
        {
            if (set->name == row.name)
            {
                for (int i = 0; i < row.count; ++i)
                    set->effectIds.add (static_cast<int16_t> (row.first + i));
                break;
            }
        }
    }
}
