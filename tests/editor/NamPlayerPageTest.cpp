// The NAM Player page against the simulated unit through the real engine:
// the model drop-down's picker with the gear types and icons of the unit's
// models, its sort and filter kept for the run, the metadata text of the
// player's model, and model files dropped on the drop-down, confirmed and
// written to the slot the player shows (or the scratch pad).

#include "EditorActionFixture.h"
#include "support/TransportCheck.h"

#include "../irnam/nam/NamTestFiles.h"
#include "device/link/CabDumpMessages.h"
#include "device/link/MidiProcessing.h"
#include "device/engine/NamedOperations.h"
#include "device/link/SysExRequest.h"
#include "device/link/SyxFileInfo.h"
#include "irnam/nam/NamMetadataViews.h"
#include "irnam/nam/NamModelConverter.h"
#include "irnam/nam/NamModelDropdown.h"
#include "irnam/nam/NamSysExMessages.h"
#include "sim/SimNamStore.h"
#include "skin/ImageDepot.h"
#include "support/Snapshot.h"
#include "widgets/PickerWindow.h"
#include "widgets/QvlScrollableListCtrl.h"
#include "widgets/ScrollableListCell.h"

#include <cstring>

namespace apptest::namplayerpagetest
{
namespace
{
constexpr uint16_t namPlayer1 = EffectId::firstNamPlayer;
constexpr uint16_t namPlayer2 = EffectId::firstNamPlayer + 1;
constexpr uint16_t metadataParam = 0xFFF0;

std::vector<uint8_t> bytesOf (const NamModelRecord& r)
{
    const auto* p = reinterpret_cast<const uint8_t*> (&r);
    return std::vector<uint8_t> (p, p + sizeof (r));
}

juce::MemoryBlock joined (const juce::OwnedArray<juce::MidiMessage>& messages)
{
    juce::MemoryBlock out;
    for (auto* m : messages)
        out.append (m->getRawData(), (size_t) m->getRawDataSize());
    return out;
}

class NamPlayerPageTest : public EditorActionFixture
{
protected:
    // A unit of 256 (or 128) NAM slots holding the demonstration models,
    // both NAM Players in its preset, the first showing slot `slot`.
    void connectWithModels (bool markII, float slot)
    {
        makeUnit (SimIdentity { 16, 33, 0, false, markII });
        ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
        ASSERT_TRUE (putInPreset (namPlayer1));
        ASSERT_TRUE (putInPreset (namPlayer2));
        setOnUnit (namPlayer1, 0, slot);
        connectIdle();
        ASSERT_TRUE (waitForRecord (namPlayer1));
        ASSERT_TRUE (manager()->refreshNamModels());
        waitIdle();
    }

    NamModelDropdown* modelDropDown() { return dynamic_cast<NamModelDropdown*> (controlFor (0)); }
    NamMetadataText* metadataText() { return dynamic_cast<NamMetadataText*> (controlFor (metadataParam)); }
    PickerWindow& picker() { return *window().getContent()->getPicker(); }
    QvlScrollableListCtrl& list() { return *picker().getList(); }

    // The page shows the player once its model value has come.
    void showPlayer (uint16_t player, int slot)
    {
        showWithInput (player);
        ASSERT_NE (modelDropDown(), nullptr);
        ASSERT_TRUE (pollUntil ([&] { return modelDropDown()->getSelectedItemValue() == slot; }))
            << modelDropDown()->getSelectedItemValue();
    }

    void openPicker()
    {
        modelDropDown()->showPopup();
        ASSERT_TRUE (pollUntil ([&] { return picker().isVisible() && list().getNumCellsWithText() > 0; }));
        settle();
    }

    void settle()
    {
        for (int i = 0; i < 3; ++i)
            testsupport::pumpPending();
    }

    // The shown items, in list order.
    std::vector<const SLC_ITEM*> shownItems()
    {
        std::vector<const SLC_ITEM*> out;
        for (int i = 0; i < list().getNumCells(); ++i)
            if (auto* cell = list().getCell (i); cell != nullptr && cell->hasText())
                out.push_back (&cell->getItemRecord());
        return out;
    }

    juce::Array<int> shownIds()
    {
        juce::Array<int> ids;
        for (auto* item : shownItems())
            ids.add (item->id);
        return ids;
    }

    // Picks entry (1-based) of the picker's sort or filter drop-down, as a
    // user does from its menu.
    void choose (DropDownCtrl* dropDown, int entry)
    {
        ASSERT_NE (dropDown, nullptr);
        prompts.answerMenu (entry);
        input->click (*dropDown->getValueLabel(), { 20.0f, 10.0f });
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return prompts.getNumPendingAnswers() == 0; }));
        settle();
    }

    // The unit's model in a slot, read through the transport with 0x1C.
    bool readFromUnit (int bank, int slot, NamModelRecord& out, juce::MemoryBlock* dump = nullptr)
    {
        SysExRequest request (10000);
        if (! buildGetNamModel (request, bank, slot, 16) || ! transport()->enqueue (testsupport::sentByTheTest (&request)))
            return false;
        if (! testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }, 30000))
            return false;
        juce::MemoryBlock bytes;
        request.appendReplyBytes (bytes);
        if (dump != nullptr)
            *dump = bytes;
        return request.getState() == SysExRequest::complete && readNamSysEx (bytes, out, nullptr, nullptr);
    }

    bool slotHoldsModel (int bank, int slot)
    {
        return onUnit ([&] (SimUnitState& s) {
            std::vector<uint32_t> words;
            return s.nam.read (bank, slot, s.identity, words) && (words[7] & 0xFF000000u) == SimNamStore::formatMarker;
        });
    }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("drops").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    juce::File writeNamFile (const juce::String& name, const namtest::NamFile& content = namtest::typicalFile())
    {
        const auto json = namtest::toJson (content);
        return writeFile (name, juce::MemoryBlock (json.data(), json.size()));
    }

    std::vector<ScriptedUserPrompts::Shown> shownSince (size_t mark)
    {
        const auto all = prompts.getShown();
        return std::vector<ScriptedUserPrompts::Shown> (all.begin() + (std::ptrdiff_t) std::min (mark, all.size()), all.end());
    }

    // The drop, answered beforehand; the prompts it showed.
    std::vector<ScriptedUserPrompts::Shown> drop (const juce::File& file, bool ok)
    {
        const auto mark = prompts.getShown().size();
        prompts.answerOkCancel (ok);
        auto& control = *modelDropDown();
        EXPECT_TRUE (control.isInterestedInFileDrag ({ file.getFullPathName() }));
        control.fileDragEnter ({ file.getFullPathName() }, 5, 5);
        EXPECT_TRUE (control.isDragHighlighted());
        control.filesDropped ({ file.getFullPathName() }, 5, 5);
        EXPECT_FALSE (control.isDragHighlighted());
        return shownSince (mark);
    }
};
} // namespace

//==============================================================================
TEST_F (NamPlayerPageTest, ThePickerListsEverySlotWithGearTypesIconsAndKeepsItsSortAndFilter)
{
    connectWithModels (true, 0.0f);
    showPlayer (namPlayer1, 0);
    openPicker();

    // 256 slots and TEMP, with numbers, names, type texts and icons.
    ASSERT_EQ (picker().getNumItems(), 257);
    const auto models = SimNamStore::demoModels();
    const auto items = shownItems();
    ASSERT_EQ (items.size(), 257u);
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (i);
        const auto& item = *items[i];
        EXPECT_EQ (item.id, (int) i);
        EXPECT_TRUE (item.number.isNotEmpty());
        if (i < models.size())
        {
            EXPECT_EQ (item.name, models[i].name);
            EXPECT_FALSE (item.hasNameColour);
            ASSERT_EQ (item.columns.size(), 2u);
            EXPECT_EQ (item.columns[0].text, models[i].gearType.trim());
            const bool anyIcon = std::any_of (item.columns[1].icons.begin(), item.columns[1].icons.end(),
                                              [] (const auto& icon) { return icon != nullptr; });
            EXPECT_TRUE (anyIcon);
        }
        else if (i < 256)
        {
            EXPECT_EQ (item.name, "<EMPTY>");
            EXPECT_TRUE (item.hasNameColour);
            EXPECT_EQ (item.nameColour, juce::Colour (0xff666666));
            ASSERT_EQ (item.columns.size(), 2u);
            EXPECT_TRUE (item.columns[0].text.isEmpty());
        }
    }
    EXPECT_TRUE (items[256]->number.startsWith ("TEMP"));
    // Slot 1 ("amp"): the amp icon alone; slot 6 ("preamp"): the unknown
    // image across three cells.
    EXPECT_NE (items[0]->columns[1].icons[0], nullptr);
    EXPECT_EQ (items[0]->columns[1].icons[1], nullptr);
    EXPECT_EQ (items[5]->columns[1].icons.size(), 1u);
    EXPECT_EQ (items[5]->columns[1].getSpan (0), 3);

    const auto shot = testsupport::takeSnapshot (picker(), "nam-model-picker", testsupport::darkBackground);
    const auto listArea = picker().getViewportBounds();
    EXPECT_GT (shot.countPixels (listArea, juce::Colour (0xff666666), 6), 20);
    // The icons show in their own colours.
    for (auto kind : { ImageDepot::NamKind::amp, ImageDepot::NamKind::cab, ImageDepot::NamKind::pedal, ImageDepot::NamKind::other })
    {
        const auto icon = app->get().getImageDepot()->getNamIcon (kind);
        ASSERT_TRUE (icon.isValid());
        juce::Colour colour;
        for (int y = 0; y < icon.getHeight() && colour.getAlpha() < 250; ++y)
            for (int x = 0; x < icon.getWidth() && colour.getAlpha() < 250; ++x)
                colour = icon.getPixelAt (x, y);
        EXPECT_GT (shot.countPixels (listArea, colour, 20), 3) << colour.toString();
    }

    // Name: the empty slots last, the models by name.
    choose (picker().getSortDropDown(), 2);
    auto sorted = shownItems();
    ASSERT_EQ (sorted.size(), 257u);
    juce::StringArray names;
    for (size_t i = 0; i < models.size(); ++i)
        names.add (models[i].name);
    names.sortNatural();
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ (sorted[(size_t) i]->name, names[i]);
    bool seenEmpty = false;
    for (auto* item : sorted)
    {
        if (item->name == "<EMPTY>")
            seenEmpty = true;
        else
            EXPECT_FALSE (seenEmpty) << item->name << " after an empty slot";
    }

    // Number: the unit's order.
    choose (picker().getSortDropDown(), 1);
    juce::Array<int> unitOrder;
    for (int i = 0; i < 257; ++i)
        unitOrder.add (i);
    EXPECT_EQ (shownIds(), unitOrder);

    // Type, then the filter "Pedal": exactly the "pedal" model.
    choose (picker().getSortDropDown(), 3);
    choose (picker().getFilterDropDown(), 5);
    EXPECT_EQ (shownIds(), juce::Array<int> ({ 4 }));
    EXPECT_EQ (NamModelDropdown::getRememberedSortColumn(), 2);
    EXPECT_EQ (NamModelDropdown::getRememberedFilter(), 4);
    modelDropDown()->closePicker();

    // The second player's picker opens with the same choices.
    showPlayer (namPlayer2, 0);
    openPicker();
    EXPECT_EQ (picker().getSortDropDown()->getSelectedIndex(), 2);
    EXPECT_EQ (picker().getFilterDropDown()->getSelectedIndex(), 4);
    EXPECT_EQ (shownIds(), juce::Array<int> ({ 4 }));
    modelDropDown()->closePicker();
    NamModelDropdown::setRemembered (0, 0);
}

TEST_F (NamPlayerPageTest, ThePagesShowTheGearNoteAndTheMetadataOfThePlayersModel)
{
    connectWithModels (false, 2.0f);
    showPlayer (namPlayer1, 2);
    EXPECT_EQ (modelDropDown()->getTargetBank(), 0);
    EXPECT_EQ (modelDropDown()->getTargetSlot(), 2);

    // Every control of a page lies inside it.
    const auto checkInside = [&] {
        for (auto* control : editor().getControls())
            if (auto* component = dynamic_cast<juce::Component*> (control); component != nullptr && component->isVisible())
            {
                const auto area = editor().getLocalArea (component, component->getLocalBounds());
                EXPECT_TRUE (editor().getLocalBounds().contains (area)) << component->getName() << " " << area.toString();
            }
    };

    // The first page: the gear note under the model slot.
    auto* note = metadataText();
    ASSERT_NE (note, nullptr);
    EXPECT_TRUE (note->isNoteOnly());
    ASSERT_TRUE (pollUntil ([&] { return note->getValueEditor().getText() == "Note: Full Rig - No IR Required"; }))
        << note->getValueEditor().getText();
    checkInside();
    {
        const auto shot = testsupport::takeSnapshot (editor(), "nam-player-page", testsupport::darkBackground);
        // "Note: " in the label colour, the note in the value colour.
        const auto area = editor().getLocalArea (note, note->getLocalBounds());
        EXPECT_GT (shot.countPixels (area, juce::Colours::white, 40), 10);
        EXPECT_GT (shot.countPixels (area, juce::Colour (0xff888888), 40), 10);
    }

    // The second page: the model's metadata.
    ASSERT_TRUE (editor().showPage (editor().findPageTabByText ("Model Info")));
    auto* text = metadataText();
    ASSERT_NE (text, nullptr);
    EXPECT_FALSE (text->isNoteOnly());
    ASSERT_TRUE (pollUntil ([&] { return text->getValueEditor().getText().startsWith ("Boost Into Stack\n"); }))
        << text->getValueEditor().getText();
    EXPECT_TRUE (text->getValueEditor().getText().contains ("Amp_Pedal_Cab\nhi_gain\nsim-trainer 1.0\nYes\nFull Rig - No IR Required"));
    ASSERT_NE (modelDropDown(), nullptr);
    EXPECT_EQ (modelDropDown()->getTargetSlot(), 2);
    checkInside();
    {
        const auto shot = testsupport::takeSnapshot (editor(), "nam-player-info-page", testsupport::darkBackground);
        const auto area = editor().getLocalArea (text, text->getLocalBounds());
        EXPECT_GT (shot.countPixels (area, juce::Colour (NamMetadataText::noteColour), 40), 10);
        EXPECT_GT (shot.countPixels (area, juce::Colours::white, 40), 10);
        EXPECT_GT (shot.countPixels (area, juce::Colour (0xff888888), 40), 10);
        // The values start at the top, level with their labels.
        EXPECT_EQ (text->getValueEditor().getCaretPosition(), 0);
    }

    // Another slot of the player: its model's metadata.
    setOnUnit (namPlayer1, 0, 0.0f);
    ASSERT_TRUE (pollUntil ([&] { return text->getValueEditor().getText().startsWith ("Bright Head\n"); }))
        << text->getValueEditor().getText();
    EXPECT_TRUE (text->getValueEditor().getText().contains ("\nYes\nAmp Head - Requires Cabinet IR"));
    EXPECT_EQ (modelDropDown()->getTargetSlot(), 0);
}

//==============================================================================
TEST_F (NamPlayerPageTest, ADroppedModelFileIsInstalledIntoTheShownSlot)
{
    connectWithModels (true, 10.0f);
    showPlayer (namPlayer1, 10);
    ASSERT_EQ (modelDropDown()->getTargetBank(), 0);
    ASSERT_EQ (modelDropDown()->getTargetSlot(), 10);
    ASSERT_FALSE (slotHoldsModel (0, 10));

    const auto shown = drop (writeNamFile ("Crunch.nam"), true);
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (shown[0].title, "Install NAM Model?");
    EXPECT_EQ (shown[0].text, "Model: Plexi Crunch\nInstall to slot 11?");
    EXPECT_EQ (modelDropDown()->getPackedMessages().size(), NamSysEx::messagesPerModel);

    ASSERT_TRUE (pollUntil ([&] { return slotHoldsModel (0, 10); }, 60000));
    waitIdle();
    NamModelRecord expected;
    ASSERT_TRUE (convertNamModel (juce::String (namtest::toJson (namtest::typicalFile())), expected, nullptr));
    NamModelRecord onUnit;
    ASSERT_TRUE (readFromUnit (0, 10, onUnit));
    EXPECT_EQ (bytesOf (onUnit), bytesOf (expected));
    EXPECT_EQ (bytesOf (modelDropDown()->getDroppedModel()), bytesOf (expected));
    EXPECT_FALSE (slotHoldsModel (0, 11));
}

TEST_F (NamPlayerPageTest, TheSlotTheBoxNamesIsTheSlotWrittenWhateverHappensWhileItIsOpen)
{
    connectWithModels (true, 10.0f);
    showPlayer (namPlayer1, 10);

    // While the box asks about slot 11, the page's ticks move the target.
    prompts.runWhileNextShown ([&] { modelDropDown()->setTarget (0, 30); });
    const auto shown = drop (writeNamFile ("Crunch.nam"), true);
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].text, "Model: Plexi Crunch\nInstall to slot 11?");

    uint8_t bank = 0;
    int16_t slot = -1;
    NamModelRecord packed;
    ASSERT_TRUE (readNamSysEx (joined (modelDropDown()->getPackedMessages()), packed, &bank, &slot));
    EXPECT_EQ (bank, 0);
    EXPECT_EQ (slot, 10);
    ASSERT_TRUE (pollUntil ([&] { return slotHoldsModel (0, 10); }, 60000));
    waitIdle();
    EXPECT_FALSE (slotHoldsModel (0, 30));
}

TEST_F (NamPlayerPageTest, ADropConfirmedWhileAnotherTransferRunsIsToldAndNotLost)
{
    connectWithModels (true, 10.0f);
    showPlayer (namPlayer1, 10);

    // Another transfer to the unit runs, held half-way: a model for slot 6.
    NamModelRecord record;
    ASSERT_TRUE (convertNamModel (juce::String (namtest::toJson (namtest::typicalFile())), record, nullptr));
    juce::OwnedArray<juce::MidiMessage> other;
    packNamModelSysEx (record, 0, 5, 16, other);
    unit->setHeldReplies (NamSysEx::headerFunction, true);
    ASSERT_TRUE (manager()->queueDownload (joined (other)));
    ASSERT_TRUE (pollUntil ([&] { return unit->countReceived (NamSysEx::headerFunction) > 0; }));
    ASSERT_TRUE (manager()->getOperation (OperationId::download).isRunning());

    // The drop is confirmed: the user is told it was not sent.
    const auto shown = drop (writeNamFile ("Crunch.nam"), true);
    ASSERT_EQ (shown.size(), 2u);
    EXPECT_EQ (shown[0].text, "Model: Plexi Crunch\nInstall to slot 11?");
    EXPECT_EQ (shown[1].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[1].text, "The unit is busy with another transfer. The NAM model was not sent.\n"
                              "Please drop it again when the transfer has finished.");

    unit->setHeldReplies (NamSysEx::headerFunction, false);
    ASSERT_TRUE (pollUntil ([&] { return slotHoldsModel (0, 5); }, 60000));
    waitIdle();
    EXPECT_FALSE (slotHoldsModel (0, 10));

    // Once it has finished, the same drop is sent.
    ASSERT_EQ (drop (writeNamFile ("Crunch.nam"), true).size(), 1u);
    ASSERT_TRUE (pollUntil ([&] { return slotHoldsModel (0, 10); }, 60000));
    waitIdle();
}

TEST_F (NamPlayerPageTest, WithTempShownADroppedModelIsAuditionedInTheScratchPad)
{
    connectWithModels (true, 256.0f);
    showPlayer (namPlayer1, 256);
    ASSERT_EQ (modelDropDown()->getTargetBank(), 127);
    ASSERT_EQ (modelDropDown()->getTargetSlot(), 0);

    const auto shown = drop (writeNamFile ("Audition.nam"), true);
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Audition NAM Model?");
    EXPECT_EQ (shown[0].text, "Model: Plexi Crunch\nSend to the scratchpad (TEMP)?");

    uint8_t bank = 0;
    int16_t slot = -1;
    NamModelRecord packed;
    ASSERT_TRUE (readNamSysEx (joined (modelDropDown()->getPackedMessages()), packed, &bank, &slot));
    EXPECT_EQ (bank, 127);
    EXPECT_EQ (slot, 0);

    ASSERT_TRUE (pollUntil ([&] { return slotHoldsModel (127, 0); }, 60000));
    waitIdle();
    NamModelRecord onUnit;
    ASSERT_TRUE (readFromUnit (127, 0, onUnit));
    EXPECT_EQ (bytesOf (onUnit), bytesOf (packed));
}

// Files that do not hold one NAM A2 model end in one message box; what the
// user cancels or the drag refuses never reaches the unit.
TEST_F (NamPlayerPageTest, DropsThatDoNotInstallLeaveTheUnitUnchanged)
{
    connectWithModels (false, 20.0f);
    showPlayer (namPlayer1, 20);

    // Files for the cases.
    NamModelRecord record;
    ASSERT_TRUE (convertNamModel (juce::String (namtest::toJson (namtest::typicalFile())), record, nullptr));
    juce::OwnedArray<juce::MidiMessage> one, two;
    packNamModelSysEx (record, 0, 3, 16, one);
    packNamModelSysEx (record, 0, 3, 16, two);
    packNamModelSysEx (record, 0, 4, 16, two);
    std::memset (record.info.name, 0, sizeof (record.info.name));
    juce::OwnedArray<juce::MidiMessage> unnamed;
    packNamModelSysEx (record, 0, 3, 16, unnamed);
    NamModelRecord emptySlot;
    juce::MemoryBlock emptyDump;
    ASSERT_TRUE (readFromUnit (0, 50, emptySlot, &emptyDump));
    ASSERT_EQ (emptySlot.valid, 0);
    auto otherKind = namtest::typicalFile();
    otherKind.architecture = std::string ("WaveNet");

    const auto upperCase = writeNamFile ("MODEL.NAM");
    const auto bank = writeFile ("Two Models.syx", joined (two));
    const auto named = writeFile ("From File Name.syx", joined (unnamed));
    const auto wrongKind = writeNamFile ("Other Kind.nam", otherKind);
    const auto empty = writeFile ("Empty Slot.syx", emptyDump);
    const auto notJson = writeFile ("Broken.nam", juce::MemoryBlock ("{\"version\":", 11));
    // Far larger than any model file: refused unread, the limit named.
    const auto drops = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("drops");
    const auto hugeNam = testsupport::makeSparseFile (drops.getChildFile ("Huge.nam"), NamModelDropdown::maxModelFileBytes + 1);
    const auto hugeSyx = testsupport::makeSparseFile (drops.getChildFile ("Huge.syx"), SyxFileInfo::maxFileBytes + 1);

    struct Case
    {
        juce::File file;
        juce::String title;
        juce::String text;
    };
    const juce::String productTitle ("Tarqon-Edit III");
    const Case cases[] = {
        { upperCase, "Install NAM Model?", "Model: Plexi Crunch\nInstall to slot 21?" },
        { named, "Install NAM Model?", "Model: From File Name\nInstall to slot 21?" },
        { bank, productTitle,
          "This file contains more than one NAM model. Please use Manage NAM to import NAM bank files." },
        { wrongKind, productTitle, notNamA2Message (wrongKind.getFullPathName()) },
        { empty, productTitle, "The file does not contain a valid NAM A2 model." },
        { notJson, productTitle, "The file does not contain a valid NAM A2 model." },
        { hugeNam, productTitle, "The file Huge.nam is larger than 32 MB, larger than any NAM model. It was not read." },
        { hugeSyx, productTitle,
          "The file Huge.syx is larger than 128 MB, larger than any SysEx file of the unit. It was not read." },
    };
    const auto mark = unit->getLog().size();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        const auto shown = drop (c.file, false);
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].title, c.title);
        EXPECT_EQ (shown[0].text, c.text);
        EXPECT_EQ (shown[0].icon, UserPrompts::Icon::info);
    }
    EXPECT_NE (notNamA2Message (wrongKind.getFullPathName()), "The file does not contain a valid NAM A2 model.");

    // Several files, a folder, another extension: no highlight, no drop.
    auto& control = *modelDropDown();
    EXPECT_FALSE (control.isInterestedInFileDrag ({ upperCase.getFullPathName(), named.getFullPathName() }));
    EXPECT_FALSE (control.isInterestedInFileDrag ({ upperCase.getParentDirectory().getFullPathName() }));
    EXPECT_FALSE (control.isInterestedInFileDrag ({ upperCase.withFileExtension ("wav").getFullPathName() }));
    EXPECT_FALSE (control.isInterestedInFileDrag ({ upperCase.getParentDirectory().getChildFile ("nam").getFullPathName() }));
    auto folderWithExtension = upperCase.getParentDirectory().getChildFile ("Folder.nam");
    folderWithExtension.createDirectory();
    EXPECT_FALSE (control.isInterestedInFileDrag ({ folderWithExtension.getFullPathName() }));

    // Nothing reached the unit: no NAM header since the mark, slot 21 empty.
    runTicks (3);
    waitIdle();
    const auto log = unit->getLog();
    for (size_t i = mark; i < log.size(); ++i)
        if (log[i].frame.getRawDataSize() > 5)
        {
            EXPECT_NE (log[i].frame.getRawData()[5], NamSysEx::headerFunction);
        }
    EXPECT_FALSE (slotHoldsModel (0, 20));
}
} // namespace apptest::namplayerpagetest
