#pragma once

// The memory manager dialog in the running program against the simulated
// unit: the helpers its tests share.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "device/engine/DeviceManagerThread.h"
#include "manager/TarqonManageDialog.h"
#include "manager/TarqonManageThread.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

namespace apptest::managedialogtest
{
class ManageDialogFixture : public ConnectedUnitFixture
{
protected:
    // The Global parameter whose value strings are the preset-name cache.
    static constexpr uint16_t presetNameListParam = 0xFFFF;

    TarqonManageDialog& dialog() { return *window().getContent()->getManageDialog(); }
    QvlScrollableListCtrl& list() { return *dialog().getMemoryList(); }
    ScrollableListCell* cell (int index) { return list().getCell (index); }

    // Connected and idle with the focus in the main window; the
    // introduction is off unless a test wants it.
    void start (SimIdentity identity = {}, bool introduction = false)
    {
        if (unit == nullptr)
            makeUnit (identity);
        makeApplication();
        settings()->promptManagerLoad = introduction;
        saveSettings();
        connectIdle();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    // The editor's preset-name cache holds exactly these names.
    void setCachedNames (const juce::StringArray& names)
    {
        manager()->clearPresetNames();
        auto* effects = app->get().getEffectManager();
        for (const auto& name : names)
            effects->addParamValueString (EffectId::global, presetNameListParam, name);
    }

    static juce::StringArray numberedNames (int count, const juce::String& stem = "Preset ")
    {
        juce::StringArray names;
        for (int i = 0; i < count; ++i)
            names.add (stem + juce::String (i + 1));
        return names;
    }

    // Reads the unit's user cab names into the cache.
    void refreshCabNames()
    {
        if (! manager()->getOperation (OperationId::refreshCabinetNames).isRunning())
        {
            ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        }
        waitIdle (240000);
    }

    bool openedOn (int tab, int rows)
    {
        return testsupport::pumpUntil ([&] {
            return dialog().isVisible() && dialog().getCurrentTab() == tab && list().getNumCells() >= rows
                   && list().isEnabled();
        }, 60000);
    }

    bool pressKey (int key, juce::ModifierKeys mods) { return input->pressKey (juce::KeyPress (key, mods, 0)); }

    bool pollsPaused()
    {
        auto* polling = manager()->getPollingThread();
        return polling != nullptr && polling->isPollPaused() && polling->isSecondaryPollPaused();
    }
    bool pollsRunning()
    {
        auto* polling = manager()->getPollingThread();
        return polling != nullptr && ! polling->isPollPaused() && ! polling->isSecondaryPollPaused();
    }
};


// A dialog of the test's own, to give it a worker thread or another unit
// identity.
struct ProbeDialog : K3TarqonManageDialog
{
    TarqonManageThread* giveWorkerThread()
    {
        workerThread = createThread();
        return workerThread.get();
    }
    void setIdentity (const FirmwareVersion& identity) { unitIdentity = identity; }
};
}
