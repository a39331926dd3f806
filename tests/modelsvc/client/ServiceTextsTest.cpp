#include <gtest/gtest.h>

#include "modelsvc/client/Client.h"
#include "modelsvc/client/PreviewPlayer.h"
#include "modelsvc/client/ServiceTexts.h"
#include "support/TestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace servicetextstest
{
using namespace t3k;

TEST (ModelServiceTexts, ErrorMessagesForEveryKindOfFailure)
{
    struct Case { int status; const char* message; const char* context; const char* expected; };
    const Case cases[] = {
        { 429, "Slow down", "Search", "Too many requests. Wait a moment and try again." },
        { 429, "", "", "Too many requests. Wait a moment and try again." },
        { 401, "Token expired", "Search", "Your TONE3000 session has ended. Connect again." },
        { 401, "", "", "Your TONE3000 session has ended. Connect again." },
        { 404, "Tone not found", "Loading the tone", "Loading the tone failed (HTTP 404): Tone not found" },
        { 404, "", "Loading the tone", "Loading the tone failed (HTTP 404)" },
        { 500, "", "", "Request failed (HTTP 500)" },
        { 403, "Partners only", "", "Request failed (HTTP 403): Partners only" },
        { 200, "Model download", "Download", "Download failed (HTTP 200): Model download" },
        { 0, "", "Search", "Could not reach TONE3000." },
        { 0, "The request was cancelled.", "Search", "The request was cancelled." },
        { -1, "", "Search", "Search failed (HTTP -1)" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (errorMessageForStatus ({ c.status, c.message }, c.context), c.expected) << c.status << " " << c.message;
}

TEST (ModelServiceTexts, CountsLabelsAndExtensions)
{
    EXPECT_EQ (formatCount (1, "model"), "1 model");
    EXPECT_EQ (formatCount (3, "model"), "3 models");
    EXPECT_EQ (formatCount (0, "tone"), "0 tones");
    EXPECT_EQ (formatCount (-1, "tone"), "-1 tones");
    EXPECT_EQ (formatCount (2, "IR"), "2 IRs");
    EXPECT_EQ (formatCount (1, "match", "matches"), "1 match");
    EXPECT_EQ (formatCount (12, "match", "matches"), "12 matches");

    Tone tone;
    tone.models_count = 1;
    tone.irs_count = 2;
    tone.format = "nam";
    EXPECT_EQ (Tone::countText (tone), "1 model");
    tone.format = "ir";
    EXPECT_EQ (Tone::countText (tone), "2 IRs");
    tone.format = "";
    tone.models_count = 3;
    EXPECT_EQ (Tone::countText (tone), "3 models");

    const std::pair<const char*, const char*> gears[] = {
        { "amp", "Amp Head" }, { "amp-cab", "Amp + Cab" }, { "full-rig", "Amp + Cab" }, { "pedal", "Pedal" },
        { "outboard", "Outboard" }, { "cab", "Cabinet" }, { "space", "Spaces" }, { "experimental", "Experimental" },
        { "ir", "Impulse Response" }, { "Amp", "Amp" }, { "synth", "synth" }, { "", "" },
    };
    for (const auto& [id, label] : gears)
        EXPECT_EQ (gearLabel (id), label) << id;

    const std::pair<const char*, const char*> architectures[] = {
        { "nam", "NAM" }, { "ir", "IR" }, { "aida-x", "AIDA-X" }, { "aa-snapshot", "Snapshot" }, { "proteus", "Proteus" },
        { "NAM", "NAM" }, { "other", "other" }, { "", "" },
    };
    for (const auto& [id, label] : architectures)
        EXPECT_EQ (architectureLabel (id), label) << id;

    const std::pair<const char*, const char*> extensions[] = {
        { "https://x.test/files/model.nam", ".nam" },
        { "https://x.test/files/model.tar.gz", ".gz" },
        { "https://x.test/files/model.NAM?sig=a.b/c", ".NAM" },
        { "https://x.test/files/model#frag.x", "" },
        { "https://x.test/files/model", "" },
        { "https://x.test/dir.v2/model", "" },
        { "https://x.test/dir.v2/", "" },
        { "https://x.test", "" },
        { "https://x.test/model.", "." },
        { "model.nam", ".nam" },
        { "", "" },
    };
    for (const auto& [url, extension] : extensions)
    {
        Model model;
        model.model_url = url;
        EXPECT_EQ (Model::fileExtension (model), extension) << url;
    }
}

TEST (ModelServiceTexts, CacheFilesAreNamedFromTheModelIdInsideTheCacheFolder)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("model-cache");
    const std::pair<const char*, const char*> cases[] = {
        { "https://x.test/files/crunch.nam", "5001.nam" },
        { "https://x.test/files/crunch.NAM?x=1", "5001.NAM" },
        { "https://x.test/files/crunch", "5001" },
        { "https://x.test/files/crunch.", "5001" },
        { "https://x.test/files/a.n%2F..%2Fam", "5001.2Fam" },
        { "https://x.test/files/a.abcdefghijklmnopqrstuvwxyz", "5001.abcdefghijkl" },
        { "https://x.test/files/a.\xc3\xa9t\xc3\xa9", "5001.t" },
        { "https://x.test/..%2f..%2fhome%2f.bashrc", "5001.bashrc" },
    };
    for (const auto& [url, name] : cases)
    {
        Model model;
        model.id = 5001;
        model.model_url = juce::CharPointer_UTF8 (url);
        const auto file = Client::getCacheFile (folder, model);
        EXPECT_EQ (file.getFileName(), name) << url;
        EXPECT_EQ (file.getParentDirectory(), folder) << url;
    }
}

TEST (ModelServicePreviewPlayer, AnswersEveryPreviewWithTheFixedText)
{
    auto& player = audio::PreviewPlayer::getInstance();
    EXPECT_EQ (&player, &audio::PreviewPlayer::getInstance());

    struct Listener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    } listener;
    player.addChangeListener (&listener);

    bool loaderCalled = false;
    player.play ("model-7", [&loaderCalled] (audio::PreviewPlayer::ChainCallback) { loaderCalled = true; });
    EXPECT_EQ (player.requestedKey, "model-7");
    EXPECT_EQ (player.statusKey, "model-7");
    EXPECT_EQ (player.statusText, "Previews are not available in this build.");
    // The change message comes later, from the message loop.
    EXPECT_EQ (listener.changes, 0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return listener.changes == 1; }));
    EXPECT_FALSE (loaderCalled);
    EXPECT_FALSE (player.playing);

    player.currentKey = "model-7";
    player.loadingKey = "model-8";
    player.progress = 0.5;
    player.positionSeconds = 3.0;
    player.stop();
    EXPECT_EQ (player.currentKey, "");
    EXPECT_EQ (player.loadingKey, "");
    EXPECT_EQ (player.progress, 0.0);
    EXPECT_EQ (player.positionSeconds, 0.0);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return listener.changes == 2; }));
    player.removeChangeListener (&listener);
}
} // namespace servicetextstest
