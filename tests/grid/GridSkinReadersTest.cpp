#include <gtest/gtest.h>

#include "grid/BlockProperties.h"
#include "skin/K3ImageDepot.h"
#include "base/XmlText.h"
#include "widgets/WidgetSkinFixture.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace gridskinreaderstest
{
namespace
{
const juce::XmlElement* gridSection()
{
    return widgettest::shippedSkin().getRootElement()->getChildByName ("GridUnitSkin");
}
}

TEST (GridSkinReaders, BlockPropertiesOfTheShippedSkin)
{
    BlockProperties effect;
    readBlockProperties (&widgettest::shippedSkin(), findBlockPropertyElement (gridSection(), "effect-block"), effect);
    EXPECT_EQ (effect.normal.width, 1.0f);
    EXPECT_EQ (effect.normal.colour, juce::Colour (0xff4a4d55));
    EXPECT_EQ (effect.over.width, 2.0f);
    EXPECT_EQ (effect.down.colour, juce::Colour (0xff4fa3ff));
    EXPECT_EQ (effect.bypassed.colour, juce::Colour (0xff5a5d66));
    EXPECT_EQ (effect.borderRadius, 4.0f);
    EXPECT_EQ (effect.fillColour, juce::Colour (0xff34363c));
    EXPECT_TRUE (effect.hasFont);
    EXPECT_EQ (effect.font.getHeight(), 13.0f);
    EXPECT_EQ (effect.fontColour, juce::Colour (0xffe4e4e4));
    EXPECT_EQ (effect.getLargestBorderWidth(), 2.0f);

    EXPECT_NE (findBlockPropertyElement (gridSection(), "empty-block"), nullptr);
    EXPECT_EQ (findBlockPropertyElement (gridSection(), "other"), nullptr);
}

TEST (GridSkinReaders, AbsentAttributesKeepTheRecordAndBadNumbersAreHarmless)
{
    BlockProperties p;
    p.fillColour = juce::Colour (0xff112233);
    auto element = parseXmlText ("<BlockProperty name=\"x\" borderWidth=\"-3\" borderColorOver=\"ff010203\" "
                                 "fontSize=\"99999999999999999999\" font=\"no-such-face.stf\"/>");
    ASSERT_NE (element, nullptr);
    readBlockProperties (&widgettest::shippedSkin(), element.get(), p);
    EXPECT_EQ (p.normal.width, 0.0f);                          // no negative widths
    EXPECT_EQ (p.over.colour, juce::Colour (0xff010203));
    EXPECT_EQ (p.fillColour, juce::Colour (0xff112233));       // absent: kept
    readBlockProperties (nullptr, nullptr, p);                 // nothing to read: nothing happens
}

TEST (GridSkinReaders, ImageSetsAndCursorsReachTheDepot)
{
    K3ImageDepot depot;
    const auto sets = readBlockImageSets (&widgettest::shippedSkin(), gridSection(), depot);
    EXPECT_GT (sets, 40);
    EXPECT_EQ (depot.getNumImageSets(), sets);
    depot.loadImageSets();

    auto* amp = dynamic_cast<K3BLOCK_IMAGES*> (depot.findImageSet (58));
    ASSERT_NE (amp, nullptr);
    EXPECT_EQ (amp->name, "Amp");
    EXPECT_TRUE (amp->normalBackground.isValid());
    EXPECT_TRUE (amp->bypassedBackground.isValid());
    EXPECT_TRUE (amp->menuIcon.isValid());
    EXPECT_NE (amp->getNormalOverlay(), nullptr);
    EXPECT_NE (amp->getBypassedOverlay(), nullptr);

    // The shunt's set has no backgrounds and no bypassed overlay.
    auto* shunt = dynamic_cast<K3BLOCK_IMAGES*> (depot.getImageSet (0));
    ASSERT_NE (shunt, nullptr);
    EXPECT_EQ (shunt->name, "shunt");
    EXPECT_FALSE (shunt->normalBackground.isValid());
    EXPECT_NE (shunt->getNormalOverlay(), nullptr);
    EXPECT_EQ (shunt->getBypassedOverlay(), nullptr);

    EXPECT_EQ (readGridCursors (&widgettest::shippedSkin(), gridSection(), depot), 4);
    EXPECT_NE (depot.getCursor (ImageDepot::Cursor::move), nullptr);
    EXPECT_NE (depot.getCursor (ImageDepot::Cursor::swap), nullptr);
    EXPECT_NE (depot.getCursor (ImageDepot::Cursor::notAllowed), nullptr);
}

// The sets name their overlays; each is made when first asked for, drawn to
// fit its own bounds, and the same one is handed out after that.
TEST (GridSkinReaders, BlockOverlaysAreMadeWhenFirstAskedFor)
{
    K3ImageDepot depot;
    readBlockImageSets (&widgettest::shippedSkin(), gridSection(), depot);
    depot.loadImageSets();
    auto* amp = dynamic_cast<K3BLOCK_IMAGES*> (depot.findImageSet (58));
    ASSERT_NE (amp, nullptr);

    auto* overlay = dynamic_cast<juce::DrawableComposite*> (amp->getNormalOverlay());
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getBoundingBox(), juce::Parallelogram<float> (overlay->getDrawableBounds()));
    EXPECT_EQ (amp->getNormalOverlay(), overlay);

    // A name the document does not hold gives no overlay.
    K3BLOCK_IMAGES unknown;
    unknown.nameOverlays (widgettest::shippedSkin(), "no-such-drawing.svg", {});
    EXPECT_EQ (unknown.getNormalOverlay(), nullptr);
    EXPECT_EQ (unknown.getBypassedOverlay(), nullptr);
}

TEST (GridSkinReaders, CursorsWithUnknownNamesOrOutlyingHotSpotsAreSafe)
{
    K3ImageDepot depot;
    auto section = parseXmlText ("<GridUnitSkin><MouseCursors>"
                                 "<Cursor name=\"Sideways\" image=\"cursors/move.png\"/>"
                                 "<Cursor name=\"Copy\" image=\"cursors/copy.png\" hotSpotX=\"-40\" hotSpotY=\"9999\"/>"
                                 "</MouseCursors></GridUnitSkin>");
    ASSERT_NE (section, nullptr);
    EXPECT_EQ (readGridCursors (&widgettest::shippedSkin(), section.get(), depot), 1);
    EXPECT_NE (depot.getCursor (ImageDepot::Cursor::copy), nullptr);
    EXPECT_EQ (depot.getCursor (ImageDepot::Cursor::move), nullptr);
}
} // namespace gridskinreaderstest
