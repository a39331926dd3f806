// Feeds random replies to the foot-controller layout page: value-and-text
// replies and number replies of any effect and parameter (mostly the Global,
// Foot Controller and per-preset blocks and the families the page reads),
// with any value, NaN and infinities included, and texts of any length and
// bytes; now and then the page changes layout, show-as mode, view or the
// controllers that follow it, so that the replies meet every state.
//
// The page is made once, the way the main content makes it but without a
// main window or a unit: the embedded skin and control factory. It has no
// transport: what it would send goes nowhere.
#include "FuzzApplication.h"
#include "footctl/PkSwitchEditor.h"
#include "model/ParamValue.h"

#include <cstdlib>
#include <cstring>

namespace
{
using Reader = fuzzapp::ByteReader;

struct UnconnectedPage : PkSwitchEditor
{
    UnconnectedPage() : PkSwitchEditor (nullptr) { transport = nullptr; }
};

PkSwitchEditor& page()
{
    static PkSwitchEditor* made = [] {
        fuzzapp::makeApplication ("fuzz-pk-page-replies", true);
        return static_cast<PkSwitchEditor*> (new UnconnectedPage());
    }();
    return *made;
}

uint16_t effectOf (Reader& in)
{
    switch (in.byte() & 7)
    {
        case 0: case 1: return 199;
        case 2: case 3: return 200;
        case 4: return 1;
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
        { 0, 108 },    { 108, 108 },  { 216, 108 },  { 324, 648 },  { 972, 108 },  { 1080, 108 }, { 1188, 108 },
        { 1296, 648 }, { 1944, 288 }, { 2232, 5 },   { 2241, 1188 }, { 3429, 1188 }, { 4617, 1 },  { 4618, 108 },
        { 4726, 4 },   { 5602, 1 },   { 5603, 12 },  { 5648, 4 },   { 5652, 1 },   { 0, 48 },     { 960, 108 },
        { 1069, 24 },  { 67, 1 },     { 6105, 7 },   { 7499, 1 },   { 7502, 1 },   { 14645, 3 }
    };
    const auto pick = in.byte();
    if (pick < 216)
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
                p.selectLayout ((int) (int8_t) in.byte(), (in.byte() & 1) != 0);
                break;
            default:
                switch (in.byte() % 4)
                {
                    case 0: p.setShowAsMode ((int) (int8_t) in.byte()); break;
                    case 1: p.setView ((int) (int8_t) in.byte()); break;
                    case 2: p.rebuildShowEdits(); break;
                    default: p.selectSwitch ((int) (int8_t) in.byte()); break;
                }
                // What the replies feed: the rings, the override area and
                // the function fields of the current switch.
                switch (in.byte() % 4)
                {
                    case 0: p.updateRingColour ((int) (int8_t) in.byte()); break;
                    case 1: p.updateOverrideArea(); break;
                    case 2: p.copyFunction ((in.byte() & 1) != 0); break;
                    default: p.updateFunctionFields ((in.byte() & 1) != 0); break;
                }
                break;
        }
    }
    return 0;
}
