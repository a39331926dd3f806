// The confirmation sheets of a send, answered by clicks over a test updater
// window: their texts, the bank choice that enables Send, the slot check
// that runs the sheet again, the start from the previous answer, and Cancel.

#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "updater/device/SendPlan.h"
#include "updater/device/SendSheets.h"
#include "updater/device/SheetScript.h"
#include "updater/device/TarqonIIIDevice.h"

#include <memory>

namespace sendsheetstest
{
namespace
{
using sheetscript::SheetScript;

std::unique_ptr<TarqonIIIDevice> unit (uint32_t major, uint16_t memoryWord)
{
    FirmwareVersion v;
    v.major = major;
    v.model = 16;
    DeviceInfo i;
    i.presetCount = memoryWord;
    auto d = std::make_unique<TarqonIIIDevice>();
    d->setDeviceInfo (16, v, i);
    return d;
}

const juce::String bankWarning = "Warning!\n\nIf you continue, you will permanently overwrite 128 presets in your Tarqon III.";

juce::ComboBox& comboOf (qbSheet& s, const char* id)
{
    auto* combo = SheetScript::find<juce::ComboBox> (s, id);
    EXPECT_NE (combo, nullptr) << id;
    return *combo;
}

juce::MemoryBlock presetBankFile()
{
    juce::MemoryBlock file;
    for (int n = 0; n < 3; ++n)
    {
        const uint8_t payload[] = { 0, static_cast<uint8_t> (n), 0, 0, 0, 1 };
        juce::MidiMessage m;
        buildSysExMessage (m, 0x77, payload, sizeof (payload), 16);
        file.append (m.getRawData(), (size_t) m.getRawDataSize());
    }
    return file;
}

struct SendSheetsTest : ::testing::Test
{
    updaterpanelstest::ScopedHost host;
    SheetScript script { host };
    std::unique_ptr<TarqonIIIDevice> device = unit (33, 1024);
};
}

TEST (SendSheetsTextTest, TypedSlotNumbersAreTheirFirstFourDigits)
{
    struct Case
    {
        const char* text;
        int number;
    };
    for (const auto& c : { Case { "", -1 }, Case { "Slot", -1 }, Case { "0", 0 }, Case { "1025", 1025 },
                           Case { "Slot 0042", 42 }, Case { "123456", 1234 }, Case { "9x9", 99 } })
        EXPECT_EQ (sendsheets::typedSlotNumber (c.text), c.number) << c.text;
}

TEST_F (SendSheetsTest, TheBankSheetShowsTheCountInItsOwnWarningAndWaitsForABank)
{
    int chosen = -5;
    script.then ([&] (qbSheet& s) {
        const auto text = SheetScript::textOf (s);
        EXPECT_TRUE (text.startsWith ("SEND BANK FILE\n\nbank.syx\n\nTarqon III Bank file\n\n[row Send to]\n\n")) << text;
        EXPECT_TRUE (text.endsWith ("**Warning:** This will permanently overwrite 128 presets!")) << text;
        EXPECT_FALSE (text.contains ("If you continue"));
        auto& combo = comboOf (s, sendsheets::sendToComboId);
        EXPECT_EQ (combo.getWidth(), 236);
        EXPECT_EQ (combo.getNumItems(), 8);
        EXPECT_EQ (combo.getText(), "");
        EXPECT_FALSE (s.getPrimaryButton()->isEnabled());
        host.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (s.isCurrentlyModal()) << "Return does not send without a bank";
        combo.setSelectedId (8, juce::sendNotificationSync);
        EXPECT_TRUE (s.getPrimaryButton()->isEnabled());
        script.clickPrimary (s);
    });
    script.start();
    EXPECT_EQ (showBankSheet (*device, 16, syxPresetBank, "bank.syx", bankWarning, device->getPresetBankNamesMarkII(),
                              chosen, nullptr),
               1);
    EXPECT_EQ (chosen, 7);
    EXPECT_EQ (device->getLastBank(), 7);
    EXPECT_EQ (device->getLastBankNames(), device->getPresetBankNamesMarkII());

    // A text without a count is shown itself; Cancel leaves the last bank unset.
    script.then ([&] (qbSheet& s) {
        EXPECT_TRUE (SheetScript::textOf (s).endsWith ("**Warning:** Something else entirely.")) << SheetScript::textOf (s);
        script.clickCancel (s);
    });
    EXPECT_EQ (showBankSheet (*device, 16, syxNamBank, "nam.syx", "Warning!\n\nSomething else entirely.",
                              device->getNamBankNames(), chosen, nullptr),
               0);
    EXPECT_EQ (device->getLastBank(), -1);
    EXPECT_TRUE (script.finished());
}

TEST_F (SendSheetsTest, ASlotOutsideTheRangeIsRefusedAndTheSheetRunsAgain)
{
    TarqonIIIDevice::SlotChoice choice { 0, 1, true };
    const auto typeSlot = [this] (const char* text) {
        return [this, text] (qbSheet& s) {
            auto& slots = comboOf (s, sendsheets::slotComboId);
            slots.setText (text, juce::dontSendNotification);
            EXPECT_EQ (slots.getSelectedId(), 0);
            script.clickPrimary (s);
        };
    };
    const auto acknowledge = [this] (qbSheet& s) {
        EXPECT_EQ (SheetScript::textOf (s), "Please enter a slot between 1 and 1024.");
        script.clickPrimary (s);
    };
    script.then (typeSlot ("0")).then (acknowledge).then (typeSlot ("1025")).then (acknowledge).then (typeSlot ("0777"));
    script.start();
    EXPECT_EQ (showSlotSheet (*device, 16, syxSingleCab, "cab.syx", 16, device->getCabBankShortNames(), 1024, choice, nullptr), 1);
    EXPECT_EQ (script.getSheetTexts().size(), 5);
    EXPECT_TRUE (choice.userLocation);
    EXPECT_EQ (choice.slot, 777);
    EXPECT_EQ (choice.bankIndex, 0);
    EXPECT_TRUE (script.finished());
}

TEST_F (SendSheetsTest, TheSlotEditorStartsEmptyAndTakesFourDigits)
{
    TarqonIIIDevice::SlotChoice choice { 1, 500, true };
    script.then ([&] (qbSheet& s) {
        EXPECT_TRUE (SheetScript::textOf (s).startsWith ("SEND CAB FILE\n\ncab.syx\n\nTarqon III Cab file")) << SheetScript::textOf (s);
        EXPECT_TRUE (SheetScript::textOf (s).endsWith ("**Warning:** this overwrites the selected location."));
        auto& slots = comboOf (s, sendsheets::slotComboId);
        EXPECT_EQ (slots.getText(), "Slot 0500");
        juce::Label* label = nullptr;
        for (auto* child : slots.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;
        ASSERT_NE (label, nullptr);
        label->showEditor();
        auto* editor = label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "");
        EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff0c0c0c));
        editor->insertTextAtCaret ("12ab345");
        EXPECT_EQ (editor->getText(), "1234");
        label->hideEditor (false);
        EXPECT_EQ (slots.getText(), "1234");
        slots.setText ("12", juce::dontSendNotification);
        script.clickPrimary (s);
    });
    script.start();
    EXPECT_EQ (showSlotSheet (*device, 16, syxSingleCab, "cab.syx", 16, device->getCabBankShortNames(), 1024, choice, nullptr), 1);
    EXPECT_EQ (choice.slot, 12);
    EXPECT_EQ (choice.bankIndex, 1);
    EXPECT_TRUE (script.finished());
}

TEST_F (SendSheetsTest, TheSlotSheetStartsFromThePreviousChoice)
{
    struct Case
    {
        TarqonIIIDevice::SlotChoice previous;
        int highest;
        int bankId, slotId, scratchId;
        bool scratchOn;
    };
    const Case cases[] = {
        { { 1, 10, true }, 1024, 2, 10, 1, false },
        { { 5, 2000, true }, 1024, 1, 1, 1, false },   // neither bank nor slot exists
        { { 0, 7, false }, 1024, 1, 1, 8, true },      // scratchpad 8
        { { 0, 40, false }, 1024, 1, 1, 1, true },     // no such scratchpad
        { { 0, 3, true }, 0, 0, 0, 1, true },          // only scratchpads
    };
    for (const auto& c : cases)
    {
        auto choice = c.previous;
        script.then ([&] (qbSheet& s) {
            EXPECT_EQ (comboOf (s, sendsheets::bankComboId).getSelectedId(), c.bankId);
            EXPECT_EQ (comboOf (s, sendsheets::slotComboId).getSelectedId(), c.slotId);
            EXPECT_EQ (comboOf (s, sendsheets::scratchpadComboId).getSelectedId(), c.scratchId);
            auto* scratch = SheetScript::find<juce::ToggleButton> (s, sendsheets::scratchpadToggleId);
            auto* user = SheetScript::find<juce::ToggleButton> (s, sendsheets::userToggleId);
            EXPECT_EQ (scratch->getToggleState(), c.scratchOn);
            EXPECT_EQ (user->getToggleState(), ! c.scratchOn);
            EXPECT_EQ (user->isEnabled(), c.highest > 0);
            EXPECT_EQ (comboOf (s, sendsheets::slotComboId).isEnabled(), ! c.scratchOn);
            EXPECT_EQ (comboOf (s, sendsheets::scratchpadComboId).isEnabled(), c.scratchOn);
            script.clickCancel (s);
        });
        script.start();
        const auto names = c.highest > 0 ? device->getCabBankShortNames() : juce::StringArray();
        EXPECT_EQ (showSlotSheet (*device, 16, syxSingleCab, "cab.syx", 16, names, c.highest, choice, nullptr), 0);
        EXPECT_EQ (choice.slot, c.previous.slot) << "Cancel keeps the choice";
    }
    EXPECT_TRUE (script.finished());
}

TEST_F (SendSheetsTest, CancelLeavesThePlanAtItsDefaults)
{
    const auto file = presetBankFile();
    juce::String message;
    ASSERT_EQ (device->classifyFile (file, message), syxPresetBank);
    SendPlan plan;
    plan.data.setSize (10);
    plan.ackEach = false;
    plan.leadDelayMs = 7;
    plan.replyTimeouts.push_back ({ 1, 2 });
    script.then ([&] (qbSheet& s) { script.clickCancel (s); });
    script.start();
    EXPECT_FALSE (device->prepareSend ("bank.syx", file, plan));
    EXPECT_EQ (plan.data.getSize(), 0u);
    EXPECT_TRUE (plan.ackEach);
    EXPECT_EQ (plan.leadDelayMs, 0);
    EXPECT_TRUE (plan.replyTimeouts.empty());
    EXPECT_FALSE (plan.leadWaitsReply);
    EXPECT_FALSE (SendPlan::isRealMessage (plan.preRequest));

    // The system sheet, with its three notes.
    script.then ([&] (qbSheet& s) {
        EXPECT_EQ (SheetScript::textOf (s),
                   "SEND SYSTEM FILE\n\nsys.syx\n\n"
                   "Restoring a System backup replaces all global and system settings on your Tarqon III.\n\n"
                   "A system file does not modify any presets, cabs, or the firmware version.\n\n"
                   "System backups from earlier versions are generally compatible with newer firmware, but some "
                   "settings may need to be reviewed or adjusted.");
        script.clickCancel (s);
    });
    EXPECT_EQ (showSystemSheet (16, "sys.syx"), 0);
    EXPECT_TRUE (script.finished());
}

TEST (SendSheetsWithoutHostTest, ASheetWithoutTheUpdaterWindowIsACancel)
{
    auto device = unit (33, 1024);
    const auto file = presetBankFile();
    juce::String message;
    ASSERT_EQ (device->classifyFile (file, message), syxPresetBank);
    SendPlan plan;
    EXPECT_FALSE (device->prepareSend ("bank.syx", file, plan));
    EXPECT_EQ (plan.data.getSize(), 0u);
    TarqonIIIDevice::SlotChoice choice;
    EXPECT_EQ (showSlotSheet (*device, 16, syxSingleCab, "c.syx", 16, device->getCabBankShortNames(), 1024, choice, nullptr), 0);
    EXPECT_EQ (showSystemSheet (16, "s.syx"), 0);
}

TEST_F (SendSheetsTest, SnapshotsOfASlotSheetAndABankSheet)
{
    TarqonIIIDevice::SlotChoice choice { 1, 10, true };
    script.then ([&] (qbSheet& s) {
        const auto shot = testsupport::takeSnapshot (host.host, "updater-slot-sheet");
        const auto card = s.getCardBounds();
        auto& slots = comboOf (s, sendsheets::slotComboId);
        auto* user = SheetScript::find<juce::ToggleButton> (s, sendsheets::userToggleId);
        EXPECT_TRUE (card.contains (slots.getBounds()));
        EXPECT_LE (slots.getRight(), card.getX() + 24 + qbSheet::textWidth) << "the row fits the text width";
        EXPECT_TRUE (testsupport::coloursMatch (shot.pixelAt (slots.getX() + 4, slots.getY() + 20), juce::Colour (0xff0c0c0c), 6));
        EXPECT_GT (shot.countPixels (slots.getBounds(), juce::Colours::white, 40), 15) << "Slot 0010";
        EXPECT_GT (shot.countPixels (user->getBounds().withTrimmedLeft (22), juce::Colour (0xffd2d2d2), 40), 15) << "User Cab";
        EXPECT_TRUE (card.contains (SheetScript::find<juce::ComboBox> (s, sendsheets::scratchpadComboId)->getBounds()));
        script.clickCancel (s);
    });
    script.start();
    showSlotSheet (*device, 16, syxSingleCab, "Studio 57 Room.syx", 16, device->getCabBankShortNames(), 1024, choice, nullptr);

    int bank = 0;
    script.then ([&] (qbSheet& s) {
        comboOf (s, sendsheets::sendToComboId).setSelectedId (3, juce::sendNotificationSync);
        const auto shot = testsupport::takeSnapshot (host.host, "updater-bank-sheet");
        const auto card = s.getCardBounds();
        auto& combo = comboOf (s, sendsheets::sendToComboId);
        EXPECT_TRUE (card.contains (combo.getBounds()));
        EXPECT_GT (shot.countPixels (combo.getBounds(), juce::Colours::white, 40), 30) << "the chosen bank";
        const auto& warning = s.getBlocks().back();
        EXPECT_GT (shot.countPixels ({ card.getX() + 24, card.getY() + warning.y, 352, warning.height }, juce::Colour (0xfff47125), 30), 20)
            << "the bold warning";
        script.clickCancel (s);
    });
    showBankSheet (*device, 16, syxPresetBank, "Live Set 2026.syx", bankWarning, device->getPresetBankNamesMarkII(), bank, nullptr);
    EXPECT_TRUE (script.finished());
}
}
