#include "device/link/EnvelopeCommandTable.h"

namespace
{
using E = EnvelopeCommand;

// One row per command, in the order of the enumeration.
constexpr EnvelopeCommandEntry table[] = {
    { E::command1,               "Command1",               1,   1,   1 },
    { E::command18,              "Command18",              18,  18,  18 },
    { E::command20,              "Command20",              20,  20,  20 },
    { E::setBlockChannel,        "SetBlockChannel",        22,  22,  22 },
    { E::getBlockChannel,        "GetBlockChannel",        23,  23,  23 },
    { E::command25,              "Command25",              25,  25,  25 },
    { E::getParameterValue,      "GetParameterValue",      26,  26,  26 },
    { E::getParameter,           "GetParameter",           27,  27,  27 },
    { E::getParamInfo,           "GetParamInfo",           28,  28,  28 },
    { E::getBlockString,         "GetBlockString",         31,  31,  31 },
    { E::command34,              "Command34",              34,  34,  34 },
    { E::command35,              "Command35",              35,  35,  35 },
    { E::changeScene,            "ChangeScene",            36,  36,  36 },
    { E::getCurrentScene,        "GetCurrentScene",        37,  37,  37 },
    { E::storePreset,            "StorePreset",            38,  38,  38 },
    { E::changePreset,           "ChangePreset",           39,  39,  39 },
    { E::setPresetName,          "SetPresetName",          40,  40,  40 },
    { E::getPresetName,          "GetPresetName",          42,  42,  42 },
    { E::setSceneName,           "SetSceneName",           43,  43,  43 },
    { E::command46,              "Command46",              46,  46,  46 },
    { E::command48,              "Command48",              48,  48,  48 },
    { E::command50,              "Command50",              50,  50,  50 },
    { E::command51,              "Command51",              51,  51,  51 },
    { E::resetBlock,             "ResetBlock",             52,  52,  52 },
    { E::command53,              "Command53",              53,  53,  53 },
    { E::moveBlock,              "MoveBlock",              54,  54,  54 },
    { E::command56,              "Command56",              56,  56,  56 },
    { E::command57,              "Command57",              57,  57,  57 },
    { E::command58,              "Command58",              58,  58,  58 },
    { E::command59,              "Command59",              59,  59,  59 },
    { E::command71,              "Command71",              71,  71,  71 },
    { E::command72,              "Command72",              72,  72,  72 },
    { E::command73,              "Command73",              73,  73,  73 },
    { E::getCabName,             "GetCabName",             75,  75,  75 },
    { E::command76,              "Command76",              76,  76,  76 },
    { E::command78,              "Command78",              78,  78,  78 },
    { E::command79,              "Command79",              79,  79,  79 },
    { E::command80,              "Command80",              80,  80,  80 },
    { E::command81,              "Command81",              81,  81,  81 },
    { E::setBlockChannelInScene, "SetBlockChannelInScene", 87,  87,  87 },
    { E::command88,              "Command88",              88,  88,  88 },
    { E::setBlockBypassInScene,  "SetBlockBypassInScene",  89,  89,  89 },
    { E::command90,              "Command90",              90,  90,  90 },
    { E::command104,             "Command104",             104, 159, 164 },
    { E::command114,             "Command114",             114, 114, 121 },
    { E::command115,             "Command115",             115, 115, 122 },
    { E::swapBlocks,             "SwapBlocks",             122, 122, 129 },
    { E::command131,             "Command131",             131, 156, 149 },
    { E::command132,             "Command132",             132, 131, 123 },
    { E::getNamModelInfo,        "GetNamModelInfo",        136, 0,   177 },
};

constexpr bool rowsFollowTheEnumeration()
{
    int i = 0;
    for (const auto& row : table)
        if (static_cast<int> (row.id) != i++)
            return false;
    return i == static_cast<int> (EnvelopeCommand::numCommands);
}
static_assert (rowsFollowTheEnumeration(), "one row per command, in enumeration order");
}

const EnvelopeCommandEntry& getEnvelopeCommandEntry (EnvelopeCommand command) noexcept
{
    const int i = static_cast<int> (command);
    return table[i >= 0 && i < static_cast<int> (EnvelopeCommand::numCommands) ? i : 0];
}

uint32_t getEnvelopeCommandNumber (EnvelopeCommand command, uint8_t model) noexcept
{
    const auto& row = getEnvelopeCommandEntry (command);
    switch (model)
    {
        case 16: return row.model16;
        case 17: return row.model17;
        case 18: return row.model18;
        default: return 0;
    }
}
