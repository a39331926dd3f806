#include <gtest/gtest.h>

#include "base/XmlPropertiesFile.h"
#include "platform/Launcher.h"
#include "platform/WebAccess.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"

namespace firmwarechecktest
{
namespace
{
const juce::String feedUrl ("https://quorvel.example.com/rss/firmware/firmware.xml");

juce::String feedFor (int model, int major, int revision, bool compatibility, bool eol)
{
    return "<rss><PRODUCT modelID=\"" + juce::String (model) + "\" name=\"Unit\"><VERSION major=\"" + juce::String (major)
           + "\" revision=\"" + juce::String (revision) + "\" compatibility=\"" + (compatibility ? "true" : "false")
           + "\" eol=\"" + (eol ? "true" : "false") + "\"/></PRODUCT></rss>";
}

struct CompareCase
{
    const char* name;
    uint8_t model;
    uint32_t installedMajor, installedRevision;   // the major as the unit reports it, beta bit included
    int major, revision;
    bool compatibility, eol;
    int code;
};
}

TEST (FirmwareCheckTest, ComparisonTable)
{
    const CompareCase cases[] = {
        { "higher major, compatible", 16, 33, 0, 34, 0, true, false, 1 },
        { "higher major, by hand", 16, 33, 0, 34, 0, false, false, 3 },
        { "higher revision", 16, 33, 4, 33, 5, true, false, 1 },
        { "higher revision, by hand", 16, 33, 4, 33, 5, false, false, 3 },
        { "lower major, higher revision", 16, 33, 4, 32, 90, true, false, 0 },
        { "the same number", 16, 33, 4, 33, 4, true, false, 0 },
        { "the same number over a beta", 16, 0x40 | 33, 4, 33, 4, true, false, 1 },
        { "the same number over a beta, by hand", 16, 0x40 | 33, 4, 33, 4, false, false, 3 },
        { "beta cleared for model 17", 17, 0x40 | 33, 4, 33, 4, true, false, 1 },
        { "beta cleared for model 18", 18, 0x40 | 33, 4, 33, 4, true, false, 1 },
        { "beta cleared for model 20", 20, 0x40 | 33, 4, 33, 4, true, false, 1 },
        // Model 21 keeps the bit: its major reads 97, above the release.
        { "model 21 keeps the bit", 21, 0x40 | 33, 4, 33, 4, true, false, 0 },
        { "model 21, a release above the raw major", 21, 0x40 | 33, 4, 98, 0, true, false, 1 },
        { "an older beta, a newer release", 16, 0x40 | 33, 4, 34, 0, true, false, 1 },
        { "end of life, not newer: 2 (no skin, no notice)", 16, 33, 4, 33, 4, true, true, 2 },
        { "end of life, newer: 1", 16, 33, 4, 33, 9, true, true, 1 },
        { "end of life, newer by hand: 3", 16, 33, 4, 35, 0, false, true, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScriptedWebAccess web;
        const ScopedWebAccess scoped (web);
        web.script (feedUrl, ScriptedWebAccess::Answer::text (feedFor (c.model, c.major, c.revision, c.compatibility, c.eol)));

        QVLFirmwareUpdate catalogue (nullptr, c.model, c.installedMajor, c.installedRevision, "installed", nullptr);
        FirmwareReleaseInfo copy;
        EXPECT_EQ (catalogue.checkForUpdate (&copy), c.code);
        EXPECT_EQ (copy.version.major, static_cast<uint32_t> (c.major)) << "the copy follows in every case";
        EXPECT_EQ (catalogue.release.version.revision, static_cast<uint32_t> (c.revision));
        EXPECT_EQ (catalogue.getInfoDialog(), nullptr);
    }
}

TEST (FirmwareCheckTest, NoFeedOrSkippedCheckGivesZero)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    {
        QVLFirmwareUpdate catalogue (nullptr, 16, 33, 0, "33.00", nullptr);
        EXPECT_EQ (catalogue.checkForUpdate (nullptr), 0) << "no feed";
    }

    web.script (feedUrl, ScriptedWebAccess::Answer::text (feedFor (16, 40, 0, true, false)));
    testsupport::TempHome home;
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    XmlPropertiesFile settings (home.getRoot().getChildFile ("Quorvel-Bot.settings"), options);
    settings.setValue ("FIRMWARE_UPDATE_SKIP_CHECK", true);
    QVLFirmwareUpdate catalogue (nullptr, 16, 33, 0, "33.00", &settings);
    EXPECT_TRUE (catalogue.skipCheck);
    EXPECT_EQ (catalogue.checkForUpdate (nullptr), 0);
    EXPECT_EQ (web.countRequests (feedUrl), 1) << "the skipped check reads no feed";
}

TEST (FirmwareCheckTest, SettingsFolderFallsBackToTheProfileFolder)
{
    testsupport::TempHome home;
    juce::PropertiesFile::Options options;
    options.millisecondsBeforeSaving = -1;
    XmlPropertiesFile settings (home.getRoot().getChildFile ("Quorvel-Bot.settings"), options);

    for (const auto& given : { juce::String(), home.getRoot().getChildFile ("gone").getFullPathName(), juce::String ("relative/path") })
    {
        SCOPED_TRACE (given);
        settings.setValue ("FIRMWARE_UPDATE_DIR", given);
        QVLFirmwareUpdate catalogue (nullptr, 16, 33, 0, "33.00", &settings);
        EXPECT_EQ (catalogue.firmwareFolder, Folders::get().getHomeFolder());
        EXPECT_EQ (settings.getValue ("FIRMWARE_UPDATE_DIR"), Folders::get().getHomeFolder().getFullPathName());
        EXPECT_FALSE (catalogue.skipCheck);
    }

    const auto existing = home.getRoot().getChildFile ("Firmware");
    ASSERT_TRUE (existing.createDirectory());
    settings.setValue ("FIRMWARE_UPDATE_DIR", existing.getFullPathName());
    QVLFirmwareUpdate catalogue (nullptr, 16, 33, 0, "33.00", &settings);
    EXPECT_EQ (catalogue.firmwareFolder, existing);
}

TEST (FirmwareCheckTest, ReleaseVersionText)
{
    QVLFirmwareUpdate catalogue (nullptr, 16, 33, 0, "33.00", nullptr);
    catalogue.release.modelId = 16;
    catalogue.release.version = { 34, 5, false };
    juce::String text;
    uint32_t major = 0, revision = 0;
    catalogue.getReleaseVersion (text, major, revision);
    EXPECT_EQ (text, "34.05");
    EXPECT_EQ (major, 34u);
    EXPECT_EQ (revision, 5u);
}

TEST (FirmwareCheckTest, EndOfLifeNoticeShowsTheFinalVersionWithOkCentred)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    auto feed = feedFor (16, 33, 4, true, true).replace ("eol=\"true\"/>", "eol=\"true\"><RELEASENOTES url=\"https://quorvel.example.com/notes.txt\"/></VERSION>");
    web.script (feedUrl, ScriptedWebAccess::Answer::text (feed));
    web.script ("https://quorvel.example.com/notes.txt", ScriptedWebAccess::Answer::text ("Firmware 33.04\n\n- The last changes for this unit."));
    RecordingLauncher launcher;
    const ScopedLauncher scopedLauncher (launcher);

    updaterpanelstest::ScopedHost host;
    QVLFirmwareUpdate catalogue (&updaterpanelstest::KeptUpdaterSkin::get(), 16, 33, 4, "33.04", nullptr);
    host.host.addChildComponent (catalogue);
    auto* notice = catalogue.getInfoDialog();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (notice->getName(), "Update Info");
    EXPECT_EQ (notice->getWidth(), 550);
    EXPECT_EQ (notice->getHeight(), 440);
    ASSERT_NE (catalogue.btnOkay, nullptr);
    ASSERT_NE (catalogue.btnCancel, nullptr);
    ASSERT_NE (catalogue.infoLabel, nullptr);
    ASSERT_NE (catalogue.additionalInfoLinkLabel, nullptr);
    EXPECT_FALSE (catalogue.btnOkay->isEnabled()) << "built disabled";

    bool seen = false;
    updaterpanelstest::whenModal ([&] (juce::Component& modal) {
        auto* window = dynamic_cast<juce::DialogWindow*> (&modal);
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), "Firmware Update");
        EXPECT_EQ (window->getContentComponent(), notice);
        EXPECT_EQ (catalogue.infoLabel->getText(), "33.04 is the final firmware version. No future updates are planned.");
        EXPECT_EQ (catalogue.btnOkay->getBounds().getCentreX(), 275) << "OK centred";
        EXPECT_FALSE (catalogue.btnCancel->isVisible());
        EXPECT_TRUE (catalogue.btnOkay->isEnabled());
        EXPECT_FLOAT_EQ (catalogue.btnOkay->getAlpha(), 1.0f);
        EXPECT_EQ (catalogue.additionalInfoLinkLabel->getText(), "quorvel.example.com/support");
        EXPECT_EQ (catalogue.infoNotes->getText(), "Firmware 33.04\n\n- The last changes for this unit.");
        // The notes are drawn in the updater's regular face, not the editor's.
        EXPECT_EQ (catalogue.infoNotes->getFont().getTypefacePtr(),
                   updaterpanelstest::KeptUpdaterSkin::get().getTypeface ("Fonts/Roboto-Regular.ttf"));
        testsupport::takeSnapshot (*notice, "firmware-end-of-life-notice", juce::Colour (0xffd3d3d3));
        seen = true;
        catalogue.btnOkay->triggerClick();
    });
    EXPECT_EQ (catalogue.checkForUpdate (nullptr), 2);
    EXPECT_TRUE (seen);

    // The link opens the support page.
    testsupport::WidgetWindow window (*notice);
    window.click (*catalogue.additionalInfoLinkLabel, { 10, 8 });
    const auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].target, "https://quorvel.example.com/support");
}

TEST (FirmwareCheckTest, NewerEndOfLifeReleaseShowsNoNotice)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    web.script (feedUrl, ScriptedWebAccess::Answer::text (feedFor (16, 34, 0, true, true)));
    updaterpanelstest::ScopedHost host;
    QVLFirmwareUpdate catalogue (&updaterpanelstest::KeptUpdaterSkin::get(), 16, 33, 4, "33.04", nullptr);
    // A modal loop here would hang the test; the check returns at once.
    EXPECT_EQ (catalogue.checkForUpdate (nullptr), 1);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}
}
