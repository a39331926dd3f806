#include "skin/K3ImageDepot.h"
#include "skin/SkinManager.h"

#include <gtest/gtest.h>

#include "SkinTestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace imagedepottest
{
namespace
{
std::unique_ptr<K3BLOCK_IMAGES> makeSet (const juce::String& name)
{
    auto set = std::make_unique<K3BLOCK_IMAGES>();
    set->name = name;
    return set;
}

// The depot as the grid fills it from the shipped skin: one set per
// "BlockIcon" of "GridUnitSkin", then loadImageSets.
class ShippedDepotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (skintest::loadShippedSkin (skin));

        auto* icons = skin.getRootElement()->getChildByName ("GridUnitSkin")->getChildByName ("BlockIcons");
        ASSERT_NE (icons, nullptr);

        for (auto* icon : icons->getChildWithTagNameIterator ("BlockIcon"))
        {
            auto set = makeSet (icon->getStringAttribute ("name"));
            set->normalBackground = skin.getImage (SkinManager::hashName (icon->getStringAttribute ("bgNormal")));
            set->bypassedBackground = skin.getImage (SkinManager::hashName (icon->getStringAttribute ("bgBypasssed")));
            set->setOverlays (skin.getDrawable (icon->getStringAttribute ("svgNormal"), false), nullptr);
            ASSERT_TRUE (depot.addImageSet (std::move (set)));
        }
        depot.loadImageSets();
    }

    juce::String setNameOf (int effectId) const
    {
        auto* set = depot.findImageSet (effectId);
        return set != nullptr ? set->name : juce::String ("<none>");
    }

    SkinManager skin;
    K3ImageDepot depot;
};

TEST_F (ShippedDepotTest, EffectIdsFindTheirPictureSets)
{
    const std::vector<std::pair<int, const char*>> cases {
        { 58, "Amp" }, { 59, "Amp" }, { 60, "<none>" },          // the third amp has no pictures
        { 1024, "shunt" }, { 1087, "shunt" }, { 1088, "<none>" },
        { 62, "Cab" }, { 63, "Cab" }, { 64, "<none>" },
        { 46, "Compressor" }, { 49, "Compressor" }, { 50, "GraphicEQ" }, { 53, "GraphicEQ" },
        { 70, "Delay" }, { 73, "Delay" }, { 66, "Reverb" }, { 68, "<none>" },
        { 1, "Global" }, { 2, "Controllers" }, { 3, "<none>" }, { 0, "<none>" },
        { 37, "Input1" }, { 40, "Input4" }, { 41, "InputUSB" }, { 42, "Output1" }, { 45, "Output4" },
        { 126, "Mixer" }, { 129, "Mixer" }, { 150, "RingMod" }, { 151, "<none>" },
        { 166, "Looper" }, { 170, "Sonalign" }, { 174, "RTA" }, { 190, "MidiBlock" },
        { 191, "Multiplexer" }, { 195, "IRPlayer" }, { 201, "Perform" }, { 202, "DynamicDist" },
        { 206, "NAMPlayer" }, { 207, "NAMPlayer" }, { 208, "<none>" },
        { 102, "VolPan" }, { 106, "PanTrem" }, { 134, "Vocoder" }, { 135, "<none>" },
    };

    for (const auto& [effectId, expected] : cases)
        EXPECT_EQ (setNameOf (effectId), expected) << "effect id " << effectId;
}

TEST_F (ShippedDepotTest, EffectIdsCompareAsSixteenBitValues)
{
    EXPECT_EQ (setNameOf (59 + 65536), "Amp");
}

TEST_F (ShippedDepotTest, BlockTypesFindTheSetOfTheirFirstEffect)
{
    const std::vector<std::pair<int, const char*>> cases {
        { 10, "Amp" },        // through effect id 58
        { 11, "Cab" }, { 7, "Compressor" }, { 40, "VolPan" }, { 15, "PlexDelay" },
        { 41, "Input1" }, { 45, "InputUSB" }, { 46, "Output1" }, { 6, "shunt" },
        { 1, "Global" }, { 60, "NAMPlayer" }, { 59, "DynamicDist" },
        { 3, "<none>" },      // modifiers: effect id 3 has no pictures
        { 27, "<none>" },     // a type without effect ids
        { 61, "<none>" }, { -1, "<none>" },
    };

    for (const auto& [blockType, expected] : cases)
    {
        auto* set = depot.findImageSetForBlockType (blockType);
        EXPECT_EQ (set != nullptr ? set->name : juce::String ("<none>"), expected) << "block type " << blockType;
    }
}

TEST_F (ShippedDepotTest, EverySetOfTheSkinDepictsSomeEffect)
{
    // A set whose name is misspelt in the skin would never be found.
    for (int i = 0; i < depot.getNumImageSets(); ++i)
        EXPECT_FALSE (depot.getImageSet (i)->effectIds.isEmpty()) << depot.getImageSet (i)->name;

    auto* amp = dynamic_cast<K3BLOCK_IMAGES*> (depot.findImageSet (58));
    ASSERT_NE (amp, nullptr);
    EXPECT_TRUE (amp->normalBackground.isValid());
    EXPECT_TRUE (amp->bypassedBackground.isValid());
    EXPECT_NE (amp->getNormalOverlay(), nullptr);
    EXPECT_FALSE (amp->highlightedBackground.isValid());
}

TEST (ImageDepotTest, NamesMatchExactlyAndTheFirstSetWins)
{
    K3ImageDepot depot;
    ASSERT_TRUE (depot.addImageSet (makeSet ("amp")));
    ASSERT_TRUE (depot.addImageSet (makeSet ("Amp")));
    ASSERT_TRUE (depot.addImageSet (makeSet ("Amp")));
    ASSERT_TRUE (depot.addImageSet (makeSet ("Unknown")));
    depot.loadImageSets();

    EXPECT_TRUE (depot.getImageSet (0)->effectIds.isEmpty());
    EXPECT_EQ (depot.findImageSet (58), depot.getImageSet (1));
    EXPECT_TRUE (depot.getImageSet (3)->effectIds.isEmpty());
    EXPECT_EQ (depot.getImageSet (1)->effectIds, juce::Array<int16_t> ({ 58, 59 }));
}

TEST (ImageDepotTest, RefusesANullSet)
{
    K3ImageDepot depot;
    EXPECT_FALSE (depot.addImageSet (nullptr));
    EXPECT_EQ (depot.getNumImageSets(), 0);
    EXPECT_EQ (depot.findImageSet (58), nullptr);
}

// The depot owns what it is given: a replaced icon or cursor is released at
// once, the rest when the depot goes; a kind never set answers nothing.
TEST (ImageDepotTest, OwnsWhatItIsGivenAndReleasesWhatItReplaces)
{
    struct Counted
    {
        int released = 0;
    };
    struct CountedDrawable : public juce::DrawableRectangle
    {
        explicit CountedDrawable (Counted& c) : counted (c) {}
        ~CountedDrawable() override { ++counted.released; }
        Counted& counted;
    };
    struct CountedComponent : public juce::Component
    {
        explicit CountedComponent (Counted& c) : counted (c) {}
        ~CountedComponent() override { ++counted.released; }
        Counted& counted;
    };

    Counted icons, items;
    {
        K3ImageDepot depot;
        EXPECT_EQ (depot.getCabIcon (ImageDepot::CabKind::plenara), nullptr);
        EXPECT_EQ (depot.getMenuIcon (ImageDepot::MenuIcon::channel), nullptr);
        EXPECT_EQ (depot.getCursor (ImageDepot::Cursor::move), nullptr);

        auto first = std::make_unique<CountedDrawable> (icons);
        auto* firstPointer = first.get();
        depot.setCabIcon (ImageDepot::CabKind::plenara, std::move (first));
        EXPECT_EQ (depot.getCabIcon (ImageDepot::CabKind::plenara), firstPointer);

        depot.setCabIcon (ImageDepot::CabKind::plenara, std::make_unique<CountedDrawable> (icons));
        EXPECT_EQ (icons.released, 1);
        EXPECT_NE (depot.getCabIcon (ImageDepot::CabKind::plenara), firstPointer);
        depot.setMenuIcon (ImageDepot::MenuIcon::channel, std::make_unique<CountedDrawable> (icons));
        EXPECT_EQ (depot.getCabIcon (ImageDepot::CabKind::standard), nullptr);

        juce::Image image (juce::Image::ARGB, 8, 8, true);
        depot.setCursor (ImageDepot::Cursor::swap, std::make_unique<juce::MouseCursor> (image, 1, 1));
        EXPECT_NE (depot.getCursor (ImageDepot::Cursor::swap), nullptr);
        EXPECT_EQ (depot.getCursor (ImageDepot::Cursor::move), nullptr);

        depot.addColourMenuItem (std::make_unique<CountedComponent> (items));
        depot.addColourMenuItem (nullptr);
        depot.addColourMenuItem (std::make_unique<CountedComponent> (items));
        EXPECT_EQ (depot.getColourMenuItems().size(), 2);
        EXPECT_EQ (items.released, 0);
    }
    EXPECT_EQ (icons.released, 3);
    EXPECT_EQ (items.released, 2);
}
}
} // namespace imagedepottest
