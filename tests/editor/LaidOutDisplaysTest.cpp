// The displays of the shipped pages that draw what the unit sends beside
// plain values, in the application connected to the simulated unit: the
// analyser's spectrum, the looper's loop with its trim and play markers, and
// the Controllers block's modifiers, whose labels name what each modifier
// drives and open its dialog. Each page is written as a snapshot and checked
// by pixel samples.

#include "EditRoadFixture.h"

#include "controls/K3GraphCtrl.h"
#include "controls/K3ToggleCtrl.h"
#include "editor/ModifierDialog.h"
#include "model/EffectPage.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimModifiers.h"
#include "support/Snapshot.h"
#include "widgets/QVLGraphDisplay.h"
#include "widgets/QVLLabelComponent.h"

#include <vector>

namespace apptest::laidoutdisplaystest
{
namespace
{
const juce::Colour curveBlue { 0xFF4FA3FF };   // the graphs' first curve
const juce::Colour curveOrange { 0xFFF0A030 }; // their second curve and their markers
const juce::Colour modifierText { 0xFFF0A030 };

class LaidOutDisplaysTest : public EditRoadFixture
{
protected:
    // A unit whose preset holds the block with the given plain values set on
    // it; connected, with the block shown through the grid.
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

    bool showTab (const juce::String& name)
    {
        for (int tab = 0; tab < EffectEditorContent::numPageTabs; ++tab)
            if (auto* label = editor().getPageTab (tab); label != nullptr && label->isVisible() && label->getText() == name)
                return editor().showPage (tab) && editor().getPage() != nullptr && editor().getPage()->name == name;
        return false;
    }

    K3GraphCtrl* graph()
    {
        for (auto* control : editor().getControls())
            if (auto* g = dynamic_cast<K3GraphCtrl*> (control))
                return g;
        return nullptr;
    }

    const QVLGraphDisplay::Trace* trace (int index)
    {
        auto* g = graph();
        return g != nullptr && g->getDisplay() != nullptr ? g->getDisplay()->getTrace (index) : nullptr;
    }

    // Where the graph's curves are drawn, in the editor's own coordinates
    // (those of its snapshot).
    juce::Rectangle<int> curveArea()
    {
        auto* g = graph();
        if (g == nullptr || g->getDisplay() == nullptr)
            return {};
        return editor().getLocalArea (g->getDisplay(), g->getDisplay()->getLocalBounds());
    }
};
} // namespace

TEST_F (LaidOutDisplaysTest, AnalyserPageDrawsTheSpectrumTheUnitMeasures)
{
    const auto rta = firstIdOf (BlockType::rta);
    constexpr int bandsParam = 1;
    showOnUnit (rta, { { bandsParam, 1.0f } }); // 64 bands

    ASSERT_NE (graph(), nullptr);
    ASSERT_TRUE (pollEditor ([&] { return trace (0) != nullptr && trace (0)->valueCount == 64; }));
    // The unit's powers on the page's scale of -110 to +10 dB: its spectrum
    // falls towards the highs, from about -22 dB to below -60 dB.
    const auto first = trace (0)->values;
    for (float v : first)
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << v;
    EXPECT_GT (first[2], (-40.0f + 110.0f) / 120.0f);
    EXPECT_LT (first[62], (-50.0f + 110.0f) / 120.0f);

    // It measures: the next curve differs.
    ASSERT_TRUE (pollEditor ([&] { return trace (0)->values != first; }));

    const auto area = curveArea();
    ASSERT_FALSE (area.isEmpty());
    const auto shot = testsupport::takeSnapshot (editor(), "pages-rta1-analyser", testsupport::darkBackground);
    // Bars stand at the bottom across the width; the top (above 0 dB) stays
    // clear of them.
    for (float at : { 0.05f, 0.5f, 0.95f })
    {
        const int x = area.getX() + juce::roundToInt (at * (float) area.getWidth());
        EXPECT_GT (shot.countPixels ({ x - 8, area.getBottom() - 6, 16, 5 }, curveBlue), 0) << at;
    }
    EXPECT_EQ (shot.countPixels ({ area.getX(), area.getY(), area.getWidth(), area.getHeight() / 12 }, curveBlue), 0);

    // 32 bands on the unit: 32 points.
    setOnUnit (rta, bandsParam, 0.0f);
    EXPECT_TRUE (pollEditor ([&] { return trace (0)->valueCount == 32; }));
}

TEST_F (LaidOutDisplaysTest, LooperPageDrawsTheLoopWithMarkersThatFollowTheUnit)
{
    const auto looper = firstIdOf (BlockType::looper);
    constexpr int playParam = 9, undoParam = 10, startTrimParam = 16, endTrimParam = 17, levelParam = 22;
    // Playing, the loop trimmed to its middle half.
    showOnUnit (looper, { { playParam, 1.0f }, { startTrimParam, 25.0f }, { endTrimParam, 75.0f } });
    ASSERT_EQ (editor().getPage()->name, "Looper");
    ASSERT_NE (graph(), nullptr);

    // The loop (curve 0) and the part that plays (curve 1); the start trim
    // on the first, shown while the loop plays, the end trim on the second.
    ASSERT_TRUE (pollEditor ([&] {
        return trace (0) != nullptr && trace (1) != nullptr && trace (0)->valueCount == 128 && trace (1)->valueCount == 128
               && trace (0)->markerIndex == 32 && trace (1)->markerIndex == 96 && trace (0)->markerEnabled;
    })) << [&] {
        juce::String text;
        for (int i : { 0, 1 })
            if (const auto* t = trace (i))
                text << "trace " << i << ": " << t->valueCount << " values, marker " << t->markerIndex
                     << (t->markerEnabled ? " shown; " : " hidden; ");
            else
                text << "trace " << i << " missing; ";
        return text.toStdString();
    }();
    EXPECT_TRUE (trace (1)->markerEnabled);
    EXPECT_EQ (trace (1)->values[10], 0.0f) << "before the start trim nothing plays";
    EXPECT_EQ (trace (1)->values[64], trace (0)->values[64]);

    const auto area = curveArea();
    ASSERT_FALSE (area.isEmpty());
    auto xAt = [&] (float fraction) { return area.getX() + juce::roundToInt (fraction * (float) (area.getWidth() - 1)); };
    // Pixels of the colour in a column band of the curves, away from the
    // middle line (where a silent part of a curve runs).
    auto offMiddle = [&] (const testsupport::Snapshot& shot, float fraction, juce::Colour colour) {
        const int x = xAt (fraction), middle = area.getCentreY();
        return shot.countPixels ({ x, area.getY(), 16, middle - 4 - area.getY() }, colour)
               + shot.countPixels ({ x, middle + 5, 16, area.getBottom() - middle - 5 }, colour);
    };
    // The filled marker of a trace: a disc of the markers' colour.
    auto markerPixels = [&] (const testsupport::Snapshot& shot, int index) {
        const auto at = area.getTopLeft() + trace (index)->markerPosition.roundToInt();
        return shot.countPixels (juce::Rectangle<int> (11, 11).withCentre (at), curveOrange);
    };
    {
        const auto shot = testsupport::takeSnapshot (editor(), "pages-looper1-playing", testsupport::darkBackground);
        // The loop in the first colour all along, the part that plays in the
        // second between the trims only; both markers sit on their trims.
        EXPECT_GT (offMiddle (shot, 0.05f, curveBlue), 0);
        EXPECT_GT (offMiddle (shot, 0.26f, curveOrange), 0);
        EXPECT_EQ (offMiddle (shot, 0.05f, curveOrange), 0);
        EXPECT_EQ (offMiddle (shot, 0.84f, curveOrange), 0);
        EXPECT_GE (markerPixels (shot, 0), 40);
        EXPECT_GE (markerPixels (shot, 1), 40);
        // The loop's level the unit measures stands in the mixer's meter.
        auto* meter = dynamic_cast<juce::Component*> (controlFor (levelParam));
        ASSERT_NE (meter, nullptr);
        EXPECT_GT (shot.countPixels (editor().getLocalArea (meter, meter->getLocalBounds()), curveBlue), 100);
    }

    // The unit stops and moves the end trim: the play marker goes, the end
    // marker follows, and the undo button erases.
    setOnUnit (looper, playParam, 0.0f);
    setOnUnit (looper, endTrimParam, 50.0f);
    ASSERT_TRUE (pollEditor ([&] { return trace (1)->markerIndex == 64 && ! trace (0)->markerEnabled; }));
    ASSERT_TRUE (pollEditor ([&] { return trace (1)->values[80] == 0.0f; }));
    auto* undo = dynamic_cast<K3ToggleCtrl*> (controlFor (undoParam));
    ASSERT_NE (undo, nullptr);
    ASSERT_TRUE (pollEditor ([&] { return undo->getParamName() == "Erase"; })) << undo->getParamName();

    const auto shot = testsupport::takeSnapshot (editor(), "pages-looper1-stopped", testsupport::darkBackground);
    EXPECT_EQ (offMiddle (shot, 0.6f, curveOrange), 0);
    EXPECT_GT (offMiddle (shot, 0.26f, curveOrange), 0);
    EXPECT_GE (markerPixels (shot, 1), 40);
    EXPECT_LT (markerPixels (shot, 0), 40);
}

TEST_F (LaidOutDisplaysTest, ModifiersPageNamesEachModifierAndOpensTheDialogOfTheOneClicked)
{
    makeUnit();
    // A modifier with its source LFO 1A attached to the amp's parameter 1.
    constexpr uint16_t targetParam = 1;
    const int modifier = onUnit ([] (SimUnitState& s) {
        auto& modifiers = s.extension<SimModifiers>();
        const int id = modifiers.attach (amp1, targetParam);
        const auto* type = SimBlockCatalogue::get().findType (BlockType::modifier);
        if (id != 0 && type != nullptr)
            modifiers.slotOf (id)->values[0] = type->params[0].wordFromPlain (1.0f);
        return id;
    });
    ASSERT_NE (modifier, 0);
    connectIdle();
    // The Controllers block has no cell of the grid: the program shows it
    // in the editor by its effect id.
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    juce::Desktop::setMousePosition ({ 1919, 1199 });
    show (EffectId::control);
    ASSERT_TRUE (showTab ("Modifiers"));
    waitIdle();

    // The modifier's label names its number, its source and the parameter
    // it drives, as the unit reports them; a free one says it is not used.
    QVLLabelComponent* label = nullptr;
    QVLLabelComponent* free = nullptr;
    for (auto* control : editor().getControls())
    {
        if (control->getEffectId() == (uint16_t) modifier && control->getParamId() == 0)
            label = dynamic_cast<QVLLabelComponent*> (control);
        if (control->getEffectId() == (uint16_t) (modifier == 3 ? 4 : 3) && control->getParamId() == 0)
            free = dynamic_cast<QVLLabelComponent*> (control);
    }
    ASSERT_NE (label, nullptr);
    ASSERT_NE (free, nullptr);
    juce::String instance;
    getEffectInstanceName (amp1, instance);
    const auto named = juce::String::formatted ("%02d : LFO 1A : ", modifier - 2) + instance + " (";
    ASSERT_TRUE (pollEditor ([&] { return label->getText().startsWith (named); })) << label->getText();
    EXPECT_EQ (free->getText(), juce::String::formatted ("%02d : Not Used", (int) free->getEffectId() - 2));

    const auto bounds = editor().getLocalArea (label, label->getLocalBounds());
    const auto shot = testsupport::takeSnapshot (editor(), "pages-controllers-modifiers", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels (bounds, modifierText, 40), 10);

    // A right-click on the label opens the dialog of the parameter the
    // modifier drives.
    auto& dialog = *window().getContent()->getModifierDialog();
    ASSERT_FALSE (dialog.isVisible());
    const auto centre = label->getLocalBounds().toFloat().getCentre();
    input->press (*label, centre, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return dialog.isVisible(); }, 5000));
    input->release (*label, centre);
    EXPECT_EQ (dialog.getTargetEffectId(), amp1);
    EXPECT_EQ (dialog.getTargetParamId(), targetParam);
    dialog.hide();

    // A free modifier drives nothing: no dialog.
    const auto freeCentre = free->getLocalBounds().toFloat().getCentre();
    input->press (*free, freeCentre, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    input->release (*free, freeCentre);
    testsupport::pumpPending();
    EXPECT_FALSE (dialog.isVisible());
}
} // namespace apptest::laidoutdisplaystest
