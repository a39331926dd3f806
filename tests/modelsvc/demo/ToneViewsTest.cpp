#include <gtest/gtest.h>

#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/ModelList.h"
#include "modelsvc/demo/Pager.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "modelsvc/demo/ToneCard.h"
#include "modelsvc/demo/ToneGrid.h"
#include "sim/SimModelService.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>
#include <vector>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace toneviewstest
{
using testsupport::pumpUntil;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

t3k::Tone makeTone (int id, const juce::String& title, const juce::String& gear = "amp", const juce::String& format = "nam")
{
    t3k::Tone t;
    t.id = id;
    t.title = title;
    t.gear = gear;
    t.format = format;
    t.user.username = "maker" + juce::String (id);
    t.user.display_name = "Maker " + juce::String (id);
    t.models_count = 3;
    t.irs_count = 2;
    t.downloads_count = 1200 + id;
    t.favorites_count = 40 + id;
    return t;
}

std::vector<t3k::Tone> makeTones (int count)
{
    std::vector<t3k::Tone> tones;
    for (int i = 0; i < count; ++i)
        tones.push_back (makeTone (i + 1, "Tone " + juce::String (i + 1)));
    return tones;
}

struct DefaultLook
{
    explicit DefaultLook (juce::LookAndFeel& l) { juce::LookAndFeel::setDefaultLookAndFeel (&l); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
};

//==============================================================================
TEST (ToneGridLayout, ColumnsFollowTheContentWidth)
{
    struct Case
    {
        int width, columns, cardWidth;
    };
    const Case cases[] = { { 451, 1, 451 }, { 452, 2, 220 }, { 700, 3, 225 }, { 0, 1, 0 }, { 219, 1, 219 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        ui::ToneGrid grid;
        grid.setTones (makeTones (4));
        grid.layoutCards (c.width, true);
        const auto& cards = grid.getCards();
        ASSERT_EQ (cards.size(), 4u);
        for (int i = 0; i < 4; ++i)
        {
            const int column = i % c.columns;
            EXPECT_EQ (cards[(size_t) i]->getWidth(), c.cardWidth);
            EXPECT_EQ (cards[(size_t) i]->getX(), column * (c.cardWidth + 12));
        }
    }
}

TEST (ToneGridLayout, HeightsOfRowsAndTheEmptyGrid)
{
    EXPECT_EQ (ui::ToneCard::interactiveHeight (225), 240);

    struct Case
    {
        int cards, width, height;
    };
    // Five cards in three columns: two rows with one gap; three: one row and
    // no gap under it; four at one column: four rows and three gaps.
    const Case cases[] = { { 5, 700, 492 }, { 3, 700, 240 }, { 4, 451, 4 * (209 + 144) + 3 * 12 }, { 0, 700, 120 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.cards);
        ui::ToneGrid grid;
        grid.setTones (makeTones (c.cards));
        // The grid is as wide as the cards plus its scroll bar and gap.
        EXPECT_EQ (grid.preferredHeight (grid.viewport.getScrollBarThickness() + 4 + c.width), c.height);
    }

    // The content takes the viewport's width less its scroll bar and 4, and
    // the cards' height.
    ui::ToneGrid grid;
    grid.setTones (makeTones (5));
    const int thickness = grid.viewport.getScrollBarThickness();
    grid.setSize (700 + thickness + 4, 300);
    EXPECT_EQ (grid.content.getWidth(), 700);
    EXPECT_EQ (grid.content.getHeight(), 492);
    EXPECT_EQ (grid.getCards()[4]->getBounds(), juce::Rectangle<int> (237, 252, 225, 240));
}

// A grid given the height it asks for at its width shows every card, at
// every width: near a change of the column count too.
TEST (ToneGridLayout, TheHeightAskedForHoldsEveryRow)
{
    for (const int width : { 300, 464, 470, 475, 476, 696, 700, 707, 928, 935, 939, 1160, 1165, 1171, 1200 })
    {
        SCOPED_TRACE (width);
        ui::ToneGrid grid;
        grid.setTones (makeTones (7));
        grid.setSize (width, grid.preferredHeight (width));
        EXPECT_LE (grid.content.getHeight(), grid.getHeight());
        for (const auto& card : grid.getCards())
            EXPECT_LE (card->getBottom(), grid.getHeight());
    }
}

TEST (ToneGridLayout, LoadingEmptyTextAndReplacingTheCards)
{
    ui::ToneGrid grid;
    grid.setSize (700, 400);
    EXPECT_FALSE (grid.isLoading());
    EXPECT_EQ (grid.getEmptyText(), "No tones found.");

    grid.setTones (makeTones (12));
    grid.viewport.setViewPosition (0, 300);
    ASSERT_GT (grid.viewport.getViewPositionY(), 0);

    grid.showLoading();
    EXPECT_TRUE (grid.isLoading());
    EXPECT_TRUE (grid.getCards().empty());
    EXPECT_EQ (grid.content.getNumChildComponents(), 0);
    EXPECT_EQ (grid.preferredHeight (700), 120);

    grid.setTones (makeTones (2));
    EXPECT_FALSE (grid.isLoading());
    EXPECT_EQ (grid.viewport.getViewPositionY(), 0);
    EXPECT_EQ (grid.content.getNumChildComponents(), 2);

    grid.setTones ({});
    grid.setEmptyText ("Nothing in your library yet.");
    EXPECT_EQ (grid.getEmptyText(), "Nothing in your library yet.");
    auto shot = testsupport::takeSnapshot (grid, "tone-grid-empty", ui::theme::background);
    // The text sits in the top 120 px, centred.
    EXPECT_GT (shot.countPixels ({ 250, 40, 200, 40 }, ui::theme::textMuted, 40), 10);
    EXPECT_EQ (shot.countPixels ({ 0, 130, 700, 200 }, ui::theme::textMuted, 40), 0);
    drainPosted();
}

TEST (ToneGridLayout, ACardMayReloadTheGridFromItsOwnClick)
{
    ui::ToneGrid grid;
    grid.setSize (700, 600);
    grid.setTones (makeTones (3));
    std::vector<int> clicked;
    grid.onToneClicked = [&] (const t3k::Tone& t) {
        clicked.push_back (t.id);
        grid.setTones (makeTones (1));
    };
    testsupport::WidgetWindow window (grid);
    window.click (*grid.getCards()[2], { 40.0f, 200.0f });
    EXPECT_EQ (clicked, std::vector<int> ({ 3 }));
    EXPECT_EQ (grid.getCards().size(), 1u);
    drainPosted();
}

//==============================================================================
TEST (ToneCardView, GeometryOfBothKinds)
{
    auto tone = makeTone (7, "Plexi Crunch");
    tone.description = "A long description of the capture that wraps over a few lines in the card, with enough words "
                       "to need three or four lines at that width.";

    ui::ToneCard interactive (tone, true);
    EXPECT_EQ (interactive.preferredHeight (225), 240);
    interactive.setSize (225, 240);
    EXPECT_EQ (interactive.image.getBounds(), juce::Rectangle<int> (16 + (193 - 96) / 2, 16, 96, 96));
    EXPECT_EQ (interactive.creator.getBounds(), juce::Rectangle<int> (16, 16 + 96 + 38, 193, 20));
    for (juce::Component* child : { static_cast<juce::Component*> (&interactive.image),
                                    static_cast<juce::Component*> (&interactive.creator) })
    {
        bool self = true, children = true;
        child->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
    }
    EXPECT_EQ (interactive.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));

    // The other kind caps the image at 220 and adds the description.
    ui::ToneCard plain (tone, false);
    const int a = 600 - 32;
    const int text = ui::theme::textHeight (tone.description, ui::theme::font (13.0f), a);
    EXPECT_EQ (plain.preferredHeight (600), 220 + 144 + juce::jmin (text, 120) + 8);
    EXPECT_EQ (plain.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    tone.description.clear();
    EXPECT_EQ (ui::ToneCard (tone, false).preferredHeight (600), 220 + 144);

    // Too low for the image: it is centred on the space there is.
    interactive.setSize (225, 80);
    EXPECT_EQ (interactive.image.getY(), 16 + (48 - 96) / 2);
    EXPECT_EQ (interactive.creator.getHeight(), 0);
}

TEST (ToneCardView, MetaLineAndCountTexts)
{
    auto tone = makeTone (1, "x");
    tone.downloads_count = 87;
    tone.favorites_count = 5;
    tone.models_count = 1;
    EXPECT_EQ (ui::ToneCard::metaText (tone), ui::theme::glyphDownload + "87" + ui::theme::separator + ui::theme::glyphStar
                                                  + "5" + ui::theme::separator + "1 model");
    tone.format = "ir";
    tone.irs_count = 2;
    EXPECT_TRUE (ui::ToneCard::metaText (tone).endsWith (ui::theme::separator + "2 IRs"));
}

TEST (ToneCardView, AClickCountsOnlyWhenReleasedInside)
{
    ui::ToneCard card (makeTone (9, "Clicked"), true);
    card.setBounds (10, 10, 225, 240);
    int clicks = 0;
    int id = 0;
    card.onClick = [&] (const t3k::Tone& t) {
        ++clicks;
        id = t.id;
    };
    testsupport::WidgetWindow window (300, 300);
    window.add (card);

    window.press (card, { 50.0f, 50.0f });
    window.release (card, { 260.0f, 50.0f });
    EXPECT_EQ (clicks, 0);

    // Over the image and the creator badge the click still reaches the card.
    window.click (card, { 112.0f, 60.0f });
    window.click (card, { 30.0f, 160.0f });
    EXPECT_EQ (clicks, 2);
    EXPECT_EQ (id, 9);

    ui::ToneCard still (makeTone (3, "Static"), false);
    still.setBounds (0, 0, 225, 300);
    int stillClicks = 0;
    still.onClick = [&] (const t3k::Tone&) { ++stillClicks; };
    window.add (still);
    window.click (still, { 50.0f, 50.0f });
    EXPECT_EQ (stillClicks, 0);
}

//==============================================================================
TEST (PagerView, PositionsTextsAndButtons)
{
    struct Case
    {
        int page, total, count;
        juce::String text;
        bool previous, next;
    };
    const auto sep = ui::theme::separator;
    const Case cases[] = {
        { 0, 0, 0, "Page 1 of 1" + sep + "0 tones", false, false },
        { 3, 3, 30, "Page 3 of 3" + sep + "30 tones", true, false },
        { 2, 5, 87, "Page 2 of 5" + sep + "87 tones", true, true },
        { 1, 1, 1, "Page 1 of 1" + sep + "1 tone", false, false },
        { -4, 7, 140, "Page 1 of 7" + sep + "140 tones", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        ui::Pager pager;
        pager.setPage (c.page, c.total, c.count);
        EXPECT_EQ (pager.label.getText(), c.text);
        EXPECT_EQ (pager.previousButton.isEnabled(), c.previous);
        EXPECT_EQ (pager.nextButton.isEnabled(), c.next);
    }

    ui::Pager pager;
    EXPECT_EQ (pager.label.getText(), "Page 1 of 1" + sep + "0 tones");
}

TEST (PagerView, ButtonsAskForNeighbouringPagesOnly)
{
    ui::Pager pager;
    std::vector<int> asked;
    pager.onPageChange = [&] (int p) { asked.push_back (p); };

    pager.setPage (3, 3, 30);
    pager.previousButton.onClick();
    pager.nextButton.onClick();   // the last page: nothing
    pager.setPage (1, 3, 30);
    pager.previousButton.onClick();   // the first page: nothing
    pager.nextButton.onClick();
    EXPECT_EQ (asked, std::vector<int> ({ 2, 2 }));
    // The pager does not move by itself.
    EXPECT_EQ (pager.getPage(), 1);
}

TEST (PagerView, LayoutOfTheStrip)
{
    ui::Pager pager;
    pager.setSize (170, 40);
    EXPECT_EQ (pager.previousButton.getBounds(), juce::Rectangle<int> (0, 5, 90, 30));
    EXPECT_EQ (pager.nextButton.getBounds(), juce::Rectangle<int> (90, 5, 80, 30));
    EXPECT_EQ (pager.label.getWidth(), 0);

    pager.setSize (640, 48);
    EXPECT_EQ (pager.previousButton.getBounds(), juce::Rectangle<int> (100, 9, 90, 30));
    EXPECT_EQ (pager.nextButton.getBounds(), juce::Rectangle<int> (450, 9, 90, 30));
    EXPECT_EQ (pager.label.getBounds(), juce::Rectangle<int> (190, 9, 260, 30));
}

//==============================================================================
TEST (ModelListView, HeadingHeightAndRows)
{
    std::vector<t3k::Model> models;
    for (int i = 0; i < 3; ++i)
    {
        t3k::Model m;
        m.id = 50 + i;
        m.name = "Model " + juce::String (i);
        m.model_url = "http://127.0.0.1:9/files/models/" + juce::String (50 + i) + ".nam";
        models.push_back (m);
    }

    ui::ModelList list;
    list.setBounds (20, 30, 500, 10);
    EXPECT_EQ (list.preferredHeight(), 64);

    auto tone = makeTone (4, "t");
    list.setModels (models, tone, true);
    EXPECT_EQ (list.getHeading(), "Models (3)");
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (20, 30, 500, 64 * 3 + 32));
    EXPECT_EQ (list.preferredHeight(), 224);
    ASSERT_EQ (list.getRows().size(), 3u);
    EXPECT_EQ (list.getRows()[2]->getBounds(), juce::Rectangle<int> (0, 32 + 128, 500, 56));
    EXPECT_TRUE (list.getRows()[0]->downloadButton.isVisible());

    juce::StringArray messages;
    list.onError = [&] (const juce::String& m) { messages.add (m); };
    list.getRows()[1]->onError ("row says");
    EXPECT_EQ (messages, juce::StringArray ("row says"));

    tone.format = "ir";
    list.setModels ({ models[0] }, tone, false);
    EXPECT_EQ (list.getHeading(), "IRs (1)");
    EXPECT_EQ (list.getHeight(), 96);
    EXPECT_FALSE (list.getRows()[0]->downloadButton.isVisible());

    // An empty list keeps room for its line.
    list.setModels ({}, tone, true);
    EXPECT_EQ (list.getHeading(), "IRs (0)");
    EXPECT_EQ (list.getHeight(), 64);
    const auto shot = testsupport::takeSnapshot (list, "model-list-empty", ui::theme::background);
    EXPECT_GT (shot.countPixels ({ 0, 32, 120, 20 }, ui::theme::textMuted, 40), 5);
    EXPECT_GT (shot.countPixels ({ 0, 0, 120, 24 }, ui::theme::textPrimary, 40), 5);
}

TEST (ModelListView, SameModelsAreRecognised)
{
    std::vector<t3k::Model> models (2);
    models[0].id = 1;
    models[1].id = 2;
    auto tone = makeTone (4, "t");
    ui::ModelList list;
    list.setModels (models, tone, true);
    EXPECT_TRUE (list.showsModels (models, tone, true));
    tone.favorites_count += 1;
    EXPECT_TRUE (list.showsModels (models, tone, true));
    EXPECT_FALSE (list.showsModels (models, tone, false));
    auto renamed = models;
    renamed[1].name = "other";
    EXPECT_FALSE (list.showsModels (renamed, tone, true));
    EXPECT_FALSE (list.showsModels ({ models[0] }, tone, true));
    tone.format = "ir";
    EXPECT_FALSE (list.showsModels (models, tone, true));
}

//==============================================================================
TEST (ToneGridSnapshot, SixCardsWithCoversAPagerAndTheHoveredOutline)
{
    SimModelService service;
    ASSERT_TRUE (service.getServer().isRunning());
    {
        ui::ImageLoader loader;
        ui::ThemeLookAndFeel lf;
        DefaultLook defaultLook (lf);

        const auto ids = service.getToneIds();
        std::vector<t3k::Tone> tones;
        const char* const gears[] = { "amp", "pedal", "amp-cab", "outboard", "ir", "cab" };
        for (int i = 0; i < 6; ++i)
        {
            auto t = makeTone (ids[(size_t) i], juce::String ("Harrowgate Lead ") + juce::String (i + 1), gears[i],
                               i == 4 ? "ir" : "nam");
            t.images.add (service.getImageUrl (juce::String (t.id) + "." + SimModelService::coverExtension (t.id)));
            t.user.avatar_url = service.getImageUrl ("avatar-" + juce::String (i % 3) + ".png");
            t.user.is_verified = i == 0;
            t.is_favorite = i == 1;
            tones.push_back (t);
        }
        tones[2].title = "A very long title that does not fit on the card at all, cut short with an ellipsis";

        juce::Component page;
        page.setSize (760, 640);
        ui::ToneGrid grid;
        grid.setBounds (20, 20, 720, 540);
        ui::Pager pager;
        pager.setBounds (20, 580, 720, 44);
        pager.setPage (2, 5, 87);
        page.addAndMakeVisible (grid);
        page.addAndMakeVisible (pager);
        grid.setTones (tones);

        testsupport::WidgetWindow window (page, ui::theme::background);
        ASSERT_TRUE (pumpUntil ([&] {
            for (const auto& card : grid.getCards())
                if (! card->image.getImage().isValid() || ! card->creator.avatar.getImage().isValid())
                    return false;
            return true;
        }, 20000));
        drainPosted();

        auto& hoveredCard = *grid.getCards()[0];
        window.moveTo (hoveredCard, { 100.0f, 200.0f });
        ASSERT_TRUE (hoveredCard.isHovered());
        EXPECT_FALSE (grid.getCards()[1]->isHovered());

        const auto shot = testsupport::takeSnapshot (page, "tone-grid-six-cards", ui::theme::background);

        // The hovered card's outline is the accent at alpha 0x99, the other
        // cards' the border colour (left edge, middle height).
        const auto c0 = hoveredCard.getBoundsInParent() + grid.getPosition();
        const auto c1 = grid.getCards()[1]->getBoundsInParent() + grid.getPosition();
        const auto outline = ui::theme::background.overlaidWith (ui::theme::accent.withAlpha ((juce::uint8) 0x99));
        EXPECT_TRUE (shot.hasColourAt (c0.getX(), c0.getCentreY(), outline, 30));
        EXPECT_TRUE (shot.hasColourAt (c1.getX(), c1.getCentreY(), ui::theme::border, 30));

        // The chips: violet gear chip, blue format chip, on the chip row.
        const int chipY = 16 + hoveredCard.image.getHeight() + 12 + 22 + 32 + 10;
        EXPECT_GT (shot.countPixels ({ c0.getX() + 16, c0.getY() + chipY - 10, 80, 20 }, juce::Colour (0xFFC4B5FD), 20), 20);
        const int gearWidth = ui::theme::chipWidth (t3k::gearLabel ("amp"));
        EXPECT_GT (shot.countPixels ({ c0.getX() + 16 + gearWidth + 6, c0.getY() + chipY - 10, 40, 20 },
                                     juce::Colour (0xFF93C5FD), 20), 10);
        // The cover is drawn (not the placeholder) in every card.
        for (const auto& card : grid.getCards())
        {
            const auto img = card->image.getBoundsInParent() + card->getPosition() + grid.getPosition();
            EXPECT_EQ (shot.countPixels (img.reduced (img.getWidth() / 3), ui::theme::surfaceMuted, 2), 0);
        }
        // The pager's label text between the buttons.
        EXPECT_GT (shot.countPixels (pager.label.getBounds() + pager.getPosition(), ui::theme::textSecondary, 40), 10);
    }
    drainPosted();
}
}
