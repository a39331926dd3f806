#pragma once

#include "base/HoldTimer.h"
#include "device/link/IdentificationMessages.h"
#include "device/engine/K3ComponentComm.h"
#include "model/ParamDefinition.h"
#include "widgets/QVLResizableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class SkinManager;

// A small panel over the main window that lists the amp type of each of the
// four channels of the preset's two amp blocks (Amp 1 = effect 58, Amp 2 =
// effect 59), one line per channel: "Amp 1: (A) " followed by the type's
// name. The control strip's amp labels show and hide it; while visible it
// reads the two amp blocks' data at the refresh interval. A click anywhere
// in the window more than 10 ms after it was shown (but on the amp labels,
// which toggle it themselves) and Escape hide it. Its look comes from the
// skin element "AmpInfoPopup".
//
// Message thread only.
class AmpInfoPopup : public juce::Component,
                     public QVLResizableComponent,
                     public K3ComponentComm
{
public:
    static constexpr int numLines = 4;
    // The component name of the strip's amp labels: clicks on them are left
    // to the strip.
    static constexpr const char* launcherName = "AmpInfoPopopLauncher";

    AmpInfoPopup();
    ~AmpInfoPopup() override;

    // One tick of the main window while the unit is connected.
    void refreshFromDevice();
    // Takes the unit's model, the second-amp flag and the amp type list
    // anew (after Initialization and after reading the definitions).
    void refreshDeviceInfo();

    // The line of an amp (0 or 1) and channel (0..3).
    juce::Label* getLine (int amp, int channel) const;
    juce::Colour getBackgroundColour() const noexcept { return backgroundColour; }
    bool hasSecondAmp() const noexcept { return secondAmp; }
    uint32_t getShownTime() const noexcept { return shownTime; }
    bool isWatchingClicks() const noexcept { return watchedTop != nullptr; }

    void blockDataReceived (uint16_t blockId, const BlockDump& dump, const juce::MemoryBlock& bytes) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void applyScale (bool applyTransform) override;

private:
    void buildFromSkin();
    void createLabels (int x1, int x2, const juce::Font& font);
    void stopWatchingClicks();
    // Not on its way, nothing asked yet, not stale: the next poll asks again.
    void resetWatchedObject (int16_t objectId);
    void fillLines (int amp, const std::vector<int32_t>& values);

    SkinManager* skinManager = nullptr;
    uint32_t lastPoll = 0;
    uint32_t shownTime = 0;
    std::array<HoldTimer, 2> watchedAmps { HoldTimer (3000), HoldTimer (3000) };
    FirmwareVersion modelInfo;
    bool secondAmp = true;
    ParamDefinition::Ptr ampTypes;
    std::array<std::unique_ptr<juce::Label>, 2 * numLines> lines;
    juce::Component::SafePointer<juce::Component> watchedTop;
    juce::Colour backgroundColour { 0x00000000 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpInfoPopup)
};
