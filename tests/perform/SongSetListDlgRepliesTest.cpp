// The songs dialog's handling of the unit's replies on its own, without an
// application: preset-information replies of every length and preset
// number, section preset values beyond the 1024 preset records, and the
// set-list table's drop indicator as drawn.

#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"
#include "perform/SongSetListDlg.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace songsetlistdlgrepliestest
{
namespace
{
void deliver (SongSetListDlg& dialog, const CommandDescriptor& reply)
{
    DeviceMessageCodec codec;
    juce::MidiMessage message;
    ASSERT_TRUE (codec.encodeParamRequest (&message, &reply));
    juce::MidiMessage requestMessage;
    codec.buildCommand81 (requestMessage);
    SysExRequest request (requestMessage);
    request.setExpectedReplyCount (-1);
    request.addReply (message);
    dialog.handleReply (&request);
}

CommandDescriptor presetInformation (uint32_t preset, int length, uint8_t fill)
{
    CommandDescriptor reply;
    reply.command = 104;
    reply.payloadLength = length;
    std::memset (reply.payload, fill, (size_t) length);
    if (length >= 4)
        std::memcpy (reply.payload, &preset, sizeof (preset));
    return reply;
}

CommandDescriptor wholeValue (int paramId, uint32_t value)
{
    CommandDescriptor reply;
    reply.command = 27;
    reply.firstArg = 1;
    reply.secondArg = (uint32_t) paramId;
    reply.value = value;
    return reply;
}
} // namespace

TEST (SongSetListDlgReplies, PresetInformationKeepsWhatArrivedAndZeroesTheRest)
{
    SongSetListDlg dialog;

    // A full reply, then a shorter one for the same preset: the bytes the
    // short one did not carry are zero, not the full one's.
    deliver (dialog, presetInformation (7, 640, 0x41));
    ASSERT_TRUE (dialog.getPresetInfo (7).loaded);
    EXPECT_EQ (dialog.getPresetInfo (7).payload[639], 0x41);
    deliver (dialog, presetInformation (7, 60, 0x42));
    const auto& info = dialog.getPresetInfo (7);
    ASSERT_TRUE (info.loaded);
    EXPECT_EQ (info.payload[59], 0x42);
    for (size_t i = 60; i < info.payload.size(); ++i)
        ASSERT_EQ (info.payload[i], 0) << i;
    // Scene 1's name begins at byte 48: twelve bytes arrived.
    EXPECT_EQ (info.sceneName (1), "BBBBBBBBBBBB");
    EXPECT_EQ (info.sceneName (2), "");

    // A longer payload is cut to 640 bytes.
    deliver (dialog, presetInformation (8, 1024, 0x43));
    EXPECT_TRUE (dialog.getPresetInfo (8).loaded);
    EXPECT_EQ (dialog.getPresetInfo (8).payload[639], 0x43);

    // Numbers from 1024 up, and payloads too short to name a preset, are
    // dropped.
    for (const uint32_t preset : { 1024u, 5000u, 0xFFFFFFFFu })
        deliver (dialog, presetInformation (preset, 640, 0x44));
    deliver (dialog, presetInformation (0, 3, 0x45));
    for (int preset = 0; preset < SongSetListDlg::presetInfoCount; ++preset)
        if (preset != 7 && preset != 8)
        {
            ASSERT_FALSE (dialog.getPresetInfo (preset).loaded) << preset;
        }
}

TEST (SongSetListDlgReplies, SectionPresetsAddressOnlyTheRecordsOfPresetsOneToTenTwentyFour)
{
    SongSetListDlg dialog;
    dialog.setVisible (true);
    dialog.getSongsTable()->selectRow (0);

    struct Row
    {
        uint32_t value;
        int requested; // the preset record whose request hold starts; -1 none
    };
    const Row rows[] = { { 0, -1 }, { 1, 0 }, { 1024, 1023 }, { 1025, -1 }, { 70000, -1 }, { 0x80000000u, -1 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.value);
        SongSetListDlg fresh;
        fresh.setVisible (true);
        fresh.getSongsTable()->selectRow (0);
        deliver (fresh, wholeValue (sectionPresetParameter (0, 2), row.value));
        EXPECT_EQ (fresh.getSectionPreset (2), (int32_t) row.value);
        for (int preset = 0; preset < SongSetListDlg::presetInfoCount; ++preset)
            ASSERT_EQ (fresh.getPresetInfo (preset).hold.held, preset == row.requested) << preset;
        // The section's widgets and scene list, and an audition, cope.
        fresh.updateSongView();
        fresh.fillSceneList (2);
        fresh.auditionSection (2);
    }

    // Scene values out of the range 1 to 8, the lowest whole number among
    // them, name no scene: the section keeps the value as the unit reported
    // it, and its scene list and an audition cope (the scene an audition
    // sends then is checked against the unit in SongSetListDlgTest).
    for (const uint32_t scene : { 0u, 9u, 0x80000000u, 0xFFFFFFFFu })
    {
        SCOPED_TRACE (scene);
        SongSetListDlg fresh;
        fresh.setVisible (true);
        fresh.getSongsTable()->selectRow (0);
        deliver (fresh, wholeValue (sectionPresetParameter (0, 2), 5));
        deliver (fresh, wholeValue (sectionSceneParameter (0, 2), scene));
        EXPECT_EQ (fresh.getSectionScene (2), (int32_t) scene);
        fresh.fillSceneList (2);
        fresh.auditionSection (2);
        EXPECT_EQ (fresh.getSectionScene (2), (int32_t) scene);
        EXPECT_EQ (fresh.getSectionPreset (2), 5);
    }
}

TEST (SongSetListDlgReplies, SetListRowsDrawTheDropIndicator)
{
    SetListTable table;
    table.setBounds (0, 0, 232, 26 * 8);
    table.getSetListModel().texts[1] = "Verse";
    testsupport::pumpPending();

    struct Row
    {
        int zone;
        juce::Point<int> black;  // a pixel of the indicator in row 3
        juce::Point<int> clear;  // a pixel of the row without it
    };
    const Row rows[] = { { SetListTable::aboveRow, { 100, 26 * 3 + 2 }, { 100, 26 * 3 + 23 } },
                         { SetListTable::belowRow, { 100, 26 * 3 + 24 }, { 100, 26 * 3 + 2 } },
                         { SetListTable::ontoRow, { 0, 26 * 3 + 13 }, { 100, 26 * 3 + 13 } } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.zone);
        table.setDropIndicator (row.zone, -1, 3);
        const auto shot = testsupport::takeSnapshot (table, "set-list-drop-zone-" + juce::String (row.zone));
        EXPECT_TRUE (shot.hasColourAt (row.black.x, row.black.y, juce::Colours::black, 40));
        EXPECT_TRUE (shot.hasColourAt (row.clear.x, row.clear.y, juce::Colour (0xffd5d5d5), 3));
        // Even rows and the empty slot's text.
        EXPECT_TRUE (shot.hasColourAt (220, 26 * 2 + 3, juce::Colour (0xffe2e2e2), 3));
    }

    // A row dragged over itself draws nothing.
    table.setDropIndicator (SetListTable::aboveRow, 3, 3);
    const auto shot = testsupport::takeSnapshot (table, "set-list-drop-self");
    EXPECT_TRUE (shot.hasColourAt (100, 26 * 3 + 2, juce::Colour (0xffd5d5d5), 3));
}
} // namespace songsetlistdlgrepliestest
