// Start-up from the resource archive: a skin that does not load, a layout
// document that fails, tooltips, and the look-and-feel becoming the default.
// The skin and layout documents are parsed on worker threads while the skin's
// resources load: what they hold and what fails is there, and said, where
// start-up used to read them, before the main window opens.
#include "MainWindowFixture.h"

#include "model/EffectIdentifiers.h"
#include "model/K3EffectLayoutManager.h"
#include "model/LayoutDocuments.h"
#include "platform/StartupTrace.h"
#include "widgets/QvlLookAndFeel.h"
#include "skin/K3SkinManager.h"
#include "skin/SkinTestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace applicationstarttest
{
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

// Records each message with whether the main window was shown when the
// message was, and passes it on to the messages installed before.
class WindowStateAtMessages final : public UserMessages
{
public:
    explicit WindowStateAtMessages (TarqonEditApplication& appIn) : app (appIn), previous (&UserMessages::get())
    {
        UserMessages::setInstance (this);
    }
    ~WindowStateAtMessages() override { UserMessages::setInstance (previous); }

    void showMessage (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override
    {
        shown.push_back ({ text, windowShown(), juce::MessageManager::existsAndIsCurrentThread() });
        previous->showMessage (icon, title, text, button);
    }
    void showMessageAsync (Icon icon, const juce::String& title, const juce::String& text, const juce::String& button) override
    {
        shown.push_back ({ "async: " + text, windowShown(), juce::MessageManager::existsAndIsCurrentThread() });
        previous->showMessageAsync (icon, title, text, button);
    }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& o, const juce::String& c) override
    {
        return previous->askOkCancel (i, t, x, o, c);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& y, const juce::String& n,
                        const juce::String& c) override
    {
        return previous->askYesNoCancel (i, t, x, y, n, c);
    }

    struct Shown
    {
        juce::String text;
        bool windowShown;
        bool onMessageThread;
    };
    std::vector<Shown> shown;

private:
    bool windowShown() const
    {
        auto* window = app.getMainWindow();
        return window != nullptr && window->isVisible();
    }

    TarqonEditApplication& app;
    UserMessages* previous;
};

// The number of controls every layout holds.
int countControls (const EffectLayoutManager& model)
{
    int count = 0;
    for (int i = 0; i < model.getNumLayouts(); ++i)
        for (auto* variant : model.getLayout (i)->variants)
        {
            count += variant->variantControls.size();
            for (auto* page : variant->pages)
            {
                count += page->pageControls.size() + page->parameterControls.size() + page->mixerControls.size();
                for (auto* table : page->tables)
                    count += table->controls.size();
            }
        }
    return count;
}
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

TEST_F (ApplicationStartTest, ASkinDocumentThatDoesNotLoadEndsTheStartWithItsMessage)
{
    // The document is parsed on a worker while the resources load; each way
    // of failing still ends the start with the one message, and no window.
    struct Case
    {
        const char* what;
        std::vector<skintest::Entry> replacements;
    };
    const Case cases[] = {
        { "another engine version",
          { { "__components.xml", skintest::textBytes (skintest::skinText ("skinEngineVersion=\"3.0\" skin=\"resources.zip\"")) } } },
        { "not well-formed", { { "__components.xml", skintest::textBytes ("<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"><A>") } } },
        { "empty", { { "__components.xml", juce::MemoryBlock() } } },
        { "another root", { { "__components.xml", skintest::textBytes ("<NOTSKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"/>") } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        makeApplication();
        prompts.clearShown();
        quitRequests = 0;
        auto archive = archiveWith (c.replacements);

        EXPECT_FALSE (app->get().startUp (*archive->zip));
        EXPECT_TRUE (app->get().wasStartRefused());
        EXPECT_EQ (app->get().getMainWindow(), nullptr);
        EXPECT_EQ (quitRequests, 1);
        EXPECT_FALSE (app->get().getSkinManager()->isLoaded());
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 1u);
        EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::message);
        EXPECT_EQ (shown[0].text, "Unable to load application resources.");

        app->get().shutdown();
        app.reset();
    }
}

TEST_F (ApplicationStartTest, FailedLayoutDocumentsAreReportedInOrderBeforeTheWindowOpens)
{
    makeApplication();
    // Two documents fail, one by its content and one that does not parse;
    // the archive order is not the loading order.
    auto archive = archiveWith ({ { "__amp_layout_v28p09.xml", skintest::textBytes ("<CONFIG name=\"Tarqon-Edit III\"") },
                                  { "__block_layout.xml",
                                    skintest::textBytes ("<CONFIG name=\"Other\" version=\"1\"/>") } });

    WindowStateAtMessages messages (app->get());
    ASSERT_TRUE (app->get().startUp (*archive->zip));
    ASSERT_NE (app->get().getMainWindow(), nullptr);

    // Both were shown while start-up ran, on the message thread, in loading
    // order, and waited for before the window was shown.
    ASSERT_EQ (messages.shown.size(), 2u);
    EXPECT_EQ (messages.shown[0].text, "There was an error while trying to load the effect layouts: "
                                       "__block_layout.xml: Invalid application name.");
    EXPECT_EQ (messages.shown[1].text, "There was an error while trying to load the effect layouts: "
                                       "__amp_layout_v28p09.xml: ");
    for (const auto& shown : messages.shown)
    {
        EXPECT_FALSE (shown.windowShown) << shown.text;
        EXPECT_TRUE (shown.onMessageThread) << shown.text;
    }
    for (const auto& shown : prompts.getShown())
        EXPECT_EQ (shown.kind, ScriptedUserPrompts::Kind::message) << shown.text;

    // The other three documents are in the model: the amp layout with its
    // first three firmware ranges, no block layout of the first document.
    auto* layouts = app->get().getLayoutManager();
    EXPECT_EQ (layouts->findLayoutForType (BlockType::reverb), nullptr);
    auto* amp = layouts->findLayoutForType (BlockType::amp);
    ASSERT_NE (amp, nullptr);
    EXPECT_EQ (amp->variants.size(), 3);
}

TEST_F (ApplicationStartTest, TheLayoutsReadAheadAreInTheModelWhenTheWindowOpens)
{
    // What the editor reads when it first shows a block is in the model
    // once start-up has returned, without the message loop having run: the
    // same layouts as reading the documents in turn gives.
    startApplication();
    auto* layouts = app->get().getLayoutManager();
    ASSERT_NE (layouts, nullptr);

    K3EffectLayoutManager inTurn;
    auto archive = EmbeddedArchives::openAppArchive();
    ASSERT_NE (archive, nullptr);
    ASSERT_EQ (LayoutDocuments::loadInto (inTurn, *archive), 5);

    EXPECT_EQ (layouts->getNumLayouts(), inTurn.getNumLayouts());
    EXPECT_EQ (countControls (*layouts), countControls (inTurn));
    EXPECT_GT (countControls (*layouts), 3000);
    for (int blockType : { BlockType::amp, BlockType::reverb, BlockType::delay })
    {
        SCOPED_TRACE (blockType);
        auto* shown = layouts->findLayoutForType (blockType);
        auto* expected = inTurn.findLayoutForType (blockType);
        ASSERT_NE (shown, nullptr);
        ASSERT_NE (expected, nullptr);
        EXPECT_EQ (shown->variants.size(), expected->variants.size());
    }
    EXPECT_EQ (layouts->getBlockTypeNames().size(), inTurn.getBlockTypeNames().size());
    EXPECT_TRUE (promptTexts().isEmpty()) << promptTexts().joinIntoString ("|");
}

TEST_F (ApplicationStartTest, TheBlockEditorMadeWithTheWindowReadsTheLayoutsReadAhead)
{
    // The layouts may still be read while the main window is made: the block
    // editor, made with it, names its page layouts by the layouts' names, so
    // it is made only once the model is filled. Each page layout of the skin
    // then has its own layout's id (read too early, every name would give no
    // id and only the first page layout would be kept). The start-up trace
    // shows the order on the message thread, however fast the reading ends.
    StartupTrace::clear();
    StartupTrace::setEnabled (true);
    startApplication();
    const auto trace = StartupTrace::describe();
    StartupTrace::setEnabled (false);
    StartupTrace::clear();
    auto startOf = [&trace] (const juce::String& step)
    {
        for (const auto& line : trace)
            if (line.startsWith ("trace " + step + " thread=main"))
                return line.fromFirstOccurrenceOf (" at=", false, false).upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        ADD_FAILURE() << "no " << step << " in " << trace.joinIntoString ("\n");
        return 0.0;
    };
    EXPECT_LE (startOf ("startup.waitLayouts"), startOf ("panel.effectEditor"));
    EXPECT_LT (startOf ("panel.effectEditor"), startOf ("mainwindow.setVisible"));

    auto* layouts = app->get().getLayoutManager();
    ASSERT_NE (layouts, nullptr);
    auto* pageLayouts = app->get().getSkinManager()->getRootElement()->getChildByName ("PageLayouts");
    ASSERT_NE (pageLayouts, nullptr);

    int checked = 0;
    for (auto* element : pageLayouts->getChildWithTagNameIterator ("PageLayout"))
    {
        const auto name = element->getStringAttribute ("name");
        SCOPED_TRACE (name);
        const auto id = EffectLayoutManager::lookupIdOfName (layouts->getLayoutNames(), name);
        if (id <= 0)
            continue;
        auto* pageLayout = layouts->findPageLayout (id);
        ASSERT_NE (pageLayout, nullptr);
        EXPECT_EQ (pageLayout->layoutId, id);
        ++checked;
    }
    EXPECT_GT (checked, 10);
}

TEST_F (ApplicationStartTest, TheSkinThePreloadReadIsTheSkinOfOnePassOverTheArchive)
{
    // The program's start takes the skin from its preload (documents and
    // resources read on workers): the editor's skin is what reading the
    // archive in one pass gives.
    startApplication();
    auto* skin = app->get().getSkinManager();
    ASSERT_NE (skin, nullptr);
    ASSERT_TRUE (skin->isLoaded());

    SkinManager onePass;
    ASSERT_TRUE (skintest::loadShippedSkin (onePass));

    EXPECT_TRUE (skin->getRootElement()->isEquivalentTo (onePass.getRootElement(), false));
    EXPECT_EQ (skin->getNumImages(), onePass.getNumImages());
    EXPECT_EQ (skin->getNumDrawables(), onePass.getNumDrawables());
    EXPECT_EQ (skin->getNumTypefaces(), onePass.getNumTypefaces());
    EXPECT_GT (skin->getNumImages(), 50);
    EXPECT_GT (skin->getNumTypefaces(), 4);
    for (const auto* name : { "Fonts/Roboto-Bold.ttf", "_fdit_italic.stf" })
        EXPECT_NE (skin->findTypeface (name), nullptr) << name;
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
} // namespace applicationstarttest
