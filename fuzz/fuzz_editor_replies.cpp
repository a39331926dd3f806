// Feeds random replies to the block editor page's reply callbacks while the
// page shows a block: value records with texts of any bytes (no NUL needed)
// for the shown controls' parameters and for any other, curve values and
// curve data of any length with NaN and infinities, modifier states, block
// data arrays of any length with any type parameter, channel count and
// stride, cabinet slot texts, analyser band settings and export statuses.
//
// The pages are made once, the way the application makes its page but
// without a main window or a unit: the embedded skin, control factory and
// layouts, and the definitions the simulated unit describes. Each input
// first picks a page of a block (Amp 1, Cab 1, the analyser, Pitch, Looper,
// NAM player), so that replies reach the controls, graphs and meters of
// that page.
#include "FuzzApplication.h"
#include "base/GlobalConfiguration.h"
#include "app/TarqonEditApplication.h"
#include "controls/K3ControlManager.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "model/EffectLayout.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "model/LayoutDocuments.h"
#include "model/QVLEffectParam.h"
#include "skin/K3SkinManager.h"
#include "platform/EmbeddedArchives.h"
#include "sim/SimDefinitionCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using Reader = fuzzapp::ByteReader;


// The application's managers without its window. JUCE, the application
// object and the page live to the end of the process and are never torn
// down: a static's destructor would run after JUCE's own statics are gone.
struct Harness
{
    TarqonEditApplication* app = nullptr;
    // One page per shown block page, each built once.
    std::vector<K3EffectEditorContent*> pages;
    K3EffectEditorContent* page = nullptr;

    Harness()
    {
        app = fuzzapp::makeApplication ("fuzz-editor-replies", true);

        // Amp 1, Cab 1 (graphs and meters), the analyser, Pitch (note
        // names), Looper (values as indices) and the NAM player: up to four
        // pages of each.
        for (int type : { BlockType::amp, BlockType::cab, BlockType::rta, BlockType::pitch, BlockType::looper,
                          BlockType::namPlayer })
        {
            const auto id = (uint16_t) getFirstEffectIdOfType (type);
            const auto* layout = app->getLayoutManager()->findLayoutForType (type);
            if (id == 0 || layout == nullptr)
                continue;
            int built = 0;
            for (auto* variant : layout->variants)
                for (auto* candidate : variant->pages)
                    if (built < 4)
                    {
                        auto* made = new K3EffectEditorContent (nullptr);
                        made->selectBlock (id, false);
                        made->buildPageOf (candidate);
                        pages.push_back (made);
                        ++built;
                    }
        }
        if (pages.empty())
            std::abort();
    }

    void show (uint8_t choice) { page = pages[choice % pages.size()]; }

    // A parameter id: mostly one that a control of the page shows.
    uint16_t paramId (Reader& in) const
    {
        const auto pick = in.word();
        const auto& controls = page->getControls();
        if ((pick & 3) != 0 && ! controls.isEmpty())
            return controls[(int) ((pick >> 2) % (uint32_t) controls.size())]->getParamId();
        return (uint16_t) (pick >> 2);
    }

    // An effect id: mostly the shown block's.
    uint16_t effectId (Reader& in) const
    {
        const auto pick = in.word();
        return (pick & 3) != 0 ? page->getEffectId() : (uint16_t) (pick >> 2);
    }
};

Harness& harness()
{
    static auto* made = new Harness();
    return *made;
}
} // namespace

// The application and its pages are made before the first input: loading
// the typefaces and building the pages takes seconds, which would count
// against the first input's time limit.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    harness();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& h = harness();
    Reader in { data, size };
    h.show (in.byte());
    auto& editor = *h.page;

    while (! in.empty())
    {
        switch (in.byte() % 8)
        {
            case 0:
            {
                ParamValue value;
                value.effectId = h.effectId (in);
                value.paramId = h.paramId (in);
                value.value = in.real();
                value.valueIndex = (int32_t) in.word();
                value.displayText = in.text (in.byte() % 40);
                switch (in.byte() % 3)
                {
                    case 0: editor.parameterValueReceived (value); break;
                    case 1: editor.parameterReceived (value); break;
                    default: editor.command25Received (value); break;
                }
                break;
            }
            case 1:
            {
                const auto fx = h.effectId (in);
                const auto curve = in.byte();
                editor.command34Received (fx, (curve & 0x80) != 0 ? in.word() : curve % 6u, in.word());
                break;
            }
            case 2:
            {
                std::vector<uint8_t> curve (512, 0);
                const size_t length = std::min<size_t> (in.byte() * 4u, curve.size());
                for (size_t i = 0; i < length; ++i)
                    curve[i] = in.byte();
                const int words = (int) (int8_t) in.byte() * 3;
                const auto fx = h.effectId (in);
                const auto index = in.byte();
                editor.command35DataReceived (fx, (index & 0x80) != 0 ? in.word() : index % 6u, curve.data(), words);
                break;
            }
            case 3:
            {
                const auto fx = h.effectId (in);
                editor.command57Received (fx, h.paramId (in), in.word());
                break;
            }
            case 4:
            {
                std::vector<int32_t> words (in.byte() * 3u);
                for (auto& w : words)
                    w = (int32_t) (int16_t) in.word();
                juce::StringArray texts;
                for (int n = in.byte() % 12; n > 0; --n)
                    texts.add (in.text (6));
                juce::StringArray names;
                EffectEditorContent::collectChannelTypeNames (words, (int) (int16_t) in.word(), (int) (int8_t) in.byte(),
                                                              (int) (int32_t) in.word(), texts, names);
                if (names.size() > texts.size() * 256 + 256)
                    __builtin_trap();
                BlockDump dump;
                dump.words = words;
                editor.blockDataReceived (h.effectId (in), dump, {});
                break;
            }
            case 5:
            {
                const auto slot = EffectEditorContent::cabSlotIndexOfText (in.text (in.byte() % 24));
                if (slot < -1)
                    __builtin_trap();
                break;
            }
            case 6:
            {
                float raw[128];
                for (auto& v : raw)
                    v = in.real();
                float out[128];
                const int received = (int) (int16_t) in.word();
                const int count = EffectEditorContent::analyserPoints (raw, received, (int) (int32_t) in.word(), out);
                if (count < 0 || count > 128)
                    __builtin_trap();
                for (int i = 0; i < count; ++i)
                    if (! (out[i] >= 0.0f && out[i] <= 1.0f))
                        __builtin_trap();
                break;
            }
            default:
            {
                if (EffectEditorContent::sonalignStatusText (in.word()).isEmpty())
                    __builtin_trap();
                const auto fx = h.effectId (in);
                editor.paramInfoReceived (fx, h.paramId (in));
                break;
            }
        }
    }
    return 0;
}
