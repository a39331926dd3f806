#include <benchmark/benchmark.h>

#include "BenchApplication.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"
#include "perform/SongSetListDlg.h"

#include <memory>
#include <vector>

// The songs dialog taking in the 184 replies of a full refresh (the
// scene fallback, 128 song names, the current set list, four set-list
// names, 32 slots and the 18 values of the selected song's sections) and
// drawing the selected song from its cache: what one change of the unit's
// Global block costs on the message thread. Target: under 5 ms.
namespace
{
std::unique_ptr<SysExRequest> replyRequest (uint32_t command, int paramId, uint32_t value, const juce::String& text)
{
    DeviceMessageCodec codec;
    CommandDescriptor reply;
    reply.command = command;
    reply.firstArg = 1;
    reply.secondArg = (uint32_t) paramId;
    reply.value = value;
    if (command == 26)
    {
        reply.payloadLength = 32;
        for (int i = 0; i < text.length() && i < 31; ++i)
            reply.payload[i] = (uint8_t) text[i];
    }
    juce::MidiMessage message;
    codec.encodeParamRequest (&message, &reply);
    juce::MidiMessage requestMessage;
    codec.buildCommand81 (requestMessage);
    auto request = std::make_unique<SysExRequest> (requestMessage);
    request->setExpectedReplyCount (-1);
    request->addReply (message);
    return request;
}

void BM_SongDialogFullRefreshReplies (benchmark::State& state)
{
    BenchApplication app (false);
    if (! app.loadResources (state))
        return;
    SongSetListDlg dialog;
    dialog.setVisible (true);
    dialog.getSongsTable()->selectRow (0);

    std::vector<std::unique_ptr<SysExRequest>> replies;
    replies.push_back (replyRequest (27, 105, 0, {}));
    for (int song = 0; song < songCount; ++song)
        replies.push_back (replyRequest (26, songNameParameter (song), 0, "Song " + juce::String (song + 1)));
    replies.push_back (replyRequest (27, currentSetListParameter(), 0, {}));
    for (int list = 0; list < setListCount; ++list)
        replies.push_back (replyRequest (26, setListNameParameter (list), 0, "List " + juce::String (list + 1)));
    for (int slot = 0; slot < setListSlotCount; ++slot)
        replies.push_back (replyRequest (27, setListSlotParameter (0, slot), (uint32_t) (slot + 1), {}));
    for (int section = 0; section < songSectionCount; ++section)
    {
        replies.push_back (replyRequest (26, sectionNameParameter (0, section), 0, "Part " + juce::String (section + 1)));
        replies.push_back (replyRequest (27, sectionPresetParameter (0, section), (uint32_t) (section + 1), {}));
        replies.push_back (replyRequest (27, sectionSceneParameter (0, section), 0, {}));
    }
    if (replies.size() != 184)
    {
        state.SkipWithError ("not 184 replies");
        return;
    }

    for (auto _ : state)
    {
        for (auto& request : replies)
            dialog.handleReply (request.get());
        dialog.updateSongView();
    }
    state.counters["replies"] = benchmark::Counter ((double) replies.size());
}
} // namespace

BENCHMARK (BM_SongDialogFullRefreshReplies)->Unit (benchmark::kMillisecond);
