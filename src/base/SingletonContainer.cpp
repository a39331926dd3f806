#include "base/SingletonContainer.h"

bool SingletonContainer::has (Member member) const noexcept
{
    switch (member)
    {
        case Member::midiProcessing:   return midiProcessing != nullptr;
        case Member::skinManager:      return skinManager != nullptr;
        case Member::imageDepot:       return imageDepot != nullptr;
        case Member::effectManager:    return effectManager != nullptr;
        case Member::layoutManager:    return layoutManager != nullptr;
        case Member::blockLibrary:     return blockLibrary != nullptr;
        case Member::snapshotList:     return snapshotList != nullptr;
        case Member::configuration:    return configuration != nullptr;
        case Member::textStore:        return textStore != nullptr;
        case Member::commandTarget:    return commandTarget != nullptr;
        case Member::deviceManager:    return deviceManager != nullptr;
        case Member::controlManager:   return controlManager != nullptr;
        case Member::presetTranslator: return presetTranslator != nullptr;
        case Member::deviceLock:       return deviceLock != nullptr;
    }
    return false;
}

const char* SingletonContainer::getMemberName (Member member) noexcept
{
    switch (member)
    {
        case Member::midiProcessing:   return "midiProcessing";
        case Member::skinManager:      return "skinManager";
        case Member::imageDepot:       return "imageDepot";
        case Member::effectManager:    return "effectManager";
        case Member::layoutManager:    return "layoutManager";
        case Member::blockLibrary:     return "blockLibrary";
        case Member::snapshotList:     return "snapshotList";
        case Member::configuration:    return "configuration";
        case Member::textStore:        return "textStore";
        case Member::commandTarget:    return "commandTarget";
        case Member::deviceManager:    return "deviceManager";
        case Member::controlManager:   return "controlManager";
        case Member::presetTranslator: return "presetTranslator";
        case Member::deviceLock:       return "deviceLock";
    }
    return "";
}
