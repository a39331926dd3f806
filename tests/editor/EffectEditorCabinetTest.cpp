// The block editor's cabinet features on the application connected to the
// simulated unit: the cabinet picker's banks, labels, badges and colours by
// block, control and firmware; the Cab page's mute and solo buttons; the
// Sonalign block's naming and export into a user cab; NAM models dropped on
// the page and the NAM Player's model after an install; the EQ zeroing
// buttons.

#include "EditorActionFixture.h"

#include "controls/CabNameLabel.h"
#include "controls/K3DropDownCtrl.h"
#include "controls/Tier3ControlManager.h"
#include "grid/QuickBuildPanel.h"
#include "controls/K3PaintedButton.h"
#include "irnam/nam/NamModelRecord.h"
#include "model/CabBankKind.h"
#include "model/EffectManager.h"
#include "model/K3EffectManager.h"
#include "model/EffectLayout.h"
#include "model/EffectPage.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimNamStore.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLPaintedDropDown.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/TarqonReadout.h"
#include "widgets/DropDownCtrl.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/RectTextButton.h"
#include "widgets/ScrollableListCell.h"

#include <cmath>
#include <cstring>
#include <tuple>

namespace apptest::effecteditorcabinettest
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

    // Until the page's value replies have left the unit's value of the
    // block's parameter in the effect manager's cache.
    bool waitForUnitValue (uint16_t effectId, uint16_t paramId, int valueIndex)
    {
        return pollUntil ([&] {
            int channel = 0;
            manager()->getBlockChannel (effectId, channel);
            ParamValue cached;
            return app->get().getEffectManager()->getParamValue (effectId, paramId, channel, cached)
                   && cached.valueIndex == valueIndex;
        });
    }

    // The Sonalign block in the preset with its export target bank and slot
    // set on the unit, the cabinet names read.
    uint16_t connectWithSonalignExportingTo (int bank, int slot)
    {
        makeUnit();
        onUnit ([&] (SimUnitState& s) {
            s.cabinets.write (SimCabinetStore::user1, 3, s.identity, SimCabinetStore::makeIr ("Crunch 4x12", 0x80, 1));
            return 0;
        });
        const auto sonalign = firstIdOf (BlockType::eqMatch);
        EXPECT_TRUE (putInPreset (sonalign));
        setOnUnit (sonalign, 18, (float) bank);
        setOnUnit (sonalign, 19, (float) slot);
        connectIdle();
        EXPECT_TRUE (waitForRecord (sonalign));
        EXPECT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
        return sonalign;
    }

    // The same, the block shown on its "Export" page until the page has read
    // the target from the unit.
    uint16_t showSonalignExportingTo (int bank, int slot)
    {
        const auto sonalign = connectWithSonalignExportingTo (bank, slot);
        editor().selectBlock (sonalign, true);
        EXPECT_TRUE (editor().showPage (editor().findPageTabByText ("Export")));
        EXPECT_TRUE (waitForUnitValue (sonalign, 18, bank));
        EXPECT_TRUE (waitForUnitValue (sonalign, 19, slot));
        return sonalign;
    }

    // Cab 3 pointing at User 1 slot 17, which is empty, with its picker open
    // once the page has read the bank and slot from the unit.
    void openCabThreeOnAnEmptyUserSlot()
    {
        connectWithCab (18, 0, true, 2, 16);
        editor().selectBlock (cab1, true);
        ASSERT_TRUE (waitForUnitValue (cab1, 2, 2));
        ASSERT_TRUE (waitForUnitValue (cab1, 6, 16));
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
    void showCabWithInput() { showWithInput (cab1); }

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

    // The item ids of the rows the picker's list shows.
    juce::Array<int> shownRows()
    {
        juce::Array<int> ids;
        if (auto* list = picker().getList())
            for (int i = 0; i < list->getNumCells(); ++i)
                if (auto* cell = list->getCell (i); cell != nullptr && cell->hasText())
                    ids.add (cell->getItemId());
        return ids;
    }

    // The name the open picker holds for the item (its own copy, taken when
    // it opened).
    juce::String pickerName (int id)
    {
        for (int i = 0; i < picker().getNumItems(); ++i)
            if (const auto* item = picker().getItem (i); item != nullptr && item->id == id)
                return item->name;
        return {};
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
    EXPECT_EQ (bankNames(), juce::StringArray ({ "Factory 1", "Factory 2", "User 1", "User 2", "Legacy" }));
    EXPECT_EQ (picker().getSearchField()->getPlaceholder(), "Search cabs");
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

// The unit goes to a preset holding another block where the cab was while
// the pinned picker is open: the picker closes with the block, a pick can no
// longer write bank and slot into the new block, and the next reading of the
// cabinet names opens no picker by itself.
TEST_F (EffectEditorCabinetTest, ThePickerEndsWithItsBlockAndNoPickReachesTheBlockShownNext)
{
    connectWithCab (18, 0, true);
    showCabWithInput();
    ASSERT_TRUE (clickPageControl (65280));
    clickOn (*picker().getPushpinButton());
    ASSERT_TRUE (picker().isPinned());

    // A stored preset as the edit buffer, but with an Amp in the cab's cell.
    const auto amp = (uint16_t) (EffectId::firstAmp + 1);
    const int other = onUnit ([amp] (SimUnitState& s) {
        auto preset = s.getEditBuffer();
        const int cell = preset.findCellOf (cab1);
        if (cell < 0 || preset.findCellOf (amp) >= 0)
            return -1;
        preset.grid[(size_t) cell].blockId = amp;
        preset.blocks.erase (cab1);
        preset.blocks.emplace (amp, SimBlock::make (amp));
        preset.touch();
        const int n = s.getCurrentPreset() + 1;
        s.putStoredPreset (n, preset);
        return n;
    });
    ASSERT_GT (other, 0);
    const auto ampWords = [&] {
        return onUnit ([amp] (SimUnitState& s) {
            const auto* block = s.findBlock (amp);
            return block != nullptr ? std::make_pair ((int) block->getWord (0, 0), (int) block->getWord (0, 4))
                                    : std::make_pair (-1, -1);
        });
    };
    onUnit ([other] (SimUnitState& s) { return s.changePreset (other); });
    ASSERT_TRUE (pollUntil ([&] { return editor().getEffectId() == amp; }));
    const auto before = ampWords();
    ASSERT_NE (before.first, -1);

    EXPECT_FALSE (editor().isCabPickerOpen());
    EXPECT_FALSE (picker().isVisible());
    // Were the picker still there, a pick in it.
    if (picker().isVisible())
    {
        clock.advance (PickerWindow::openGuardMs + 1);
        searchFor ("Hyvona");
        EXPECT_TRUE (clickPickerItem (2 * 1024 + 3));
    }
    runTicks (5);
    waitIdle();
    EXPECT_EQ (ampWords(), before);

    // The names read again: no picker comes back over the Amp.
    ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
    waitIdle();
    EXPECT_FALSE (picker().isVisible());
    EXPECT_FALSE (editor().isCabPickerOpen());
}

// "Refresh" in the open picker reads the unit's cabinet names again, the
// user banks too: a cab written at the unit meanwhile shows in the picker,
// which opens again in place, pinned, with its search text.
TEST_F (EffectEditorCabinetTest, RefreshInThePickerShowsACabWrittenMeanwhileInTheReopenedPicker)
{
    connectWithCab (18, 0, true);
    showCabWithInput();
    auto& page = editor();
    ASSERT_TRUE (clickPageControl (65280));
    clickOn (*picker().getPushpinButton());
    ASSERT_TRUE (picker().isPinned());
    searchFor ("Fresh");
    EXPECT_TRUE (shownRows().isEmpty());
    EXPECT_EQ (pickerName (2 * 1024 + 1), "<EMPTY>");
    const auto place = picker().getScreenBounds();

    onUnit ([] (SimUnitState& s) {
        return s.cabinets.write (SimCabinetStore::user1, 1, s.identity, SimCabinetStore::makeIr ("Fresh Cab", 0x80, 5));
    });
    ASSERT_NE (picker().getRefreshButton(), nullptr);
    clickOn (*picker().getRefreshButton());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return pickerName (2 * 1024 + 1) == "Fresh Cab"; }, 60000))
        << pickerName (2 * 1024 + 1);
    waitIdle();

    EXPECT_TRUE (picker().isVisible());
    EXPECT_TRUE (page.isCabPickerOpen());
    EXPECT_EQ (page.getOpenCabPickerControl(), 65280);
    EXPECT_EQ (picker().getScreenBounds(), place);
    EXPECT_TRUE (picker().isPinned());
    EXPECT_EQ (picker().getSearchText(), "Fresh");
    EXPECT_EQ (shownRows(), juce::Array<int> ({ 2 * 1024 + 1 }));
    // The page's own list holds it as well.
    const auto* fresh = itemWithId (2 * 1024 + 1);
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->name, "Fresh Cab");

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

// A click asks for the opposite of the button's shown state: switched on,
// mute sends 1.0 and solo 2.0 to the cab's mute parameter, switched off 0.0.
TEST_F (EffectEditorCabinetTest, MuteAndSoloSendTheirValueToTheCabsMuteParameterAndZeroWhenOff)
{
    connectWithCab (33, 0, false);
    showCabWithInput();
    auto& page = editor();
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
                           { 65297, true, 25, 2.0f }, { 65299, true, 27, 2.0f },
                           { 65295, true, 27, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.button << (c.on ? " on" : " off"));
        auto* button = dynamic_cast<QVLPaintedButton*> (controlFor (c.button));
        ASSERT_NE (button, nullptr);
        EXPECT_EQ (button->getCompanionParamId(), (int16_t) c.target);
        button->setToggleState (! c.on, juce::dontSendNotification);
        const auto mark = logMark();
        clickOn (*button);
        ASSERT_TRUE (waitForSets (mark, 1));
        const auto sets = setsSince (mark);
        ASSERT_EQ (sets.size(), 1u);
        EXPECT_EQ (sets[0].effectId, cab1);
        EXPECT_EQ (sets[0].paramId, c.target);
        EXPECT_EQ (sets[0].command, 9u);
        EXPECT_FLOAT_EQ (sets[0].value, c.value);
    }

    // The picker button opens the picker for its cab.
    page.cabPageAction (*controlFor (65281));
    EXPECT_EQ (page.getOpenCabPickerControl(), 65281);
    page.closeCabPicker (true, false, false);
}

TEST_F (EffectEditorCabinetTest, MuteLightsWithTheUnitsStateSoASecondClickUnmutes)
{
    connectWithCab (33, 0, false);
    showCabWithInput();
    auto* mute = dynamic_cast<QVLPaintedButton*> (controlFor (65293));
    ASSERT_NE (mute, nullptr);
    const auto unitMute2 = [this] {
        return onUnit ([] (SimUnitState& s) {
            SimParamReading state;
            s.readParameter (cab1, 25, state);
            return (int) std::lround (state.plain);
        });
    };
    ASSERT_EQ (unitMute2(), 0);

    // The first click mutes slot 2 on the unit; the button lights once the
    // page has read the unit's state back.
    clickOn (*mute);
    ASSERT_TRUE (pollUntil ([&] { return unitMute2() == 1; }));
    ASSERT_TRUE (pollUntil ([&] { return mute->getToggleState(); }));

    // The second click asks for the state off and the unit plays the slot again.
    clickOn (*mute);
    EXPECT_TRUE (pollUntil ([&] { return unitMute2() == 0; }));
    EXPECT_TRUE (pollUntil ([&] { return ! mute->getToggleState(); }));
}

TEST_F (EffectEditorCabinetTest, SonalignNamesItsResultAndExportsItIntoTheChosenUserCabOnYes)
{
    const auto sonalign = showSonalignExportingTo (2, 7);
    auto& page = editor();

    // The picker offers the user banks only.
    page.openCabPicker (65523);
    EXPECT_EQ (bankNames(), juce::StringArray ({ "User 1" }));
    page.closeCabPicker (true, false, false);

    // A name with a character beyond 7 bits goes out as the 32 blank-padded
    // 7-bit bytes of command 80.
    auto accented = makeReadout (sonalign, 65521, juce::String (juce::CharPointer_UTF8 ("Matched Cr\xc3\xa8me")));
    auto mark = logMark();
    page.sonalignAction (*accented);
    ASSERT_TRUE (waitForEnvelope (mark, 80));
    auto named = envelopesSince (mark, 80);
    ASSERT_EQ (named.size(), 1u);
    ASSERT_EQ (named[0].payload.size(), 32u);
    for (const auto byte : named[0].payload)
        EXPECT_LT (byte, 0x80);
    EXPECT_EQ (juce::String ((const char*) named[0].payload.data(), 13), "Matched Cr?me");

    // The name: command 80 with the 32 blank-padded bytes.
    auto name = makeReadout (sonalign, 65521, "Clean Match");
    mark = logMark();
    page.sonalignAction (*name);
    ASSERT_TRUE (waitForEnvelope (mark, 80));
    named = envelopesSince (mark, 80);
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

// Picking the export target on the Sonalign block's "Export" page: the
// unit takes the bank and slot, and when its values come back the "User
// Cab" label names the chosen cab, the number field shows the slot counted
// from 1, and the cab's name is proposed as the result's name, until the
// user has sent a name of their own.
TEST_F (EffectEditorCabinetTest, PickingTheSonalignTargetShowsTheChosenCabsName)
{
    const auto sonalign = connectWithSonalignExportingTo (2, 0);
    showWithInput (sonalign);
    auto& page = editor();
    int exportTab = page.findPageTabByText ("Export");
    ASSERT_GE (exportTab, 0);
    ASSERT_TRUE (page.showPage (exportTab));
    ASSERT_EQ (page.getBuiltPage()->name, "Export");

    auto* label = dynamic_cast<CabNameLabel*> (controlFor (65524));
    auto* number = dynamic_cast<CabNumReadout*> (controlFor (19));
    auto* bank = dynamic_cast<QVLPaintedDropDown*> (controlFor (18));
    auto* name = dynamic_cast<K3ReadoutCtrl*> (controlFor (65521));
    ASSERT_NE (label, nullptr);
    ASSERT_NE (number, nullptr);
    ASSERT_NE (bank, nullptr);
    ASSERT_NE (name, nullptr);
    ASSERT_NE (name->getReadout(), nullptr);
    ASSERT_NE (number->getReadout(), nullptr);
    EXPECT_EQ (label->getName(), "User Cab");

    // First the unit's target: User 1's first slot, which is empty.
    ASSERT_TRUE (pollUntil ([&] { return label->getCabBank() == 2 && label->getCabSlot() == 0; }));
    EXPECT_EQ (label->getText(), "<EMPTY>");

    // "Pick..." and the row of the cab in User 1's fourth slot.
    ASSERT_TRUE (clickPageControl (65523));
    EXPECT_EQ (page.getOpenCabPickerControl(), 65523);
    searchFor ("Crunch");
    ASSERT_TRUE (clickPickerItem (2 * 1024 + 3));
    ASSERT_TRUE (pollUntil ([&] {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading slot;
            s.readParameter (sonalign, 19, slot);
            return std::lround (slot.plain) == 3;
        });
    }));

    ASSERT_TRUE (pollUntil ([&] { return label->getText() == "Crunch 4x12"; }))
        << label->getCabBank() << " " << label->getCabSlot() << " " << label->getText();
    EXPECT_EQ (label->getCabBank(), 2);
    EXPECT_EQ (label->getCabSlot(), 3);
    EXPECT_EQ (number->getReadout()->getDisplayText(), "4");
    EXPECT_EQ (name->getReadout()->getDisplayText(), "Crunch 4x12");
    juce::String bankText;
    bank->getChoiceText (bankText);
    EXPECT_EQ (bankText, "User 1");
    EXPECT_EQ (page.getSonalignTarget().bank, 2);
    EXPECT_EQ (page.getSonalignTarget().slot, 3);
    EXPECT_EQ (page.getSonalignTarget().slotText, "4");
    EXPECT_EQ (page.getSonalignTarget().bankText, "User 1");
    EXPECT_EQ (page.getSonalignTarget().cabName, "Crunch 4x12");

    // As the user sees it: the cab's name on the label in the standard
    // kind's green, on the field of the dark skin.
    {
        const auto shot = testsupport::takeSnapshot (page, "editor-sonalign-export", testsupport::darkBackground);
        const auto area = page.getLocalArea (label, label->getLocalBounds());
        EXPECT_GT (shot.countPixels (area, juce::Colour (CabNameLabel::standardColour), 40), 10);
        EXPECT_TRUE (shot.hasColourAt (1268, 400, juce::Colour (0xff2a2b30)));
    }

    // A name of the user's own sent: the next target's cab names the label
    // but leaves the name alone.
    name->getReadout()->setDisplayText ("My Match");
    name->getReadout()->setEnteredText ("My Match");
    page.sonalignAction (*name);
    ASSERT_TRUE (page.getSonalignTarget().nameSent);
    setOnUnit (sonalign, 19, 0.0f);
    ASSERT_TRUE (pollUntil ([&] { return label->getCabSlot() == 0; }));
    EXPECT_EQ (label->getText(), "<EMPTY>");
    EXPECT_EQ (number->getReadout()->getDisplayText(), "1");
    EXPECT_EQ (name->getReadout()->getDisplayText(), "My Match");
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

    // No row under the X server's shared pointer shows a hover.
    juce::Desktop::setMousePosition ({ 1919, 1199 });
    testsupport::pumpPending();
    const auto shot = testsupport::takeSnapshot (picker(), "cabinet-picker-open", testsupport::darkBackground);

    // The parts of an item's row, in the picker's coordinates.
    auto* list = picker().getList();
    ASSERT_NE (list, nullptr);
    auto cellOf = [&] (int id) -> ScrollableListCell* {
        for (int i = 0; i < list->getNumCells(); ++i)
            if (auto* cell = list->getCell (i); cell != nullptr && cell->hasText() && cell->getItemId() == id
                                                 && cell->isShowing())
                return cell;
        return nullptr;
    };
    auto inPicker = [&] (ScrollableListCell& cell, juce::Rectangle<int> area) {
        return picker().getLocalArea (&cell, area);
    };
    const juce::Colour grey (0xff666666);

    // The Hyvona cab's badge beside its number; none beside a standard cab.
    auto* hyvona = cellOf (2 * 1024 + 3);
    auto* crunch = cellOf (2 * 1024);
    ASSERT_NE (hyvona, nullptr);
    ASSERT_NE (crunch, nullptr);
    const auto badgeColour = hyvona->getItemRecord().badge.getColour();
    EXPECT_GT (shot.countPixels (inPicker (*hyvona, hyvona->getBadgeArea()), badgeColour, 12), 3);
    EXPECT_EQ (shot.countPixels (inPicker (*crunch, crunch->getBadgeArea()), badgeColour, 12), 0);

    // Names are drawn in the text colour, an empty slot's number and name
    // in grey only; the current slot, empty too, in the text colour.
    const juce::Colour text (0xffe4e4e4);
    auto* empty = cellOf (2 * 1024 + 5);
    auto* current = cellOf (2 * 1024 + 16);
    ASSERT_NE (empty, nullptr);
    ASSERT_NE (current, nullptr);
    EXPECT_GT (shot.countPixels (inPicker (*crunch, crunch->getNameArea()), text, 12), 10);
    EXPECT_GT (shot.countPixels (inPicker (*empty, empty->getNameArea()), grey, 10), 10);
    EXPECT_GT (shot.countPixels (inPicker (*empty, empty->getNumberArea()), grey, 10), 10);
    EXPECT_EQ (shot.countPixels (inPicker (*empty, empty->getLocalBounds()), text, 40), 0);
    EXPECT_GT (shot.countPixels (inPicker (*current, current->getNameArea()), text, 40), 10);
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
} // namespace apptest::effecteditorcabinettest

namespace apptest::effecteditorcabinettest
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
} // namespace apptest::effecteditorcabinettest

namespace apptest::effecteditorcabinettest
{
namespace
{
// A NAM model image as the unit stores it: the name in the first 32 bytes,
// the model marker in the top byte of word 7.
std::vector<uint32_t> namModelImage (const juce::String& name)
{
    std::vector<uint32_t> words ((size_t) SimNamStore::imageWords, 0);
    for (int i = 0; i < juce::jmin (name.length(), 31); ++i)
        words[(size_t) i / 4] |= (uint32_t) (name[i] & 0x7F) << (8 * (i % 4));
    words[7] |= SimNamStore::formatMarker;
    return words;
}

juce::MemoryBlock bytesOf (const std::vector<uint32_t>& words)
{
    juce::MemoryBlock block (words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            static_cast<uint8_t*> (block.getData())[4 * i + (size_t) b] = (uint8_t) (words[i] >> (8 * b));
    return block;
}
} // namespace

// The end of a cab import into a user slot opens the open picker again for
// the same control, where it stood, with the imported cab's name.
TEST_F (EffectEditorCabinetTest, AnImportReopensTheOpenPickerWithTheImportedCab)
{
    connectWithCab (18, 0, true);
    showCabWithInput();
    auto& page = editor();
    ASSERT_TRUE (clickPageControl (65282));
    const auto place = picker().getScreenBounds();
    const int slot = 2 * 1024 + 7;
    EXPECT_EQ (pickerName (slot), "<EMPTY>");

    const auto ir = SimCabinetStore::makeIr ("Imported Cab", 0x80, 11);
    ASSERT_TRUE (manager()->queueImportUserCab (cabBankUser1, 7, bytesOf (ir)));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return pickerName (slot) == "Imported Cab"; }, 60000))
        << pickerName (slot);
    waitIdle();

    EXPECT_TRUE (picker().isVisible());
    EXPECT_EQ (page.getOpenCabPickerControl(), 65282);
    EXPECT_EQ (picker().getScreenBounds(), place);
    const auto onTheUnit = onUnit ([] (SimUnitState& s) {
        juce::String name;
        uint32_t kind = 0;
        s.cabinets.getName (SimCabinetStore::user1, 7, s.identity, name, kind);
        return name;
    });
    EXPECT_EQ (onTheUnit, "Imported Cab");
    page.closeCabPicker (true, false, false);
}

// The end of an import asks the unit to refresh the shown Cab block, but not
// while the quick build panel floats over the page.
TEST_F (EffectEditorCabinetTest, AnImportRefreshesTheShownCabUnlessQuickBuildShows)
{
    connectWithCab (18, 0, true);
    showCabWithInput();
    auto* quickBuild = window().getContent()->getQuickBuildPanel();
    ASSERT_NE (quickBuild, nullptr);
    const auto refreshesOfCabOne = [&] (size_t mark) {
        size_t n = 0;
        for (const auto& e : envelopesSince (mark, 86))
            n += e.firstArg == cab1 ? 1 : 0;
        return n;
    };

    int slot = 7;
    for (const bool floating : { true, false })
    {
        SCOPED_TRACE (floating ? "quick build shown" : "quick build hidden");
        if (floating)
            target().performFromMenu (2405);
        ASSERT_EQ (quickBuild->isVisible(), floating);
        ASSERT_EQ (editor().getEffectId(), cab1);

        const auto ir = SimCabinetStore::makeIr ("Imported " + juce::String (slot), 0x80, 11);
        const auto mark = logMark();
        ASSERT_TRUE (manager()->queueImportUserCab (cabBankUser1, slot++, bytesOf (ir)));
        waitIdle();
        runTicks (3);
        if (floating)
        {
            EXPECT_EQ (refreshesOfCabOne (mark), 0u);
            target().performFromMenu (2405);
            ASSERT_TRUE (pollUntil ([&] { return editor().getEffectId() == cab1; }));
            waitIdle();
        }
        else
        {
            EXPECT_GE (refreshesOfCabOne (mark), 1u);
        }
    }
}

// The unit's answer to an export: a bubble when it succeeded, otherwise a
// message box that names the fault.
TEST_F (EffectEditorCabinetTest, TheUnitsAnswerToAnExportShowsAsABubbleOrAsItsFault)
{
    const auto sonalign = showSonalignExportingTo (2, 4);
    auto exportButton = makeButton (sonalign, 65522);
    auto messages = [&] {
        std::vector<ScriptedUserPrompts::Shown> out;
        for (const auto& shown : prompts.getShown())
            if (shown.kind == ScriptedUserPrompts::Kind::messageAsync)
                out.push_back (shown);
        return out;
    };

    struct Case
    {
        int status;
        const char* text;
    };
    const Case cases[] = {
        { 1, "Error: Sonalign Export encountered an invalid message." },
        { 2, "Error: Sonalign Export encountered an invalid id." },
        { 3, "Error: Sonalign Export encountered an invalid parameter." },
        { 4, "Error: Sonalign Export encountered an invalid value." },
        { 5, "Error: Sonalign Export encountered an invalid argument." },
        { 6, "Error: Sonalign Export encountered a function failure." },
        { 7, "Error: Sonalign Export failed due to excessive CPU." },
        { 9, "Error: Sonalign Export encountered unknown error (9)." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.status);
        unit->setForcedCommandStatus (81, c.status);
        prompts.clearShown();
        prompts.answerOkCancel (true);
        editor().sonalignAction (*exportButton);
        ASSERT_TRUE (pollUntil ([&] { return ! messages().empty(); }));
        waitIdle();
        const auto shown = messages();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, "Sonalign Export");
        EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
        EXPECT_EQ (shown[0].text, c.text);
    }

    // Success: the bubble, no box, and the result in the chosen user slot.
    unit->setForcedCommandStatus (81, -1);
    prompts.clearShown();
    prompts.answerOkCancel (true);
    auto& content = *window().getContent();
    editor().sonalignAction (*exportButton);
    ASSERT_TRUE (pollUntil ([&] { return content.getLastBubble().text == "Sonalign successfully exported."; }));
    EXPECT_EQ (content.getLastBubble().timeMs, 3000);
    waitIdle();
    EXPECT_TRUE (messages().empty());
    juce::String exported;
    int32_t kind = 0;
    ASSERT_TRUE (manager()->getCabSlot (2, 4, exported, kind));
    EXPECT_EQ (exported, "Sonalign");
}

// "Refresh NAM Models" on a NAM Player page: the model list is read again
// and the player's model shows by the name it now has on the unit.
TEST_F (EffectEditorCabinetTest, RefreshingTheNamModelsShowsThePlayersModelByItsNewName)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    ASSERT_TRUE (putInPreset (namPlayer1));
    setOnUnit (namPlayer1, 0, 3.0f);
    connectIdle();
    ASSERT_TRUE (waitForRecord (namPlayer1));
    showWithInput (namPlayer1);

    auto* model = dynamic_cast<K3DropDownCtrl*> (controlFor (0));
    ASSERT_NE (model, nullptr);
    auto shown = [&] {
        juce::String text;
        model->getChoiceText (text);
        return text;
    };
    EXPECT_NE (shown(), "Tweed Capture");

    // A model arrives in slot 3 of the unit meanwhile.
    ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.write (0, 3, s.identity, namModelImage ("Tweed Capture")); }));
    ASSERT_TRUE (manager()->refreshNamModels());
    EXPECT_TRUE (pollUntil ([&] { return shown() == "Tweed Capture"; })) << shown();
    waitIdle();
    EXPECT_EQ (model->getSelectedItemValue(), 3);
    // The list has every slot and the scratch model.
    EXPECT_EQ (model->getItemCount(), 257);
}

// The NAM model installer's end: the model it auditioned in the unit's
// scratch slot becomes NAM Player 1's model ("TEMP", the item past the
// regular slots), and the page shows it.
TEST_F (EffectEditorCabinetTest, AfterAnInstallThePlayerPlaysTheAuditionedModelAndThePageShowsIt)
{
    makeUnit (SimIdentity { 16, 33, 0, false, true });
    ASSERT_TRUE (putInPreset (namPlayer1));
    connectIdle();
    ASSERT_TRUE (waitForRecord (namPlayer1));
    showWithInput (namPlayer1);
    auto* model = dynamic_cast<K3DropDownCtrl*> (controlFor (0));
    ASSERT_NE (model, nullptr);

    NamModelRecord record;
    std::strncpy (record.info.name, "Audition Tone", sizeof (record.info.name));
    ASSERT_TRUE (manager()->auditionNamModelRecord (record, nullptr, 0));
    waitIdle();
    ASSERT_TRUE (manager()->refreshNamModels());
    waitIdle();

    // What the installer's completion runs.
    EXPECT_TRUE (editor().loadNamModelIntoPlayer());
    editor().refreshNamPlayer();

    const auto unitModel = [&] {
        return onUnit ([] (SimUnitState& s) {
            uint32_t index = 0;
            s.readParameterIndex (namPlayer1, 0, index);
            return (int) index;
        });
    };
    ASSERT_TRUE (pollUntil ([&] { return unitModel() == 256; })) << unitModel();
    juce::String text;
    EXPECT_TRUE (pollUntil ([&] {
        model->getChoiceText (text);
        return model->getSelectedItemValue() == 256 && text.contains ("Audition Tone");
    })) << model->getSelectedItemValue() << " " << text;
    const auto* item = model->getItem (model->getSelectedIndex());
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->text, "TEMP  ");
}
} // namespace apptest::effecteditorcabinettest

namespace apptest::effecteditorcabinettest
{
namespace
{
// The Amp shown on a unit of that firmware: the text of its first page tab
// and the name its page layout gives that page.
class AmpToneTabTest : public EffectEditorCabinetTest,
                       public ::testing::WithParamInterface<std::tuple<int, int, bool>>
{
};
} // namespace

TEST_P (AmpToneTabTest, TheAmpsFirstTabReadsToneFromFirmware19_02On)
{
    const auto [major, minor, tone] = GetParam();
    makeUnit (SimIdentity { 16, major, minor, false, false });
    connectIdle();
    ASSERT_TRUE (waitForRecord (amp1));
    auto& page = editor();
    page.selectBlock (amp1, true);
    ASSERT_NE (page.getVariant(), nullptr);

    juce::String ownName;
    for (auto* candidate : page.getVariant()->pages)
        if (candidate->pageNumber == 0)
        {
            ownName = candidate->name;
            break;
        }
    ASSERT_TRUE (ownName.isNotEmpty());
    ASSERT_NE (ownName, "Tone");
    auto* tab = page.getPageTab (0);
    ASSERT_NE (tab, nullptr);
    EXPECT_TRUE (tab->isVisible());
    EXPECT_EQ (tab->getText(), tone ? juce::String ("Tone") : ownName);
}

INSTANTIATE_TEST_SUITE_P (Firmware, AmpToneTabTest,
                          ::testing::Values (std::make_tuple (19, 1, false), std::make_tuple (19, 2, true),
                                             std::make_tuple (18, 0, false), std::make_tuple (20, 0, true)));
} // namespace apptest::effecteditorcabinettest
