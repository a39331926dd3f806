// The two views of a NAM model's metadata: the painted two-column panel of
// the memory manager and the text of the NAM Player page, with their skin
// readers.

#include "../../controls/ControlFactoryFixture.h"
#include "../../controls/RepaintCounter.h"
#include "device/engine/NamDevice.h"
#include "irnam/nam/NamMetadataViews.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace nammetadataviewstest
{
namespace
{
void put (char (&field)[QVL_NAM::namTextSize], const char* text)
{
    // The field keeps at most 31 characters and always ends in a zero.
    std::memset (field, 0, sizeof (field));
    std::memcpy (field, text, std::min (std::strlen (text), sizeof (field) - 1));
}

QVL_NAM::NAM_METADATA model (const char* gearType = "amp", float inputDbu = std::numeric_limits<float>::quiet_NaN())
{
    auto info = makeEmptyNamModelInfo();
    put (info.name, "Bright Head");
    put (info.modeledBy, "Quorvel Lab");
    put (info.gearMake, "Harrow");
    put (info.gearModel, "Lead 50");
    put (info.gearType, gearType);
    put (info.toneType, "crunch");
    put (info.trainer, "trainer 1.0");
    info.inputLevelDbu = inputDbu;
    return info;
}

const char* const panelSkin =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<SKIN name=\"test\" skinEngineVersion=\"2.0\" skin=\"resources.zip\">\n"
    "<Tarqon-Manage-Dialog>\n"
    "<Widget name=\"namMetadataPanel\" bounds=\"170,6,817,120\" labelWidth=\"102\" labelGap=\"13\" column2Offset=\"440\""
    " lineHeight=\"24\" font=\"_fdn_regular.stf\" fontSize=\"16\" clrLabel=\"ff888888\" clrText=\"white\""
    " panelHeight=\"136\" statusBarOffsetY=\"3\"/>\n"
    "<Widget name=\"partial\" lineHeight=\"20\"/>\n"
    "</Tarqon-Manage-Dialog>\n"
    "</SKIN>\n";

const juce::XmlElement* widget (const SkinManager& skin, const char* name)
{
    const auto* section = skin.getRootElement()->getChildByName ("Tarqon-Manage-Dialog");
    return section != nullptr ? section->getChildByAttribute ("name", name) : nullptr;
}

// The view drawn over black into an image of its size.
juce::Image render (juce::Component& view)
{
    juce::Image image (juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    view.paintEntireComponent (g, false);
    return image;
}

// One text drawn as the panel draws its cells, for comparison.
juce::Image renderText (juce::Rectangle<int> size, const juce::Font& font, juce::Colour colour, const juce::String& text,
                        juce::Rectangle<int> area, juce::Justification justification, bool ellipsis)
{
    juce::Image image (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, area, justification, ellipsis);
    return image;
}

bool sameArea (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getBrightness() > 0.2f ? 1 : 0;
    return n;
}
} // namespace

class NamMetadataViewsTest : public testsupport::TempHomeTest
{
protected:
    std::unique_ptr<SkinManager> skin = controltest::loadSkinText (panelSkin);
};

//==============================================================================
TEST_F (NamMetadataViewsTest, ThePanelsStyleComesFromItsSkinWidgetOverTheDefaults)
{
    NamMetadataInfoStyle style;
    readNamMetadataInfoProperties (skin.get(), widget (*skin, "namMetadataPanel"), style);
    EXPECT_EQ (style.bounds, juce::Rectangle<int> (170, 6, 817, 120));
    EXPECT_EQ (style.labelWidth, 102);
    EXPECT_EQ (style.labelGap, 13);
    EXPECT_EQ (style.column2Offset, 440);
    EXPECT_EQ (style.lineHeight, 24);
    EXPECT_EQ (style.clrLabel, juce::Colour (0xff888888));
    EXPECT_EQ (style.clrText, juce::Colours::white);
    EXPECT_FLOAT_EQ (style.font.getHeight(), 16.0f);
    EXPECT_NE (style.font.getTypefaceName(), juce::Font().getTypefaceName());

    // Absent attributes keep their defaults; no skin or element: defaults.
    readNamMetadataInfoProperties (skin.get(), widget (*skin, "partial"), style);
    EXPECT_EQ (style.lineHeight, 20);
    EXPECT_EQ (style.labelWidth, 110);
    EXPECT_EQ (style.labelGap, 12);
    EXPECT_EQ (style.clrLabel, juce::Colour (0xff888888));
    readNamMetadataInfoProperties (nullptr, widget (*skin, "namMetadataPanel"), style);
    EXPECT_EQ (style.labelWidth, 110);
    EXPECT_TRUE (style.bounds.isEmpty());

    NamMetadataInfoStyle placed;
    placed.bounds = { 5, 6, 700, 120 };
    auto view = createNamMetadataInfo (placed);
    EXPECT_EQ (view->getBounds(), juce::Rectangle<int> (5, 6, 700, 120));
    EXPECT_FALSE (view->getWantsKeyboardFocus());
    bool self = true, children = true;
    view->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
}

TEST_F (NamMetadataViewsTest, ThePanelShowsTheModelInTwoColumns)
{
    auto view = createNamMetadataInfo ({});
    for (const auto& [inputDbu, calibrated] : { std::make_pair (std::numeric_limits<float>::quiet_NaN(), "No"),
                                                std::make_pair (0.0f, "Yes"), std::make_pair (-12.5f, "Yes") })
    {
        view->showModel ("", model ("AMP", inputDbu));
        EXPECT_EQ (view->getLabels (0), juce::StringArray ({ "Name:", "Gear Make:", "Gear Model:", "Gear Type:" }));
        EXPECT_EQ (view->getValues (0), juce::StringArray ({ "Bright Head", "Harrow", "Lead 50", "AMP" }));
        EXPECT_EQ (view->getLabels (1), juce::StringArray ({ "Author:", "Trainer:", "Tone Type:", "Calibrated:", "Note:" }));
        EXPECT_EQ (view->getValues (1), juce::StringArray ({ "Quorvel Lab", "trainer 1.0", "crunch", calibrated,
                                                              "Amp Head - Requires Cabinet IR" }));
    }

    // A name given wins over the record's; texts are trimmed, the note goes
    // by the type as stored.
    auto info = model (" pedal");
    put (info.gearMake, "  Larkspur  ");
    view->showModel ("Shown Name", info);
    EXPECT_EQ (view->getValues (0), juce::StringArray ({ "Shown Name", "Larkspur", "Lead 50", "pedal" }));
    EXPECT_EQ (view->getValues (1)[4], "");
}

TEST_F (NamMetadataViewsTest, ClearRepaintsOnlyWhenItEmptiedSomething)
{
    auto view = createNamMetadataInfo ({});
    auto& repaints = controltest::RepaintCounter::attachTo (*view);
    view->clear();
    EXPECT_EQ (repaints.count, 0);

    view->showModel ("", model());
    const int afterShow = repaints.count;
    EXPECT_GE (afterShow, 1);
    view->clear();
    EXPECT_GT (repaints.count, afterShow);
    EXPECT_TRUE (view->getLabels (0).isEmpty() && view->getValues (1).isEmpty());
    const int afterClear = repaints.count;
    view->clear();
    EXPECT_EQ (repaints.count, afterClear);
}

// Values are shortened with an ellipsis, labels never; a view too narrow
// for its second column gives those values no width.
TEST_F (NamMetadataViewsTest, LongValuesEndInAnEllipsisAndLabelsAreCut)
{
    NamMetadataInfoStyle style;
    readNamMetadataInfoProperties (skin.get(), widget (*skin, "namMetadataPanel"), style);
    style.labelWidth = 40; // narrower than "Gear Model:"
    style.column2Offset = 200; // values narrower than the longest text
    auto view = createNamMetadataInfo (style);
    auto info = model();
    put (info.gearMake, "A very long gear maker name XXX");
    view->showModel ("", info);

    const auto shot = render (*view);
    const int valueX = style.labelWidth + style.labelGap;
    const int valueWidth = view->getValueWidth (0);
    EXPECT_EQ (valueWidth, 200 - 13 - (13 + 40));
    const juce::Rectangle<int> makeCell (valueX, 24, valueWidth, 24);
    const auto withEllipsis = renderText (view->getLocalBounds(), style.font, style.clrText, "A very long gear maker name XXX",
                                          makeCell, juce::Justification::centredLeft, true);
    EXPECT_TRUE (sameArea (shot, withEllipsis, makeCell));
    EXPECT_FALSE (sameArea (shot, renderText (view->getLocalBounds(), style.font, style.clrText, "A very long gear maker name XXX",
                                              makeCell, juce::Justification::centredLeft, false), makeCell));
    const juce::Rectangle<int> labelCell (0, 48, 40, 24);
    EXPECT_TRUE (sameArea (shot, renderText (view->getLocalBounds(), style.font, style.clrLabel, "Gear Model:", labelCell,
                                             juce::Justification::centredRight, false), labelCell));

    // Narrower than the second column's labels: its values get width 0
    // and paint nothing, its labels still show.
    view->setSize (200 + 40 + 13 - 1, 120);
    EXPECT_EQ (view->getValueWidth (1), 0);
    const auto narrow = render (*view);
    EXPECT_GT (brightPixels (narrow, { 200, 0, 40, 120 }), 0);
    view->setSize (200 + 40 + 13 + 200, 120);
    EXPECT_EQ (view->getValueWidth (1), 200);
}

TEST_F (NamMetadataViewsTest, ThePanelOnATestSkin)
{
    NamMetadataInfoStyle style;
    readNamMetadataInfoProperties (skin.get(), widget (*skin, "namMetadataPanel"), style);
    auto view = createNamMetadataInfo (style);
    view->showModel ("", model ("amp-cab", 0.0f));
    const auto shot = testsupport::takeSnapshot (*view, "nam-metadata-info", testsupport::darkBackground);
    ASSERT_EQ (shot.image.getWidth(), 817);
    // Labels in grey at the right of their column, values in white, the
    // note in its own blue.
    EXPECT_GT (shot.countPixels ({ 0, 0, 102, 96 }, juce::Colour (0xff888888), 40), 0);
    EXPECT_GT (shot.countPixels ({ 115, 0, 300, 96 }, juce::Colours::white, 40), 0);
    EXPECT_GT (shot.countPixels ({ 555, 96, 262, 24 }, juce::Colour (NamMetadataInfo::noteColour), 40), 0);
    EXPECT_EQ (shot.countPixels ({ 0, 0, 440, 120 }, juce::Colour (NamMetadataInfo::noteColour), 40), 0);
}

//==============================================================================
TEST_F (NamMetadataViewsTest, TheTextShowsLabelsValuesAndTheNoteInItsColour)
{
    NamMetadataTextStyle style;
    style.bounds = { 0, 0, 600, 260 };
    style.clrTextLabel = juce::Colour (0xff888888);
    style.clrTextValue = juce::Colours::white;
    auto text = createNamMetadataText (style);
    EXPECT_EQ (text->getLabelEditor().getBounds(), juce::Rectangle<int> (0, 0, 90, 260));
    EXPECT_EQ (text->getValueEditor().getBounds(), juce::Rectangle<int> (90, 0, 510, 260));
    EXPECT_TRUE (text->getValueEditor().isReadOnly() && text->getValueEditor().isMultiLine());
    EXPECT_FALSE (text->getValueEditor().isCaretVisible());

    text->setDefaultName ("From The Page");
    for (const auto& [inputDbu, calibrated] : { std::make_pair (std::numeric_limits<float>::quiet_NaN(), "No"),
                                                std::make_pair (0.0f, "Yes") })
    {
        text->show (model ("amp-cab", inputDbu));
        EXPECT_EQ (text->getLabelEditor().getText(),
                   "Name:\nAuthor:\nGear Make:\nGear Model:\nGear Type:\nTone Type:\nTrainer:\nCalibrated:\nNote:\n");
        EXPECT_EQ (text->getValueEditor().getText(), juce::String ("Bright Head\nQuorvel Lab\nHarrow\nLead 50\namp-cab\ncrunch\ntrainer 1.0\n")
                                                         + calibrated + "\nAmp+Cab - No IR Required\n");
    }

    // No name in the record: the page's name; no note for "amp cab".
    auto info = model ("amp cab");
    put (info.name, "");
    text->showModel (info);
    EXPECT_TRUE (text->getValueEditor().getText().startsWith ("From The Page\n"));
    EXPECT_TRUE (text->getValueEditor().getText().endsWith ("No\n"));

    // The note's colour and the value colour after it.
    text->showModel (model ("pedal"));
    const auto shot = testsupport::takeSnapshot (*text, "nam-metadata-text", testsupport::darkBackground);
    EXPECT_GT (shot.countPixels ({ 90, 0, 510, 260 }, juce::Colour (NamMetadataText::noteColour), 50), 0);
    EXPECT_GT (shot.countPixels ({ 90, 0, 510, 260 }, juce::Colours::white, 50), 0);
    EXPECT_EQ (text->getValueEditor().findColour (juce::TextEditor::textColourId), juce::Colours::white);
}

TEST_F (NamMetadataViewsTest, TheNoteOnlyTextShowsTheGearNoteAlone)
{
    const auto skinText = controltest::skinWith (
        "<Widget name=\"textNamNote\" bounds=\"0,0,324,30\" noteOnly=\"true\" textJustify=\"centredTop\" clrBackground=\"0\""
        " clrTextLabel=\"ff888888\" clrTextValue=\"white\" font=\"_fdn_regular.stf\" fontSize=\"15\"/>");
    auto noteSkin = controltest::loadSkinText (skinText);
    NamMetadataTextStyle style;
    readNamMetadataTextProperties (noteSkin.get(),
                                   noteSkin->getRootElement()->getChildByName ("GenericControls")->getChildElement (0), style);
    EXPECT_TRUE (style.noteOnly);
    EXPECT_EQ (style.textJustify, juce::Justification::centredTop);
    EXPECT_EQ (style.bounds, juce::Rectangle<int> (0, 0, 324, 30));
    EXPECT_FLOAT_EQ (style.font.getHeight(), 15.0f);

    auto note = createNamMetadataText (style);
    EXPECT_FALSE (note->getLabelEditor().isVisible());
    EXPECT_EQ (note->getValueEditor().getBounds(), juce::Rectangle<int> (0, 0, 324, 30));
    EXPECT_EQ (note->getValueEditor().getJustificationType(), juce::Justification::centredTop);

    note->show (model ("AMP"));
    EXPECT_EQ (note->getValueEditor().getText(), "Note: Amp Head - Requires Cabinet IR");
    note->show (model ("preamp"));
    EXPECT_EQ (note->getValueEditor().getText(), "");
    note->show (model ("amp cab"));
    EXPECT_EQ (note->getValueEditor().getText(), "");
}
} // namespace nammetadataviewstest
