// The block editor page on the application connected to the simulated unit:
// the header a selected block shows, the variant, tabs and pages chosen by
// firmware and settings, the controls placed on the page layout, renaming
// scenes from the no-block view, and every page of every block type the
// unit offers built inside the parameter field.

#include "../app/ConnectedUnitFixture.h"
#include "EditorNamedPage.h"

#include "base/GlobalConfiguration.h"
#include "app/MainContentComponent.h"
#include "app/PreferencesDialog.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3ControlManager.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/K3MeterCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EditorControl.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/K3EffectLayoutManager.h"
#include "model/PageLayout.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "sim/SimFrame.h"
#include "sim/SimHandlers.h"
#include "skin/K3ImageDepot.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

#include <atomic>
#include <memory>

namespace apptest::effecteditorpagetest
{
namespace
{
constexpr uint16_t amp1 = 58;

class EffectEditorPageTest : public ConnectedUnitFixture
{
protected:
    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }
    K3EffectLayoutManager& layouts() { return *app->get().getLayoutManager(); }

    // The texts of the visible tabs, in order.
    juce::StringArray tabTexts()
    {
        juce::StringArray texts;
        for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
            if (auto* tab = editor().getPageTab (i); tab != nullptr && tab->isVisible())
                texts.add (tab->getText());
        return texts;
    }

    int selectedTab()
    {
        for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
            if (auto* tab = editor().getPageTab (i); tab != nullptr && tab->isVisible() && tab->isSelected())
                return i;
        return -1;
    }

    juce::Component* componentOf (QVLEffectParam* binding) { return dynamic_cast<juce::Component*> (binding); }

    QVLEffectParam* controlFor (uint16_t paramId)
    {
        for (auto* control : editor().getControls())
            if (control->getParamId() == paramId)
                return control;
        return nullptr;
    }

    static uint16_t firstIdOf (int blockType) { return (uint16_t) getFirstEffectIdOfType (blockType); }

    // Connects to a unit of that firmware whose first compressor has the
    // first type, and shows that block.
    K3EffectEditorContent& showFirstCompressorType (int major, int minor)
    {
        SimIdentity identity;
        identity.firmwareMajor = major;
        identity.firmwareMinor = minor;
        connectIdle (identity);
        const auto compressor = firstIdOf (BlockType::compressor);
        unit->setParameter (compressor, getVariantParamId (compressor), 0.0f);
        editor().selectBlock (compressor, true);
        return editor();
    }

    // Until the unit's record of the block (with its channels) has come
    // with the state poll.
    bool waitForRecord (int effectId)
    {
        return pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (effectId, record)
                   && juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) > 0;
        });
    }
};
} // namespace

TEST_F (EffectEditorPageTest, Amp1ShowsItsHeaderTypeListAndTheTabsOfItsFirmware)
{
    connectIdle();
    ASSERT_TRUE (waitForRecord (amp1));
    auto& page = editor();
    EXPECT_EQ (page.getBounds(), juce::Rectangle<int> (0, 518, 1280, 414));

    page.selectBlock (amp1, true);

    ASSERT_NE (page.getBlockNameLabel(), nullptr);
    EXPECT_EQ (page.getBlockNameLabel()->getText(), "Amp 1");
    EXPECT_TRUE (page.getBlockNameLabel()->isVisible());
    // The block's picture: the grid's skin gave the depot the image sets.
    ASSERT_NE (page.getBlockIcon(), nullptr);
    ASSERT_NE (app->get().getImageDepot()->findImageSet (amp1), nullptr);
    EXPECT_TRUE (page.getBlockIcon()->isVisible());

    // Channels A to D, centred in the channel field; E and F hidden.
    const auto& field = page.getChannelField().bounds;
    const int width = page.getChannelButton (0)->getWidth();
    const int start = (int) field.getX() + (int) (field.getWidth() * 0.5f - (float) width * 4 * 0.5f);
    for (int i = 0; i < EffectEditorContent::numChannelButtons; ++i)
    {
        auto* button = page.getChannelButton (i);
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->isVisible(), i < 4) << i;
        EXPECT_EQ (button->getButtonText(), juce::String::charToString ((char) ('A' + i)));
        if (i < 4)
        {
            EXPECT_EQ (button->getX(), start + i * width) << i;
        }
    }

    // The type drop-down, bound to the amp's type, on the window's picker.
    auto* type = page.getTypeDropDown();
    ASSERT_NE (type, nullptr);
    EXPECT_TRUE (type->isVisible());
    EXPECT_EQ (type->getEffectId(), amp1);
    EXPECT_EQ (type->getParamId(), 0);
    EXPECT_EQ (page.getTypeParamId(), 0);
    // Its items are the factory's list of the amp types (the unit's
    // definitions are in once Initialization has ended), shown on the
    // window's shared picker.
    juce::StringArray labels, names;
    juce::Array<int> values;
    juce::Array<uint8_t> flags;
    ASSERT_TRUE (app->get().getControlManager()->getItemList (amp1, 0, labels, names, values, flags));
    EXPECT_EQ (type->getPicker(), window().getContent()->getPicker());
    EXPECT_EQ (type->getItemCount(), labels.size());
    const auto* ampType = SimBlockCatalogue::get().findParam (amp1, 0);
    ASSERT_NE (ampType, nullptr);
    EXPECT_EQ (names.size(), ampType->valueStrings().size());
    for (const auto& name : ampType->valueStrings())
        EXPECT_TRUE (names.contains (name, true)) << name;

    // The link control follows the block (the editor's tick shows it).
    ASSERT_NE (page.getGlobalBlockCtrl(), nullptr);
    EXPECT_EQ (page.getGlobalBlockCtrl()->getBlockId(), amp1);

    // Firmware 33: the newest amp document, its first tab titled "Tone".
    ASSERT_NE (page.getVariant(), nullptr);
    EXPECT_EQ (page.getVariant()->name, "Amp GTE 28.09");
    // Pages chosen by another parameter's value show once that value is
    // known.
    juce::StringArray expected;
    juce::Array<int> numbers;
    for (auto* candidate : page.getVariant()->pages)
    {
        ParamValue value;
        if (candidate->selectorParamId != -1
            && ! (app->get().getEffectManager()->getParamValue (amp1, (uint16_t) candidate->selectorParamId, 0, value)
                  && candidate->matchesSelectorValue (value.valueIndex)))
            continue;
        if (numbers.addIfNotAlreadyThere (candidate->pageNumber))
            expected.add (candidate->pageNumber == 0 ? juce::String ("Tone") : candidate->name);
    }
    EXPECT_EQ (tabTexts().joinIntoString ("|"), expected.joinIntoString ("|"));
    EXPECT_EQ (selectedTab(), 0);
    EXPECT_TRUE (page.isPageDrawn());

    // The no-block labels are hidden while a block shows.
    EXPECT_FALSE (page.getSceneNameLabel (0)->isVisible());
}

// A damaged block record can name any channel count: the header never shows
// more channel buttons than the block type has (the Amp's four), nor any for
// a count below 0, and the buttons stay in the channel field.
TEST_F (EffectEditorPageTest, AChannelCountFromADamagedRecordIsBoundedByTheBlockType)
{
    makeUnit();
    auto count = std::make_shared<std::atomic<int32_t>> (0x7FFFFFFF);
    unit->addHandlers ([count] (SimHandlerTable& table) {
        table.setEnvelopeHandler (1, [count] (SimContext& ctx, const SimFrame&, const SimEnvelope& r) {
            std::vector<uint8_t> record;
            const auto status = ctx.state.getBlockRecord ((int) r.firstArg, record);
            if (status != SimStatus::ok)
            {
                ctx.replyEnvelopeStatus (r, status);
                return;
            }
            if (r.firstArg == amp1)
                for (size_t b = 0; b < 4; ++b)
                    record[24 + b] = (uint8_t) ((uint32_t) count->load() >> (8 * b));
            ctx.replyEnvelope (r, r.firstArg, 0, 0, 0, record);
        });
    });
    connectIdle();
    auto& page = editor();
    const auto& field = page.getChannelField().bounds;
    const int width = page.getChannelButton (0)->getWidth();
    const int start = (int) field.getX() + (int) (field.getWidth() * 0.5f - (float) width * 4 * 0.5f);

    struct Case { int32_t recorded; int shown; };
    for (const auto& c : { Case { 0x7FFFFFFF, 4 }, Case { 6, 4 }, Case { -5, 0 } })
    {
        SCOPED_TRACE (c.recorded);
        count->store (c.recorded);
        ASSERT_TRUE (pollUntil ([&] {
            BlockStatus record;
            return manager()->getBlockInfo (amp1, record)
                   && (int32_t) juce::ByteOrder::littleEndianInt (record.bytes.data() + 24) == c.recorded;
        }));
        page.selectBlock (amp1, true);
        runTicks (2);
        for (int i = 0; i < EffectEditorContent::numChannelButtons; ++i)
        {
            auto* button = page.getChannelButton (i);
            EXPECT_EQ (button->isVisible(), i < c.shown) << i;
            EXPECT_EQ (button->isEnabled(), i < c.shown) << i;
            if (i < c.shown)
            {
                EXPECT_EQ (button->getX(), start + i * width) << i;
            }
        }
    }
}

TEST_F (EffectEditorPageTest, ControlsStandWhereThePageLayoutPutsThem)
{
    connectIdle();
    auto& page = editor();
    page.selectBlock (amp1, true);

    const auto* shown = page.getBuiltPage();
    ASSERT_NE (shown, nullptr);
    const auto* layout = dynamic_cast<const K3PageLayout*> (layouts().findPageLayout (shown->layoutId));
    ASSERT_NE (layout, nullptr);
    ASSERT_FALSE (page.getControls().isEmpty());

    int checked = 0;
    auto check = [&] (const juce::OwnedArray<EditorControl>& list, bool mixer)
    {
        for (auto* entry : list)
        {
            if (! entry->hasParameter || entry->hasPosition || entry->hasOffsetX || entry->hasOffsetY
                || entry->hasControllingParam || entry->row < 0 || entry->column < 0)
                continue;
            auto* component = componentOf (controlFor (entry->parameterId));
            ASSERT_NE (component, nullptr) << entry->name;
            const int x = entry->column * (mixer ? layout->mixerSpacingX : layout->parametersSpacingX)
                        + (mixer ? layout->mixerX : layout->parametersX);
            const int y = entry->row * (mixer ? layout->mixerSpacingY : layout->parametersSpacingY)
                        + (mixer ? layout->mixerY : layout->parametersY);
            EXPECT_EQ (component->getPosition(), juce::Point<int> (x, y)) << entry->name;
            EXPECT_EQ (component->getParentComponent(), page.getParameterArea());
            ++checked;
        }
    };
    check (shown->parameterControls, false);
    check (shown->mixerControls, true);
    EXPECT_GT (checked, 6);

    // The bypass button at the layout's position.
    for (auto* entry : shown->pageControls)
        if (entry->name == "Bypass")
            if (auto* component = componentOf (controlFor (entry->parameterId)))
            {
                EXPECT_EQ (component->getPosition(), juce::Point<int> (layout->bypassButtonPosition.x,
                                                                       layout->bypassButtonPosition.y));
            }

    EXPECT_TRUE (page.isMixerDividerShown());
    EXPECT_EQ (layout->mixerX, 770);

    // The layout's listed parameters that no control shows keep arriving
    // through hidden carriers, which are never children of the page.
    ASSERT_NE (page.getLayout(), nullptr);
    int carried = 0;
    for (auto paramId : page.getLayout()->listedParameters)
    {
        if (paramId == -1)
            continue;
        if (controlFor ((uint16_t) paramId) != nullptr)
            continue;
        auto* carrier = page.findControl (amp1, (uint16_t) paramId);
        ASSERT_NE (carrier, nullptr) << paramId;
        EXPECT_TRUE (page.getHiddenCarriers().contains (carrier)) << paramId;
        EXPECT_EQ (componentOf (carrier)->getParentComponent(), nullptr);
        ++carried;
    }
    EXPECT_GT (carried, 0);

    // Keyboard order: the controls in creation order.
    int previous = 0;
    for (auto* control : page.getControls())
    {
        const int order = componentOf (control)->getExplicitFocusOrder();
        EXPECT_GT (order, previous);
        previous = order;
    }
}

TEST_F (EffectEditorPageTest, DefaultAmpIdealOpensTheSecondTabUntilAnotherIsPicked)
{
    makeUnit();
    makeApplication();
    settings()->defaultAmpIdeal = true;
    saveSettings();
    connectIdle();

    auto& page = editor();
    page.selectBlock (amp1, true);
    EXPECT_EQ (selectedTab(), 1);
    EXPECT_EQ (page.getLastPageOfType (BlockType::amp), 1);

    ASSERT_TRUE (page.showPage (0));
    page.selectBlock (firstIdOf (BlockType::cab), true);
    page.selectBlock (amp1, true);
    EXPECT_EQ (selectedTab(), 0);
}

TEST_F (EffectEditorPageTest, TabsNumberUnnamedPagesByPositionAndWrap)
{
    connectIdle();
    auto& page = editor();

    // The amp's layout with its third page left out and its fourth unnamed.
    auto* ampLayout = layouts().findLayoutForType (BlockType::amp);
    ASSERT_NE (ampLayout, nullptr);
    auto* newest = ampLayout->findVariant ("Amp GTE 28.09");
    ASSERT_NE (newest, nullptr);
    juce::Array<EffectPage*> third, fourth;
    newest->collectPagesNumbered (2, third);
    newest->collectPagesNumbered (3, fourth);
    ASSERT_FALSE (third.isEmpty() || fourth.isEmpty());
    for (auto* p : third)
        p->setLowerBound (99, 0);
    const auto fourthName = fourth[0]->name;
    fourth[0]->name = {};

    page.selectBlock (amp1, true);
    const auto texts = tabTexts();
    ASSERT_GE (texts.size(), 4);
    EXPECT_EQ (texts[2], "Page 3");
    EXPECT_EQ (page.getPageTab (2)->getAccessibilityLabel(), "Page: Page 3");

    // showPage wraps: -1 is the last tab, the count the first.
    const int count = texts.size();
    ASSERT_TRUE (page.showPage (-1));
    EXPECT_EQ (selectedTab(), count - 1);
    ASSERT_TRUE (page.showPage (count));
    EXPECT_EQ (selectedTab(), 0);
    ASSERT_TRUE (page.stepPage (false));
    EXPECT_EQ (selectedTab(), count - 1);
    ASSERT_TRUE (page.stepPage (true));
    EXPECT_EQ (selectedTab(), 0);

    // A click on a tab opens its page.
    page.getPageTab (1)->notifyChange (1, true, 0);
    EXPECT_EQ (selectedTab(), 1);
    EXPECT_EQ (page.getBuiltPage(), page.getPage());

    // The "Next Page" and "Previous Page" commands step the tabs.
    ASSERT_TRUE (page.showPage (0));
    target().perform (juce::ApplicationCommandTarget::InvocationInfo (1218));
    EXPECT_EQ (selectedTab(), 1);
    target().perform (juce::ApplicationCommandTarget::InvocationInfo (1219));
    target().perform (juce::ApplicationCommandTarget::InvocationInfo (1219));
    EXPECT_EQ (selectedTab(), count - 1);

    // Remembered tab 3 with only two pages left falls back to 0.
    ASSERT_TRUE (page.showPage (3));
    EXPECT_EQ (page.getLastPageOfType (BlockType::amp), 3);
    page.selectBlock (firstIdOf (BlockType::cab), true);
    for (auto* p : newest->pages)
        if (p->pageNumber >= 2)
            p->setLowerBound (99, 0);
    page.selectBlock (amp1, true);
    EXPECT_EQ (tabTexts().size(), 2);
    EXPECT_EQ (selectedTab(), 0);
    EXPECT_EQ (page.getLastPageOfType (BlockType::amp), 0);

    // Refused while a modal panel is open.
    auto* preferences = window().getContent()->getPreferences();
    ASSERT_NE (preferences, nullptr);
    preferences->setVisible (true);
    EXPECT_FALSE (page.showPage (1));
    preferences->setVisible (false);
    EXPECT_TRUE (page.showPage (1));

    fourth[0]->name = fourthName;
}

// Values that change which pages a block offers rebuild its tabs: the page
// the user is on stays shown wherever its tab moves, and the tab it now
// stands on is remembered; a page no longer offered gives way to the
// remembered index.
TEST_F (EffectEditorPageTest, TabsRebuiltForTheShownBlockKeepThePageTheUserChose)
{
    connectIdle();
    auto& page = editor();
    page.selectBlock (amp1, true);
    auto* variant = page.getVariant();
    ASSERT_NE (variant, nullptr);
    ASSERT_GE (tabTexts().size(), 4);

    ASSERT_TRUE (page.showPage (3));
    auto* chosen = const_cast<EffectPage*> (page.getPage()); // the layout model the test varies
    ASSERT_NE (chosen, nullptr);
    const auto chosenTitle = tabTexts()[3];

    // The second page stops being offered (as when a selector value arrives):
    // the chosen page moves up one tab and stays shown, not rebuilt.
    juce::Array<EffectPage*> second;
    variant->collectPagesNumbered (1, second);
    ASSERT_FALSE (second.isEmpty());
    std::vector<VersionControl> saved;
    for (auto* p : second)
    {
        saved.push_back (*p);
        p->setLowerBound (99, 0);
    }
    const auto controlsBefore = page.getControls();
    page.selectVariant();
    EXPECT_EQ (page.getPage(), chosen);
    EXPECT_EQ (page.getBuiltPage(), chosen);
    EXPECT_EQ (page.getControls(), controlsBefore) << "the shown page is kept, not built again";
    EXPECT_EQ (selectedTab(), 2);
    EXPECT_EQ (tabTexts()[2], chosenTitle);
    EXPECT_EQ (page.getLastPageOfType (BlockType::amp), 2);

    // Offered again: the chosen page moves back down with its tab.
    for (size_t i = 0; i < saved.size(); ++i)
        static_cast<VersionControl&> (*second[(int) i]) = saved[i];
    page.selectVariant();
    EXPECT_EQ (page.getPage(), chosen);
    EXPECT_EQ (selectedTab(), 3);
    EXPECT_EQ (page.getLastPageOfType (BlockType::amp), 3);

    // The chosen page itself no longer offered: the remembered index holds.
    std::vector<VersionControl> chosenSaved { *chosen };
    chosen->setLowerBound (99, 0);
    page.selectVariant();
    EXPECT_EQ (selectedTab(), 3);
    EXPECT_NE (page.getPage(), chosen);
    EXPECT_EQ (page.getBuiltPage(), page.getPage());
    static_cast<VersionControl&> (*chosen) = chosenSaved[0];
}

TEST_F (EffectEditorPageTest, SelectingTheShownBlockAgainOnlyAsksForItsValues)
{
    connectIdle();
    auto& page = editor();
    page.selectBlock (amp1, true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (86) >= 1; }));
    runTicks (3);

    const auto controlsBefore = page.getControls();
    const auto* built = page.getBuiltPage();
    // The page's first reads are answered before the unit's log starts.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->getNumQueuedRequests() == 0; }));
    runTicks (3);
    unit->clearLog();

    page.selectBlock (amp1, true);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return unit->countEnvelopeRequests (86) >= 1; }));
    runTicks (3);

    EXPECT_EQ (unit->countEnvelopeRequests (86), 1);
    EXPECT_EQ (unit->countEnvelopeRequests (26), 0);
    EXPECT_EQ (unit->countEnvelopeRequests (27), 0);
    EXPECT_EQ (page.getControls(), controlsBefore);
    EXPECT_EQ (page.getBuiltPage(), built);
}

TEST_F (EffectEditorPageTest, ChannelButtonsFollowTheBlocksChannelCount)
{
    connectIdle();
    auto& page = editor();

    // A block of one channel shows no button.
    int oneChannel = -1;
    for (const auto& type : SimBlockCatalogue::get().getTypes())
        if (type.channelCount == 1 && type.placeable() && ! type.effectIds.empty())
        {
            oneChannel = type.effectIds.front();
            break;
        }
    ASSERT_NE (oneChannel, -1);
    onUnit ([&] (SimUnitState& state) { return state.insertBlock (oneChannel); });
    // The unit's grid comes to the editor with the next poll.
    ASSERT_TRUE (pollUntil ([&] {
        BlockStatus record;
        return manager()->getBlockInfo (oneChannel, record);
    }));
    page.selectBlock ((uint16_t) oneChannel, true);
    for (int i = 0; i < EffectEditorContent::numChannelButtons; ++i)
        EXPECT_FALSE (page.getChannelButton (i)->isVisible()) << i;

    // A block the unit's preset does not hold hides all six.
    page.selectBlock (firstIdOf (BlockType::chorus) + 1, true);
    for (int i = 0; i < EffectEditorContent::numChannelButtons; ++i)
        EXPECT_FALSE (page.getChannelButton (i)->isVisible()) << i;

    // No block at all: the no-block view while connected.
    page.selectBlock (0, false);
    EXPECT_TRUE (page.getSceneNameLabel (7)->isVisible());
    EXPECT_FALSE (page.getBlockNameLabel()->isVisible());
    EXPECT_FALSE (page.getTypeDropDown()->isVisible());
}

TEST_F (EffectEditorPageTest, SceneLabelsStandInRowsAndRenameTheUnitsScene)
{
    connectIdle();
    auto& page = editor();
    page.selectBlock (0, false);

    for (int i = 0; i < EffectEditorContent::numScenes; ++i)
        EXPECT_EQ (page.getSceneNumberLabel (i)->getY(), 140 + 24 * i) << i;
    testsupport::takeSnapshot (page, "editor-no-block", testsupport::darkBackground);

    auto* label = page.getSceneNameLabel (2);
    ASSERT_NE (label, nullptr);
    label->setText ("  Lead Boost  ", juce::sendNotificationSync);

    // The name reaches the unit, trimmed, for scene 3.
    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([] (SimUnitState& state) { return state.getEditBuffer().sceneNames[2]; }) == "Lead Boost";
    }));
}

TEST_F (EffectEditorPageTest, NameLabelsTakeThirtyOnePrintableCharacters)
{
    connectIdle();
    auto& page = editor();
    page.selectBlock (0, false);

    for (auto* label : { page.getPresetNameLabel(), page.getSceneNameLabel (0) })
    {
        ASSERT_NE (label, nullptr);
        label->showEditor();
        auto* editorBox = label->getCurrentTextEditor();
        ASSERT_NE (editorBox, nullptr);
        editorBox->setText ({}, false);
        editorBox->insertTextAtCaret (juce::String::repeatedString ("x", 40));
        EXPECT_EQ (editorBox->getText().length(), 31);
        editorBox->setText ("ab", false);
        editorBox->moveCaretToEnd();
        editorBox->insertTextAtCaret (juce::String::fromUTF8 ("\xc3\xa9") + "\t");
        EXPECT_EQ (editorBox->getText(), "ab");
        label->hideEditor (true);
    }
}

//==============================================================================
// Every block type the unit offers, every page its editor shows: the walk
// hands each built control to the check (with the type and page named).
namespace
{
void walkEveryPage (K3EffectEditorContent& page, K3EffectLayoutManager& layouts,
                                         const std::function<void (const juce::String&, QVLEffectParam&, juce::Component&)>& check,
                                         int& typesWalked, int& pagesBuilt)
{
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        // The modifier blocks' page is laid out for the modifier dialog.
        if (type.effectIds.empty() || layouts.findLayoutForType (type.type) == nullptr
            || type.type == BlockType::modifier)
            continue;
        const auto id = type.effectIds.front();
        page.selectBlock (0, false);
        page.selectBlock (id, false);
        ASSERT_NE (page.getVariant(), nullptr) << type.displayName;

        for (auto* candidate : page.getVariant()->pages)
        {
            if (! candidate->appliesTo (33, 0))
                continue;
            if (id == EffectId::control && candidate->name == "Sequencer")
                continue;
            page.buildPageOf (candidate);
            ++pagesBuilt;
            const auto where = type.displayName + " / " + candidate->name;
            EXPECT_FALSE (page.getControls().isEmpty()) << where;
            for (auto* control : page.getControls())
            {
                auto* component = dynamic_cast<juce::Component*> (control);
                ASSERT_NE (component, nullptr) << where;
                check (where, *control, *component);
            }
        }
        ++typesWalked;
    }
}

juce::String describeControl (const juce::String& where, QVLEffectParam& control, juce::Component& component)
{
    return where + ": " + component.getName() + " at " + component.getBounds().toString() + " (param "
           + juce::String (control.getParamId()) + ")";
}
} // namespace

TEST_F (EffectEditorPageTest, EveryPageOfEveryOfferedBlockTypeBuildsInsideTheField)
{
    connectIdle();
    auto& page = editor();
    auto* area = page.getParameterArea();
    ASSERT_NE (area, nullptr);
    const auto inside = area->getLocalBounds();

    int typesWalked = 0, pagesBuilt = 0;
    walkEveryPage (page, layouts(), [&] (const juce::String& where, QVLEffectParam& control,
                                                              juce::Component& component)
    {
        // The level meters have a check of their own below.
        if (dynamic_cast<K3MeterCtrl*> (&component) != nullptr)
            return;
        EXPECT_TRUE (inside.contains (component.getBounds())) << describeControl (where, control, component);
    }, typesWalked, pagesBuilt);

    EXPECT_GT (typesWalked, 40);
    EXPECT_GT (pagesBuilt, typesWalked);
}

// The level meters are 266 and 294 pixels tall: in the 400-pixel field they
// fit only in the first of the three rows, where the layout documents must
// keep every meter; one in a lower row reaches past the field's bottom.
TEST_F (EffectEditorPageTest, LevelMetersStandInsideTheField)
{
    connectIdle();
    auto& page = editor();
    const auto inside = page.getParameterArea()->getLocalBounds();

    int typesWalked = 0, pagesBuilt = 0;
    walkEveryPage (page, layouts(), [&] (const juce::String& where, QVLEffectParam& control,
                                                              juce::Component& component)
    {
        if (dynamic_cast<K3MeterCtrl*> (&component) != nullptr)
        {
            EXPECT_TRUE (inside.contains (component.getBounds())) << describeControl (where, control, component);
        }
    }, typesWalked, pagesBuilt);
}

// Pages that carry meters, for the eye: the amp's Dynamics, the cab's
// Response, the gate, the multiband compressor and the volume block.
TEST_F (EffectEditorPageTest, SnapshotsOfPagesWithMeters)
{
    connectIdle();
    auto& page = editor();
    const auto inside = page.getParameterArea()->getLocalBounds();

    struct Shot { int type; const char* pageName; const char* name; };
    for (const auto& shot : { Shot { BlockType::amp, "Dynamics", "editor-amp1-dynamics" },
                              Shot { BlockType::cab, "Response", "editor-cab1-response" },
                              Shot { BlockType::gateExpander, "Main", "editor-gate1" },
                              Shot { BlockType::multibandComp, "Main", "editor-mbc1" },
                              Shot { BlockType::volPan, "Main", "editor-volpan1" } })
    {
        ASSERT_NE (buildNamedPage (page, shot.type, shot.pageName), nullptr) << shot.name;

        int meters = 0;
        for (auto* control : page.getControls())
            if (auto* meter = dynamic_cast<K3MeterCtrl*> (componentOf (control)); meter != nullptr)
            {
                ++meters;
                EXPECT_TRUE (inside.contains (meter->getBounds())) << shot.name;
            }
        EXPECT_GT (meters, 0) << shot.name;
        testsupport::takeSnapshot (page, shot.name, testsupport::darkBackground);
    }
}

//==============================================================================
// Firmware tables, with the simulated unit's firmware.
struct FirmwareCase
{
    int major, minor;
    const char* compressorVariant; // with type 0
    const char* ampVariant;
    bool cabHasType;

    // GoogleTest would otherwise print the case's bytes, padding included.
    friend void PrintTo (const FirmwareCase& c, std::ostream* os) { *os << c.major << '.' << c.minor; }
};

class EffectEditorFirmwareTest : public EffectEditorPageTest,
                                 public ::testing::WithParamInterface<FirmwareCase>
{
};

TEST_P (EffectEditorFirmwareTest, VariantsAndTypeListFollowTheUnitsFirmware)
{
    const auto& c = GetParam();
    auto& page = showFirstCompressorType (c.major, c.minor);
    ASSERT_NE (page.getVariant(), nullptr);
    EXPECT_EQ (page.getVariant()->name, c.compressorVariant);
    if (juce::String (c.compressorVariant) == "Studio LT 28")
    {
        EXPECT_EQ (tabTexts(), juce::StringArray ({ "Basic", "Sidechain" }));
    }

    page.selectBlock (amp1, true);
    ASSERT_NE (page.getVariant(), nullptr);
    EXPECT_EQ (page.getVariant()->name, c.ampVariant);

    page.selectBlock (firstIdOf (BlockType::cab), true);
    EXPECT_EQ (page.getTypeParamId() != EffectEditorContent::noParam, c.cabHasType);
    EXPECT_EQ (page.getTypeDropDown()->isVisible(), c.cabHasType);
}

INSTANTIATE_TEST_SUITE_P (Firmware, EffectEditorFirmwareTest,
                          ::testing::Values (FirmwareCase { 21, 50, "Studio LT 28", "Amp", false },
                                             FirmwareCase { 22, 0, "Studio LT 28", "Amp", true },
                                             FirmwareCase { 23, 99, "Studio LT 28", "Amp", true },
                                             FirmwareCase { 24, 0, "Studio LT 28", "Amp GTE 24 and LT 24.05", true },
                                             FirmwareCase { 24, 5, "Studio LT 28", "Amp GTE 24.05 and LT 28.09", true },
                                             FirmwareCase { 28, 0, "Compressor", "Amp GTE 24.05 and LT 28.09", true },
                                             FirmwareCase { 28, 9, "Compressor", "Amp GTE 28.09", true }),
                          [] (const auto& info) {
                              return "Firmware" + std::to_string (info.param.major) + "_" + std::to_string (info.param.minor);
                          });

TEST (EffectEditorTypeParamTest, DelaysGatesAndCabsTakeTheirTypeParameterByFirmware)
{
    struct Case
    {
        int type, selector;
        uint32_t major, minor;
        uint8_t model;
        uint16_t expected;
    };
    constexpr uint16_t none = EffectEditorContent::noParam;
    const Case cases[] = {
        { BlockType::multiDelay, 0, 17, 0, 16, 0 },     { BlockType::multiDelay, 0, 17, 1, 16, 114 },
        { BlockType::plexDelay, 0, 17, 0, 16, 0 },      { BlockType::plexDelay, 0, 18, 0, 16, 90 },
        { BlockType::megaTap, 0, 17, 0, 16, none },     { BlockType::megaTap, 0, 17, 1, 16, 0 },
        { BlockType::gateExpander, 0, 11, 99, 16, none }, { BlockType::gateExpander, 0, 12, 0, 16, 0 },
        { BlockType::cab, 0, 21, 99, 16, none },        { BlockType::cab, 0, 22, 0, 16, 0 },
        { BlockType::cab, 0, 22, 0, 17, none },         { BlockType::amp, 0, 3, 2, 16, 0 },
        { BlockType::amp, -1, 33, 0, 16, none },
    };
    for (const auto& c : cases)
        EXPECT_EQ (K3EffectEditorContent::typeParamFor (c.type, c.selector, c.major, c.minor, c.model), c.expected)
            << c.type << " " << c.major << "." << c.minor << " model " << (int) c.model;
}

//==============================================================================
TEST_F (EffectEditorPageTest, SnapshotsOfAmpAndCabPages)
{
    connectIdle();
    ASSERT_TRUE (waitForRecord (amp1));
    ASSERT_TRUE (waitForRecord (firstIdOf (BlockType::cab)));
    auto& page = editor();

    for (const auto& [id, name] : { std::pair<uint16_t, const char*> { amp1, "editor-amp1" },
                                    std::pair<uint16_t, const char*> { firstIdOf (BlockType::cab), "editor-cab1" } })
    {
        page.selectBlock (id, true);
        ASSERT_TRUE (page.isPageDrawn()) << name;
        const auto shot = testsupport::takeSnapshot (page, name, testsupport::darkBackground);

        // The parameter field's fill at its bottom right, inside the rounding.
        EXPECT_TRUE (shot.hasColourAt (1268, 400, juce::Colour (0xff2a2b30))) << name;
        // The selected tab joins the field: where the field's outline runs
        // past the tab, the tab's fill covers it; past the other tabs the
        // outline shows.
        auto* tab = page.getPageTab (0);
        ASSERT_NE (tab, nullptr);
        const int tabMiddle = tab->getY() + tab->getHeight() / 2;
        EXPECT_TRUE (shot.hasColourAt (245, tabMiddle, juce::Colour (0xff2a2b30))) << name;
        EXPECT_TRUE (shot.hasColourAt (245, tabMiddle + 2 * tab->getHeight(), juce::Colour (0xff4a4d55))) << name;
        // The icon field of the header.
        EXPECT_TRUE (shot.hasColourAt (14, 84, juce::Colour (0xff34363c))) << name;
    }

    // A knob's arc on the Amp page: its track or its value colour on the ring.
    page.selectBlock (amp1, true);
    const auto shot = testsupport::takeSnapshot (page, "editor-amp1", testsupport::darkBackground);
    int arcs = 0;
    for (auto* control : page.getControls())
        if (auto* component = componentOf (control); component != nullptr && component->getWidth() == 84
                                                      && component->getHeight() == 118 && component->isVisible())
        {
            const auto origin = page.getLocalPoint (component, juce::Point<int> (42, 62));
            // The ring of 66 across: its left end at 9 o'clock.
            const auto p = origin.translated (-32, 0);
            const auto colour = shot.pixelAt (p.x, p.y);
            if (testsupport::coloursMatch (colour, juce::Colour (0xff34363c), 24)
                || testsupport::coloursMatch (colour, juce::Colour (0xff4fa3ff), 24))
                ++arcs;
        }
    EXPECT_GT (arcs, 3);
}
//==============================================================================
// Pages whose controls once reached into each other (drop-downs wider than a
// column, a meter, the mixer's switches, a graph below the field): built as
// the unit shows them, no two visible controls overlap and all stay in the
// field; a snapshot of each for the eye.
namespace
{
void expectSeparateControls (EffectEditorContent& page, const juce::String& where)
{
    const auto inside = page.getParameterArea()->getLocalBounds();
    juce::Array<juce::Component*> shown;
    for (auto* control : page.getControls())
        if (auto* component = dynamic_cast<juce::Component*> (control); component != nullptr && component->isVisible())
            shown.add (component);
    EXPECT_GT (shown.size(), 3) << where;

    for (int i = 0; i < shown.size(); ++i)
    {
        const auto a = shown[i]->getBounds();
        EXPECT_TRUE (inside.contains (a)) << where << ": " << shown[i]->getName() << " at " << a.toString();
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE (a.intersects (shown[j]->getBounds()))
                << where << ": " << shown[j]->getName() << " at " << shown[j]->getBounds().toString() << " overlaps "
                << shown[i]->getName() << " at " << a.toString();
    }
}

// The page of the shown variant with that name and layout (any layout when
// empty), at the unit's firmware.
EffectPage* pageNamed (EffectEditorContent& page, const K3EffectLayoutManager& layouts, const juce::String& name,
                       const juce::String& layoutName)
{
    for (auto* candidate : page.getVariant()->pages)
    {
        if (candidate->name != name || ! candidate->appliesTo (33, 0))
            continue;
        if (layoutName.isNotEmpty()
            && layoutName != EffectLayoutManager::lookupNameOfId (layouts.getLayoutNames(), candidate->layoutId))
            continue;
        return candidate;
    }
    return nullptr;
}
} // namespace

TEST_F (EffectEditorPageTest, RepairedPagesKeepTheirControlsApart)
{
    connectIdle();
    auto& page = editor();

    struct Shot
    {
        int type;
        const char* pageName;
        const char* layoutName;
        const char* name;
    };
    for (const auto& shot : { Shot { BlockType::controllers, "LFO", "", "editor-controllers-lfo" },
                              Shot { BlockType::controllers, "Manual", "", "editor-controllers-manual" },
                              Shot { BlockType::compressor, "Basic", "", "editor-compressor-basic" },
                              Shot { BlockType::amp, "Preamp", "", "editor-amp1-preamp" },
                              Shot { BlockType::amp, "Power Amp", "", "editor-amp1-power" },
                              Shot { BlockType::amp, "Supply / Transformer", "", "editor-amp1-supply" },
                              Shot { BlockType::amp, "EQ", "LAYOUT_AMP_GEQ", "editor-amp1-geq" },
                              Shot { BlockType::amp, "EQ", "LAYOUT_AMP_MIXER2", "editor-amp1-peq" },
                              Shot { BlockType::chorus, "Basic", "", "editor-chorus1" },
                              Shot { BlockType::delay, "Basic", "", "editor-delay1" },
                              Shot { BlockType::reverb, "Pitch / Spring", "", "editor-reverb1-pitch" },
                              Shot { BlockType::cab, "Preamp", "", "editor-cab1-preamp" },
                              Shot { BlockType::cab, "Mics 1-2", "", "editor-cab1-mics12" },
                              Shot { BlockType::cab, "Mics 3-4", "", "editor-cab1-mics34" },
                              Shot { BlockType::cab, "Orvane 1-2", "", "editor-cab1-orvane12" },
                              Shot { BlockType::cab, "Orvane 3-4", "", "editor-cab1-orvane34" },
                              Shot { BlockType::graphicEq, "Graphic EQ", "", "editor-geq1" },
                              Shot { BlockType::global, "Output 1 EQ", "LAYOUT_GEQ", "editor-global-out1-geq" },
                              Shot { BlockType::global, "Output 1 EQ", "LAYOUT_MIXER0", "editor-global-out1-peq" },
                              Shot { BlockType::drive, "EQ", "", "editor-drive1-eq" } })
    {
        page.selectBlock (0, false);
        page.selectBlock (firstIdOf (shot.type), false);
        ASSERT_NE (page.getVariant(), nullptr) << shot.name;
        auto* shown = pageNamed (page, layouts(), shot.pageName, shot.layoutName);
        ASSERT_NE (shown, nullptr) << shot.name;
        page.buildPageOf (shown);
        expectSeparateControls (page, shot.name);
        testsupport::takeSnapshot (page, shot.name, testsupport::darkBackground);
    }
}

// The compressor's first type below firmware 28 shows its transfer curve on
// the first page, above the second row's drop-downs and inside the field.
TEST_F (EffectEditorPageTest, StudioCompressorShowsItsTransferCurveInsideTheField)
{
    auto& page = showFirstCompressorType (27, 0);
    ASSERT_NE (page.getVariant(), nullptr);
    ASSERT_EQ (page.getVariant()->name, "Studio LT 28");
    ASSERT_TRUE (page.isPageDrawn());
    expectSeparateControls (page, "Studio LT 28 / Basic");
    testsupport::takeSnapshot (page, "editor-compressor-studio", testsupport::darkBackground);
}
} // namespace apptest::effecteditorpagetest
