#include <gtest/gtest.h>

#include "model/EffectIdentifiers.h"
#include "model/ParamAddressFamilies.h"

#include <map>
#include <string>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace paramaddressfamiliestest
{
namespace
{
// Collects every address the families give over their whole index ranges,
// with the family that gave it, to find overlaps between families.
class AddressSpace
{
public:
    // Adds the span of ids [first, first + width) of one family member.
    void add (const char* family, uint16_t effect, uint16_t first, int width = 1)
    {
        for (int i = 0; i < width; ++i)
        {
            const auto key = std::make_pair ((int) effect, (int) first + i);
            auto result = owners.emplace (key, family);

            if (! result.second)
                ADD_FAILURE() << family << " and " << result.first->second << " share " << effect << ":" << key.second;
        }
    }

    int count (int effect) const
    {
        int n = 0;
        for (auto& o : owners)
            n += o.first.first == effect ? 1 : 0;
        return n;
    }

    bool holds (int effect, int param) const
    {
        return owners.count (std::make_pair (effect, param)) > 0;
    }

    int highest (int effect) const
    {
        int h = -1;
        for (auto& o : owners)
            if (o.first.first == effect)
                h = std::max (h, o.first.second);
        return h;
    }

    std::pair<int, int> rangeOf (const char* family) const
    {
        int lo = 1 << 30, hi = -1;
        for (auto& o : owners)
            if (std::string (o.second) == family)
            {
                lo = std::min (lo, o.first.second);
                hi = std::max (hi, o.first.second);
            }
        return { lo, hi };
    }

private:
    std::map<std::pair<int, int>, const char*> owners;
};

// The bases leave room for exactly 128 songs (5 name ids each before the
// section names) and 4 set lists (32 entries each before the set-list names).
constexpr int songs = 128;
constexpr int setLists = 4;
}

//==============================================================================
TEST (ParamAddressFamilies, EdgeCases)
{
    uint16_t effect = 0, param = 0;
    int a = -1, b = -1, c = -1;

    EXPECT_TRUE (encodeSetListSongParam (3, 31, effect, param));
    EXPECT_EQ (effect, 1);
    EXPECT_EQ (param, 14615);
    EXPECT_TRUE (decodeSetListSongParam (14615, a, b));
    EXPECT_EQ (a, 3);
    EXPECT_EQ (b, 31);

    encodeSongSectionNameParam (2, 5, effect, param);
    EXPECT_EQ (param, 9195);
    encodeSongSectionPresetParam (2, 5, effect, param);
    EXPECT_EQ (param, 12967);
    encodeSongSectionSceneParam (2, 5, effect, param);
    EXPECT_EQ (param, 13736);

    EXPECT_TRUE (encodePresetSwitchViewLinkParam (false, 23, 4, effect, param));
    EXPECT_EQ (effect, 200);
    EXPECT_EQ (param, 1524);
    EXPECT_EQ (param, getEffectParamCount (200) - 1);

    EXPECT_FALSE (encodePresetSwitchViewLinkParam (false, 23, 5, effect, param));
    EXPECT_EQ (effect, 200);
    EXPECT_EQ (param, 23);

    EXPECT_TRUE (getPkSwitchParamId (false, 8, 11, 4, effect, param));
    EXPECT_EQ (effect, 199);
    EXPECT_EQ (param, 6516);
    EXPECT_EQ (param, getEffectParamCount (199) - 1);

    encodeLayoutSwitchValueParam (false, 8, 11, 5, effect, param);
    EXPECT_EQ (param, 1943);

    EXPECT_TRUE (decodeLayoutSwitchValueParam (true, 400, a, b, c));
    EXPECT_EQ (a, 1);
    EXPECT_EQ (b, 0);
    EXPECT_EQ (c, 4);
}

TEST (ParamAddressFamilies, BadLinkNumbersReportFalseWithTheBareSwitch)
{
    uint16_t effect = 0, param = 0;

    for (int link : { 0, 5, -1 })
    {
        EXPECT_FALSE (encodePresetSwitchLayoutLinkParam (true, 7, link, effect, param));
        EXPECT_EQ (effect, 200);
        EXPECT_EQ (param, 7);

        EXPECT_FALSE (getPkSwitchParamId2 (false, 3, 4, link, effect, param));
        EXPECT_EQ (effect, 199);
        EXPECT_EQ (param, 4 + 12 * 3);

        EXPECT_FALSE (getPkSwitchParamId (true, 8, 11, link, effect, param));
        EXPECT_EQ (param, 11 + 12 * 8);
    }

    // The link bases, k = 1..4.
    const int layoutTap[] = { 4730, 4838, 4946, 5054 }, layoutHold[] = { 5162, 5270, 5378, 5486 };
    const int viewTap[] = { 5653, 5761, 5869, 5977 }, viewHold[] = { 6085, 6193, 6301, 6409 };
    const int presetTap[] = { 1093, 1117, 1141, 1165 }, presetViewTap[] = { 1333, 1357, 1381, 1405 };

    for (int k = 1; k <= 4; ++k)
    {
        EXPECT_TRUE (getPkSwitchParamId2 (true, 0, 0, k, effect, param));
        EXPECT_EQ (param, layoutTap[k - 1]);
        getPkSwitchParamId2 (false, 0, 0, k, effect, param);
        EXPECT_EQ (param, layoutHold[k - 1]);
        getPkSwitchParamId (true, 0, 0, k, effect, param);
        EXPECT_EQ (param, viewTap[k - 1]);
        getPkSwitchParamId (false, 0, 0, k, effect, param);
        EXPECT_EQ (param, viewHold[k - 1]);
        encodePresetSwitchLayoutLinkParam (true, 0, k, effect, param);
        EXPECT_EQ (param, presetTap[k - 1]);
        encodePresetSwitchLayoutLinkParam (false, 0, k, effect, param);
        EXPECT_EQ (param, presetTap[k - 1] + 96);
        encodePresetSwitchViewLinkParam (true, 0, k, effect, param);
        EXPECT_EQ (param, presetViewTap[k - 1]);
    }
}

TEST (ParamAddressFamilies, GlobalFamiliesRoundTripOverTheirRanges)
{
    uint16_t effect = 0, param = 0;
    AddressSpace space;

    for (int s = 0; s < songs; ++s)
    {
        int s2 = -1, n2 = -1;

        ASSERT_TRUE (encodeSongNameParam (s, effect, param));
        EXPECT_EQ (effect, 1);
        space.add ("song name", effect, param, ParamFamily::nameLength);
        decodeSongNameParam (param, s2);
        EXPECT_EQ (s2, s);

        for (int n = 0; n < ParamFamily::songSections; ++n)
        {
            encodeSongSectionNameParam (s, n, effect, param);
            space.add ("section name", effect, param, ParamFamily::nameLength);
            // Every id of the name decodes to the same song and section.
            for (int i = 0; i < ParamFamily::nameLength; ++i)
            {
                decodeSongSectionNameParam ((uint16_t) (param + i), s2, n2);
                EXPECT_EQ (s2, s);
                EXPECT_EQ (n2, n);
            }

            encodeSongSectionPresetParam (s, n, effect, param);
            space.add ("section preset", effect, param);
            decodeSongSectionPresetParam (param, s2, n2);
            EXPECT_EQ (s2, s);
            EXPECT_EQ (n2, n);

            encodeSongSectionSceneParam (s, n, effect, param);
            space.add ("section scene", effect, param);
            decodeSongSectionSceneParam (param, s2, n2);
            EXPECT_EQ (s2, s);
            EXPECT_EQ (n2, n);
        }
    }

    for (int l = 0; l < setLists; ++l)
    {
        int l2 = -1, e2 = -1;

        for (int e = 0; e < ParamFamily::setListEntries; ++e)
        {
            encodeSetListSongParam (l, e, effect, param);
            space.add ("set list song", effect, param);
            decodeSetListSongParam (param, l2, e2);
            EXPECT_EQ (l2, l);
            EXPECT_EQ (e2, e);
        }

        encodeSetListNameParam (l, effect, param);
        space.add ("set list name", effect, param, ParamFamily::nameLength);
        decodeSetListNameParam (param, l2);
        EXPECT_EQ (l2, l);
    }

    // The last set list name ends inside the Global block.
    EXPECT_LT (space.highest (1), getEffectParamCount (1));
    EXPECT_EQ (space.rangeOf ("song name"), std::make_pair (8470, 8470 + 5 * songs - 1));
    EXPECT_EQ (space.rangeOf ("set list song"), std::make_pair (14488, 14615));
}

TEST (ParamAddressFamilies, PresetPkFamiliesTileTheirBlockWithoutOverlap)
{
    uint16_t effect = 0, param = 0;
    AddressSpace space;

    for (bool tap : { true, false })
    {
        for (int w = 0; w < ParamFamily::presetSwitches; ++w)
        {
            int w2 = -1;

            encodePresetSwitchCategoryParam (tap, w, effect, param);
            ASSERT_EQ (effect, 200);
            space.add ("P1", effect, param);
            decodePresetSwitchCategoryParam (tap, param, w2);
            EXPECT_EQ (w2, w);

            encodePresetSwitchFunctionParam (tap, w, effect, param);
            space.add ("P2", effect, param);
            decodePresetSwitchFunctionParam (tap, param, w2);
            EXPECT_EQ (w2, w);

            encodePresetSwitchDisplayFuncParam (tap, w, effect, param);
            space.add ("P3", effect, param);

            for (int i = 0; i < ParamFamily::switchValues; ++i)
            {
                encodePresetSwitchValueParam (tap, w, i, effect, param);
                space.add ("P4", effect, param);
            }

            encodePresetSwitchCustomLabelParam (tap, w, effect, param);
            space.add ("P5", effect, param, ParamFamily::customLabelLength);

            for (int k = 1; k <= 4; ++k)
            {
                ASSERT_TRUE (encodePresetSwitchLayoutLinkParam (tap, w, k, effect, param));
                space.add ("P8", effect, param);
                ASSERT_TRUE (encodePresetSwitchViewLinkParam (tap, w, k, effect, param));
                space.add ("P9", effect, param);
            }
        }
    }

    for (int y = 0; y < ParamFamily::layouts; ++y)
        for (int w = 0; w < ParamFamily::layoutSwitches; ++w)
        {
            int y2 = -1, w2 = -1;
            encodePresetSwitchOverrideParam (y, w, effect, param);
            space.add ("P6", effect, param);
            decodePresetSwitchOverrideParam (param, y2, w2);
            EXPECT_EQ (y2, y);
            EXPECT_EQ (w2, w);
        }

    for (int w = 0; w < ParamFamily::presetSwitches; ++w)
    {
        encodePresetSwitchRingColourParam (w, effect, param);
        space.add ("P7", effect, param);
    }

    EXPECT_EQ (space.rangeOf ("P6"), std::make_pair (960, 1067));
    EXPECT_EQ (space.rangeOf ("P7"), std::make_pair (1069, 1092));
    EXPECT_EQ (space.rangeOf ("P8"), std::make_pair (1093, 1284));
    EXPECT_EQ (space.rangeOf ("P9"), std::make_pair (1333, 1524));

    // P1..P5, tap and hold, fill 0..959 completely.
    for (int p = 0; p < 960; ++p)
        EXPECT_TRUE (space.holds (200, p)) << p;

    EXPECT_EQ (space.count (200), 960 + 108 + 24 + 192 + 192);
    EXPECT_EQ (space.highest (200), getEffectParamCount (200) - 1);
}

TEST (ParamAddressFamilies, FootControllerFamiliesTileTheirBlockWithoutOverlap)
{
    uint16_t effect = 0, param = 0;
    AddressSpace space;

    for (int y = 0; y < ParamFamily::layouts; ++y)
    {
        for (int w = 0; w < ParamFamily::layoutSwitches; ++w)
        {
            for (bool tap : { true, false })
            {
                int y2 = -1, w2 = -1, i2 = -1;
                const char* suffix = tap ? " tap" : " hold";

                encodeLayoutSwitchCategoryParam (tap, y, w, effect, param);
                ASSERT_EQ (effect, 199);
                space.add (tap ? "F1 tap" : "F1 hold", effect, param);
                decodeLayoutSwitchCategoryParam (tap, param, y2, w2);
                EXPECT_EQ (y2, y);
                EXPECT_EQ (w2, w);

                encodeLayoutSwitchFunctionParam (tap, y, w, effect, param);
                space.add (tap ? "F2 tap" : "F2 hold", effect, param);
                decodeLayoutSwitchFunctionParam (tap, param, y2, w2);
                EXPECT_EQ (y2, y);
                EXPECT_EQ (w2, w);

                encodeLayoutSwitchDisplayFuncParam (tap, y, w, effect, param);
                space.add (tap ? "F3 tap" : "F3 hold", effect, param);

                for (int i = 0; i < ParamFamily::switchValues; ++i)
                {
                    encodeLayoutSwitchValueParam (tap, y, w, i, effect, param);
                    space.add (tap ? "F4 tap" : "F4 hold", effect, param);
                    decodeLayoutSwitchValueParam (tap, param, y2, w2, i2);
                    EXPECT_EQ (y2, y) << suffix;
                    EXPECT_EQ (w2, w) << suffix;
                    EXPECT_EQ (i2, i) << suffix;
                }

                encodeLayoutSwitchCustomLabelParam (tap, y, w, effect, param);
                space.add (tap ? "F6 tap" : "F6 hold", effect, param, ParamFamily::customLabelLength);

                for (int k = 1; k <= 4; ++k)
                {
                    ASSERT_TRUE (getPkSwitchParamId2 (tap, y, w, k, effect, param));
                    space.add ("F9", effect, param);
                    ASSERT_TRUE (getPkSwitchParamId (tap, y, w, k, effect, param));
                    space.add ("F10", effect, param);
                }
            }

            encodeLayoutSwitchRingColourParam (y, w, effect, param);
            space.add ("F7", effect, param);
        }

        int y2 = -1;
        encodeLayoutNameParam (y, effect, param);
        space.add ("F5", effect, param, ParamFamily::layoutNameLength);
        decodeLayoutNameParam (param, y2);
        EXPECT_EQ (y2, y);
    }

    for (int w = 0; w < ParamFamily::layoutSwitches; ++w)
    {
        int w2 = -1;
        encodeSwitchTextParam (w, effect, param);
        space.add ("F8", effect, param);
        decodeSwitchTextParam (param, w2);
        EXPECT_EQ (w2, w);
    }

    const std::pair<const char*, std::pair<int, int>> ranges[] = {
        { "F1 tap", { 0, 107 } }, { "F2 tap", { 108, 215 } }, { "F3 tap", { 216, 323 } }, { "F4 tap", { 324, 971 } },
        { "F1 hold", { 972, 1079 } }, { "F2 hold", { 1080, 1187 } }, { "F3 hold", { 1188, 1295 } },
        { "F4 hold", { 1296, 1943 } }, { "F5", { 1944, 2231 } }, { "F6 tap", { 2241, 3428 } },
        { "F6 hold", { 3429, 4616 } }, { "F7", { 4618, 4725 } }, { "F9", { 4730, 5593 } },
        { "F8", { 5603, 5614 } }, { "F10", { 5653, 6516 } },
    };

    for (auto& r : ranges)
        EXPECT_EQ (space.rangeOf (r.first), r.second) << r.first;

    EXPECT_EQ (space.highest (199), getEffectParamCount (199) - 1);
}
} // namespace paramaddressfamiliestest
