// Send preparation of the Tarqon III's device object: the plan of every
// file type, byte by byte, with the confirmation sheets answered by clicks,
// and the dumps in the plans decoded back with the readers the unit's data
// go through.

#include <gtest/gtest.h>

#include "device/link/CabDumpMessages.h"
#include "device/link/PresetDumpMessages.h"
#include "device/link/SysExMessage.h"
#include "irnam/ir/CabIrSysEx.h"
#include "irnam/nam/NamSysExMessages.h"
#include "updater/device/SendPlan.h"
#include "updater/device/SendSheets.h"
#include "updater/device/SheetScript.h"
#include "updater/device/TarqonIIIDevice.h"

#include <cstring>
#include <memory>
#include <vector>

namespace tarqoniiisendplantest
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

void append (juce::MemoryBlock& out, const juce::MidiMessage& m)
{
    out.append (m.getRawData(), static_cast<size_t> (m.getRawDataSize()));
}

juce::MemoryBlock messageOf (uint8_t model, uint8_t function, std::vector<uint8_t> payload)
{
    juce::MidiMessage m;
    buildSysExMessage (m, function, payload.data(), static_cast<uint32_t> (payload.size()), model);
    juce::MemoryBlock out;
    append (out, m);
    return out;
}

// Preset dumps of the model, the n-th for preset first + n, each image of
// 300 words that differ from preset to preset.
juce::MemoryBlock presetFile (uint8_t model, int count, int first)
{
    juce::MemoryBlock file;
    for (int n = 0; n < count; ++n)
    {
        PresetImage image;
        image.bank = (first + n) / 128;
        image.slot = (first + n) % 128;
        for (int w = 0; w < 300; ++w)
        {
            const auto word = static_cast<uint16_t> ((w * 31 + n * 7) & 0xFFFF);
            image.words.append (&word, 2);
        }
        juce::Array<juce::MidiMessage> frames;
        EXPECT_TRUE (buildPresetDumpFrames (image, frames, model));
        for (const auto& f : frames)
            append (file, f);
    }
    return file;
}

// The messages of a byte stream that begin with F0 00 7E 21.
std::vector<juce::MidiMessage> messagesOf (const juce::MemoryBlock& data)
{
    std::vector<juce::MidiMessage> out;
    const auto* d = static_cast<const uint8_t*> (data.getData());
    const auto size = data.getSize();
    size_t start = 0;
    for (size_t i = 0; i < size; ++i)
        if (d[i] == 0xF7)
        {
            out.emplace_back (d + start, static_cast<int> (i + 1 - start));
            start = i + 1;
        }
    return out;
}

// A device IR block: the 8-word header with a name and the standard marker,
// then samples.
juce::MemoryBlock irBlock (int seed, int samples = 200)
{
    juce::MemoryBlock block;
    for (int w = 0; w < 8 + samples; ++w)
    {
        uint32_t word = static_cast<uint32_t> (seed * 1000003 + w * 7919);
        if (w < 7)
            word = 0x41414141u + static_cast<uint32_t> (seed);
        else if (w == 7)
            word = 0x80000000u;
        block.append (&word, 4);
    }
    return block;
}

juce::MemoryBlock standardIrFile (const juce::MemoryBlock& block, const FirmwareVersion& v, const DeviceInfo& i)
{
    juce::MemoryBlock out;
    EXPECT_TRUE (buildUserCabSysEx (block, 3, 2 * 1024, v, &i, out));
    return out;
}

juce::MemoryBlock plenaraIrFile (const juce::MemoryBlock& block)
{
    juce::MemoryBlock out;
    EXPECT_TRUE (buildHighResCabSysEx (block, 16, 6, 0, out));
    return out;
}

FirmwareVersion versionOf (uint32_t major)
{
    FirmwareVersion v;
    v.major = major;
    v.model = 16;
    return v;
}

DeviceInfo infoOf (uint16_t word)
{
    DeviceInfo i;
    i.presetCount = word;
    return i;
}

SyxFileType classify (TarqonIIIDevice& device, const juce::MemoryBlock& data)
{
    juce::String message;
    return device.classifyFile (data, message);
}

void chooseBank (qbSheet& sheet, int itemId)
{
    auto* combo = SheetScript::find<juce::ComboBox> (sheet, sendsheets::sendToComboId);
    ASSERT_NE (combo, nullptr);
    combo->setSelectedId (itemId, juce::sendNotificationSync);
}

bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a == b;
}

struct TarqonIIISendPlanTest : ::testing::Test
{
    updaterpanelstest::ScopedHost host;
    SheetScript script { host };
    SendPlan plan;
};
}

//==============================================================================
TEST_F (TarqonIIISendPlanTest, ASinglePresetGoesToTheEditBufferWithANewHeaderChecksum)
{
    struct Case
    {
        uint8_t model;
        size_t checksumAt;
    };
    for (const auto& c : { Case { 16, 11 }, Case { 8, 10 } })
    {
        SCOPED_TRACE (int (c.model));
        auto d = unit (33, 1024);
        ModelDescriptor legacy;
        legacy.id = 8;
        legacy.name = "legacy";
        d->addModelDescriptor (legacy);
        const auto file = presetFile (c.model, 1, 300);
        ASSERT_EQ (classify (*d, file), syxSinglePreset);

        ASSERT_TRUE (d->prepareSend ("one.syx", file, plan));
        ASSERT_EQ (plan.data.getSize(), file.getSize());
        const auto* out = static_cast<const uint8_t*> (plan.data.getData());
        const auto* in = static_cast<const uint8_t*> (file.getData());
        EXPECT_EQ (out[6], 0x7F);
        EXPECT_EQ (out[c.checksumAt], sysexChecksum (out, c.checksumAt));
        EXPECT_EQ (out[c.checksumAt + 1], 0xF7);
        EXPECT_EQ (std::memcmp (out + c.checksumAt + 2, in + c.checksumAt + 2, file.getSize() - c.checksumAt - 2), 0)
            << "data messages and footer unchanged";

        PresetDumpHeader header;
        ASSERT_TRUE (parsePresetDumpHeader (messagesOf (plan.data)[0], header));
        EXPECT_EQ (header.bank, 127);
        EXPECT_TRUE (plan.replyTimeouts.empty());
        EXPECT_FALSE (plan.leadWaitsReply);
        EXPECT_FALSE (SendPlan::isRealMessage (plan.leadMessage));
    }

    // A file taken for a single preset whose first message is not a preset
    // header is not sent: its bytes would land in another message.
    auto d = unit (33, 1024);
    ASSERT_EQ (classify (*d, presetFile (16, 1, 0)), syxSinglePreset);
    auto shifted = messageOf (16, 0x78, { 1, 2, 3, 4, 5, 6, 7, 8 });
    const auto preset = presetFile (16, 1, 0);
    shifted.append (preset.getData(), preset.getSize());
    EXPECT_FALSE (d->prepareSend ("odd.syx", shifted, plan));
    EXPECT_FALSE (d->prepareSend ("short.syx", messageOf (16, 0x77, {}), plan));
    EXPECT_EQ (plan.data.getSize(), 0u);
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, PresetBanksAreRenumberedForTheChosenBankOrFromZero)
{
    auto d = unit (33, 1024);

    // 128 presets that named bank F go to bank C.
    const auto bank = presetFile (16, 128, 5 * 128);
    ASSERT_EQ (classify (*d, bank), syxPresetBank);
    script.then ([&] (qbSheet& s) {
        EXPECT_FALSE (s.getPrimaryButton()->isEnabled());
        chooseBank (s, 3);
        EXPECT_TRUE (s.getPrimaryButton()->isEnabled());
        script.clickPrimary (s);
    });
    script.start();
    ASSERT_TRUE (d->prepareSend ("bank.syx", bank, plan));
    EXPECT_EQ (d->getLastBank(), 2);

    int n = 0;
    const auto inMessages = messagesOf (bank);
    const auto outMessages = messagesOf (plan.data);
    ASSERT_EQ (inMessages.size(), outMessages.size());
    for (size_t m = 0; m < outMessages.size(); ++m)
    {
        PresetDumpHeader header, original;
        if (! parsePresetDumpHeader (outMessages[m], header))
        {
            EXPECT_EQ (outMessages[m].getDescription(), inMessages[m].getDescription()) << "data and footers unchanged";
            EXPECT_EQ (std::memcmp (outMessages[m].getRawData(), inMessages[m].getRawData(), (size_t) inMessages[m].getRawDataSize()), 0);
            continue;
        }
        ASSERT_TRUE (parsePresetDumpHeader (inMessages[m], original));
        EXPECT_EQ (header.bank, 2);
        EXPECT_EQ (header.slot, n);
        EXPECT_EQ (header.wordCount, original.wordCount) << "the header keeps its word count";
        const auto* h = outMessages[m].getRawData();
        EXPECT_EQ (h[outMessages[m].getRawDataSize() - 2], sysexChecksum (h, (size_t) outMessages[m].getRawDataSize() - 2));
        ++n;
    }
    EXPECT_EQ (n, 128);

    // An all-banks file whose headers start at 700 is numbered from 0.
    const auto all = presetFile (16, 200, 700);
    ASSERT_EQ (classify (*d, all), syxAllPresetBanks);
    script.then ([&] (qbSheet& s) {
        EXPECT_EQ (SheetScript::find<juce::ComboBox> (s, sendsheets::sendToComboId), nullptr) << "no bank choice";
        script.clickPrimary (s);
    });
    ASSERT_TRUE (d->prepareSend ("all.syx", all, plan));
    n = 0;
    for (const auto& m : messagesOf (plan.data))
    {
        PresetDumpHeader header;
        if (parsePresetDumpHeader (m, header))
        {
            EXPECT_EQ (header.bank * 128 + header.slot, n);
            ++n;
        }
    }
    EXPECT_EQ (n, 200);
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, ASingleStandardIrGoesToTheChosenUserSlotOrScratchpad)
{
    auto d = unit (10, 512);
    const auto v = versionOf (10);
    const auto info = infoOf (512);
    const auto block = irBlock (1);
    const auto file = standardIrFile (block, v, info);
    ASSERT_EQ (classify (*d, file), syxSingleCab);

    // "User 2", slot 10: kind 3, location 3 x 1024 + 9.
    script.then ([&] (qbSheet& s) {
        auto* user = SheetScript::find<juce::ToggleButton> (s, sendsheets::userToggleId);
        EXPECT_FALSE (user->getToggleState()) << "no earlier answer: the scratchpad";
        script.click (*user);
        EXPECT_TRUE (SheetScript::find<juce::ComboBox> (s, sendsheets::slotComboId)->isEnabled());
        SheetScript::find<juce::ComboBox> (s, sendsheets::bankComboId)->setSelectedId (2);
        SheetScript::find<juce::ComboBox> (s, sendsheets::slotComboId)->setSelectedId (10);
        script.clickPrimary (s);
    });
    script.start();
    ASSERT_TRUE (d->prepareSend ("cab.syx", file, plan));
    juce::MemoryBlock expected;
    ASSERT_TRUE (retargetCabSysEx (file, 3, 3 * 1024 + 9, v, &info, expected));
    EXPECT_TRUE (sameBytes (plan.data, expected));
    CabDumpHeader header;
    ASSERT_TRUE (parseCabDumpHeader (messagesOf (plan.data)[0], header));
    EXPECT_EQ (header.slot, cabDumpNumber (v, &info, 3, 3 * 1024 + 9));
    juce::MemoryBlock decoded;
    ASSERT_TRUE (decodeSysExDump (plan.data, decoded));
    EXPECT_TRUE (sameBytes (decoded, block));
    EXPECT_EQ (d->getSlotChoice().bankIndex, 1);
    EXPECT_EQ (d->getSlotChoice().slot, 10);
    EXPECT_TRUE (d->getSlotChoice().userLocation);

    // Scratchpad 4: kind 1, location 3.
    script.then ([&] (qbSheet& s) {
        script.click (*SheetScript::find<juce::ToggleButton> (s, sendsheets::scratchpadToggleId));
        SheetScript::find<juce::ComboBox> (s, sendsheets::scratchpadComboId)->setSelectedId (4);
        script.clickPrimary (s);
    });
    ASSERT_TRUE (d->prepareSend ("cab.syx", file, plan));
    ASSERT_TRUE (retargetCabSysEx (file, 1, 3, v, &info, expected));
    EXPECT_TRUE (sameBytes (plan.data, expected));
    ASSERT_TRUE (parseCabDumpHeader (messagesOf (plan.data)[0], header));
    EXPECT_EQ (header.slot, cabDumpNumber (v, &info, 1, 3));
    EXPECT_FALSE (d->getSlotChoice().userLocation);
    EXPECT_EQ (d->getSlotChoice().slot, 3);
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, APlenaraIrOnAMarkIWithFirmware17GoesToAScratchpadOnly)
{
    auto d = unit (17, 512);
    const auto file = plenaraIrFile (irBlock (2));
    ASSERT_EQ (classify (*d, file), syxSingleCab);
    script.then ([&] (qbSheet& s) {
        auto* user = SheetScript::find<juce::ToggleButton> (s, sendsheets::userToggleId);
        auto* scratch = SheetScript::find<juce::ToggleButton> (s, sendsheets::scratchpadToggleId);
        ASSERT_NE (user, nullptr);
        ASSERT_NE (scratch, nullptr);
        EXPECT_TRUE (scratch->getToggleState());
        EXPECT_FALSE (user->getToggleState());
        EXPECT_FALSE (user->isEnabled());
        EXPECT_TRUE (SheetScript::textOf (s).contains ("Plenara(tm) Cab File"));
        script.clickPrimary (s);
    });
    script.start();
    ASSERT_TRUE (d->prepareSend ("pn.syx", file, plan));
    juce::MemoryBlock expected;
    ASSERT_TRUE (retargetCabSysEx (file, 3, 5 * 1024, versionOf (17), &d->getDeviceInfo(), expected));
    EXPECT_TRUE (sameBytes (plan.data, expected));

    // The same file once the unit reports a firmware without Plenara IRs.
    d->setDeviceInfo (16, versionOf (10), infoOf (512));
    plan.data.setSize (3);
    EXPECT_FALSE (d->prepareSend ("pn.syx", file, plan));
    EXPECT_EQ (plan.data.getSize(), 0u) << "the plan at its defaults";
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, ACabBankSkipsTheIrsThatDoNotConvertAndSaysHowMany)
{
    auto d = unit (33, 1024);
    const auto v = versionOf (33);
    const auto info = infoOf (1024);
    std::vector<juce::MemoryBlock> blocks { irBlock (1), irBlock (2), irBlock (3) };
    juce::MemoryBlock file;
    for (size_t j = 0; j < blocks.size(); ++j)
    {
        auto dump = standardIrFile (blocks[j], v, info);
        if (j == 1)
            static_cast<uint8_t*> (dump.getData())[20] ^= 0x01; // a bad frame checksum in its data
        file.append (dump.getData(), dump.getSize());
    }
    ASSERT_EQ (classify (*d, file), syxCabBank);

    script.then ([&] (qbSheet& s) {
            EXPECT_TRUE (SheetScript::textOf (s).contains ("**Warning:** This will permanently overwrite 3 cabs!"));
            chooseBank (s, 2);
            script.clickPrimary (s);
        })
        .then ([&] (qbSheet& s) { script.clickPrimary (s); });
    script.start();
    ASSERT_TRUE (d->prepareSend ("bank.syx", file, plan));
    ASSERT_EQ (script.getSheetTexts().size(), 2);
    EXPECT_TRUE (script.getSheetTexts()[1].contains ("An error occurred while processing the cab bank.\n\n1 of 3 IRs could not be converted."))
        << script.getSheetTexts()[1];

    // IRs 0 and 2 to bank 3 (User 2), in the full-resolution form of this firmware.
    juce::MemoryBlock expected, one;
    ASSERT_TRUE (buildHighResCabSysEx (blocks[0], 16, 3, 0, one));
    expected.append (one.getData(), one.getSize());
    ASSERT_TRUE (buildHighResCabSysEx (blocks[2], 16, 3, 2, one));
    expected.append (one.getData(), one.getSize());
    EXPECT_TRUE (sameBytes (plan.data, expected));

    // A bank of which no IR converts has nothing to send.
    juce::MemoryBlock broken;
    for (int j = 0; j < 2; ++j)
    {
        auto dump = standardIrFile (blocks[(size_t) j], v, info);
        static_cast<uint8_t*> (dump.getData())[20] ^= 0x01;
        broken.append (dump.getData(), dump.getSize());
    }
    ASSERT_EQ (classify (*d, broken), syxCabBank);
    script.then ([&] (qbSheet& s) {
            chooseBank (s, 1);
            script.clickPrimary (s);
        })
        .then ([&] (qbSheet& s) {
            EXPECT_TRUE (SheetScript::textOf (s).contains ("2 of 2 IRs could not be converted.")) << SheetScript::textOf (s);
            script.clickPrimary (s);
        });
    EXPECT_FALSE (d->prepareSend ("broken.syx", broken, plan));
    EXPECT_EQ (plan.data.getSize(), 0u);

    // A file of both kinds is refused at once, without a sheet.
    auto mixed = file;
    const auto pn = plenaraIrFile (irBlock (4));
    mixed.append (pn.getData(), pn.getSize());
    EXPECT_FALSE (d->prepareSend ("mixed.syx", mixed, plan));
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, FilesSentAsTheyAreGetTheirFooterTimeOutsOrTheLeadMessage)
{
    auto d = unit (33, 1024);
    struct Case
    {
        uint8_t header;
        SyxFileType type;
        uint8_t footer;
    };
    for (const auto& c : { Case { 0x7D, syxFirmware, 0x7F }, Case { 0x6D, syxAppliedAfterReboot, 0x6F },
                           Case { 0x5D, syxCabPack, 0x5F } })
    {
        SCOPED_TRACE (int (c.header));
        juce::MemoryBlock file = messageOf (16, c.header, { 1, 2, 3 });
        for (int i = 0; i < 3; ++i)
        {
            const auto m = messageOf (16, static_cast<uint8_t> (c.header + 1), { 4, 5, static_cast<uint8_t> (i) });
            file.append (m.getData(), m.getSize());
        }
        const auto footer = messageOf (16, c.footer, { 9 });
        file.append (footer.getData(), footer.getSize());
        ASSERT_EQ (classify (*d, file), c.type);
        ASSERT_TRUE (d->prepareSend ("f.syx", file, plan));
        EXPECT_TRUE (sameBytes (plan.data, file));
        ASSERT_EQ (plan.replyTimeouts.size(), 1u);
        EXPECT_EQ (plan.replyTimeouts[0], (ReplyTimeout { c.footer, 60000 }));
        EXPECT_TRUE (plan.ackEach);
        EXPECT_FALSE (SendPlan::isRealMessage (plan.leadMessage));
    }

    const auto update = messageOf (16, 0x04, { 1, 2, 3, 4 });
    ASSERT_EQ (classify (*d, update), syxFootControllerUpdate);
    ASSERT_TRUE (d->prepareSend ("fc.syx", update, plan));
    EXPECT_TRUE (sameBytes (plan.data, update));
    const auto* lead = plan.leadMessage.getRawData();
    ASSERT_EQ (plan.leadMessage.getRawDataSize(), 12);
    const uint8_t start[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x04, 0x04, 0x04, 0x00, 0x00 };
    EXPECT_EQ (std::memcmp (lead, start, sizeof (start)), 0);
    EXPECT_EQ (lead[10], sysexChecksum (lead, 10));
    EXPECT_EQ (lead[11], 0xF7);
    EXPECT_FALSE (plan.leadWaitsReply);
    EXPECT_EQ (plan.leadDelayMs, 3000);
    EXPECT_TRUE (plan.replyTimeouts.empty());
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, ANamBankIsRenumberedFromSlotZeroAndSwitchesBulkModeOnFirst)
{
    auto d = unit (33, 1024);
    NamModelRecord record;
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (record, 0, 77, 16, messages);
    juce::MemoryBlock model;
    for (auto* m : messages)
        append (model, *m);
    juce::MemoryBlock file;
    for (int k = 0; k < 200; ++k)
        file.append (model.getData(), model.getSize());
    ASSERT_EQ (classify (*d, file), syxNamBank);

    script.then ([&] (qbSheet& s) {
        EXPECT_TRUE (SheetScript::textOf (s).contains ("This will permanently overwrite 200 NAM models!"));
        EXPECT_TRUE (s.getPrimaryButton()->isEnabled());
        script.clickPrimary (s);
    });
    script.start();
    ASSERT_TRUE (d->prepareSend ("nam.syx", file, plan));
    ASSERT_EQ (plan.data.getSize(), file.getSize());
    for (int k = 0; k < 200; ++k)
    {
        const juce::MemoryBlock one (static_cast<const uint8_t*> (plan.data.getData()) + (size_t) k * model.getSize(), model.getSize());
        NamModelRecord read;
        uint8_t bank = 99;
        int16_t slot = -1;
        ASSERT_TRUE (readNamSysEx (one, read, &bank, &slot)) << k;
        EXPECT_EQ (bank, 0);
        EXPECT_EQ (slot, k);
    }
    juce::MidiMessage on;
    d->buildParam114Message (true, on);
    ASSERT_TRUE (SendPlan::isRealMessage (plan.preRequest));
    EXPECT_EQ (plan.preRequest.getDescription(), on.getDescription());
    EXPECT_EQ (std::memcmp (plan.preRequest.getRawData(), on.getRawData(), (size_t) on.getRawDataSize()), 0);

    // The same file type on a unit that no longer has NAM slots: nothing
    // is prepared and nothing asked.
    d->setDeviceInfo (16, versionOf (22), infoOf (1024));
    EXPECT_FALSE (d->prepareSend ("nam.syx", file, plan));
    EXPECT_EQ (plan.data.getSize(), 0u);
    SendPlan direct;
    EXPECT_FALSE (TarqonIIIDevice::readdressNamBank (file, 16, 0, direct));
    EXPECT_EQ (direct.data.getSize(), 0u);
    EXPECT_TRUE (script.finished());
}

TEST_F (TarqonIIISendPlanTest, ASingleNamModelIsRetargetedToTheChosenSlot)
{
    auto d = unit (33, 1024);
    NamModelRecord record;
    juce::OwnedArray<juce::MidiMessage> messages;
    packNamModelSysEx (record, 0, 40, 16, messages);
    juce::MemoryBlock file;
    for (auto* m : messages)
        append (file, *m);
    ASSERT_EQ (classify (*d, file), syxSingleNamModel);

    script.then ([&] (qbSheet& s) {
        EXPECT_EQ (SheetScript::find<juce::ToggleButton> (s, sendsheets::scratchpadToggleId), nullptr) << "no scratchpad row";
        auto* slots = SheetScript::find<juce::ComboBox> (s, sendsheets::slotComboId);
        EXPECT_EQ (slots->getNumItems(), 256);
        EXPECT_EQ (slots->getItemText (0), "Slot 001");
        slots->setSelectedId (5);
        script.clickPrimary (s);
    });
    script.start();
    ASSERT_TRUE (d->prepareSend ("one.nam.syx", file, plan));
    juce::MemoryBlock expected;
    ASSERT_TRUE (retargetNamSysEx (file, 0, 4, 16, expected));
    EXPECT_TRUE (sameBytes (plan.data, expected));
    EXPECT_TRUE (script.finished());
}
}
