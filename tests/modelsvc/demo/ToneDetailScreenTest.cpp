#include <gtest/gtest.h>

#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ModelServiceFixture.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/DemoTestSupport.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "modelsvc/demo/ToneDetailScreen.h"
#include "modelsvc/demo/ToneDetailView.h"
#include "platform/Folders.h"
#include "platform/Launcher.h"
#include "platform/UserPrompts.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace tonedetailtest
{
using testsupport::drainMessages;
using testsupport::pumpUntil;

t3k::ToneWithModels makeTone (int images, int modelCount, juce::StringArray makes = {}, juce::StringArray tags = {})
{
    t3k::ToneWithModels t;
    t.tone.id = 5;
    t.tone.title = "Harrowgate Lead";
    t.tone.gear = "amp";
    t.tone.format = "nam";
    t.tone.license = "t3k";
    t.tone.url = "https://tones.example/tones/5";
    t.tone.user.username = "quillon";
    t.tone.downloads_count = 120;
    t.tone.favorites_count = 5;
    t.tone.models_count = modelCount;
    for (int i = 0; i < images; ++i)
        t.tone.images.add ("https://tones.example/img/" + juce::String (i) + ".png");
    for (const auto& m : makes)
        t.tone.makes.push_back ({ m, 0 });
    for (const auto& m : tags)
        t.tone.tags.push_back ({ m, 0 });
    for (int i = 0; i < modelCount; ++i)
    {
        t3k::Model m;
        m.id = 100 + i;
        m.name = "Model " + juce::String (i + 1);
        m.model_url = "https://tones.example/files/" + juce::String (m.id) + ".nam";
        t.models.push_back (m);
    }
    return t;
}

//==============================================================================
TEST (ToneDetailLayout, CoverTitleAndPills)
{
    ui::ToneDetailView view;
    EXPECT_EQ (view.layoutForWidth (500, false), 0);

    view.setTone (makeTone (0, 2), {});
    view.setSize (600, view.layoutForWidth (600, false));
    EXPECT_FALSE (view.cover.isVisible());
    EXPECT_EQ (view.titleLabel.getY(), 0);
    const int pills = ui::theme::chipWidth ("NAM") + 6 + ui::theme::chipWidth ("Amp Head");
    EXPECT_EQ (view.titleLabel.getBounds(), juce::Rectangle<int> (0, 0, 600 - pills - 12, 30));
    EXPECT_EQ (view.creatorBadge.getBounds(), juce::Rectangle<int> (0, 34, 600, 28));

    struct Case
    {
        int width, cover;
    };
    const Case cases[] = { { 400, 225 }, { 497, 279 }, { 498, 280 }, { 720, 280 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        view.setTone (makeTone (2, 1), {});
        view.setSize (c.width, 2000);
        EXPECT_TRUE (view.cover.isVisible());
        EXPECT_EQ (view.cover.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.cover));
        EXPECT_EQ (view.titleLabel.getY(), c.cover + 16);
        EXPECT_EQ (view.cover.getUrl(), "https://tones.example/img/0.png");
    }
}

TEST (ToneDetailLayout, ButtonsNoticeDescriptionChipsAndModels)
{
    const auto buttonWidth = [] (const juce::String& text) { return ui::theme::textWidth (ui::theme::font (14.0f, true), text) + 28; };

    ui::ToneDetailView view;
    auto tone = makeTone (0, 3);
    view.setTone (tone, {});
    view.setSize (600, view.layoutForWidth (600, false));
    const int rowY = 62 + 16;
    EXPECT_FALSE (view.noticeLabel.isVisible());
    EXPECT_FALSE (view.descriptionLabel.isVisible());
    const int favWidth = buttonWidth (ui::theme::glyphStarOutline + "Favorite");
    EXPECT_EQ (view.favoriteButton.getBounds(), juce::Rectangle<int> (0, rowY, favWidth, 36));
    const int zipWidth = buttonWidth ("Download all (zip)");
    EXPECT_EQ (view.zipButton.getBounds(), juce::Rectangle<int> (favWidth + 8, rowY, zipWidth, 36));
    EXPECT_EQ (view.webButton.getX(), favWidth + 8 + zipWidth + 8);
    EXPECT_EQ (view.statsLabel.getBounds(), juce::Rectangle<int> (0, rowY + 52, 600, 18));
    // No makes or tags: the list 30 below the statistics line.
    EXPECT_EQ (view.getChipBlockHeight(), 0);
    EXPECT_EQ (view.modelList.getY(), view.statsLabel.getY() + 30);
    EXPECT_EQ (view.modelList.getHeight(), 3 * 64 + 32);
    EXPECT_EQ (view.getHeight(), view.modelList.getBottom());
    for (const auto& row : view.modelList.getRows())
        EXPECT_TRUE (row->downloadButton.isVisible());

    // The notice, the description, and chips over two rows.
    tone = makeTone (0, 3, { "Harrowgate", "Elmstead" }, { "crunch", "british", "high-gain", "edge-of-breakup" });
    tone.tone.description = "Three gain settings through a closed back cabinet.";
    ui::ToneDetailOptions options;
    options.notice = "Signed in as quillon";
    view.setTone (tone, options);
    const int width = 300;
    view.setSize (width, view.layoutForWidth (width, false));
    EXPECT_TRUE (view.noticeLabel.isVisible());
    EXPECT_EQ (view.noticeLabel.getBounds(), juce::Rectangle<int> (0, 66, width, 18));
    EXPECT_EQ (view.favoriteButton.getY(), 62 + 22 + 16);
    const int descriptionHeight = ui::theme::textHeight (tone.tone.description, view.descriptionLabel.getFont(), width);
    EXPECT_EQ (view.descriptionLabel.getBounds(), juce::Rectangle<int> (0, 62 + 22 + 16 + 52, width, descriptionHeight));
    EXPECT_EQ (view.statsLabel.getY(), view.descriptionLabel.getBottom() + 12);
    EXPECT_EQ (view.getChipTexts(), juce::StringArray ({ "Harrowgate", "Elmstead", "#crunch", "#british", "#high-gain",
                                                          "#edge-of-breakup" }));
    int x = 0, rows = 1;
    for (const auto& t : view.getChipTexts())
    {
        const int w = ui::theme::chipWidth (t);
        if (x > 0 && x + w > width)
        {
            x = 0;
            ++rows;
        }
        x += w + 6;
    }
    ASSERT_GE (rows, 2);
    EXPECT_EQ (view.getChipBlockHeight(), rows * 26);
    EXPECT_EQ (view.modelList.getY(), view.statsLabel.getY() + 30 + 12 + rows * 26);

    // Two rows exactly.
    view.setTone (makeTone (0, 1, { "Harrowgate" }, { "crunch" }), {});
    const int two = ui::theme::chipWidth ("Harrowgate") + 6 + ui::theme::chipWidth ("#crunch") - 1;
    view.setSize (two, view.layoutForWidth (two, false));
    EXPECT_EQ (view.modelList.getY(), view.statsLabel.getY() + 30 + 12 + 52);

    // A chip wider than the view has a row of its own and is drawn whole.
    ui::ThemeLookAndFeel lf;
    view.setLookAndFeel (&lf);
    const juce::String longTag = "an-exceptionally-long-tag-name-for-a-chip";
    view.setTone (makeTone (0, 1, { "Elmstead" }, { longTag }), {});
    const int narrow = ui::theme::chipWidth ("#" + longTag) - 40;
    view.setSize (narrow, view.layoutForWidth (narrow, false));
    EXPECT_EQ (view.getChipBlockHeight(), 52);
    const auto shot = testsupport::takeSnapshot (view, "tone-detail-wide-chip", ui::theme::background);
    const int chipRow = view.modelList.getY() - 12 - 26 + 10;
    EXPECT_GT (shot.countPixels ({ narrow - 30, chipRow - 10, 30, 21 }, ui::theme::border, 10), 20);
    view.setLookAndFeel (nullptr);
}

TEST (ToneDetailLayout, WithoutDownloadsTheZipAndRowButtonsGoAndTheWebButtonMovesLeft)
{
    ui::ToneDetailView view;
    ui::ToneDetailOptions options;
    options.allowDownloads = false;
    view.setTone (makeTone (0, 2), options);
    view.setSize (600, view.layoutForWidth (600, false));
    EXPECT_FALSE (view.zipButton.isVisible());
    EXPECT_EQ (view.webButton.getX(), view.favoriteButton.getRight() + 8);
    for (const auto& row : view.modelList.getRows())
        EXPECT_FALSE (row->downloadButton.isVisible());

    options.showFavorite = false;
    view.setTone (makeTone (0, 2), options);
    EXPECT_FALSE (view.favoriteButton.isVisible());
    EXPECT_EQ (view.webButton.getX(), 0);
}

TEST (ToneDetailTexts, StatisticsLineAndLicences)
{
    const auto sep = ui::theme::separator;
    struct Licence
    {
        juce::String id, shown;
    };
    const Licence licences[] = { { "t3k", "TONE3000" }, { "cco", "CC0" }, { "CCO", "CCO" }, { "T3K", "T3K" },
                                 { "CC-BY-4.0", "CC-BY-4.0" }, { "", "" } };
    for (const auto& l : licences)
        EXPECT_EQ (ui::ToneDetailView::licenseText (l.id), l.shown) << l.id;

    auto tone = makeTone (0, 3).tone;
    tone.license = "cco";
    tone.published_at = "2024-03-05T10:20:30Z";
    EXPECT_EQ (ui::ToneDetailView::statisticsText (tone),
               ui::theme::glyphDownload + "120 downloads" + sep + ui::theme::glyphStar + "5 favorites" + sep + "3 models" + sep
                   + "License: CC0" + sep + "Published 2024-03-05");
    tone.published_at.clear();
    tone.format = "ir";
    tone.irs_count = 1;
    EXPECT_EQ (ui::ToneDetailView::statisticsText (tone),
               ui::theme::glyphDownload + "120 downloads" + sep + ui::theme::glyphStar + "5 favorites" + sep + "1 IR" + sep
                   + "License: CC0");
    tone.published_at = "2024";
    EXPECT_TRUE (ui::ToneDetailView::statisticsText (tone).endsWith (sep + "Published 2024"));
}

//==============================================================================
// The screen against the simulated model service, on a small navigator of
// the test's own.
class ToneDetailScreenTest : public testsupport::ModelServiceTest
{
protected:
    void SetUp() override
    {
        testsupport::ModelServiceTest::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&lf);
        scopedPrompts = std::make_unique<ScopedUserPrompts> (prompts);
        scopedLauncher = std::make_unique<ScopedLauncher> (launcher);
        ASSERT_TRUE (Folders::get().getDocumentsFolder().createDirectory());
    }

    void TearDown() override
    {
        screen.reset();
        drainMessages();
        scopedLauncher.reset();
        scopedPrompts.reset();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        testsupport::ModelServiceTest::TearDown();
    }

    ui::ToneDetailScreen& open (int toneId, const ui::ToneDetailOptions& options = {})
    {
        screen = std::make_unique<ui::ToneDetailScreen> (&navigator, "Tone", "From the catalogue", toneId, options);
        screen->setSize (900, 1000);
        return *screen;
    }

    bool waitLoaded()
    {
        const bool loaded = pumpUntil ([&] { return screen->view.getTone().has_value(); }, 20000);
        drainMessages();
        return loaded;
    }

    bool waitFor (const std::function<bool()>& condition)
    {
        const bool held = pumpUntil (condition, 20000);
        drainMessages();
        return held;
    }

    juce::String bannerText() const { return screen->banner.getMessage(); }

    ui::ThemeLookAndFeel lf;
    ui::ImageLoader loader;
    ScriptedUserPrompts prompts;
    RecordingLauncher launcher;
    std::unique_ptr<ScopedUserPrompts> scopedPrompts;
    std::unique_ptr<ScopedLauncher> scopedLauncher;
    demotest::RecordingNavigator navigator;
    std::unique_ptr<ui::ToneDetailScreen> screen;
};

TEST_F (ToneDetailScreenTest, LoadingThenTheTone)
{
    const int id = service->getToneIds()[0];
    auto& s = open (id);
    EXPECT_EQ (s.statusLabel.getText(), "Loading tone...");
    EXPECT_TRUE (s.statusLabel.isVisible());
    EXPECT_EQ (s.maxContentWidth, 720);
    EXPECT_EQ (s.backButton.getButtonText(), ui::theme::glyphBack + "Back");
    EXPECT_EQ (s.view.layoutForWidth (600, false), 0);

    ASSERT_TRUE (waitLoaded());
    EXPECT_FALSE (s.statusLabel.isVisible());
    const auto& tone = s.view.getTone()->tone;
    EXPECT_EQ (tone.id, id);
    EXPECT_EQ (s.view.titleLabel.getText(), tone.title);
    EXPECT_EQ (s.view.statsLabel.getText(), ui::ToneDetailView::statisticsText (tone));
    EXPECT_TRUE (s.view.statsLabel.getText().contains ("Published " + tone.published_at.substring (0, 10)));
    EXPECT_EQ (s.view.modelList.getRows().size(), s.view.getTone()->models.size());
    EXPECT_EQ (s.view.getChipTexts()[0], tone.makes.front().name);
    EXPECT_TRUE (s.view.getChipTexts()[1].startsWith ("#"));

    // The viewport fills the content area; the view is its width less the
    // scroll bar and 4, as high as its layout.
    EXPECT_EQ (s.viewport.getBounds(), s.statusLabel.getBounds());
    EXPECT_EQ (s.viewport.getWidth(), 720);
    EXPECT_EQ (s.view.getWidth(), 720 - ui::ToneDetailScreen::scrollBarThickness - 4);
    EXPECT_EQ (s.view.getHeight(), s.view.layoutForWidth (s.view.getWidth(), false));

    // Back pops the screen.
    s.backButton.onClick();
    EXPECT_EQ (navigator.pops, 1);
}

TEST_F (ToneDetailScreenTest, FailedLoadsShowTheirReason)
{
    const int gone = service->getToneIds()[3];
    service->removeTone (gone);
    auto& s = open (gone);
    ASSERT_TRUE (waitFor ([&] { return s.statusLabel.getText() != "Loading tone..."; }));
    EXPECT_EQ (s.statusLabel.getText(), "This tone is no longer available.");
    EXPECT_TRUE (s.statusLabel.isVisible());
    EXPECT_FALSE (s.view.getTone().has_value());
    EXPECT_EQ (s.view.getHeight(), 0);

    service->setFailing (true);
    auto& failed = open (service->getToneIds()[0]);
    ASSERT_TRUE (waitFor ([&] { return failed.statusLabel.getText() != "Loading tone..."; }));
    EXPECT_EQ (failed.statusLabel.getText(), "Loading the tone failed (HTTP 500): The service is having a problem.");
    EXPECT_FALSE (failed.view.getTone().has_value());
}

TEST_F (ToneDetailScreenTest, FavouriteOnAndOffAgain)
{
    const int id = service->getToneIds()[0];
    ASSERT_FALSE (service->isFavorite (id));
    auto& s = open (id);
    ASSERT_TRUE (waitLoaded());
    std::vector<t3k::Tone> changed;
    s.onToneChanged = [&] (const t3k::Tone& t) { changed.push_back (t); };
    const int count = s.view.getTone()->tone.favorites_count;
    const auto* firstRow = s.view.modelList.getRows().front().get();
    EXPECT_EQ (s.view.favoriteButton.getButtonText(), ui::theme::glyphStarOutline + "Favorite");

    s.view.favoriteButton.onClick();
    EXPECT_FALSE (s.view.favoriteButton.isEnabled());
    ASSERT_TRUE (waitFor ([&] { return s.view.favoriteButton.isEnabled(); }));
    EXPECT_TRUE (service->isFavorite (id));
    EXPECT_EQ (s.view.getTone()->tone.favorites_count, count + 1);
    EXPECT_TRUE (s.view.getTone()->tone.is_favorite);
    EXPECT_EQ (s.view.favoriteButton.getButtonText(), ui::theme::glyphStar + "Favorited");
    EXPECT_TRUE (s.view.favoriteButton.getToggleState());
    EXPECT_TRUE (s.view.statsLabel.getText().contains (ui::theme::glyphStar + juce::String (count + 1) + " favorites"));
    ASSERT_EQ (changed.size(), 1u);
    EXPECT_TRUE (changed[0].is_favorite);
    EXPECT_EQ (changed[0].favorites_count, count + 1);
    // The rows were kept.
    EXPECT_EQ (s.view.modelList.getRows().front().get(), firstRow);

    s.view.favoriteButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return s.view.favoriteButton.isEnabled(); }));
    EXPECT_FALSE (service->isFavorite (id));
    EXPECT_EQ (s.view.getTone()->tone.favorites_count, count);
    EXPECT_EQ (s.view.favoriteButton.getButtonText(), ui::theme::glyphStarOutline + "Favorite");
    EXPECT_FALSE (s.view.favoriteButton.getToggleState());
    EXPECT_EQ (changed.size(), 2u);

    // A failed request changes nothing and shows the banner.
    service->setFailing (true);
    s.view.favoriteButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return s.view.favoriteButton.isEnabled(); }));
    EXPECT_EQ (bannerText(), "Updating favorite failed (HTTP 500): The service is having a problem.");
    EXPECT_TRUE (s.banner.isVisible());
    EXPECT_EQ (s.view.getTone()->tone.favorites_count, count);
    EXPECT_FALSE (s.view.getTone()->tone.is_favorite);
    EXPECT_EQ (changed.size(), 2u);
}

TEST_F (ToneDetailScreenTest, AFavouriteAnswerKeepsADownloadUnderWay)
{
    const int id = service->getToneIds()[0];
    auto& s = open (id);
    ASSERT_TRUE (waitLoaded());
    auto& row = *s.view.modelList.getRows().front();
    const auto model = row.getModel();
    const auto target = Folders::get().getDocumentsFolder().getChildFile ("kept.nam");
    auto gate = std::make_shared<juce::WaitableEvent>();
    auto held = SimWebServer::Reply::bytes (200, service->getModelFile (model.id), "application/octet-stream");
    held.gate = gate;
    server().script ("GET", "/files/models/" + juce::String (model.id) + ".nam", held);
    server().clearLog();
    prompts.answerFile (target);

    row.downloadClicked();
    // The message loop runs meanwhile: the dialog answers through it.
    ASSERT_TRUE (waitFor ([&] { return server().getRequestCount() >= 1 && row.isBusy(); }));

    s.view.favoriteButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return s.view.favoriteButton.isEnabled() && s.view.getTone()->tone.is_favorite; }));
    ASSERT_EQ (s.view.modelList.getRows().front().get(), &row);

    gate->signal();
    ASSERT_TRUE (waitFor ([&] { return ! row.isBusy() && target.existsAsFile(); }));
    EXPECT_EQ (target.getSize(), (juce::int64) service->getModelFile (model.id).getSize());
    EXPECT_EQ (bannerText(), "");
}

TEST_F (ToneDetailScreenTest, ZipDownloads)
{
    const int id = service->getToneIds()[0];
    auto& s = open (id);
    ASSERT_TRUE (waitLoaded());

    s.view.zipButton.onClick();
    EXPECT_FALSE (s.view.zipButton.isEnabled());
    ASSERT_TRUE (waitFor ([&] { return s.view.zipButton.isEnabled(); }));
    EXPECT_EQ (bannerText(), "Zip downloads are available to approved partners only. Download individual models instead.");
    EXPECT_TRUE (launcher.getCalls().empty());

    service->setPartner (true);
    s.showError ({});
    s.view.zipButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return s.view.zipButton.isEnabled() && ! launcher.getCalls().empty(); }));
    ASSERT_EQ (launcher.getCalls().size(), 1u);
    EXPECT_EQ (launcher.getCalls()[0].target, service->getBaseUrl() + "/files/tones/" + juce::String (id) + ".zip");
    EXPECT_TRUE (launcher.getCalls()[0].accepted);
    EXPECT_EQ (bannerText(), "");

    // A link that is not http opens nothing.
    launcher.clear();
    server().script ("GET", "/api/v1/tones/" + juce::String (id) + "/download",
                     SimWebServer::Reply::json (200, "{\"url\":\"file:///etc/passwd\"}"));
    s.view.zipButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return s.view.zipButton.isEnabled() && ! launcher.getCalls().empty(); }));
    EXPECT_FALSE (launcher.getCalls()[0].accepted);
    // ... and says so.
    EXPECT_EQ (bannerText(), "The link could not be opened: file:///etc/passwd");
    s.showError ({});

    // Another failure: its status and message.
    server().script ("GET", "/api/v1/tones/" + juce::String (id) + "/download",
                     SimWebServer::Reply::json (502, "{\"message\":\"Upstream down\"}"));
    s.view.zipButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return s.view.zipButton.isEnabled() && bannerText().isNotEmpty(); }));
    EXPECT_EQ (bannerText(), "Zip download failed (HTTP 502): Upstream down");

    // The web page.
    launcher.clear();
    s.view.webButton.onClick();
    ASSERT_EQ (launcher.getCalls().size(), 1u);
    EXPECT_EQ (launcher.getCalls()[0].target, s.view.getTone()->tone.url);
}

TEST_F (ToneDetailScreenTest, RowErrorsReachTheBanner)
{
    auto& s = open (service->getToneIds()[0]);
    ASSERT_TRUE (waitLoaded());
    auto& row = *s.view.modelList.getRows().front();
    server().script ("GET", "/files/models/" + juce::String (row.getModel().id) + ".nam",
                     SimWebServer::Reply::json (500, "{\"message\":\"broken\"}"));
    prompts.answerFile (Folders::get().getDocumentsFolder().getChildFile ("x.nam"));
    row.downloadButton.onClick();
    ASSERT_TRUE (waitFor ([&] { return bannerText().isNotEmpty() && ! row.isBusy(); }));
    EXPECT_EQ (bannerText(), "Download failed (HTTP 500): Model download");
    EXPECT_TRUE (s.banner.isVisible());
}

TEST_F (ToneDetailScreenTest, AnswersAfterTheScreenIsGoneDoNothing)
{
    const int id = service->getToneIds()[0];

    // The load held back.
    auto gate = std::make_shared<juce::WaitableEvent>();
    auto reply = SimWebServer::Reply::json (404, "{\"message\":\"Tone not found\"}");
    reply.gate = gate;
    server().script ("GET", "/api/v1/tones/" + juce::String (id), reply);
    server().clearLog();
    open (id);
    ASSERT_TRUE (server().waitForRequests (1, 20000));
    // Going, the screen ends its request there; held or answered, nothing
    // of it arrives.
    screen.reset();
    gate->signal();
    ASSERT_TRUE (server().waitForEnded (1, 20000));
    drainMessages();

    // Favourite and zip held back.
    auto& s = open (id);
    ASSERT_TRUE (waitLoaded());
    auto favouriteGate = std::make_shared<juce::WaitableEvent>();
    auto zipGate = std::make_shared<juce::WaitableEvent>();
    auto favourite = SimWebServer::Reply::json (500, "{\"message\":\"late\"}");
    favourite.gate = favouriteGate;
    auto zip = SimWebServer::Reply::json (403, "{\"message\":\"late\"}");
    zip.gate = zipGate;
    server().script ("PUT", "/api/v1/tones/" + juce::String (id) + "/favorite", favourite);
    server().script ("GET", "/api/v1/tones/" + juce::String (id) + "/download", zip);
    server().clearLog();
    s.view.favoriteButton.onClick();
    s.view.zipButton.onClick();
    ASSERT_TRUE (server().waitForRequests (2, 20000));
    screen.reset();
    favouriteGate->signal();
    zipGate->signal();
    ASSERT_TRUE (server().waitForEnded (2, 20000));
    drainMessages();
    drainMessages();
    EXPECT_TRUE (launcher.getCalls().empty());
}

TEST_F (ToneDetailScreenTest, SnapshotOfTheLoadedScreen)
{
    const int id = service->getToneIds()[0];
    service->setToneImages (id, { service->getImageUrl (juce::String (id) + "." + SimModelService::coverExtension (id)),
                                  service->getImageUrl ("avatar-1.png") });
    auto& s = open (id);
    s.setSize (860, 1000);
    testsupport::WidgetWindow window (s, ui::theme::background);
    ASSERT_TRUE (waitLoaded());
    ASSERT_TRUE (waitFor ([&] { return s.view.cover.getImage().isValid(); }));
    ASSERT_TRUE (waitFor ([&] {
        return s.view.creatorBadge.getUser().avatar_url.isEmpty() || s.view.creatorBadge.avatar.getImage().isValid();
    }));
    EXPECT_EQ (s.view.getTone()->tone.images.size(), 2);

    const auto shot = testsupport::takeSnapshot (s, "tone-detail-screen", ui::theme::background);
    const auto viewOrigin = s.viewport.getPosition() + s.view.getPosition();
    const auto& view = s.view;
    const int pillY = viewOrigin.y + view.titleLabel.getY() + 5 + 10;
    const int right = viewOrigin.x + view.getWidth();
    const int formatWidth = ui::theme::chipWidth ("NAM");
    // The blue format pill at the right end, the violet gear pill before it.
    EXPECT_GT (shot.countPixels ({ right - formatWidth, pillY - 10, formatWidth, 20 }, juce::Colour (0xFF93C5FD), 20), 10);
    const int gearWidth = ui::theme::chipWidth (t3k::gearLabel (view.getTone()->tone.gear));
    EXPECT_GT (shot.countPixels ({ right - formatWidth - 6 - gearWidth, pillY - 10, gearWidth, 20 }, juce::Colour (0xFFC4B5FD), 20),
               10);
    // The first row's border: its top edge in the border colour.
    const auto& row = *view.modelList.getRows().front();
    const auto rowTop = viewOrigin + view.modelList.getPosition() + row.getPosition();
    ASSERT_LT (rowTop.y, s.getHeight() - ui::Screen::bottomBarHeight);
    EXPECT_TRUE (shot.hasColourAt (rowTop.x + 100, rowTop.y, ui::theme::border, 40));
    // The cover is the image, not the placeholder.
    const auto coverCentre = viewOrigin + view.cover.getBounds().getCentre();
    EXPECT_TRUE (shot.lacksColourAt (coverCentre.x, coverCentre.y, ui::theme::surfaceMuted, 2));
}
}
