// The updater window built from its skin: the widgets of the updater
// archive's "QuorvelBotDialog" section and what the window paints, the skin
// cases of hand-made skins, and the widgets that follow the control states,
// against the simulated unit through the real transport.

#include "updater/dialog/UpdaterDialogFixture.h"
#include "support/TransportCheck.h"

#include "device/link/SysExRequest.h"
#include "support/Snapshot.h"
#include "updater/look/qbLinkButton.h"
#include "updater/look/qbUpdateNotice.h"
#include "updater/device/SendPlan.h"
#include "updater/look/UpdaterLookFixture.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLProgressBar.h"

#include <memory>

namespace updaterskinlayouttest
{
namespace
{
// A skin of its own: the section text inside a SKIN root, a 40 x 20 picture
// "pic.png" and the chevron drawing.
struct HandMadeSkin
{
    explicit HandMadeSkin (const juce::String& section)
    {
        const auto text = "<SKIN skinEngineVersion=\"2.0\" skin=\"t.zip\">" + section + "</SKIN>";
        const auto utf8 = text.toStdString();
        loaded = skin.loadFromXmlText (utf8.data(), (int) utf8.size(), 2.0).wasOk();

        juce::Image picture (juce::Image::ARGB, 40, 20, true);
        {
            juce::Graphics g (picture);
            g.fillAll (juce::Colours::red);
        }
        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (picture, png);
        juce::MemoryInputStream pictureStream (png.getData(), png.getDataSize(), false);
        skin.addImage ("pic.png", true, &pictureStream);

        const juce::String chevron = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"11\" height=\"6\" viewBox=\"0 0 11 6\">"
                                     "<path d=\"M1 1 L5.5 5 L10 1\" fill=\"none\" stroke=\"#1d1d1d\"/></svg>";
        juce::MemoryInputStream chevronStream (chevron.toRawUTF8(), chevron.getNumBytesAsUTF8(), false);
        skin.addDrawable ("svg/chevron-down.svg", &chevronStream);
        const juce::String box = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"16\" viewBox=\"0 0 30 16\">"
                                 "<rect x=\"0\" y=\"0\" width=\"30\" height=\"16\" fill=\"#00ff00\"/></svg>";
        juce::MemoryInputStream boxStream (box.toRawUTF8(), box.getNumBytesAsUTF8(), false);
        skin.addDrawable ("svg/box.svg", &boxStream);
    }

    SkinManager skin;
    bool loaded = false;
};

// A dialog on a hand-made skin, without a transport and without its tick.
std::unique_ptr<QuorvelBotDialog> dialogOn (HandMadeSkin& made)
{
    EXPECT_TRUE (made.loaded);
    auto dialog = std::make_unique<QuorvelBotDialog> (nullptr, &made.skin, nullptr);
    dialog->stopTimer();
    return dialog;
}

// A unit model of another kind, for the cases this unit never shows: no
// identity and a MIDI buffer delay.
class OtherKindOfDevice final : public qbDevice
{
public:
    static constexpr uint8_t modelId = 99;

    explicit OtherKindOfDevice (const juce::String& port)
    {
        ModelDescriptor d;
        d.id = modelId;
        d.name = "Other Unit";
        d.inputPortName = port;
        d.outputPortName = port;
        d.showsBufferDelay = true;
        d.bufferDelayMs = 120;
        addModelDescriptor (d);
    }

    bool usesInputPort() const override { return true; }
    bool usesOutputPort() const override { return true; }
    bool reportsIdentity() const override { return false; }
    bool queriesDeviceInfo() const override { return false; }
    bool checksFirmwareCatalogue() const override { return false; }
    SyxFileType classifyFile (const juce::MemoryBlock&, juce::String&) override { return syxUnrecognised; }
    bool prepareSend (const juce::String&, const juce::MemoryBlock&, SendPlan&) override { return false; }
    TarqonIIIBackupDialog* getBackupPanel() override { return nullptr; }
    void buildReceiveList() override {}
    SysExRequest* buildReceiveRequests (juce::String&, juce::String&, juce::String&, double&, bool&) override
    {
        return nullptr;
    }
};

// Hand-made skins, in a temporary home (the dialog keeps its settings
// there).
class UpdaterHandMadeSkinTest : public testsupport::TempHomeTest
{
};

class UpdaterSkinLayoutTest : public updaterdialogtest::UpdaterDialogFixture
{
protected:
    void openIdentified()
    {
        openDialog();
        ASSERT_TRUE (waitIdentified());
        // Every widget follows the states of a tick that saw the unit.
        ASSERT_TRUE (testsupport::pumpUntil ([&] {
            auto* line = dynamic_cast<QVLLabelComponent*> (dialog->getWidget ("labelConnected"));
            return line != nullptr && line->getText().startsWith (juce::CharPointer_UTF8 ("Connected \xe2\x80\x94 Firmware "));
        }));
    }

    void tick()
    {
        dialog->updateStepControls();
        dialog->updateStatusLine();
    }

    juce::Component& widget (const char* name)
    {
        auto* c = dialog->getWidget (name);
        EXPECT_NE (c, nullptr) << name;
        static juce::Component none;
        return c != nullptr ? *c : none;
    }

    QVLLabelComponent& label (const char* name) { return dynamic_cast<QVLLabelComponent&> (widget (name)); }

    // The dialog's own painting, without its children.
    juce::Image paintAlone()
    {
        juce::Image image (juce::Image::ARGB, dialog->getWidth(), dialog->getHeight(), true);
        juce::Graphics g (image);
        dialog->paint (g);
        return image;
    }
};
}

//==============================================================================
TEST_F (UpdaterSkinLayoutTest, TheArchiveSkinBuildsTheWindowAsTheEditorOpensIt)
{
    openIdentified();

    // Every widget of the section, at the skin's places.
    for (const auto* name : { "imgLogo", "svgBot", "svgTitle", "svgHelpBalloon", "btnManual", "btnVideo", "btnForum",
                              "btnSupport", "btnTabSend", "btnTabRecv", "labelModeDescription", "labelStep1", "labelStep2",
                              "labelStep3", "labelDescription1", "labelDescription2", "labelDescription3", "labelDevice",
                              "labelIn", "labelOut", "ddDevice", "ddInput", "ddOutput", "btnBrowse", "editorDirectory",
                              "btnShowFile", "btnBegin", "progressBar", "btnCancel", "btnCopyright" })
        EXPECT_TRUE (widget (name).isVisible()) << name;
    // The identity's replies make the eyes blink (see
    // TheEyesShowWhileTheUnitTalks); the window at rest has them out. A
    // tick late on a busy machine can still show a blink here.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! widget ("svgBotEyes").isVisible(); }));
    for (const auto* name : { "svgBotEyes", "labelBufDelay", "labelBufDelayValue", "sliderBufDelay", "updateNotice",
                              "btnCheckUpdate" })
        EXPECT_FALSE (widget (name).isVisible()) << name;
    EXPECT_FALSE (widget ("btnCheckUpdate").isEnabled());
    EXPECT_NE (dialog->getBackgroundDrawable(), nullptr);

    EXPECT_EQ (widget ("svgBot").getBoundsInParent(), juce::Rectangle<int> (7, 227, 212, 237));
    EXPECT_EQ (widget ("svgBotEyes").getBoundsInParent(), juce::Rectangle<int> (84, 266, 60, 28));
    EXPECT_EQ (widget ("imgLogo").getDescription(), "Quorvel Audio Systems logo.");
    EXPECT_EQ (widget ("editorDirectory").getBounds(), juce::Rectangle<int> (380, 318, 324, 26));
    EXPECT_EQ (widget ("progressBar").getBounds(), juce::Rectangle<int> (380, 430, 324, 26));
    EXPECT_EQ (widget ("ddDevice").getBounds(), juce::Rectangle<int> (291, 118, 249, 26));
    EXPECT_EQ (widget ("labelDescription2").getBounds(), juce::Rectangle<int> (291, 276, 520, 30));

    // What the step controls show on this unit's ports.
    auto& device = dynamic_cast<RectTextButton&> (widget ("ddDevice"));
    auto& input = dynamic_cast<RectTextButton&> (widget ("ddInput"));
    EXPECT_EQ (device.getCaption().text, "Tarqon III");
    EXPECT_EQ (input.getCaption().text, portName);
    EXPECT_FALSE (input.isEnabled()) << "the editor's ports";
    EXPECT_EQ (input.getCaption().color, juce::Colour (0xff8c8c8c));
    EXPECT_EQ (device.getCaption().color, juce::Colour (0xffffffff));
    EXPECT_TRUE (widget ("checkConnected").isVisible());
    EXPECT_TRUE (widget ("checkInput").isVisible());
    EXPECT_TRUE (widget ("checkOutput").isVisible());
    EXPECT_TRUE (dynamic_cast<juce::Button&> (widget ("btnTabSend")).getToggleState());
    EXPECT_FALSE (dynamic_cast<juce::Button&> (widget ("btnTabRecv")).getToggleState());
    EXPECT_EQ (label ("labelModeDescription").getText(), "Send files from your computer.");
    EXPECT_FALSE (widget ("btnBegin").isEnabled()) << "no file yet";
    EXPECT_FALSE (widget ("btnCancel").isEnabled());
    EXPECT_EQ (label ("labelConnected").getText(),
               juce::String (juce::CharPointer_UTF8 ("Connected \xe2\x80\x94 Firmware ")) + dialog->getFirmwareVersionText());
    EXPECT_EQ (label ("labelConnected").findColour (juce::Label::textColourId), juce::Colour (0xffaaaaaa));

    // The footer's about text, centred in the footer box.
    auto& copyright = dynamic_cast<RectTextButton&> (widget ("btnCopyright"));
    EXPECT_TRUE (copyright.getStateLabel (0).text.contains ("Quorvel-Bot v3.1.0")) << copyright.getStateLabel (0).text;
    EXPECT_NEAR (copyright.getBounds().getCentreX(), 229 + 610 / 2, 2);
    EXPECT_EQ (copyright.getY(), 514);

    // What a person sees.
    const auto shot = testsupport::takeSnapshot (*dialog, "updater-window");
    EXPECT_TRUE (shot.hasColourAt (600, 240, juce::Colour (0xff1d1d1d))) << "background";
    for (const int y : { 47, 291, 403 })
        EXPECT_TRUE (shot.hasColourAt (258, y, juce::Colour (0xffd2d2d2))) << "disc at " << y;
    EXPECT_TRUE (shot.hasColourAt (296, 88, juce::Colour (0xff94471a), 24)) << "the Send tab on";
    EXPECT_TRUE (shot.hasColourAt (424, 88, juce::Colour (0xff444444), 24)) << "the Receive tab off";
    EXPECT_GT (shot.countPixels ({ 573, 118, 260, 26 }, juce::Colour (0xffaaaaaa), 40), 20) << "the connection line";
    EXPECT_TRUE (shot.hasColourAt (395, 443, juce::Colour (0xff0c0c0c))) << "the progress field";
    EXPECT_GT (shot.countPixels ({ 229, 514, 610, 20 }, juce::Colour (0xff979797), 40), 20) << "the footer text";
}

TEST_F (UpdaterSkinLayoutTest, APanelOverTheControlsLeavesDiscsAndProgressFieldUnpaintedAndHidesTheControls)
{
    openIdentified();
    auto before = paintAlone();
    EXPECT_EQ (before.getPixelAt (258, 47), juce::Colour (0xffd2d2d2));
    EXPECT_EQ (before.getPixelAt (383, 443), juce::Colour (0xff0c0c0c));

    dialog->setSendMode (false);
    dialog->beginTransfer();
    ASSERT_NE (dialog->getBackupPanelShown(), nullptr);
    tick();
    const auto under = paintAlone();
    EXPECT_NE (under.getPixelAt (258, 47), juce::Colour (0xffd2d2d2));
    EXPECT_NE (under.getPixelAt (383, 443), juce::Colour (0xff0c0c0c));
    for (const auto* name : { "btnTabSend", "ddDevice", "btnBegin", "progressBar", "editorDirectory", "labelStep2" })
        EXPECT_FALSE (widget (name).isVisible()) << name;
    EXPECT_FALSE (widget ("labelConnected").isVisible());
    EXPECT_FALSE (widget ("checkConnected").isVisible());
    EXPECT_FALSE (widget ("labelProgress").isVisible());

    dialog->panelDeclined();
    tick();
    for (const auto* name : { "btnTabSend", "ddDevice", "btnBegin", "progressBar", "editorDirectory", "labelStep2" })
        EXPECT_TRUE (widget (name).isVisible()) << name;
    EXPECT_EQ (label ("labelProgress").getText(), "Ready to receive. Click Begin to continue.");
    EXPECT_TRUE (widget ("labelProgress").isVisible());
    EXPECT_EQ (label ("labelDescription2").getText(), "CHOOSE WHERE TO SAVE FILES");
    EXPECT_TRUE (widget ("btnBegin").isEnabled());
}

TEST_F (UpdaterSkinLayoutTest, AFileDraggedOverTheWindowDrawsTheDropHighlight)
{
    openIdentified();
    const auto idle = testsupport::takeSnapshot (*dialog, "updater-window-no-drag");
    EXPECT_FALSE (idle.hasColourAt (245, 311, juce::Colour (0xff7e90f9)));

    dialog->fileDragEnter ({ "/x.syx" }, 300, 300);
    tick();
    EXPECT_EQ (label ("labelProgress").getText(), "Drop the file to choose it.");
    EXPECT_TRUE (widget ("labelProgress").isVisible());
    const auto shot = testsupport::takeSnapshot (*dialog, "updater-window-drag");
    // The dashed outline along the left edge, one stroke wide.
    int outline = 0;
    for (int y = 278; y < 344; ++y)
        outline += testsupport::coloursMatch (shot.pixelAt (245, y), juce::Colour (0xff7e90f9), 40) ? 1 : 0;
    EXPECT_GT (outline, 20);
    EXPECT_LT (outline, 66) << "dashed, not solid";
    dialog->fileDragExit ({ "/x.syx" });
}

TEST_F (UpdaterSkinLayoutTest, TheClicksOfTheTabsLinksAndDropDown)
{
    openIdentified();
    window->click (widget ("btnTabRecv"), { 20.0f, 15.0f });
    EXPECT_FALSE (dialog->isSendMode());
    window->click (widget ("btnTabSend"), { 20.0f, 15.0f });
    EXPECT_TRUE (dialog->isSendMode());

    launcher.clear();
    auto& manual = widget ("btnManual");
    window->click (manual, { 20.0f, (float) manual.getHeight() / 2.0f });
    auto& support = widget ("btnSupport");
    window->click (support, { 20.0f, (float) support.getHeight() / 2.0f });
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[0].target, QuorvelBotDialog::helpLinkUrl (QuorvelBotDialog::HelpLink::manual));
    EXPECT_EQ (calls[1].target, QuorvelBotDialog::helpLinkUrl (QuorvelBotDialog::HelpLink::support));
}

TEST_F (UpdaterSkinLayoutTest, TheConnectionLineAndTheBufferDelayOfAnotherKindOfUnit)
{
    openIdentified();
    dialog->stopTimer();

    // This unit with a port closed.
    dialog->updateConnectionLine (false, true);
    EXPECT_EQ (label ("labelConnected").getText(), "Check ports.");
    EXPECT_EQ (label ("labelConnected").findColour (juce::Label::textColourId), juce::Colour (0xfff47125));

    // This unit never shows the buffer delay.
    tick();
    EXPECT_FALSE (widget ("sliderBufDelay").isVisible());

    // A unit that reports no identity, with its ports ready: "Ready"; it
    // shows the buffer delay.
    OtherKindOfDevice other (portName);
    dialog->addDevice (&other);
    ASSERT_TRUE (dialog->selectModel (OtherKindOfDevice::modelId));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager->getTransport()->isOutputOpen(); }));
    tick();
    EXPECT_EQ (label ("labelConnected").getText(), "Ready");
    EXPECT_EQ (label ("labelConnected").findColour (juce::Label::textColourId), juce::Colour (0xffaaaaaa));
    EXPECT_TRUE (widget ("sliderBufDelay").isVisible());
    EXPECT_TRUE (widget ("labelBufDelay").isVisible());
    EXPECT_TRUE (widget ("labelBufDelayValue").isVisible());
    auto& slider = dynamic_cast<juce::Slider&> (widget ("sliderBufDelay"));
    slider.setValue (120.0, juce::sendNotificationSync);
    EXPECT_EQ (label ("labelBufDelayValue").getText(), "120 ms");
    const auto shot = testsupport::takeSnapshot (*dialog, "updater-window-buffer-delay");
    EXPECT_GT (shot.countPixels ({ 734, 162, 80, 26 }, juce::Colours::white, 60), 10);

    dialog->updateConnectionLine (true, false);
    EXPECT_EQ (label ("labelConnected").getText(), "Check ports.");
    closeDialog();
}

TEST_F (UpdaterSkinLayoutTest, TheEyesShowWhileTheUnitTalks)
{
    openIdentified();
    auto& eyes = widget ("svgBotEyes");
    // The identity queries and the numbering request came back: the eyes
    // blinked at least once, and go out again.
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! eyes.isVisible(); }));
    SysExRequest request (3000);
    buildGetPresetDump (request, { 0, 0, 0 }, 16);
    manager->getTransport()->enqueue (testsupport::sentByTheTest (&request));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return eyes.isVisible(); }));
    EXPECT_EQ (eyes.isVisible(), dialog->getControlStates().eyesShown);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return request.getState() != SysExRequest::pending; }));
}

//==============================================================================
// Hand-made skins.

TEST_F (UpdaterHandMadeSkinTest, NoSectionGivesAPlainWindowWithoutWidgets)
{
    HandMadeSkin made ("<OtherSection/>");
    auto dialog = dialogOn (made);
    EXPECT_EQ (dialog->getNumChildComponents(), 0);
    EXPECT_EQ (dialog->getWidget ("btnBegin"), nullptr);
    const auto shot = testsupport::takeSnapshot (*dialog, "updater-window-no-skin");
    for (const auto& p : { juce::Point<int> (5, 5), juce::Point<int> (269, 47), juce::Point<int> (425, 300),
                           juce::Point<int> (845, 533) })
        EXPECT_TRUE (shot.hasColourAt (p.x, p.y, juce::Colour (0xff1d1d1d), 0));
}

TEST_F (UpdaterHandMadeSkinTest, WidgetTagsInAnyCaseButNamesExactly)
{
    HandMadeSkin made ("<QuorvelBotDialog>"
                       "<widget name=\"labelStep1\" bounds=\"254,32,30,30\" text=\"1\"/>"
                       "<WIDGET name=\"labelStep3\" bounds=\"254,388,30,30\" text=\"3\"/>"
                       "<Widget name=\"labelstep2\" bounds=\"254,276,30,30\" text=\"2\"/>"
                       "<Other name=\"btnBegin\" bounds=\"291,430,80,26\"/>"
                       "</QuorvelBotDialog>");
    auto dialog = dialogOn (made);
    ASSERT_NE (dialog->getWidget ("labelStep1"), nullptr);
    EXPECT_EQ (dialog->getWidget ("labelStep1")->getBounds(), juce::Rectangle<int> (254, 32, 30, 30));
    EXPECT_NE (dialog->getWidget ("labelStep3"), nullptr);
    EXPECT_EQ (dialog->getWidget ("labelStep2"), nullptr);
    EXPECT_EQ (dialog->getWidget ("btnBegin"), nullptr);
}

TEST_F (UpdaterHandMadeSkinTest, TheDropDownStyleAndItsChevron)
{
    struct Case
    {
        const char* style;
        juce::Colour disabledText;
        float disabledAlpha;
    };
    const Case cases[] = {
        { "<Widget name=\"dropdownStyle\" chevron=\"svg/chevron-down.svg\" chevronBounds=\"-20,10,11,6\"/>",
          juce::Colour (0xff8c8c8c), 0.35f },
        { "<Widget name=\"dropdownStyle\" disabledTextColor=\"\" disabledAlpha=\"\" chevron=\"svg/chevron-down.svg\" "
          "chevronBounds=\"-20,10,11,6\"/>",
          juce::Colour (0xff8c8c8c), 0.35f },
        { "<Widget name=\"dropdownStyle\" disabledTextColor=\"ff123456\" disabledAlpha=\"0.5\" "
          "chevron=\"svg/chevron-down.svg\" chevronBounds=\"-20,10,11,6\"/>",
          juce::Colour (0xff123456), 0.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        HandMadeSkin made (juce::String ("<QuorvelBotDialog>") + c.style
                           + "<Widget name=\"ddDevice\" bounds=\"291,118,249,26\"/></QuorvelBotDialog>");
        auto dialog = dialogOn (made);
        EXPECT_EQ (dialog->getDropdownDisabledTextColour(), c.disabledText);
        EXPECT_FLOAT_EQ (dialog->getDropdownDisabledAlpha(), c.disabledAlpha);

        auto* dd = dynamic_cast<RectTextButton*> (dialog->getWidget ("ddDevice"));
        ASSERT_NE (dd, nullptr);
        for (const int look : { RectTextButton::normalLook, RectTextButton::overLook, RectTextButton::downLook })
        {
            ASSERT_EQ (dd->getLook (look).images.size(), 1u);
            EXPECT_EQ (dd->getLook (look).images[0].bounds, juce::Rectangle<float> (229.0f, 10.0f, 11.0f, 6.0f));
        }
        EXPECT_FALSE (dd->isDimmingWhenDisabled());

        dialog->setDropdownEnabled (dd, false);
        EXPECT_FALSE (dd->isEnabled());
        EXPECT_EQ (dd->getCaption().color, c.disabledText);
        dialog->setDropdownEnabled (dd, true);
        EXPECT_EQ (dd->getCaption().color, juce::Colour (0xffffffff));
    }
}

TEST_F (UpdaterHandMadeSkinTest, AnImageWithoutUsableBoundsSitsAtItsPositionWithItsOwnSize)
{
    HandMadeSkin made ("<QuorvelBotDialog>"
                       "<Widget name=\"imgLogo\" image=\"pic.png\" positionX=\"12\" positionY=\"34\"/>"
                       "<Widget name=\"svgBot\" image=\"pic.png\" bounds=\"5,5,0,10\" positionX=\"50\" positionY=\"60\"/>"
                       "<Widget name=\"svgTitle\" image=\"pic.png\" bounds=\"100,100,80,40\"/>"
                       "<Widget name=\"svgHelpBalloon\" image=\"svg/box.svg\" positionX=\"7\"/>"
                       "<Widget name=\"checkInput\" image=\"svg/missing.svg\" bounds=\"1,1,5,5\"/>"
                       "</QuorvelBotDialog>");
    auto dialog = dialogOn (made);
    ASSERT_NE (dialog->getWidget ("imgLogo"), nullptr);
    EXPECT_EQ (dialog->getWidget ("imgLogo")->getBoundsInParent(), juce::Rectangle<int> (12, 34, 40, 20));
    EXPECT_EQ (dialog->getWidget ("svgBot")->getBoundsInParent(), juce::Rectangle<int> (50, 60, 40, 20));
    EXPECT_EQ (dialog->getWidget ("svgTitle")->getBoundsInParent(), juce::Rectangle<int> (100, 100, 80, 40));
    ASSERT_NE (dialog->getWidget ("svgHelpBalloon"), nullptr);
    EXPECT_EQ (dialog->getWidget ("svgHelpBalloon")->getBoundsInParent(), juce::Rectangle<int> (7, 0, 30, 16));
    EXPECT_EQ (dialog->getWidget ("checkInput"), nullptr) << "no such drawable";

    const auto shot = testsupport::takeSnapshot (*dialog, "updater-window-hand-made");
    EXPECT_TRUE (shot.hasColourAt (12 + 20, 34 + 10, juce::Colours::red));
    EXPECT_TRUE (shot.hasColourAt (7 + 15, 8, juce::Colour (0xff00ff00)));
}

// Texts whose skin entry names no typeface, and JUCE's own default fonts,
// are drawn in the updater's regular and bold faces inside its window; the
// editor's default font stays the editor's.
TEST_F (UpdaterHandMadeSkinTest, TextsWithoutATypefaceOfTheirOwnAreDrawnInTheUpdatersFaces)
{
    updaterlooktest::TestSkin skin (
        "<FontsSkin regular=\"Fonts/Roboto-Regular.ttf\" medium=\"Fonts/Roboto-Medium.ttf\" bold=\"Fonts/Roboto-Bold.ttf\"/>"
        "<QuorvelBotDialog>"
        "<Widget name=\"labelStep1\" bounds=\"254,32,330,40\" text=\"CHOOSE A FILE\" fontSize=\"28.1\" fontColor=\"ffd2d2d2\" textJustify=\"centredLeft\"/>"
        "<Widget name=\"btnBegin\" bounds=\"291,130,120,30\" text=\"Begin Now\" fontColor=\"ffffffff\" clrBtnFace=\"ff28614c\"/>"
        "</QuorvelBotDialog>");
    QuorvelBotLookAndFeel look (&skin.get());
    look.readSkinSections();
    const auto regular = look.getRegularTypeface();
    ASSERT_NE (regular, nullptr);
    ASSERT_NE (regular->getName(), juce::Font::getDefaultSansSerifFontName());

    auto dialog = std::make_unique<QuorvelBotDialog> (nullptr, &skin.get(), nullptr);
    dialog->stopTimer();
    dialog->setLookAndFeel (&look);

    auto* label = dynamic_cast<QVLLabelComponent*> (dialog->getWidget ("labelStep1"));
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getFont().getTypefacePtr(), regular) << label->getFont().getTypefaceName();
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 28.1f);

    auto* begin = dynamic_cast<RectTextButton*> (dialog->getWidget ("btnBegin"));
    ASSERT_NE (begin, nullptr);
    EXPECT_EQ (begin->getStateLabel (0).font.getTypefacePtr(), regular) << begin->getStateLabel (0).font.getTypefaceName();

    // What a person sees: the label as the window draws it is the label
    // drawn in the regular face, and not the one in the default face.
    const auto shot = testsupport::takeSnapshot (*dialog, "updater-window-default-fonts", juce::Colour (0xff1d1d1d));
    const auto asDrawn = testsupport::takeSnapshot (*label, "updater-label-as-drawn");
    const auto height = label->getFont().getHeight();
    const auto original = label->getFont();
    label->setFont (juce::Font (regular).withHeight (height));
    const auto inRegular = testsupport::takeSnapshot (*label, "updater-label-regular-face");
    label->setFont (juce::Font (height));
    const auto inDefault = testsupport::takeSnapshot (*label, "updater-label-default-face");
    label->setFont (original);

    const auto differing = [] (const testsupport::Snapshot& a, const testsupport::Snapshot& b) {
        int n = 0;
        for (int y = 0; y < a.image.getHeight(); ++y)
            for (int x = 0; x < a.image.getWidth(); ++x)
                if (! testsupport::coloursMatch (a.pixelAt (x, y), b.pixelAt (x, y), 0))
                    ++n;
        return n;
    };
    EXPECT_GT (differing (inRegular, inDefault), 20) << "the two faces draw alike: the comparison shows nothing";
    EXPECT_EQ (differing (asDrawn, inRegular), 0);
    EXPECT_GT (shot.countPixels ({ 254, 32, 330, 40 }, juce::Colour (0xffd2d2d2), 40), 20) << "the label's text";

    // Outside the updater's window the default font is the program's.
    const juce::Font editorDefault (15.0f);
    EXPECT_NE (editorDefault.getTypefacePtr(), regular);

    dialog->setLookAndFeel (nullptr);
}
}
