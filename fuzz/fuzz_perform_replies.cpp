// Feeds random replies of envelope commands 26, 27 and 57 to a performance
// control: for its own five slot records (control type, effect id,
// parameter id, the two labels) and for any other effect and parameter,
// with any value and any reply text bytes. The control builds its
// device-bound control through the application's real control factory;
// after every reply a control may exist only for the types 1, 2 and 7 with
// an effect id other than 0 and a parameter id other than 65535. Each input
// also paints the control.
//
// The control is made once, the way the performance view makes it but
// without a main window or a unit: the embedded skin, control factory and
// layouts, and the definitions the simulated unit describes.
#include "FuzzApplication.h"
#include "base/ServiceRegistry.h"
#include "device/link/DeviceMessageCodec.h"
#include "device/link/SysExRequest.h"
#include "perform/PerformCtrl.h"
#include "skin/K3SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
struct PerformHarness
{
    TarqonEditApplication* app = nullptr;
    PerformCtrl* perPreset = nullptr;
    PerformCtrl* global = nullptr;
    juce::Image canvas { juce::Image::ARGB, 85, 112, true };

    PerformHarness()
    {
        app = fuzzapp::makeApplication ("fuzz-perform-replies", true);
        auto* skin = ServiceRegistry::getInstance() != nullptr ? ServiceRegistry::getInstance()->getSkinManager() : nullptr;
        const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
        const auto* element = root != nullptr ? root->getChildByName ("PerformCtrl") : nullptr;
        if (element == nullptr)
            std::abort();
        PerformCtrlProperties look;
        readPerformCtrlProperties (skin, *element, look);

        for (auto** made : { &perPreset, &global })
        {
            *made = new PerformCtrl();
            (*made)->setSlot (3, made == &global);
            (*made)->applyProperties (look);
            (*made)->setBounds (look.bounds);
            (*made)->resetForShow();
            (*made)->setModel (16);
        }
        if (perPreset->getLabel1() == nullptr)
            std::abort();
    }
};

PerformHarness& performHarness()
{
    static auto* made = new PerformHarness();
    return *made;
}

// A control exists only for a slot that names one.
void checkInvariant (const PerformCtrl& c)
{
    if (c.getControl() == nullptr)
        return;
    const int type = c.getRecord (0).hold.currentValue;
    const auto effect = (uint16_t) c.getRecord (1).hold.currentValue;
    const auto param = (uint16_t) c.getRecord (2).hold.currentValue;
    if ((type != 1 && type != 2 && type != 7) || effect == 0 || param == 0xffff)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    performHarness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = performHarness();
    fuzzapp::ByteReader in { data, size };
    static const uint32_t commands[] = { 26, 27, 57 };
    static const int knownEffects[] = { 58, 59, 62, 46, 70, 66, 37, 1, 201, 0 };

    while (! in.empty())
    {
        auto& c = (in.byte() & 1) != 0 ? *h.global : *h.perPreset;
        const auto pick = in.byte();

        CommandDescriptor d;
        d.command = commands[pick % 3];
        if ((pick & 0x30) == 0)
        {
            // One of the control's own records.
            const auto& record = c.getRecord ((pick >> 2) % 5);
            d.firstArg = record.effectId;
            d.secondArg = record.paramId;
        }
        else if ((pick & 0x30) == 0x10)
        {
            // The parameter the control shows, or one of a known block.
            d.firstArg = (uint32_t) knownEffects[in.byte() % 10];
            d.secondArg = in.byte();
        }
        else
        {
            d.firstArg = in.word() & 0x3fff;
            d.secondArg = in.word() & 0x3fff;
        }
        // Small values often: the control types and plausible ids.
        d.value = (pick & 0x40) != 0 ? in.word() : (uint32_t) (in.byte() % 9);
        if ((pick & 0x80) != 0)
        {
            const auto f = in.real();
            std::memcpy (&d.value, &f, sizeof (f));
        }
        const auto length = (size_t) (in.byte() % 40);
        d.payloadLength = 0;
        for (size_t i = 0; i < length && ! in.empty(); ++i)
            d.payload[d.payloadLength++] = in.byte();

        DeviceMessageCodec codec;
        juce::MidiMessage reply;
        codec.encodeParamRequest (&reply, &d);
        juce::MidiMessage requestMessage;
        codec.buildCommand81 (requestMessage);
        SysExRequest request (requestMessage);
        request.setExpectedReplyCount (-1);
        request.addReply (reply);
        c.handleReply (&request);
        checkInvariant (c);
    }

    for (auto* c : { h.perPreset, h.global })
    {
        juce::Graphics g (h.canvas);
        c->paintEntireComponent (g, true);
    }
    return 0;
}
