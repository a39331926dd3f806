// Start-up from the resource archive: a skin that does not load, a layout
// document that fails, tooltips, and the look-and-feel becoming the default.
#include "MainWindowFixture.h"

#include "model/K3EffectLayoutManager.h"
#include "widgets/QvlLookAndFeel.h"
#include "skin/K3SkinManager.h"
#include "skin/SkinTestSupport.h"

using apptest::MainWindowFixture;

namespace
{
// The embedded archive with some entries replaced.
std::unique_ptr<skintest::MemoryArchive> archiveWith (const std::vector<skintest::Entry>& replacements)
{
    auto embedded = EmbeddedArchives::openAppArchive();
    std::vector<skintest::Entry> entries;
    for (int i = 0; i < embedded->getNumEntries(); ++i)
    {
        const auto name = embedded->getEntry (i)->filename;
        bool replaced = false;
        for (const auto& r : replacements)
            replaced = replaced || r.first == name;
        if (replaced)
            continue;
        juce::MemoryBlock bytes;
        EmbeddedArchives::readEntry (*embedded, name, bytes);
        entries.emplace_back (name, bytes);
    }
    for (const auto& r : replacements)
        entries.push_back (r);
    return std::make_unique<skintest::MemoryArchive> (entries);
}

class ApplicationStartTest : public MainWindowFixture
{
};
}

TEST_F (ApplicationStartTest, ASkinOfAnotherEngineVersionEndsTheStartWithItsMessage)
{
    makeApplication();
    auto archive = archiveWith ({ { "__components.xml",
                                    skintest::textBytes (skintest::skinText ("skinEngineVersion=\"3.0\" skin=\"resources.zip\"")) } });

    EXPECT_FALSE (app->get().startUp (*archive->zip));
    EXPECT_TRUE (app->get().wasStartRefused());
    EXPECT_EQ (app->get().getMainWindow(), nullptr);
    EXPECT_EQ (quitRequests, 1);

    // Shown and waited for (not left to a message loop that never runs).
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, "Unable to load application resources.");
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), &app->get().getQvlLookAndFeel());

    // Shut-down still saves the settings.
    settings()->knobContrast = 2;
    app->get().shutdown();
    K3GlobalConfiguration reloaded;
    reloaded.load();
    EXPECT_EQ (reloaded.knobContrast, 2);
    app.reset();
}

TEST_F (ApplicationStartTest, ALayoutDocumentThatFailsIsReportedAndStartUpGoesOn)
{
    makeApplication();
    auto archive = archiveWith ({ { "__amp_layout.xml",
                                    skintest::textBytes ("<CONFIG name=\"Tarqon-Edit III\"><Device model=\"16\" majorVersion=\"3\"/></CONFIG>") } });

    EXPECT_TRUE (app->get().startUp (*archive->zip));
    EXPECT_NE (app->get().getMainWindow(), nullptr);
    EXPECT_EQ (quitRequests, 0);
    EXPECT_EQ (promptTexts(), juce::StringArray ("There was an error while trying to load the effect layouts: "
                                                 "__amp_layout.xml: Invalid application version."));
}

TEST_F (ApplicationStartTest, TheSkinnedLookAndFeelBecomesTheDefault)
{
    startApplication();
    auto& lookAndFeel = app->get().getQvlLookAndFeel();
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &lookAndFeel);
    EXPECT_EQ (&window().getLookAndFeel(), &lookAndFeel);
    EXPECT_TRUE (app->get().getSkinManager()->isLoaded());
    EXPECT_EQ (lookAndFeel.getSkin(), static_cast<SkinManager*> (app->get().getSkinManager()));
    EXPECT_EQ (app->get().getDeviceManager()->getNumSupportedModels(), 1);
    EXPECT_TRUE (promptTexts().isEmpty()) << promptTexts().joinIntoString ("|");
}

TEST_F (ApplicationStartTest, TooltipsFollowTheSettingWithTheirDelay)
{
    makeApplication();
    settings()->showTooltips = false;
    saveSettings();
    startApplication();
    EXPECT_EQ (app->get().getTooltipWindow(), nullptr);

    window().setTooltipsEnabled (true);
    auto* tooltips = app->get().getTooltipWindow();
    ASSERT_NE (tooltips, nullptr);
    EXPECT_EQ (tooltips->getDelayMs(), 1250);
    window().setTooltipsEnabled (true);
    EXPECT_EQ (app->get().getTooltipWindow(), tooltips);

    window().setTooltipsEnabled (false);
    EXPECT_EQ (app->get().getTooltipWindow(), nullptr);
}

TEST_F (ApplicationStartTest, TooltipsAreOnWhenTheSettingIs)
{
    startApplication();
    ASSERT_NE (app->get().getTooltipWindow(), nullptr);
    EXPECT_EQ (app->get().getTooltipWindow()->getDelayMs(), 1250);
}

TEST_F (ApplicationStartTest, QuittingAsksTheWindowFirst)
{
    startApplication();
    app->get().systemRequestedQuit();
    EXPECT_EQ (quitRequests, 1);
    // The window stored what it keeps, and gave the title-bar buttons back.
    EXPECT_TRUE (settings()->mainWindowState.isNotEmpty());
    auto* pause = app->get().getQvlLookAndFeel().getPauseButton();
    ASSERT_NE (pause, nullptr);
    EXPECT_EQ (pause->getParentComponent(), nullptr);
}
