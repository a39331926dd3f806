#include "editor/EffectEditorContent.h"

#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/K3DeviceManager.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectManager.h"
#include "model/K3EffectManager.h"
#include "model/QVLEffectParam.h"

// A drop-down's items are mostly the value names of its parameter's
// definition. The definitions the editor reads from the unit at start-up
// leave some parameters out, so a page can hold a drop-down of such a
// parameter with nothing in it. The page asks the unit for those
// definitions, with their value names, one at a time (the unit's engine runs
// one "Query Param Definition" at a time), and fills each drop-down's list
// once its definition has arrived; the drop-down then shows the unit's
// value again. The MIDI/Remote panel's current tab counts as part of the
// page. A group the unit describes once (the 128 program changes' preset
// lists) is asked for once, at its first parameter.

void EffectEditorContent::completeDropDownLists()
{
    if (effectManager == nullptr || controlManager == nullptr || deviceManager == nullptr || ! isUnitConnected()
        || ! effectManager->hasDefinitions())
        return;

    bool askedOne = false;
    for (auto* control : getRefreshedControls())
    {
        auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control);
        const auto paramId = control->getParamId();
        if (dropDown == nullptr || dropDown->getItemCount() > 0 || paramId == noParam)
            continue;
        // The page's own identifiers have no definition on the unit.
        const auto fxId = effectIdOf (*control);
        const int count = getEffectParamCount (fxId);
        if (count <= 0 || paramId >= count)
            continue;

        const auto described = K3EffectManager::foldParamId (fxId, paramId);
        const auto address = ((uint32_t) fxId << 16) | described;
        if (effectManager->findParamDefinition (fxId, paramId) != nullptr)
        {
            // A definition asked for here takes its value names one by one
            // after it arrives: its list is whole once the engine has
            // nothing more to do.
            if (listDefinitionsAsked.count (address) != 0 && ! deviceManager->isIdle())
                continue;
            juce::StringArray labels, names;
            juce::Array<int> ids;
            juce::Array<uint8_t> flags;
            if (! controlManager->getItemList (fxId, paramId, labels, names, ids, flags) || names.isEmpty())
                continue;
            dropDown->setItemsWithPicker (getSharedPicker(), labels, names, ids, flags, -1);
            ParamValue value;
            if (getCachedValue (fxId, paramId, currentChannelOf (fxId), value))
                applyParamValue (control, value);
            continue;
        }

        if (askedOne || listDefinitionsAsked.count (address) != 0)
            continue;
        askedOne = true;
        if (deviceManager->queueQueryParamDefinition (fxId, described))
            listDefinitionsAsked.insert (address);
    }
}
