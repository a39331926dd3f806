#include <gtest/gtest.h>

#include "skin/SkinManager.h"
#include "support/OpenMenus.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "updater/look/QuorvelBotLookAndFeel.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/look/UpdaterLookFixture.h"
#include "updater/look/UpdaterSkin.h"
#include "updater/look/qbTitleBarButton.h"
#include "updater/look/qbUpdateNotice.h"
#include "widgets/RectTextButton.h"

namespace updaterlookgallerytest
{
namespace
{
const juce::Colour windowColour { 0xff1d1d1d };

// The widgets the updater's panels build, as its skin describes them.
const juce::String gallerySection = R"xml(<Gallery>
  <Widget name="btnBrowse" bounds="24,300,80,26" text="Browse" font="Fonts/Roboto-Medium.ttf" fontSize="17.6"
          clrBtnFace="ff354188" fontColor="ffffffff" fontColorOver="ffffffff"
          clrBtnFaceDown="ff191919" clrBtnMiddleDown="ff7e90f9" fontColorDown="ff7e90f9"/>
  <Widget name="btnTabSend" bounds="124,300,118,26" text="Send Mode" toggleType="basic" font="Fonts/Roboto-Medium.ttf"
          clrBtnFace="ff444444" fontColor="ffbfbfbf" fontColorOver="ffffffff"
          clrBtnFaceDown="ff94471a" clrBtnMiddleDown="ff000000" fontColorDown="ffffffff"
          clrBtnFaceDownOver="ff94471a" clrBtnMiddleDownOver="ff000000" fontColorDownOver="ffffffff"
          clrBtnFacePressed="ff191919" clrBtnMiddlePressed="fff47125" fontColorPressed="fff47125"/>
  <Widget name="btnBegin" bounds="262,300,80,26" text="Begin" font="Fonts/Roboto-Medium.ttf"
          clrBtnFace="ff28614c" fontColor="ffffffff" fontColorOver="ffffffff"
          clrBtnFaceDown="ff191919" clrBtnMiddleDown="ff09ad71" fontColorDown="ff09ad71"/>
  <Widget name="noticeNew" bounds="370,60,246,48" icon="svg/update.svg" iconBounds="9,11,26,26"
          iconDone="svg/done.svg" iconDoneBounds="14,15,16,17" line1Bounds="43,6,195,18" line2Bounds="43,24,195,18"
          font="Fonts/Roboto-Regular.ttf" fontSize="14.1"/>
  <Widget name="noticeDone" bounds="370,140,246,48" icon="svg/update.svg" iconBounds="9,11,26,26"
          iconDone="svg/done.svg" iconDoneBounds="14,15,16,17" line1Bounds="43,6,195,18" line2Bounds="43,24,195,18"
          font="Fonts/Roboto-Regular.ttf" fontSize="14.1"/>
</Gallery>)xml";

juce::MemoryBlock svgText (const juce::String& body, int size)
{
    return skintest::textBytes ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (size)
                                + "\" height=\"" + juce::String (size) + "\" viewBox=\"0 0 " + juce::String (size) + " "
                                + juce::String (size) + "\">" + body + "</svg>");
}

// A round arrow for the notice's update icon, and the green tick of done.
std::vector<skintest::Entry> galleryPictures()
{
    return {
        { "svg/update.svg",
          svgText ("<circle cx=\"13\" cy=\"13\" r=\"11\" fill=\"none\" stroke=\"#33ffff\" stroke-width=\"2\"/>"
                   "<path d=\"M13 7 L13 18 M8.5 13.5 L13 18 L17.5 13.5\" fill=\"none\" stroke=\"#33ffff\" stroke-width=\"2\" "
                   "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>",
                   26) },
        { "svg/done.svg",
          svgText ("<path d=\"M2 9 L6 13 L14 3\" fill=\"none\" stroke=\"#09ad71\" stroke-width=\"2.4\" "
                   "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>",
                   16) },
    };
}

// The window's content: every kind of widget the look draws.
struct GalleryContent : juce::Component
{
    GalleryContent (juce::LookAndFeel& look, updaterlooktest::TestSkin& skin)
        : slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
          scrollBar (true),
          progress (0.6),
          progressBar (progress)
    {
        setSize (640, 400);

        sendAll.setButtonText ("Send (all)");
        sendAll.setToggleState (true, juce::dontSendNotification);
        receive.setButtonText ("Receive");
        locked.setButtonText ("Firmware (locked)");
        locked.setEnabled (false);
        lockedOn.setButtonText ("Presets (disabled)");
        lockedOn.setToggleState (true, juce::dontSendNotification);
        lockedOn.setEnabled (false);
        bankA.setButtonText ("Bank A");
        bankB.setButtonText ("Bank B (user)");
        bankC.setButtonText ("Bank C");
        for (auto* radio : { &bankA, &bankB, &bankC })
            radio->setRadioGroupId (3);
        bankA.setToggleState (true, juce::dontSendNotification);
        bankC.setEnabled (false);

        int y = 20;
        for (auto* toggle : { &sendAll, &receive, &locked, &lockedOn })
        {
            toggle->setBounds (24, y, 200, 22);
            toggle->setColour (juce::ToggleButton::textColourId, juce::Colour (0xffd2d2d2));
            addAndMakeVisible (*toggle);
            y += 28;
        }
        y = 20;
        for (auto* radio : { &bankA, &bankB, &bankC })
        {
            radio->setBounds (240, y, 120, 22);
            radio->setColour (juce::ToggleButton::textColourId, juce::Colour (0xffd2d2d2));
            addAndMakeVisible (*radio);
            y += 28;
        }

        combo.addSectionHeading ("DEVICES");
        combo.addItem ("Tarqon III", 1);
        combo.addItem ("Tarqon III Mark II", 2);
        combo.setSelectedId (1, juce::dontSendNotification);
        combo.setColour (juce::ComboBox::textColourId, juce::Colours::white);
        combo.setBounds (370, 220, 249, 26);
        addAndMakeVisible (combo);

        slider.setRange (0.0, 200.0);
        slider.setValue (120.0, juce::dontSendNotification);
        slider.setColour (juce::Slider::backgroundColourId, juce::Colour (0xff0c0c0c));
        slider.setColour (juce::Slider::trackColourId, juce::Colour (0xff2a8362));
        slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffd2d2d2));
        slider.setBounds (24, 160, 241, 14);
        addAndMakeVisible (slider);

        scrollBar.setRangeLimits (0.0, 100.0);
        scrollBar.setCurrentRange (20.0, 30.0);
        scrollBar.setBounds (620, 20, 10, 360);
        addAndMakeVisible (scrollBar);

        progressBar.setTextToDisplay ("Sending 60%");
        progressBar.setColour (juce::ProgressBar::backgroundColourId, juce::Colour (0xff0c0c0c));
        progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colour (0xff2a8362));
        progressBar.setBounds (24, 200, 324, 26);
        addAndMakeVisible (progressBar);

        for (const auto* name : { "btnBrowse", "btnTabSend", "btnBegin" })
        {
            buttons.push_back (createSkinnedRectButton (&skin.get(), skin.widget ("Gallery", name)));
            addAndMakeVisible (*buttons.back());
        }
        buttons[1]->setToggleState (true, juce::dontSendNotification);
        buttons[2]->setEnabled (false);

        noticeNew.applySkin (&skin.get(), skin.widget ("Gallery", "noticeNew"));
        noticeNew.setLines ("Firmware 33.01 is available", "Click here to download it");
        noticeDone.applySkin (&skin.get(), skin.widget ("Gallery", "noticeDone"));
        noticeDone.setLines ("Firmware is up to date", "Version 33.01");
        noticeDone.setDone (true);
        addAndMakeVisible (noticeNew);
        addAndMakeVisible (noticeDone);

        setLookAndFeel (&look);
    }

    ~GalleryContent() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (windowColour);
        noticeNew.drawGlow (g);
        noticeDone.drawGlow (g);
    }

    juce::ToggleButton sendAll, receive, locked, lockedOn, bankA, bankB, bankC;
    juce::ComboBox combo;
    juce::Slider slider;
    juce::ScrollBar scrollBar;
    double progress = 0.0;
    juce::ProgressBar progressBar;
    std::vector<std::unique_ptr<RectTextButton>> buttons;
    qbUpdateNotice noticeNew, noticeDone;
};

struct GalleryWindow : juce::DocumentWindow
{
    GalleryWindow (juce::LookAndFeel& look, juce::Component& content)
        : juce::DocumentWindow ("Quorvel-Bot", windowColour, juce::DocumentWindow::closeButton, false)
    {
        setLookAndFeel (&look);
        setUsingNativeTitleBar (false);
        setTitleBarHeight (28);
        setContentNonOwned (&content, true);
        setTopLeftPosition (40, 40);
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
    }
    ~GalleryWindow() override
    {
        clearContentComponent();
        setLookAndFeel (nullptr);
    }
    void closeButtonPressed() override {}
};
}

TEST (UpdaterLookGallery, EveryWidgetInTheUpdaterLook)
{
    SkinManager updaterSkin;
    ASSERT_TRUE (loadEmbeddedUpdaterSkin (updaterSkin).wasOk());
    QuorvelBotLookAndFeel look (&updaterSkin);
    look.readSkinSections();
    updaterlooktest::TestSkin widgetSkin (gallerySection, galleryPictures());

    GalleryContent content (look, widgetSkin);
    GalleryWindow window (look, content);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return window.isShowing() && content.isShowing(); }));

    // The first notice glows under the mouse; the combo box's menu opens.
    testsupport::WidgetWindow pointer (10, 10);
    pointer.moveTo (content.noticeNew, { 120.0f, 20.0f });

    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addSectionHeader ("DEVICES");
    menu.addItem (1, "Tarqon III", true, true);
    menu.addItem (2, "Tarqon III Mark II");
    menu.addSeparator();
    menu.addItem (3, "Rescan ports", false);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&content.combo));
    ASSERT_TRUE (testsupport::pumpUntil ([] { return testsupport::findOpenMenuWindow() != nullptr; }));
    auto* menuWindow = testsupport::findOpenMenuWindow();

    auto shot = testsupport::takeSnapshot (window, "updater-gallery-window");
    auto menuShot = testsupport::takeSnapshot (*menuWindow, "updater-gallery-menu");

    // One picture a person can look at: the window with the open menu on it.
    juce::Image gallery (shot.image.createCopy());
    {
        juce::Graphics g (gallery);
        const auto at = menuWindow->getScreenPosition() - window.getScreenPosition();
        g.drawImageAt (menuShot.image, at.x, at.y);
    }
    const auto file = testsupport::getTestOutputFolder().getChildFile ("snapshots").getChildFile ("updater-gallery.png");
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (gallery, out);
    }
    juce::PopupMenu::dismissAllActiveMenus();
    menu.setLookAndFeel (nullptr);

    const auto inContent = [&] (juce::Component& c, int x, int y) {
        const auto p = window.getLocalPoint (&c, juce::Point<int> (x, y));
        return shot.pixelAt (p.x, p.y);
    };
    const auto matches = [] (juce::Colour a, juce::Colour b, int tolerance = 10) {
        return testsupport::coloursMatch (a, b, tolerance);
    };

    // Title bar and its close button.
    EXPECT_TRUE (matches (shot.pixelAt (6, 6), juce::Colour (0xff161616)));
    auto* close = dynamic_cast<qbTitleBarButton*> (window.getCloseButton());
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (window.getTitleBarArea().getWidth() - 30, 4, 20, 20));
    EXPECT_GT (shot.countPixels (close->getBounds(), juce::Colour (0xff161616), 6), 0);
    EXPECT_LT (shot.countPixels (close->getBounds(), juce::Colour (0xff161616), 6), 400) << "the cross is drawn";

    // Check boxes and radio buttons, on and off.
    EXPECT_TRUE (matches (inContent (content.sendAll, 2, 6), juce::Colour (0xff444444)));
    EXPECT_TRUE (matches (inContent (content.receive, 7, 11), juce::Colour (0xff0c0c0c)));
    EXPECT_TRUE (matches (inContent (content.bankA, 7, 11), juce::Colour (0xffe6e6e6), 14));
    // The disabled box lies at 0.35 over the window.
    EXPECT_TRUE (matches (inContent (content.locked, 7, 11), juce::Colour (0xff0c0c0c).interpolatedWith (windowColour, 0.65f)));

    // Combo box field, slider track and thumb, scroll thumb, progress.
    EXPECT_TRUE (matches (inContent (content.combo, 5, 20), juce::Colour (0xff0c0c0c)));
    const auto thumbX = static_cast<int> (content.slider.getPositionOfValue (120.0));
    EXPECT_TRUE (matches (inContent (content.slider, thumbX, 7), juce::Colour (0xffd2d2d2)));
    EXPECT_TRUE (matches (inContent (content.slider, 20, 7), juce::Colour (0xff2a8362)));
    EXPECT_TRUE (matches (inContent (content.scrollBar, 5, 100), juce::Colour (0xff444444)));
    EXPECT_TRUE (matches (inContent (content.scrollBar, 5, 300), windowColour)) << "no track";
    EXPECT_TRUE (matches (inContent (content.progressBar, 10, 13), juce::Colour (0xff2a8362), 30)) << "done part";
    int whiteProgressText = 0;
    for (int x = 0; x < content.progressBar.getWidth(); ++x)
        for (int y = 0; y < content.progressBar.getHeight(); ++y)
            if (matches (inContent (content.progressBar, x, y), juce::Colours::white, 20))
                ++whiteProgressText;
    EXPECT_GT (whiteProgressText, 20);

    // Skinned buttons: normal, toggled on, disabled.
    EXPECT_TRUE (matches (inContent (*content.buttons[0], 7, 16), juce::Colour (0xff354188)));
    EXPECT_TRUE (matches (inContent (*content.buttons[1], 7, 16), juce::Colour (0xff94471a)));
    EXPECT_TRUE (matches (inContent (*content.buttons[2], 7, 16),
                          juce::Colour (0xff28614c).interpolatedWith (windowColour, 0.65f)));

    // The notices: glowing and not done, done without glow.
    EXPECT_TRUE (matches (inContent (content.noticeNew, 0, 24), juce::Colour (0xff33ffff), 40));
    EXPECT_FALSE (matches (inContent (content.noticeNew, -3, 24), windowColour, 4)) << "glow";
    EXPECT_TRUE (matches (inContent (content.noticeDone, 0, 24), juce::Colour (0xff09ad71), 40));
    EXPECT_TRUE (matches (inContent (content.noticeDone, -3, 24), windowColour, 4)) << "no glow";

    // The menu: its background, a section header and a ticked item.
    EXPECT_TRUE (matches (menuShot.pixelAt (menuShot.image.getWidth() / 2, 5), juce::Colour (0xff1c1c1c)));
    EXPECT_GT (menuShot.countPixels (menuShot.image.getBounds(), juce::Colour (0xffd2d2d2), 12), 20) << "items";
    EXPECT_GT (menuShot.countPixels (menuShot.image.getBounds(), juce::Colour (0xff8c8c8c), 12), 5) << "header";
}
}
