// Pages that another parameter's value chooses, on the application connected
// to the simulated unit: the page reads the values its pages' selectors need
// when a block is shown, offers the pages once the unit's values arrive, and
// follows a change made at the unit's front panel at the next refresh,
// keeping the page the user is on where it is still offered. No value is
// put into the cache by the test: every one comes from the unit.

#include "../app/ConnectedUnitFixture.h"

#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "support/Snapshot.h"
#include "support/UnitEnvelopes.h"

#include <cmath>
#include "widgets/QVLLabelComponent.h"

namespace apptest
{
namespace
{
constexpr uint16_t global = EffectId::global;
constexpr uint16_t amp1 = EffectId::firstAmp;

class ValueChosenPagesTest : public ConnectedUnitFixture
{
protected:
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }
    K3EffectLayoutManager& layouts() { return *app->get().getLayoutManager(); }

    uint16_t paramOf (uint16_t fxId, const juce::String& symbol)
    {
        const auto id = layouts().getParamIdByName (getBlockTypeOfEffect (fxId), symbol);
        EXPECT_GE (id, 0) << symbol;
        return (uint16_t) id;
    }

    // The visible tabs' texts, the selected one marked with "*".
    juce::String tabTexts()
    {
        juce::StringArray texts;
        for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
            if (auto* tab = editor().getPageTab (i); tab != nullptr && tab->isVisible())
                texts.add (tab->getText() + (tab->isSelected() ? "*" : ""));
        return texts.joinIntoString ("|");
    }

    // The cached value in the block's current channel.
    bool cached (uint16_t fxId, uint16_t paramId, ParamValue& value)
    {
        int channel = 0;
        if (! manager()->getBlockChannel (fxId, channel))
            channel = 0;
        return app->get().getEffectManager()->getParamValue (fxId, paramId, channel, value);
    }

    bool isCached (uint16_t fxId, uint16_t paramId)
    {
        ParamValue value;
        return cached (fxId, paramId, value);
    }

    // Parameter reads (commands 26 and 27) of the parameter the unit received.
    int readsOf (uint16_t fxId, uint16_t paramId)
    {
        return (int) testsupport::envelopesReceived (*unit, [&] (const SimEnvelope& e) {
            return (e.command == 26 || e.command == 27) && e.firstArg == fxId && e.secondArg == paramId;
        }).size();
    }

    // The layout name of the page built now.
    juce::String builtLayout()
    {
        const auto* built = editor().getBuiltPage();
        return built != nullptr ? EffectLayoutManager::lookupNameOfId (layouts().getLayoutNames(), built->layoutId)
                                : juce::String();
    }

    // A list selector turned at the unit's front panel to its item.
    void turnAtUnit (uint16_t fxId, uint16_t paramId, int item, int items)
    {
        ASSERT_TRUE (unit->setParameter (fxId, paramId, (float) item / (float) (items - 1)));
        const auto plain = onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (fxId, paramId, reading);
            return (int) std::lround (reading.plain);
        });
        ASSERT_EQ (plain, item);
    }

    bool openTab (const juce::String& text)
    {
        const int index = editor().findPageTabByText (text);
        return index >= 0 && editor().showPage (index) && editor().getBuiltPage() != nullptr
               && editor().getBuiltPage()->name == text;
    }
};
} // namespace

TEST_F (ValueChosenPagesTest, TheGlobalOutputEqPagesShowOnceTheUnitsEqTypesArriveAndFollowItsFrontPanel)
{
    connectIdle();
    uint16_t eqType[5] {};
    for (int output = 1; output <= 4; ++output)
    {
        eqType[output] = paramOf (global, "GLOBAL_EQ" + juce::String (output) + "_TYPE");
        ASSERT_FALSE (isCached (global, eqType[output])) << output;
    }
    unit->clearLog();

    // Until the unit has told the types, the pages they choose are not offered.
    editor().selectBlock (global, true);
    for (int output = 1; output <= 4; ++output)
        EXPECT_TRUE (editor().isVariantControllingParam (eqType[output])) << output;
    EXPECT_EQ (tabTexts(), "Config*|Tuner/IR|Scales|Inputs|Outputs|MIDI/Remote");

    // The page asks the unit for them and offers the pages when they arrive.
    const juce::String allTabs ("Config*|Tuner/IR|Output 1 EQ|Scales|Output 2 EQ|Output 3 EQ|Output 4 EQ|Inputs|Outputs|MIDI/Remote");
    ASSERT_TRUE (pollUntil ([&] { return tabTexts() == allTabs; })) << tabTexts();
    for (int output = 1; output <= 4; ++output)
    {
        EXPECT_GT (readsOf (global, eqType[output]), 0) << output;
        EXPECT_TRUE (isCached (global, eqType[output])) << output;
    }

    // The user opens the second output's equaliser: the graphic one of type 0.
    ASSERT_TRUE (openTab ("Output 2 EQ"));
    EXPECT_EQ (builtLayout(), "LAYOUT_GEQ");
    const auto* userPage = editor().getBuiltPage();

    // Output 1's type turned at the unit to one without a page: its tab goes
    // at the next refresh, the user's page stays open.
    turnAtUnit (global, eqType[1], 3, 4);
    ASSERT_TRUE (pollUntil ([&] {
        return tabTexts() == "Config|Tuner/IR|Scales|Output 2 EQ*|Output 3 EQ|Output 4 EQ|Inputs|Outputs|MIDI/Remote";
    })) << tabTexts();
    EXPECT_EQ (editor().getBuiltPage(), userPage);

    // Output 2's own type turned to the parametric one: the tab stays where
    // it is, selected, and now shows the parametric page.
    turnAtUnit (global, eqType[2], 1, 4);
    ASSERT_TRUE (pollUntil ([&] { return builtLayout() == "LAYOUT_MIXER0"; })) << builtLayout();
    EXPECT_EQ (tabTexts(), "Config|Tuner/IR|Scales|Output 2 EQ*|Output 3 EQ|Output 4 EQ|Inputs|Outputs|MIDI/Remote");
    EXPECT_EQ (editor().getBuiltPage()->name, "Output 2 EQ");
    EXPECT_NE (editor().getBuiltPage(), userPage);
    EXPECT_TRUE (editor().getBuiltPage()->matchesSelectorValue (1));

    // And back: Output 1's page returns in its place.
    turnAtUnit (global, eqType[1], 0, 4);
    ASSERT_TRUE (pollUntil ([&] {
        return tabTexts() == "Config|Tuner/IR|Output 1 EQ|Scales|Output 2 EQ*|Output 3 EQ|Output 4 EQ|Inputs|Outputs|MIDI/Remote";
    })) << tabTexts();

    // The tabs and the parametric page as the user sees them: the selected
    // tab joins the field, the page's knobs stand on it.
    const auto shot = testsupport::takeSnapshot (editor(), "editor-global-out2-peq-from-unit", testsupport::darkBackground);
    auto* tab = editor().getPageTab (editor().findPageTabByText ("Output 2 EQ"));
    ASSERT_NE (tab, nullptr);
    EXPECT_TRUE (shot.hasColourAt (245, tab->getY() + tab->getHeight() / 2, juce::Colour (0xff2a2b30)));
    EXPECT_TRUE (shot.hasColourAt (1268, 400, juce::Colour (0xff2a2b30)));
}

TEST_F (ValueChosenPagesTest, TheAmpsEqTabIsOfferedOnItsFirstShowAndItsPageFollowsTheEqType)
{
    connectIdle();
    ASSERT_TRUE (pollUntil ([&] {
        BlockStatus record;
        return manager()->getBlockInfo (amp1, record) && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) > 0;
    }));
    const auto eqType = paramOf (amp1, "DISTORT_EQTYPE");
    ASSERT_FALSE (isCached (amp1, eqType));
    unit->clearLog();

    editor().selectBlock (amp1, true);
    EXPECT_TRUE (editor().isVariantControllingParam (eqType));
    // The EQ type is read with the block's first values; its tab comes
    // without any later read of the amp's type, the first tab still open.
    ASSERT_TRUE (pollUntil ([&] { return editor().findPageTabByText ("EQ") >= 0; })) << tabTexts();
    EXPECT_GT (readsOf (amp1, eqType), 0);
    EXPECT_TRUE (tabTexts().startsWith ("Tone*|")) << tabTexts();
    EXPECT_EQ (editor().getBuiltPage()->pageNumber, 0);

    // Of the two EQ pages the type chooses the graphic one for type 0 and
    // the other for any other type, in the same tab.
    ASSERT_TRUE (openTab ("EQ"));
    EXPECT_EQ (builtLayout(), "LAYOUT_AMP_GEQ");
    const auto before = tabTexts();
    turnAtUnit (amp1, eqType, 2, 4);
    ASSERT_TRUE (pollUntil ([&] { return builtLayout() == "LAYOUT_AMP_MIXER2"; })) << builtLayout();
    EXPECT_EQ (editor().getBuiltPage()->name, "EQ");
    EXPECT_EQ (tabTexts(), before);
}

// A layout's listed parameters and its pages' selectors that no control of
// the page shows are carried by hidden bindings, so the page's refresh reads
// them: the amp's EQ type on its first page.
TEST_F (ValueChosenPagesTest, SelectorsWithoutAControlOnThePageAreCarriedAndReadAgainWhenTheBlockChanges)
{
    connectIdle();
    const auto eqType = paramOf (amp1, "DISTORT_EQTYPE");
    editor().selectBlock (amp1, true);
    ASSERT_TRUE (pollUntil ([&] { return isCached (amp1, eqType); }));
    auto* carrier = editor().findControl (amp1, eqType);
    ASSERT_NE (carrier, nullptr);
    EXPECT_TRUE (editor().getHiddenCarriers().contains (carrier));
    EXPECT_EQ (dynamic_cast<juce::Component*> (carrier)->getParentComponent(), nullptr);

    // A change at the unit moves the block's counter: the value is read again.
    runTicks (5);
    unit->clearLog();
    turnAtUnit (amp1, eqType, 1, 4);
    ASSERT_TRUE (pollUntil ([&] { return readsOf (amp1, eqType) > 0; }));
    ASSERT_TRUE (pollUntil ([&] {
        ParamValue value;
        return cached (amp1, eqType, value) && value.valueIndex == 1;
    }));
}
} // namespace apptest
