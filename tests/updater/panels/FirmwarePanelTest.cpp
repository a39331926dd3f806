#include <gtest/gtest.h>

#include "support/Snapshot.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbDownloadPopup.h"
#include "updater/panels/qbFirmwarePanel.h"
#include "widgets/RectTextButton.h"

#include <cmath>

namespace firmwarepaneltest
{
namespace
{
struct CountingListener final : qbPanel::Listener
{
    void panelAccepted() override { ++accepted; }
    void panelDeclined() override { ++declined; }
    int accepted = 0, declined = 0;
};

FirmwareVersion installedVersion()
{
    FirmwareVersion version;
    version.model = 16;
    version.major = 33;
    version.minor = 0;
    version.version = 33.0f;
    return version;
}

FirmwareReleaseInfo releaseWithNotes (const juce::String& notes)
{
    FirmwareReleaseInfo release;
    release.modelId = 16;
    release.version = { 34, 0, false };
    release.releaseNotes = notes;
    return release;
}

const juce::String skipText = juce::String::fromUTF8 ("Don\xe2\x80\x99t ask again until there is a newer update");

// The updater skin with one section replaced, for skins that lack a widget.
std::unique_ptr<SkinManager> skinWithPanelSection (const juce::String& sectionXml)
{
    auto text = juce::String ("<SKIN skinEngineVersion=\"2.0\" skin=\"updater.zip\">") + sectionXml + "</SKIN>";
    auto skin = std::make_unique<SkinManager>();
    const auto result = skin->loadFromXmlText (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8()), 2.0);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    return skin;
}
}

TEST (FirmwarePanelTest, SetReleaseFillsTheLineTheNotesAndUnticksTheBox)
{
    qbFirmwarePanel panel (updaterpanelstest::KeptUpdaterSkin::get());
    ASSERT_NE (panel.getSkipCheck(), nullptr);
    ASSERT_NE (panel.getReleaseNotesEditor(), nullptr);
    panel.getSkipCheck()->setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (panel.isSkipChecked());

    panel.setRelease (installedVersion(), releaseWithNotes ("Line one\nLine two"));
    EXPECT_EQ (panel.getVersionLine(), "Firmware 34.00 is available. You have 33.00 installed.");
    EXPECT_EQ (panel.getReleaseNotesEditor()->getText(), "Line one\nLine two");
    EXPECT_FALSE (panel.isSkipChecked());

    panel.setRelease (installedVersion(), releaseWithNotes ({}));
    EXPECT_TRUE (panel.getReleaseNotesEditor()->getText().isEmpty()) << "empty notes leave the editor empty";
}

TEST (FirmwarePanelTest, SkinPlacesTheWidgetsAndSizesTheCheckBoxToItsText)
{
    qbFirmwarePanel panel (updaterpanelstest::KeptUpdaterSkin::get());
    EXPECT_TRUE (panel.getWantsKeyboardFocus());
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (229, 8, 610, 502));
    EXPECT_EQ (panel.getReleaseNotesEditor()->getBounds(), juce::Rectangle<int> (25, 140, 560, 262));
    EXPECT_TRUE (panel.getReleaseNotesEditor()->isReadOnly());
    EXPECT_FALSE (panel.getReleaseNotesEditor()->getWantsKeyboardFocus());

    auto* check = panel.getSkipCheck();
    EXPECT_EQ (check->getButtonText(), skipText) << "with the right single quotation mark";
    EXPECT_EQ (check->getPosition(), juce::Point<int> (25, 418));
    EXPECT_EQ (check->getHeight(), 22);
    const auto textWidth = static_cast<int> (std::ceil (panel.makeFont (false, 16.4f).getStringWidthFloat (skipText)));
    EXPECT_EQ (check->getWidth(), textWidth + 24);
    EXPECT_LT (check->getWidth(), 560) << "not the skin's width";

    ASSERT_NE (panel.getDownloadButton(), nullptr);
    ASSERT_NE (panel.getSkipButton(), nullptr);
    EXPECT_FALSE (panel.getDownloadButton()->getWantsKeyboardFocus());
    // The component is 3 pixels larger than its face on every side.
    EXPECT_EQ (panel.getSkipButton()->getBounds(), juce::Rectangle<int> (215, 453, 86, 32));
    EXPECT_EQ (panel.getDownloadButton()->getBounds(), juce::Rectangle<int> (309, 453, 86, 32));
}

TEST (FirmwarePanelTest, KeysAndButtons)
{
    qbFirmwarePanel panel (updaterpanelstest::KeptUpdaterSkin::get());
    CountingListener listener;
    panel.setListener (&listener);

    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (listener.accepted, 1) << "Return acts as Download";
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (listener.declined, 1) << "Escape acts as Cancel";
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('a')));

    panel.getDownloadButton()->triggerClick();
    panel.getSkipButton()->triggerClick();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return listener.accepted == 2 && listener.declined == 2; }));

    // Without a Cancel button Escape is not used; Return still is.
    auto skin = skinWithPanelSection ("<qbFirmwarePanel><Widget name=\"btnDownload\" text=\"Download\" bounds=\"312,456,80,26\"/>"
                                      "</qbFirmwarePanel>");
    qbFirmwarePanel bare (*skin);
    CountingListener bareListener;
    bare.setListener (&bareListener);
    EXPECT_EQ (bare.getSkipButton(), nullptr);
    EXPECT_EQ (bare.getSkipCheck(), nullptr);
    EXPECT_FALSE (bare.isSkipChecked());
    EXPECT_FALSE (bare.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (bareListener.declined, 0);
    EXPECT_TRUE (bare.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (bareListener.accepted, 1);
}

TEST (FirmwarePanelTest, PopupEscapeIsUsedWithOrWithoutACallback)
{
    juce::Component view;
    {
        qbDownloadPopup popup (&view);
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (384, 217, 300, 84));
        EXPECT_EQ (view.getParentComponent(), &popup);
        EXPECT_TRUE (popup.getWantsKeyboardFocus());
        EXPECT_FALSE (popup.isOpaque());

        EXPECT_TRUE (popup.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "no callback";
        int cancels = 0;
        popup.onCancel = [&] { ++cancels; };
        EXPECT_TRUE (popup.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (cancels, 1);
        EXPECT_FALSE (popup.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        EXPECT_EQ (cancels, 1);

        juce::Component parent;
        parent.setSize (850, 538);
        parent.addChildComponent (popup);
        EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 0, 850, 538)) << "covers its parent";
        parent.setSize (900, 600);
        EXPECT_EQ (popup.getBounds(), juce::Rectangle<int> (0, 0, 900, 600));
        parent.removeChildComponent (&popup);
    }
    EXPECT_EQ (view.getParentComponent(), nullptr) << "taken out, not deleted";
}

TEST (FirmwarePanelTest, SnapshotOfThePanelOverTheHost)
{
    updaterpanelstest::ScopedHost host;
    qbFirmwarePanel panel (updaterpanelstest::KeptUpdaterSkin::get());
    juce::String notes;
    notes << "Firmware 34.00\n\nNew\n";
    for (int i = 1; i <= 20; ++i)
        notes << "- Change " << i << ": the amplifier's presence control reaches further into the top end.\n";
    panel.setRelease (installedVersion(), releaseWithNotes (notes));
    host.host.addAndMakeVisible (panel);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return panel.isShowing(); }));

    const auto shot = testsupport::takeSnapshot (host.host, "updater-firmware-panel");
    const auto countIn = [&] (juce::Rectangle<int> r, juce::Colour c, int tolerance) {
        return shot.countPixels (r.translated (229, 8), c, tolerance);
    };
    const auto at = [&] (int x, int y) { return shot.pixelAt (229 + x, 8 + y); };

    EXPECT_TRUE (testsupport::coloursMatch (at (5, 5), updaterpanelstest::hostColour, 2)) << "the panel is transparent";
    EXPECT_GT (countIn ({ 25, 20, 560, 22 }, juce::Colour (0xffd2d2d2), 30), 80) << "heading";
    EXPECT_GT (countIn ({ 25, 58, 560, 22 }, juce::Colour (0xffd2d2d2), 30), 60) << "version line";
    EXPECT_GT (countIn ({ 25, 84, 80, 20 }, juce::Colour (0xfff47125), 30), 20) << "Important:";
    EXPECT_GT (countIn ({ 110, 84, 470, 20 }, juce::Colour (0xffaaaaaa), 30), 60) << "the warning after it";
    EXPECT_EQ (countIn ({ 25, 84, 60, 20 }, juce::Colour (0xffaaaaaa), 20), 0) << "the warning starts after Important:";
    EXPECT_GT (countIn ({ 25, 104, 560, 20 }, juce::Colour (0xffaaaaaa), 30), 60) << "second warning line";
    EXPECT_TRUE (testsupport::coloursMatch (at (30, 395), juce::Colour (0xff0c0c0c), 4)) << "notes box";
    EXPECT_GT (countIn ({ 39, 150, 400, 40 }, juce::Colour (0xffd2d2d2), 40), 40) << "notes text";
    EXPECT_GT (countIn ({ 50, 418, 300, 22 }, juce::Colour (0xffd2d2d2), 40), 40) << "check box text";
    EXPECT_TRUE (testsupport::coloursMatch (at (218 + 4, 456 + 13), juce::Colour (0xff444444), 10)) << "Cancel";
    EXPECT_TRUE (testsupport::coloursMatch (at (312 + 4, 456 + 13), juce::Colour (0xff28614c), 10)) << "Download";
    EXPECT_GT (countIn ({ 312, 456, 80, 26 }, juce::Colours::white, 40), 10) << "caption";
    // Nothing drawn right of the text column.
    EXPECT_EQ (countIn ({ 590, 15, 15, 110 }, juce::Colour (0xffaaaaaa), 40), 0);
    host.host.removeChildComponent (&panel);
}

TEST (FirmwarePanelTest, SnapshotOfThePopupAtHalfProgress)
{
    updaterpanelstest::ScopedHost host;
    QVLFirmwareUpdate catalogue (&updaterpanelstest::KeptUpdaterSkin::get(), 16, 33, 0, "33.00", nullptr);
    EXPECT_EQ (catalogue.getWidth(), 300);
    EXPECT_EQ (catalogue.getHeight(), 84);
    ASSERT_NE (catalogue.progressBar, nullptr);
    qbDownloadPopup popup (&catalogue);
    host.host.addAndMakeVisible (popup);
    catalogue.progress = 0.5;
    catalogue.timerCallback (QVLFirmwareUpdate::progressTimerId);
    catalogue.setProgressText ("Downloading firmware 34.00...");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return popup.isShowing() && catalogue.progressBar->isShowing(); }));
    // The bar takes its value on its own timer.
    testsupport::pumpUntil ([&] {
        return testsupport::takeSnapshot (host.host, "updater-download-popup").countPixels ({ 404, 261, 130, 26 }, juce::Colour (0xff09ad71), 30) > 300;
    });

    const auto shot = testsupport::takeSnapshot (host.host, "updater-download-popup");
    EXPECT_TRUE (testsupport::coloursMatch (shot.pixelAt (10, 10), updaterpanelstest::hostColour, 2)) << "the window shows around the box";
    EXPECT_TRUE (testsupport::coloursMatch (shot.pixelAt (395, 225), juce::Colours::black, 6)) << "the box";
    EXPECT_GT (shot.countPixels ({ 404, 229, 260, 24 }, juce::Colour (0xffd2d2d2), 40), 30) << "label";
    EXPECT_GT (shot.countPixels ({ 404, 261, 130, 26 }, juce::Colour (0xff09ad71), 30), 300) << "the bar's first half";
    EXPECT_EQ (shot.countPixels ({ 540, 261, 120, 26 }, juce::Colour (0xff09ad71), 40), 0) << "and not beyond";
    EXPECT_TRUE (testsupport::coloursMatch (shot.pixelAt (640, 274), juce::Colour (0xff0c0c0c), 6)) << "the empty well";
    EXPECT_FALSE (testsupport::coloursMatch (shot.pixelAt (534, 310), updaterpanelstest::hostColour, 2)) << "shadow below the box";
    host.host.removeChildComponent (&popup);
}
}
