#include <gtest/gtest.h>

#include "modelsvc/client/ImageLoader.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Canvas.h"
#include "modelsvc/demo/ChipList.h"
#include "modelsvc/demo/CreatorBadge.h"
#include "modelsvc/demo/CreatorList.h"
#include "modelsvc/demo/DemoTestSupport.h"
#include "modelsvc/demo/Field.h"
#include "modelsvc/demo/IconLabel.h"
#include "modelsvc/demo/RemoteImage.h"
#include "modelsvc/demo/SuggestPicker.h"
#include "modelsvc/demo/TabBar.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"
#include "modelsvc/demo/ThemeLookAndFeel.h"
#include "sim/SimModelService.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace demogallerytest
{
using testsupport::pumpUntil;

void drainPosted()
{
    auto marker = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([marker] { *marker = true; });
    pumpUntil ([marker] { return *marker; }, 10000);
}

t3k::PublicUser creator (const juce::String& name, const juce::String& display, bool verified, int tones)
{
    t3k::PublicUser u;
    u.username = name;
    u.display_name = display;
    u.is_verified = verified;
    u.tones_count = tones;
    u.models_count = tones * 7;
    u.downloads_count = tones * 130 + 1;
    return u;
}

// Every widget of the toolkit on one screen, as the demonstration screens
// will put them together.
class GalleryScreen : public demotest::RecordingScreen
{
public:
    GalleryScreen (SimModelService& service)
        : demotest::RecordingScreen (nullptr, "Toolkit gallery", "Every demonstration widget in the light theme"),
          gearField ("Gear", gearBox),
          picker ("Tags", "Add a tag", nullptr),
          tabs ({ "Favorites", "Created", "Downloaded" })
    {
        maxContentWidth = 1120;
        ui::theme::setStyle (signOut, 1);
        ui::theme::setStyle (browse, 0);
        for (auto* b : { &signOut, &browse })
            addAndMakeVisible (*b);
        headerActions = { { &browse, 120 }, { &signOut, 96 } };

        ui::styleHeading (heading, "Widgets");
        addAndMakeVisible (heading);

        const int styles[] = { 0, 1, 2, 2, 0 };
        const juce::String texts[] = { ui::theme::glyphDownload + "Download", "Secondary", ui::theme::glyphBack + "Ghost",
                                       ui::theme::glyphStar + "Toggled", "Disabled" };
        for (int i = 0; i < 5; ++i)
        {
            buttons[i].setButtonText (texts[i]);
            ui::theme::setStyle (buttons[i], styles[i]);
            addAndMakeVisible (buttons[i]);
        }
        buttons[3].setToggleState (true, juce::dontSendNotification);
        buttons[4].setEnabled (false);

        toggleOn.setButtonText ("Calibrated only");
        toggleOn.setToggleState (true, juce::dontSendNotification);
        toggleOff.setButtonText ("Verified creators");
        addAndMakeVisible (toggleOn);
        addAndMakeVisible (toggleOff);

        ui::styleEditor (editor, "Search tones");
        editor.setText ("brit crunch", false);
        addAndMakeVisible (editor);
        ui::ComboChoices gear { { "All gear", "" } };
        for (const auto& id : ui::theme::gearTypes)
            gear.push_back ({ t3k::gearLabel (id), id });
        ui::fillComboBox (gearBox, gear);
        addAndMakeVisible (gearField);

        chips.onPaint = [] (juce::Graphics& g) {
            int x = 0;
            x += ui::theme::drawChip (g, x, 0, "amp", ui::theme::chipNeutral) + 6;
            x += ui::theme::drawChip (g, x, 0, "nam", ui::theme::chipViolet) + 6;
            ui::theme::drawChip (g, x, 0, "calibrated", ui::theme::chipBlue);
            ui::theme::drawCard (g, { 0, 28, 260, 36 }, 8.0f);
            g.setColour (ui::theme::textMuted);
            g.setFont (ui::theme::font (12.0f));
            ui::theme::drawText (g, ui::theme::glyphStar + "4.8" + ui::theme::separator + ui::theme::glyphDownload + "1,234"
                                        + ui::theme::separator + juce::String::charToString (0xE004) + " "
                                        + juce::String::charToString (0xE005),
                                 { 12, 28, 240, 36 }, juce::Justification::centredLeft);
        };
        addAndMakeVisible (chips);

        glyphLabel.setText (ui::theme::glyphStarOutline + "Favourite" + ui::theme::separator + ui::theme::glyphBack + "Back",
                            juce::dontSendNotification);
        ui::theme::styleLabel (glyphLabel, 15.0f, ui::theme::textPrimary, true, juce::Justification::centredLeft);
        addAndMakeVisible (glyphLabel);

        withAvatar.setUser ({ "pictured", "Pictured Creator", service.getImageUrl ("avatar-1.png"), {}, false });
        initialOnly.setUser ({ "quillon", "", {}, {}, false });
        verified.setUser ({ "tonesmith", "Tone Smith", {}, {}, true }, true);
        for (auto* b : { &withAvatar, &initialOnly, &verified })
            addAndMakeVisible (*b);

        const int tone = service.getToneIds().front();
        cover.setUrl (service.getImageUrl (juce::String (tone) + "." + SimModelService::coverExtension (tone)));
        placeholder.setUrl (service.getImageUrl ("bad/corrupt.png"));
        round.circular = true;
        round.setUrl (service.getImageUrl ("avatar-2.png"));
        for (auto* r : { &cover, &placeholder, &round })
            addAndMakeVisible (*r);

        picker.setValues ({ "crunch", "clean", "high gain" });
        addAndMakeVisible (picker);

        creators.setCreators ({ creator ("tonesmith", "Tone Smith", true, 12), creator ("quillon", "", false, 1),
                                creator ("brit", "Brit Lab", false, 3) });
        addAndMakeVisible (creators);
        chipList.setItems ({ "Harrowgate", "Elmstead", "Quillon", "Hartley/Kane", "Korvane", "Brightwater" },
                           { "31", "27", "12", "9", "5", "2" });
        addAndMakeVisible (chipList);
        addAndMakeVisible (tabs);
    }

    void layoutContent (juce::Rectangle<int> c) override
    {
        demotest::RecordingScreen::layoutContent (c);
        const int x = c.getX(), y = c.getY();
        heading.setBounds (x, y, 300, 28);
        tabs.setBounds (x + 560, y, 400, 40);
        for (int i = 0; i < 5; ++i)
            buttons[i].setBounds (x + i * 128, y + 48, 120, 32);
        toggleOn.setBounds (x, y + 100, 170, 24);
        toggleOff.setBounds (x + 180, y + 100, 170, 24);
        editor.setBounds (x + 370, y + 94, 270, 36);
        gearField.setBounds (x + 660, y + 72, 200, 58);
        chips.setBounds (x, y + 144, 280, 64);
        glyphLabel.setBounds (x + 300, y + 144, 300, 24);
        withAvatar.setBounds (x + 300, y + 174, 200, 34);
        initialOnly.setBounds (x + 510, y + 174, 120, 34);
        verified.setBounds (x + 640, y + 174, 200, 34);
        cover.setBounds (x + 880, y + 100, 120, 90);
        placeholder.setBounds (x + 1010, y + 100, 90, 90);
        round.setBounds (x + 880, y + 200, 48, 48);
        picker.setBounds (x, y + 224, 520, picker.preferredHeight());
        creators.setBounds (x, y + 320, 430, 200);
        chipList.setBounds (x + 450, y + 320, 420, 110);
    }

    juce::TextButton signOut { "Sign out" }, browse { ui::theme::glyphDownload + "Browse" };
    juce::Label heading;
    juce::TextButton buttons[5];
    juce::ToggleButton toggleOn, toggleOff;
    juce::TextEditor editor;
    juce::ComboBox gearBox;
    ui::Field gearField;
    ui::Canvas chips;
    ui::IconLabel glyphLabel;
    ui::CreatorBadge withAvatar, initialOnly, verified;
    ui::RemoteImage cover, placeholder, round { true };
    ui::SuggestPicker picker;
    ui::CreatorList creators;
    ui::ChipList chipList;
    ui::TabBar tabs;
};

TEST (DemoGallery, EveryWidgetInTheLightTheme)
{
    SimModelService service;
    ASSERT_TRUE (service.getServer().isRunning());
    {
        ui::ImageLoader loader;
        // The demonstration program's own set-up: the theme is the default
        // look before the screens are made.
        ui::ThemeAsDefaultLook look;
        GalleryScreen screen (service);
        screen.setBounds (0, 0, 1180, 760);
        screen.showError ("Search failed (HTTP 500): the service is having a moment.");

        ASSERT_TRUE (pumpUntil ([&] {
            return screen.cover.getImage().isValid() && screen.round.getImage().isValid()
                   && screen.withAvatar.avatar.getImage().isValid() && screen.placeholder.getCallbackCount() == 1;
        }, 15000));
        drainPosted();

        const auto shot = testsupport::takeSnapshot (screen, "demo-toolkit-gallery");
        // The header band and its line, the banner's tinted fill, a primary
        // button, the verified mark.
        EXPECT_TRUE (shot.hasColourAt (500, 30, ui::theme::surface, 1));
        EXPECT_TRUE (shot.hasColourAt (500, 63, ui::theme::border, 1));
        EXPECT_TRUE (shot.hasColourAt (500, 740, ui::theme::background, 1));
        const auto banner = screen.banner.getBounds();
        EXPECT_TRUE (shot.hasColourAt (banner.getX() + 400, banner.getY() + 4,
                                       ui::theme::background.overlaidWith (ui::theme::danger.withAlpha ((juce::uint8) 0x0F)), 2));
        EXPECT_TRUE (shot.hasColourAt (screen.buttons[0].getX() + 4, screen.buttons[0].getY() + 16, ui::theme::accent, 2));
        EXPECT_TRUE (shot.hasColourAt (screen.browse.getX() + 4, screen.browse.getY() + 15, ui::theme::accent, 2));
        EXPECT_TRUE (shot.hasColourAt (screen.buttons[3].getX() + 4, screen.buttons[3].getY() + 16, ui::theme::accent, 2));
        const auto mark = screen.verified.getBounds();
        EXPECT_GT (shot.countPixels (mark.withTrimmedLeft (28), ui::theme::accent, 6), 40);
        EXPECT_EQ (screen.browse.getRight(), 1180 - 24);
        EXPECT_EQ (screen.signOut.getRight(), screen.browse.getX() - 8);

    }
    drainPosted();
}
}
