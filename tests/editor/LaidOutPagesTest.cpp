// The hand-laid-out pages of the block editor as the application builds them
// from the layout documents, with the values the simulated unit reports: the
// Cab page dims the slots the unit mutes or leaves out of a solo and names
// its slots, the Scene MIDI page follows the unit's scene, and the list and
// visibility rules of the Parametric EQ, Multi Delay and Pitch pages act on
// the controls those pages lay out. Each page is also written as a snapshot
// for the eye.

#include "EditRoadFixture.h"

#include "device/engine/DeviceStateRecords.h"
#include "model/EffectPage.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

namespace apptest::laidoutpagestest
{
namespace
{
constexpr uint16_t cab1 = EffectId::firstCab;

class LaidOutPagesTest : public EditRoadFixture
{
protected:
    // A unit whose preset holds the block, with the given plain values set
    // on it first; connected, with the block shown through the grid.
    void showOnUnit (uint16_t fxId, std::initializer_list<std::pair<int, float>> values = {})
    {
        makeUnit();
        ASSERT_TRUE (putInPreset (fxId));
        for (const auto& [paramId, plain] : values)
            setOnUnit (fxId, paramId, plain);
        connectIdle();
        ASSERT_TRUE (showThroughGrid (fxId));
        waitIdle();
    }

    // Shows the tab of that name; false when the block has none.
    bool showTab (const juce::String& name)
    {
        for (int tab = 0; tab < EffectEditorContent::numPageTabs; ++tab)
            if (auto* label = editor().getPageTab (tab); label != nullptr && label->isVisible() && label->getText() == name)
                return editor().showPage (tab) && editor().getPage() != nullptr && editor().getPage()->name == name;
        return false;
    }

    juce::Component* componentFor (uint16_t paramId) { return dynamic_cast<juce::Component*> (controlFor (paramId)); }

    template <typename Widget>
    Widget* widgetFor (uint16_t paramId)
    {
        return dynamic_cast<Widget*> (controlFor (paramId));
    }

    float alphaOf (uint16_t paramId)
    {
        auto* c = componentFor (paramId);
        return c != nullptr ? c->getAlpha() : -1.0f;
    }

    bool enabled (uint16_t paramId)
    {
        auto* c = componentFor (paramId);
        return c != nullptr && c->isEnabled();
    }

    bool visible (uint16_t paramId)
    {
        auto* c = componentFor (paramId);
        return c != nullptr && c->isVisible();
    }

    juce::String dropDownText (uint16_t paramId)
    {
        auto* d = widgetFor<QVLPaintedDropDown> (paramId);
        if (d == nullptr)
            return "<none>";
        juce::String text;
        d->getChoiceText (text);
        return text.toUpperCase();
    }

    // Until every knob of the page shows the unit's value, then the PNG.
    void snapshot (const juce::String& name)
    {
        const bool shown = pollEditor ([&] {
            for (auto* control : editor().getControls())
                if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control); knob != nullptr && knob->getValueText().isEmpty())
                    return false;
            return true;
        });
        EXPECT_TRUE (shown) << name;
        testsupport::takeSnapshot (editor(), name, testsupport::darkBackground);
    }
};

// The controls of a cab slot that the first Cab page shows: bank, number,
// name label, level and pan.
juce::Array<uint16_t> cabSlotControls (int slot)
{
    return { (uint16_t) slot, (uint16_t) (4 + slot), (uint16_t) (0xFF04 + slot), (uint16_t) (8 + slot), (uint16_t) (12 + slot) };
}
} // namespace

TEST_F (LaidOutPagesTest, CabPageDimsTheSlotsTheUnitMutesOrLeavesOutOfASolo)
{
    // Slot 2 muted on the unit before the editor connects.
    showOnUnit (cab1, { { 25, 1.0f } });
    ASSERT_EQ (editor().getPage()->pageNumber, 0);
    auto slotAlphas = [&] (int slot, float alpha) {
        for (auto id : cabSlotControls (slot))
            if (std::abs (alphaOf (id) - alpha) > 0.01f)
                return false;
        return true;
    };
    ASSERT_TRUE (pollEditor ([&] { return slotAlphas (1, 0.5f); }));
    for (int slot : { 0, 2, 3 })
        EXPECT_TRUE (slotAlphas (slot, 1.0f)) << slot;
    auto* mute2 = widgetFor<QVLPaintedButton> (0xFF0D);
    ASSERT_NE (mute2, nullptr);
    EXPECT_TRUE (mute2->getToggleState());
    snapshot ("pages-cab1-slot2-muted");

    // Slot 1 soloed at the unit: every other slot dims while slot 1 shows
    // at full strength, and its solo button is on.
    auto* solo1 = widgetFor<QVLPaintedButton> (0xFF10);
    ASSERT_NE (solo1, nullptr);
    setOnUnit (cab1, 24, 2.0f);
    ASSERT_TRUE (pollEditor ([&] { return slotAlphas (2, 0.5f) && slotAlphas (3, 0.5f) && slotAlphas (0, 1.0f); }));
    EXPECT_TRUE (slotAlphas (1, 0.5f));
    EXPECT_TRUE (solo1->getToggleState());

    // The solo and the mute lifted on the unit: every slot at full strength.
    setOnUnit (cab1, 24, 0.0f);
    setOnUnit (cab1, 25, 0.0f);
    ASSERT_TRUE (pollEditor ([&] {
        for (int slot = 0; slot < 4; ++slot)
            if (! slotAlphas (slot, 1.0f))
                return false;
        return true;
    }));
    EXPECT_FALSE (mute2->getToggleState());
    EXPECT_FALSE (solo1->getToggleState());
}

TEST_F (LaidOutPagesTest, CabMicPagesDimTheMutedSlotThroughTheLayoutsListedParameters)
{
    // The mic pages show no mute button: the listed mute states reach the
    // page through its hidden carriers.
    showOnUnit (cab1, { { 24, 1.0f } });
    ASSERT_TRUE (showTab ("Mics 1-2"));
    ASSERT_NE (componentFor (20), nullptr); // slot 1's proximity
    ASSERT_NE (componentFor (21), nullptr); // slot 2's
    ASSERT_TRUE (pollEditor ([&] { return std::abs (alphaOf (20) - 0.5f) < 0.01f; }));
    EXPECT_NEAR (alphaOf (21), 1.0f, 0.01f);
    EXPECT_NEAR (alphaOf (0xFF04), 0.5f, 0.01f); // slot 1's cab name
    snapshot ("pages-cab1-mics12-slot1-muted");
    bool carries = false;
    for (auto* carrier : editor().getHiddenCarriers())
        carries |= carrier->getParamId() == 24;
    EXPECT_TRUE (carries);
}

TEST_F (LaidOutPagesTest, CabSlotLabelsNameTheSidesByTheUnitsSetting)
{
    showOnUnit (cab1, { { 42, 0.0f } });
    const char* const split[] = { "CAB 1L", "CAB 2R", "CAB 3L", "CAB 4R" };
    auto labelsRead = [&] (const char* const* texts) {
        for (int n = 0; n < 4; ++n)
        {
            auto* label = widgetFor<QVLLabelComponent> ((uint16_t) (0xFF08 + n));
            if (label == nullptr || label->getText() != texts[n])
                return false;
        }
        return true;
    };
    ASSERT_TRUE (pollEditor ([&] { return labelsRead (split); }));
    snapshot ("pages-cab1-split-labels");

    setOnUnit (cab1, 42, 1.0f);
    const char* const plain[] = { "CAB 1", "CAB 2", "CAB 3", "CAB 4" };
    ASSERT_TRUE (pollEditor ([&] { return labelsRead (plain); }));
    // Fitted to their text, the labels stay clear of the lines beside them.
    for (int n = 0; n < 4; ++n)
        EXPECT_LT (componentFor ((uint16_t) (0xFF08 + n))->getWidth(), 120) << n;
}

TEST_F (LaidOutPagesTest, SceneMidiPageFollowsTheUnitsSceneWithTheSameRows)
{
    const auto midi = firstIdOf (BlockType::sceneMidi);
    // Row 3 of scene 1 sends a program change on channel 2; row 3 of scene
    // 4 a control change on channel 9 with number 60.
    showOnUnit (midi, { { 2, 2.0f }, { 64 + 2, 2.0f }, { 24 + 2, 1.0f }, { 64 + 26, 9.0f }, { 128 + 26, 60.0f } });
    ASSERT_TRUE (pollEditor ([&] { return dropDownText (2) == "PC"; }));
    // A program change has no number.
    ASSERT_TRUE (pollEditor ([&] { return enabled (66) && ! enabled (130); }));
    snapshot ("pages-scenemidi-scene1");

    ASSERT_TRUE (unit->changeScene (3));
    // Once the program has taken the unit's new scene over, the block's next
    // values rebind the rows (a value read before that keeps the old row:
    // the page reads the block again when the unit reports it changed).
    ASSERT_TRUE (pollUntil ([&] {
        PresetState state;
        return manager()->getCurrentPresetState (state) && (state.bytes[PresetState::sceneOffset] & 7) == 3;
    }));
    setOnUnit (midi, 63, 0.0f);
    // The row's controls are bound to scene 4's parameters and show them.
    ASSERT_TRUE (pollEditor ([&] {
        return controlFor (26) != nullptr && controlFor (90) != nullptr && controlFor (154) != nullptr
               && dropDownText (26) == "CC";
    })) << "bound: " << (controlFor (2) != nullptr ? "2 " : "") << (controlFor (26) != nullptr ? "26 " : "")
        << (controlFor (90) != nullptr ? "90 " : "") << (controlFor (154) != nullptr ? "154 " : "")
        << "shown: " << dropDownText (controlFor (26) != nullptr ? 26 : 2).toStdString();
    EXPECT_EQ (controlFor (2), nullptr);
    // Each row keeps its place: the third row shows the scene's third message.
    for (uint16_t first : { 0, 64, 128, 192 })
    {
        auto* above = componentFor ((uint16_t) (first + 25));
        auto* row = componentFor ((uint16_t) (first + 26));
        auto* below = componentFor ((uint16_t) (first + 27));
        ASSERT_TRUE (above != nullptr && row != nullptr && below != nullptr) << first;
        EXPECT_LT (above->getY(), row->getY()) << first;
        EXPECT_LT (row->getY(), below->getY()) << first;
    }
    // The number readout shows the number the unit gives.
    auto* number = widgetFor<TarqonReadout> (154);
    ASSERT_NE (number, nullptr);
    ASSERT_TRUE (pollEditor ([&] { return number->getDisplayText() == "60"; })) << number->getDisplayText();
    snapshot ("pages-scenemidi-scene4");
}

TEST_F (LaidOutPagesTest, ParametricEqCutBandsShowTheirSlopeInPlaceOfQAndGain)
{
    const auto peq = firstIdOf (BlockType::parametricEq);
    showOnUnit (peq, { { 15, 2.0f } });
    // Band 1 a low cut: its slope shows, its Q and gain do not; band 5
    // (shelving) the other way round.
    ASSERT_TRUE (pollEditor ([&] { return visible (30) && ! visible (5) && ! visible (10) && ! visible (31) && visible (9) && visible (14); }))
        << visible (30) << visible (5) << visible (10) << visible (31) << visible (9) << visible (14);
    EXPECT_EQ (dropDownText (15), "LOW CUT");
    snapshot ("pages-peq1-low-cut");

    setOnUnit (peq, 15, 1.0f);
    setOnUnit (peq, 19, 2.0f);
    ASSERT_TRUE (pollEditor ([&] { return ! visible (30) && visible (5) && visible (10) && visible (31) && ! visible (9); }));
    snapshot ("pages-peq1-high-cut");
}

TEST_F (LaidOutPagesTest, MultiDelayFeedbackTapsAreListsOnlyForTypesWithTaps)
{
    const auto delay = firstIdOf (BlockType::multiDelay);
    showOnUnit (delay, { { 59, 2.0f }, { 60, 1.0f } });
    ASSERT_TRUE (pollEditor ([&] { return dropDownText (59) == "3" && dropDownText (60) == "2"; }))
        << dropDownText (59) << " " << dropDownText (60);
    EXPECT_TRUE (enabled (59));
    EXPECT_TRUE (enabled (60));
    snapshot ("pages-mdelay1-basic");

    // The diffuser has no taps: the unit gives the values no text.
    setOnUnit (delay, 0, 2.0f);
    ASSERT_TRUE (pollEditor ([&] { return ! enabled (59) && ! enabled (60); }));

    for (const auto* tab : { "Taps", "Modulation", "Filters", "Comb / Ring", "Advanced" })
    {
        ASSERT_TRUE (showTab (tab)) << tab;
        waitIdle();
        snapshot (juce::String ("pages-mdelay1-") + juce::String (tab).toLowerCase().removeCharacters (" /"));
    }
}

TEST_F (LaidOutPagesTest, PitchScaleNotesAndTonicFollowWhetherTheUnitUsesThem)
{
    const auto pitch = firstIdOf (BlockType::pitch);
    // The custom scale of four notes on C: D, E and G after the tonic.
    showOnUnit (pitch, { { 9, 9.0f }, { 63, 4.0f }, { 64, 2.0f }, { 65, 4.0f }, { 66, 7.0f }, { 107, 0.0f } });
    ASSERT_TRUE (showTab ("Scale"));
    ASSERT_TRUE (pollEditor ([&] {
        return enabled (107) && enabled (64) && enabled (65) && enabled (66) && ! enabled (67) && ! enabled (70);
    })) << enabled (107) << enabled (64) << enabled (65) << enabled (66) << enabled (67) << enabled (70) << " ["
         << controlFor (107)->getValueText() << "] " << unitPlain (pitch, 9) << " " << fromUnit (pitch, 107).displayText;
    ASSERT_TRUE (pollEditor ([&] {
        return dropDownText (107) == "C" && dropDownText (64) == "D" && dropDownText (65) == "E" && dropDownText (66) == "G";
    })) << dropDownText (107) << " " << dropDownText (64) << " " << dropDownText (65) << " " << dropDownText (66);
    snapshot ("pages-pitch1-scale");

    // On A with six notes: notes 5 and 6 come into use.
    setOnUnit (pitch, 107, 9.0f);
    setOnUnit (pitch, 63, 6.0f);
    ASSERT_TRUE (pollEditor ([&] { return enabled (67) && enabled (68) && ! enabled (69) && dropDownText (107) == "A"; }))
        << dropDownText (107);
    // The note lists are rebuilt for the new tonic and keep each note's own
    // value: note 2 names what the unit names it (B on A), not the item that
    // stood at its place in the old list.
    ASSERT_TRUE (pollEditor ([&] {
        return dropDownText (64).isNotEmpty() && dropDownText (64) == fromUnit (pitch, 64).displayText;
    })) << dropDownText (64) << " / " << fromUnit (pitch, 64).displayText;

    // Another scale: neither the tonic nor the notes are in use.
    setOnUnit (pitch, 9, 0.0f);
    ASSERT_TRUE (pollEditor ([&] { return ! enabled (107) && ! enabled (64) && ! enabled (68); }));

    for (const auto* tab : { "Basic", "Voices", "Formant / Tracking", "Arpeggiator", "Delay / Modulation" })
    {
        ASSERT_TRUE (showTab (tab)) << tab;
        waitIdle();
        snapshot (juce::String ("pages-pitch1-") + juce::String (tab).toLowerCase().removeCharacters (" /"));
    }
    // With the formant at 0 the formant shift is not applicable.
    ASSERT_TRUE (showTab ("Formant / Tracking"));
    auto* shift = widgetFor<QVLRotaryKnob> (115);
    ASSERT_NE (shift, nullptr);
    ASSERT_TRUE (pollEditor ([&] { return ! shift->isEnabled() && shift->getValueText() == "N/A"; }));
}
} // namespace apptest::laidoutpagestest
