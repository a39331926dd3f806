// The block editor's cabinet features on the application connected to the
// simulated unit: the cabinet picker's banks, labels, badges and colours by
// block, control and firmware; the Cab page's mute and solo buttons; the
// Sonalign block's naming and export into a user cab; NAM models dropped on
// the page and the NAM Player's model after an install; the EQ zeroing
// buttons.

#include "EditorActionFixture.h"

#include "controls/CabNameLabel.h"
#include "controls/K3PaintedButton.h"
#include "model/EffectManager.h"
#include "model/K3EffectManager.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "sim/SimCabinetStore.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/TarqonReadout.h"
#include "controls/DropDownCtrl.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/RectTextButton.h"
#include "widgets/ScrollableListCell.h"

#include <cmath>

namespace apptest
{
namespace
{
constexpr uint16_t cab1 = EffectId::firstCab;
constexpr uint16_t namPlayer1 = EffectId::firstNamPlayer;

class EffectEditorCabinetTest : public EditorActionFixture
{
protected:
    // A Mark II (or not) on firmware major.minor, with a Cab block in the
    // preset, two user cabs written and the cabinet names read.
    void connectWithCab (int major, int minor, bool markII, int cabBank3 = 0, int cabSlot3 = 0)
    {
        makeUnit (SimIdentity { 16, major, minor, false, markII });
        onUnit ([&] (SimUnitState& s) {
            s.cabinets.write (SimCabinetStore::user1, 0, s.identity, SimCabinetStore::makeIr ("Crunch 4x12", 0x80, 1));
            s.cabinets.write (SimCabinetStore::user1, 3, s.identity, SimCabinetStore::makeIr ("Room Hyvona", 0xA0, 2));
            return 0;
        });
        ASSERT_TRUE (putInPreset (cab1));
        setOnUnit (cab1, 2, (float) cabBank3);
        setOnUnit (cab1, 6, (float) cabSlot3);
        connectIdle();
        ASSERT_TRUE (waitForRecord (cab1));
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
    }

    // Cab 3 pointing at User 1 slot 17, which is empty, with its picker open
    // (the page's value replies leave the bank and slot in the cache).
    void openCabThreeOnAnEmptyUserSlot()
    {
        connectWithCab (18, 0, true, 2, 16);
        editor().selectBlock (cab1, true);
        cacheValue (cab1, 2, 2);
        cacheValue (cab1, 6, 16);
        editor().openCabPicker (65282);
    }

    juce::StringArray bankNames()
    {
        juce::StringArray names;
        for (const auto& bank : editor().getCabPickerItems().banks)
            names.add (bank.name);
        return names;
    }

    const SLC_ITEM* itemWithId (int id)
    {
        for (auto* item : editor().getCabPickerItems().items)
            if (item->id == id)
                return item;
        return nullptr;
    }

    PickerWindow& picker() { return *window().getContent()->getPicker(); }

    // The Cab page shown with a window for the test's pointer, the main
    // window holding the focus.
    void showCabWithInput()
    {
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        // Through the grid, as a user does: the grid shows its own selection
        // again when an edit changes the unit's preset state.
        auto* grid = window().getContent()->getGrid();
        ASSERT_TRUE (pollUntil ([&] {
            if (editor().getEffectId() != cab1 && grid->isInSyncWithDevice())
                grid->selectBlock (cab1, false);
            return editor().getEffectId() == cab1;
        }));
        waitIdle();
    }

    void clickOn (juce::Component& component)
    {
        input->click (component, component.getLocalBounds().toFloat().getCentre());
        testsupport::pumpPending();
    }

    // A click on the page's control with the identifier (the Cab page's
    // "Pick..." buttons) opens the cabinet picker.
    bool clickPageControl (uint16_t paramId)
    {
        auto* control = dynamic_cast<juce::Component*> (controlFor (paramId));
        if (control == nullptr || ! control->isShowing())
            return false;
        clickOn (*control);
        if (! testsupport::pumpUntil ([&] { return picker().isVisible(); }))
            return false;
        // Clicks right after opening are not taken as picks.
        clock.advance (PickerWindow::openGuardMs + 1);
        return true;
    }

    // Types the search text into the picker's search field.
    void searchFor (const juce::String& text)
    {
        ASSERT_NE (picker().getSearchField(), nullptr);
        picker().getSearchField()->setDisplayText (text);
        picker().refreshList();
        testsupport::pumpPending();
    }

    // A click on the picker's row of the item.
    bool clickPickerItem (int id)
    {
        auto* list = picker().getList();
        if (list == nullptr)
            return false;
        for (int i = 0; i < list->getNumCells(); ++i)
            if (auto* cell = list->getCell (i); cell != nullptr && cell->hasText() && cell->getItemId() == id)
            {
                list->scrollToShowCell (cell);
                clickOn (*cell);
                return true;
            }
        return false;
    }

    // The unit's bank and slot of cab 1 (plain values).
    std::pair<int, int> unitCabOne()
    {
        return onUnit ([] (SimUnitState& s) {
            SimParamReading bank, slot;
            s.readParameter (cab1, 0, bank);
            s.readParameter (cab1, 4, slot);
            return std::make_pair ((int) std::lround (bank.plain), (int) std::lround (slot.plain));
        });
    }

    // The bank and slot cab 1's name label shows.
    std::pair<int, int> cabOneLabel()
    {
        auto* label = dynamic_cast<CabNameLabel*> (controlFor (65284));
        return label != nullptr ? std::make_pair (label->getCabBank(), label->getCabSlot()) : std::make_pair (-1, -1);
    }
};
} // namespace

TEST_F (EffectEditorCabinetTest, CabOneOnFirmware18OffersNoScratchpadWhileCabThreeAddsItAndTheMarkTwoBank)
{
    connectWithCab (18, 0, true);
    auto& page = editor();
    page.selectBlock (cab1, true);

    page.openCabPicker (65280);
    EXPECT_TRUE (page.isCabPickerOpen());
    EXPECT_EQ (page.getOpenCabPickerControl(), 65280);
    EXPECT_TRUE (picker().isVisible());
    EXPECT_EQ (bankNames(), juce::StringArray ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }));
    EXPECT_TRUE (picker().isColourMode());
    EXPECT_EQ (picker().getColourListKind(), 11);

    page.closeCabPicker (true, false, false);
    EXPECT_FALSE (page.isCabPickerOpen());
    EXPECT_FALSE (picker().isVisible());

    page.openCabPicker (65282);
    EXPECT_EQ (bankNames(), juce::StringArray ({ "Factory 1", "Factory 2", "User 1", "User 2", "User 3 (PN)",
                                                 "Legacy", "Scratchpad" }));
    // Cab 3 watches its own bank and slot parameters.
    EXPECT_EQ (page.getOpenCabPickerControl(), 65282);
    page.closeCabPicker (true, false, false);

    // The name label of cab 2 opens the cab 2 picker.
    page.openCabPicker (65285);
    EXPECT_FALSE (bankNames().contains ("Scratchpad"));
    page.closeCabPicker (true, false, false);
}

TEST_F (EffectEditorCabinetTest, WithoutTheMarkTwoMemoryCabThreeHasNoPlenaraBank)
{
    connectWithCab (18, 0, false);
    editor().selectBlock (cab1, true);
    editor().openCabPicker (65283);
    EXPECT_FALSE (bankNames().contains ("User 3 (PN)"));
    EXPECT_TRUE (bankNames().contains ("Scratchpad"));
    editor().closeCabPicker (true, false, false);
}

TEST_F (EffectEditorCabinetTest, LabelsAreNumberedPerBankWithBadgesAndGreyEmptySlotsButTheCurrentOne)
{
    openCabThreeOnAnEmptyUserSlot();
    auto& page = editor();
    int current = -1;
    ASSERT_TRUE (page.getWatchedPickerItem (current));
    EXPECT_EQ (current, 2 * 1024 + 16);
    EXPECT_EQ (picker().getCurrentId(), current);

    const auto& list = page.getCabPickerItems();
    int userPlenara = 0;
    for (const auto& bank : list.banks)
        if (bank.name == "User 3 (PN)")
            userPlenara = bank.count;
    EXPECT_EQ (userPlenara, 64);

    const auto* first = itemWithId (6 * 1024);
    const auto* last = itemWithId (6 * 1024 + 63);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (first->number, "UPN.01  ");
    EXPECT_EQ (last->number, "UPN.64  ");
    const auto* scratch = itemWithId (5 * 1024 + 15);
    ASSERT_NE (scratch, nullptr);
    EXPECT_EQ (scratch->number, "S.16  ");

    // Named user cabs: trimmed names with their kind's badge.
    const auto* crunch = itemWithId (2 * 1024);
    const auto* hyvona = itemWithId (2 * 1024 + 3);
    ASSERT_NE (crunch, nullptr);
    ASSERT_NE (hyvona, nullptr);
    EXPECT_EQ (crunch->number, "U1.0001  ");
    EXPECT_EQ (crunch->name, "Crunch 4x12");
    EXPECT_FALSE (crunch->hasNameColour);
    EXPECT_TRUE (hyvona->badge.shown);
    EXPECT_EQ (hyvona->badge.text, "H");

    // Empty slots are grey, but not the current one.
    const auto* empty = itemWithId (2 * 1024 + 5);
    const auto* currentItem = itemWithId (current);
    ASSERT_NE (empty, nullptr);
    ASSERT_NE (currentItem, nullptr);
    EXPECT_EQ (empty->name, "<EMPTY>");
    EXPECT_TRUE (empty->hasNameColour);
    EXPECT_EQ (empty->nameColour, juce::Colour (0xff666666));
    EXPECT_FALSE (empty->badge.shown);
    EXPECT_EQ (currentItem->name, "<EMPTY>");
    EXPECT_FALSE (currentItem->hasNameColour);

    page.closeCabPicker (true, false, false);
}

TEST_F (EffectEditorCabinetTest, APickWritesBankAndSlotOnTheUnitTheNameFollowsAndAPinnedPickerStaysOpen)
{
    connectWithCab (18, 0, true);
    showCabWithInput();
    auto& page = editor();

    // "Pick..." of cab 1, then the row of User 1's first cab.
    ASSERT_TRUE (clickPageControl (65280));
    EXPECT_EQ (page.getOpenCabPickerControl(), 65280);
    searchFor ("Crunch");
    ASSERT_TRUE (clickPickerItem (2 * 1024 + 0));
    ASSERT_TRUE (pollUntil ([&] { return unitCabOne() == std::make_pair (2, 0); }))
        << unitCabOne().first << " " << unitCabOne().second;
    // The name label follows the unit's bank and slot.
    EXPECT_TRUE (pollUntil ([&] { return cabOneLabel() == std::make_pair (2, 0); }, 3000))
        << cabOneLabel().first << " " << cabOneLabel().second;
    // Not pinned: the pick closed it.
    EXPECT_FALSE (picker().isVisible());
    EXPECT_FALSE (page.isCabPickerOpen());

    // Pinned, it stays open after a pick.
    ASSERT_TRUE (clickPageControl (65280));
    ASSERT_NE (picker().getPushpinButton(), nullptr);
    clickOn (*picker().getPushpinButton());
    ASSERT_TRUE (picker().isPinned());
    searchFor ("Hyvona");
    ASSERT_TRUE (clickPickerItem (2 * 1024 + 3));
    ASSERT_TRUE (pollUntil ([&] { return unitCabOne() == std::make_pair (2, 3); }))
        << unitCabOne().first << " " << unitCabOne().second;
    EXPECT_TRUE (pollUntil ([&] { return cabOneLabel() == std::make_pair (2, 3); }, 3000))
        << cabOneLabel().first << " " << cabOneLabel().second;
    EXPECT_TRUE (picker().isVisible());
    EXPECT_TRUE (page.isCabPickerOpen());
    EXPECT_EQ (page.getOpenCabPickerControl(), 65280);
    page.closeCabPicker (true, false, false);
}

TEST_F (EffectEditorCabinetTest, ClosingWithRememberKeepsPinAndSearchForTheReopenedPicker)
{
    connectWithCab (18, 0, true);
    showCabWithInput();
    auto& page = editor();
    ASSERT_TRUE (clickPageControl (65280));
    clickOn (*picker().getPushpinButton());
    ASSERT_TRUE (picker().isPinned());
    searchFor ("Crunch");
    ASSERT_EQ (picker().getSearchText(), "Crunch");

    // New names arrive while the picker is open ("Refresh" in the picker):
    // at the end of the refresh it opens again in place, pinned, with its
    // search text.
    onUnit ([] (SimUnitState& s) {
        return s.cabinets.write (SimCabinetStore::user1, 1, s.identity, SimCabinetStore::makeIr ("Fresh Cab", 0x80, 5));
    });
    page.clearCabPickerItems();
    ASSERT_NE (picker().getRefreshButton(), nullptr);
    clickOn (*picker().getRefreshButton());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return itemWithId (2 * 1024 + 1) != nullptr; }, 60000));
    waitIdle();

    EXPECT_TRUE (picker().isVisible());
    EXPECT_TRUE (page.isCabPickerOpen());
    EXPECT_EQ (page.getOpenCabPickerControl(), 65280);
    EXPECT_TRUE (picker().isPinned());
    EXPECT_EQ (picker().getSearchText(), "Crunch");

    // Without remembering (as after an import), the next picker starts
    // unpinned and without search text.
    page.reopenCabPicker (false);
    EXPECT_TRUE (page.isCabPickerOpen());
    EXPECT_FALSE (picker().isPinned());
    EXPECT_EQ (picker().getSearchText(), "");
    page.closeCabPicker (true, false, false);

    // With no cabinet picker open, the end of a refresh opens none.
    ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    waitIdle();
    EXPECT_FALSE (page.isCabPickerOpen());
    EXPECT_FALSE (picker().isVisible());
}

TEST_F (EffectEditorCabinetTest, OtherBlocksOpenNoBanksAndNoPickerMeansNothingHappens)
{
    connectIdle();
    ASSERT_TRUE (waitForRecord (amp1));
    auto& page = editor();
    page.selectBlock (amp1, true);
    page.openCabPicker (65280);
    EXPECT_TRUE (page.getCabPickerItems().banks.isEmpty());
    EXPECT_EQ (page.closeCabPicker (true, false, false), 65280);
    EXPECT_EQ (page.closeCabPicker (true, false, false), 0xFFFF);
}

TEST_F (EffectEditorCabinetTest, MuteAndSoloSendTheirValueToTheCabsMuteParameterAndZeroWhenOff)
{
    connectWithCab (33, 0, false);
    auto& page = editor();
    page.selectBlock (cab1, true);
    // The cab columns of the page carry their picker buttons, name labels
    // and mute and solo buttons.
    for (int cab = 0; cab < 4; ++cab)
        for (int first : { 65280, 65284, 65292, 65296 })
            EXPECT_NE (controlFor ((uint16_t) (first + cab)), nullptr) << first + cab;

    struct Case
    {
        uint16_t button;
        bool on;
        uint16_t target;
        float value;
    };
    const Case cases[] = { { 65292, true, 24, 1.0f }, { 65292, false, 24, 0.0f },
                           { 65296, true, 24, 2.0f }, { 65296, false, 24, 0.0f },
                           { 65299, true, 27, 2.0f }, { 65295, true, 27, 1.0f } };
    for (const auto& c : cases)
    {
        auto* button = dynamic_cast<QVLPaintedButton*> (controlFor (c.button));
        ASSERT_NE (button, nullptr) << c.button;
        EXPECT_EQ (button->getCompanionParamId(), (int16_t) c.target);
        button->setToggleState (c.on, juce::dontSendNotification);
        const auto mark = logMark();
        page.cabPageAction (*button);
        ASSERT_TRUE (waitForSets (mark, 1));
        const auto sets = setsSince (mark);
        ASSERT_EQ (sets.size(), 1u) << c.button;
        EXPECT_EQ (sets[0].effectId, cab1);
        EXPECT_EQ (sets[0].paramId, c.target);
        EXPECT_EQ (sets[0].command, 9u);
        EXPECT_FLOAT_EQ (sets[0].value, c.value) << c.button << " " << c.on;
    }

    // The picker button opens the picker for its cab.
    page.cabPageAction (*controlFor (65281));
    EXPECT_EQ (page.getOpenCabPickerControl(), 65281);
    page.closeCabPicker (true, false, false);
}

TEST_F (EffectEditorCabinetTest, SonalignNamesItsResultAndExportsItIntoTheChosenUserCabOnYes)
{
    makeUnit();
    const auto sonalign = firstIdOf (BlockType::eqMatch);
    ASSERT_TRUE (putInPreset (sonalign));
    setOnUnit (sonalign, 18, 2.0f);
    setOnUnit (sonalign, 19, 7.0f);
    connectIdle();
    ASSERT_TRUE (waitForRecord (sonalign));
    ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    waitIdle();

    auto& page = editor();
    page.selectBlock (sonalign, true);
    cacheValue (sonalign, 18, 2);
    cacheValue (sonalign, 19, 7);

    // The picker offers the user banks only.
    page.openCabPicker (65523);
    EXPECT_EQ (bankNames(), juce::StringArray ({ "User 1" }));
    page.closeCabPicker (true, false, false);

    // The name: command 80 with the 32 blank-padded bytes.
    auto name = makeReadout (sonalign, 65521, "Clean Match");
    auto mark = logMark();
    page.sonalignAction (*name);
    ASSERT_TRUE (waitForEnvelope (mark, 80));
    const auto named = envelopesSince (mark, 80);
    ASSERT_EQ (named.size(), 1u);
    juce::String expected ("Clean Match");
    expected = expected.paddedRight (' ', 32);
    EXPECT_EQ (juce::String ((const char*) named[0].payload.data(), named[0].payload.size()), expected);
    EXPECT_TRUE (page.getSonalignTarget().nameSent);

    // No: nothing is exported.
    auto exportButton = makeButton (sonalign, 65522);
    prompts.answerOkCancel (false);
    mark = logMark();
    page.sonalignAction (*exportButton);
    const auto* question = lastShown();
    ASSERT_NE (question, nullptr);
    EXPECT_EQ (question->title, "Confirm Sonalign Export");
    EXPECT_EQ (question->icon, UserPrompts::Icon::warning);
    EXPECT_EQ (question->text, "Do you want to overwrite the following cab?\nUser 1: 8 : <EMPTY>");
    runTicks (5);
    EXPECT_TRUE (envelopesSince (mark, 81).empty());

    // Yes: command 81, and the user cab names are read again.
    prompts.answerOkCancel (true);
    mark = logMark();
    page.sonalignAction (*exportButton);
    ASSERT_TRUE (waitForEnvelope (mark, 81));
    waitIdle();
    juce::String exported;
    int32_t kind = 0;
    ASSERT_TRUE (manager()->getCabSlot (2, 7, exported, kind));
    EXPECT_EQ (exported, "Clean Match");

    // A forced status reaches the page as the reply to 81.
    unit->setForcedCommandStatus (81, 7);
    prompts.answerOkCancel (true);
    mark = logMark();
    page.sonalignAction (*exportButton);
    ASSERT_TRUE (waitForEnvelope (mark, 81));
    waitIdle();

    // Start both captures.
    auto start = makeButton (sonalign, 65520);
    mark = logMark();
    page.sonalignAction (*start);
    ASSERT_TRUE (waitForSets (mark, 2));
    const auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 2u);
    EXPECT_EQ (sets[0].paramId, 2);
    EXPECT_EQ (sets[1].paramId, 3);
    EXPECT_FLOAT_EQ (sets[0].value, 1.0f);
    EXPECT_FLOAT_EQ (sets[1].value, 1.0f);
}

TEST_F (EffectEditorCabinetTest, DroppedModelPacketsAreDownloadedAndTheModelListReadAgain)
{
    connectIdle();
    const int listReadsBefore = unit->countEnvelopeRequests (136);
    // Two frames of a model, as the drop-down hands them over.
    juce::Array<juce::MemoryBlock> packets;
    // An empty model for slot 5: header and footer.
    const auto header = SimFrameWriter (16, 0x54).septets (0, 1).septets (5, 2).septets (0, 3).finish();
    const auto footer = SimFrameWriter (16, 0x56).word32 (0).finish();
    packets.add (juce::MemoryBlock (header.getRawData(), (size_t) header.getRawDataSize()));
    packets.add (juce::MemoryBlock (footer.getRawData(), (size_t) footer.getRawDataSize()));

    const auto mark = logMark();
    editor().namModelsReceived (packets);
    waitIdle();
    EXPECT_GE (countFunctionSince (mark, 0x54), 1);
    EXPECT_GE (countFunctionSince (mark, 0x56), 1);
    EXPECT_GT (unit->countEnvelopeRequests (136), listReadsBefore);

    // Nothing dropped: no download, but the list is read again.
    const auto again = logMark();
    const int readsBefore = unit->countEnvelopeRequests (136);
    editor().namModelsReceived ({});
    waitIdle();
    EXPECT_EQ (countFunctionSince (again, 0x54), 0);
    EXPECT_GT (unit->countEnvelopeRequests (136), readsBefore);
}

TEST_F (EffectEditorCabinetTest, AfterAnInstallNamPlayerOneTakesTheTemporarySlot)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    ASSERT_TRUE (putInPreset (namPlayer1));
    connectIdle();
    ASSERT_TRUE (waitForRecord (namPlayer1));

    const auto mark = logMark();
    EXPECT_TRUE (editor().loadNamModelIntoPlayer());
    ASSERT_TRUE (waitForSets (mark, 1));
    const auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 1u);
    EXPECT_EQ (sets[0].effectId, namPlayer1);
    EXPECT_EQ (sets[0].paramId, 0);
    EXPECT_EQ (sets[0].command, 9u);
    EXPECT_FLOAT_EQ (sets[0].value, 256.0f);   // the Mark II's slot count: TEMP

    editor().selectBlock (namPlayer1, true);
    editor().refreshNamPlayer();
}

TEST_F (EffectEditorCabinetTest, WithoutANamPlayerInThePresetNothingIsSent)
{
    connectIdle();
    const auto mark = logMark();
    EXPECT_FALSE (editor().loadNamModelIntoPlayer());
    runTicks (5);
    // Nothing for the player (the strip's own tempo refresh may pass by).
    for (const auto& set : setsSince (mark))
        EXPECT_NE (set.effectId, EffectId::firstNamPlayer) << set.paramId;
}

TEST_F (EffectEditorCabinetTest, ZeroButtonsResetTheTenGraphicBandsAndTheEightAmpBands)
{
    makeUnit();
    const auto geq = firstIdOf (BlockType::graphicEq);
    ASSERT_TRUE (putInPreset (geq));
    connectIdle();
    ASSERT_TRUE (waitForRecord (geq));

    editor().selectBlock (geq, true);
    auto zero = makeButton (geq, 65520);
    auto mark = logMark();
    editor().graphicEqZero (*zero);
    ASSERT_TRUE (waitForSets (mark, 10));
    auto sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 10u);
    for (size_t i = 0; i < sets.size(); ++i)
    {
        EXPECT_EQ (sets[i].effectId, geq);
        EXPECT_EQ (sets[i].paramId, (uint16_t) i);
        EXPECT_EQ (sets[i].command, 15u);
    }

    ASSERT_TRUE (waitForRecord (amp1));
    editor().selectBlock (amp1, true);
    auto ampZero = makeButton (amp1, 65520);
    mark = logMark();
    editor().ampEqZero (*ampZero);
    ASSERT_TRUE (waitForSets (mark, 8));
    sets = setsSince (mark);
    ASSERT_EQ (sets.size(), 8u);
    for (size_t i = 0; i < sets.size(); ++i)
    {
        EXPECT_EQ (sets[i].paramId, (uint16_t) (55 + i));
        EXPECT_EQ (sets[i].command, 15u);
    }

    // Other identifiers do nothing.
    auto other = makeButton (amp1, 65521);
    mark = logMark();
    editor().ampEqZero (*other);
    runTicks (5);
    EXPECT_TRUE (setsSince (mark).empty());
}

TEST_F (EffectEditorCabinetTest, SnapshotOfTheOpenCabinetPicker)
{
    openCabThreeOnAnEmptyUserSlot();
    auto& page = editor();
    // Show User 1 from its start.
    auto* bankDropDown = picker().getBankDropDown();
    int userBank = -1;
    for (int i = 0; i < page.getCabPickerItems().banks.size(); ++i)
        if (page.getCabPickerItems().banks[i].name == "User 1")
            userBank = i;
    ASSERT_GE (userBank, 0);
    if (bankDropDown != nullptr)
        bankDropDown->setSelectedItemIndex (userBank, true);
    testsupport::pumpPending();

    const auto shot = testsupport::takeSnapshot (picker(), "cabinet-picker-open", testsupport::darkBackground);

    // A Hyvona badge and a grey "<EMPTY>" row in the list.
    const auto area = picker().getViewportBounds();
    const bool badge = shot.countPixels (area, juce::Colour (0xff4fa3ff), 12) > 0;
    const bool grey = shot.countPixels (area, juce::Colour (0xff666666), 10) > 0;
    EXPECT_TRUE (badge);
    EXPECT_TRUE (grey);
    page.closeCabPicker (true, false, false);
}

// The open picker follows the unit: a slot changed at the unit becomes the
// picker's selection once the page has read it.
TEST_F (EffectEditorCabinetTest, TheOpenPickerSelectsTheCabinetTheUnitNowHolds)
{
    openCabThreeOnAnEmptyUserSlot();
    auto* list = picker().getList();
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (picker().isVisible());

    // The unit holds slot 2, which it shows as "3": the third cabinet of User 1.
    setOnUnit (cab1, 6, 2.0f);
    const int expected = 2 * 1024 + 2;
    auto selectedId = [&] {
        auto* selected = list->getSelectedCellWithText();
        return selected != nullptr ? selected->getItemId() : -1;
    };
    int watched = -1;
    ASSERT_TRUE (pollUntil ([&] { return selectedId() == expected; }))
        << "selected " << selectedId() << ", the page's item " << (editor().getWatchedPickerItem (watched) ? watched : -1);
    juce::Array<ScrollableListCell*> selected;
    list->getSelectedCells (selected);
    EXPECT_EQ (selected.size(), 1);
    editor().closeCabPicker (true, false, false);
}
} // namespace apptest

namespace apptest
{
// With the unit's definitions read, the factory banks hold their 1024 names
// each: labels from F1.0001 to F1.1024, and the Legacy bank's first 199
// (firmware 17.01 on, with the Plenara bank asked for) or 189.
TEST_F (EffectEditorCabinetTest, FactoryBanksAreNumberedToTheirSizeOnceTheDefinitionsAreRead)
{
    connectWithCab (18, 0, true);
    ASSERT_TRUE (manager()->queueQueryAllParamDefinitions());
    waitIdle (240000);
    auto& page = editor();
    page.selectBlock (cab1, true);

    page.openCabPicker (65282);
    juce::StringArray names;
    juce::Array<int> counts;
    for (const auto& bank : page.getCabPickerItems().banks)
    {
        names.add (bank.name);
        counts.add (bank.count);
    }
    ASSERT_EQ (names[0], "Factory 1");
    EXPECT_EQ (counts[0], 1024);
    EXPECT_EQ (counts[names.indexOf ("Legacy")], 199);
    const auto* first = itemWithId (0);
    const auto* last = itemWithId (1023);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (first->number, "F1.0001  ");
    EXPECT_EQ (last->number, "F1.1024  ");
    const auto* legacy = itemWithId (4 * 1024);
    ASSERT_NE (legacy, nullptr);
    EXPECT_EQ (legacy->number, "L.001  ");
    page.closeCabPicker (true, false, false);

    // Cab 1 leaves the Plenara bank out, and with it the longer Legacy list.
    page.openCabPicker (65280);
    for (const auto& bank : page.getCabPickerItems().banks)
    {
        if (bank.name == "Legacy")
        {
            EXPECT_EQ (bank.count, 189);
        }
    }
    page.closeCabPicker (true, false, false);
}
} // namespace apptest
