// Feeds the I/O meters panel completed requests of any shape: level replies
// (command 76) with any meter id, status and float bits (NaN and the
// infinities included), other envelope commands, and raw frames that are
// short, cut or not envelopes at all; then paints the panel. No meter may
// take a level outside 0..1 and nothing may read past a frame.
//
// The panel is made once with the main content's sixteen pairs and every
// section on, the way the application makes it but without a window or a
// unit: the embedded skin.
#include "FuzzApplication.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"
#include "perform/MetersWindow.h"
#include "widgets/QVLMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

namespace
{
struct MetersHarness
{
    TarqonEditApplication* app = nullptr;
    MetersPanel* panel = nullptr;
    juce::Image canvas { juce::Image::ARGB, 800, 420, true };

    MetersHarness()
    {
        app = fuzzapp::makeApplication ("fuzz-meter-replies", false);
        panel = new MetersPanel();
        for (int section = 0; section < MetersPanel::numSections; ++section)
            for (int pair = 0; pair < MetersPanel::maxPairs; ++pair)
            {
                const int first = 8 * section + 2 * pair;
                panel->addMeterPair (section, first, section == 0 && pair == 0 ? -1 : first + 1, "L", "R");
            }
        for (int section = 0; section < MetersPanel::numSections; ++section)
            panel->setSectionEnabled (section, true);
        panel->setVisible (true);
    }
};

MetersHarness& harness()
{
    static auto* made = new MetersHarness();
    return *made;
}

void deliver (MetersPanel& panel, const juce::MidiMessage& reply)
{
    DeviceMessageCodec codec;
    juce::MidiMessage requestMessage;
    codec.buildCommand (requestMessage, MetersPanel::levelCommand, 0, 0, 0);
    SysExRequest request (requestMessage);
    request.setExpectedReplyCount (-1);
    request.addReply (reply);
    panel.handleReply (&request);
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
    auto& panel = *h.panel;
    fuzzapp::ByteReader in { data, size };

    while (! in.empty())
    {
        const auto pick = in.byte();
        if ((pick & 3) != 3)
        {
            // An envelope reply: mostly the level command, with any meter,
            // status and value.
            CommandDescriptor reply;
            reply.command = (pick & 3) == 0 ? in.word() % 140u : MetersPanel::levelCommand;
            reply.firstArg = in.word();
            reply.secondArg = (pick & 4) != 0 ? in.word() : (uint32_t) (in.byte() % 40);
            reply.value = in.word();
            reply.status = (pick & 8) != 0 ? in.byte() : 0;
            const int length = (int) (in.byte() % 16);
            reply.payloadLength = length;
            for (int i = 0; i < length; ++i)
                reply.payload[i] = in.byte();
            DeviceMessageCodec codec;
            juce::MidiMessage message;
            codec.encodeParamRequest (&message, &reply);
            // Sometimes cut short, keeping the frame a SysEx message. (A
            // new message rather than an assignment: the toolkit's move
            // assignment drops the storage a SysEx message already holds.)
            if ((pick & 16) != 0 && message.getRawDataSize() > 2)
            {
                const int keep = 2 + (int) (in.byte() % (uint8_t) juce::jmin (250, message.getRawDataSize() - 2));
                std::vector<uint8_t> bytes (message.getRawData(), message.getRawData() + keep);
                bytes.push_back (0xF7);
                deliver (panel, juce::MidiMessage (bytes.data(), (int) bytes.size()));
            }
            else
            {
                deliver (panel, message);
            }
        }
        else
        {
            // Any bytes between F0 and F7.
            std::vector<uint8_t> bytes { 0xF0 };
            const int length = (int) (in.byte() % 64);
            for (int i = 0; i < length; ++i)
                bytes.push_back ((uint8_t) (in.byte() & 0x7F));
            bytes.push_back (0xF7);
            deliver (panel, juce::MidiMessage (bytes.data(), (int) bytes.size()));
        }
    }

    for (int section = 0; section < MetersPanel::numSections; ++section)
        for (const auto& pair : panel.getSection (section).pairs)
            for (const auto* entry : { &pair.first, &pair.second })
                if (entry->meter != nullptr && ! (entry->meter->getLevel() >= 0.0f && entry->meter->getLevel() <= 1.0f))
                    std::abort();
    juce::Graphics g (h.canvas);
    panel.paintEntireComponent (g, true);
    return 0;
}
