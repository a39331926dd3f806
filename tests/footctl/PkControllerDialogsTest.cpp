// The controller configuration and connected controllers dialogs on the
// application connected to the simulated unit: opened from the layout
// page's buttons, built from the layout document's pages for the unit's
// firmware, their edits on the unit, the unit's values on their controls,
// the controllers' versions, how they close, how often they ask, and their
// look.

#include "../app/ConnectedUnitFixture.h"
#include "support/PortPassForTests.h"

#include "app/MainContentComponent.h"
#include "base/ServiceRegistry.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3ReadoutCtrl.h"
#include "footctl/PkConfigDlg.h"
#include "footctl/PkCsMidiDlg.h"
#include "footctl/PkDevicesDlg.h"
#include "footctl/PkSwitchEditor.h"
#include "controls/K3ControlManager.h"
#include "model/EditorControl.h"
#include "model/EffectLayout.h"
#include "model/EffectVariant.h"
#include "model/K3EffectLayoutManager.h"
#include "model/PageLayout.h"
#include "model/QVLEffectParam.h"
#include "sim/SimFootController.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLSliderBar.h"
#include "widgets/TarqonReadout.h"

#include <cmath>
#include <cstring>

namespace apptest::pkcontrollerdialogstest
{
namespace
{
constexpr uint16_t global = 1;
constexpr uint16_t foot = 199;

// Parameters of the pages.
constexpr uint16_t startupLayoutPk1 = 3602;  // Global, 1 .. 9
constexpr uint16_t statusPk1 = 3598;         // Global, "NONE", "PK6", "PK12"
constexpr uint16_t mirrorPk1 = 3606;         // Global, newest page only
constexpr uint16_t layoutPk1 = 2237;         // Foot Controller, 1 .. 9
constexpr uint16_t viewPk1 = 5648;           // Foot Controller, 1 .. 2
constexpr uint16_t versionPk1 = 5594;        // Foot Controller, version word
constexpr uint16_t holdTime = 66;            // Global, list of times
constexpr uint16_t holdFunction = 7498;      // Global, from 6.05 on
constexpr uint16_t ringBrightness = 110;     // Global, 0 .. 100 %
constexpr uint16_t notificationTime = 7115;  // Global, from the second page on
constexpr uint16_t pk6Mode = 7499;           // Global, newest page only

class PkControllerDialogsTest : public ConnectedUnitFixture
{
protected:
    MainContentComponent& content() { return *window().getContent(); }
    PkDevicesDlg& devices() { return *content().getPkDevicesDlg(); }
    PkConfigDlg& config() { return *content().getPkConfigDlg(); }
    PkSwitchEditor& page() { return *content().getPkSwitchEditor(); }

    void connectWithInput (SimIdentity identity = {})
    {
        connectIdle (identity);
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    void clickOn (juce::Component* c, juce::Point<int> at)
    {
        ASSERT_NE (c, nullptr);
        input->click (*c, at.toFloat());
        testsupport::pumpPending();
    }

    // A mouse press handed to the component itself.
    static void pressAt (juce::Component& c, juce::Point<int> at)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                                      juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                      juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                      juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                      juce::MouseInputSource::defaultTiltY, &c, &c, now, at.toFloat(), now, 1, false);
        c.mouseDown (event);
    }

    void clickWidget (juce::Component* c)
    {
        ASSERT_NE (c, nullptr);
        clickOn (c, c->getLocalBounds().getCentre());
    }

    // The layout page, then one of its dialog buttons.
    void openFromPage (const char* button)
    {
        if (! page().isVisible())
            target().performFromMenu (2406);
        ASSERT_TRUE (page().isVisible());
        clickWidget (page().getButton (button));
    }

    void openDevices() { openFromPage ("btnDevices"); }
    void openConfig() { openFromPage ("btnFSConfig"); }

    template <typename Control>
    Control* controlOf (PkDialogFrame& dialog, uint16_t effect, uint16_t param)
    {
        return dynamic_cast<Control*> (dialog.findControl (effect, param));
    }

    K3DropDownCtrl* dropDownOf (PkDialogFrame& dialog, uint16_t effect, uint16_t param)
    {
        return controlOf<K3DropDownCtrl> (dialog, effect, param);
    }

    juce::String readoutText (PkDialogFrame& dialog, uint16_t effect, uint16_t param)
    {
        auto* readout = controlOf<K3ReadoutCtrl> (dialog, effect, param);
        return readout != nullptr && readout->getReadout() != nullptr ? readout->getReadout()->getDisplayText()
                                                                      : juce::String ("<none>");
    }

    // The Global value as the unit holds it: its plain value.
    int globalValue (int param)
    {
        return onUnit ([param] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (1, param, reading);
            return (int) std::lround (reading.plain);
        });
    }

    void setGlobalValue (int param, float plain)
    {
        onUnit ([param, plain] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (1, param, 9, bits, reading);
        });
    }

    void setFootValue (int param, int value)
    {
        onUnit ([param, value] (SimUnitState& s) {
            SimFootController::setValue (s, 199, param, value);
            s.bumpChangeCount (199);
            return 0;
        });
    }

    int footValue (int param)
    {
        return onUnit ([param] (SimUnitState& s) { return SimFootController::getValue (s, 199, param); });
    }

    // The envelope requests of one command for the parameter of the effect.
    int countAsked (uint32_t command, uint32_t effect, uint32_t param)
    {
        return (int) testsupport::envelopesReceived (*unit, [&] (const SimEnvelope& e) {
                   return e.command == command && e.firstArg == effect && e.secondArg == param;
               }).size();
    }

    std::vector<SimEnvelope> setsOf (uint32_t effect, uint32_t param)
    {
        return testsupport::envelopesReceived (*unit, [&] (const SimEnvelope& e) {
            return testsupport::isParameterSet (e) && e.firstArg == effect && e.secondArg == param;
        });
    }

    // Until the dialog has asked for every control once and the replies are
    // in.
    bool settled (PkDialogFrame& dialog)
    {
        return pollUntil ([&] {
            for (auto* control : dialog.getControls())
                if (control->requestHold.isActive())
                    return false;
            return dialog.getLastRefreshTime() != 0;
        });
    }
};

//==============================================================================
TEST_F (PkControllerDialogsTest, LayoutPageButtonsOpenTheDialogsOverTheContent)
{
    connectWithInput();

    openDevices();
    ASSERT_TRUE (devices().isVisible());
    EXPECT_EQ (content().getOpenDialog(), &devices());
    EXPECT_EQ (devices().getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));
    EXPECT_EQ (devices().getPanelBounds(), juce::Rectangle<int> (310, 346, 660, 240));
    EXPECT_EQ (devices().getInnerBounds(), juce::Rectangle<int> (311, 373, 658, 212));
    EXPECT_EQ (devices().getModelByte(), 16);
    ASSERT_NE (devices().getTitleLabel(), nullptr);
    EXPECT_EQ (devices().getTitleLabel()->getText(), "PK Edit: Devices");
    EXPECT_EQ (devices().getTitleLabel()->getBounds(), juce::Rectangle<int> (310, 346, 660, 28));
    ASSERT_NE (devices().getCloseButton(), nullptr);
    EXPECT_FALSE (devices().getCloseButton()->getWantsKeyboardFocus());
    EXPECT_FALSE (devices().getControls().isEmpty());
    // The first control that is not a label has the focus.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    ASSERT_NE (focused, nullptr);
    EXPECT_TRUE (focused == dynamic_cast<juce::Component*> (devices().findControl (foot, layoutPk1))
                 || dynamic_cast<juce::Component*> (devices().findControl (foot, layoutPk1))->isParentOf (focused));

    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (devices().isVisible());
    EXPECT_TRUE (devices().getControls().isEmpty());
    EXPECT_EQ (content().getOpenDialog(), nullptr);

    openConfig();
    ASSERT_TRUE (config().isVisible());
    EXPECT_EQ (content().getOpenDialog(), &config());
    EXPECT_EQ (config().getPanelBounds(), juce::Rectangle<int> (245, 231, 790, 470));
    EXPECT_EQ (config().getTitleLabel()->getText(), "PK Edit: Config");
    EXPECT_EQ (config().getFirmwareMajor(), 33u);
    EXPECT_FALSE (config().getControls().isEmpty());

    // The content's closing of its dialogs closes it and drops its controls.
    EXPECT_TRUE (content().closeDialogs (false, false));
    EXPECT_FALSE (config().isVisible());
    EXPECT_TRUE (config().getControls().isEmpty());

    // The control-switch MIDI dialog.
    clickWidget (page().getButton ("btnCsMidi"));
    EXPECT_FALSE (promptShownContaining ("Coming soon."));
    EXPECT_EQ (content().getOpenDialog(), content().getPkCsMidiDlg());
    EXPECT_FALSE (devices().isVisible() || config().isVisible());
}

//==============================================================================
// Which page of the layout document each dialog builds for the firmware.
struct FirmwareCase
{
    int major, minor;
    bool beta;
    int devicesPage; // 1: layouts only, 2: with views, 3: with mirroring
    int configPage;  // 1: no notification time, 2: with it, 3: with the PK-6 mode
    bool holdFunction;
};

class PkDialogFirmwareTest : public PkControllerDialogsTest,
                             public ::testing::WithParamInterface<FirmwareCase>
{
};

TEST_P (PkDialogFirmwareTest, EachDialogBuildsThePageOfTheUnitsFirmware)
{
    const auto& c = GetParam();
    SimIdentity identity;
    identity.firmwareMajor = c.major;
    identity.firmwareMinor = c.minor;
    identity.beta = c.beta;
    connectWithInput (identity);

    openDevices();
    ASSERT_TRUE (devices().isVisible());
    const bool hasView = devices().findControl (foot, viewPk1) != nullptr;
    const bool hasMirror = devices().findControl (global, mirrorPk1) != nullptr;
    EXPECT_EQ (hasMirror ? 3 : hasView ? 2 : 1, c.devicesPage);
    // Every page has the layout, startup layout, status and version of the
    // four controllers.
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NE (devices().findControl (foot, (uint16_t) (layoutPk1 + k)), nullptr);
        EXPECT_NE (devices().findControl (global, (uint16_t) (startupLayoutPk1 + k)), nullptr);
        EXPECT_NE (devices().findControl (global, (uint16_t) (statusPk1 + k)), nullptr);
        EXPECT_NE (devices().findControl (foot, (uint16_t) (versionPk1 + k)), nullptr);
    }
    devices().requestClose();

    openConfig();
    ASSERT_TRUE (config().isVisible());
    const bool hasNotification = config().findControl (global, notificationTime) != nullptr;
    const bool hasPk6 = config().findControl (global, pk6Mode) != nullptr;
    EXPECT_EQ (hasPk6 ? 3 : hasNotification ? 2 : 1, c.configPage);
    EXPECT_EQ (config().findControl (global, holdFunction) != nullptr, c.holdFunction);
    EXPECT_NE (config().findControl (global, holdTime), nullptr);
}

INSTANTIATE_TEST_SUITE_P (Firmware, PkDialogFirmwareTest,
                          ::testing::Values (FirmwareCase { 6, 4, false, 1, 1, false },
                                             FirmwareCase { 6, 5, false, 1, 1, true },
                                             FirmwareCase { 12, 5, false, 1, 1, true },
                                             FirmwareCase { 12, 5, true, 1, 1, true },
                                             FirmwareCase { 12, 6, false, 2, 1, true },
                                             FirmwareCase { 16, 5, false, 2, 1, true },
                                             FirmwareCase { 16, 6, false, 2, 2, true },
                                             FirmwareCase { 19, 1, false, 2, 2, true },
                                             FirmwareCase { 19, 2, false, 3, 3, true },
                                             FirmwareCase { 19, 2, true, 3, 3, true }),
                          [] (const auto& info) {
                              return "Firmware" + std::to_string (info.param.major) + "_"
                                     + std::to_string (info.param.minor) + (info.param.beta ? "beta" : "");
                          });

//==============================================================================
TEST_F (PkControllerDialogsTest, ALayoutWithoutTheVariantGivesTheFrameOnly)
{
    connectWithInput();
    auto* services = ServiceRegistry::getInstance();
    ASSERT_NE (services, nullptr);
    ASSERT_NE (services->getLayoutManager(), nullptr);
    auto* layout = services->getLayoutManager()->findLayoutForType (56);
    ASSERT_NE (layout, nullptr);
    auto* variant = layout->findVariant ("Devices");
    ASSERT_NE (variant, nullptr);
    variant->setName ("Elsewhere");

    // The layout page behind the dialog reads its switches when it is first
    // shown; on a loaded machine those reads can still be going out after
    // the dialog has opened. They are done before the dialog opens.
    target().performFromMenu (2406);
    ASSERT_TRUE (page().isVisible());
    const int passes = page().getRefreshPassCount();
    ASSERT_TRUE (pollUntil ([&] {
        return page().getRefreshPassCount() >= passes + 2 && ! page().isRereadPending() && transport()->getNumQueuedRequests() == 0;
    }));

    openDevices();
    EXPECT_TRUE (devices().isVisible());
    EXPECT_TRUE (devices().getControls().isEmpty());
    EXPECT_NE (devices().getCloseButton(), nullptr);
    unit->clearLog();
    runTicks (3);
    // The control strip polls Global 67 and 72 on its own ticks: those are
    // not the dialog's.
    const auto sent = testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
        const bool stripPoll = e.firstArg == 1 && (e.secondArg == 67 || e.secondArg == 72);
        return (e.firstArg == 199 || e.firstArg == 1) && ! stripPoll && (e.command == 26 || e.command == 27);
    });
    juce::String seen;
    for (const auto& e : sent)
        seen << (int) e.command << "/" << (int) e.firstArg << "/" << (int) e.secondArg << " ";
    EXPECT_TRUE (sent.empty()) << seen;
    variant->setName ("Devices");
}

//==============================================================================
TEST_F (PkControllerDialogsTest, EveryKindOfThePagesComesOutOfTheFactoryAndAnUnknownOneIsSkipped)
{
    connectWithInput();
    auto* services = ServiceRegistry::getInstance();
    ASSERT_NE (services, nullptr);
    auto* layouts = services->getLayoutManager();
    auto* factory = services->getControlManager();
    ASSERT_TRUE (layouts != nullptr && factory != nullptr);
    auto* layout = layouts->findLayoutForType (56);
    ASSERT_NE (layout, nullptr);

    juce::StringArray kinds;
    for (const char* name : { "Config", "Devices" })
    {
        auto* variant = layout->findVariant (name);
        ASSERT_NE (variant, nullptr) << name;
        ASSERT_EQ (variant->getNumPages(), 3) << name;
        for (auto* page : variant->pages)
        {
            const auto* pageLayout = layouts->findPageLayout (page->layoutId);
            ASSERT_NE (pageLayout, nullptr);
            for (auto* entry : page->pageControls)
            {
                std::unique_ptr<juce::Component> made (
                    dynamic_cast<juce::Component*> (factory->createControl (foot, entry, pageLayout, false, nullptr)));
                EXPECT_NE (made, nullptr) << name << ": " << entry->name << " of kind " << entry->kind;
                kinds.addIfNotAlreadyThere (juce::String (entry->kind));
            }
        }
    }
    // labelBold, dropdownExpert, dropdownThin2Line, sliderExpert and the
    // two readouts.
    EXPECT_EQ (kinds.size(), 6) << kinds.joinIntoString (" ");

    // An entry of a kind the factory does not know is left out; the rest
    // of the page is built.
    auto* page = layout->findVariant ("Devices")->pages.getLast();
    const int shipped = page->pageControls.size();
    auto* unknown = new EditorControl();
    unknown->kind = 9999;
    unknown->name = "Unknown";
    unknown->hasParameter = true;
    unknown->parameterId = 42;
    unknown->hasPosition = true;
    page->pageControls.insert (1, unknown);
    openDevices();
    EXPECT_EQ (devices().getControls().size(), shipped);
    EXPECT_EQ (devices().findControl (foot, 42), nullptr);
    devices().requestClose();
    page->pageControls.removeObject (unknown);
}

//==============================================================================
TEST_F (PkControllerDialogsTest, TheControlsShowTheUnitsValuesAndTexts)
{
    makeUnit();
    setGlobalValue (startupLayoutPk1, 3);   // "3"
    setGlobalValue (statusPk1, 2);          // "PK12"
    setGlobalValue (holdTime, 4);           // "750 MS"
    setGlobalValue (ringBrightness, 80.0f);
    setFootValue (layoutPk1, 7);
    setFootValue (viewPk1, 2);
    connectWithInput();

    openDevices();
    ASSERT_TRUE (settled (devices()));
    auto* startup = dropDownOf (devices(), global, startupLayoutPk1);
    ASSERT_NE (startup, nullptr);
    EXPECT_TRUE (pollUntil ([&] { return startup->getSelectedItemValue() == 3; }));
    auto* layout = dropDownOf (devices(), foot, layoutPk1);
    ASSERT_NE (layout, nullptr);
    EXPECT_EQ (layout->getItemCount(), 9);
    EXPECT_EQ (layout->getSelectedItemValue(), 7);
    EXPECT_EQ (dropDownOf (devices(), foot, viewPk1)->getSelectedItemValue(), 2);
    EXPECT_EQ (readoutText (devices(), global, statusPk1), "PK12");

    // Versions are asked as integers, everything else with its text.
    EXPECT_GT (countAsked (27, foot, versionPk1), 0);
    EXPECT_EQ (countAsked (26, foot, versionPk1), 0);
    EXPECT_GT (countAsked (26, foot, layoutPk1), 0);
    EXPECT_GT (countAsked (26, global, startupLayoutPk1), 0);
    devices().requestClose();

    openConfig();
    ASSERT_TRUE (settled (config()));
    auto* hold = dropDownOf (config(), global, holdTime);
    ASSERT_NE (hold, nullptr);
    EXPECT_TRUE (pollUntil ([&] { return hold->getSelectedItemValue() == 4; }));
    auto* bar = controlOf<QVLSliderBar> (config(), global, ringBrightness);
    ASSERT_NE (bar, nullptr);
    ASSERT_NE (bar->getSlider(), nullptr);
    const auto* slider = bar->getSlider();
    // Until the unit's value has arrived (the page counts as settled once
    // its reads are out).
    pollUntil ([&] { return std::abs ((slider->getValue() - slider->getMinimum()) / (slider->getMaximum() - slider->getMinimum()) - 0.8) < 0.01; });
    EXPECT_NEAR ((slider->getValue() - slider->getMinimum()) / (slider->getMaximum() - slider->getMinimum()), 0.8, 0.01);
    EXPECT_TRUE (bar->getSlider()->getTextFromValue (bar->getSlider()->getValue()).contains ("80"));
    // Labels are never asked for.
    for (auto* control : config().getControls())
    {
        if (dynamic_cast<QVLLabelComponent*> (control) != nullptr)
        {
            EXPECT_EQ (control->getParamId(), PkDialogFrame::noParam);
        }
    }
}

//==============================================================================
TEST_F (PkControllerDialogsTest, EditsReachTheUnitWithTheirBindingsAddress)
{
    makeUnit();
    // The Foot Controller has a parameter with the Global control's id too.
    setFootValue (startupLayoutPk1, 5);
    setGlobalValue (startupLayoutPk1, 4);
    connectWithInput();
    openDevices();
    ASSERT_TRUE (settled (devices()));
    unit->clearLog();

    // A drop-down sends its item's id as a set value.
    auto* layout = dropDownOf (devices(), foot, layoutPk1);
    ASSERT_NE (layout, nullptr);
    ASSERT_TRUE (layout->setSelectedItemIndex (3, true)); // "4"
    ASSERT_TRUE (pollUntil ([&] { return footValue (layoutPk1) == 4; }));
    auto sets = setsOf (foot, layoutPk1);
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].command, 9u);
    EXPECT_EQ (sets[0].valueAsFloat(), 4.0f);

    auto* startup = dropDownOf (devices(), global, startupLayoutPk1);
    ASSERT_NE (startup, nullptr);
    ASSERT_TRUE (startup->setSelectedItemIndex (8, true)); // "9"
    ASSERT_TRUE (pollUntil ([&] { return globalValue (startupLayoutPk1) == 9; }));
    EXPECT_EQ (footValue (startupLayoutPk1), 5);

    // A reset of the Global control resets the Global parameter only.
    unit->clearLog();
    startup->notifyChange (9, true, 0);
    ASSERT_TRUE (pollUntil ([&] { return globalValue (startupLayoutPk1) == 1; })); // the default
    EXPECT_EQ (footValue (startupLayoutPk1), 5);
    sets = setsOf (global, startupLayoutPk1);
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].command, 15u);
    EXPECT_TRUE (setsOf (foot, startupLayoutPk1).empty());
    devices().requestClose();

    // A slider bar sends its position.
    openConfig();
    ASSERT_TRUE (settled (config()));
    unit->clearLog();
    auto* bar = controlOf<QVLSliderBar> (config(), global, ringBrightness);
    ASSERT_NE (bar, nullptr);
    auto* slider = bar->getSlider();
    slider->setValue (slider->getMinimum() + 0.25 * (slider->getMaximum() - slider->getMinimum()),
                      juce::sendNotificationSync);
    ASSERT_TRUE (pollUntil ([&] { return ! setsOf (global, ringBrightness).empty(); }));
    sets = setsOf (global, ringBrightness);
    EXPECT_EQ (sets.back().command, 82u);
    EXPECT_NEAR (sets.back().valueAsFloat(), 0.25f, 0.01f);
    EXPECT_TRUE (pollUntil ([&] { return globalValue (ringBrightness) == 25; }));
}

//==============================================================================
TEST_F (PkControllerDialogsTest, RepliesReachOnlyTheControlOfTheirOwnEffect)
{
    makeUnit();
    setFootValue (startupLayoutPk1, 6);
    setGlobalValue (startupLayoutPk1, 2);
    connectWithInput();
    openDevices();
    ASSERT_TRUE (settled (devices()));
    auto* startup = dropDownOf (devices(), global, startupLayoutPk1);
    ASSERT_NE (startup, nullptr);
    ASSERT_EQ (startup->getSelectedItemValue(), 2);

    // No refresh passes from here on (busy: the intervals are 0); the
    // replies are still taken on each tick.
    settings()->changeBusyCount (false);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! devices().hasRequestsOnTheirWay(); }));

    // The Foot Controller's parameter of the same id, asked by the dialog:
    // its reply is for no control of the dialog.
    ASSERT_NE (devices().requestParameterValue (foot, startupLayoutPk1), nullptr);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! devices().hasRequestsOnTheirWay(); }));
    EXPECT_EQ (countAsked (26, foot, startupLayoutPk1), 1);
    EXPECT_EQ (startup->getSelectedItemValue(), 2);

    // Modifier states: the unit answers "none" for these parameters; a
    // state of another effect's parameter of the same id changes nothing.
    ASSERT_NE (devices().sendCommand57 (global, startupLayoutPk1), nullptr);
    ASSERT_NE (devices().sendCommand58 (foot, layoutPk1), nullptr);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! devices().hasRequestsOnTheirWay(); }));
    EXPECT_EQ (unit->countEnvelopeRequests (57), 1);
    EXPECT_FALSE (startup->isModifierEnabled());
    EXPECT_FALSE (devices().findControl (foot, layoutPk1)->isModifierEnabled());
    devices().command57Received (foot, startupLayoutPk1, 1);
    EXPECT_FALSE (startup->isModifierEnabled());
    devices().command57Received (global, startupLayoutPk1, 1);
    EXPECT_TRUE (startup->isModifierEnabled());
    settings()->changeBusyCount (true);

    // A reply for a parameter no control shows changes nothing.
    ParamValue stray;
    stray.effectId = global;
    stray.paramId = 4321;
    stray.valueIndex = 1;
    devices().parameterValueReceived (stray);
    EXPECT_EQ (startup->getSelectedItemValue(), 2);
}

//==============================================================================
TEST_F (PkControllerDialogsTest, ControllerVersionsShowAsVersionTexts)
{
    struct Case
    {
        int word;
        const char* text;
    };
    const Case cases[] = { { 0x0105, "Version 1.05" },
                           { 0x4203, "Version 2.03 beta" },
                           { 0x0A09, "Version 10.09" },
                           { 0x4A09, "Version 10.09 beta" },
                           { 0, "(not connected)" } };
    for (const auto& c : cases)
        EXPECT_EQ (PkDevicesDlg::versionText (c.word), c.text) << c.word;

    makeUnit();
    for (int k = 0; k < 4; ++k)
        setFootValue (versionPk1 + k, cases[k].word);
    connectWithInput();
    openDevices();
    ASSERT_TRUE (settled (devices()));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE (pollUntil ([&] { return readoutText (devices(), foot, (uint16_t) (versionPk1 + k)) == cases[k].text; }))
            << readoutText (devices(), foot, (uint16_t) (versionPk1 + k));

    // A controller unplugged: the unit's counter moves and the dialog reads
    // it again.
    setFootValue (versionPk1 + 2, 0);
    EXPECT_TRUE (pollUntil ([&] { return readoutText (devices(), foot, (uint16_t) (versionPk1 + 2)) == "(not connected)"; }));
}

//==============================================================================
TEST_F (PkControllerDialogsTest, ClicksInsideKeepItOpenAndOnePixelOutsideClosesIt)
{
    connectWithInput();
    openDevices();
    ASSERT_TRUE (devices().isVisible());
    const auto panel = devices().getPanelBounds();

    // The title bar, the panel's edges and its inner area keep it.
    for (auto at : { juce::Point<int> (panel.getX() + 10, panel.getY() + 10), panel.getTopLeft(),
                     juce::Point<int> (panel.getRight() - 1, panel.getBottom() - 1),
                     juce::Point<int> (panel.getX() + 4, panel.getBottom() - 6) })
    {
        clickOn (&devices(), at);
        EXPECT_TRUE (devices().isVisible()) << at.toString();
    }
    // Another key is not taken.
    EXPECT_FALSE (devices().keyPressed (juce::KeyPress ('x')));

    clickOn (&devices(), { panel.getX() - 1, panel.getCentreY() });
    EXPECT_FALSE (devices().isVisible());

    openConfig();
    const auto configPanel = config().getPanelBounds();
    clickOn (&config(), { configPanel.getCentreX(), configPanel.getBottom() });
    EXPECT_FALSE (config().isVisible());

    // The close button.
    openConfig();
    clickWidget (config().getCloseButton());
    EXPECT_FALSE (config().isVisible());
}

TEST_F (PkControllerDialogsTest, AnOpenValueEditorKeepsTheDialogOpen)
{
    connectWithInput();
    openDevices();
    auto* version = controlOf<K3ReadoutCtrl> (devices(), foot, versionPk1);
    ASSERT_NE (version, nullptr);
    version->getReadout()->showEditor();
    ASSERT_TRUE (version->isValueEditorOpen());

    // The button's click and a press on the dimmed content, delivered to
    // the dialog as they arrive (a click of the test's pointer would first
    // move the window system's focus and so close the editor).
    devices().getCloseButton()->triggerClick();
    testsupport::pumpPending();
    EXPECT_TRUE (devices().isVisible());
    pressAt (devices(), { 20, 20 });
    EXPECT_TRUE (devices().isVisible());
    ASSERT_TRUE (version->isValueEditorOpen());
    // Escape is taken, and the dialog stays.
    EXPECT_TRUE (devices().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (devices().isVisible());
    EXPECT_FALSE (devices().requestClose());

    version->closeValueEditor();
    ASSERT_FALSE (version->isValueEditorOpen());
    clickWidget (devices().getCloseButton());
    EXPECT_FALSE (devices().isVisible());

    // The content closes it without asking.
    openDevices();
    version = controlOf<K3ReadoutCtrl> (devices(), foot, versionPk1);
    ASSERT_NE (version, nullptr);
    version->getReadout()->showEditor();
    ASSERT_TRUE (version->isValueEditorOpen());
    EXPECT_TRUE (content().closeDialogs (false, false));
    EXPECT_FALSE (devices().isVisible());
    EXPECT_TRUE (devices().getControls().isEmpty());
}

TEST_F (PkControllerDialogsTest, OpeningAgainRebuildsEveryControl)
{
    connectWithInput();
    openConfig();
    std::vector<juce::Component::SafePointer<juce::Component>> first;
    for (auto* control : config().getControls())
        first.emplace_back (dynamic_cast<juce::Component*> (control));
    ASSERT_FALSE (first.empty());
    ASSERT_TRUE (config().requestClose());
    for (auto& control : first)
        EXPECT_EQ (control.getComponent(), nullptr);

    openConfig();
    EXPECT_EQ ((size_t) config().getControls().size(), first.size());
    // Focus orders 1, 2, 3 ... in the page's order.
    int order = 0;
    for (auto* control : config().getControls())
        EXPECT_EQ (dynamic_cast<juce::Component*> (control)->getExplicitFocusOrder(), ++order);
}

//==============================================================================
TEST_F (PkControllerDialogsTest, RefreshAsksAtMostEveryIntervalAndNotWhilePaused)
{
    connectWithInput();
    settings()->refreshRate = 2;
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return settings()->refreshIntervals[PkDialogFrame::refreshIntervalIndex] == 200;
    }));

    devices().open (16);
    EXPECT_EQ (devices().getLastRefreshTime(), 0u);
    // The first tick after opening refreshes at once (a tick while the
    // application is busy for a moment has no interval: a few ticks); the
    // program clock stands still meanwhile.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return devices().getLastRefreshTime() != 0u; }));
    const auto opened = devices().getLastRefreshTime();
    EXPECT_EQ (opened, clock.now());

    clock.advance (150);
    runTicks (3);
    EXPECT_EQ (devices().getLastRefreshTime(), opened);
    clock.advance (50); // 200 ms: not more than the interval
    runTicks (3);
    EXPECT_EQ (devices().getLastRefreshTime(), opened);
    clock.advance (1);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return devices().getLastRefreshTime() == opened + 201; }));
    EXPECT_EQ (devices().getLastRefreshTime(), opened + 201);

    // Busy (the intervals are 0): nothing.
    settings()->changeBusyCount (false);
    runTicks (2);
    const auto before = devices().getLastRefreshTime();
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (300);
        runTicks (1);
    }
    EXPECT_EQ (devices().getLastRefreshTime(), before);
    settings()->changeBusyCount (true);
    clock.advance (300);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return devices().getLastRefreshTime() != before; }));

    // Paused communication: nothing either.
    transport()->setCommunicationPaused (true, PortPassForTests::pass());
    runTicks (2);
    const auto paused = devices().getLastRefreshTime();
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (300);
        runTicks (1);
    }
    EXPECT_EQ (devices().getLastRefreshTime(), paused);
    transport()->setCommunicationPaused (false, PortPassForTests::pass());
}

TEST_F (PkControllerDialogsTest, RepliesAfterClosingChangeNothing)
{
    connectWithInput();
    openDevices();
    // A pass sends its requests (the values when due, the block counters
    // always) unless the application is busy, when the intervals are 0: on a
    // loaded machine the start-up's operations may still run, so passes are
    // tried until one sends. The dialog closes in the same turn of the
    // message loop, before any reply can be taken.
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        clock.advance (1000);
        devices().refresh();
        return devices().hasRequestsOnTheirWay();
    }, 30000));
    devices().close();
    ASSERT_TRUE (devices().getControls().isEmpty());
    // The replies are taken on later ticks while hidden and find no control.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! devices().hasRequestsOnTheirWay(); }, 30000));
    EXPECT_GT (countAsked (26, foot, layoutPk1), 0);
    EXPECT_TRUE (devices().getControls().isEmpty());
    EXPECT_FALSE (devices().isVisible());
}

//==============================================================================
TEST_F (PkControllerDialogsTest, SnapshotsWithTheUnitsValues)
{
    makeUnit();
    setGlobalValue (startupLayoutPk1, 1);
    setGlobalValue (startupLayoutPk1 + 1, 9);
    setGlobalValue (statusPk1, 2);
    setGlobalValue (statusPk1 + 1, 1);
    setGlobalValue (mirrorPk1 + 1, 1);
    setGlobalValue (ringBrightness, 80.0f);
    setGlobalValue (111, 25.0f);
    for (int k = 0; k < 4; ++k)
    {
        setFootValue (layoutPk1 + k, k + 1);
        setFootValue (viewPk1 + k, 1 + k % 2);
    }
    setFootValue (versionPk1, 0x0A09);
    setFootValue (versionPk1 + 1, 0x4203);
    connectWithInput();

    openDevices();
    ASSERT_TRUE (settled (devices()));
    ASSERT_TRUE (pollUntil ([&] { return readoutText (devices(), foot, versionPk1) == "Version 10.09"; }));
    runTicks (3);
    // Every control lies inside the panel's inner area.
    for (auto* control : devices().getControls())
        EXPECT_TRUE (devices().getInnerBounds().contains (dynamic_cast<juce::Component*> (control)->getBounds()))
            << control->getParamName();

    auto shot = testsupport::takeSnapshot (devices(), "pk-devices-dialog");
    const auto panel = devices().getPanelBounds();
    const auto inner = devices().getInnerBounds();
    // The overlay: black at half opacity.
    EXPECT_TRUE (shot.hasColourAt (20, 20, juce::Colour (0x7f000000), 2));
    // The panel's grey in the title bar and as the inner area's frame.
    EXPECT_TRUE (shot.hasColourAt (panel.getX() + 40, panel.getY() + 5, juce::Colour (0xff444444), 2));
    EXPECT_TRUE (shot.hasColourAt (panel.getX(), panel.getCentreY(), juce::Colour (0xff444444), 2));
    // The inner area: square at the top, rounded at the bottom.
    EXPECT_TRUE (shot.hasColourAt (inner.getX(), inner.getY(), juce::Colour (0xff191919), 2));
    EXPECT_TRUE (shot.hasColourAt (inner.getRight() - 1, inner.getY(), juce::Colour (0xff191919), 2));
    EXPECT_TRUE (shot.hasColourAt (inner.getX() + 10, inner.getBottom() - 10, juce::Colour (0xff191919), 2));
    EXPECT_TRUE (shot.lacksColourAt (inner.getX(), inner.getBottom() - 1, juce::Colour (0xff191919), 2));
    testsupport::takeSnapshot (content(), "pk-devices-dialog-in-content", testsupport::darkBackground);
    devices().requestClose();

    openConfig();
    ASSERT_TRUE (settled (config()));
    runTicks (3);
    for (auto* control : config().getControls())
        EXPECT_TRUE (config().getInnerBounds().contains (dynamic_cast<juce::Component*> (control)->getBounds()))
            << control->getParamName();
    auto configShot = testsupport::takeSnapshot (config(), "pk-config-dialog");
    const auto configInner = config().getInnerBounds();
    EXPECT_TRUE (configShot.hasColourAt (10, 900, juce::Colour (0x7f000000), 2));
    EXPECT_TRUE (configShot.hasColourAt (configInner.getX(), configInner.getY(), juce::Colour (0xff191919), 2));
    testsupport::takeSnapshot (content(), "pk-config-dialog-in-content", testsupport::darkBackground);

    // At one and a half times the size.
    content().setSize (1920, 1398);
    runTicks (2);
    EXPECT_NEAR (config().getTransform().mat00, 1.5f, 0.01f);
    testsupport::takeSnapshot (content(), "pk-config-dialog-1_5", testsupport::darkBackground);
}
} // namespace
} // namespace apptest::pkcontrollerdialogstest
