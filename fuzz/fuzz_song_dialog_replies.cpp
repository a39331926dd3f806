// Feeds the songs dialog the unit's replies it keeps: preset-information
// replies (command 104) of any length and content, and section preset,
// scene, slot and current-set-list values of any size, then draws the
// selected song from its cache, fills a scene list and auditions a section.
// Nothing may read or write past the 1024 preset records or the 640 bytes
// each keeps.
//
// The dialog is made once, the way the application makes it but without a
// main window or a unit: the embedded skin.
#include "FuzzApplication.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"
#include "perform/SongSetListDlg.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>

namespace
{
struct SongDialogHarness
{
    TarqonEditApplication* app = nullptr;
    SongSetListDlg* dialog = nullptr;
    juce::Image canvas { juce::Image::ARGB, 1280, 932, true };

    SongDialogHarness()
    {
        app = fuzzapp::makeApplication ("fuzz-song-dialog-replies", false);
        dialog = new SongSetListDlg();
        dialog->setVisible (true);
        if (dialog->getSongsTable() == nullptr || dialog->getSetListTable() == nullptr)
            std::abort();
        dialog->getSongsTable()->selectRow (0);
    }
};

SongDialogHarness& harness()
{
    static auto* made = new SongDialogHarness();
    return *made;
}

void deliver (SongSetListDlg& dialog, const CommandDescriptor& reply)
{
    DeviceMessageCodec codec;
    juce::MidiMessage message;
    codec.encodeParamRequest (&message, &reply);
    juce::MidiMessage requestMessage;
    codec.buildCommand81 (requestMessage);
    SysExRequest request (requestMessage);
    request.setExpectedReplyCount (-1);
    request.addReply (message);
    dialog.handleReply (&request);
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = harness();
    auto& dialog = *h.dialog;
    fuzzapp::ByteReader in { data, size };

    while (! in.empty())
    {
        const auto pick = in.byte();
        CommandDescriptor reply;
        reply.firstArg = 1;
        if ((pick & 3) == 0)
        {
            // Preset information: a payload of any length up to the
            // envelope's limit, its preset number from the input.
            reply.command = 104;
            reply.firstArg = 0;
            const int length = (int) (in.word() % (Envelope::maxPayload + 1));
            reply.payloadLength = length;
            for (int i = 0; i < length; ++i)
                reply.payload[i] = in.byte();
            if ((pick & 4) != 0 && length >= 4)
            {
                // A number the dialog keeps.
                const uint32_t preset = in.word() % 1024u;
                std::memcpy (reply.payload, &preset, sizeof (preset));
            }
        }
        else
        {
            // A whole value on a section preset or scene, a slot, the
            // current set list or the scene fallback.
            static const int firstIds[] = { 12950, 13719, 14488, 14637, 105 };
            reply.command = 27;
            const int which = (pick >> 2) % 5;
            reply.secondArg = (uint32_t) (firstIds[which] + (int) (in.byte() % 6));
            reply.value = in.word();
        }
        deliver (dialog, reply);
    }

    dialog.updateSongView();
    for (int section = 0; section < songSectionCount; ++section)
    {
        dialog.fillSceneList (section);
        dialog.auditionSection (section);
    }
    juce::Graphics g (h.canvas);
    dialog.paintEntireComponent (g, true);
    return 0;
}
