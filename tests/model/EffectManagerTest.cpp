#include <gtest/gtest.h>

#include "model/EffectIdentifiers.h"
#include "model/K3EffectManager.h"
#include "model/ParamLabelSource.h"
#include "support/TestSupport.h"

#include <cstring>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace effectmanagertest
{
namespace
{
constexpr uint16_t amp1 = 58, delay1 = 70, cab2 = 63, modifier1 = 3, control = 2, unknownEffect = 500;

void putInt (std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t> (i)] = static_cast<uint8_t> (static_cast<uint32_t> (value) >> (8 * i));
}

void putFloat (std::vector<uint8_t>& bytes, size_t at, float value)
{
    int32_t bits;
    std::memcpy (&bits, &value, sizeof (bits));
    putInt (bytes, at, bits);
}

struct ReplyFields
{
    int32_t typeWord = 0x25;
    float minimum = -1.0f, maximum = 1.0f, scale = 10.0f;
    int32_t fifth = 7, marker = 0;
    uint16_t flags = 1;
};

// A definition reply payload of 32 or 36 bytes; the long form's unused bytes
// 16..19 are filled with junk.
std::vector<uint8_t> makeReply (int size, const ReplyFields& f = {})
{
    std::vector<uint8_t> bytes (static_cast<size_t> (size), 0);
    const size_t shift = size == 36 ? 4 : 0;
    putInt (bytes, 0, 0x11111111);
    putInt (bytes, 4, f.typeWord);
    putFloat (bytes, 8, f.minimum);
    putFloat (bytes, 12, f.maximum);
    if (shift != 0)
        putFloat (bytes, 16, 999.0f);
    putFloat (bytes, 16 + shift, f.scale);
    putInt (bytes, 20 + shift, f.fifth);
    putInt (bytes, 24 + shift, f.marker);
    bytes[28 + shift] = static_cast<uint8_t> (f.flags & 0xFF);
    bytes[29 + shift] = static_cast<uint8_t> (f.flags >> 8);
    return bytes;
}

// The generic manager, for the behaviour the device layer does not replace.
struct GenericManager : public EffectManager
{
    bool parseParamDefinitionReply (uint16_t, uint16_t, const uint8_t*, int) override { return false; }
    bool query() const override { return true; }
};

ParamValue valueOf (uint16_t effectId, uint16_t paramId, int32_t valueIndex, const juce::String& text = {})
{
    ParamValue v;
    v.effectId = effectId;
    v.paramId = paramId;
    v.valueIndex = valueIndex;
    v.displayText = text;
    return v;
}

// Labels from a table, recording what it was asked.
struct TableLabels : public ParamLabelSource
{
    bool findParamLabel (uint16_t effectId, uint16_t paramId, const juce::String& variantName, uint32_t major,
                         uint32_t minor, bool preferLongName, juce::String& out) const override
    {
        asked = { effectId, paramId, variantName, major, minor, preferLongName };
        if (paramId != knownParam)
            return false;
        out = preferLongName ? longName : shortName;
        return true;
    }

    struct Question
    {
        uint16_t effectId = 0, paramId = 0;
        juce::String variant;
        uint32_t major = 0, minor = 0;
        bool preferLong = false;
    };
    mutable Question asked;
    uint16_t knownParam = 5;
    juce::String shortName { "Input\nDrive" }, longName { "Input Drive Level" };
};
}

//==============================================================================
TEST (DefinitionReply, BothLayoutsDecode)
{
    for (int size : { 32, 36 })
    {
        K3EffectManager manager;
        ReplyFields f;
        f.marker = 0x100;
        f.flags = 0x0001;
        const auto reply = makeReply (size, f);
        ASSERT_TRUE (manager.parseParamDefinitionReply (amp1, 12, reply.data(), size)) << size;

        auto d = manager.findParamDefinition (amp1, 12);
        ASSERT_NE (d, nullptr);
        const auto fields = d->getFields();
        EXPECT_EQ (fields.typeWord, 0x25);
        EXPECT_EQ (d->getDisplayKind(), 2);
        EXPECT_FLOAT_EQ (fields.minimum, -1.0f);
        EXPECT_FLOAT_EQ (fields.maximum, 1.0f);
        EXPECT_FLOAT_EQ (fields.displayScale, 10.0f); // not the junk of bytes 16..19
        EXPECT_EQ (fields.fifthValue, 7);
        EXPECT_EQ (fields.flags, 0x8001);
        EXPECT_TRUE (d->isModifiable());
        EXPECT_TRUE (d->isChanged());
        // Every instance of the type shares the definition.
        EXPECT_EQ (manager.findParamDefinition (amp1 + 1, 12), d);
    }
}

TEST (DefinitionReply, WrongLengthsAndUnknownEffectsStoreNothing)
{
    K3EffectManager manager;
    for (int size : { 0, 31, 33, 35, 37 })
    {
        const auto reply = makeReply (std::max (size, 36));
        EXPECT_FALSE (manager.parseParamDefinitionReply (amp1, 1, reply.data(), size)) << size;
    }
    const auto reply = makeReply (32);
    EXPECT_FALSE (manager.parseParamDefinitionReply (unknownEffect, 1, reply.data(), 32));
    EXPECT_FALSE (manager.parseParamDefinitionReply (amp1, 1, nullptr, 32));
    EXPECT_FALSE (manager.hasDefinitions());
}

TEST (DefinitionReply, ModifierChannelMaximumIsAlwaysFour)
{
    K3EffectManager manager;
    ReplyFields f;
    f.maximum = 99.0f;
    const auto reply = makeReply (32, f);
    ASSERT_TRUE (manager.parseParamDefinitionReply (modifier1, 17, reply.data(), 32));
    ASSERT_TRUE (manager.parseParamDefinitionReply (modifier1, 16, reply.data(), 32));
    EXPECT_FLOAT_EQ (manager.findParamDefinition (modifier1, 17)->getMaximum(), 4.0f);
    EXPECT_FLOAT_EQ (manager.findParamDefinition (modifier1, 16)->getMaximum(), 99.0f);
}

TEST (DefinitionLookup, GroupsFoldOntoTheirFirstParameter)
{
    struct Case
    {
        uint16_t effectId, paramId, folded;
    };
    const Case cases[] = {
        { 199, 1000, 972 }, { 199, 100, 0 },   { 199, 2000, 2000 }, { 199, 108, 108 }, { 199, 1079, 972 },
        { 199, 1080, 1080 }, { 200, 23, 0 },   { 200, 24, 24 },     { 200, 239, 216 }, { 1, 6984, 6979 },
        { 1, 6985, 6985 },  { 1, 7009, 6986 }, { 1, 7033, 7010 },   { 1, 7034, 7034 }, { 58, 50, 50 },
        { 1, 7057, 7034 },  { 1, 7058, 7058 }, { 1, 7081, 7058 },   { 1, 7082, 7082 }, { 1, 7105, 7082 },
        { 1, 7106, 7106 },  { 1, 645, 645 },   { 1, 646, 646 },     { 1, 700, 646 },   { 1, 773, 646 },
        { 1, 774, 774 },    { 2, 700, 700 },
    };

    K3EffectManager manager;
    const auto reply = makeReply (32);
    for (const auto& c : cases)
    {
        EXPECT_EQ (K3EffectManager::foldParamId (c.effectId, c.paramId), c.folded) << c.effectId << "/" << c.paramId;
        manager.parseParamDefinitionReply (c.effectId, c.folded, reply.data(), 32);
        auto d = manager.findParamDefinition (c.effectId, c.paramId);
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->getParamId(), c.folded);
    }

    // The generic manager does not fold.
    GenericManager generic;
    generic.addParamValueString (199, 972, "x");
    EXPECT_EQ (generic.findParamDefinition (199, 1000), nullptr);
}

TEST (DefinitionLookup, NoneForEffectZeroShuntsAndUnknownParameters)
{
    K3EffectManager manager;
    const auto reply = makeReply (32);
    manager.parseParamDefinitionReply (1030, 1, reply.data(), 32); // stored under the shunt type
    manager.parseParamDefinitionReply (amp1, 1, reply.data(), 32);

    EXPECT_EQ (manager.findParamDefinition (0, 1), nullptr);
    EXPECT_EQ (manager.findParamDefinition (1030, 1), nullptr);
    EXPECT_EQ (manager.findParamDefinition (amp1, 2), nullptr);
    EXPECT_EQ (manager.findParamDefinition (unknownEffect, 1), nullptr);
}

TEST (Definitions, ValueStringsAndCabNumbers)
{
    K3EffectManager manager;
    EXPECT_TRUE (manager.addParamValueString (amp1, 0, "Clean"));
    EXPECT_TRUE (manager.addParamValueString (amp1 + 2, 0, "Crunch"));
    EXPECT_FALSE (manager.addParamValueString (unknownEffect, 0, "x"));

    juce::String text;
    EXPECT_TRUE (manager.getValueStringOf (amp1 + 1, 0, 1, text));
    EXPECT_EQ (text, "Crunch");
    EXPECT_FALSE (manager.getValueStringOf (amp1, 0, 2, text));
    EXPECT_EQ (text, "Crunch"); // untouched

    // Cabinet numbers always go to the Cab type, whatever the effect id.
    EXPECT_TRUE (manager.addCabParamValueNumber (amp1, 0xFFF0, 1024));
    EXPECT_TRUE (manager.addCabParamValueNumber (0, 0xFFF0, 1025));
    auto cabList = manager.findParamDefinition (cab2, 0xFFF0);
    ASSERT_NE (cabList, nullptr);
    EXPECT_EQ (cabList->getNumbers(), juce::Array<int32_t> ({ 1024, 1025 }));
    EXPECT_EQ (manager.findParamDefinition (amp1, 0xFFF0), nullptr);

    int32_t number = 0;
    EXPECT_TRUE (cabList->setValueNumber (1, 7));
    EXPECT_TRUE (cabList->getValueNumber (1, number));
    EXPECT_EQ (number, 7);
    EXPECT_FALSE (cabList->getValueNumber (2, number));
    EXPECT_FALSE (cabList->setValueNumber (-1, 7));
}

TEST (Definitions, ChangedFlagsAndFirmwareClearing)
{
    K3EffectManager manager;
    const auto reply = makeReply (32);
    manager.parseParamDefinitionReply (amp1, 1, reply.data(), 32);
    EXPECT_TRUE (manager.hasChangedDefinitions());
    manager.clearChangedFlags();
    EXPECT_FALSE (manager.hasChangedDefinitions());
    manager.findParamDefinition (amp1, 1)->appendValueString ("On");
    EXPECT_TRUE (manager.hasChangedDefinitions());

    // The same version keeps the definitions, another one clears them.
    manager.setFirmwareVersion (0, 0);
    EXPECT_TRUE (manager.hasDefinitions());
    manager.setFirmwareVersion (32, 2);
    EXPECT_FALSE (manager.hasDefinitions());

    uint8_t text[EffectManager::firmwareTextSize] = "32.02 build 7";
    manager.parseParamDefinitionReply (amp1, 1, reply.data(), 32);
    manager.setFirmwareText (text);
    EXPECT_FALSE (manager.hasDefinitions());
    manager.parseParamDefinitionReply (amp1, 1, reply.data(), 32);
    manager.setFirmwareText (text);
    EXPECT_TRUE (manager.hasDefinitions());
    manager.setFirmwareText (nullptr);
    EXPECT_FALSE (manager.hasDefinitions());
    EXPECT_EQ (manager.getFirmwareText(), EffectManager::FirmwareText {});
}

TEST (Definitions, AReaderKeepsItsDefinitionWhenTheyAreCleared)
{
    K3EffectManager manager;
    manager.addParamValueString (amp1, 3, "Low");
    auto held = manager.findParamDefinition (amp1, 3);
    manager.clearBlockTypeDefinitions();
    EXPECT_EQ (manager.findParamDefinition (amp1, 3), nullptr);

    juce::String text;
    EXPECT_TRUE (held->getValueString (0, text));
    EXPECT_EQ (text, "Low");
}

//==============================================================================
TEST (ParamValues, StoredPerInstanceAndChannel)
{
    K3EffectManager manager;
    EXPECT_TRUE (manager.storeParamValue (0, valueOf (amp1, 3, 1, "5.0 dB")));
    EXPECT_TRUE (manager.storeParamValue (2, valueOf (amp1, 3, 2, "7.0 dB")));
    EXPECT_TRUE (manager.storeParamValue (0, valueOf (amp1, 3, 4, "9.0 dB"))); // replaces

    ParamValue out;
    ASSERT_TRUE (manager.getParamValue (amp1, 3, 0, out));
    EXPECT_EQ (out.displayText, "9.0 dB");
    EXPECT_EQ (out.valueIndex, 4);
    ASSERT_TRUE (manager.getParamValue (amp1, 3, 2, out));
    EXPECT_EQ (out.displayText, "7.0 dB");

    out.valueIndex = 99;
    EXPECT_FALSE (manager.getParamValue (amp1, 3, 1, out));
    EXPECT_FALSE (manager.getParamValue (amp1, 4, 0, out));
    EXPECT_FALSE (manager.getParamValue (amp1 + 1, 3, 0, out));
    EXPECT_FALSE (manager.getParamValue (amp1, 3, 4, out));
    EXPECT_FALSE (manager.getParamValue (amp1, 3, -1, out));
    EXPECT_EQ (out.valueIndex, 99); // untouched
}

TEST (ParamValues, EffectZeroShuntsAndChannelsOutsideTheFourStoreNothing)
{
    struct Case
    {
        uint16_t effectId;
        int channel;
    };
    const Case cases[] = { { 0, 0 }, { 1030, 0 }, { 1024, 1 }, { 1087, 3 }, { amp1, -1 }, { amp1, 4 }, { amp1, 100 } };

    for (const auto& c : cases)
    {
        K3EffectManager manager;
        EXPECT_FALSE (manager.storeParamValue (c.channel, valueOf (c.effectId, 1, 1))) << c.effectId << "/" << c.channel;
        EXPECT_FALSE (manager.hasInstanceValues (c.effectId));
        ParamValue out;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_FALSE (manager.getParamValue (c.effectId, 1, channel, out));
    }
}

TEST (ParamValues, EmptyDisplayTextComesFromTheValueStrings)
{
    K3EffectManager manager;
    manager.addParamValueString (amp1, 0, "Clean");
    manager.addParamValueString (amp1, 0, "Lead");
    manager.storeParamValue (0, valueOf (amp1, 0, 1));
    manager.storeParamValue (1, valueOf (amp1, 0, 5));

    ParamValue out;
    ASSERT_TRUE (manager.getParamValue (amp1, 0, 0, out));
    EXPECT_EQ (out.displayText, "Lead");
    ASSERT_TRUE (manager.getParamValue (amp1, 0, 1, out));
    EXPECT_EQ (out.displayText, ""); // no string at index 5

    // Groups are not folded here.
    manager.addParamValueString (199, 0, "Off");
    manager.storeParamValue (0, valueOf (199, 5, 0));
    ASSERT_TRUE (manager.getParamValue (199, 5, 0, out));
    EXPECT_EQ (out.displayText, "");
}

TEST (ParamValues, VariantText)
{
    K3EffectManager manager;
    juce::String text ("stale");
    manager.getVariantText (amp1, text);
    EXPECT_EQ (text, "");

    const int ampVariant = getVariantParamId (amp1);
    ASSERT_GE (ampVariant, 0);
    manager.storeParamValue (0, valueOf (amp1, static_cast<uint16_t> (ampVariant), 0, "Plexi"));
    manager.storeParamValue (1, valueOf (amp1, static_cast<uint16_t> (ampVariant), 0, "Other channel"));
    manager.getVariantText (amp1, text);
    EXPECT_EQ (text, "Plexi");

    // The Delay type's variant is its parameter 1.
    manager.storeParamValue (0, valueOf (delay1, 0, 0, "Zero"));
    manager.storeParamValue (0, valueOf (delay1, 1, 0, "Tape"));
    manager.getVariantText (delay1, text);
    EXPECT_EQ (text, "Tape");

    manager.getVariantText (0, text);
    EXPECT_EQ (text, "");
}

//==============================================================================
TEST (ParamLabels, SequencerStepsOfTheControlBlock)
{
    K3EffectManager manager;
    TableLabels labels;
    juce::String text;
    EXPECT_FALSE (manager.getParamLabel (control, 45, false, &labels, text));
    EXPECT_EQ (text, "Sequencer 8");
    EXPECT_FALSE (manager.getParamLabel (control, 38, false, nullptr, text));
    EXPECT_EQ (text, "Sequencer 1");
    EXPECT_FALSE (manager.getParamLabel (control, 69, false, nullptr, text));
    EXPECT_EQ (text, "Sequencer 32");
}

TEST (ParamLabels, AskTheLayoutsWithVariantAndVersion)
{
    K3EffectManager manager;
    manager.setFirmwareVersion (0x40 | 28, 9); // a beta firmware
    const int ampVariant = getVariantParamId (amp1);
    manager.storeParamValue (0, valueOf (amp1, static_cast<uint16_t> (ampVariant), 0, "Plexi"));

    TableLabels labels;
    juce::String text ("stale");
    EXPECT_FALSE (manager.getParamLabel (amp1, 6, false, nullptr, text));
    EXPECT_FALSE (manager.getParamLabel (amp1, 6, false, &labels, text));
    EXPECT_EQ (text, "stale");

    ASSERT_TRUE (manager.getParamLabel (amp1, 5, false, &labels, text));
    EXPECT_EQ (text, "Input Drive");
    EXPECT_EQ (labels.asked.variant, "Plexi");
    EXPECT_EQ (labels.asked.major, 28u);
    EXPECT_EQ (labels.asked.minor, 9u);
    EXPECT_FALSE (labels.asked.preferLong);

    ASSERT_TRUE (manager.getParamLabel (amp1, 5, true, &labels, text));
    EXPECT_EQ (text, "Input Drive Level");
}

//==============================================================================
TEST (ModifierText, GenericFormFromTheRecords)
{
    GenericManager manager;
    TableLabels labels;
    juce::String text;

    EXPECT_FALSE (manager.getModifierText (2, &labels, text));
    EXPECT_FALSE (manager.getModifierText (35, &labels, text));

    ASSERT_TRUE (manager.getModifierText (3, &labels, text));
    EXPECT_EQ (text, "01 : Not Used");

    auto* record = manager.findModifierRecord (14);
    ASSERT_NE (record, nullptr);
    ModifierEntry source;
    source.value = 4;
    record->setEntry (0, source);
    record->setAssignment (static_cast<int16_t> (amp1), 5);
    manager.addModifierSourceName (4, "LFO 1");
    ASSERT_TRUE (manager.getModifierText (14, &labels, text));
    EXPECT_EQ (text, "12 : LFO 1 : Amp 1 (Input Drive)");

    ModifierEntry entry;
    EXPECT_FALSE (record->getEntry (25, entry));
    EXPECT_TRUE (record->getEntry (24, entry));
}

TEST (ModifierText, DeviceFormFromTheModifierParameters)
{
    K3EffectManager manager;
    TableLabels labels;
    juce::String text;

    // Nothing stored: no source, no target name beyond the empty effect.
    ASSERT_TRUE (manager.getModifierText (34, &labels, text));
    EXPECT_TRUE (text.startsWith ("32 : Not Used")) << text;

    manager.addParamValueString (modifier1, 0, "None");
    manager.addParamValueString (modifier1, 0, "LFO 1");
    manager.addParamValueString (modifier1, 0, "Envelope");
    manager.storeParamValue (0, valueOf (modifier1, 0, 2));
    manager.storeParamValue (0, valueOf (modifier1, 8, amp1));
    manager.storeParamValue (0, valueOf (modifier1, 9, 5));
    ASSERT_TRUE (manager.getModifierText (modifier1, &labels, text));
    EXPECT_EQ (text, "01 : Envelope : Amp 1 (Input Drive)");

    // Without a label the parentheses are left out.
    manager.storeParamValue (0, valueOf (modifier1, 9, 6));
    ASSERT_TRUE (manager.getModifierText (modifier1, &labels, text));
    EXPECT_EQ (text, "01 : Envelope : Amp 1");

    // A source index of 0 is "Not Used".
    manager.storeParamValue (0, valueOf (modifier1, 0, 0));
    ASSERT_TRUE (manager.getModifierText (modifier1, &labels, text));
    EXPECT_TRUE (text.startsWith ("01 : Not Used : Amp 1")) << text;
}

class ModifierTableTest : public testsupport::TempHomeTest
{
};

TEST_F (ModifierTableTest, GenericExportWritesEveryEntryAndTheDeviceWritesNothing)
{
    GenericManager manager;
    auto* record = manager.findModifierRecord (3);
    ModifierEntry entry;
    entry.effectId = static_cast<int16_t> (amp1);
    entry.paramId = 12;
    entry.value = 0x1F;
    entry.text = "Rate";
    record->setEntry (1, entry);

    const auto file = root().getChildFile ("tables/modifiers.csv");
    ASSERT_TRUE (manager.exportModifierTableCsv (file));
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), 1 + 32 * 25);
    EXPECT_EQ (lines[0], "Modifier Id, Effect Id, Parameter Id, Modifier Param, Modifier Value, Modifier String");
    EXPECT_EQ (lines[2], "1,Amp 1,12,,1f,Rate");
    EXPECT_EQ (lines[lines.size() - 1], "32,NULL,0,,0,");

    K3EffectManager device;
    const auto other = root().getChildFile ("tables/device.csv");
    EXPECT_FALSE (device.exportModifierTableCsv (other));
    EXPECT_FALSE (other.exists());
}

// The query is each device layer's own; this device answers no, through the
// generic class as callers hold it.
TEST (EffectManagerQuery, TheDeviceAnswersNo)
{
    K3EffectManager device;
    const EffectManager& asGeneric = device;
    EXPECT_FALSE (asGeneric.query());

    GenericManager other;
    const EffectManager& otherAsGeneric = other;
    EXPECT_TRUE (otherAsGeneric.query());
}
} // namespace effectmanagertest
