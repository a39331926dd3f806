#include "device/engine/ParameterAction.h"

#include "device/engine/K3ComponentComm.h"
#include "platform/ProgramClock.h"

ParameterAction::ParameterAction (K3ComponentComm* actionOwner, const ParamAddress& address, bool coalesceSets,
                                  int32_t commandToRestore, float valueToRestore, int editChannel, int editPreset)
    : owner (actionOwner),
      newAddress (address),
      coalesce (coalesceSets),
      oldCommand (commandToRestore),
      oldValue (valueToRestore),
      time (ProgramClock::reading()),
      channel (editChannel),
      preset (editPreset)
{
}

bool ParameterAction::isAtItsPlace() const
{
    int nowChannel = -1, nowPreset = -1;
    owner->getEditPlace (newAddress.effectId, nowChannel, nowPreset);
    return nowChannel == channel && nowPreset == preset;
}

bool ParameterAction::perform()
{
    if (owner == nullptr || ! isAtItsPlace())
        return false;
    owner->setParameter (newAddress, coalesce, nullptr);
    return true;
}

bool ParameterAction::undo()
{
    if (owner == nullptr || ! isAtItsPlace())
        return false;
    ParamAddress restore;
    restore.effectId = newAddress.effectId;
    restore.paramId = newAddress.paramId;
    restore.command = oldCommand;
    restore.value = oldValue;
    owner->setParameter (restore, false, nullptr);
    return true;
}

bool ParameterAction::startsNewTransaction (const ParameterAction& previous) const noexcept
{
    if (previous.owner == nullptr)
        return true;
    const bool sameEdit = previous.newAddress.effectId == newAddress.effectId
                          && previous.newAddress.paramId == newAddress.paramId
                          && previous.newAddress.command == newAddress.command;
    return ! (sameEdit && ProgramClock::elapsed (previous.time, time) < joinIntervalMs);
}
