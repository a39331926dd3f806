#include <gtest/gtest.h>

#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/PreviewPlayer.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/ModelRow.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "platform/Folders.h"
#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace modelrowtest
{
using testsupport::drainMessages;
using testsupport::pumpUntil;

t3k::Model makeModel (int id, const juce::String& name, const juce::String& url, const juce::String& size = {},
                      const juce::String& architecture = {})
{
    t3k::Model m;
    m.id = id;
    m.name = name;
    m.model_url = url;
    m.size = size;
    m.architecture_version = architecture;
    return m;
}

t3k::Tone makeTone (const juce::String& format)
{
    t3k::Tone t;
    t.id = 77;
    t.title = "Tone";
    t.format = format;
    return t;
}

// A component around the rows that takes NAM models over, or refuses them.
struct InstallerHost : juce::Component,
                       ui::ModelInstaller
{
    bool installModel (const t3k::Model& model, const t3k::Tone&, const juce::MemoryBlock& data) override
    {
        ++calls;
        installedId = model.id;
        received = data;
        return accept;
    }

    bool accept = true;
    int calls = 0;
    int installedId = 0;
    juce::MemoryBlock received;
};

juce::MemoryBlock readAll (const juce::File& f)
{
    juce::MemoryBlock m;
    f.loadFileAsData (m);
    return m;
}

//==============================================================================
TEST (ModelRowView, FactsLine)
{
    const auto sep = ui::theme::separator;
    struct Case
    {
        juce::String size, architecture, url, format, facts;
    };
    const Case cases[] = {
        { "standard", "2", "https://a.example/m/crunch.nam", "nam", "standard" + sep + "A2" + sep + "NAM" },
        { "custom", "", "https://a.example/m/crunch", "nam", "NAM" },
        { "custom", "", "https://a.example/m/crunch", "ir", "IR" },
        { "", "1", "https://a.example/m/x.wav", "ir", "A1" + sep + "WAV" },
        { "feather", "", "https://a.example/m.v2/file", "aida-x", "feather" + sep + "AIDA-X" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.facts);
        const auto model = makeModel (1, "m", c.url, c.size, c.architecture);
        EXPECT_EQ (ui::ModelRow::factsText (model, makeTone (c.format)), c.facts);
        ui::ModelRow row (model, makeTone (c.format), true);
        EXPECT_EQ (row.factsLabel.getText(), c.facts);
        EXPECT_EQ (row.nameLabel.getText(), "m");
    }
}

TEST (ModelRowView, SuggestedFileIsOneLegalNameInDocuments)
{
    testsupport::TempHome home;
    const auto documents = Folders::get().getDocumentsFolder();
    struct Case
    {
        juce::String name, url, file;
    };
    const Case cases[] = {
        { "Crunch #2 (Bright)", "https://a.example/files/crunch.nam", "Crunch 2 Bright.nam" },
        { "Clean", "https://a.example/files/clean", "Clean" },
        { "../../etc/passwd", "https://a.example/files/x.nam", "etcpasswd.nam" },
        { "  ###  ", "https://a.example/files/x.nam", "model.nam" },
        { "", "https://a.example/files/x.json", "model.json" },
        { "Dots.in.name", "https://a.example/files/x.n%2F..", "Dotsinname" },
        { "Ext", "https://a.example/files/x.nam;rm -rf", "Ext" },
        { "Long ext", "https://a.example/files/x.abcdefghijklm", "Long ext" },
        { "Twelve", "https://a.example/files/x.abcdefghijkl", "Twelve.abcdefghijkl" },
        { "Dot end", "https://a.example/files/x.", "Dot end" },
        { "Under_score-dash", "https://a.example/files/a/b/c.NAM", "Under_score-dash.NAM" },
        { juce::String::repeatedString ("a", 400), "https://a.example/x.nam", juce::String::repeatedString ("a", 120) + ".nam" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name + " " + c.url);
        ui::ModelRow row (makeModel (3, c.name, c.url), makeTone ("nam"), true);
        const auto file = row.suggestedFile();
        EXPECT_EQ (file.getFileName(), c.file);
        EXPECT_EQ (file.getParentDirectory(), documents);
    }
}

TEST (ModelRowView, LayoutWithAndWithoutTheDownloadButton)
{
    const auto model = makeModel (3, "Row", "https://a.example/x.nam", "standard", "2");
    ui::ModelRow row (model, makeTone ("nam"), true);
    row.setSize (500, 56);
    EXPECT_FALSE (row.previewButton.isVisible());
    EXPECT_FALSE (row.previewButton.isEnabled());
    EXPECT_EQ (row.previewButton.getTooltip(), "NAM tones can't be previewed");
    EXPECT_EQ (row.downloadButton.getBounds(), juce::Rectangle<int> (392, 13, 96, 30));
    EXPECT_EQ (row.nameLabel.getBounds(), juce::Rectangle<int> (12, 10, 368, 18));
    EXPECT_EQ (row.factsLabel.getBounds(), juce::Rectangle<int> (12, 28, 368, 18));
    EXPECT_EQ (row.previewKey(), "model-3");

    ui::ModelRow plain (model, makeTone ("nam"), false);
    plain.setSize (500, 56);
    EXPECT_FALSE (plain.downloadButton.isVisible());
    EXPECT_EQ (plain.nameLabel.getBounds(), juce::Rectangle<int> (12, 10, 476, 18));
    EXPECT_EQ (plain.factsLabel.getBounds(), juce::Rectangle<int> (12, 28, 476, 18));

    // Narrower than the button: nothing goes below zero.
    row.setSize (60, 20);
    EXPECT_EQ (row.nameLabel.getWidth(), 0);
    EXPECT_GE (row.factsLabel.getHeight(), 0);
}

//==============================================================================
class ModelRowPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lf);
        player.stop();
        player.statusText.clear();
        player.statusKey.clear();
        player.playing = false;
        drainMessages();
    }

    void TearDown() override
    {
        player.stop();
        player.statusText.clear();
        player.statusKey.clear();
        drainMessages();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    ui::ThemeLookAndFeel lf;
    t3k::audio::PreviewPlayer& player = t3k::audio::PreviewPlayer::getInstance();
};

TEST_F (ModelRowPreview, TheStatusTextIsPassedOnOncePerNewText)
{
    ui::ModelRow row (makeModel (41, "Preview", "https://a.example/x.nam"), makeTone ("nam"), true);
    ui::ModelRow other (makeModel (42, "Other", "https://a.example/y.nam"), makeTone ("nam"), true);
    juce::StringArray messages, otherMessages;
    row.onError = [&] (const juce::String& m) { messages.add (m); };
    other.onError = [&] (const juce::String& m) { otherMessages.add (m); };

    row.previewClicked();
    ASSERT_TRUE (pumpUntil ([&] { return messages.size() == 1; }));
    drainMessages();
    EXPECT_EQ (messages, juce::StringArray ("Previews are not available in this build."));
    EXPECT_EQ (player.requestedKey, "model-41");

    // The same text again is not passed on; another text is; the first
    // text after it again.
    row.previewClicked();
    drainMessages();
    EXPECT_EQ (messages.size(), 1);
    player.statusText = "Preview stopped.";
    player.sendChangeMessage();
    ASSERT_TRUE (pumpUntil ([&] { return messages.size() == 2; }));
    row.previewClicked();
    ASSERT_TRUE (pumpUntil ([&] { return messages.size() == 3; }));
    drainMessages();
    EXPECT_EQ (messages[1], "Preview stopped.");
    EXPECT_EQ (messages[2], "Previews are not available in this build.");
    // A status for another key reaches no other row.
    EXPECT_TRUE (otherMessages.isEmpty());
}

TEST_F (ModelRowPreview, ButtonAndProgressFollowThePlayer)
{
    ui::ModelRow row (makeModel (43, "Preview", "https://a.example/x.nam"), makeTone ("nam"), true);
    row.setSize (400, 56);
    const auto play = juce::String::charToString (0xE004), pause = juce::String::charToString (0xE005);
    EXPECT_EQ (row.previewButton.getButtonText(), play);

    struct Case
    {
        juce::String current, loading;
        bool playing;
        double progress;
        juce::String text;
        bool toggled;
        double shown;
    };
    const Case cases[] = {
        { "model-43", "", true, 0.5, pause, true, 0.5 },
        { "model-43", "", false, 0.25, play, false, 0.25 },
        { "model-9", "", true, 0.7, play, false, 0.0 },
        { "", "model-43", false, 0.0, juce::String::charToString (0x2026), false, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current + "/" + c.loading);
        player.currentKey = c.current;
        player.loadingKey = c.loading;
        player.playing = c.playing;
        player.progress = c.progress;
        player.sendChangeMessage();
        ASSERT_TRUE (pumpUntil ([&] { return row.previewButton.getButtonText() == c.text && row.getPreviewProgress() == c.shown; }));
        EXPECT_EQ (row.previewButton.getToggleState(), c.toggled);
    }

    // The progress bar along the bottom edge over the muted track.
    player.currentKey = "model-43";
    player.loadingKey.clear();
    player.playing = true;
    player.progress = 0.5;
    player.sendChangeMessage();
    ASSERT_TRUE (pumpUntil ([&] { return row.getPreviewProgress() == 0.5; }));
    const auto shot = testsupport::takeSnapshot (row, "model-row-preview-progress", ui::theme::background);
    EXPECT_TRUE (shot.hasColourAt (100, 54, ui::theme::accent, 12));
    EXPECT_TRUE (shot.hasColourAt (300, 54, ui::theme::surfaceMuted, 12));
    EXPECT_TRUE (shot.hasColourAt (200, 0, ui::theme::border, 40));
}

//==============================================================================
// Rows against the simulated model service, through the real client, with
// scripted save dialogs.
class ModelRowDownload : public testsupport::ModelServiceTest
{
protected:
    void SetUp() override
    {
        testsupport::ModelServiceTest::SetUp();
        prompts = std::make_unique<ScriptedUserPrompts>();
        scopedPrompts = std::make_unique<ScopedUserPrompts> (*prompts);
        documents = Folders::get().getDocumentsFolder();
        ASSERT_TRUE (documents.createDirectory());
    }

    void TearDown() override
    {
        scopedPrompts.reset();
        testsupport::ModelServiceTest::TearDown();
    }

    // A tone of the service with its models, as the detail screen gets it.
    t3k::ToneWithModels loadTone (int index, const juce::String& format = "nam")
    {
        const int id = service->getToneIds()[(size_t) index];
        service->setToneFormat (id, format);
        const auto result = testsupport::awaitResult<t3k::ToneWithModels> (
            [&] (auto callback) { client->getToneWithModels (testsupport::groupFor (*client), id, callback); });
        EXPECT_TRUE (result.ok);
        EXPECT_FALSE (result.value->models.empty());
        return *result.value;
    }

    // The row inside a component inside the host, so the installer is found
    // above the parent.
    std::unique_ptr<ui::ModelRow> makeRow (const t3k::ToneWithModels& tone, juce::Component* host)
    {
        auto row = std::make_unique<ui::ModelRow> (tone.models.front(), tone.tone, true);
        row->onError = [this] (const juce::String& m) { messages.add (m); };
        row->setSize (500, 56);
        if (host != nullptr)
        {
            host->addAndMakeVisible (middle);
            middle.addAndMakeVisible (*row);
        }
        return row;
    }

    juce::String modelPath (const t3k::Model& model) const { return "/files/models/" + juce::String (model.id) + ".nam"; }

    int savePromptsShown() const
    {
        int n = 0;
        for (const auto& s : prompts->getShown())
            n += s.kind == ScriptedUserPrompts::Kind::saveFile ? 1 : 0;
        return n;
    }

    bool waitIdle (ui::ModelRow& row)
    {
        const bool idle = pumpUntil ([&] { return ! row.isBusy(); }, 20000);
        drainMessages();
        return idle;
    }

    std::unique_ptr<ScriptedUserPrompts> prompts;
    std::unique_ptr<ScopedUserPrompts> scopedPrompts;
    juce::File documents;
    juce::Component middle;
    juce::StringArray messages;
};

TEST_F (ModelRowDownload, ANamModelGoesToTheInstallerWithoutADialog)
{
    const auto tone = loadTone (0);
    InstallerHost host;
    auto row = makeRow (tone, &host);
    server().clearLog();

    row->downloadClicked();
    EXPECT_TRUE (row->isBusy());
    ASSERT_TRUE (pumpUntil ([&] { return host.calls == 1 && ! row->isBusy(); }, 20000));
    drainMessages();

    EXPECT_EQ (savePromptsShown(), 0);
    EXPECT_EQ (host.installedId, tone.models.front().id);
    EXPECT_EQ (host.received, service->getModelFile (tone.models.front().id));
    EXPECT_TRUE (messages.isEmpty());
    ASSERT_EQ (server().getRequestCount(), 1);
    EXPECT_EQ (server().getLog().front().path, modelPath (tone.models.front()));
}

TEST_F (ModelRowDownload, ARefusedModelIsSavedAsDownloaded)
{
    const auto tone = loadTone (0);
    InstallerHost host;
    host.accept = false;
    auto row = makeRow (tone, &host);
    const auto target = documents.getChildFile ("kept.nam");
    prompts->answerFile (target);

    row->downloadClicked();
    ASSERT_TRUE (pumpUntil ([&] { return host.calls == 1 && target.existsAsFile() && ! row->isBusy(); }, 20000));
    drainMessages();

    ASSERT_EQ (savePromptsShown(), 1);
    const auto shown = prompts->getShown().back();
    EXPECT_EQ (shown.title, "Save model");
    EXPECT_EQ (shown.text, "");
    EXPECT_EQ (shown.initial, row->suggestedFile());
    EXPECT_EQ (readAll (target), service->getModelFile (tone.models.front().id));
    EXPECT_TRUE (messages.isEmpty());
    // No temporary file is left beside it.
    EXPECT_EQ (documents.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (documents.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (ModelRowDownload, WithoutAnInstallerOrForAnIrToneTheDialogComesFirstThenTheCache)
{
    for (const bool irTone : { false, true })
    {
        SCOPED_TRACE (irTone ? "IR tone inside an installer" : "NAM tone without an installer");
        const auto tone = loadTone (irTone ? 1 : 0, irTone ? "ir" : "nam");
        InstallerHost host;
        auto row = makeRow (tone, irTone ? &host : nullptr);
        const auto target = documents.getChildFile (irTone ? "ir.nam" : "nam.nam");
        // A file already there is replaced.
        ASSERT_TRUE (target.replaceWithText ("old contents"));
        prompts->clearShown();
        server().clearLog();
        prompts->answerFile (target);

        row->downloadClicked();
        // Nothing is asked of the service before the dialog answers.
        EXPECT_EQ (savePromptsShown(), 1);
        EXPECT_FALSE (row->isBusy());
        ASSERT_TRUE (pumpUntil ([&] { return readAll (target) == service->getModelFile (tone.models.front().id); }, 20000));
        ASSERT_TRUE (waitIdle (*row));

        EXPECT_EQ (host.calls, 0);
        EXPECT_TRUE (messages.isEmpty());
        ASSERT_EQ (server().getRequestCount(), 1);
        EXPECT_EQ (server().getLog().front().path, modelPath (tone.models.front()));
        EXPECT_TRUE (config.modelCacheFolder.getChildFile (juce::String (tone.models.front().id) + ".nam").existsAsFile());
        middle.removeAllChildren();
    }
    EXPECT_EQ (documents.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

TEST_F (ModelRowDownload, ACancelledDialogSendsNothing)
{
    const auto tone = loadTone (0);
    auto row = makeRow (tone, nullptr);
    server().clearLog();

    row->downloadClicked();   // no answer queued: cancelled
    ASSERT_TRUE (pumpUntil ([&] { return savePromptsShown() == 1; }));
    drainMessages();
    drainMessages();
    EXPECT_EQ (server().getRequestCount(), 0);
    EXPECT_FALSE (row->isBusy());
    EXPECT_TRUE (row->downloadButton.isEnabled());
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (ModelRowDownload, FailuresReachTheUserAndLeaveTheFileAlone)
{
    const auto tone = loadTone (0);
    const auto& model = tone.models.front();
    const auto existing = documents.getChildFile ("existing.nam");
    const auto blocker = documents.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file where a folder would be"));
    const auto unwritable = blocker.getChildFile ("model.nam");

    struct Case
    {
        const char* name;
        bool installer;                // an installer that refuses: the bytes are saved
        int status;                    // the model file's answer
        bool emptyBody;
        juce::File target;
        juce::String message;
    };
    const Case cases[] = {
        { "500 on the install path", true, 500, false, existing, "Download failed (HTTP 500): Model download" },
        { "500 on the cache path", false, 500, false, existing, "Download failed (HTTP 500): Model download" },
        { "folder not writable, bytes", true, 200, false, unwritable, "Could not write " + unwritable.getFullPathName() },
        { "folder not writable, cache", false, 200, false, unwritable, "Could not write " + unwritable.getFullPathName() },
        { "empty body, bytes", true, 200, true, existing, {} },
        { "empty body, cache", false, 200, true, existing, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (existing.replaceWithText ("the user's own file"));
        config.modelCacheFolder.deleteRecursively();
        messages.clear();
        middle.removeAllChildren();
        InstallerHost host;
        host.accept = false;
        auto row = makeRow (tone, c.installer ? &host : nullptr);
        if (c.status != 200 || c.emptyBody)
            server().script ("GET", modelPath (model),
                             c.emptyBody ? SimWebServer::Reply::bytes (200, {}, "application/octet-stream")
                                         : SimWebServer::Reply::json (c.status, "{\"message\":\"broken\"}"));
        prompts->answerFile (c.target);

        row->downloadClicked();
        ASSERT_TRUE (pumpUntil ([&] { return messages.size() == 1 && ! row->isBusy(); }, 20000));
        drainMessages();
        drainMessages();
        if (c.message.isNotEmpty())
        {
            EXPECT_EQ (messages[0], c.message);
        }
        EXPECT_EQ (messages.size(), 1);
        EXPECT_TRUE (row->downloadButton.isEnabled());
        EXPECT_EQ (existing.loadFileAsString(), "the user's own file");
        EXPECT_FALSE (unwritable.exists());
        server().clearScripts();
        while (prompts->getNumPendingAnswers() > 0)
            prompts->chooseFileToSave ("drain", {}, {});
    }
    // Nothing but the two files the test made.
    EXPECT_EQ (documents.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

TEST_F (ModelRowDownload, ARowGoneBeforeItsAnswerIgnoresIt)
{
    const auto tone = loadTone (0);
    const auto& model = tone.models.front();
    auto errors = std::make_shared<int> (0);

    for (const bool installer : { true, false })
    {
        SCOPED_TRACE (installer ? "download" : "cache download");
        InstallerHost host;
        auto row = makeRow (tone, installer ? &host : nullptr);
        row->onError = [errors] (const juce::String&) { ++*errors; };
        auto gate = std::make_shared<juce::WaitableEvent>();
        auto held = SimWebServer::Reply::bytes (200, service->getModelFile (model.id), "application/octet-stream");
        held.gate = gate;
        server().script ("GET", modelPath (model), held);
        server().clearLog();
        if (! installer)
            prompts->answerFile (documents.getChildFile ("late.nam"));

        row->downloadClicked();
        // The message loop runs meanwhile: the dialog answers through it.
        ASSERT_TRUE (pumpUntil ([&] { return server().getRequestCount() >= 1; }, 20000));
        EXPECT_TRUE (row->isBusy());
        // The row's download goes with it: it ends at the service at once.
        row.reset();
        EXPECT_TRUE (server().waitForPeersGone (1, 10000));
        gate->signal();
        ASSERT_TRUE (server().waitForEnded (1, 20000));
        drainMessages();
        drainMessages();
        EXPECT_EQ (host.calls, 0);
        EXPECT_FALSE (documents.getChildFile ("late.nam").exists());
        EXPECT_FALSE (config.modelCacheFolder.getChildFile (juce::String (model.id) + ".nam").exists());
        middle.removeAllChildren();
    }
    EXPECT_EQ (*errors, 0);
}

// A model without an id has no lasting place in the model cache: each save
// of one leaves its file in the chosen place and nothing in the cache.
TEST_F (ModelRowDownload, SavingAModelWithoutAnIdLeavesNothingInTheCache)
{
    auto tone = loadTone (0);
    tone.models.front().id = 0;
    for (int save = 1; save <= 2; ++save)
    {
        auto row = makeRow (tone, nullptr);
        const auto target = documents.getChildFile ("unnumbered " + juce::String (save) + ".nam");
        prompts->answerFile (target);
        row->downloadClicked();
        ASSERT_TRUE (pumpUntil ([&] { return target.existsAsFile(); }, 20000));
        ASSERT_TRUE (waitIdle (*row));
        EXPECT_TRUE (messages.isEmpty()) << messages.joinIntoString ("\n");
    }
    EXPECT_EQ (config.modelCacheFolder.getNumberOfChildFiles (juce::File::findFiles, "*"), 0);
}
}
