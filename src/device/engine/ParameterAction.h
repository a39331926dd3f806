#pragma once

#include "device/link/ParamAddress.h"

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

class K3ComponentComm;

// The undoable form of one parameter edit, made by a page's communication
// mixin for every edit on a page that has an undo manager. Performing it
// sends the new value through the mixin (coalescing as the edit asked);
// undoing sends the old value, without coalescing.
//
// Joining edits into one undo step is the mixin's choice of transactions
// (see startsNewTransaction), not the undo manager's coalescing of actions.
// A plain value: the mixin keeps a copy of the last action it posted.
// Message thread only.
class ParameterAction : public juce::UndoableAction
{
public:
    // Two edits of one parameter closer than this join one undo step.
    static constexpr uint32_t joinIntervalMs = 100;

    // The empty record: no owner, time 0.
    ParameterAction() = default;
    // Takes the time from the program-wide clock. The channel of the block
    // and the preset the edit was made in (-1: not known) are where the
    // step may be sent again.
    ParameterAction (K3ComponentComm* owner, const ParamAddress& newAddress, bool coalesce, int32_t oldCommand,
                     float oldValue, int channel = -1, int preset = -1);

    // False without an owner (the undo manager then records nothing), or
    // when the block's channel or the unit's preset is no longer the one
    // the edit was made in (a set always reaches the current channel, so
    // the value would land elsewhere; the undo manager then drops its
    // history); otherwise sends the new value and answers true.
    bool perform() override;
    // As perform, with the old value and the old command.
    bool undo() override;

    // True unless the previous action was made by an owner, has the same
    // effect id, parameter id and command, and lies less than 100 ms from
    // this one (either way round).
    bool startsNewTransaction (const ParameterAction& previous) const noexcept;

    K3ComponentComm* getOwner() const noexcept { return owner; }
    const ParamAddress& getNewAddress() const noexcept { return newAddress; }
    bool getCoalesce() const noexcept { return coalesce; }
    int32_t getOldCommand() const noexcept { return oldCommand; }
    float getOldValue() const noexcept { return oldValue; }
    uint32_t getTime() const noexcept { return time; }
    int getChannel() const noexcept { return channel; }
    int getPreset() const noexcept { return preset; }

private:
    K3ComponentComm* owner = nullptr; // not owned
    ParamAddress newAddress;
    bool coalesce = false;
    int32_t oldCommand = 0;
    float oldValue = 0.0f;
    uint32_t time = 0;
    int channel = -1;
    int preset = -1;

    bool isAtItsPlace() const;
};
