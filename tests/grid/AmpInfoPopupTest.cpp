// The amp information popup against the simulated unit: its lines from the
// unit's block data, the second amp, what hides it, and its look.

#include "ControlStripFixture.h"

#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"

namespace striptest::ampinfopopuptest
{
namespace
{
class AmpInfoPopupTest : public ControlStripFixture
{
protected:
    // The four lines the unit's data of the amp block gives.
    juce::StringArray expectedLines (uint16_t effectId, const char* title)
    {
        const auto* def = SimBlockCatalogue::get().findParam (effectId, 0);
        const auto* type = SimBlockCatalogue::get().findTypeOfEffect (effectId);
        juce::StringArray lines;
        const auto words = onUnit ([&] (SimUnitState& s) {
            std::vector<uint16_t> w;
            s.getBlockWords (effectId, w);
            return w;
        });
        const auto stride = (size_t) type->paramCount;
        for (int i = 0; i < 4; ++i)
        {
            const auto index = (size_t) i * stride;
            if (index >= words.size())
                lines.add (juce::String (title) + ": Not Used");
            else
                lines.add (juce::String (title) + juce::String::formatted (": (%c) ", 'A' + i)
                           + def->valueStrings()[(int) std::lround (def->plainFromWord (words[index]))]);
        }
        return lines;
    }

    juce::StringArray shownLines (int amp)
    {
        juce::StringArray lines;
        for (int i = 0; i < 4; ++i)
            lines.add (popup().getLine (amp, i)->getText());
        return lines;
    }

    // Gives the amp's four channels four different amp types at the unit.
    void varyAmpTypes (uint16_t effectId)
    {
        const auto* type = SimBlockCatalogue::get().findTypeOfEffect (effectId);
        const auto stride = (size_t) type->paramCount;
        const auto& def = type->params[0];
        onUnit ([&] (SimUnitState& s) {
            std::vector<uint16_t> words;
            s.getBlockWords (effectId, words);
            // The unit keeps words; its block data carry the types' indices.
            for (size_t i = 0; i < 4 && i * stride < words.size(); ++i)
                words[i * stride] = def.wordFromPlain ((float) (2 * i + 1));
            return s.setBlockWords (effectId, words);
        });
    }

    void showByClickOnAmpLabel()
    {
        auto& label = widget ("labelInfoAmp1");
        ASSERT_TRUE (stripUntil ([&] { return label.isEnabled(); }));
        input->click (label, { 20.0f, 10.0f });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return popup().isVisible(); }));
    }

    void connectWithInput (bool amp2)
    {
        makeUnit();
        arrangeAmps (amp2);
        varyAmpTypes (58);
        if (amp2)
            varyAmpTypes (59);
        connectIdle();
        loadAmpTypes();
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
    }

    // The amp types as the definitions read from the unit name them (the
    // read of all definitions takes minutes; the list is all the popup
    // uses), then the popup takes its device information again, as it does
    // when that read ends.
    void loadAmpTypes()
    {
        auto* effects = app->get().getEffectManager();
        // (Unless the definitions saved from an earlier connection name them.)
        const auto held = effects->findParamDefinition (58, 0);
        if (held == nullptr || held->getValueStrings().isEmpty())
        {
            for (const auto& name : SimBlockCatalogue::get().findParam (58, 0)->valueStrings())
            {
                ASSERT_TRUE (effects->addParamValueString (58, 0, name));
            }
        }
        popup().refreshDeviceInfo();
    }
};
}

TEST_F (AmpInfoPopupTest, ShowsOneLinePerChannelFromTheUnitsBlockData)
{
    connectWithInput (true);
    EXPECT_FALSE (popup().isVisible());
    showByClickOnAmpLabel();

    const auto amp1 = expectedLines (58, "Amp 1");
    const auto amp2 = expectedLines (59, "Amp 2");
    EXPECT_TRUE (stripUntil ([&] { return shownLines (0) == amp1 && shownLines (1) == amp2; }))
        << shownLines (0).joinIntoString ("|") << " / " << shownLines (1).joinIntoString ("|") << " want "
        << amp1.joinIntoString ("|") << " / " << amp2.joinIntoString ("|");
    EXPECT_NE (amp1[0], amp1[1]);
    EXPECT_GT (countBlockDataRequests (58), 0);
    EXPECT_GT (countBlockDataRequests (59), 0);

    // While the popup shows, the strip's buttons are disabled.
    ASSERT_TRUE (stripUntil ([&] { return ! widget ("btnTuner").isEnabled(); }));
    EXPECT_FALSE (strip().getSceneButton (0)->isEnabled());
    EXPECT_TRUE (widget ("editPresetName").isEnabled());

    const auto shot = testsupport::takeSnapshot (popup(), "amp-info-popup");
    EXPECT_TRUE (shot.hasColourAt (popup().getWidth() - 3, popup().getHeight() - 3, juce::Colour (0xffe7e7e7)));
    EXPECT_GT (shot.countPixels ({ 0, 0, popup().getWidth() / 2, popup().getHeight() / 4 }, juce::Colours::black, 60), 20);

    // Escape hides it; the buttons come back on the next refresh.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return popup().hasKeyboardFocus (true); }));
    input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (popup().isVisible());
    EXPECT_FALSE (popup().isWatchingClicks());
    EXPECT_TRUE (stripUntil ([&] { return widget ("btnTuner").isEnabled() && strip().getSceneButton (0)->isEnabled(); }));
}

TEST_F (AmpInfoPopupTest, APresetWithoutAmp2ShowsNotUsedFourTimes)
{
    connectWithInput (false);
    showByClickOnAmpLabel();
    const juce::StringArray notUsed { "Amp 2: Not Used", "Amp 2: Not Used", "Amp 2: Not Used", "Amp 2: Not Used" };
    EXPECT_TRUE (stripUntil ([&] { return shownLines (1) == notUsed && shownLines (0) == expectedLines (58, "Amp 1"); }))
        << shownLines (1).joinIntoString ("|");
    EXPECT_EQ (countBlockDataRequests (59), 0);
}

TEST_F (AmpInfoPopupTest, AUnitWithoutASecondAmpIsNeverAskedForIt)
{
    connectWithInput (true);
    // The unit offers no second amp block.
    manager()->clearAvailableEffects();
    popup().refreshDeviceInfo();
    ASSERT_FALSE (popup().hasSecondAmp());
    unit->clearLog();

    showByClickOnAmpLabel();
    EXPECT_TRUE (stripUntil ([&] { return shownLines (0) == expectedLines (58, "Amp 1"); }));
    for (int i = 0; i < 10; ++i)
    {
        clock.advance (400);
        runTicks (2);
    }
    EXPECT_EQ (countBlockDataRequests (59), 0);
    EXPECT_EQ (countBlockDataRequests (58) > 0, true);
    EXPECT_EQ (shownLines (1), juce::StringArray ({ "", "", "", "" }));
}

TEST_F (AmpInfoPopupTest, ClicksHideItButNotTooEarlyAndNotOnTheAmpLabels)
{
    connectWithInput (true);
    showByClickOnAmpLabel();
    ASSERT_TRUE (popup().isWatchingClicks());

    // Within 10 ms of showing a click keeps it.
    auto& name = widget ("editPresetName");
    clock.advance (5);
    input->click (name, { 10.0f, 10.0f });
    EXPECT_TRUE (popup().isVisible());

    // Later, a click on the popup itself hides it.
    clock.advance (20);
    input->click (popup(), { 30.0f, 10.0f });
    EXPECT_FALSE (popup().isVisible());

    // A click elsewhere in the window hides it.
    showByClickOnAmpLabel();
    clock.advance (20);
    input->click (widget ("labelConnectedStatus"), { 5.0f, 5.0f });
    EXPECT_FALSE (popup().isVisible());

    // A click on an amp label is the strip's: it hides the popup once.
    showByClickOnAmpLabel();
    clock.advance (20);
    input->click (widget ("labelInfoAmp2"), { 20.0f, 10.0f });
    EXPECT_TRUE (popup().isVisible()) << "the popup left the click to the strip";
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! popup().isVisible(); }));
    runTicks (3);
    EXPECT_FALSE (popup().isVisible());
}

TEST_F (AmpInfoPopupTest, AnAmpTypeOutsideTheListEmptiesItsLine)
{
    connectWithInput (true);
    showByClickOnAmpLabel();
    ASSERT_TRUE (stripUntil ([&] { return shownLines (0) == expectedLines (58, "Amp 1"); }));

    const auto types = SimBlockCatalogue::get().findParam (58, 0)->valueStrings();
    const auto stride = (size_t) SimBlockCatalogue::get().findTypeOfEffect (58)->paramCount;
    BlockDump dump;
    dump.id = 58;
    dump.words.assign (4 * stride, 0);
    dump.words[0] = -1;                   // before the list
    dump.words[stride] = types.size();    // just past its end
    dump.words[2 * stride] = types.size() - 1;
    dump.words[3 * stride] = 0;
    popup().blockDataReceived (58, dump, {});
    EXPECT_EQ (shownLines (0), juce::StringArray (juce::String(), juce::String(), "Amp 1: (C) " + types[types.size() - 1], "Amp 1: (D) " + types[0]));

    // Data that ends early: the channels beyond it are not used.
    dump.words.resize (stride + 1);
    dump.words[0] = 1;
    popup().blockDataReceived (58, dump, {});
    EXPECT_EQ (shownLines (0), juce::StringArray ("Amp 1: (A) " + types[1], juce::String(), juce::String ("Amp 1: Not Used"), juce::String ("Amp 1: Not Used")));
}
}
