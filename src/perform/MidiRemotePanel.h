#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class K3ControlManager;
class K3EditorControl;
class PanelHost;
class QVLEffectParam;
class Tier3DeviceManager;

// The unit's remote-control assignments, parameters of the Global block:
// the MIDI controller of each block's bypass and channel, the sixteen
// external controllers with their initial values, the looper and other
// functions, and the table from incoming program changes to presets and
// scenes. Six tabs, each a scrolling page of device-bound drop-downs,
// sliders and labels that the panel describes in code and the control
// factory makes.
//
// The block editor makes it on the Global block's "MIDI/Remote" page, at
// (830, 30), and drives it: it refreshes and updates the controls of the
// current tab with its own (getCurrentPageControls, findControlOnCurrentPage)
// and receives their changes (the editor is the change listener given at
// construction). A tab switch tells the listeners, so that the editor reads
// the new tab's values at once. The rows are built once: a unit with other
// blocks or firmware gets a new panel when the editor makes the page again.
//
// Message thread only.
class MidiRemotePanel : public juce::TabbedComponent
{
public:
    static constexpr int panelWidth = 425;
    static constexpr int panelHeight = 360;
    static constexpr int numPages = 6;
    static constexpr uint16_t globalEffectId = 1;
    static constexpr int rowStep = 26;

    enum Page
    {
        bypassPage = 0,
        channelPage,
        externalPage,
        looperPage,
        otherPage,
        mappingPage
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The current tab changed.
        virtual void midiRemoteTabChanged() = 0;
    };

    // A row of the lists the pages are built from: a block (id the effect
    // id, flag whether it can be bypassed, its type's channel count) or a
    // Global parameter (id the parameter, -1 for a header).
    struct RemoteRow
    {
        juce::String name;
        int id = 0;
        bool flag = false;
        int channels = 0;
    };

    // One tab: its scrolling content and the controls on it.
    struct RemotePage
    {
        juce::Component* content = nullptr; // "paramView", owned by the viewport
        std::unique_ptr<juce::Viewport> viewport;
        juce::Array<QVLEffectParam*> controls;
        juce::OwnedArray<juce::Component> owned; // the components of controls
    };

    MidiRemotePanel (PanelHost* mainWindow, juce::ChangeListener* changeListener);
    ~MidiRemotePanel() override;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    const juce::Array<QVLEffectParam*>& getCurrentPageControls() const;
    QVLEffectParam* findControlOnCurrentPage (uint16_t effectId, uint16_t paramId) const;
    const RemotePage& getPage (int page) const { return *pages[(size_t) juce::jlimit (0, numPages - 1, page)]; }

    // The rows sorted by name as the panel sorts them: numbers by value,
    // letters without regard to case, a row after the rows of equal name.
    static void insertSorted (juce::Array<RemoteRow>& rows, const RemoteRow& row);

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    void addPage (int page, const juce::String& name);
    void buildPages();
    QVLEffectParam* addControl (const K3EditorControl& record, int page);
    void clearPageControls (int page);
    void addRowsOf (const juce::Array<RemoteRow>& rows, int page);

    K3ControlManager* controlManager = nullptr;
    Tier3DeviceManager* deviceManager = nullptr;
    PanelHost* mainWindow = nullptr;
    juce::ChangeListener* changeListener = nullptr;
    juce::ListenerList<Listener> listeners;
    std::array<std::unique_ptr<RemotePage>, numPages> pages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiRemotePanel)
};
