// The tuner on the application connected to the simulated unit: opened from
// the Tools menu or the control strip it puts the unit into tuner mode and
// pauses the polling thread's polls; it shows the unit's readings, asks for
// each again after its reply or its 3000 ms hold, swaps the readings for the
// Global block's tuner settings, and closes by Escape, its button or a click
// outside its panel.

#include "../app/ConnectedUnitFixture.h"

#include "app/MainContentComponent.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/DeviceManagerThread.h"
#include "grid/ControlUnitContent.h"
#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "perform/TunerContent.h"
#include "sim/SimFrame.h"
#include "sim/SimTuner.h"
#include "support/SimDefinitions.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLControlField.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <cmath>
#include <limits>

namespace apptest::tunercontenttest
{
namespace
{
class TunerContentTest : public ConnectedUnitFixture
{
protected:
    TunerContent& tuner() { return *window().getContent()->getTuner(); }

    SimTuner readingsOnUnit()
    {
        return onUnit ([] (SimUnitState& s) { return s.extension<SimTuner>(); });
    }

    template <typename Change>
    void setOnUnit (Change&& change)
    {
        onUnit ([&] (SimUnitState& s) {
            change (s.extension<SimTuner>());
            return 0;
        });
    }

    bool pollsPaused()
    {
        auto* thread = manager()->getPollingThread();
        return thread != nullptr && thread->isPollPaused() && thread->isSecondaryPollPaused();
    }

    bool pollsRunning()
    {
        auto* thread = manager()->getPollingThread();
        return thread != nullptr && ! thread->isPollPaused() && ! thread->isSecondaryPollPaused();
    }

    // The (block, parameter) pairs of the command-25 requests the unit
    // received since its log was cleared.
    std::vector<std::pair<uint32_t, uint32_t>> readingRequests()
    {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const auto& entry : unit->getLog())
        {
            const auto frame = SimFrame::read (entry.frame);
            SimEnvelope envelope;
            if (frame.isFrame() && frame.getFunction() == 0x01 && SimEnvelope::read (frame, envelope)
                && envelope.command == 25)
                out.emplace_back (envelope.firstArg, envelope.secondArg);
        }
        return out;
    }

    int countReadingRequests (uint32_t block, uint32_t param)
    {
        const auto all = readingRequests();
        return (int) std::count (all.begin(), all.end(), std::make_pair (block, param));
    }

    void openFromMenu()
    {
        target().performFromMenu (1301);
        ASSERT_TRUE (tuner().isVisible());
        ASSERT_TRUE (pollUntil ([&] { return readingsOnUnit().mode == SimTuner::modeOn; }));
    }

    juce::String text (QVLLabelComponent* label) { return label != nullptr ? label->getText() : "<no label>"; }

    void openSettings()
    {
        auto* button = tuner().getSettingsButton();
        ASSERT_NE (button, nullptr);
        input->click (*button, button->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (tuner().isSettingsShown());
    }
};
} // namespace

TEST_F (TunerContentTest, OpeningSelectsTheTunerModeAndPausesThePollsClosingUndoesBoth)
{
    connectIdle();
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    ASSERT_TRUE (pollsRunning());
    EXPECT_FALSE (tuner().isVisible());

    // The Tools menu's command.
    openFromMenu();
    EXPECT_TRUE (pollsPaused());
    EXPECT_EQ (window().getContent()->getOpenDialog(), &tuner());
    EXPECT_TRUE (prompts.getShown().empty()); // no "Coming soon." box
    EXPECT_TRUE (tuner().hasKeyboardFocus (false));
    EXPECT_EQ (tuner().getBounds(), juce::Rectangle<int> (0, 0, 1280, 932));

    // Other keys pass; Escape closes, the unit leaves tuner mode.
    EXPECT_FALSE (tuner().keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (tuner().isVisible());
    ASSERT_TRUE (pollUntil ([&] { return readingsOnUnit().mode == SimTuner::modeOff; }));
    EXPECT_TRUE (pollsRunning());
    EXPECT_EQ (window().getContent()->getOpenDialog(), nullptr);

    // The strip's button; then a click inside the panel keeps it, one
    // outside closes it.
    auto* button = window().getContent()->getControlStrip()->findWidget ("btnTuner");
    ASSERT_NE (button, nullptr);
    input->click (*button, button->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return tuner().isVisible(); }));
    ASSERT_TRUE (pollUntil ([&] { return readingsOnUnit().mode == SimTuner::modeOn; }));
    EXPECT_TRUE (pollsPaused());
    const auto panel = TunerContent::getDialogBounds();
    input->click (tuner(), { (float) panel.getX() + 20.0f, (float) panel.getBottom() - 20.0f });
    EXPECT_TRUE (tuner().isVisible());
    input->click (tuner(), { 40.0f, 40.0f });
    EXPECT_FALSE (tuner().isVisible());
    ASSERT_TRUE (pollUntil ([&] { return readingsOnUnit().mode == SimTuner::modeOff; }));
    EXPECT_TRUE (pollsRunning());

    // The close button.
    openFromMenu();
    auto* close = tuner().getCloseButton();
    ASSERT_NE (close, nullptr);
    EXPECT_TRUE (panel.contains (close->getBounds()));
    input->click (*close, close->getLocalBounds().getCentre().toFloat());
    EXPECT_FALSE (tuner().isVisible());
    EXPECT_TRUE (pollsRunning());
}

TEST_F (TunerContentTest, TheReadingsOfTheUnitAreShown)
{
    connectIdle();
    openFromMenu();

    struct Case
    {
        const char* name;
        std::function<void (SimTuner&)> set;
        std::function<bool()> shown;
    };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "cents +2.9 lights both arrows", [] (SimTuner& t) { t.cents = 2.9f; },
          [&] { return text (tuner().getCentsLabel()) == "2.9 C" && TunerContent::isFlatLit (tuner().getCents())
                       && TunerContent::isSharpLit (tuner().getCents()); } },
        { "cents +3.0 lights only the sharp arrow", [] (SimTuner& t) { t.cents = 3.0f; },
          [&] { return text (tuner().getCentsLabel()) == "3.0 C" && ! TunerContent::isFlatLit (tuner().getCents())
                       && TunerContent::isSharpLit (tuner().getCents()); } },
        { "cents -3.0 lights only the flat arrow", [] (SimTuner& t) { t.cents = -3.0f; },
          [&] { return text (tuner().getCentsLabel()) == "-3.0 C" && TunerContent::isFlatLit (tuner().getCents())
                       && ! TunerContent::isSharpLit (tuner().getCents()); } },
        { "cents -75 puts the indicator at -50", [] (SimTuner& t) { t.cents = -75.0f; },
          [&] { return text (tuner().getCentsLabel()) == "-75.0 C" && TunerContent::indicatorCents (tuner().getCents()) == -50; } },
        { "cents NaN count as -50", [nan] (SimTuner& t) { t.cents = nan; },
          [&] { return std::isnan (tuner().getCents()) && TunerContent::indicatorCents (tuner().getCents()) == -50
                       && TunerContent::isFlatLit (tuner().getCents()) && ! TunerContent::isSharpLit (tuner().getCents()); } },
        { "cents beyond the int range count as -50", [] (SimTuner& t) { t.cents = 3.0e12f; },
          [&] { return tuner().getCents() == 3.0e12f && TunerContent::indicatorCents (tuner().getCents()) == -50; } },
        { "note 13, display mode 2", [] (SimTuner& t) { t.note = 13.0f; t.displayMode = 2.0f; },
          [&] { return tuner().getDisplayMode() == 2 && text (tuner().getNoteLabel()) == "A#"; } },
        { "note 7.9 in display mode 0", [] (SimTuner& t) { t.note = 7.9f; t.displayMode = 0.0f; },
          [&] { return tuner().getDisplayMode() == 0 && text (tuner().getNoteLabel()) == "E "; } },
        { "display mode 3 has no names", [] (SimTuner& t) { t.note = 1.0f; t.displayMode = 3.0f; },
          [&] { return tuner().getDisplayMode() == 3 && text (tuner().getNoteLabel()).isEmpty(); } },
        { "a negative note has no name", [] (SimTuner& t) { t.note = -5.0f; t.displayMode = 1.0f; },
          [&] { return tuner().getDisplayMode() == 1 && text (tuner().getNoteLabel()).isEmpty(); } },
        { "an infinite note has no name", [inf] (SimTuner& t) { t.note = inf; t.displayMode = 0.0f; },
          [&] { return tuner().getDisplayMode() == 0 && text (tuner().getNoteLabel()).isEmpty(); } },
        { "string 0 is string 1", [] (SimTuner& t) { t.string = 0.0f; },
          [&] { return text (tuner().getStringLabel()) == "1 String"; } },
        { "string 5.7 is string 6", [] (SimTuner& t) { t.string = 5.7f; },
          [&] { return text (tuner().getStringLabel()) == "6 String"; } },
        { "a NaN string leaves the label empty", [nan] (SimTuner& t) { t.string = nan; },
          [&] { return text (tuner().getStringLabel()).isEmpty(); } },
        { "use offsets 1 shows the notice", [] (SimTuner& t) { t.useOffsets = 1.0f; },
          [&] { return tuner().getOffsetsLabel()->isVisible(); } },
        { "use offsets 0 hides it", [] (SimTuner& t) { t.useOffsets = 0.0f; },
          [&] { return ! tuner().getOffsetsLabel()->isVisible(); } },
        { "frequency 440.04", [] (SimTuner& t) { t.frequency = 440.04f; },
          [&] { return text (tuner().getFrequencyLabel()) == "440.0 Hz"; } },
    };
    ASSERT_NE (tuner().getOffsetsLabel(), nullptr);
    EXPECT_EQ (text (tuner().getOffsetsLabel()), "*** OFFSETS ACTIVE ***");
    EXPECT_TRUE (tuner().isDisplayModeKnown());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setOnUnit (c.set);
        EXPECT_TRUE (pollUntil (c.shown));
    }
}

TEST_F (TunerContentTest, WithoutTheDisplayModeParameterNotesUseThePlainNames)
{
    SimIdentity identity;
    identity.firmwareMajor = 9;
    identity.firmwareMinor = 2;
    connectIdle (identity);
    setOnUnit ([] (SimTuner& t) { t.note = 13.0f; t.displayMode = 2.0f; });
    unit->clearLog();
    openFromMenu();
    EXPECT_FALSE (tuner().isDisplayModeKnown());
    EXPECT_TRUE (pollUntil ([&] { return text (tuner().getNoteLabel()) == "Bb"; }));
    EXPECT_EQ (countReadingRequests (1, 7500), 0);

    // Nor does the settings page offer it.
    ASSERT_TRUE (testsupport::loadSimDefinitionsOf (*app->get().getEffectManager(), BlockType::global));
    tuner().getSettingsButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return tuner().isSettingsShown(); }));
    EXPECT_EQ (tuner().getSettingControls().size(), 11);
    EXPECT_EQ (tuner().findSettingControl (7500), nullptr);
    EXPECT_NE (tuner().findSettingControl (100), nullptr);
}

TEST_F (TunerContentTest, AReadingIsAskedAgainAfterItsReplyOrAfterItsHold)
{
    connectIdle();
    openFromMenu();
    const auto count = [&] (TunerContent::Reading r) { return tuner().getReadingRequestCount (r); };

    // Answered readings are asked again on the ticks after their replies,
    // with the clock standing still.
    unit->clearLog();
    const int cents = count (TunerContent::centsReading);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return count (TunerContent::centsReading) >= cents + 3; }));
    for (const auto& [block, param] : { std::pair<uint32_t, uint32_t> { 35, 1 }, { 35, 2 }, { 35, 3 }, { 35, 4 }, { 1, 8 }, { 1, 7500 } })
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return countReadingRequests (block, param) >= 2; })) << block << ", " << param;

    // Unanswered: each reading once, then again only when its 3000 ms hold
    // has run out.
    unit->setSilentCommand (25, true);
    clock.advance (3100);
    runTicks (3);
    const int asked = count (TunerContent::note);
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (580);
        runTicks (2);
    }
    EXPECT_EQ (count (TunerContent::note), asked);
    clock.advance (200);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return count (TunerContent::note) == asked + 1; }));
    runTicks (3);
    EXPECT_EQ (count (TunerContent::note), asked + 1);
    unit->setSilentCommand (25, false);
}

TEST_F (TunerContentTest, OnlyACentsChangeAcrossAWholeNumberRepaintsTheArrowsAndTheField)
{
    connectIdle();
    setOnUnit ([] (SimTuner& t) { t.cents = 2.1f; });
    openFromMenu();
    ASSERT_TRUE (pollUntil ([&] { return tuner().getCents() == 2.1f; }));

    const int repaints = tuner().getCentsRepaintCount();
    setOnUnit ([] (SimTuner& t) { t.cents = 2.7f; });
    ASSERT_TRUE (pollUntil ([&] { return tuner().getCents() == 2.7f; }));
    EXPECT_EQ (tuner().getCentsRepaintCount(), repaints);

    setOnUnit ([] (SimTuner& t) { t.cents = 3.2f; });
    ASSERT_TRUE (pollUntil ([&] { return tuner().getCents() == 3.2f; }));
    EXPECT_EQ (tuner().getCentsRepaintCount(), repaints + 1);
    // The arrows' box widened by 2 and the field (304, 346, 672, 72)
    // widened by max (2, 5) + 2 on the sides and 6 above and below.
    EXPECT_EQ (tuner().getLastCentsRepaintArea(), juce::Rectangle<int> (297, 340, 686, 216));

    // NaN and a value beyond the int range both count as -50: no repaint
    // between them.
    setOnUnit ([] (SimTuner& t) { t.cents = std::numeric_limits<float>::quiet_NaN(); });
    ASSERT_TRUE (pollUntil ([&] { return std::isnan (tuner().getCents()); }));
    const int afterNan = tuner().getCentsRepaintCount();
    setOnUnit ([] (SimTuner& t) { t.cents = -1.0e20f; });
    ASSERT_TRUE (pollUntil ([&] { return tuner().getCents() == -1.0e20f; }));
    EXPECT_EQ (tuner().getCentsRepaintCount(), afterNan);
}

TEST_F (TunerContentTest, TheReadingsAsTheyLook)
{
    connectIdle();
    setOnUnit ([] (SimTuner& t) {
        t.note = 3.0f;
        t.frequency = 131.61f;
        t.cents = 10.4f;
        t.string = 4.0f;
        t.useOffsets = 1.0f;
        t.displayMode = 0.0f;
    });
    openFromMenu();
    ASSERT_TRUE (pollUntil ([&] {
        return tuner().getCents() == 10.4f && text (tuner().getNoteLabel()) == "C " && tuner().getOffsetsLabel()->isVisible()
               && text (tuner().getFrequencyLabel()) == "131.6 Hz" && text (tuner().getStringLabel()) == "5 String";
    }));

    auto& content = *window().getContent();
    const auto shot = testsupport::takeSnapshot (content, "tuner-readings", testsupport::darkBackground);
    // The skin's values: the field, its markers and indicator, the arrows.
    EXPECT_EQ (tuner().getTunerField().bounds, juce::Rectangle<float> (304, 346, 672, 72));
    EXPECT_EQ (tuner().getTunerField().fillColor, juce::Colour (0xff041133));
    EXPECT_EQ (tuner().getCentWidth(), 2.0f);
    EXPECT_EQ (tuner().getIndicatorWidth(), 5.0f);
    EXPECT_EQ (tuner().getIndicatorColour(), juce::Colours::white);
    EXPECT_EQ (tuner().getCentColour(), juce::Colour (0xff00ccff));

    // The tuner is scaled with the window's content: its points are mapped
    // into the content's pixels.
    const auto at = [&] (juce::Point<float> p) { return content.getLocalPoint (&tuner(), p).roundToInt(); };
    const auto expectColour = [&] (juce::Point<float> p, juce::Colour colour, int tolerance) {
        const auto pixel = at (p);
        EXPECT_TRUE (shot.hasColourAt (pixel.x, pixel.y, colour, tolerance)) << p.toString();
    };

    // The sharp arrow lit, the flat one dark, at their centroids.
    const auto centroid = [] (const TunerContent::Arrow& a) { return (a.points[0] + a.points[1] + a.points[2]) / 3.0f; };
    expectColour (centroid (tuner().getSharpArrow()), juce::Colour (0xff00ccff), 4);
    expectColour (centroid (tuner().getFlatArrow()), juce::Colour (0xff003e4d), 4);

    // The indicator at 10 cents: centre 640 + 336 / 50 x 10 = 707.2.
    const auto indicator = tuner().getIndicatorRect();
    EXPECT_NEAR (indicator.getCentreX(), 707.2f, 0.01f);
    expectColour ({ 707.2f, 382.0f }, juce::Colours::white, 8);
    // The field's blue left of it, the centre marker at 640.
    expectColour ({ 690.0f, 382.0f }, juce::Colour (0xff041133), 6);
    expectColour ({ 640.0f, 382.0f }, juce::Colour (0xff00ccff), 8);
    // The panel's title band and its darker body.
    expectColour ({ 450.0f, 225.0f }, juce::Colour (0xff444444), 3);
    expectColour ({ 280.0f, 700.0f }, juce::Colour (0xff2d2d2d), 3);
    // The note in the label's light text colour somewhere in its box.
    EXPECT_GT (shot.countPixels (tuner().getNoteLabel()->getBounds(), juce::Colour (0xffe4e4e4), 24), 200);
    // The offsets notice in the engaged colour.
    EXPECT_GT (shot.countPixels (tuner().getOffsetsLabel()->getBounds(), juce::Colour (0xfff0a030), 24), 40);
}

TEST_F (TunerContentTest, TheSettingsPageShowsAndSetsTheGlobalTunerParameters)
{
    connectIdle();
    ASSERT_TRUE (testsupport::loadSimDefinitionsOf (*app->get().getEffectManager(), BlockType::global));
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    openFromMenu();
    openSettings();

    // Source, downtune, display mode, mute, use offsets, calibration and the
    // six offsets, every one of the Global block, inside the field.
    const auto& controls = tuner().getSettingControls();
    ASSERT_EQ (controls.size(), 12);
    auto* field = tuner().getSettingsField();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (272, 266, 736, 446));
    std::vector<juce::Rectangle<int>> placed;
    for (auto* control : controls)
    {
        auto* component = dynamic_cast<juce::Component*> (control);
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (control->getEffectId(), 1) << component->getName();
        EXPECT_EQ (component->getParentComponent(), field);
        EXPECT_TRUE (field->getLocalBounds().contains (component->getBounds())) << component->getName();
        for (const auto& other : placed)
            EXPECT_FALSE (other.intersects (component->getBounds())) << component->getName();
        placed.push_back (component->getBounds());
    }
    for (uint16_t param : { 100, 133, 7500, 6, 8, 5, 9, 10, 11, 12, 13, 14 })
        EXPECT_NE (tuner().findSettingControl (param), nullptr) << param;

    // No readings are asked for; the controls are read with 26 and 27.
    ASSERT_TRUE (pollUntil ([&] { return transport()->getNumQueuedRequests() == 0; }));
    unit->clearLog();
    for (int i = 0; i < 10; ++i)
    {
        clock.advance (400);
        runTicks (1);
    }
    EXPECT_EQ (unit->countEnvelopeRequests (25), 0);
    EXPECT_GT (unit->countEnvelopeRequests (26) + unit->countEnvelopeRequests (27), 0);

    // The unit's downtune shows; a choice on the page sets it on the unit.
    auto* downtune = dynamic_cast<K3DropDownCtrl*> (tuner().findSettingControl (133));
    ASSERT_NE (downtune, nullptr);
    int three = -1;
    juce::StringArray texts;
    for (int i = 0; i < downtune->getItemCount(); ++i)
    {
        texts.add (downtune->getItem (i)->name + "=" + juce::String (downtune->getItem (i)->id));
        if (downtune->getItem (i)->id == 3)
            three = i;
    }
    ASSERT_GE (three, 0) << texts.joinIntoString (", ");
    unit->clearLog();
    downtune->setPendingIndex (three);
    testsupport::pumpPending();
    ASSERT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (9) > 0; })) << downtune->getSelectedId();
    SimParamReading reading;
    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([&] (SimUnitState& s) { return s.readParameter (1, 133, reading); }) == SimStatus::ok
               && reading.plain == 3.0f;
    })) << reading.plain << " " << reading.text << ": " << texts.joinIntoString (", ");

    // The set's reply shows the new choice.
    ASSERT_TRUE (pollUntil ([&] { return downtune->getSelectedIndex() == three; }));
    const auto shot = testsupport::takeSnapshot (*window().getContent(), "tuner-settings", testsupport::darkBackground);
    EXPECT_TRUE (shot.hasColourAt (280, 700, juce::Colour (0xff2d2d2d), 3));
    EXPECT_GT (shot.countPixels (field->getBounds(), juce::Colour (0xff34363c), 6), 500);

    // Escape with the downtune's list open keeps the tuner; closing the list
    // first lets it close.
    downtune->pickerThreshold = 0;
    downtune->showPopup();
    ASSERT_TRUE (downtune->isPickerOpen());
    EXPECT_TRUE (tuner().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (tuner().isVisible());
    downtune->closePicker();
    EXPECT_TRUE (tuner().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (tuner().isVisible());
    EXPECT_TRUE (tuner().getSettingControls().isEmpty());
    EXPECT_FALSE (tuner().isSettingsShown());

    // Back to the readings: opened again it polls them, not the settings.
    openFromMenu();
    EXPECT_FALSE (tuner().isSettingsShown());
    unit->clearLog();
    EXPECT_TRUE (pollUntil ([&] { return unit->countEnvelopeRequests (25) > 0; }));
}
}
