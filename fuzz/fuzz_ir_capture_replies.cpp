// Feeds random replies to the IR capture dialog's callbacks: completed 0x40
// requests of any sub-code whose replies are frames of any function and
// payload (status replies, dump headers, data and footers of every form, in
// any order and number), value records with texts of any bytes for the
// dialog's controls and for any other parameter, trace versions and trace
// data of any length with NaN and infinities, and cab names.
//
// The dialog is made once, the way the application makes it but without a
// main window or a unit: the embedded skin, control factory and layouts, and
// the definitions the simulated unit describes; its widgets and controls are
// built from the skin and the layout. It has no transport: what it sends
// goes nowhere.
#include "FuzzApplication.h"
#include "app/TarqonEditApplication.h"
#include "controls/K3ControlManager.h"
#include "device/link/SysExMessage.h"
#include "device/link/SysExRequest.h"
#include "editor/K3EffectEditorContent.h"
#include "irnam/capture/IrCaptureDialog.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/LayoutDocuments.h"
#include "model/QVLEffectParam.h"
#include "platform/EmbeddedArchives.h"
#include "sim/SimDefinitionCache.h"
#include "skin/K3SkinManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using Reader = fuzzapp::ByteReader;


// The dialog without the transport: what it would send is dropped at once
// (the transport's thread does not run here, so queued requests would pile
// up from input to input).
struct UnconnectedIrCaptureDialog : IrCaptureDialog
{
    UnconnectedIrCaptureDialog() { transport = nullptr; }
};

struct Harness
{
    TarqonEditApplication* app = nullptr;
    IrCaptureDialog* dialog = nullptr;
    K3EffectEditorContent* editorPage = nullptr;

    Harness()
    {
        app = fuzzapp::makeApplication ("fuzz-ir-capture-replies", true);

        // The block editor page reads the skin's page layouts into the layout
        // model, as the main content's first panels do before the dialog.
        editorPage = new K3EffectEditorContent (nullptr);
        dialog = new UnconnectedIrCaptureDialog();
        dialog->buildFromSkin();
        dialog->buildParameterControls();
        if (dialog->getParameterControls().isEmpty())
            std::abort();
    }

    uint16_t paramId (Reader& in) const
    {
        const auto pick = in.word();
        const auto& controls = dialog->getParameterControls();
        if ((pick & 3) != 0)
            return controls[(int) ((pick >> 2) % (uint32_t) controls.size())]->getParamId();
        return (uint16_t) (pick >> 2);
    }
};

Harness& harness()
{
    static auto* made = new Harness();
    return *made;
}

// The functions a capture reply is made of, mostly.
uint8_t replyFunction (Reader& in)
{
    static const uint8_t functions[] = { 0x64, 0x67, 0x68, 0x69, 0x7A, 0x7B, 0x7C, 0x5A, 0x5B, 0x5C };
    const auto pick = in.byte();
    return pick < 240 ? functions[pick % sizeof (functions)] : in.byte();
}

void feedCaptureReply (IrCaptureDialog& dialog, Reader& in)
{
    juce::MidiMessage message;
    const uint8_t request[] = { (uint8_t) (in.byte() % 12), (uint8_t) (in.byte() & 0x7F) };
    buildSysExMessage (message, 0x40, request, sizeof (request), 16);
    SysExRequest r (message);
    r.setExpectedReplyCount (-1);
    const int replies = in.byte() % 48;
    for (int i = 0; i < replies && ! in.empty(); ++i)
    {
        const auto function = replyFunction (in);
        std::vector<uint8_t> payload;
        // Now and then a data frame of a full 256 words.
        const size_t length = (in.byte() & 0x1F) == 0 ? 1282 : in.byte();
        for (size_t k = 0; k < length; ++k)
            payload.push_back ((uint8_t) ((length == 1282 ? (uint8_t) (k * 37 + i) : in.byte()) & 0x7F));
        juce::MidiMessage reply;
        buildSysExMessage (reply, function, payload.data(), (uint32_t) payload.size(), (in.byte() & 7) == 0 ? in.byte() & 0x7F : 16);
        r.addReply (reply);
    }
    // Mostly the count that completes it, sometimes another.
    const auto count = (int32_t) r.getNumReplies() + ((in.byte() & 7) == 0 ? 1 : 0);
    r.setExpectedReplyCount (count);
    dialog.handleCaptureReply (r);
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
    Reader in { data, size };

    while (! in.empty())
    {
        switch (in.byte() % 6)
        {
            case 0:
                feedCaptureReply (dialog, in);
                break;
            case 1:
            {
                ParamValue value;
                value.effectId = (in.byte() & 3) != 0 ? IrCaptureDialog::globalEffectId : (uint16_t) in.word();
                value.paramId = h.paramId (in);
                value.value = in.real();
                value.valueIndex = (int32_t) in.word();
                value.displayText = in.text (in.byte() % 40);
                if ((in.byte() & 1) != 0)
                    dialog.parameterValueReceived (value);
                else
                    dialog.command25Received (value);
                break;
            }
            case 2:
                dialog.command34Received (in.word(), in.byte() % 6, in.word());
                break;
            case 3:
            {
                uint8_t buffer[512] {};
                const auto trace = (uint32_t) (in.byte() % 6);
                const int words = (int) (in.byte() % 129);
                for (int i = 0; i < words; ++i)
                {
                    const auto bits = in.word();
                    std::memcpy (buffer + 4 * i, &bits, 4);
                }
                dialog.command35DataReceived (in.word(), trace, buffer, words);
                break;
            }
            case 4:
                dialog.cabNameReceived (in.text (in.byte() % 40), in.word());
                break;
            default:
                // A tick: the fetch a state reply asked for, the enabling.
                dialog.refresh();
                break;
        }
    }
    return 0;
}
