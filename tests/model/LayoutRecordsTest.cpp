#include <gtest/gtest.h>

#include "model/EffectLayout.h"
#include "model/LayoutValueSyntax.h"
#include "model/PageLayout.h"
#include "model/VersionControl.h"

#include <memory>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace layoutrecordstest
{
namespace
{
VersionControl rangeOf (const char* lower, const char* upper)
{
    juce::XmlElement element ("E");
    if (lower != nullptr)
        element.setAttribute ("version_gtet", lower);
    if (upper != nullptr)
        element.setAttribute ("version_lt", upper);
    VersionControl range;
    range.readVersionRange (element);
    return range;
}

EffectVariant* makeVariant (const juce::String& name, std::initializer_list<int32_t> values = {},
                            const char* lower = nullptr, const char* upper = nullptr)
{
    auto* variant = new EffectVariant();
    variant->setName (name);
    for (auto v : values)
        variant->addValue (v);
    static_cast<VersionControl&> (*variant) = rangeOf (lower, upper);
    return variant;
}
}

TEST (LayoutValueSyntax, VersionTextsReadMajorThenMinor)
{
    struct Case { const char* text; uint32_t major, minor; };
    const Case cases[] = {
        { "24,05", 24, 5 }, { "24,5", 24, 5 }, { "24", 24, 0 }, { "  16,01", 16, 1 },
        { "11.3", 11, 0 },  { "28;9", 28, 9 }, { "3 \t 7", 3, 7 }, { "", 0, 0 }, { "x,4", 0, 4 },
    };
    for (const auto& c : cases)
    {
        uint32_t major = 99, minor = 99;
        LayoutValueSyntax::readVersion (c.text, major, minor);
        EXPECT_EQ (major, c.major) << c.text;
        EXPECT_EQ (minor, c.minor) << c.text;
    }
}

TEST (LayoutValueSyntax, IntegerListsSkipOrZeroTheirEmptyPieces)
{
    using LayoutValueSyntax::readIntegerList;
    EXPECT_EQ (readIntegerList ("1,,3", ",", false), juce::Array<int32_t> ({ 1, 0, 3 }));
    EXPECT_EQ (readIntegerList ("1,,3", ",", true), juce::Array<int32_t> ({ 1, 3 }));
    EXPECT_EQ (readIntegerList (" 4 , 5 6", ", ", true), juce::Array<int32_t> ({ 4, 5, 6 }));
    EXPECT_EQ (readIntegerList ("", ",", false), juce::Array<int32_t>());
    EXPECT_EQ (readIntegerList ("-2,+7,9x", ",", false), juce::Array<int32_t> ({ -2, 7, 9 }));
    EXPECT_EQ (LayoutValueSyntax::readDecimal ("99999999999"), 2147483647);
    EXPECT_EQ (LayoutValueSyntax::readTextList ("a, b,"), juce::StringArray ({ "a", " b", "" }));
}

TEST (VersionControl, RangesAdmitFromTheLowerBoundUpToButNotTheUpperBound)
{
    const auto range = rangeOf ("24", "24,05");
    EXPECT_FALSE (range.appliesTo (23, 99));
    EXPECT_TRUE (range.appliesTo (24, 0));
    EXPECT_TRUE (range.appliesTo (24, 4));
    EXPECT_FALSE (range.appliesTo (24, 5));
    EXPECT_FALSE (range.appliesTo (25, 0));

    // A reported major of 0x58 is 24 once its beta bit is cleared.
    EXPECT_TRUE (rangeOf ("24,05", nullptr).appliesTo (0x58 & ~0x40u, 5));
    EXPECT_FALSE (rangeOf ("24,05", nullptr).appliesTo (0x58 & ~0x40u, 4));

    EXPECT_FALSE (rangeOf (nullptr, "0").appliesTo (0, 0));
    EXPECT_TRUE (rangeOf (nullptr, nullptr).appliesTo (0, 0));
    EXPECT_TRUE (rangeOf (nullptr, nullptr).appliesTo (0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_EQ (rangeOf ("", "").flags, 0u);
}

TEST (EffectPage, SelectorValuesNeedASelectorParameter)
{
    EffectPage page;
    EXPECT_FALSE (page.matchesSelectorValue (0)); // no selector, no values

    page.selectorParamId = 30;
    EXPECT_TRUE (page.matchesSelectorValue (12345)); // no values: any value

    page.selectorValues.add (2);
    page.selectorValues.add (-16);
    EXPECT_TRUE (page.matchesSelectorValue (2));
    EXPECT_FALSE (page.matchesSelectorValue (3));
    EXPECT_TRUE (page.matchesSelectorValue (0xFFF0)); // compared as 16-bit values
}

TEST (EffectVariant, PagesAreCollectedByNumberInOrder)
{
    EffectVariant variant;
    for (int number : { 0, 1, 0, 2 })
    {
        auto* page = new EffectPage();
        page->pageNumber = number;
        variant.addPage (page);
    }
    variant.addPage (nullptr);
    EXPECT_EQ (variant.getNumPages(), 4);
    EXPECT_EQ (variant.getPage (4), nullptr);
    EXPECT_EQ (variant.getPage (-1), nullptr);

    juce::Array<EffectPage*> zero;
    variant.collectPagesNumbered (0, zero);
    ASSERT_EQ (zero.size(), 2);
    EXPECT_EQ (zero[0], variant.getPage (0));
    EXPECT_EQ (zero[1], variant.getPage (2));

    EXPECT_TRUE (variant.addValue (4));
    EXPECT_FALSE (variant.addValue (4));
    EXPECT_EQ (variant.getNumValues(), 1);
}

TEST (EffectLayout, VariantNamesAreUniqueIgnoringCase)
{
    EffectLayout layout (10, "Amp");
    EXPECT_EQ (layout.findVariant ({}), nullptr);

    EXPECT_TRUE (layout.addVariant (makeVariant ("Clean")));
    std::unique_ptr<EffectVariant> repeated (makeVariant ("CLEAN"));
    EXPECT_FALSE (layout.addVariant (repeated.get()));
    std::unique_ptr<EffectVariant> unnamed (makeVariant ({}));
    EXPECT_FALSE (layout.addVariant (unnamed.get())); // an empty name finds any variant
    EXPECT_FALSE (layout.addVariant (nullptr));
    EXPECT_TRUE (layout.addVariant (makeVariant ("Lead")));

    EXPECT_EQ (layout.findVariant ("lead"), layout.variants[1]);
    EXPECT_EQ (layout.findVariant ({}), layout.variants[0]);
    EXPECT_EQ (layout.findVariant ("Rhythm"), nullptr);
}

TEST (EffectLayout, VariantForValueTakesAHolderThenADefaultThenTheFirst)
{
    EffectLayout layout (7, "Compressor");
    layout.addVariant (makeVariant ("Zero", { 0 }));
    layout.addVariant (makeVariant ("One", { 1 }));
    layout.addVariant (makeVariant ("Any"));

    EXPECT_EQ (layout.findVariantForValue (1, 20, 0)->getName(), "One");
    EXPECT_EQ (layout.findVariantForValue (7, 20, 0)->getName(), "Any");

    EffectLayout noDefault (7, "Compressor");
    noDefault.addVariant (makeVariant ("Zero", { 0 }));
    noDefault.addVariant (makeVariant ("One", { 1 }));
    EXPECT_EQ (noDefault.findVariantForValue (7, 20, 0)->getName(), "Zero");

    // Ranges come first: an excluded variant never answers.
    EffectLayout ranged (7, "Compressor");
    ranged.addVariant (makeVariant ("Old", { 0 }, nullptr, "28"));
    ranged.addVariant (makeVariant ("New", {}, "28", nullptr));
    EXPECT_EQ (ranged.findVariantForValue (0, 27, 99)->getName(), "Old");
    EXPECT_EQ (ranged.findVariantForValue (0, 28, 0)->getName(), "New");

    EffectLayout excluded (7, "Compressor");
    excluded.addVariant (makeVariant ("Old", { 0 }, nullptr, "10"));
    EXPECT_EQ (excluded.findVariantForValue (0, 20, 0), nullptr);
    EXPECT_EQ (excluded.findVariantForValueAnyVersion (0)->getName(), "Old");
}

// Fractional numbers of placements are read with range checks: an exponent
// too large for any number reads as 0 rather than overflow.
TEST (LayoutValueSyntax, FloatNumbersWithRangeChecks)
{
    EXPECT_EQ (LayoutValueSyntax::readFloatNumbers ("12.5, -3;1e2 x"), juce::Array<float> ({ 12.5f, -3.0f, 100.0f, 0.0f }));
    EXPECT_EQ (LayoutValueSyntax::readFloatNumbers ("1e9999999999,1e39,.5"), juce::Array<float> ({ 0.0f, 0.0f, 0.5f }));
    EXPECT_EQ (LayoutValueSyntax::readFloatNumbers ("1,2,3,4,5"), juce::Array<float> ({ 1.0f, 2.0f, 3.0f, 4.0f }));
}
} // namespace layoutrecordstest
