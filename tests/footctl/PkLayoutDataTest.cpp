#include <gtest/gtest.h>

#include "footctl/PkLayoutData.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace pklayoutdatatest
{
namespace
{
// A half whose every field differs from the default and from other seeds.
PkFunctionData makeHalf (int seed, const juce::String& text)
{
    PkFunctionData f;
    f.valid = true;
    f.category = seed;
    f.function = seed + 1;
    f.displayFunc = seed + 2;
    f.displayCustom = text;
    for (int j = 0; j < PkFunctionData::numParams; ++j)
        f.params[(size_t) j] = -(seed * 10 + j);
    f.ringColor = seed % 13;
    for (int k = 0; k < PkFunctionData::numLinks; ++k)
    {
        f.links[(size_t) k] = seed + 100 + k;
        f.views[(size_t) k] = seed + 200 + k;
    }
    return f;
}

PkLayoutData makeLayout (const juce::String& name, int seed)
{
    PkLayoutData layout;
    layout.valid = true;
    layout.name = name;
    for (int s = 0; s < PkLayoutData::numSwitches; ++s)
    {
        auto& sw = layout.switches[(size_t) s];
        sw.tap = makeHalf (seed + s, name + " T" + juce::String (s));
        sw.hold = makeHalf (seed + 50 + s, name + " H" + juce::String (s));
        sw.perPresetOverride = (seed + s) % 24;
    }
    return layout;
}

void expectSameHalf (const PkFunctionData& a, const PkFunctionData& b)
{
    EXPECT_EQ (a.valid, b.valid);
    EXPECT_EQ (a.category, b.category);
    EXPECT_EQ (a.function, b.function);
    EXPECT_EQ (a.displayFunc, b.displayFunc);
    EXPECT_EQ (a.displayCustom, b.displayCustom);
    EXPECT_EQ (a.params, b.params);
    EXPECT_EQ (a.ringColor, b.ringColor);
    EXPECT_EQ (a.links, b.links);
    EXPECT_EQ (a.views, b.views);
}

void expectSameLayout (const PkLayoutData& a, const PkLayoutData& b)
{
    EXPECT_EQ (a.valid, b.valid);
    EXPECT_EQ (a.name, b.name);
    for (size_t s = 0; s < a.switches.size(); ++s)
    {
        SCOPED_TRACE ("switch " + std::to_string (s));
        expectSameHalf (a.switches[s].tap, b.switches[s].tap);
        expectSameHalf (a.switches[s].hold, b.switches[s].hold);
        EXPECT_EQ (a.switches[s].perPresetOverride, b.switches[s].perPresetOverride);
    }
}
}

TEST (PkLayoutData, CopiesAreIndependentOfTheirSource)
{
    const auto original = makeLayout ("Rhythm", 3);

    auto copy = original;
    expectSameLayout (copy, original);

    copy.name = "Lead";
    copy.switches[4].tap.displayCustom = "CHANGED";
    copy.switches[4].hold.params[2] = 999;
    copy.switches[11].perPresetOverride = -1;

    EXPECT_EQ (original.name, "Rhythm");
    EXPECT_EQ (original.switches[4].tap.displayCustom, "Rhythm T4");
    EXPECT_EQ (original.switches[4].hold.params[2], -(57 * 10 + 2));
    EXPECT_EQ (original.switches[11].perPresetOverride, 14);

    PkLayoutData assigned;
    assigned = original;
    expectSameLayout (assigned, original);
}

TEST (PkLayoutData, ArraysOfLayoutsAndSwitchesCopyWhole)
{
    juce::Array<PkLayoutData> layouts;
    for (int i = 0; i < PkLayoutData::numLayouts; ++i)
        layouts.add (makeLayout ("Layout " + juce::String (i + 1), i * 7));

    juce::Array<PkLayoutData> clipboard (layouts);
    ASSERT_EQ (clipboard.size(), PkLayoutData::numLayouts);
    for (int i = 0; i < layouts.size(); ++i)
        expectSameLayout (clipboard.getReference (i), layouts.getReference (i));

    clipboard.getReference (2).name = "Other";
    EXPECT_EQ (layouts.getReference (2).name, "Layout 3");

    juce::Array<PkSwitchData> switches;
    switches.add (layouts.getReference (5).switches[9]);
    expectSameHalf (switches.getReference (0).hold, layouts.getReference (5).switches[9].hold);
}

TEST (PkLayoutData, SwapContentsTakesOverATemporaryAndHandsBackTheFormerTexts)
{
    auto target = makeLayout ("Old", 1);
    const auto formerTarget = target;
    auto temporary = makeLayout ("New", 40);
    const auto formerTemporary = temporary;

    target.swapContents (temporary);

    expectSameLayout (target, formerTemporary);

    // The temporary keeps its own numbers but holds the target's texts.
    EXPECT_TRUE (temporary.valid);
    EXPECT_EQ (temporary.name, "Old");
    for (size_t s = 0; s < temporary.switches.size(); ++s)
    {
        EXPECT_EQ (temporary.switches[s].tap.displayCustom, formerTarget.switches[s].tap.displayCustom);
        EXPECT_EQ (temporary.switches[s].hold.displayCustom, formerTarget.switches[s].hold.displayCustom);
        EXPECT_EQ (temporary.switches[s].tap.category, formerTemporary.switches[s].tap.category);
        EXPECT_EQ (temporary.switches[s].perPresetOverride, formerTemporary.switches[s].perPresetOverride);
    }
}

// A record as made holds no data and no override; swapping it in carries
// those defaults over.
TEST (PkLayoutData, SwapContentsCopiesFlagsAndOverridesEvenWhenTheyAreDefaults)
{
    auto target = makeLayout ("Full", 5);
    PkLayoutData empty;

    target.swapContents (empty);

    EXPECT_FALSE (target.valid);
    EXPECT_TRUE (target.name.isEmpty());
    for (const auto& sw : target.switches)
    {
        EXPECT_FALSE (sw.tap.valid);
        EXPECT_EQ (sw.tap.links, (std::array<int32_t, 4> {}));
        EXPECT_TRUE (sw.hold.displayCustom.isEmpty());
        EXPECT_EQ (sw.perPresetOverride, -1);
    }
    EXPECT_EQ (empty.name, "Full");
}

TEST (PkLayoutData, SwapContentsWithItselfChangesNothing)
{
    auto layout = makeLayout ("Same", 9);
    const auto before = layout;
    layout.swapContents (layout);
    expectSameLayout (layout, before);

    auto sw = before.switches[3];
    sw.swapContents (sw);
    expectSameHalf (sw.tap, before.switches[3].tap);
    EXPECT_EQ (sw.perPresetOverride, before.switches[3].perPresetOverride);
}

TEST (PkLayoutData, SwitchSwapRoundTripRestoresBothRecords)
{
    const auto a = makeLayout ("A", 2).switches[0];
    const auto b = makeLayout ("B", 30).switches[7];

    auto x = a;
    auto temporary = b;
    x.swapContents (temporary); // x is b; temporary holds a's texts with b's numbers
    expectSameHalf (x.tap, b.tap);
    expectSameHalf (x.hold, b.hold);
    EXPECT_EQ (temporary.tap.displayCustom, a.tap.displayCustom);

    auto back = a;
    x.swapContents (back);
    expectSameHalf (x.tap, a.tap);
    expectSameHalf (x.hold, a.hold);
    EXPECT_EQ (x.perPresetOverride, a.perPresetOverride);
}
} // namespace pklayoutdatatest
