#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/UpdaterLookFixture.h"
#include "updater/look/qbTitleBarButton.h"

#include <optional>

namespace quorvelbotlookandfeeltest
{
namespace
{
const char* const fontsSection = R"xml(<FontsSkin regular="Fonts/Roboto-Regular.ttf" medium="Fonts/Roboto-Medium.ttf" bold="Fonts/Roboto-Bold.ttf"/>)xml";
const char* const controlsSection = R"xml(<ControlsSkin chevron="svg/chevron-down.svg"/>)xml";
const char* const popupSection = R"xml(<PopupMenuSkin menuBackgroundColor="ff1c1c1c" menuBorderColor="ff3a3a3a" fontHeaderColor="ff8c8c8c" fontColor="ffd2d2d2" itemHighlightedColor="ff354188" fontHighlightedColor="ffffffff" font="Fonts/Roboto-Regular.ttf" fontSize="15.2"/>)xml";

const juce::Colour chevronNormal { 0xff6a6a6a };
const juce::Colour chevronOver { 0xff9a9a9a };
const juce::Colour note { 0xff8c8c8c };

// A look-and-feel over its own small skin, its readers run.
struct Look
{
    explicit Look (const juce::String& sections) : skin (sections), look (&skin.get()) { look.readSkinSections(); }

    updaterlooktest::TestSkin skin;
    QuorvelBotLookAndFeel look;
};

struct Combo : juce::ComboBox
{
    explicit Combo (juce::LookAndFeel& look)
    {
        setLookAndFeel (&look);
        setBounds (10, 10, 249, 26);
        addItem ("Tarqon III", 1);
        setSelectedId (1, juce::dontSendNotification);
        setColour (juce::ComboBox::textColourId, juce::Colours::white);
    }
    ~Combo() override { setLookAndFeel (nullptr); }
};

// The chevron's rectangle of a combo box of that width.
juce::Rectangle<int> chevronArea (int width) { return { width - 20, 10, 11, 6 }; }

int countLabelPixels (const testsupport::Snapshot& shot, juce::Rectangle<int> area, juce::Colour colour)
{
    return shot.countPixels (area, colour, 12);
}

// The brightest grey of the area: the chevron's colour, whatever its
// smoothed edges blend to.
int brightestIn (const testsupport::Snapshot& shot, juce::Rectangle<int> area)
{
    int brightest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            brightest = juce::jmax (brightest, static_cast<int> (shot.pixelAt (x, y).getGreen()));
    return brightest;
}

juce::Colour labelTextColour (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->findColour (juce::Label::textColourId);
    ADD_FAILURE() << "no label";
    return {};
}
}

TEST (QuorvelBotLookAndFeel, MakeFontScalesTheDesignSize)
{
    Look withFonts (fontsSection);
    QuorvelBotLookAndFeel withoutSkin (nullptr);
    withoutSkin.readSkinSections();

    struct Case
    {
        float size;
        float height;
    };
    const Case cases[] = { { 12.0f, 14.1f }, { 13.0f, 15.2f }, { 14.0f, 16.4f }, { 10.0f, 11.7f } };
    for (const auto& c : cases)
        for (int style = 0; style < 3; ++style)
        {
            EXPECT_FLOAT_EQ (withFonts.look.makeFont (style, c.size).getHeight(), c.height) << c.size;
            EXPECT_FLOAT_EQ (withoutSkin.makeFont (style, c.size).getHeight(), c.height) << c.size;
        }

    ASSERT_NE (withFonts.look.getMediumTypeface(), nullptr);
    EXPECT_EQ (withFonts.look.makeFont (0, 12).getTypefacePtr(), withFonts.look.getRegularTypeface());
    EXPECT_EQ (withFonts.look.makeFont (1, 12).getTypefacePtr(), withFonts.look.getMediumTypeface());
    EXPECT_EQ (withFonts.look.makeFont (2, 12).getTypefacePtr(), withFonts.look.getBoldTypeface());
    EXPECT_EQ (withoutSkin.makeFont (1, 12).getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
   #if ! JUCE_LINUX
    // JUCE has no native message boxes on Linux and always answers false there.
    EXPECT_TRUE (withoutSkin.isUsingNativeAlertWindows());
   #endif

    // The default sans-serif face maps to the skin's regular and bold faces.
    EXPECT_EQ (withFonts.look.getTypefaceForFont (juce::Font (12.0f)), withFonts.look.getRegularTypeface());
    EXPECT_EQ (withFonts.look.getTypefaceForFont (juce::Font (12.0f, juce::Font::bold)),
               withFonts.look.getBoldTypeface());
}

// JUCE asks only the default look-and-feel for the typeface of a font by
// name, so the fonts this look hands out carry the updater's typefaces
// themselves: JUCE's default fonts come back in the regular or bold face.
TEST (QuorvelBotLookAndFeel, TheDefaultFontsItHandsOutAreInTheSkinsFaces)
{
    // No medium face: style 1 falls to the default font, drawn regular.
    Look look (R"xml(<FontsSkin regular="Fonts/Roboto-Regular.ttf" bold="Fonts/Roboto-Bold.ttf"/>)xml");
    const auto regular = look.look.getRegularTypeface();
    const auto bold = look.look.getBoldTypeface();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    ASSERT_EQ (look.look.getMediumTypeface(), nullptr);

    juce::Label label ("label", "text");
    juce::TextButton button ("button");
    juce::Slider slider;
    struct Case
    {
        const char* what;
        juce::Font font;
        juce::Typeface::Ptr expected;
    };
    const Case cases[] = {
        { "makeFont without the medium face", look.look.makeFont (1, 13.0f), regular },
        { "label", look.look.getLabelFont (label), regular },
        { "text button", look.look.getTextButtonFont (button, 24), regular },
        { "slider pop-up (bold)", look.look.getSliderPopupFont (slider), bold },
        { "popup menu", look.look.getPopupMenuFont(), regular },
        { "alert window title (bold)", look.look.getAlertWindowTitleFont(), bold },
        { "alert window message", look.look.getAlertWindowMessageFont(), regular },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.font.getTypefacePtr(), c.expected) << c.what << ": " << c.font.getTypefaceName();

    // Heights are kept; fonts with a face of their own are left alone.
    EXPECT_FLOAT_EQ (look.look.makeFont (1, 13.0f).getHeight(), 15.2f);
    label.setFont (juce::Font (bold).withHeight (20.0f));
    EXPECT_EQ (look.look.getLabelFont (label).getTypefacePtr(), bold);
}

TEST (QuorvelBotLookAndFeel, PopupBackgroundIsStoredNearlyOpaqueAndDrawnOpaque)
{
    Look look (juce::String (fontsSection) + popupSection);
    const auto stored = look.look.findColour (juce::PopupMenu::backgroundColourId);
    EXPECT_EQ (stored.getAlpha(), 0xfe);
    EXPECT_EQ (stored.withAlpha (1.0f), juce::Colour (0xff1c1c1c));
    EXPECT_EQ (look.look.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff354188));
    EXPECT_EQ (look.look.getPopupBorderColour(), juce::Colour (0xff3a3a3a));
    EXPECT_FLOAT_EQ (look.look.getPopupMenuFont().getHeight(), 15.2f);

    juce::Image image (juce::Image::ARGB, 60, 40, true);
    {
        juce::Graphics g (image);
        look.look.drawPopupMenuBackground (g, 60, 40);
    }
    EXPECT_EQ (image.getPixelAt (30, 20), juce::Colour (0xff1c1c1c));
    EXPECT_TRUE (testsupport::coloursMatch (image.getPixelAt (30, 0), juce::Colour (0xff3a3a3a), 8)) << "border";
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 200) << "rounded corner";

    int width = 0, height = 0;
    look.look.getIdealPopupMenuItemSize ("-", true, 20, width, height);
    EXPECT_EQ (juce::Point<int> (width, height), juce::Point<int> (50, 9));
    look.look.getIdealPopupMenuItemSize ("Tarqon III", false, 0, width, height);
    EXPECT_EQ (height, 22);
    EXPECT_EQ (width, static_cast<int> (std::ceil (look.look.getPopupMenuFont().getStringWidthFloat ("Tarqon III"))) + 40);
}

TEST (QuorvelBotLookAndFeel, ComboBoxChevronFollowsTheSkinTheMouseAndTheEnabledState)
{
    Look without (fontsSection);
    Look with (juce::String (fontsSection) + controlsSection);
    EXPECT_EQ (without.look.getChevronNormal(), nullptr);
    ASSERT_NE (with.look.getChevronNormal(), nullptr);

    Combo plain (without.look);
    auto shot = testsupport::takeSnapshot (plain, "updater-combo-no-chevron");
    EXPECT_EQ (shot.countPixels (chevronArea (249), juce::Colour (0xff0c0c0c), 4), 11 * 6) << "no chevron";

    Combo box (with.look);
    testsupport::WidgetWindow window (box);
    auto normal = testsupport::takeSnapshot (box, "updater-combo");
    EXPECT_GT (normal.countPixels (chevronArea (249), chevronNormal, 12), 4);
    EXPECT_NEAR (brightestIn (normal, chevronArea (249)), 0x6a, 6);
    EXPECT_GT (countLabelPixels (normal, { 11, 0, 100, 26 }, juce::Colours::white), 10);

    window.moveTo (box, { 100.0f, 13.0f });
    auto over = testsupport::takeSnapshot (box, "updater-combo-over");
    EXPECT_GT (over.countPixels (chevronArea (249), chevronOver, 12), 4);
    EXPECT_NEAR (brightestIn (over, chevronArea (249)), 0x9a, 6);

    // Disabled under the mouse: faded, grey text, the normal chevron.
    box.setEnabled (false);
    auto disabled = testsupport::takeSnapshot (box, "updater-combo-disabled-over");
    EXPECT_NEAR (box.getAlpha(), 0.35f, 0.005f);
    EXPECT_GT (disabled.countPixels (chevronArea (249), chevronNormal, 12), 4);
    EXPECT_NEAR (brightestIn (disabled, chevronArea (249)), 0x6a, 6);
    EXPECT_EQ (labelTextColour (box), note);
    EXPECT_EQ (countLabelPixels (disabled, { 11, 0, 100, 26 }, juce::Colours::white), 0);

    box.setEnabled (true);
    window.moveAway();
    auto again = testsupport::takeSnapshot (box, "updater-combo-enabled-again");
    EXPECT_FLOAT_EQ (box.getAlpha(), 1.0f);
    EXPECT_EQ (labelTextColour (box), juce::Colours::white);
    EXPECT_GT (countLabelPixels (again, { 11, 0, 100, 26 }, juce::Colours::white), 10);
}

TEST (QuorvelBotLookAndFeel, CloseButtonFromTheSkinOrJuceAtTheSkinsPlace)
{
    const juce::String titleBar = R"xml(<TitlebarSkin color="ff202020">
        <Widget name="titleText" font="Fonts/Roboto-Medium.ttf" fontSize="15.2" fontColorActive="ffd2d2d2"/>
        <Widget name="closeButton" toolTip="Close" image="svg/titlebar-close.svg" positionX="-30" positionY="4"
                width="22" height="18" opacityNormal="0.5"/>
      </TitlebarSkin>)xml";
    const juce::String noImage = R"xml(<TitlebarSkin>
        <Widget name="closeButton" positionX="-26" positionY="3" width="24" height="16"/>
      </TitlebarSkin>)xml";

    Look skinned (juce::String (fontsSection) + titleBar);
    EXPECT_EQ (skinned.look.getTitleBarColour(), juce::Colour (0xff202020));
    EXPECT_EQ (skinned.look.getTitleFontColour(), juce::Colour (0xffd2d2d2));
    EXPECT_FLOAT_EQ (skinned.look.getTitleFont().getHeight(), 15.2f);
    std::unique_ptr<juce::Button> close (skinned.look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (dynamic_cast<qbTitleBarButton*> (close.get()), nullptr);
    EXPECT_EQ (close->getTooltip(), "Close");
    EXPECT_FALSE (close->getWantsKeyboardFocus());
    std::unique_ptr<juce::Button> minimise (skinned.look.createDocumentWindowButton (juce::DocumentWindow::minimiseButton));
    EXPECT_EQ (dynamic_cast<qbTitleBarButton*> (minimise.get()), nullptr);

    Look plain (noImage);
    EXPECT_EQ (plain.look.getTitleBarColour(), juce::Colour (0xff161616)) << "the default bar colour";
    std::unique_ptr<juce::Button> v2 (plain.look.createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (v2, nullptr);
    EXPECT_EQ (dynamic_cast<qbTitleBarButton*> (v2.get()), nullptr);

    juce::DocumentWindow window ("Quorvel-Bot", juce::Colours::black, juce::DocumentWindow::closeButton, false);
    juce::TextButton minimiseButton;
    minimiseButton.setBounds (1, 2, 3, 4);
    plain.look.positionDocumentWindowButtons (window, 0, 0, 400, 26, &minimiseButton, nullptr, v2.get(), false);
    EXPECT_EQ (v2->getBounds(), juce::Rectangle<int> (374, 3, 24, 16));
    EXPECT_EQ (minimiseButton.getBounds(), juce::Rectangle<int> (1, 2, 3, 4)) << "only the close button is placed";
    skinned.look.positionDocumentWindowButtons (window, 0, 0, 400, 26, nullptr, nullptr, close.get(), false);
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (370, 4, 22, 18));
}

TEST (QuorvelBotLookAndFeel, ToggleButtonNotesAndTickBoxes)
{
    Look look (fontsSection);
    const juce::Colour red (0xffff0000);

    struct Case
    {
        const char* text;
        bool hasNote;
    };
    const Case cases[] = { { "Send (all)", true }, { " (x)", false }, { "(x)", false }, { "Send (all", false } };
    for (const auto& c : cases)
    {
        juce::ToggleButton button (c.text);
        button.setLookAndFeel (&look.look);
        button.setColour (juce::ToggleButton::textColourId, red);
        button.setSize (200, 22);
        auto shot = testsupport::takeSnapshot (button, "updater-toggle", juce::Colours::black);
        button.setLookAndFeel (nullptr);

        const auto mainWidth = juce::roundToInt (std::ceil (look.look.makeFont (0, 14).getStringWidthFloat ("Send ")));
        EXPECT_EQ (shot.countPixels ({ 22, 0, 178, 22 }, note, 10) > 3, c.hasNote) << c.text;
        if (c.hasNote)
        {
            EXPECT_EQ (shot.countPixels ({ 22 + mainWidth, 0, 200, 22 }, red, 60), 0) << "the note is all grey";
            EXPECT_EQ (shot.countPixels ({ 0, 0, 22 + mainWidth - 1, 22 }, note, 10), 0) << "the main text is not";
        }
        else
        {
            EXPECT_GT (shot.countPixels ({ 22, 0, 178, 22 }, red, 10), 10) << c.text;
        }
    }

    // Tick boxes: 14 x 14, vertically centred; radio buttons are round.
    juce::ToggleButton check ("Check"), radio ("Radio");
    radio.setRadioGroupId (7);
    for (auto* b : { &check, &radio })
    {
        b->setLookAndFeel (&look.look);
        b->setSize (120, 22);
    }
    auto off = testsupport::takeSnapshot (check, "updater-check-off");
    EXPECT_TRUE (off.hasColourAt (7, 11, juce::Colour (0xff0c0c0c)));
    EXPECT_TRUE (off.hasColourAt (0, 11, juce::Colour (0xff5a5a5a), 30)) << "outline";
    check.setToggleState (true, juce::dontSendNotification);
    auto on = testsupport::takeSnapshot (check, "updater-check-on");
    EXPECT_TRUE (on.hasColourAt (2, 6, juce::Colour (0xff444444)));
    EXPECT_GT (on.countPixels ({ 0, 4, 14, 14 }, juce::Colour (0xffe6e6e6), 12), 6) << "tick";

    auto radioOff = testsupport::takeSnapshot (radio, "updater-radio-off");
    EXPECT_LT (radioOff.pixelAt (0, 4).getAlpha(), 60) << "round, not square";
    radio.setToggleState (true, juce::dontSendNotification);
    auto radioOn = testsupport::takeSnapshot (radio, "updater-radio-on");
    EXPECT_TRUE (radioOn.hasColourAt (7, 11, juce::Colour (0xffe6e6e6), 12)) << "dot";
    EXPECT_TRUE (radioOn.hasColourAt (2, 11, juce::Colour (0xff444444), 12));

    // Disabled: everything in a layer at 0.35.
    check.setEnabled (false);
    auto disabled = testsupport::takeSnapshot (check, "updater-check-disabled");
    EXPECT_NEAR (disabled.pixelAt (2, 6).getAlpha(), 89, 4);
    for (auto* b : { &check, &radio })
        b->setLookAndFeel (nullptr);
}

TEST (QuorvelBotLookAndFeel, TooltipStaysInsideTheParentArea)
{
    Look look (fontsSection);
    const juce::Rectangle<int> parent (0, 0, 300, 200);
    const auto width = static_cast<int> (std::ceil (look.look.makeFont (0, 12).getStringWidthFloat ("Begin"))) + 16;

    struct Case
    {
        juce::Point<int> mouse;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { { 40, 50 }, { 40, 70, width, 22 } },
        { { 295, 50 }, { 300 - width, 70, width, 22 } },
        { { 40, 195 }, { 40, 178, width, 22 } },
        { { 299, 199 }, { 300 - width, 178, width, 22 } },
        { { -30, -40 }, { 0, 0, width, 22 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (look.look.getTooltipBounds ("Begin", c.mouse, parent), c.expected) << c.mouse.toString();

    // Larger than the parent: clipped to it.
    const auto narrow = look.look.getTooltipBounds ("Begin", { 5, 5 }, { 10, 10, 20, 12 });
    EXPECT_EQ (narrow, juce::Rectangle<int> (10, 10, 20, 12));

    juce::Image tip (juce::Image::ARGB, width, 22, true);
    {
        juce::Graphics g (tip);
        look.look.drawTooltip (g, "Begin", width, 22);
    }
    EXPECT_EQ (tip.getPixelAt (width - 6, 11), juce::Colours::black);
    EXPECT_TRUE (testsupport::coloursMatch (tip.getPixelAt (width / 2, 0), juce::Colour (0xff3a3a3a), 8));
}

TEST (QuorvelBotLookAndFeel, DropShadowsByKindOfWindow)
{
    juce::TooltipWindow tooltip (nullptr, 1250);
    juce::DocumentWindow document ("d", juce::Colours::black, 0, false);
    juce::DialogWindow dialog ("d", juce::Colours::black, true, false);
    juce::AlertWindow alert ("a", "m", juce::MessageBoxIconType::NoIcon);
    juce::Component menu;

    EXPECT_FALSE (QuorvelBotLookAndFeel::dropShadowFor (tooltip).has_value());
    QuorvelBotLookAndFeel look (nullptr);
    EXPECT_EQ (look.createDropShadowerForComponent (tooltip), nullptr);

    for (juce::Component* window : { static_cast<juce::Component*> (&document), static_cast<juce::Component*> (&dialog),
                                     static_cast<juce::Component*> (&alert) })
    {
        const auto shadow = QuorvelBotLookAndFeel::dropShadowFor (*window);
        ASSERT_TRUE (shadow.has_value());
        EXPECT_EQ (shadow->colour, juce::Colour (0x66000000));
        EXPECT_EQ (shadow->radius, 10);
        EXPECT_EQ (shadow->offset, juce::Point<int> (0, 2));
    }
    const auto menuShadow = QuorvelBotLookAndFeel::dropShadowFor (menu);
    ASSERT_TRUE (menuShadow.has_value());
    EXPECT_EQ (menuShadow->colour, juce::Colour (0x99000000));
    EXPECT_EQ (menuShadow->radius, 24);
    EXPECT_EQ (menuShadow->offset, juce::Point<int> (0, 8));
    EXPECT_NE (look.createDropShadowerForComponent (menu), nullptr);
}

TEST (QuorvelBotLookAndFeel, TextFieldWithARadiusGetsARoundedBackground)
{
    QuorvelBotLookAndFeel look (nullptr);
    const juce::Colour field (0xff0c0c0c);
    for (const bool rounded : { true, false })
    {
        juce::TextEditor editor;
        editor.setLookAndFeel (&look);
        editor.setColour (juce::TextEditor::backgroundColourId, field);
        editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        editor.setSize (100, 26);
        if (rounded)
            editor.getProperties().set (QuorvelBotLookAndFeel::fieldRadiusProperty, 3);

        juce::Image image (juce::Image::ARGB, 100, 26, true);
        {
            juce::Graphics g (image);
            look.fillTextEditorBackground (g, 100, 26, editor);
        }
        EXPECT_EQ (image.getPixelAt (50, 13), field);
        if (rounded)
            EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 128) << "corner radius 3";
        else
            EXPECT_EQ (image.getPixelAt (0, 0), field);
        EXPECT_EQ (image.getPixelAt (3, 3), field);
        editor.setLookAndFeel (nullptr);
    }
}

TEST (QuorvelBotLookAndFeel, ScrollBarsSlidersAndProgressText)
{
    Look look (fontsSection);
    EXPECT_FALSE (look.look.areScrollbarButtonsVisible());
    EXPECT_EQ (look.look.getDefaultScrollbarWidth(), 10);

    juce::ScrollBar bar (true);
    juce::Image image (juce::Image::ARGB, 10, 100, true);
    {
        juce::Graphics g (image);
        look.look.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 40, false, false);
    }
    EXPECT_EQ (image.getPixelAt (5, 40), juce::Colour (0xff444444));
    EXPECT_EQ (image.getPixelAt (1, 40).getAlpha(), 0) << "inset by 2, no track";
    EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);
    {
        juce::Graphics g (image);
        look.look.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 40, true, false);
    }
    EXPECT_EQ (image.getPixelAt (5, 40), juce::Colour (0xff555555));

    juce::Slider horizontal (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    juce::Slider vertical (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    vertical.setSize (10, 100);
    EXPECT_EQ (look.look.getSliderThumbRadius (horizontal), 7);
    EXPECT_EQ (look.look.getSliderThumbRadius (vertical), 7);
    vertical.setSize (30, 100);
    EXPECT_EQ (look.look.getSliderThumbRadius (vertical), 9);
}
}
