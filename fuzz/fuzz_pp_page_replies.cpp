// Feeds random replies to the per-preset switch page: value-and-text
// replies and number replies of any effect and parameter (mostly the Global,
// Foot Controller and Preset PK blocks and the families the page reads),
// with any value, NaN and infinities included, and texts of any length and
// bytes; now and then the page changes view or selected switch, copies a
// function or the overrides, so that the replies meet every state.
//
// The page is made once, the way the main content makes it but without a
// main window or a unit: the embedded skin and control factory. It has no
// transport: what it would send goes nowhere.
#include "FuzzApplication.h"
#include "footctl/PPSwitchEditor.h"
#include "model/ParamValue.h"

namespace
{
using Reader = fuzzapp::ByteReader;

struct UnconnectedPage : PPSwitchEditor
{
    UnconnectedPage() : PPSwitchEditor (nullptr) { transport = nullptr; }
};

PPSwitchEditor& page()
{
    static PPSwitchEditor* made = [] {
        fuzzapp::makeApplication ("fuzz-pp-page-replies", true);
        return static_cast<PPSwitchEditor*> (new UnconnectedPage());
    }();
    return *made;
}

uint16_t effectOf (Reader& in)
{
    switch (in.byte() & 7)
    {
        case 0: case 1: case 2: return 200;
        case 3: case 4: return 199;
        case 5: return 1;
        default: return (uint16_t) in.word();
    }
}

uint16_t paramOf (Reader& in)
{
    // Every family of both reply tables with its length, and anything else.
    struct Family
    {
        uint16_t base, span;
    };
    static const Family families[] = {
        { 0, 24 },    { 24, 24 },   { 48, 24 },   { 72, 144 },   { 216, 24 },  { 240, 24 },   { 264, 24 },
        { 288, 144 }, { 432, 264 }, { 696, 264 }, { 960, 108 },  { 1069, 24 }, { 1093, 240 }, { 0, 108 },
        { 108, 108 }, { 1944, 288 }, { 67, 1 },   { 6105, 7 },   { 7502, 1 },  { 14645, 3 }
    };
    const auto pick = in.byte();
    if (pick < 224)
    {
        const auto& f = families[pick % (sizeof (families) / sizeof (families[0]))];
        // Mostly inside the family, now and then just past either end.
        const int offset = (int) (in.word() % (uint32_t) (f.span + 2)) - 1;
        return (uint16_t) (f.base + offset);
    }
    return (uint16_t) in.word();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = page();
    Reader in { data, size };
    while (! in.empty())
    {
        const auto kind = in.byte();
        switch (kind % 8)
        {
            case 0: case 1: case 2:
            {
                ParamValue value;
                value.effectId = effectOf (in);
                value.paramId = paramOf (in);
                value.value = in.real();
                value.valueIndex = (int32_t) in.word();
                const auto length = (size_t) (in.byte() % 33);
                for (size_t i = 0; i < length && i < sizeof (value.text); ++i)
                    value.text[i] = in.byte();
                value.displayText = in.text (in.byte() % 40);
                p.parameterValueReceived (value);
                break;
            }
            case 3: case 4: case 5:
            {
                ParamValue value;
                value.effectId = effectOf (in);
                value.paramId = paramOf (in);
                value.valueIndex = (int32_t) in.word();
                p.parameterReceived (value);
                break;
            }
            case 6:
                p.selectPresetSwitch ((int) (int8_t) in.byte());
                break;
            default:
                switch (in.byte() % 4)
                {
                    case 0: p.setView ((int) (int8_t) in.byte()); break;
                    case 1: p.copyFunction ((in.byte() & 1) != 0); break;
                    case 2: p.copyAllOverrides(); break;
                    default: p.clickPresetSwitch ((int) (int8_t) in.byte()); break;
                }
                break;
        }
    }
    return 0;
}
