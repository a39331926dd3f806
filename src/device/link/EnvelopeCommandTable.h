#pragma once

#include <cstdint>

// The envelope commands (function 0x01) that the codec builds, and their
// numbers on the three models that speak them: 16 (Tarqon III), 17 (Nelvar)
// and 18 (Nelmax). A number means something only together with the model
// byte; for any other model every command is number 0.
enum class EnvelopeCommand : int
{
    command1,
    command18,
    command20,
    setBlockChannel,
    getBlockChannel,
    command25,
    getParameterValue,
    getParameter,
    getParamInfo,
    getBlockString,
    command34,
    command35,
    changeScene,
    getCurrentScene,
    storePreset,
    changePreset,
    setPresetName,
    getPresetName,
    setSceneName,
    command46,
    command48,
    command50,
    command51,
    resetBlock,
    command53,
    moveBlock,
    command56,
    command57,
    command58,
    command59,
    command71,
    command72,
    command73,
    getCabName,
    command76,
    command78,
    command79,
    command80,
    command81,
    setBlockChannelInScene,
    command88,
    setBlockBypassInScene,
    command90,
    command104,
    command114,
    command115,
    swapBlocks,
    command131,
    command132,
    getNamModelInfo,
    numCommands
};

struct EnvelopeCommandEntry
{
    EnvelopeCommand id;
    const char* name;      // the command's name (the builder without "build")
    uint16_t model16;
    uint16_t model17;
    uint16_t model18;
};

// The table row of a command.
const EnvelopeCommandEntry& getEnvelopeCommandEntry (EnvelopeCommand command) noexcept;

// The command's number on the model; 0 for a model outside 16 to 18.
uint32_t getEnvelopeCommandNumber (EnvelopeCommand command, uint8_t model) noexcept;
