#pragma once

#include "device/engine/K3ComponentComm.h"
#include "widgets/ParamControlProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class K3GlobalConfiguration;
class K3ToggleCtrl;
class QVLMeter;
class SkinManager;

// One meter of the I/O meters: the channel it reads, its caption and the
// meter itself (none while the id is negative).
struct MeterEntry
{
    int meterId = -1;
    juce::String label;
    juce::Rectangle<int> labelBounds;
    std::unique_ptr<QVLMeter> meter;
};

// Two meters side by side (a left and a right channel); the second may be
// missing.
struct MeterPair
{
    MeterEntry first;
    MeterEntry second;
};

// One section of the I/O meters: analog in, analog out, USB in or USB out,
// with its on/off toggle.
struct MeterSection
{
    juce::String title;
    bool inputKind = true;
    bool enabled = false;
    juce::Rectangle<int> titleBounds;
    std::vector<MeterPair> pairs;
    std::unique_ptr<K3ToggleCtrl> toggle;
};

// The level meters of the unit's audio inputs and outputs in four sections.
// A section switched off with its toggle is not polled, so that less goes
// to the unit; which sections are on is kept in "METERS_ENABLED_SECTIONS".
// The levels are read with envelope command 76 (channel number as the
// second argument) while the window shows, at the settings' meters
// interval, and only while fewer than 50 requests wait. The skin section
// "MetersPanel" gives the fonts and colours of the titles and captions and
// the toggles' look; the layout follows from the meters added.
//
// Message thread only.
class MetersPanel : public juce::Component,
                    public juce::ChangeListener,
                    public K3ComponentComm
{
public:
    static constexpr int numSections = 4;
    static constexpr int maxPairs = 4;
    static constexpr uint32_t levelCommand = 76;
    static constexpr int queueLimit = 50;
    static constexpr int requestTimeoutMs = 3000;
    static constexpr int metersInterval = 4;

    MetersPanel();
    ~MetersPanel() override;

    void clearMeters();
    // False, with nothing changed, when the section already has four pairs
    // (or there is no such section). A negative id adds no meter.
    bool addMeterPair (int section, int firstId, int secondId, const juce::String& firstLabel,
                       const juce::String& secondLabel);

    // Takes the model and the stored sections, resets and recolours every
    // meter and wants the keyboard focus.
    void showForDevice (uint8_t model);
    void setSectionEnabled (int section, bool enabled);
    // The levels of the enabled sections when the interval has passed and
    // the queue allows; true when requests went out.
    bool pollLevels();
    // One request per meter of the enabled sections.
    void requestLevels();
    // A linear level from the unit onto every meter of that id.
    void updateMeterLevel (int meterId, float level);

    //==========================================================================
    const MeterSection& getSection (int index) const { return sections[(size_t) index]; }
    uint8_t getDeviceModel() const noexcept { return deviceModel; }
    int getNumPendingRequests() const noexcept { return pending.size(); }

    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleReply (SysExRequest* request) override;

private:
    void readSkin();
    void relayout();
    void resetAndColour (MeterSection& section);
    static void applyMeterColours (QVLMeter& meter, bool inputKind, bool enabled);
    void addMeter (MeterSection& section, MeterEntry& entry, int id, const juce::String& label);

    SkinManager* skin = nullptr;
    K3GlobalConfiguration* configuration = nullptr;
    std::array<MeterSection, numSections> sections;
    LabelProperties titleLabel;
    LabelProperties meterLabel;
    ToggleCtrlProperties toggleLook;
    juce::Font titleFont;
    juce::Font meterFont;
    uint8_t deviceModel = 16;
    uint32_t lastMetersTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersPanel)
};

//==============================================================================
// The top-level window of the I/O meters. The main content makes it once,
// hidden, and fills its meters; "I/O Meters" shows and closes it; it closes
// when the unit goes away. Its position is kept in the settings.
class MetersWindow : public juce::DocumentWindow
{
public:
    MetersWindow();
    ~MetersWindow() override;

    void showForDevice (uint8_t model);
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Closes the window when the unit went away while it showed.
    void setConnected (bool connected);

    MetersPanel& getPanel() noexcept { return panel; }

private:
    struct PanelComponent : public juce::Component
    {
        void childBoundsChanged (juce::Component* child) override;
    };

    K3GlobalConfiguration* settings = nullptr;
    bool wasConnected = false;
    PanelComponent panelComponent;
    MetersPanel panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MetersWindow)
};
