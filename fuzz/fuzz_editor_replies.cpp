// Feeds random replies to the block editor page's reply callbacks: value
// records with texts of any bytes (no NUL needed), curve values and curve
// data of any length with NaN and infinities, modifier states, block data
// arrays of any length with any type parameter, channel count and stride,
// cabinet slot texts, analyser band settings and export statuses. The page
// is made without an application, so the callbacks run on their own data.
#include "editor/K3EffectEditorContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <vector>

namespace
{
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool empty() const noexcept { return at >= size; }
    uint8_t byte() noexcept { return at < size ? data[at++] : 0; }
    uint32_t word() noexcept
    {
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= (uint32_t) byte() << (8 * k);
        return v;
    }
    float real() noexcept
    {
        const auto bits = word();
        float f = 0.0f;
        std::memcpy (&f, &bits, sizeof (f));
        return f;
    }
    juce::String text (size_t length)
    {
        std::string s;
        for (size_t i = 0; i < length && ! empty(); ++i)
            s.push_back ((char) (byte() & 0x7F));
        return juce::String (s);
    }
};

// JUCE and the page live to the end of the process and are never torn down:
// a static initialiser's destructor would run after JUCE's own statics are
// gone (at exit, once libFuzzer has finished).
K3EffectEditorContent& page()
{
    static auto* made = [] {
        juce::initialiseJuce_GUI();
        return new K3EffectEditorContent (nullptr);
    }();
    return *made;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& editor = page();
    Reader in { data, size };

    while (! in.empty())
    {
        switch (in.byte() % 8)
        {
            case 0:
            {
                ParamValue value;
                value.effectId = (uint16_t) in.word();
                value.paramId = (uint16_t) in.word();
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
                editor.command34Received (in.word(), in.word(), in.word());
                break;
            case 2:
            {
                std::vector<uint8_t> curve (512, 0);
                const size_t length = std::min<size_t> (in.byte() * 4u, curve.size());
                for (size_t i = 0; i < length; ++i)
                    curve[i] = in.byte();
                const int words = (int) (int8_t) in.byte() * 3;
                editor.command35DataReceived (in.word(), in.word(), curve.data(), words);
                break;
            }
            case 3:
                editor.command57Received (in.word(), in.word(), in.word());
                break;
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
                editor.blockDataReceived ((uint16_t) in.word(), dump, {});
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
                if (EffectEditorContent::sonalignStatusText (in.word()).isEmpty())
                    __builtin_trap();
                editor.paramInfoReceived ((uint16_t) in.word(), (uint16_t) in.word());
                break;
        }
    }
    return 0;
}
