#include "device/engine/ParameterAction.h"

#include "device/engine/K3ComponentComm.h"
#include "platform/ProgramClock.h"

ParameterAction::ParameterAction (K3ComponentComm* actionOwner, const ParamAddress& address, bool coalesceSets,
                                  int32_t commandToRestore, float valueToRestore)
    : owner (actionOwner),
      newAddress (address),
      coalesce (coalesceSets),
      oldCommand (commandToRestore),
      oldValue (valueToRestore),
      time (ProgramClock::reading())
{
}

bool ParameterAction::perform()
{
    if (owner == nullptr)
        return false;
    owner->setParameter (newAddress, coalesce, nullptr);
    return true;
}

bool ParameterAction::undo()
{
    if (owner == nullptr)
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
