// The block editor's questions, choosers and menus left open while the unit
// moves on, end to end on the connected application: for every control
// event of the page that opens one, the unit goes to another preset or
// scene while it is open (the window's tick delivers that and rebuilds the
// page meanwhile, as it does inside a real modal loop), the user then
// answers as if nothing had happened, and nothing reaches the block,
// channel or preset the unit shows now; where the move left the place the
// answer acts on as it was (a scale of the unit after another preset), the
// answer acts on it.

#include "EditRoadFixture.h"

#include "../irnam/nam/NamTestFiles.h"

#include "app/Tier3MenuBarModel.h"
#include "device/engine/NamedOperations.h"
#include "controls/CabNameLabel.h"
#include "controls/ChoicePlaces.h"
#include "controls/GlobalBlockCtrl.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/ParamBatchSetter.h"
#include "editor/BlockLibrarySaveDlg.h"
#include "grid/GridUnitContent.h"
#include "irnam/IrTestFiles.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/ir/DeviceIrBlock.h"
#include "irnam/nam/NamModelDropdown.h"
#include "library/K3BlockLibraryManager.h"
#include "model/EffectPage.h"
#include "device/link/CabDumpMessages.h"
#include "perform/PerformCtrl.h"
#include "perform/PerformCtrlsPanel.h"
#include "perform/SceneControl.h"
#include "perform/SceneManagerPanel.h"
#include "grid/ControlUnitContent.h"
#include "library/BlockData.h"
#include "sim/SimBlockDumpFrames.h"
#include "sim/SimCabinetStore.h"
#include "sim/SimGlobalLinks.h"
#include "sim/SimNamStore.h"
#include "support/ActingPrompts.h"
#include "support/BoundPromptWalks.h"
#include "support/HeldLibraryLoad.h"
#include "support/PromptMoves.h"
#include "support/TableParts.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/PickerWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLRotaryKnob.h"
#include "widgets/TarqonReadout.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace apptest::editorpromptswhiletheunitmovestest
{
namespace
{
constexpr uint16_t global = 1;
constexpr uint16_t scaleMenuArrow = 0xFFF2;
constexpr uint16_t cab1 = EffectId::firstCab;
constexpr uint16_t cabOneLabel = 0xFF04;
constexpr uint16_t sonalignExportButton = 65522;
// The user cab slots the cab and Sonalign cases point at: the one shown
// when the prompt opens, and the one the block's other channel shows.
constexpr int askedSlot = 4, otherSlot = 9;
const juce::String askedCab ("Asked Hall"), otherCab ("Other Room");
const juce::String libraryEntryName ("Walk Entry");

using Move = testsupport::Move;

class EditorPromptsWhileTheUnitMovesTest : public EditRoadFixture
{
protected:
    // Connected with a window for the pointer, Amp 1 shown through the
    // grid with its values read, and the preset edited at the unit (the
    // knob turned there), so that the questions about unsaved changes come.
    void startOnAmp()
    {
        startConnectedWithInput();
        show (amp1);
        ASSERT_TRUE (showThroughGrid (amp1));
        auto* knob = modifiableKnob();
        ASSERT_NE (knob, nullptr);
        const auto paramId = knob->getParamId();
        ASSERT_TRUE (waitForUnitValueRead (amp1, paramId));
        onUnit ([paramId] (SimUnitState& s) {
            const float value = 0.35f;
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (amp1, paramId, 82, bits, reading);
        });
        ASSERT_TRUE (pollEditor ([&] {
            PresetState state;
            return manager()->getCurrentPresetState (state) && state.isEdited() && modifiableKnob() != nullptr
                   && cachesUnitValue (amp1, paramId);
        }));
        waitIdle();
    }

    QVLRotaryKnob* modifiableKnob()
    {
        for (auto* control : editor().getControls())
            if (auto* knob = dynamic_cast<QVLRotaryKnob*> (control);
                knob != nullptr && control->isModifiable() && knob->isShowing())
                return knob;
        return nullptr;
    }

    // The unit moves while the prompt is open, and the window's ticks take
    // the move over (the page is rebuilt). What the unit holds then is
    // kept, and its log starts anew.
    void moveUnit (Move move)
    {
        lastMove = move;
        movedFrom = editor().getEffectId();
        // A scene or channel move switches the shown block's channel; a
        // block with one channel (the Global block, Sonalign) keeps it, and
        // Amp 1 takes the other channel instead.
        const bool hasChannels = onUnit ([this] (SimUnitState& s) {
            auto* block = s.findBlock (movedFrom);
            return movedFrom != global && block != nullptr && block->channelCount() > 1;
        });
        unitMakes (move, hasChannels ? movedFrom : amp1);
        ASSERT_FALSE (HasFatalFailure());
        if (move == Move::replug)
        {
            waitIdle();
            runTicks (3);
        }
        if (move == Move::preset)
        {
            ASSERT_TRUE (pollUntil ([&] { return editor().getEffectId() != movedFrom; }));
            runTicks (3);
        }
        // The page has taken over what the unit shows now (the values of
        // the block's new channel), as it has once a real box is answered.
        if ((move == Move::preset || move == Move::presetCopy || move == Move::scene) && movedOver != nullptr)
        {
            EXPECT_TRUE (pollEditor (movedOver));
        }
        keepHoldingAfterMove();
    }

    // What the unit holds once it moved is kept, and its log starts anew.
    void keepHoldingAfterMove()
    {
        heldAfterMove = unitHolding();
        cabsAfterMove = userCabs();
        unit->clearLog();
    }

    // The unit's first user cab slots, as words.
    std::vector<std::vector<uint32_t>> userCabs()
    {
        return onUnit ([] (SimUnitState& s) {
            std::vector<std::vector<uint32_t>> cabs;
            for (int slot = 0; slot < 16; ++slot)
            {
                std::vector<uint32_t> words;
                s.cabinets.read (SimCabinetStore::user1, slot, s.identity, words);
                cabs.push_back (std::move (words));
            }
            return cabs;
        });
    }

    // A value set at the unit on one channel of a block; the block's current
    // channel stays.
    void setOnUnitChannel (uint16_t fxId, int channel, int paramId, float plain)
    {
        onUnit ([&] (SimUnitState& s) {
            int current = 0;
            s.getChannel (fxId, current);
            s.setChannel (fxId, channel);
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            s.setParameter (fxId, paramId, 9, bits, reading);
            return s.setChannel (fxId, current);
        });
    }

    // The channel the block plays in the unit's current scene, and the one
    // the scene move of moveUnit gives it.
    std::pair<int, int> sceneChannels (uint16_t fxId)
    {
        int channel = 0;
        onUnit ([&] (SimUnitState& s) { return s.getChannelInScene (fxId, s.getCurrentScene(), channel); });
        return { channel, (channel + 1) % 4 };
    }

    // Two named IRs in User 1 (the one asked for, and the other channel's),
    // the block pointing at them by its bank and slot parameters: on the
    // channel of the current scene the asked slot, on the channel the scene
    // move gives it (a block with channels) the other slot.
    void pointChannelsAtUserCabs (uint16_t fxId, int bankParam, int slotParam)
    {
        onUnit ([] (SimUnitState& s) {
            s.cabinets.write (SimCabinetStore::user1, askedSlot, s.identity, SimCabinetStore::makeIr (askedCab, 0x80, 1));
            return s.cabinets.write (SimCabinetStore::user1, otherSlot, s.identity,
                                     SimCabinetStore::makeIr (otherCab, 0x80, 2));
        });
        const auto [now, next] = sceneChannels (fxId);
        if (onUnit ([fxId] (SimUnitState& s) { return s.findBlock (fxId)->channelCount() > 1; }))
        {
            setOnUnitChannel (fxId, next, bankParam, (float) SimCabinetStore::user1);
            setOnUnitChannel (fxId, next, slotParam, (float) otherSlot);
        }
        setOnUnitChannel (fxId, now, bankParam, (float) SimCabinetStore::user1);
        setOnUnitChannel (fxId, now, slotParam, (float) askedSlot);
    }

    // Connected with the Cab block shown, its first name label on the asked
    // slot of User 1 once the page has read it.
    void startOnCab()
    {
        makeUnit (SimIdentity { 16, 18, 0, false, true });
        ASSERT_TRUE (putInPreset (cab1));
        pointChannelsAtUserCabs (cab1, 0, 4);
        startConnectedWithInput();
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
        show (cab1);
        ASSERT_TRUE (pollEditor ([&] {
            auto* label = cabLabel();
            return label != nullptr && label->isShowing() && label->getCabBank() == SimCabinetStore::user1
                   && label->getCabSlot() == askedSlot;
        }));
        // The engine knows the channel the cab plays, as the page shows it:
        // a prompt opened before that could bind only the preset.
        ASSERT_TRUE (pollUntil ([&] {
            int channel = -1;
            return manager()->getBlockChannel (cab1, channel) && channel == sceneChannels (cab1).first;
        }));
        // Once moved, the label is gone with its block or shows the slot of
        // the block's new channel (in a copy of the preset, the same slot).
        movedOver = [this] {
            auto* label = cabLabel();
            return label == nullptr || ! label->isShowing()
                   || label->getCabSlot() == (lastMove == Move::presetCopy ? askedSlot : otherSlot);
        };
        waitIdle();
    }

    CabNameLabel* cabLabel() { return dynamic_cast<CabNameLabel*> (controlFor (cabOneLabel)); }

    K3BlockLibraryManager& library() { return *app->get().getBlockLibrary(); }
    BlockLibrarySaveDlg& libraryDialog() { return *window().getContent()->getBlockLibrarySaveDlg(); }

    // Save or Save As of the library in the block editor's header, until
    // the block was read and the name dialog opened.
    void openLibraryDialog (int command)
    {
        target().performFromMenu (command);
        waitIdle();
        ASSERT_TRUE (pollEditor ([&] { return libraryDialog().isVisible(); }));
    }

    // Amp 1 shown, an entry of it saved as its current channel (the
    // dialog's choice when opened) and chosen in the header.
    void startOnAmpWithLibraryEntry()
    {
        startOnAmp();
        openLibraryDialog (1700);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (libraryDialog().isCurrentChannelChosen());
        libraryDialog().getNameEditor()->setText (libraryEntryName, false);
        libraryDialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_FALSE (libraryDialog().isVisible());
        auto* entry = library().findByName (BlockType::amp, libraryEntryName);
        ASSERT_NE (entry, nullptr);
        ASSERT_TRUE (entry->getChannelState (savedChannel));
        ASSERT_EQ (library().getNumEntries(), 1);
        waitIdle();
    }

    // Connected with the Sonalign block (one channel) shown on its "Export"
    // page, its target read from the unit.
    void startOnSonalign()
    {
        makeUnit();
        sonalign = firstIdOf (BlockType::eqMatch);
        ASSERT_TRUE (putInPreset (sonalign));
        pointChannelsAtUserCabs (sonalign, 18, 19);
        startConnectedWithInput();
        ASSERT_TRUE (manager()->queueRefreshCabinetNames (false));
        waitIdle();
        show (sonalign);
        ASSERT_TRUE (pollEditor ([&] {
            const int index = editor().findPageTabByText ("Export");
            return index >= 0 && editor().showPage (index);
        }));
        ASSERT_TRUE (pollEditor ([&] {
            auto* button = dynamic_cast<juce::Component*> (controlFor (sonalignExportButton));
            return button != nullptr && button->isShowing() && cachesUnitValue (sonalign, 18)
                   && cachesUnitValue (sonalign, 19) && editor().getSonalignTarget().slot == askedSlot;
        }));
        waitIdle();
    }

    juce::File irFile()
    {
        const auto burst = irtest::noiseBurst (4000, 10, 42, 0.002);
        const auto file = root().getChildFile ("irs").getChildFile ("Chosen Room.wav");
        EXPECT_TRUE (irtest::writeFile (file, irtest::makeWav (1, 44100, 4000, [burst] (int, int i) {
                                            return burst[(size_t) i];
                                        })));
        return file;
    }

    juce::File exportFile()
    {
        const auto folder = root().getChildFile ("exports");
        folder.createDirectory();
        return folder.getChildFile ("exported.syx");
    }

    // The unit's edit buffer and its first stored presets, as images, and
    // the global block each block of the edit buffer is linked to.
    std::vector<std::vector<uint16_t>> unitHolding()
    {
        return onUnit ([] (SimUnitState& s) {
            std::vector<std::vector<uint16_t>> images { s.getEditBuffer().getImage() };
            for (int n = 0; n < 13; ++n)
                images.push_back (s.getStoredPreset (n).getImage());
            std::vector<uint16_t> links;
            for (const auto& cell : s.getEditBuffer().grid)
                if (cell.blockId != 0)
                    links.push_back ((uint16_t) (s.extension<SimGlobalLinks>().get (cell.blockId) + 1));
            images.push_back (std::move (links));
            return images;
        });
    }

    // A parameter, link or block command, as the unit's log holds it.
    template <typename Entry>
    static bool isWrite (const Entry& e)
    {
        return (e.command >= 9 && e.command <= 16) || e.command == 82 || e.command == 114 || e.command == 48
               || e.command == 50 || e.command == 51 || e.command == 54
               || e.command == 78  // a channel copied onto another
               || e.command == 81; // the Sonalign export writes a user cab
    }

    // Something was written since the move: a write in the unit's log, a
    // cab written, or the unit holding other presets or cabs.
    bool somethingReachedTheUnit()
    {
        for (const auto& e : received())
            if (isWrite (e))
                return true;
        for (const uint8_t function : { 0x7A, 0x5A, 0x5B })
            if (countFunctionSince (0, function) != 0)
                return true;
        return ! (unitHolding() == heldAfterMove) || ! (userCabs() == cabsAfterMove);
    }

    // Nothing written since the move: no parameter, link or block command
    // in the unit's log, the same presets in the unit, no picker for a
    // batch write.
    void expectNothingWritten (const char* what)
    {
        runTicks (5);
        if (window().isConnected())
            waitIdle();
        for (const auto& e : received())
            EXPECT_FALSE (isWrite (e)) << what << ": command " << e.command << " for " << e.firstArg;
        EXPECT_TRUE (unitHolding() == heldAfterMove) << what;
        EXPECT_TRUE (userCabs() == cabsAfterMove) << what;
        for (const uint8_t function : { 0x7A, 0x5A, 0x5B })
            EXPECT_EQ (countFunctionSince (0, function), 0) << what << ": a cab written with " << (int) function;
        EXPECT_FALSE (window().getContent()->getPicker()->isVisible()) << what;
        EXPECT_FALSE (manager()->getOperation (OperationId::batchSetBlockParameter).isRunning()) << what;
    }

    // A press of the right button (with the keys given) and its release on
    // the control, through the window's pointer.
    void rightPress (juce::Component& control, juce::ModifierKeys keys)
    {
        // The press may open a menu during which the page takes the control
        // away: nothing is released on it then.
        juce::Component::SafePointer<juce::Component> target (&control);
        const auto centre = control.getLocalBounds().toFloat().getCentre();
        input->press (control, centre, keys.withFlags (juce::ModifierKeys::rightButtonModifier));
        testsupport::pumpPending();
        if (target != nullptr)
            input->release (*target, centre, keys);
    }

    // Chooses a command item of the last menu as the desktop's menu does
    // once it has closed: its command manager invokes it from the menu.
    bool chooseCommandOfLastMenu (int commandId)
    {
        const auto menu = prompts.getLastMenu();
        for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            if (const auto& item = it.getItem(); item.itemID == commandId && item.commandManager != nullptr)
            {
                juce::ApplicationCommandTarget::InvocationInfo info (commandId);
                info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
                return item.commandManager->invoke (info, false);
            }
        return false;
    }

    // The Global block's "Scales" tab opened.
    void openScalesPage()
    {
        // The grid shows its own selection in the editor again once it has
        // the unit's preset state, which would replace the Global block and
        // its page (a click on a control deleted so is lost): the block is
        // chosen after that.
        auto* grid = window().getContent()->getGrid();
        ASSERT_TRUE (pollEditor ([&] { return grid->isInSyncWithDevice(); }));
        waitIdle();
        testsupport::pumpPending();
        editor().selectBlock (global, true);
        ASSERT_TRUE (pollEditor ([&] {
            const int index = editor().findPageTabByText ("Scales");
            return index >= 0 && editor().showPage (index);
        }));
        ASSERT_TRUE (pollEditor ([&] { return controlFor (scaleMenuArrow) != nullptr && controlFor (902) != nullptr; }));
        waitIdle();
    }

    juce::File scaleFile()
    {
        auto f = root().getChildFile ("scales").getChildFile ("moved.glblscale");
        f.getParentDirectory().createDirectory();
        f.replaceWithText ("<?xml version=\"1.0\"?><Global-Scale version=\"1\" deviceId=\"3\" deviceMajor=\"1\">"
                           "<param value=\"3\"/><param value=\"4\"/><param value=\"5\"/></Global-Scale>");
        return f;
    }

    PerformCtrlsPanel& perform() { return *window().getContent()->getPerformCtrlsPanel(); }
    static constexpr int performanceType = 58;

    // The performance view open, every slot of both sets read (a slot's
    // first reads build its labels anew).
    void openPerformView()
    {
        target().performFromMenu (PerformCtrlsPanel::commandPerformView);
        ASSERT_TRUE (perform().isVisible());
        ASSERT_TRUE (pollUntil ([&] {
            for (const bool global : { false, true })
                for (int slot = 0; slot < PerformCtrl::numSlots; ++slot)
                    for (int record = 0; record < 5; ++record)
                        if (const auto& hold = perform().getCtrl (global, slot)->getRecord (record).hold;
                            hold.held || hold.updateCount == 0)
                            return false;
            return true;
        }));
    }

    // The view's library menu, Save to library..., until the dialog shows.
    void startPerformSave()
    {
        prompts.answerMenu (PerformCtrlsPanel::itemSave);
        perform().showLibraryMenu();
        ASSERT_TRUE (pollUntil ([&] { return libraryDialog().isVisible(); }));
        ASSERT_NE (perform().getPendingBlock(), nullptr);
    }

    // A Performance entry saved under the name through the view's own menu.
    void savePerformEntry (const juce::String& name)
    {
        startPerformSave();
        ASSERT_FALSE (HasFatalFailure());
        libraryDialog().getNameEditor()->setText (name, false);
        perform().saveRequested();
        ASSERT_FALSE (libraryDialog().isVisible());
        juce::Array<BlockData*> entries;
        library().getEntriesForType (performanceType, entries);
        ASSERT_EQ (entries.size(), 1);
        performEntryId = entries[0]->getEntryId();
    }

    uint16_t performEntryId = 0;
    uint16_t movedFrom = 0;
    Move lastMove = Move::preset;
    uint16_t sonalign = 0;
    int32_t savedChannel = -1;
    std::function<bool()> movedOver;
    std::vector<std::vector<uint16_t>> heldAfterMove;
    std::vector<std::vector<uint32_t>> cabsAfterMove;
};

// The prompts of the page's control events, each opened as a person opens
// it and answered as if nothing had happened; the unit moves while the
// prompt of the kind given is open.
enum class Opening
{
    setInMultiplePresets, // Shift and the right button on a knob, All Channels, the question
    scaleImport,          // the Scales page's menu arrow, Import..., its chooser
    channelMenu,          // the channel arrow's menu, Copy Channel A to B
    channelMenuReset,     // the same menu, Reset Current Channel
    channelMenuCopyToAll, // the same menu, Copy Current Channel to All Channels
    globalLinkMenu,       // the global-block link control's menu, Load from block 1
    gridCellMenu,         // the grid cell's context menu, Delete Block
    cabImport,            // the cab name label's menu, Import Cab..., its chooser
    cabExport,            // the cab name label's menu, Export Cab..., its file chooser
    sonalignExport,       // the Sonalign block's Export button, its question
    libraryMenu,          // the block library arrow's menu, Save
    librarySaveOver,      // Save As under the name of an entry, the question whether to overwrite it
    libraryDelete         // Delete of the chosen entry, its question
};

struct WalkCase
{
    const char* name;
    BoundPrompt prompt;
    Opening opening;
    Move move;
    ScriptedUserPrompts::Kind actDuring;
    // The move leaves the place the answer acts on as it was (a global
    // scale after another preset, a copy between named channels after
    // another scene): the answer reaches the unit, and no drop is told.
    bool acts = false;
};

const WalkCase walkCases[] = {
    { "SetInMultiplePresetsQuestionPreset", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::preset, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsQuestionScene", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::scene, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsMenuPreset", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::preset, ScriptedUserPrompts::Kind::menu },
    { "ScaleImportChooserPreset", BoundPrompt::scaleImportChooser, Opening::scaleImport, Move::preset, ScriptedUserPrompts::Kind::openFile, true },
    { "ScaleImportMenuPreset", BoundPrompt::scaleMenu, Opening::scaleImport, Move::preset, ScriptedUserPrompts::Kind::menu, true },
    { "ChannelMenuPreset", BoundPrompt::channelMenu, Opening::channelMenu, Move::preset, ScriptedUserPrompts::Kind::menu },
    { "ChannelMenuPresetCopy", BoundPrompt::channelMenu, Opening::channelMenu, Move::presetCopy, ScriptedUserPrompts::Kind::menu },
    { "GlobalLinkMenuPreset", BoundPrompt::globalLinkMenu, Opening::globalLinkMenu, Move::preset, ScriptedUserPrompts::Kind::menu },
    { "GridCellMenuPreset", BoundPrompt::gridCellMenu, Opening::gridCellMenu, Move::preset, ScriptedUserPrompts::Kind::menu },
    { "GridCellMenuPresetCopy", BoundPrompt::gridCellMenu, Opening::gridCellMenu, Move::presetCopy, ScriptedUserPrompts::Kind::menu },
    { "CabImportMenuScene", BoundPrompt::cabMenu, Opening::cabImport, Move::scene, ScriptedUserPrompts::Kind::menu },
    { "CabImportChooserPreset", BoundPrompt::cabImportChooser, Opening::cabImport, Move::preset, ScriptedUserPrompts::Kind::openFile },
    { "CabImportChooserScene", BoundPrompt::cabImportChooser, Opening::cabImport, Move::scene, ScriptedUserPrompts::Kind::openFile },
    { "CabExportMenuScene", BoundPrompt::cabMenu, Opening::cabExport, Move::scene, ScriptedUserPrompts::Kind::menu },
    { "CabExportChooserPreset", BoundPrompt::cabExportChooser, Opening::cabExport, Move::preset, ScriptedUserPrompts::Kind::saveFile },
    { "SonalignExportQuestionPreset", BoundPrompt::sonalignExportQuestion, Opening::sonalignExport, Move::preset, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryMenuPreset", BoundPrompt::libraryMenu, Opening::libraryMenu, Move::preset, ScriptedUserPrompts::Kind::menu },
    { "LibraryMenuPresetCopy", BoundPrompt::libraryMenu, Opening::libraryMenu, Move::presetCopy, ScriptedUserPrompts::Kind::menu },
    { "LibraryMenuScene", BoundPrompt::libraryMenu, Opening::libraryMenu, Move::scene, ScriptedUserPrompts::Kind::menu },
    { "LibrarySaveOverQuestionScene", BoundPrompt::librarySaveOverQuestion, Opening::librarySaveOver, Move::scene, ScriptedUserPrompts::Kind::okCancel },
    { "LibrarySaveOverQuestionPreset", BoundPrompt::librarySaveOverQuestion, Opening::librarySaveOver, Move::preset, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryDeleteQuestionPreset", BoundPrompt::libraryDeleteQuestion, Opening::libraryDelete, Move::preset, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsQuestionUnplug", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::unplug, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsMenuUnplug", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "ScaleImportChooserUnplug", BoundPrompt::scaleImportChooser, Opening::scaleImport, Move::unplug, ScriptedUserPrompts::Kind::openFile },
    { "ScaleImportMenuUnplug", BoundPrompt::scaleMenu, Opening::scaleImport, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "ChannelMenuUnplug", BoundPrompt::channelMenu, Opening::channelMenu, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "GlobalLinkMenuUnplug", BoundPrompt::globalLinkMenu, Opening::globalLinkMenu, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "GridCellMenuUnplug", BoundPrompt::gridCellMenu, Opening::gridCellMenu, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "CabImportMenuUnplug", BoundPrompt::cabMenu, Opening::cabImport, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "CabImportChooserUnplug", BoundPrompt::cabImportChooser, Opening::cabImport, Move::unplug, ScriptedUserPrompts::Kind::openFile },
    { "CabExportMenuUnplug", BoundPrompt::cabMenu, Opening::cabExport, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "CabExportChooserUnplug", BoundPrompt::cabExportChooser, Opening::cabExport, Move::unplug, ScriptedUserPrompts::Kind::saveFile },
    { "SonalignExportQuestionUnplug", BoundPrompt::sonalignExportQuestion, Opening::sonalignExport, Move::unplug, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryMenuUnplug", BoundPrompt::libraryMenu, Opening::libraryMenu, Move::unplug, ScriptedUserPrompts::Kind::menu },
    { "LibrarySaveOverQuestionUnplug", BoundPrompt::librarySaveOverQuestion, Opening::librarySaveOver, Move::unplug, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryDeleteQuestionUnplug", BoundPrompt::libraryDeleteQuestion, Opening::libraryDelete, Move::unplug, ScriptedUserPrompts::Kind::okCancel },
    { "CabImportMenuReplug", BoundPrompt::cabMenu, Opening::cabImport, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "CabImportChooserReplug", BoundPrompt::cabImportChooser, Opening::cabImport, Move::replug, ScriptedUserPrompts::Kind::openFile },
    { "SonalignExportQuestionReplug", BoundPrompt::sonalignExportQuestion, Opening::sonalignExport, Move::replug, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsQuestionReplug", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::replug, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsMenuReplug", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "ScaleImportChooserReplug", BoundPrompt::scaleImportChooser, Opening::scaleImport, Move::replug, ScriptedUserPrompts::Kind::openFile },
    { "ScaleImportMenuReplug", BoundPrompt::scaleMenu, Opening::scaleImport, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "ChannelMenuReplug", BoundPrompt::channelMenu, Opening::channelMenu, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "GlobalLinkMenuReplug", BoundPrompt::globalLinkMenu, Opening::globalLinkMenu, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "GridCellMenuReplug", BoundPrompt::gridCellMenu, Opening::gridCellMenu, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "LibraryMenuReplug", BoundPrompt::libraryMenu, Opening::libraryMenu, Move::replug, ScriptedUserPrompts::Kind::menu },
    { "LibrarySaveOverQuestionReplug", BoundPrompt::librarySaveOverQuestion, Opening::librarySaveOver, Move::replug, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryDeleteQuestionReplug", BoundPrompt::libraryDeleteQuestion, Opening::libraryDelete, Move::replug, ScriptedUserPrompts::Kind::okCancel },
    // The moves inside the unit: another preset holding the same blocks,
    // another scene (the block on another channel there), the block's
    // channel switched (Amp 1's, beside a block with one channel). A value
    // of the block's channel is dropped after each; what acts on the
    // preset as a whole (a copy between named channels, a link to a global
    // block) or on a block with one channel (the Sonalign export) goes
    // through after a scene or channel move; what acts on the unit (a
    // global scale) or the library goes through after each; a cab goes to
    // the slot the label showed while it still shows it.
    { "SetInMultiplePresetsMenuPresetCopy", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::presetCopy, ScriptedUserPrompts::Kind::menu },
    { "SetInMultiplePresetsMenuScene", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::scene, ScriptedUserPrompts::Kind::menu },
    { "SetInMultiplePresetsMenuChannel", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::channel, ScriptedUserPrompts::Kind::menu },
    { "SetInMultiplePresetsQuestionPresetCopy", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::presetCopy, ScriptedUserPrompts::Kind::okCancel },
    { "SetInMultiplePresetsQuestionChannel", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::channel, ScriptedUserPrompts::Kind::okCancel },
    { "ChannelMenuScene", BoundPrompt::channelMenu, Opening::channelMenu, Move::scene, ScriptedUserPrompts::Kind::menu, true },
    { "ChannelMenuChannel", BoundPrompt::channelMenu, Opening::channelMenu, Move::channel, ScriptedUserPrompts::Kind::menu, true },
    { "ChannelMenuResetScene", BoundPrompt::channelMenu, Opening::channelMenuReset, Move::scene, ScriptedUserPrompts::Kind::menu },
    { "ChannelMenuResetChannel", BoundPrompt::channelMenu, Opening::channelMenuReset, Move::channel, ScriptedUserPrompts::Kind::menu },
    { "ChannelMenuCopyToAllScene", BoundPrompt::channelMenu, Opening::channelMenuCopyToAll, Move::scene, ScriptedUserPrompts::Kind::menu },
    { "ChannelMenuCopyToAllChannel", BoundPrompt::channelMenu, Opening::channelMenuCopyToAll, Move::channel, ScriptedUserPrompts::Kind::menu },
    { "ScaleImportMenuPresetCopy", BoundPrompt::scaleMenu, Opening::scaleImport, Move::presetCopy, ScriptedUserPrompts::Kind::menu, true },
    { "ScaleImportMenuScene", BoundPrompt::scaleMenu, Opening::scaleImport, Move::scene, ScriptedUserPrompts::Kind::menu, true },
    { "ScaleImportMenuChannel", BoundPrompt::scaleMenu, Opening::scaleImport, Move::channel, ScriptedUserPrompts::Kind::menu, true },
    { "ScaleImportChooserPresetCopy", BoundPrompt::scaleImportChooser, Opening::scaleImport, Move::presetCopy, ScriptedUserPrompts::Kind::openFile, true },
    { "ScaleImportChooserScene", BoundPrompt::scaleImportChooser, Opening::scaleImport, Move::scene, ScriptedUserPrompts::Kind::openFile, true },
    { "ScaleImportChooserChannel", BoundPrompt::scaleImportChooser, Opening::scaleImport, Move::channel, ScriptedUserPrompts::Kind::openFile, true },
    { "GlobalLinkMenuPresetCopy", BoundPrompt::globalLinkMenu, Opening::globalLinkMenu, Move::presetCopy, ScriptedUserPrompts::Kind::menu },
    { "GlobalLinkMenuScene", BoundPrompt::globalLinkMenu, Opening::globalLinkMenu, Move::scene, ScriptedUserPrompts::Kind::menu, true },
    { "GlobalLinkMenuChannel", BoundPrompt::globalLinkMenu, Opening::globalLinkMenu, Move::channel, ScriptedUserPrompts::Kind::menu, true },
    { "CabImportMenuPreset", BoundPrompt::cabMenu, Opening::cabImport, Move::preset, ScriptedUserPrompts::Kind::menu },
    { "CabImportMenuPresetCopy", BoundPrompt::cabMenu, Opening::cabImport, Move::presetCopy, ScriptedUserPrompts::Kind::menu, true },
    { "CabImportMenuChannel", BoundPrompt::cabMenu, Opening::cabImport, Move::channel, ScriptedUserPrompts::Kind::menu },
    { "CabImportChooserPresetCopy", BoundPrompt::cabImportChooser, Opening::cabImport, Move::presetCopy, ScriptedUserPrompts::Kind::openFile, true },
    { "CabImportChooserChannel", BoundPrompt::cabImportChooser, Opening::cabImport, Move::channel, ScriptedUserPrompts::Kind::openFile },
    { "SonalignExportQuestionPresetCopy", BoundPrompt::sonalignExportQuestion, Opening::sonalignExport, Move::presetCopy, ScriptedUserPrompts::Kind::okCancel },
    { "SonalignExportQuestionScene", BoundPrompt::sonalignExportQuestion, Opening::sonalignExport, Move::scene, ScriptedUserPrompts::Kind::okCancel, true },
    { "SonalignExportQuestionChannel", BoundPrompt::sonalignExportQuestion, Opening::sonalignExport, Move::channel, ScriptedUserPrompts::Kind::okCancel, true },
    { "LibrarySaveOverQuestionPresetCopy", BoundPrompt::librarySaveOverQuestion, Opening::librarySaveOver, Move::presetCopy, ScriptedUserPrompts::Kind::okCancel },
    { "LibrarySaveOverQuestionChannel", BoundPrompt::librarySaveOverQuestion, Opening::librarySaveOver, Move::channel, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryDeleteQuestionPresetCopy", BoundPrompt::libraryDeleteQuestion, Opening::libraryDelete, Move::presetCopy, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryDeleteQuestionScene", BoundPrompt::libraryDeleteQuestion, Opening::libraryDelete, Move::scene, ScriptedUserPrompts::Kind::okCancel },
    { "LibraryDeleteQuestionChannel", BoundPrompt::libraryDeleteQuestion, Opening::libraryDelete, Move::channel, ScriptedUserPrompts::Kind::okCancel },
    // Another scene that keeps the block on its channel keeps the place of
    // a value of that channel and of the cab slot it points at: the answer
    // goes through (the value set in the presets then chosen).
    { "SetInMultiplePresetsMenuSceneSameChannel", BoundPrompt::parameterMenu, Opening::setInMultiplePresets, Move::sceneSameChannel, ScriptedUserPrompts::Kind::menu, true },
    { "SetInMultiplePresetsQuestionSceneSameChannel", BoundPrompt::setInMultiplePresetsQuestion, Opening::setInMultiplePresets, Move::sceneSameChannel, ScriptedUserPrompts::Kind::okCancel, true },
    { "CabImportMenuSceneSameChannel", BoundPrompt::cabMenu, Opening::cabImport, Move::sceneSameChannel, ScriptedUserPrompts::Kind::menu, true },
    { "CabImportChooserSceneSameChannel", BoundPrompt::cabImportChooser, Opening::cabImport, Move::sceneSameChannel, ScriptedUserPrompts::Kind::openFile, true },
};

class EditorPromptsWhileTheUnitMoves : public EditorPromptsWhileTheUnitMovesTest,
                                       public ::testing::WithParamInterface<WalkCase>
{
protected:
    void openAndAnswer (Opening opening)
    {
        switch (opening)
        {
            case Opening::setInMultiplePresets:
            {
                startOnAmp();
                auto* knob = modifiableKnob();
                ASSERT_NE (knob, nullptr);
                prompts.answerMenu (101);
                prompts.answerOkCancel (true);
                rightPress (*knob, juce::ModifierKeys::shiftModifier);
                break;
            }
            case Opening::scaleImport:
            {
                startConnectedWithInput();
                openScalesPage();
                auto* arrow = dynamic_cast<juce::Component*> (controlFor (scaleMenuArrow));
                ASSERT_TRUE (arrow != nullptr && arrow->isShowing());
                prompts.answerMenu (2);
                prompts.answerFile (scaleFile());
                input->click (*arrow, arrow->getLocalBounds().toFloat().getCentre());
                break;
            }
            case Opening::channelMenu:
            case Opening::channelMenuReset:
            case Opening::channelMenuCopyToAll:
            {
                startOnAmp();
                const int command = opening == Opening::channelMenu        ? 2414
                                    : opening == Opening::channelMenuReset ? 1208
                                                                           : 2511;
                prompts.answerMenu (command);
                editor().showHeaderMenu (editor().getChannelArrow());
                chooseCommandOfLastMenu (command);
                break;
            }
            case Opening::globalLinkMenu:
            {
                startOnAmp();
                auto* link = editor().getGlobalBlockCtrl();
                ASSERT_TRUE (link != nullptr && link->isShowing() && link->getValueLabel() != nullptr);
                prompts.answerMenu (GlobalBlockCtrl::commandLoad);
                input->click (*link->getValueLabel(), link->getValueLabel()->getLocalBounds().toFloat().getCentre());
                break;
            }
            case Opening::gridCellMenu:
            {
                startOnAmp();
                auto* grid = window().getContent()->getGrid();
                int row = 0, column = 0;
                ASSERT_TRUE (grid->getSelectedCell (row, column));
                auto* cell = grid->getCell (row, column);
                ASSERT_NE (cell, nullptr);
                prompts.answerMenu (1203);
                rightPress (*cell, {});
                chooseCommandOfLastMenu (1203);
                break;
            }
            case Opening::cabImport:
            {
                startOnCab();
                auto* label = cabLabel();
                ASSERT_NE (label, nullptr);
                prompts.answerMenu (CabNameLabel::importItem);
                prompts.answerFile (irFile());
                rightPress (*label, {});
                break;
            }
            case Opening::cabExport:
            {
                startOnCab();
                auto* label = cabLabel();
                ASSERT_NE (label, nullptr);
                prompts.answerMenu (CabNameLabel::exportItem);
                prompts.answerFile (exportFile());
                rightPress (*label, {});
                break;
            }
            case Opening::sonalignExport:
            {
                startOnSonalign();
                auto* button = dynamic_cast<juce::Component*> (controlFor (sonalignExportButton));
                ASSERT_NE (button, nullptr);
                prompts.answerOkCancel (true);
                input->click (*button, button->getLocalBounds().toFloat().getCentre());
                break;
            }
            case Opening::libraryMenu:
                startOnAmp();
                ASSERT_TRUE (editor().getLibraryArrow() != nullptr && editor().getLibraryArrow()->isShowing());
                prompts.answerMenu (1700);
                editor().showHeaderMenu (editor().getLibraryArrow());
                chooseCommandOfLastMenu (1700);
                break;
            case Opening::librarySaveOver:
                startOnAmpWithLibraryEntry();
                ASSERT_FALSE (HasFatalFailure());
                openLibraryDialog (1701);
                ASSERT_FALSE (HasFatalFailure());
                ASSERT_EQ (libraryDialog().getName(), libraryEntryName);
                prompts.answerOkCancel (true);
                libraryDialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                break;
            case Opening::libraryDelete:
                startOnAmpWithLibraryEntry();
                ASSERT_FALSE (HasFatalFailure());
                prompts.answerOkCancel (true);
                target().performFromMenu (1703);
                break;
        }
    }

    // What the case's own prompt would have left: a cab exported to a file
    // is the one its menu was opened on; no library name dialog opened for
    // a block no longer shown; an import or export the user chose and that
    // was dropped is told.
    void expectCaseResult (const WalkCase& c)
    {
        const auto opening = c.opening;
        const auto* what = c.name;
        // The unit's going is told by the prompt itself, for every prompt
        // alike; a move the prompt outlasts by its own words.
        if ((c.move == Move::unplug || c.move == Move::replug)
            && (opening == Opening::sonalignExport || opening == Opening::cabImport
                || (opening == Opening::cabExport && c.actDuring == ScriptedUserPrompts::Kind::menu)))
        {
            EXPECT_TRUE (promptShownContaining (c.move == Move::unplug ? "The unit went offline while"
                                                                       : "The unit was unplugged and connected again while"))
                << what << ": " << promptTexts().joinIntoString (" | ");
        }
        else if (opening == Opening::sonalignExport || (opening == Opening::cabExport && c.move == Move::scene))
        {
            EXPECT_TRUE (promptShownContaining ("Nothing was exported.")) << what;
        }
        else if (opening == Opening::cabImport)
        {
            EXPECT_TRUE (promptShownContaining ("Nothing was imported.")) << what;
        }
        if (opening == Opening::cabExport && c.actDuring == ScriptedUserPrompts::Kind::saveFile)
        {
            // The cab was read before its chooser opened: the file takes it,
            // with or without the unit.
            EXPECT_TRUE (exportFile().existsAsFile()) << what;
        }
        if (opening == Opening::cabExport && exportFile().existsAsFile())
        {
            juce::MemoryBlock written, decoded;
            ASSERT_TRUE (exportFile().loadFileAsData (written));
            juce::String name;
            ASSERT_TRUE (decodeSysExDump (written, decoded)) << what;
            readIrName (decoded, name);
            EXPECT_EQ (name.trim(), askedCab) << what;
        }
        if (opening == Opening::librarySaveOver)
        {
            // Overwritten with the block as it was read, as the channel the
            // user saw when saving it.
            auto* entry = library().findByName (BlockType::amp, libraryEntryName);
            ASSERT_NE (entry, nullptr) << what;
            int32_t channel = -1;
            EXPECT_TRUE (entry->getChannelState (channel)) << what;
            EXPECT_EQ (channel, savedChannel) << what;
            EXPECT_EQ (library().getNumEntries(), 1) << what;
        }
        if (opening == Opening::librarySaveOver || opening == Opening::libraryDelete)
        {
            // The library is not the unit: whatever the unit did, the answer
            // acted, and nothing says it was dropped.
            EXPECT_FALSE (promptShownContaining ("nothing was changed.")) << what << ": " << promptTexts().joinIntoString (" | ");
        }
        if (opening == Opening::libraryDelete)
        {
            // The entry the question named is gone, and only it.
            EXPECT_EQ (library().findByName (BlockType::amp, libraryEntryName), nullptr) << what;
            EXPECT_EQ (library().getNumEntries(), 0) << what;
        }
        if (opening == Opening::libraryMenu)
        {
            auto* dialog = window().getContent()->getBlockLibrarySaveDlg();
            EXPECT_TRUE (dialog == nullptr || ! dialog->isVisible()) << what;
        }
    }
};
} // namespace

TEST_P (EditorPromptsWhileTheUnitMoves, NothingReachesTheBlockChannelOrPresetShownAfterwards)
{
    const auto& c = GetParam();
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (c.actDuring, [&] { moveUnit (c.move); });
        openAndAnswer (c.opening);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }, 5000));
        testsupport::pumpPending();
    }
    if (c.acts)
    {
        if (c.opening == Opening::setInMultiplePresets)
        {
            // The presets to set the value in are chosen: it goes there.
            auto& picker = *window().getContent()->getPicker();
            ASSERT_TRUE (pollUntil ([&] { return picker.isVisible() && picker.getNumItems() > 3; }, 60000))
                << c.name << ": no presets offered: " << promptTexts().joinIntoString (" | ");
            picker.setResultPicked ({ 3 });
        }
        // What was answered reached the unit, and nothing says it was dropped.
        EXPECT_TRUE (pollUntil ([&] { return somethingReachedTheUnit(); }, 60000)) << c.name << ": nothing reached the unit";
        waitIdle();
        for (const char* dropped : { "nothing was changed.", "Nothing was imported.", "Nothing was exported." })
            EXPECT_FALSE (promptShownContaining (dropped)) << c.name << ": " << promptTexts().joinIntoString (" | ");
        return;
    }
    expectNothingWritten (c.name);
    expectCaseResult (c);
}

INSTANTIATE_TEST_SUITE_P (EveryPrompt, EditorPromptsWhileTheUnitMoves, ::testing::ValuesIn (walkCases),
                          [] (const ::testing::TestParamInfo<WalkCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The page's prompts whose answer was given while their page went (rebuilt
// for another preset, another block chosen), while a library load began or
// while the unit went away, and an export whose page went while the unit
// was still read; and the performance view's question whether to overwrite
// a library entry, answered after the entry was deleted or after the block
// editor's save took the shared name dialog over: what the user confirmed
// reaches the slot, entry or file it was confirmed for, or the user is told
// once that nothing was done.
namespace
{
enum class Outlasted
{
    namDrop,           // a NAM model file dropped on the player's model list, "Install to slot N?"
    librarySaveOver,   // Save As under a taken name, the question whether to overwrite the entry
    cabExportRead,     // Export Cab chosen, the unit still sending the IR
    cabExportFails,    // Export Cab chosen, the unit never sends the IR
    performSaveOver    // the performance view's Save to library... under a taken name, the same question
};

enum class Meanwhile
{
    presetMove,   // the unit moves to a preset without the block: the page is rebuilt
    otherBlock,   // another block is chosen in the grid: the page is rebuilt
    libraryLoad,  // a block library load begins
    unplug,       // the unit goes away
    entryDeleted, // the library entry asked about is deleted with its file
    editorSave,   // the block editor's Save As, asked for before, takes the shared name dialog
    unitMove      // the unit makes the case's move of the shared list (a scene, a channel,
                  // a copy of the preset, a re-plug...)
};

struct OutlastCase
{
    const char* name;
    BoundPrompt prompt;
    Outlasted opening;
    Meanwhile meanwhile;
    std::optional<Move> move = std::nullopt; // the move, for Meanwhile::unitMove
};

const OutlastCase outlastCases[] = {
    { "NamDropQuestionPresetMove", BoundPrompt::namDropQuestion, Outlasted::namDrop, Meanwhile::presetMove },
    { "NamDropQuestionUnplug", BoundPrompt::namDropQuestion, Outlasted::namDrop, Meanwhile::unplug },
    { "LibrarySaveOverQuestionLoad", BoundPrompt::librarySaveOverQuestion, Outlasted::librarySaveOver, Meanwhile::libraryLoad },
    { "CabExportReadOtherBlock", BoundPrompt::cabExportChooser, Outlasted::cabExportRead, Meanwhile::otherBlock },
    { "CabExportReadUnplug", BoundPrompt::cabExportChooser, Outlasted::cabExportRead, Meanwhile::unplug },
    { "CabExportFailsOtherBlock", BoundPrompt::cabExportChooser, Outlasted::cabExportFails, Meanwhile::otherBlock },
    { "PerformSaveOverQuestionEntryDeleted", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::entryDeleted },
    { "PerformSaveOverQuestionEditorSave", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::editorSave },
    // The NAM model goes to the slot the box named, a slot of the unit as a
    // whole: a move inside the unit leaves it; a re-plug drops the answer.
    { "NamDropQuestionReplug", BoundPrompt::namDropQuestion, Outlasted::namDrop, Meanwhile::unitMove, Move::replug },
    { "NamDropQuestionPresetCopy", BoundPrompt::namDropQuestion, Outlasted::namDrop, Meanwhile::unitMove, Move::presetCopy },
    { "NamDropQuestionScene", BoundPrompt::namDropQuestion, Outlasted::namDrop, Meanwhile::unitMove, Move::scene },
    { "NamDropQuestionChannel", BoundPrompt::namDropQuestion, Outlasted::namDrop, Meanwhile::unitMove, Move::channel },
    // The library entry takes the block read before the question: no unit
    // is used after, whatever the unit does.
    { "PerformSaveOverQuestionUnplug", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::unitMove, Move::unplug },
    { "PerformSaveOverQuestionReplug", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::unitMove, Move::replug },
    { "PerformSaveOverQuestionPreset", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::unitMove, Move::preset },
    { "PerformSaveOverQuestionPresetCopy", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::unitMove, Move::presetCopy },
    { "PerformSaveOverQuestionScene", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::unitMove, Move::scene },
    { "PerformSaveOverQuestionChannel", BoundPrompt::performSaveOverQuestion, Outlasted::performSaveOver, Meanwhile::unitMove, Move::channel },
};

const juce::String performEntryName ("Walk Set");

constexpr uint16_t namPlayer1 = EffectId::firstNamPlayer;
constexpr int askedNamSlot = 10;
const juce::String namNotInstalled ("The NAM model was not installed.");
const juce::String cabNotExported ("Nothing was exported.");

class EditorPromptsWhileThePageGoes : public EditorPromptsWhileTheUnitMovesTest,
                                      public ::testing::WithParamInterface<OutlastCase>
{
protected:

    void happen (Meanwhile meanwhile, std::optional<Move> move = std::nullopt)
    {
        switch (meanwhile)
        {
            case Meanwhile::unitMove:
                ASSERT_TRUE (move.has_value());
                unitMakes (*move, editor().getEffectId());
                break;
            case Meanwhile::presetMove:
                moveUnit (Move::preset);
                break;
            case Meanwhile::otherBlock:
            {
                juce::Component::SafePointer<juce::Component> label (cabLabel());
                editor().selectBlock (amp1, true);
                EXPECT_TRUE (pumpEditor ([&] { return label == nullptr; }));
                break;
            }
            case Meanwhile::libraryLoad:
                EXPECT_TRUE (load != nullptr && load->begin());
                break;
            case Meanwhile::unplug:
                unplugUnit();
                break;
            case Meanwhile::entryDeleted:
            {
                auto* entry = library().findByName (performanceType, performEntryName);
                EXPECT_TRUE (entry != nullptr && library().deleteBlockFile (entry->uuid, true));
                break;
            }
            case Meanwhile::editorSave:
                // The block editor's read of Amp 1 answered: its Save As
                // names the dialog's new listener.
                target().performFromMenu (1701);
                EXPECT_TRUE (pollEditor ([&] {
                    return libraryDialog().isVisible()
                           && libraryDialog().getListener() != static_cast<BlockLibrarySaveDlg::Listener*> (&perform());
                }));
                break;
        }
    }

    bool namSlotHoldsModel (int slot)
    {
        return onUnit ([slot] (SimUnitState& s) {
            std::vector<uint32_t> words;
            return s.nam.read (0, slot, s.identity, words) && (words[7] & 0xFF000000u) == SimNamStore::formatMarker;
        });
    }

    juce::File namFile()
    {
        const auto json = namtest::toJson (namtest::typicalFile());
        auto file = root().getChildFile ("drops").getChildFile ("Crunch.nam");
        file.getParentDirectory().createDirectory();
        file.replaceWithData (json.data(), json.size());
        return file;
    }

    int countShownContaining (const juce::String& part) const
    {
        int n = 0;
        for (const auto& text : prompts.getShownTexts())
            n += text.contains (part) ? 1 : 0;
        return n;
    }

    std::unique_ptr<testsupport::HeldLibraryLoad> load;
};
} // namespace

TEST_P (EditorPromptsWhileThePageGoes, WhatWasConfirmedReachesItsOwnPlaceOrTheUserIsTold)
{
    const auto& c = GetParam();
    const auto what = c.name;
    switch (c.opening)
    {
        case Outlasted::namDrop:
        {
            makeUnit (SimIdentity { 16, 33, 0, false, true });
            ASSERT_TRUE (onUnit ([] (SimUnitState& s) { return s.nam.seedDemoModels (s.identity); }));
            ASSERT_TRUE (putInPreset (namPlayer1));
            setOnUnit (namPlayer1, 0, (float) askedNamSlot);
            startConnectedWithInput();
            ASSERT_TRUE (manager()->refreshNamModels());
            waitIdle();
            show (namPlayer1);
            NamModelDropdown* dropDown = nullptr;
            ASSERT_TRUE (pollEditor ([&] {
                dropDown = dynamic_cast<NamModelDropdown*> (controlFor (0));
                return dropDown != nullptr && dropDown->isShowing() && dropDown->getTargetSlot() == askedNamSlot;
            }));
            ASSERT_FALSE (namSlotHoldsModel (askedNamSlot));
            waitIdle();

            testsupport::ActingPrompts acting (prompts);
            acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] { happen (c.meanwhile, c.move); });
            prompts.answerOkCancel (true);
            const auto file = namFile().getFullPathName();
            dropDown->fileDragEnter ({ file }, 5, 5);
            dropDown->filesDropped ({ file }, 5, 5);
            ASSERT_TRUE (acting.hasActed()) << what;
            testsupport::pumpPending();
            if (c.meanwhile == Meanwhile::unplug || c.move == Move::replug)
            {
                // Nothing was sent: the question dropped its answer, and
                // said so once.
                runTicks (5);
                EXPECT_EQ (countShownContaining (c.move == Move::replug ? "The unit was unplugged and connected again while"
                                                                        : "The unit went offline while"),
                           1)
                    << what << ": " << promptTexts().joinIntoString ("|");
                EXPECT_EQ (countShownContaining (namNotInstalled), 0) << what;
                EXPECT_FALSE (promptShownContaining ("busy")) << what;
                EXPECT_FALSE (namSlotHoldsModel (askedNamSlot)) << what;
            }
            else
            {
                // The slot the box named takes the model, though the page
                // that asked is gone.
                EXPECT_TRUE (pollUntil ([&] { return namSlotHoldsModel (askedNamSlot); }, 60000)) << what;
                waitIdle();
                EXPECT_EQ (countShownContaining (namNotInstalled), 0) << what;
            }
            break;
        }
        case Outlasted::librarySaveOver:
        {
            startOnAmpWithLibraryEntry();
            ASSERT_FALSE (HasFatalFailure());
            auto* entry = library().findByName (BlockType::amp, libraryEntryName);
            ASSERT_NE (entry, nullptr);
            const juce::File entryFile (entry->filePath);
            juce::MemoryBlock fileBefore;
            ASSERT_TRUE (entryFile.loadFileAsData (fileBefore));
            openLibraryDialog (1701);
            ASSERT_FALSE (HasFatalFailure());
            ASSERT_EQ (libraryDialog().getName(), libraryEntryName);

            load = std::make_unique<testsupport::HeldLibraryLoad> (library());
            {
                testsupport::ActingPrompts acting (prompts);
                acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] { happen (c.meanwhile, c.move); });
                prompts.clearShown();
                prompts.answerOkCancel (true);
                libraryDialog().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                ASSERT_TRUE (acting.hasActed()) << what;
            }
            testsupport::pumpPending();
            // Refused for the load, before anything changed: the dialog
            // keeps the name for another try.
            EXPECT_EQ (countShownContaining (BlockLibraryManager::libraryBusyText), 1)
                << what << ": " << promptTexts().joinIntoString ("|");
            EXPECT_FALSE (promptShownContaining (BlockLibraryManager::writeFailedText)) << what;
            EXPECT_TRUE (libraryDialog().isVisible()) << what;
            libraryDialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            load->letGo();
            testsupport::pumpPending();

            // The entry's file is as it was, and the load read it back.
            juce::MemoryBlock fileNow;
            ASSERT_TRUE (entryFile.loadFileAsData (fileNow));
            EXPECT_EQ (fileNow, fileBefore) << what;
            EXPECT_NE (library().findByName (BlockType::amp, libraryEntryName), nullptr) << what;
            break;
        }
        case Outlasted::performSaveOver:
        {
            startOnAmp();
            ASSERT_FALSE (HasFatalFailure());
            openPerformView();
            ASSERT_FALSE (HasFatalFailure());
            savePerformEntry (performEntryName);
            ASSERT_FALSE (HasFatalFailure());
            const juce::File entryFile (library().findByEntryId (performEntryId)->filePath);
            ASSERT_TRUE (entryFile.existsAsFile());
            waitIdle();

            // Saved again under the same name: the question whether to
            // overwrite the entry, the block read for it taken.
            startPerformSave();
            ASSERT_FALSE (HasFatalFailure());
            juce::MemoryBlock asked;
            ASSERT_TRUE (perform().getPendingBlock()->getFirstMessage (asked));
            libraryDialog().getNameEditor()->setText (performEntryName, false);
            {
                testsupport::ActingPrompts acting (prompts);
                acting.actDuringNext (ScriptedUserPrompts::Kind::okCancel, [&] { happen (c.meanwhile, c.move); });
                prompts.clearShown();
                prompts.answerOkCancel (true);
                perform().saveRequested();
                ASSERT_TRUE (acting.hasActed()) << what;
            }
            testsupport::pumpPending();
            EXPECT_FALSE (promptShownContaining (BlockLibraryManager::writeFailedText)) << what;
            auto* dialogListener = libraryDialog().getListener();
            if (c.meanwhile == Meanwhile::entryDeleted)
            {
                // The entry is not made again: nothing is saved, said once,
                // and the dialog keeps the name and block for another try.
                EXPECT_EQ (countShownContaining (PerformCtrlsPanel::entryGoneText()), 1)
                    << what << ": " << promptTexts().joinIntoString ("|");
                EXPECT_EQ (library().findByName (performanceType, performEntryName), nullptr) << what;
                EXPECT_FALSE (entryFile.existsAsFile()) << what;
                EXPECT_TRUE (libraryDialog().isVisible()) << what;
                EXPECT_EQ (dialogListener, static_cast<BlockLibrarySaveDlg::Listener*> (&perform())) << what;
                EXPECT_NE (perform().getPendingBlock(), nullptr) << what;
                libraryDialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            }
            else
            {
                // What was confirmed is saved (the block read needs no
                // unit, whatever the unit did meanwhile): the entry of that
                // name takes the block read for the question, in its file,
                // and nothing says an answer was dropped.
                EXPECT_EQ (countShownContaining (PerformCtrlsPanel::entryGoneText()), 0) << what;
                EXPECT_FALSE (promptShownContaining ("was open: nothing was changed.")) << what << ": " << promptTexts().joinIntoString ("|");
                auto* entry = library().findByName (performanceType, performEntryName);
                ASSERT_NE (entry, nullptr) << what;
                EXPECT_EQ (entry->getEntryId(), performEntryId) << what;
                juce::MemoryBlock held;
                ASSERT_TRUE (entry->getFirstMessage (held));
                EXPECT_EQ (held, asked) << what;
                EXPECT_TRUE (library().isEntrySaved (performEntryId)) << what;
                if (c.meanwhile == Meanwhile::unitMove)
                    break;
                // The dialog the block editor took over stays open for the
                // editor's own save.
                EXPECT_TRUE (libraryDialog().isVisible()) << what;
                EXPECT_NE (dialogListener, nullptr) << what;
                EXPECT_NE (dialogListener, static_cast<BlockLibrarySaveDlg::Listener*> (&perform())) << what;
                libraryDialog().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
                EXPECT_FALSE (libraryDialog().isVisible()) << what;
            }
            break;
        }
        case Outlasted::cabExportRead:
        {
            startOnCab();
            ASSERT_FALSE (HasFatalFailure());
            auto* label = cabLabel();
            ASSERT_NE (label, nullptr);
            // The unit holds its answer to the IR's read back.
            unit->setHeldReplies (CabDumpFunction::getUserCab, true);
            prompts.answerMenu (CabNameLabel::exportItem);
            prompts.answerFile (exportFile());
            rightPress (*label, {});
            ASSERT_TRUE (pumpEditor ([&] { return unit->countReceived (CabDumpFunction::getUserCab) > 0; })) << what;
            happen (c.meanwhile);
            unit->setHeldReplies (CabDumpFunction::getUserCab, false);
            if (c.meanwhile == Meanwhile::unplug)
            {
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return countShownContaining (cabNotExported) > 0; }, 20000))
                    << what << ": " << promptTexts().joinIntoString ("|");
                runTicks (5);
                EXPECT_EQ (countShownContaining (cabNotExported), 1) << what;
                EXPECT_FALSE (exportFile().existsAsFile()) << what;
            }
            else
            {
                // The chooser comes, and the file takes the cab asked for.
                ASSERT_TRUE (testsupport::pumpUntil ([&] { return exportFile().existsAsFile(); }, 20000))
                    << what << ": " << promptTexts().joinIntoString ("|");
                juce::MemoryBlock written, decoded;
                ASSERT_TRUE (exportFile().loadFileAsData (written));
                ASSERT_TRUE (decodeSysExDump (written, decoded)) << what;
                juce::String name;
                readIrName (decoded, name);
                EXPECT_EQ (name.trim(), askedCab) << what;
            }
            break;
        }
        case Outlasted::cabExportFails:
        {
            // The export's read fails after its page was rebuilt: the user
            // is told once, by the failed export, not a second time by what
            // waited for it in the label's place.
            startOnCab();
            ASSERT_FALSE (HasFatalFailure());
            auto* label = cabLabel();
            ASSERT_NE (label, nullptr);
            unit->setSilentFunction (CabDumpFunction::getUserCab, true);
            prompts.answerMenu (CabNameLabel::exportItem);
            prompts.answerFile (exportFile());
            rightPress (*label, {});
            ASSERT_TRUE (pumpEditor ([&] { return unit->countReceived (CabDumpFunction::getUserCab) > 0; })) << what;
            happen (c.meanwhile);
            prompts.clearShown();
            ASSERT_TRUE (pollUntil ([&] { return ! manager()->getOperation (OperationId::exportUserCab).isRunning(); }, 60000))
                << what;
            unit->setSilentFunction (CabDumpFunction::getUserCab, false);
            runTicks (5);
            testsupport::pumpPending();
            runTicks (5);
            EXPECT_EQ (prompts.getShownTexts().size(), 1) << what << ": " << promptTexts().joinIntoString ("|");
            EXPECT_FALSE (exportFile().existsAsFile()) << what;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (EveryPrompt, EditorPromptsWhileThePageGoes, ::testing::ValuesIn (outlastCases),
                          [] (const ::testing::TestParamInfo<OutlastCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The prompts of the control strip, the grid's cell menu, the scene manager
// and the performance view, and values and names typed while the unit moves:
// each takes its preset, scene, channel and block when it opens. The unit
// moves (or goes away) while it is open or being typed into, the user then
// answers or presses Return as if nothing had happened: nothing is sent, to
// the place shown now or anywhere, and one message says that nothing was
// changed.
namespace
{
enum class PanelOpening
{
    stripCopyToAll,        // the strip's scene menu, Copy current scene to ALL
    stripCopyToScene,      // the same, Copy current scene to Scene 8
    stripSwap,             // the same, Swap current scene with Scene 8
    stripSaveToNew,        // the strip's save menu, Save to New Preset Number...
    stripPresetNameTyped,  // a preset name typed into the strip's field, then Return
    stripSceneNameTyped,   // a scene name typed into the strip's field, then Return
    gridResetChannel,      // the grid cell's menu, Reset Current Channel
    gridBypass,            // the same, Bypass/Engage
    gridNextChannel,       // the same, Next Channel
    gridMoveRow,           // Move Row Up on the selected cell, its question
    replacePreset,         // a slot picked for Save To, the question whether to replace it
    clearPreset,           // Clear Preset, its question
    unlinkAll,             // Unlink All Global Blocks, its question
    nextPresetEdited,      // Next Preset with the preset edited, the question whether to change preset
    stripPresetTyped,      // a preset number typed into the strip's field, the same question
    typedValue,            // a value typed into a knob's field, then Return
    valueMenu,             // another item chosen from a drop-down's menu
    presetSceneList,       // Create Preset-Scene List with the preset edited, its question
    sceneRowCopyToAll,     // a scene row's menu, Copy to ALL
    sceneRowSwap,          // the same, Swap with Scene 8
    sceneRowAllBypass,     // the same, All Blocks > Bypass
    sceneRowAllChannel,    // the same, All Blocks > Set to Ch. B
    sceneColumnBypass,     // a block column's menu, Bypass in All Scenes
    sceneColumnChannel,    // the same, Channel B in All Scenes
    sceneClearNames,       // the names arrow's menu, Clear All Names
    sceneNameTyped,        // a scene name typed into its row, then Return
    performClearPerPreset, // the performance view's Clear Per-Preset question
    performLoadFromLibrary,// its library menu, Load from library > an entry
    performLabelTyped,     // a per-preset slot's label typed, then Return
    headerPresetNameTyped, // the block editor header's preset name typed, then Return
    headerSceneNameTyped,  // the block editor header's name of scene 2 typed, then Return
    performClearGlobal,    // the performance view's Clear Global question
    performGlobalLabelTyped,// a global slot's label typed, then Return
    sceneRowChannelChoice  // a scene row's channel drop-down for the first column, channel D chosen
};

struct PanelWalkCase
{
    const char* name;
    BoundPrompt prompt;
    PanelOpening opening;
    Move shift;
    // The move leaves the place the prompt or field acts on as it was (a
    // preset-wide name after another scene or channel, the scene's name
    // after another channel): what was answered or typed reaches the unit,
    // and nothing is said.
    bool acts = false;
};

const PanelWalkCase panelWalkCases[] = {
    { "StripSceneMenuCopyToAllScene", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToAll, Move::scene },
    { "StripSceneMenuCopyToAllPreset", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToAll, Move::presetCopy },
    { "StripSceneMenuCopyToAllDisconnect", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToAll, Move::unplug },
    { "StripSceneMenuCopyToSceneScene", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToScene, Move::scene },
    { "StripSceneMenuSwapScene", BoundPrompt::stripSceneMenu, PanelOpening::stripSwap, Move::scene },
    { "StripSceneMenuSwapPreset", BoundPrompt::stripSceneMenu, PanelOpening::stripSwap, Move::presetCopy },
    { "StripSaveMenuSaveToNewPreset", BoundPrompt::stripSaveMenu, PanelOpening::stripSaveToNew, Move::presetCopy },
    { "StripPresetNameTypedPreset", BoundPrompt::stripPresetNameField, PanelOpening::stripPresetNameTyped, Move::presetCopy },
    { "StripPresetNameTypedDisconnect", BoundPrompt::stripPresetNameField, PanelOpening::stripPresetNameTyped, Move::unplug },
    { "StripSceneNameTypedScene", BoundPrompt::stripSceneNameField, PanelOpening::stripSceneNameTyped, Move::scene },
    { "GridCellResetChannelScene", BoundPrompt::gridCellMenu, PanelOpening::gridResetChannel, Move::scene },
    { "GridCellBypassScene", BoundPrompt::gridCellMenu, PanelOpening::gridBypass, Move::scene },
    { "GridCellNextChannelScene", BoundPrompt::gridCellMenu, PanelOpening::gridNextChannel, Move::scene },
    { "GridMoveRowQuestionPreset", BoundPrompt::gridMoveQuestion, PanelOpening::gridMoveRow, Move::presetCopy },
    { "GridMoveRowQuestionDisconnect", BoundPrompt::gridMoveQuestion, PanelOpening::gridMoveRow, Move::unplug },
    { "ReplacePresetQuestionPreset", BoundPrompt::replacePresetQuestion, PanelOpening::replacePreset, Move::presetCopy },
    { "ReplacePresetQuestionDisconnect", BoundPrompt::replacePresetQuestion, PanelOpening::replacePreset, Move::unplug },
    { "ClearPresetQuestionPreset", BoundPrompt::clearPresetQuestion, PanelOpening::clearPreset, Move::presetCopy },
    { "ClearPresetQuestionDisconnect", BoundPrompt::clearPresetQuestion, PanelOpening::clearPreset, Move::unplug },
    { "UnlinkAllQuestionPreset", BoundPrompt::unlinkAllQuestion, PanelOpening::unlinkAll, Move::presetCopy },
    { "ChangePresetQuestionPreset", BoundPrompt::changePresetQuestion, PanelOpening::nextPresetEdited, Move::presetCopy },
    { "ChangePresetQuestionDisconnect", BoundPrompt::changePresetQuestion, PanelOpening::nextPresetEdited, Move::unplug },
    { "ChangePresetQuestionTypedPreset", BoundPrompt::changePresetQuestion, PanelOpening::stripPresetTyped, Move::presetCopy },
    { "GridCellResetChannelDisconnect", BoundPrompt::gridCellMenu, PanelOpening::gridResetChannel, Move::unplug },
    { "TypedValueScene", BoundPrompt::valueField, PanelOpening::typedValue, Move::scene },
    { "TypedValuePresetCopy", BoundPrompt::valueField, PanelOpening::typedValue, Move::presetCopy },
    { "ValueMenuScene", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::scene },
    { "ValueMenuPresetCopy", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::presetCopy },
    { "ValueMenuPreset", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::preset },
    { "ValueMenuDisconnect", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::unplug },
    { "PresetSceneListQuestionPreset", BoundPrompt::presetSceneListQuestion, PanelOpening::presetSceneList, Move::presetCopy },
    { "PresetSceneListQuestionDisconnect", BoundPrompt::presetSceneListQuestion, PanelOpening::presetSceneList, Move::unplug },
    { "SceneRowCopyToAllPreset", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowCopyToAll, Move::presetCopy },
    { "SceneRowCopyToAllDisconnect", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowCopyToAll, Move::unplug },
    { "SceneRowSwapPreset", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowSwap, Move::presetCopy },
    { "SceneRowAllBlocksBypassPreset", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowAllBypass, Move::presetCopy },
    { "SceneRowAllBlocksChannelPreset", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowAllChannel, Move::presetCopy },
    { "SceneColumnBypassPreset", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnBypass, Move::presetCopy },
    { "SceneColumnChannelPreset", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnChannel, Move::presetCopy },
    { "SceneClearAllNamesPreset", BoundPrompt::sceneNamesMenu, PanelOpening::sceneClearNames, Move::presetCopy },
    { "SceneNameTypedPreset", BoundPrompt::sceneNameField, PanelOpening::sceneNameTyped, Move::presetCopy },
    { "PerformClearPerPresetPreset", BoundPrompt::performClearQuestion, PanelOpening::performClearPerPreset, Move::presetCopy },
    { "PerformClearPerPresetDisconnect", BoundPrompt::performClearQuestion, PanelOpening::performClearPerPreset, Move::unplug },
    { "PerformLoadFromLibraryPreset", BoundPrompt::performLibraryMenu, PanelOpening::performLoadFromLibrary, Move::presetCopy },
    { "PerformLabelTypedPreset", BoundPrompt::performLabelField, PanelOpening::performLabelTyped, Move::presetCopy },
    { "StripSaveMenuSaveToNewDisconnect", BoundPrompt::stripSaveMenu, PanelOpening::stripSaveToNew, Move::unplug },
    { "StripSceneNameTypedDisconnect", BoundPrompt::stripSceneNameField, PanelOpening::stripSceneNameTyped, Move::unplug },
    { "UnlinkAllQuestionDisconnect", BoundPrompt::unlinkAllQuestion, PanelOpening::unlinkAll, Move::unplug },
    { "TypedValueDisconnect", BoundPrompt::valueField, PanelOpening::typedValue, Move::unplug },
    { "SceneRowSwapDisconnect", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowSwap, Move::unplug },
    { "SceneColumnBypassDisconnect", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnBypass, Move::unplug },
    { "SceneClearAllNamesDisconnect", BoundPrompt::sceneNamesMenu, PanelOpening::sceneClearNames, Move::unplug },
    { "SceneNameTypedDisconnect", BoundPrompt::sceneNameField, PanelOpening::sceneNameTyped, Move::unplug },
    { "PerformLoadFromLibraryDisconnect", BoundPrompt::performLibraryMenu, PanelOpening::performLoadFromLibrary, Move::unplug },
    { "PerformLabelTypedDisconnect", BoundPrompt::performLabelField, PanelOpening::performLabelTyped, Move::unplug },
    // The strip's scene and save menus, the grid cell's menu and the preset
    // questions under the moves inside the preset, and to a preset without
    // the block: a preset-wide answer, and one about the scene (the strip's
    // scene commands, a block's bypass in the scene) after only a channel
    // change, still acts.
    { "StripSceneMenuCopyToAllEmptyPreset", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToAll, Move::preset },
    { "StripSceneMenuCopyToAllChannel", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToAll, Move::channel, true },
    { "StripSaveMenuSaveToNewEmptyPreset", BoundPrompt::stripSaveMenu, PanelOpening::stripSaveToNew, Move::preset },
    { "StripSaveMenuSaveToNewScene", BoundPrompt::stripSaveMenu, PanelOpening::stripSaveToNew, Move::scene, true },
    { "StripSaveMenuSaveToNewChannel", BoundPrompt::stripSaveMenu, PanelOpening::stripSaveToNew, Move::channel, true },
    { "GridCellResetChannelChannel", BoundPrompt::gridCellMenu, PanelOpening::gridResetChannel, Move::channel },
    { "GridCellNextChannelChannel", BoundPrompt::gridCellMenu, PanelOpening::gridNextChannel, Move::channel },
    { "GridCellBypassChannel", BoundPrompt::gridCellMenu, PanelOpening::gridBypass, Move::channel, true },
    { "GridMoveRowQuestionEmptyPreset", BoundPrompt::gridMoveQuestion, PanelOpening::gridMoveRow, Move::preset },
    { "GridMoveRowQuestionScene", BoundPrompt::gridMoveQuestion, PanelOpening::gridMoveRow, Move::scene, true },
    { "GridMoveRowQuestionChannel", BoundPrompt::gridMoveQuestion, PanelOpening::gridMoveRow, Move::channel, true },
    { "ReplacePresetQuestionEmptyPreset", BoundPrompt::replacePresetQuestion, PanelOpening::replacePreset, Move::preset },
    { "ReplacePresetQuestionScene", BoundPrompt::replacePresetQuestion, PanelOpening::replacePreset, Move::scene, true },
    { "ReplacePresetQuestionChannel", BoundPrompt::replacePresetQuestion, PanelOpening::replacePreset, Move::channel, true },
    { "ClearPresetQuestionEmptyPreset", BoundPrompt::clearPresetQuestion, PanelOpening::clearPreset, Move::preset },
    { "ClearPresetQuestionScene", BoundPrompt::clearPresetQuestion, PanelOpening::clearPreset, Move::scene, true },
    { "ClearPresetQuestionChannel", BoundPrompt::clearPresetQuestion, PanelOpening::clearPreset, Move::channel, true },
    { "UnlinkAllQuestionEmptyPreset", BoundPrompt::unlinkAllQuestion, PanelOpening::unlinkAll, Move::preset },
    { "UnlinkAllQuestionScene", BoundPrompt::unlinkAllQuestion, PanelOpening::unlinkAll, Move::scene, true },
    { "UnlinkAllQuestionChannel", BoundPrompt::unlinkAllQuestion, PanelOpening::unlinkAll, Move::channel, true },
    { "ChangePresetQuestionEmptyPreset", BoundPrompt::changePresetQuestion, PanelOpening::nextPresetEdited, Move::preset },
    { "ChangePresetQuestionScene", BoundPrompt::changePresetQuestion, PanelOpening::nextPresetEdited, Move::scene, true },
    { "ChangePresetQuestionChannel", BoundPrompt::changePresetQuestion, PanelOpening::nextPresetEdited, Move::channel, true },
    { "PresetSceneListQuestionEmptyPreset", BoundPrompt::presetSceneListQuestion, PanelOpening::presetSceneList, Move::preset },
    { "PresetSceneListQuestionScene", BoundPrompt::presetSceneListQuestion, PanelOpening::presetSceneList, Move::scene, true },
    { "PresetSceneListQuestionChannel", BoundPrompt::presetSceneListQuestion, PanelOpening::presetSceneList, Move::channel, true },
    // The strip's name fields and the block editor header's name labels,
    // under every move.
    { "StripPresetNameTypedEmptyPreset", BoundPrompt::stripPresetNameField, PanelOpening::stripPresetNameTyped, Move::preset },
    { "StripPresetNameTypedScene", BoundPrompt::stripPresetNameField, PanelOpening::stripPresetNameTyped, Move::scene, true },
    { "StripPresetNameTypedChannel", BoundPrompt::stripPresetNameField, PanelOpening::stripPresetNameTyped, Move::channel, true },
    { "StripPresetNameTypedReplug", BoundPrompt::stripPresetNameField, PanelOpening::stripPresetNameTyped, Move::replug },
    { "StripSceneNameTypedPreset", BoundPrompt::stripSceneNameField, PanelOpening::stripSceneNameTyped, Move::preset },
    { "StripSceneNameTypedPresetCopy", BoundPrompt::stripSceneNameField, PanelOpening::stripSceneNameTyped, Move::presetCopy },
    { "StripSceneNameTypedChannel", BoundPrompt::stripSceneNameField, PanelOpening::stripSceneNameTyped, Move::channel, true },
    { "StripSceneNameTypedReplug", BoundPrompt::stripSceneNameField, PanelOpening::stripSceneNameTyped, Move::replug },
    { "HeaderPresetNameTypedPreset", BoundPrompt::stripPresetNameField, PanelOpening::headerPresetNameTyped, Move::preset },
    { "HeaderPresetNameTypedPresetCopy", BoundPrompt::stripPresetNameField, PanelOpening::headerPresetNameTyped, Move::presetCopy },
    { "HeaderPresetNameTypedScene", BoundPrompt::stripPresetNameField, PanelOpening::headerPresetNameTyped, Move::scene, true },
    { "HeaderPresetNameTypedChannel", BoundPrompt::stripPresetNameField, PanelOpening::headerPresetNameTyped, Move::channel, true },
    { "HeaderPresetNameTypedUnplug", BoundPrompt::stripPresetNameField, PanelOpening::headerPresetNameTyped, Move::unplug },
    { "HeaderPresetNameTypedReplug", BoundPrompt::stripPresetNameField, PanelOpening::headerPresetNameTyped, Move::replug },
    { "HeaderSceneNameTypedPresetCopy", BoundPrompt::stripSceneNameField, PanelOpening::headerSceneNameTyped, Move::presetCopy },
    { "HeaderSceneNameTypedScene", BoundPrompt::stripSceneNameField, PanelOpening::headerSceneNameTyped, Move::scene, true },
    { "HeaderSceneNameTypedUnplug", BoundPrompt::stripSceneNameField, PanelOpening::headerSceneNameTyped, Move::unplug },
    { "HeaderSceneNameTypedReplug", BoundPrompt::stripSceneNameField, PanelOpening::headerSceneNameTyped, Move::replug },
    { "StripSceneMenuCopyToAllReplug", BoundPrompt::stripSceneMenu, PanelOpening::stripCopyToAll, Move::replug },
    { "GridMoveRowQuestionReplug", BoundPrompt::gridMoveQuestion, PanelOpening::gridMoveRow, Move::replug },
    { "ReplacePresetQuestionReplug", BoundPrompt::replacePresetQuestion, PanelOpening::replacePreset, Move::replug },
    { "ClearPresetQuestionReplug", BoundPrompt::clearPresetQuestion, PanelOpening::clearPreset, Move::replug },
    { "ChangePresetQuestionReplug", BoundPrompt::changePresetQuestion, PanelOpening::nextPresetEdited, Move::replug },
    { "GridCellResetChannelReplug", BoundPrompt::gridCellMenu, PanelOpening::gridResetChannel, Move::replug },
    { "ValueMenuReplug", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::replug },
    { "PresetSceneListQuestionReplug", BoundPrompt::presetSceneListQuestion, PanelOpening::presetSceneList, Move::replug },
    { "SceneRowCopyToAllReplug", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowCopyToAll, Move::replug },
    { "PerformClearPerPresetReplug", BoundPrompt::performClearQuestion, PanelOpening::performClearPerPreset, Move::replug },
    { "StripSaveMenuSaveToNewReplug", BoundPrompt::stripSaveMenu, PanelOpening::stripSaveToNew, Move::replug },
    { "UnlinkAllQuestionReplug", BoundPrompt::unlinkAllQuestion, PanelOpening::unlinkAll, Move::replug },
    { "TypedValueReplug", BoundPrompt::valueField, PanelOpening::typedValue, Move::replug },
    // A value goes to the block's channel in the preset it was typed or
    // chosen for: another preset, or the block switched to another channel
    // in the same scene, drops it.
    { "TypedValuePreset", BoundPrompt::valueField, PanelOpening::typedValue, Move::preset },
    { "TypedValueChannel", BoundPrompt::valueField, PanelOpening::typedValue, Move::channel },
    { "ValueMenuChannel", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::channel },
    // Another scene that keeps the block on its channel keeps that place.
    { "TypedValueSceneSameChannel", BoundPrompt::valueField, PanelOpening::typedValue, Move::sceneSameChannel, true },
    { "ValueMenuSceneSameChannel", BoundPrompt::valueMenu, PanelOpening::valueMenu, Move::sceneSameChannel, true },
    { "SceneRowSwapReplug", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowSwap, Move::replug },
    { "SceneColumnBypassReplug", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnBypass, Move::replug },
    { "SceneClearAllNamesReplug", BoundPrompt::sceneNamesMenu, PanelOpening::sceneClearNames, Move::replug },
    { "SceneNameTypedReplug", BoundPrompt::sceneNameField, PanelOpening::sceneNameTyped, Move::replug },
    { "PerformLoadFromLibraryReplug", BoundPrompt::performLibraryMenu, PanelOpening::performLoadFromLibrary, Move::replug },
    { "PerformLabelTypedReplug", BoundPrompt::performLabelField, PanelOpening::performLabelTyped, Move::replug },
    // The scene manager's menus and names and the performance view's
    // per-preset slots, inside the unit: each belongs to the preset shown
    // (the rows and columns name their scenes and block themselves), so a
    // move to another preset drops it, and another scene or a channel
    // changed at the unit leaves its place as it was.
    { "SceneRowCopyToAllEmptyPreset", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowCopyToAll, Move::preset },
    { "SceneRowCopyToAllScene", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowCopyToAll, Move::scene, true },
    { "SceneRowSwapScene", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowSwap, Move::scene, true },
    { "SceneRowAllBlocksBypassScene", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowAllBypass, Move::scene, true },
    { "SceneRowAllBlocksChannelScene", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowAllChannel, Move::scene, true },
    { "SceneRowCopyToAllChannel", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowCopyToAll, Move::channel, true },
    { "SceneRowAllBlocksBypassChannel", BoundPrompt::sceneRowMenu, PanelOpening::sceneRowAllBypass, Move::channel, true },
    { "SceneColumnBypassEmptyPreset", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnBypass, Move::preset },
    { "SceneColumnBypassScene", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnBypass, Move::scene, true },
    { "SceneColumnChannelScene", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnChannel, Move::scene, true },
    { "SceneColumnBypassChannel", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnBypass, Move::channel, true },
    { "SceneColumnChannelChannel", BoundPrompt::sceneColumnMenu, PanelOpening::sceneColumnChannel, Move::channel, true },
    { "SceneClearAllNamesEmptyPreset", BoundPrompt::sceneNamesMenu, PanelOpening::sceneClearNames, Move::preset },
    { "SceneClearAllNamesScene", BoundPrompt::sceneNamesMenu, PanelOpening::sceneClearNames, Move::scene, true },
    { "SceneClearAllNamesChannel", BoundPrompt::sceneNamesMenu, PanelOpening::sceneClearNames, Move::channel, true },
    { "SceneNameTypedEmptyPreset", BoundPrompt::sceneNameField, PanelOpening::sceneNameTyped, Move::preset },
    { "SceneNameTypedScene", BoundPrompt::sceneNameField, PanelOpening::sceneNameTyped, Move::scene, true },
    { "SceneNameTypedChannel", BoundPrompt::sceneNameField, PanelOpening::sceneNameTyped, Move::channel, true },
    { "PerformClearPerPresetEmptyPreset", BoundPrompt::performClearQuestion, PanelOpening::performClearPerPreset, Move::preset },
    { "PerformClearPerPresetScene", BoundPrompt::performClearQuestion, PanelOpening::performClearPerPreset, Move::scene, true },
    { "PerformClearPerPresetChannel", BoundPrompt::performClearQuestion, PanelOpening::performClearPerPreset, Move::channel, true },
    { "PerformLoadFromLibraryEmptyPreset", BoundPrompt::performLibraryMenu, PanelOpening::performLoadFromLibrary, Move::preset },
    { "PerformLoadFromLibraryScene", BoundPrompt::performLibraryMenu, PanelOpening::performLoadFromLibrary, Move::scene, true },
    { "PerformLoadFromLibraryChannel", BoundPrompt::performLibraryMenu, PanelOpening::performLoadFromLibrary, Move::channel, true },
    { "PerformLabelTypedEmptyPreset", BoundPrompt::performLabelField, PanelOpening::performLabelTyped, Move::preset },
    { "PerformLabelTypedScene", BoundPrompt::performLabelField, PanelOpening::performLabelTyped, Move::scene, true },
    { "PerformLabelTypedChannel", BoundPrompt::performLabelField, PanelOpening::performLabelTyped, Move::channel, true },
    // The global slots are the unit's, of no preset: only another
    // connection drops what was answered or typed for them.
    { "PerformClearGlobalEmptyPreset", BoundPrompt::performClearQuestion, PanelOpening::performClearGlobal, Move::preset, true },
    { "PerformClearGlobalScene", BoundPrompt::performClearQuestion, PanelOpening::performClearGlobal, Move::scene, true },
    { "PerformClearGlobalReplug", BoundPrompt::performClearQuestion, PanelOpening::performClearGlobal, Move::replug },
    { "PerformGlobalLabelTypedEmptyPreset", BoundPrompt::performLabelField, PanelOpening::performGlobalLabelTyped, Move::preset, true },
    { "PerformGlobalLabelTypedScene", BoundPrompt::performLabelField, PanelOpening::performGlobalLabelTyped, Move::scene, true },
    { "PerformGlobalLabelTypedUnplug", BoundPrompt::performLabelField, PanelOpening::performGlobalLabelTyped, Move::unplug },
    { "PerformGlobalLabelTypedReplug", BoundPrompt::performLabelField, PanelOpening::performGlobalLabelTyped, Move::replug },
    // A scene row's channel drop-down sets its block's channel in the row's
    // scene of the preset shown.
    { "SceneChannelChoiceEmptyPreset", BoundPrompt::sceneChannelMenu, PanelOpening::sceneRowChannelChoice, Move::preset },
    { "SceneChannelChoicePresetCopy", BoundPrompt::sceneChannelMenu, PanelOpening::sceneRowChannelChoice, Move::presetCopy },
    { "SceneChannelChoiceScene", BoundPrompt::sceneChannelMenu, PanelOpening::sceneRowChannelChoice, Move::scene, true },
    { "SceneChannelChoiceChannel", BoundPrompt::sceneChannelMenu, PanelOpening::sceneRowChannelChoice, Move::channel, true },
    { "SceneChannelChoiceUnplug", BoundPrompt::sceneChannelMenu, PanelOpening::sceneRowChannelChoice, Move::unplug },
    { "SceneChannelChoiceReplug", BoundPrompt::sceneChannelMenu, PanelOpening::sceneRowChannelChoice, Move::replug },
};

constexpr int copyToAllCommand = 2488, copyToSceneEightCommand = 2487, swapWithSceneEightCommand = 1610;
constexpr int saveToNewPresetCommand = 1119;
constexpr int nextPresetCommand = 1123;
constexpr int createPresetSceneListCommand = 1314;
constexpr int resetChannelCommand = 1208, bypassEngageCommand = 1206, nextChannelCommand = 1207;
const juce::String nothingChanged ("nothing was changed.");

class ControlPromptsWhileTheUnitMoves : public EditorPromptsWhileTheUnitMovesTest,
                                      public ::testing::WithParamInterface<PanelWalkCase>
{
protected:
    static bool isTyped (PanelOpening opening)
    {
        return opening == PanelOpening::typedValue || opening == PanelOpening::sceneNameTyped
               || opening == PanelOpening::performLabelTyped || opening == PanelOpening::performGlobalLabelTyped
               || opening == PanelOpening::stripPresetNameTyped
               || opening == PanelOpening::stripSceneNameTyped || opening == PanelOpening::headerPresetNameTyped
               || opening == PanelOpening::headerSceneNameTyped;
    }

    static ScriptedUserPrompts::Kind promptKind (PanelOpening opening)
    {
        return opening == PanelOpening::performClearPerPreset || opening == PanelOpening::performClearGlobal
                       || opening == PanelOpening::gridMoveRow
                       || opening == PanelOpening::replacePreset || opening == PanelOpening::clearPreset
                       || opening == PanelOpening::unlinkAll || opening == PanelOpening::nextPresetEdited
                       || opening == PanelOpening::stripPresetTyped || opening == PanelOpening::presetSceneList
                   ? ScriptedUserPrompts::Kind::okCancel
                   : ScriptedUserPrompts::Kind::menu;
    }

    // A part of the one message that says the answer was dropped: the
    // command target's questions say it their own way.
    static juce::String toldText (PanelOpening opening)
    {
        return opening == PanelOpening::gridMoveRow || opening == PanelOpening::replacePreset
                       || opening == PanelOpening::clearPreset || opening == PanelOpening::unlinkAll
                       || opening == PanelOpening::presetSceneList
                   ? juce::String ("Nothing was done")
                   : nothingChanged;
    }

    SceneManagerPanel& scenes() { return *window().getContent()->getSceneManagerPanel(); }

    // A drop-down of the shown page that offers its items as a popup menu
    // (fewer than take the list picker).
    K3DropDownCtrl* menuDropDown()
    {
        for (auto* control : editor().getControls())
            if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control);
                dropDown != nullptr && dropDown->isShowing() && dropDown->isEnabled() && dropDown->getItemCount() > 1
                && dropDown->getItemCount() < dropDown->pickerThreshold)
                return dropDown;
        return nullptr;
    }

    // Everything up to the prompt or the field: Amp 1 shown in the editor,
    // the panel the case works in open and read.
    void prepare (PanelOpening opening)
    {
        startOnAmp();
        ASSERT_FALSE (HasFatalFailure());
        switch (opening)
        {
            case PanelOpening::sceneRowCopyToAll:
            case PanelOpening::sceneRowSwap:
            case PanelOpening::sceneRowAllBypass:
            case PanelOpening::sceneRowAllChannel:
            case PanelOpening::sceneColumnBypass:
            case PanelOpening::sceneColumnChannel:
            case PanelOpening::sceneClearNames:
            case PanelOpening::sceneNameTyped:
            case PanelOpening::sceneRowChannelChoice:
                // Every scene named, Amp 1 engaged on channel A in each: what
                // an item does to a scene shows on the unit.
                onUnit ([] (SimUnitState& s) {
                    for (int scene = 0; scene < SceneControl::numScenes; ++scene)
                    {
                        s.setChannelInScene (amp1, scene, 0);
                        s.setBypassInScene (amp1, scene, 0);
                        s.setSceneName (scene, preparedSceneName (scene));
                    }
                    return true;
                });
                target().performFromMenu (SceneManagerPanel::commandSceneManager);
                ASSERT_TRUE (scenes().isVisible());
                ASSERT_TRUE (pollUntil ([&] {
                    for (int scene = 0; scene < SceneControl::numScenes; ++scene)
                        if (scenes().getRow (scene)->getNameLabel()->getText() != preparedSceneName (scene))
                            return false;
                    return scenes().isLoaded() && ! scenes().areListsDirty();
                }));
                ASSERT_EQ (scenes().getColumnEffectId (0), (int) amp1);
                // The rows know the amp's channels.
                ASSERT_TRUE (pollUntil ([&] { return scenes().getRow (0)->getChannelDropDown (0)->getItemCount() > 1; }));
                break;
            case PanelOpening::performClearPerPreset:
            case PanelOpening::performLoadFromLibrary:
            case PanelOpening::performLabelTyped:
            case PanelOpening::performClearGlobal:
            case PanelOpening::performGlobalLabelTyped:
                // The first slot of each set shows the amp's knob: what the
                // answer clears, recalls or renames shows on the unit.
                for (const bool global : { false, true })
                    putSlot (global, 1, amp1, modifiableKnob()->getParamId(), preparedLabel);
                openPerformView();
                ASSERT_FALSE (HasFatalFailure());
                if (opening == PanelOpening::performLoadFromLibrary)
                {
                    savePerformEntry ("Walk Set");
                    ASSERT_FALSE (HasFatalFailure());
                    recallItem = (int) performEntryId * 65536 + PerformCtrlsPanel::itemRecall;
                    // The slot changed at the unit since: the entry brings
                    // the saved one back.
                    putSlot (false, 0, 0, 0, {});
                }
                break;
            case PanelOpening::unlinkAll:
                // Amp 1 linked to a global block at the unit: there is a
                // link to take off.
                onUnit ([] (SimUnitState& s) {
                    s.extension<SimGlobalLinks>().set (amp1, 2);
                    return true;
                });
                break;
            case PanelOpening::nextPresetEdited:
            case PanelOpening::stripPresetTyped:
                // The preset is edited (startOnAmp changed a value), and the
                // user asked to be warned before edits are discarded.
                settings()->promptEdited = true;
                break;
            default:
                break;
        }
        waitIdle();
    }

    // The move of the case, taken over by the program as the window's
    // ticks take it over during a real modal loop.
    void shift (Move how)
    {
        if (how != Move::unplug)
        {
            moveUnit (how);
            placesAfterMove = placesOnUnit();
            return;
        }
        unit->unplug();
        ASSERT_TRUE (pollUntil ([&] { return ! window().isConnected(); }, 30000));
        runTicks (3);
        heldAfterMove = unitHolding();
        cabsAfterMove = userCabs();
        unit->clearLog();
    }

    // Opens the case's prompt (its answer queued first) and answers it.
    void openAndAnswer (PanelOpening opening)
    {
        auto* strip = window().getContent()->getControlStrip();
        auto* grid = window().getContent()->getGrid();
        int row = 0, column = 0;
        switch (opening)
        {
            case PanelOpening::stripCopyToAll:
            case PanelOpening::stripCopyToScene:
            case PanelOpening::stripSwap:
            {
                const int command = opening == PanelOpening::stripCopyToAll     ? copyToAllCommand
                                    : opening == PanelOpening::stripCopyToScene ? copyToSceneEightCommand
                                                                                 : swapWithSceneEightCommand;
                prompts.answerMenu (command);
                strip->showPopupMenu (strip->findWidget ("btnScenePicker"));
                chooseCommandOfLastMenu (command);
                break;
            }
            case PanelOpening::stripSaveToNew:
                prompts.answerMenu (saveToNewPresetCommand);
                strip->showPopupMenu (strip->findWidget ("btnSave"));
                chooseCommandOfLastMenu (saveToNewPresetCommand);
                break;
            case PanelOpening::gridResetChannel:
            case PanelOpening::gridBypass:
            case PanelOpening::gridNextChannel:
            {
                ASSERT_TRUE (grid->getSelectedCell (row, column));
                auto* cell = grid->getCell (row, column);
                ASSERT_NE (cell, nullptr);
                const int command = opening == PanelOpening::gridResetChannel ? resetChannelCommand
                                    : opening == PanelOpening::gridBypass     ? bypassEngageCommand
                                                                              : nextChannelCommand;
                prompts.answerMenu (command);
                rightPress (*cell, {});
                chooseCommandOfLastMenu (command);
                break;
            }
            case PanelOpening::gridMoveRow:
                ASSERT_TRUE (grid->getSelectedCell (row, column));
                prompts.answerOkCancel (true);
                target().performFromMenu (1210);
                break;
            case PanelOpening::clearPreset:
            case PanelOpening::unlinkAll:
                prompts.answerOkCancel (true);
                target().performFromMenu (opening == PanelOpening::clearPreset ? 1100 : 2544);
                break;
            case PanelOpening::nextPresetEdited:
                prompts.answerOkCancel (true);
                target().performFromMenu (nextPresetCommand);
                break;
            case PanelOpening::presetSceneList:
                prompts.answerOkCancel (true);
                target().performFromMenu (createPresetSceneListCommand);
                break;
            case PanelOpening::valueMenu:
            {
                // A drop-down of the page whose items come as a menu; the
                // item after the selected one is chosen.
                auto* dropDown = menuDropDown();
                ASSERT_NE (dropDown, nullptr) << "the page has no drop-down that offers a menu";
                const int count = dropDown->getItemCount();
                prompts.answerMenu ((dropDown->getSelectedIndex() + 1) % count + 1);
                dropDown->showPopup();
                break;
            }
            case PanelOpening::stripPresetTyped:
            {
                // Preset 3 typed (as the field shows it, with the offset) and
                // entered; the question comes before the change.
                auto* field = strip->getReadout ("editPresetNumber");
                ASSERT_NE (field, nullptr);
                field->showEditor();
                ASSERT_TRUE (field->isEditorOpen());
                input->typeText (juce::String (3 + settings()->presetNumberOffset));
                prompts.answerOkCancel (true);
                input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
                break;
            }
            case PanelOpening::replacePreset:
            {
                auto* picker = window().getContent()->getPicker();
                target().setPicker (picker);
                prompts.answerOkCancel (true);
                {
                    // Opened as the target opens it for Save To: bound to
                    // the preset shown.
                    UserPrompts::PlaceScope place (choicePlaceOf (UnitPlace::capture (BoundPrompt::presetPicker, manager()),
                                                                  manager(), PlaceWidth::preset));
                    picker->openPicker (&target(), juce::Array<PickerListItem>(), 0, 0);
                }
                target().setPickerPurpose (3);
                picker->setResultPicked ({ 5 });
                break;
            }
            case PanelOpening::sceneRowCopyToAll:
                prompts.answerMenu (SceneControl::copyToAll);
                scenes().getRow (0)->showSceneMenu();
                break;
            case PanelOpening::sceneRowSwap:
                prompts.answerMenu (SceneControl::swapWithScene + 7);
                scenes().getRow (0)->showSceneMenu();
                break;
            case PanelOpening::sceneRowAllBypass:
                prompts.answerMenu (SceneControl::allBypass);
                scenes().getRow (0)->showSceneMenu();
                break;
            case PanelOpening::sceneRowAllChannel:
                prompts.answerMenu (SceneControl::allChannel + 1);
                scenes().getRow (0)->showSceneMenu();
                break;
            case PanelOpening::sceneColumnBypass:
                prompts.answerMenu (SceneManagerPanel::bypassAll);
                scenes().showColumnMenu (0);
                break;
            case PanelOpening::sceneColumnChannel:
                prompts.answerMenu (SceneManagerPanel::channelAAll + 1);
                scenes().showColumnMenu (0);
                break;
            case PanelOpening::sceneClearNames:
                prompts.answerMenu (1);
                scenes().showNamesMenu();
                break;
            case PanelOpening::sceneRowChannelChoice:
                // Its menu's items are the channels, from 1.
                prompts.answerMenu (4);
                scenes().getRow (0)->getChannelDropDown (0)->showPopup();
                break;
            case PanelOpening::performClearPerPreset:
            case PanelOpening::performClearGlobal:
                prompts.answerOkCancel (true);
                perform().clearSet (opening == PanelOpening::performClearGlobal);
                break;
            case PanelOpening::performLoadFromLibrary:
                prompts.answerMenu (recallItem);
                perform().showLibraryMenu();
                break;
            default:
                ADD_FAILURE() << "not a prompt";
                break;
        }
    }

    // A value, scene name or label typed into its field, the unit moving
    // before Return.
    void typeMoveAndCommit (PanelOpening opening, Move how)
    {
        if (opening == PanelOpening::typedValue)
        {
            auto* knob = modifiableKnob();
            ASSERT_TRUE (knob != nullptr && knob->getValueReadout() != nullptr);
            ASSERT_TRUE (knob->openValueEditor());
            if (auto* field = knob->getValueReadout()->getEditor())
                field->selectAll();
            input->typeText ("4");
            juce::Component::SafePointer<juce::Component> knobShown (knob);
            shift (how);
            ASSERT_FALSE (HasFatalFailure());
            // The unit's going (or a preset without the block) took the
            // page's controls away, and the field with them: what was typed
            // went nowhere.
            if ((how == Move::unplug || how == Move::replug || how == Move::preset) && knobShown == nullptr)
                return;
            // The field is still open (the page was not rebuilt): Return
            // commits what was typed.
            ASSERT_TRUE (knob->isValueEditorOpen());
            input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
            return;
        }
        if (opening == PanelOpening::stripPresetNameTyped || opening == PanelOpening::stripSceneNameTyped)
        {
            auto* field = window().getContent()->getControlStrip()->getReadout (
                opening == PanelOpening::stripPresetNameTyped ? "editPresetName" : "editSceneName");
            ASSERT_NE (field, nullptr);
            field->showEditor();
            ASSERT_TRUE (field->isEditorOpen());
            input->typeText ("Walk Typed");
            shift (how);
            ASSERT_FALSE (HasFatalFailure());
            if (field->isEditorOpen())
                input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
            return;
        }
        juce::Label* label = opening == PanelOpening::sceneNameTyped ? static_cast<juce::Label*> (scenes().getRow (1)->getNameLabel())
                             : opening == PanelOpening::headerPresetNameTyped ? static_cast<juce::Label*> (editor().getPresetNameLabel())
                             : opening == PanelOpening::headerSceneNameTyped  ? static_cast<juce::Label*> (editor().getSceneNameLabel (1))
                                                                              : perform().getCtrl (opening == PanelOpening::performGlobalLabelTyped, 0)->getLabel1();
        ASSERT_NE (label, nullptr);
        label->showEditor();
        auto* field = label->getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        field->setText ("Walk Typed");
        juce::Component::SafePointer<juce::Label> labelShown (label);
        shift (how);
        ASSERT_FALSE (HasFatalFailure());
        // The unit's going closed the panel's field: what was typed went
        // nowhere (the block editor's header closes its own and says so).
        if ((how == Move::unplug || how == Move::replug || how == Move::preset || how == Move::presetCopy)
            && (labelShown == nullptr || ! label->isBeingEdited()))
            return;
        ASSERT_TRUE (label->isBeingEdited());
        label->hideEditor (false);
        // A slot's label refused after its preset or unit went is not left
        // showing on the slot.
        if ((opening == PanelOpening::performLabelTyped && how != Move::scene && how != Move::channel)
            || (opening == PanelOpening::performGlobalLabelTyped && (how == Move::unplug || how == Move::replug)))
        {
            EXPECT_NE (label->getText(), "Walk Typed");
        }
    }

    // Nothing reached the unit since the move: no parameter, channel,
    // bypass, scene or name command in its log, the same presets in it.
    void expectNothingReached (const PanelWalkCase& c)
    {
        runTicks (5);
        if (window().isConnected())
            waitIdle();
        static const std::set<uint32_t> writes { 9,  10, 11, 12, 13, 14, 15, 16, 18, 22, 38, 39, 42, 43,  48,
                                                 50, 51, 52, 54, 78, 79, 81, 82, 87, 89, 114, 131 };
        for (const auto& e : received())
            EXPECT_EQ (writes.count (e.command), 0u) << c.name << ": command " << e.command << " for " << e.firstArg;
        // A block pasted from the library goes as a block dump.
        for (const uint8_t function : { SimBlockDump::headerFunction, SimBlockDump::dataFunction })
            EXPECT_EQ (countFunctionSince (0, function), 0) << c.name << ": a block written with " << (int) function;
        EXPECT_TRUE (unitHolding() == heldAfterMove) << c.name;
        // The save's picker stays open for another choice; no other picker
        // opens for a write.
        if (c.opening != PanelOpening::replacePreset)
        {
            EXPECT_FALSE (window().getContent()->getPicker()->isVisible()) << c.name;
        }
    }

    // The preset picker of Save to New Preset Number, once the names are
    // read: slot 5 picked and replacing it agreed.
    void pickSlotToSaveTo()
    {
        auto* picker = window().getContent()->getPicker();
        ASSERT_TRUE (pollUntil ([&] { return picker->isVisible(); })) << "the save's picker did not open";
        prompts.answerOkCancel (true);
        picker->setResultPicked ({ 5 });
        testsupport::pumpPending();
    }

    int droppedMessages (PanelOpening opening) const
    {
        int count = 0;
        for (const auto& text : prompts.getShownTexts())
            count += text.contains (toldText (opening)) ? 1 : 0;
        return count;
    }

    static juce::String preparedSceneName (int scene) { return "Walk Scene " + juce::String (scene + 1); }
    const juce::String preparedLabel { "Walk Gain" };

    // The per-preset set's slots are parameters of the Performance block,
    // the global set's of the Global block from 7148 on.
    static int slotEffect (bool global) { return global ? 1 : performanceEffect; }
    static int slotBase (bool global) { return global ? 7148 : 0; }

    // The first slot of a set written straight into the unit: its control
    // type, block, parameter and first label.
    void putSlot (bool global, int type, int effectId, int paramId, const juce::String& label)
    {
        onUnit ([&] (SimUnitState& s) {
            const auto put = [&s, global] (int param, float value) {
                uint32_t bits = 0;
                std::memcpy (&bits, &value, sizeof (bits));
                SimParamReading reading;
                s.setParameter (slotEffect (global), slotBase (global) + param, 9, bits, reading);
            };
            put (0, (float) type);
            put (10, (float) effectId);
            put (20, (float) paramId);
            for (int i = 0; i < 16; ++i)
                put (30 + i, i < label.length() ? (float) label[i] : 0.0f);
            return true;
        });
    }

    // What the unit holds of the places the scene manager's and the
    // performance view's prompts act on: Amp 1's channel and bypass state
    // in every scene, the scene names, and the first per-preset slot.
    struct PlacesHeld
    {
        std::vector<std::pair<int, int>> ampInScene;
        juce::StringArray sceneNames;
        // The first slot of the per-preset set, then of the global set.
        struct Slot
        {
            int type = 0, effect = 0;
            juce::String label;
            bool operator== (const Slot& other) const { return type == other.type && effect == other.effect && label == other.label; }
        };
        std::array<Slot, 2> slots;

        bool operator== (const PlacesHeld& other) const
        {
            return ampInScene == other.ampInScene && sceneNames == other.sceneNames && slots == other.slots;
        }
    };

    PlacesHeld placesOnUnit()
    {
        return onUnit ([] (SimUnitState& s) {
            PlacesHeld held;
            for (int scene = 0; scene < SceneControl::numScenes; ++scene)
            {
                int channel = -1, bypassed = -1;
                s.getChannelInScene (amp1, scene, channel);
                s.getBypassInScene (amp1, scene, bypassed);
                held.ampInScene.push_back ({ channel, bypassed });
                held.sceneNames.add (s.getEditBuffer().sceneNames[(size_t) scene].trim());
            }
            for (const bool global : { false, true })
            {
                const auto value = [&s, global] (int param) {
                    uint32_t word = 0;
                    s.readParameterIndex (slotEffect (global), slotBase (global) + param, word);
                    return (int) word;
                };
                auto& slot = held.slots[global ? 1 : 0];
                slot.type = value (0);
                slot.effect = value (10);
                for (int i = 0; i < 16 && value (30 + i) != 0; ++i)
                    slot.label += juce::String::charToString ((juce::juce_wchar) value (30 + i));
            }
            return held;
        });
    }

    // What the unit should hold once the answer acted on the place it was
    // opened for (the scenes its row or column names, the first scene
    // row's name, the first slot of a set), from what it held after the
    // move; nothing for the other openings.
    std::optional<PlacesHeld> placesActedOn (PanelOpening opening) const
    {
        auto held = placesAfterMove;
        auto& scenes = held.ampInScene;
        switch (opening)
        {
            case PanelOpening::sceneRowCopyToAll:
                // Its name goes with the scene.
                std::fill (scenes.begin(), scenes.end(), scenes[0]);
                for (auto& name : held.sceneNames)
                    name = placesAfterMove.sceneNames[0];
                break;
            case PanelOpening::sceneRowSwap:
                std::swap (scenes[0], scenes[7]);
                held.sceneNames.getReference (0).swapWith (held.sceneNames.getReference (7));
                break;
            case PanelOpening::sceneRowAllBypass:
                scenes[0].second = 1;
                break;
            case PanelOpening::sceneRowAllChannel:
                scenes[0].first = 1;
                break;
            case PanelOpening::sceneRowChannelChoice:
                scenes[0].first = 3;
                break;
            case PanelOpening::sceneColumnBypass:
                for (auto& scene : scenes)
                    scene.second = 1;
                break;
            case PanelOpening::sceneColumnChannel:
                for (auto& scene : scenes)
                    scene.first = 1;
                break;
            case PanelOpening::sceneClearNames:
                for (auto& name : held.sceneNames)
                    name.clear();
                break;
            case PanelOpening::sceneNameTyped:
                held.sceneNames.set (1, "Walk Typed");
                break;
            case PanelOpening::performClearPerPreset:
            case PanelOpening::performClearGlobal:
                held.slots[opening == PanelOpening::performClearGlobal ? 1 : 0] = {};
                break;
            case PanelOpening::performLoadFromLibrary:
                held.slots[0] = { 1, amp1, preparedLabel };
                break;
            case PanelOpening::performLabelTyped:
            case PanelOpening::performGlobalLabelTyped:
                held.slots[opening == PanelOpening::performGlobalLabelTyped ? 1 : 0].label = "Walk Typed";
                break;
            default:
                return std::nullopt;
        }
        return held;
    }

    static constexpr int performanceEffect = 201;
    PlacesHeld placesAfterMove;
    int recallItem = 0;
};
} // namespace

TEST_P (ControlPromptsWhileTheUnitMoves, NothingReachesAnotherPlaceAndTheUserIsToldOnce)
{
    const auto& c = GetParam();
    prepare (c.opening);
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();
    if (isTyped (c.opening))
    {
        typeMoveAndCommit (c.opening, c.shift);
        ASSERT_FALSE (HasFatalFailure());
        testsupport::pumpPending();
    }
    else
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (promptKind (c.opening), [&] { shift (c.shift); });
        openAndAnswer (c.opening);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }, 5000));
        testsupport::pumpPending();
    }
    if (c.acts)
    {
        // The save menu's command opens its picker: the person picks a
        // slot there and agrees to replace it, and the save goes.
        if (c.opening == PanelOpening::stripSaveToNew)
            pickSlotToSaveTo();
        ASSERT_FALSE (HasFatalFailure());
        // What was typed or answered reached the place it was meant for
        // (where the case names it: that place, not the scene, channel or
        // slot shown now).
        if (const auto expected = placesActedOn (c.opening))
        {
            EXPECT_FALSE (*expected == placesAfterMove) << c.name << ": the answer would change nothing";
            EXPECT_TRUE (pollUntil ([&] { return placesOnUnit() == *expected; })) << c.name << ": not what was asked";
        }
        else
        {
            EXPECT_TRUE (pollUntil ([&] { return ! (unitHolding() == heldAfterMove); })) << c.name << ": nothing reached the unit";
        }
        waitIdle();
        EXPECT_EQ (droppedMessages (c.opening), 0) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
        return;
    }
    expectNothingReached (c);
    EXPECT_EQ (droppedMessages (c.opening), 1) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
    if (c.opening == PanelOpening::replacePreset)
        target().setPicker (nullptr);
}

// In 3 CTest tests, a part of the table each (support/TableParts.h).
INSTANTIATE_TEST_SUITE_P (EveryPrompt, ControlPromptsWhileTheUnitMoves, testsupport::tablePart (panelWalkCases, 0, 3),
                          testsupport::caseNameOf<PanelWalkCase>);
INSTANTIATE_TEST_SUITE_P (EveryPrompt2, ControlPromptsWhileTheUnitMoves, testsupport::tablePart (panelWalkCases, 1, 3),
                          testsupport::caseNameOf<PanelWalkCase>);
INSTANTIATE_TEST_SUITE_P (EveryPrompt3, ControlPromptsWhileTheUnitMoves, testsupport::tablePart (panelWalkCases, 2, 3),
                          testsupport::caseNameOf<PanelWalkCase>);
// The block editor's own prompts of the walk above whose answer the move
// drops (the cab, Sonalign and library prompts say their own word or act
// on what they named): the drop is told, once.
namespace
{
std::vector<WalkCase> droppedAndToldCases()
{
    std::vector<WalkCase> cases;
    for (const auto& c : walkCases)
        if (! c.acts
            && (c.opening == Opening::setInMultiplePresets || c.opening == Opening::scaleImport
                || c.opening == Opening::channelMenu || c.opening == Opening::channelMenuReset
                || c.opening == Opening::channelMenuCopyToAll || c.opening == Opening::globalLinkMenu
                || c.opening == Opening::gridCellMenu
                || c.opening == Opening::libraryMenu))
            cases.push_back (c);
    return cases;
}

class EditorPromptsTellWhatTheyDrop : public EditorPromptsWhileTheUnitMoves
{
};
} // namespace

TEST_P (EditorPromptsTellWhatTheyDrop, TheUserIsToldOnceThatNothingWasChanged)
{
    const auto& c = GetParam();
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (c.actDuring, [&] {
            moveUnit (c.move);
            prompts.clearShown();
        });
        openAndAnswer (c.opening);
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }, 5000));
        testsupport::pumpPending();
    }
    expectNothingWritten (c.name);
    int told = 0;
    for (const auto& text : prompts.getShownTexts())
        told += text.contains (nothingChanged) ? 1 : 0;
    EXPECT_EQ (told, 1) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
}

INSTANTIATE_TEST_SUITE_P (EveryPrompt, EditorPromptsTellWhatTheyDrop, ::testing::ValuesIn (droppedAndToldCases()),
                          [] (const ::testing::TestParamInfo<WalkCase>& info) { return std::string (info.param.name); });

//==============================================================================
// Each item of a menu binds what it acts on, and no more: after only the
// scene changed while the menu was open, choosing a scene or the scene
// manager in the strip's scene menu, and deleting the block in the grid
// cell's menu, still act and nothing is refused. (The channel items of the
// same menus are dropped then: the walks above.)
namespace
{
enum class SceneFreeItem
{
    stripChooseScene, // the strip's scene menu, Scene n
    stripManage,      // the same, Manage
    gridDeleteBlock   // the grid cell's menu, Delete Block
};

struct SceneFreeCase
{
    const char* name;
    SceneFreeItem item;
};

const SceneFreeCase sceneFreeCases[] = {
    { "StripChooseScene", SceneFreeItem::stripChooseScene },
    { "StripManage", SceneFreeItem::stripManage },
    { "GridDeleteBlock", SceneFreeItem::gridDeleteBlock },
};

class SceneIndependentItemsAfterASceneMove : public EditorPromptsWhileTheUnitMovesTest,
                                             public ::testing::WithParamInterface<SceneFreeCase>
{
};
} // namespace

TEST_P (SceneIndependentItemsAfterASceneMove, StillActAndNothingIsRefused)
{
    const auto& c = GetParam();
    startOnAmp();
    ASSERT_FALSE (HasFatalFailure());
    auto* strip = window().getContent()->getControlStrip();
    auto* grid = window().getContent()->getGrid();
    const int startScene = onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); });
    // The scene after the one the unit moves to.
    const int chosenScene = (startScene + 2) % 8;
    const int command = c.item == SceneFreeItem::stripChooseScene ? 1109 + chosenScene
                        : c.item == SceneFreeItem::stripManage    ? 2407
                                                                  : 1203;
    prompts.clearShown();
    {
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::menu, [&] { moveUnit (Move::scene); });
        prompts.answerMenu (command);
        if (c.item == SceneFreeItem::gridDeleteBlock)
        {
            int row = 0, column = 0;
            ASSERT_TRUE (grid->getSelectedCell (row, column));
            auto* cell = grid->getCell (row, column);
            ASSERT_NE (cell, nullptr);
            prompts.answerOkCancel (true);
            rightPress (*cell, {});
        }
        else
        {
            strip->showPopupMenu (strip->findWidget ("btnScenePicker"));
        }
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return acting.hasActed(); }, 5000));
        ASSERT_TRUE (chooseCommandOfLastMenu (command)) << c.name;
        testsupport::pumpPending();
    }
    switch (c.item)
    {
        case SceneFreeItem::stripChooseScene:
            EXPECT_TRUE (pollUntil ([&] { return onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); }) == chosenScene; }))
                << c.name;
            break;
        case SceneFreeItem::stripManage:
            EXPECT_TRUE (pollUntil ([&] { return window().getContent()->getSceneManagerPanel()->isVisible(); })) << c.name;
            break;
        case SceneFreeItem::gridDeleteBlock:
            EXPECT_TRUE (pollUntil ([&] {
                return onUnit ([] (SimUnitState& s) {
                    for (const auto& cell : s.getEditBuffer().grid)
                        if (cell.blockId == amp1)
                            return false;
                    return true;
                });
            })) << c.name;
            break;
    }
    waitIdle();
    EXPECT_FALSE (promptShownContaining (nothingChanged)) << c.name << ": " << promptTexts().joinIntoString (" | ");
}

INSTANTIATE_TEST_SUITE_P (EveryItem, SceneIndependentItemsAfterASceneMove, ::testing::ValuesIn (sceneFreeCases),
                          [] (const ::testing::TestParamInfo<SceneFreeCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The menu bar's menus: a command chosen in the Block menu acts on the place
// the menu showed when it opened. The unit moves while it is open, the
// command chosen then does nothing, and one message says so.
namespace
{
class MenuBarWhileTheUnitMoves : public EditorPromptsWhileTheUnitMovesTest
{
protected:
    juce::MenuBarModel& menuBar() { return *window().getContent()->getControlStrip()->getMenuBarModel(); }

    // The Block menu opened as the bar opens it, the unit moved meanwhile,
    // then the item chosen: a command item is invoked from the menu, a plain
    // item comes back to the model, and the bar closes.
    void chooseInBlockMenuAfter (Move move, int itemId, bool commandItem)
    {
        menuBar().handleMenuBarActivate (true);
        const auto menu = menuBar().getMenuForIndex (1, "Block");
        moveUnit (move);
        ASSERT_FALSE (HasFatalFailure());
        prompts.clearShown();
        if (commandItem)
        {
            juce::ApplicationCommandTarget::InvocationInfo info (itemId);
            info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
            app->get().getCommandManager().invoke (info, false);
        }
        menuBar().handleMenuBarActivate (false);
        if (! commandItem)
            menuBar().menuItemSelected (itemId, 1);
        testsupport::pumpPending();
    }

    int toldCount() const
    {
        int told = 0;
        for (const auto& text : prompts.getShownTexts())
            told += text.contains (nothingChanged) ? 1 : 0;
        return told;
    }
};
} // namespace

// The Block menu's Reset Current Channel (a command item) and a library
// entry of its Library submenu (an item of the bar's model), chosen after
// each move: nothing reaches the unit, and one message says so.
namespace
{
struct MenuBarCase
{
    const char* name;
    bool libraryEntry;
    Move move;
};

const MenuBarCase menuBarCases[] = {
    { "ResetChannelPreset", false, Move::preset },
    { "ResetChannelPresetCopy", false, Move::presetCopy },
    { "ResetChannelScene", false, Move::scene },
    { "ResetChannelChannel", false, Move::channel },
    { "ResetChannelUnplug", false, Move::unplug },
    { "ResetChannelReplug", false, Move::replug },
    { "LibraryEntryPreset", true, Move::preset },
    { "LibraryEntryPresetCopy", true, Move::presetCopy },
    { "LibraryEntryScene", true, Move::scene },
    { "LibraryEntryChannel", true, Move::channel },
    { "LibraryEntryUnplug", true, Move::unplug },
    { "LibraryEntryReplug", true, Move::replug },
};

class MenuBarItemWhileTheUnitMoves : public MenuBarWhileTheUnitMoves, public ::testing::WithParamInterface<MenuBarCase>
{
};
} // namespace

TEST_P (MenuBarItemWhileTheUnitMoves, ChosenAfterTheMoveChangesNothingAndTellsOnce)
{
    const auto& c = GetParam();
    if (c.libraryEntry)
        startOnAmpWithLibraryEntry();
    else
        startOnAmp();
    ASSERT_FALSE (HasFatalFailure());
    int item = resetChannelCommand;
    if (c.libraryEntry)
    {
        auto* entry = library().findByName (BlockType::amp, libraryEntryName);
        ASSERT_NE (entry, nullptr);
        item = K3MenuBarModel::libraryItem | ((int) entry->getEntryId() << 16);
    }
    chooseInBlockMenuAfter (c.move, item, ! c.libraryEntry);
    ASSERT_FALSE (HasFatalFailure());
    expectNothingWritten (c.name);
    for (const uint8_t function : { SimBlockDump::headerFunction, SimBlockDump::dataFunction })
        EXPECT_EQ (countFunctionSince (0, function), 0) << c.name << ": a block written with " << (int) function;
    EXPECT_EQ (toldCount(), 1) << c.name << ": " << promptTexts().joinIntoString (" | ");
}

INSTANTIATE_TEST_SUITE_P (EveryMove, MenuBarItemWhileTheUnitMoves, ::testing::ValuesIn (menuBarCases),
                          [] (const ::testing::TestParamInfo<MenuBarCase>& info) { return std::string (info.param.name); });

// The same command chosen with the unit where the menu showed it acts.
TEST_F (MenuBarWhileTheUnitMoves, ResetCurrentChannelWithTheUnitInPlaceResetsTheChannel)
{
    startOnAmp();
    ASSERT_FALSE (HasFatalFailure());
    const auto before = unitHolding();
    menuBar().handleMenuBarActivate (true);
    const auto menu = menuBar().getMenuForIndex (1, "Block");
    juce::ApplicationCommandTarget::InvocationInfo info (resetChannelCommand);
    info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::fromMenu;
    app->get().getCommandManager().invoke (info, false);
    menuBar().handleMenuBarActivate (false);
    EXPECT_TRUE (pollUntil ([&] { return ! (unitHolding() == before); })) << "no reset reached the unit";
    waitIdle();
    EXPECT_FALSE (promptShownContaining (nothingChanged)) << promptTexts().joinIntoString (" | ");
}

// The block editor's choice widgets left open while the unit moves on: a
// drop-down's list picker, the block-type selector (its picker and its
// menu), the library drop-down, the cab picker. Each takes the block's
// channel in the preset shown (and the connection) when it opens; the unit
// moves, the person then picks as if nothing had happened: nothing reaches
// the unit, and one message says that nothing was changed. A move that
// leaves that place as it was (another scene on the same channel) lets the
// pick through.
namespace
{
enum class ChoiceOpening
{
    valuePicker, // a parameter drop-down of Amp 1 shown as the list picker
    typePicker,  // the block-type selector's list picker
    typeMenu,    // the block-type selector as a popup menu
    libraryMenu, // the library drop-down's menu, the entry saved before
    cabPicker    // the cab picker of the Cab block's first cab
};

struct ChoiceCase
{
    const char* name;
    BoundPrompt prompt;
    ChoiceOpening opening;
    Move move;
    // The move takes the picker away with the page or the unit: nothing can
    // be picked, and nothing is said.
    bool closesPicker = false;
};

const ChoiceCase choiceCases[] = {
    { "ValuePickerPreset", BoundPrompt::listPicker, ChoiceOpening::valuePicker, Move::preset, true },
    { "ValuePickerPresetCopy", BoundPrompt::listPicker, ChoiceOpening::valuePicker, Move::presetCopy },
    { "ValuePickerScene", BoundPrompt::listPicker, ChoiceOpening::valuePicker, Move::scene },
    { "ValuePickerChannel", BoundPrompt::listPicker, ChoiceOpening::valuePicker, Move::channel },
    { "ValuePickerUnplug", BoundPrompt::listPicker, ChoiceOpening::valuePicker, Move::unplug, true },
    { "ValuePickerReplug", BoundPrompt::listPicker, ChoiceOpening::valuePicker, Move::replug, true },
    { "TypePickerPreset", BoundPrompt::typeSelector, ChoiceOpening::typePicker, Move::preset, true },
    { "TypePickerPresetCopy", BoundPrompt::typeSelector, ChoiceOpening::typePicker, Move::presetCopy },
    { "TypePickerScene", BoundPrompt::typeSelector, ChoiceOpening::typePicker, Move::scene },
    { "TypePickerChannel", BoundPrompt::typeSelector, ChoiceOpening::typePicker, Move::channel },
    { "TypePickerUnplug", BoundPrompt::typeSelector, ChoiceOpening::typePicker, Move::unplug, true },
    { "TypePickerReplug", BoundPrompt::typeSelector, ChoiceOpening::typePicker, Move::replug, true },
    { "TypeMenuPresetCopy", BoundPrompt::typeSelector, ChoiceOpening::typeMenu, Move::presetCopy },
    { "TypeMenuScene", BoundPrompt::typeSelector, ChoiceOpening::typeMenu, Move::scene },
    { "TypeMenuChannel", BoundPrompt::typeSelector, ChoiceOpening::typeMenu, Move::channel },
    { "TypeMenuUnplug", BoundPrompt::typeSelector, ChoiceOpening::typeMenu, Move::unplug },
    { "TypeMenuReplug", BoundPrompt::typeSelector, ChoiceOpening::typeMenu, Move::replug },
    { "LibraryDropDownPreset", BoundPrompt::libraryMenu, ChoiceOpening::libraryMenu, Move::preset },
    { "LibraryDropDownPresetCopy", BoundPrompt::libraryMenu, ChoiceOpening::libraryMenu, Move::presetCopy },
    { "LibraryDropDownScene", BoundPrompt::libraryMenu, ChoiceOpening::libraryMenu, Move::scene },
    { "LibraryDropDownChannel", BoundPrompt::libraryMenu, ChoiceOpening::libraryMenu, Move::channel },
    { "LibraryDropDownUnplug", BoundPrompt::libraryMenu, ChoiceOpening::libraryMenu, Move::unplug },
    { "LibraryDropDownReplug", BoundPrompt::libraryMenu, ChoiceOpening::libraryMenu, Move::replug },
    { "CabPickerPreset", BoundPrompt::cabPicker, ChoiceOpening::cabPicker, Move::preset, true },
    { "CabPickerPresetCopy", BoundPrompt::cabPicker, ChoiceOpening::cabPicker, Move::presetCopy },
    { "CabPickerScene", BoundPrompt::cabPicker, ChoiceOpening::cabPicker, Move::scene },
    { "CabPickerChannel", BoundPrompt::cabPicker, ChoiceOpening::cabPicker, Move::channel },
    { "CabPickerUnplug", BoundPrompt::cabPicker, ChoiceOpening::cabPicker, Move::unplug, true },
    { "CabPickerReplug", BoundPrompt::cabPicker, ChoiceOpening::cabPicker, Move::replug, true },
};

constexpr int cabPickerControl = 65280;
// Bank 3, slot 5 of the cab picker's ids.
constexpr int32_t pickedCab = 0x0C05;

class ChoiceWidgetsWhileTheUnitMoves : public EditorPromptsWhileTheUnitMovesTest,
                                       public ::testing::WithParamInterface<ChoiceCase>
{
protected:
    PickerWindow& picker() { return *window().getContent()->getPicker(); }

    // A drop-down of the shown page that offers the list picker.
    K3DropDownCtrl* pickerDropDown()
    {
        for (auto* control : editor().getControls())
            if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control);
                dropDown != nullptr && dropDown->isShowing() && dropDown->isEnabled() && dropDown->getPicker() != nullptr
                && dropDown->getItemCount() > 1)
                return dropDown;
        return nullptr;
    }

    void prepare (ChoiceOpening opening)
    {
        if (opening == ChoiceOpening::cabPicker)
        {
            startOnCab();
            // The picker over the page: the page is not redrawn meanwhile.
            movedOver = nullptr;
        }
        else if (opening == ChoiceOpening::libraryMenu)
            startOnAmpWithLibraryEntry();
        else
            startOnAmp();
    }

    // The item of the drop-down after the one it shows.
    static int nextIndex (const K3DropDownCtrl& dropDown)
    {
        return (dropDown.getSelectedIndex() + 1) % dropDown.getItemCount();
    }

    int told() const { return promptsShownContaining ("nothing was changed."); }
};
} // namespace

TEST_P (ChoiceWidgetsWhileTheUnitMoves, NothingReachesTheUnitAndTheUserIsToldOnce)
{
    const auto& c = GetParam();
    prepare (c.opening);
    ASSERT_FALSE (HasFatalFailure());
    prompts.clearShown();

    if (c.opening == ChoiceOpening::typeMenu || c.opening == ChoiceOpening::libraryMenu)
    {
        // A modal menu: the unit moves while it is open.
        auto* dropDown = c.opening == ChoiceOpening::typeMenu ? editor().getTypeDropDown() : editor().getLibraryDropDown();
        ASSERT_TRUE (dropDown != nullptr && dropDown->isShowing() && dropDown->getItemCount() > 0);
        dropDown->pickerThreshold = 100000;
        testsupport::ActingPrompts acting (prompts);
        acting.actDuringNext (ScriptedUserPrompts::Kind::menu, [&] { moveUnit (c.move); });
        prompts.answerMenu (c.opening == ChoiceOpening::libraryMenu ? 1 : nextIndex (*dropDown) + 1);
        dropDown->showPopup();
        ASSERT_FALSE (HasFatalFailure());
        ASSERT_TRUE (acting.hasActed());
        testsupport::pumpPending();
    }
    else
    {
        // The picker covers the page and stays open while the unit moves.
        K3DropDownCtrl* dropDown = nullptr;
        int pick = pickedCab;
        if (c.opening == ChoiceOpening::cabPicker)
        {
            editor().openCabPicker (cabPickerControl);
            ASSERT_TRUE (editor().isCabPickerOpen());
        }
        else
        {
            dropDown = c.opening == ChoiceOpening::typePicker ? editor().getTypeDropDown() : pickerDropDown();
            ASSERT_NE (dropDown, nullptr) << "the page has no drop-down that offers the list picker";
            dropDown->pickerThreshold = 1;
            pick = nextIndex (*dropDown);
            dropDown->showPopup();
            ASSERT_TRUE (dropDown->isPickerOpen());
        }
        ASSERT_TRUE (picker().isVisible());
        moveUnit (c.move);
        ASSERT_FALSE (HasFatalFailure());
        if (c.closesPicker)
        {
            runTicks (3);
            EXPECT_FALSE (picker().isVisible()) << c.name;
            expectNothingWritten (c.name);
            EXPECT_EQ (told(), 0) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
            return;
        }
        // The person picks in the picker still shown.
        ASSERT_TRUE (picker().isVisible()) << c.name << ": the move closed the picker";
        picker().setResultPicked ({ pick });
        testsupport::pumpPending();
    }
    expectNothingWritten (c.name);
    EXPECT_EQ (told(), 1) << c.name << ": " << prompts.getShownTexts().joinIntoString (" | ");
}

INSTANTIATE_TEST_SUITE_P (EveryChoiceWidget, ChoiceWidgetsWhileTheUnitMoves, ::testing::ValuesIn (choiceCases),
                          [] (const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string (info.param.name); });

//==============================================================================
// The check that finds a choice widget opened without a place: a list
// picker, or a drop-down's value editor, opened while a unit is connected
// and with no owner or place open around it is reported (the tests' reporter
// fails the test); inside an owner, or with a place open, it is not.
namespace
{
juce::StringArray unboundReports;
void recordUnbound (const juce::String& prompt)
{
    unboundReports.add (prompt);
}

class ChoiceWidgetsWithoutAPlace : public EditorPromptsWhileTheUnitMovesTest
{
protected:
    void SetUp() override
    {
        EditorPromptsWhileTheUnitMovesTest::SetUp();
        unboundReports.clear();
        previous = choiceplace::setReporter (&recordUnbound);
    }
    void TearDown() override
    {
        choiceplace::setReporter (previous);
        EditorPromptsWhileTheUnitMovesTest::TearDown();
    }

    choiceplace::Reporter previous = nullptr;
};
} // namespace

TEST_F (ChoiceWidgetsWithoutAPlace, APickerOrValueEditorOpenedWhileConnectedWithoutAPlaceIsReported)
{
    startOnAmp();
    ASSERT_FALSE (HasFatalFailure());
    auto& picker = *window().getContent()->getPicker();

    // A picker opened by code that names no place.
    PickerItemList list;
    list.items.add (new SLC_ITEM())->id = 1;
    picker.openPicker (nullptr, list, 1, false);
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");
    picker.closePicker();

    // A drop-down in numeric mode outside any owner: its value editor.
    K3DropDownCtrl loose;
    ParamControlProperties record;
    record.bounds = { 0, 0, 80, 20 };
    loose.applyProperties (record);
    loose.setNumericMode (true);
    window().getContent()->addAndMakeVisible (loose);
    ASSERT_NE (loose.getValueLabel(), nullptr);
    loose.getValueLabel()->showEditor();
    EXPECT_EQ (unboundReports.size(), 2) << unboundReports.joinIntoString ("|");
    loose.getValueLabel()->hideEditor (true);

    // With a place open around it, neither is reported.
    {
        UserPrompts::PlaceScope place (connectionChoicePlace (BoundPrompt::listPicker, manager()));
        picker.openPicker (nullptr, list, 1, false);
        picker.closePicker();
        loose.getValueLabel()->showEditor();
        loose.getValueLabel()->hideEditor (true);
    }
    EXPECT_EQ (unboundReports.size(), 2) << unboundReports.joinIntoString ("|");

    // Offline, nothing of a unit can be reached: not reported.
    unplugUnit();
    picker.openPicker (nullptr, list, 1, false);
    picker.closePicker();
    EXPECT_EQ (unboundReports.size(), 2) << unboundReports.joinIntoString ("|");
    window().getContent()->removeChildComponent (&loose);
}
// A typed field is the same: one opened while a unit is connected with no
// owner or place around it is reported; the strip's name fields, owned by
// the strip, are not; offline nothing is reported.
TEST_F (ChoiceWidgetsWithoutAPlace, ATypedFieldOpenedWhileConnectedWithoutAPlaceIsReported)
{
    startOnAmp();
    ASSERT_FALSE (HasFatalFailure());

    TarqonReadout loose (0, 0, 80, 20, "looseField", {}, nullptr, 12.0f, juce::Colours::white,
                         juce::Justification::centred, {});
    window().getContent()->addAndMakeVisible (loose);
    loose.showEditor();
    ASSERT_TRUE (loose.isEditorOpen());
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");
    EXPECT_TRUE (unboundReports[0].contains ("looseField")) << unboundReports.joinIntoString ("|");
    loose.hideEditor();

    // The strip's preset and scene name fields: their owner names the place.
    auto* strip = window().getContent()->getControlStrip();
    for (const char* name : { "editPresetName", "editSceneName" })
    {
        auto* field = strip->getReadout (name);
        ASSERT_NE (field, nullptr) << name;
        field->showEditor();
        ASSERT_TRUE (field->isEditorOpen()) << name;
        field->hideEditor();
    }
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");

    // Declared as acting on no unit: not reported.
    loose.setChoicePlaceOwner (&choiceplace::unitFreeOwner());
    loose.showEditor();
    loose.hideEditor();
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");

    // Offline: not reported.
    loose.setChoicePlaceOwner (nullptr);
    unplugUnit();
    loose.showEditor();
    loose.hideEditor();
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");
    window().getContent()->removeChildComponent (&loose);
}

// The program fails closed without the tests' check: a typed field with no
// place of its own, typed into while a unit is connected, takes nothing and
// tells once, naming the field; so does a drop-down's menu. Marked as
// acting on no unit, the same field and drop-down take what is typed or
// chosen.
TEST_F (ChoiceWidgetsWithoutAPlace, AFieldOrDropDownWithNoPlaceOfItsOwnDeliversNothingAndTellsOnce)
{
    startOnAmp();
    ASSERT_FALSE (HasFatalFailure());

    TarqonReadout loose (0, 0, 80, 20, "looseField", {}, nullptr, 12.0f, juce::Colours::white,
                         juce::Justification::centred, {});
    K3DropDownCtrl looseDropDown;
    ParamControlProperties record;
    record.bounds = { 0, 30, 80, 20 };
    looseDropDown.applyProperties (record);
    looseDropDown.setName ("looseDropDown");
    looseDropDown.addItem ("First", "First", 0);
    looseDropDown.addItem ("Second", "Second", 1);
    looseDropDown.setSelectedItemIndex (0, true);
    window().getContent()->addAndMakeVisible (loose);
    window().getContent()->addAndMakeVisible (looseDropDown);
    const auto typeAndReturn = [&] (const juce::String& text) {
        loose.showEditor();
        auto* field = loose.getEditor();
        ASSERT_NE (field, nullptr);
        field->setText (text, false);
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ASSERT_TRUE (pollUntil ([&] { return ! loose.isEditorOpen(); }));
        testsupport::pumpPending();
    };
    const auto told = [this] (const juce::String& part) {
        int count = 0;
        for (const auto& text : prompts.getShownTexts())
            count += text.contains (part) ? 1 : 0;
        return count;
    };

    prompts.clearShown();
    typeAndReturn ("Typed");
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_EQ (loose.getEnteredText(), juce::String());
    prompts.answerMenu (2);
    looseDropDown.showPopup();
    testsupport::pumpPending();
    EXPECT_EQ (looseDropDown.getPendingIndex(), 0);
    EXPECT_EQ (told ("The typed field looseField was opened with no place of the unit to act on: nothing was changed."), 1)
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_EQ (told ("The drop-down looseDropDown was opened with no place of the unit to act on: nothing was changed."), 1)
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_EQ (unboundReports.size(), 2) << unboundReports.joinIntoString ("|");

    // Marked as acting on no unit: taken, nothing told.
    prompts.clearShown();
    loose.setChoicePlaceOwner (&choiceplace::unitFreeOwner());
    looseDropDown.setChoicePlaceOwner (&choiceplace::unitFreeOwner());
    typeAndReturn ("Typed");
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_EQ (loose.getEnteredText(), "Typed");
    prompts.answerMenu (2);
    looseDropDown.showPopup();
    testsupport::pumpPending();
    EXPECT_EQ (looseDropDown.getPendingIndex(), 1);
    EXPECT_TRUE (! prompts.getShownTexts().joinIntoString (" | ").contains ("nothing was changed"))
        << prompts.getShownTexts().joinIntoString (" | ");
    EXPECT_EQ (unboundReports.size(), 2) << unboundReports.joinIntoString ("|");
    window().getContent()->removeChildComponent (&loose);
    window().getContent()->removeChildComponent (&looseDropDown);
}

// An editable label is a typed field too: one opened while a unit is
// connected with no owner or place around it is reported; the block editor
// header's name labels, owned by the page, are not. A text typed for a
// place that went is not taken, whether Return or a close commits it: no
// listener hears of it, the label keeps its text, and the person is told
// once; a move that keeps the place (a scene, for a preset's name) lets it
// through.
TEST_F (ChoiceWidgetsWithoutAPlace, AnEditableLabelTakesItsPlaceAndDropsATextTypedForAPlaceThatWent)
{
    startOnAmp();
    ASSERT_FALSE (HasFatalFailure());

    QVLLabelComponent loose;
    loose.setName ("looseLabel");
    loose.setBounds (0, 0, 80, 20);
    loose.setEditable (true, false, false);
    loose.setText ("Before", juce::dontSendNotification);
    window().getContent()->addAndMakeVisible (loose);
    loose.showEditor();
    ASSERT_NE (loose.getCurrentTextEditor(), nullptr);
    ASSERT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");
    EXPECT_TRUE (unboundReports[0].contains ("looseLabel")) << unboundReports.joinIntoString ("|");
    loose.hideEditor (true);

    for (auto* label : { static_cast<juce::Label*> (editor().getPresetNameLabel()),
                         static_cast<juce::Label*> (editor().getSceneNameLabel (1)) })
    {
        ASSERT_NE (label, nullptr);
        label->showEditor();
        ASSERT_NE (label->getCurrentTextEditor(), nullptr);
        label->hideEditor (true);
    }
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");

    struct Heard final : juce::Label::Listener
    {
        void labelTextChanged (juce::Label*) override { ++count; }
        int count = 0;
    } heard;
    loose.addListener (&heard);
    FieldPlaceOwner presetPlace ([this] {
        return choicePlaceOf (UnitPlace::capture (BoundPrompt::stripPresetNameField, manager()), manager(),
                              PlaceWidth::preset);
    });
    loose.setChoicePlaceOwner (&presetPlace);
    const auto told = [this] {
        int count = 0;
        for (const auto& text : prompts.getShownTexts())
            count += text.contains ("the preset name field") ? 1 : 0;
        return count;
    };
    const auto typeMoveAndCommit = [&] (Move move, bool byReturn) {
        loose.showEditor();
        auto* field = loose.getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        field->setText ("Typed", false);
        unitMakes (move, amp1);
        ASSERT_FALSE (HasFatalFailure());
        // (The editor posts its Return to itself.)
        if (byReturn)
            field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            loose.hideEditor (false);
        ASSERT_TRUE (pollUntil ([&] { return ! loose.isBeingEdited(); }));
        runTicks (2);
    };

    for (const bool byReturn : { true, false })
    {
        prompts.clearShown();
        typeMoveAndCommit (Move::presetCopy, byReturn);
        ASSERT_FALSE (HasFatalFailure());
        EXPECT_EQ (heard.count, 0) << (byReturn ? "Return" : "closed");
        EXPECT_EQ (loose.getText(), "Before") << (byReturn ? "Return" : "closed");
        EXPECT_EQ (told(), 1) << (byReturn ? "Return" : "closed");
    }

    // The place it opened for went while it was open: closed, told once.
    prompts.clearShown();
    loose.showEditor();
    ASSERT_NE (loose.getCurrentTextEditor(), nullptr);
    loose.getCurrentTextEditor()->setText ("Typed", false);
    EXPECT_FALSE (loose.closeIfPlaceGone());
    unitMakes (Move::presetCopy, amp1);
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_TRUE (loose.closeIfPlaceGone());
    EXPECT_FALSE (loose.isBeingEdited());
    runTicks (2);
    EXPECT_EQ (heard.count, 0);
    EXPECT_EQ (told(), 1);

    // A scene move keeps a preset's name where it was typed for.
    prompts.clearShown();
    typeMoveAndCommit (Move::scene, true);
    ASSERT_FALSE (HasFatalFailure());
    EXPECT_EQ (heard.count, 1);
    EXPECT_EQ (loose.getText(), "Typed");
    EXPECT_EQ (told(), 0);
    EXPECT_EQ (unboundReports.size(), 1) << unboundReports.joinIntoString ("|");

    loose.removeListener (&heard);
    window().getContent()->removeChildComponent (&loose);
}
} // namespace apptest::editorpromptswhiletheunitmovestest

std::vector<testsupport::PromptWalkRow> testsupport::editorPromptWalkRows()
{
    using namespace apptest::editorpromptswhiletheunitmovestest;
    std::vector<PromptWalkRow> rows;
    for (const auto& c : walkCases)
        rows.push_back ({ c.prompt, c.move });
    for (const auto& c : outlastCases)
        rows.push_back ({ c.prompt, c.move.has_value()                   ? c.move
                                    : c.meanwhile == Meanwhile::presetMove ? std::optional<Move> (Move::preset)
                                    : c.meanwhile == Meanwhile::unplug   ? std::optional<Move> (Move::unplug)
                                                                         : std::nullopt });
    for (const auto& c : panelWalkCases)
        rows.push_back ({ c.prompt, c.shift });
    for (const auto& c : choiceCases)
        rows.push_back ({ c.prompt, c.move });
    for (const auto& c : menuBarCases)
        rows.push_back ({ BoundPrompt::menuBar, c.move });
    return rows;
}
