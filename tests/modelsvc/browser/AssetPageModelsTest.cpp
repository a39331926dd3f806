#include <gtest/gtest.h>

#include "modelsvc/browser/AssetPage.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "platform/Launcher.h"
#include "support/Snapshot.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

#include <memory>

// The file's names stay apart from those of the other test files that the
// unity build compiles with it.
namespace assetpagemodelstest
{
using namespace t3b;
using testsupport::pumpUntil;
using ModelsPanel = AssetPage::ModelsPanel;
using ModelRow = AssetPage::ModelRow;

t3k::Model makeModel (int id, const juce::String& name, juce::var raw = {})
{
    t3k::Model m;
    m.id = id;
    m.name = name;
    m.model_url = "https://files.example/models/" + juce::String (id) + ".nam";
    m.raw = raw;
    return m;
}

juce::var object (std::initializer_list<std::pair<const char*, juce::var>> fields)
{
    auto* o = new juce::DynamicObject();
    for (const auto& f : fields)
        o->setProperty (f.first, f.second);
    return juce::var (o);
}

std::vector<t3k::Model> threeModels()
{
    return { makeModel (1, "Crunch 1 - standard"), makeModel (2, "Crunch 2 - lite"), makeModel (3, "Crunch 3 - feather") };
}

t3k::Tone plainTone()
{
    t3k::Tone tone;
    tone.id = 88;
    tone.title = "Stack";
    tone.gear = "amp";
    tone.format = "nam";
    tone.url = "https://tones.example/tones/88";
    return tone;
}

struct PageWithModels
{
    explicit PageWithModels (const std::vector<t3k::Model>& models)
    {
        page.setSize (1280, 10);
        page.setTone (plainTone());
        page.showModels (models);
    }

    ModelsPanel& panel() { return *page.modelsPanel; }
    ModelRow& row (int i) { return *panel().rows[(size_t) i]; }

    AssetPage page;
};

//==============================================================================
TEST (AssetPageModelsToolbar, FollowsTheTicks)
{
    struct Case
    {
        std::vector<int> ticked;
        bool boxOn, boxMixed;
        const char* label;
        const char* install;
        int style;
    };
    const Case cases[] = {
        { {}, false, false, "Select all", "Install selected", PillButton::disabled },
        { { 0, 2 }, false, true, "2 selected", "Install selected (2)", PillButton::primary },
        { { 0, 1, 2 }, true, false, "3 selected", "Install selected (3)", PillButton::primary },
    };
    for (const auto& c : cases)
    {
        PageWithModels p (threeModels());
        for (int i : c.ticked)
            p.row (i).selectBox.onClick();
        auto& panel = p.panel();
        EXPECT_EQ (panel.selectAllBox.getToggleState(), c.boxOn) << c.label;
        EXPECT_EQ (panel.selectAllBox.indeterminate, c.boxMixed) << c.label;
        EXPECT_EQ (panel.selectAllLabel.getButtonText(), c.label);
        EXPECT_EQ (panel.selectAllLabel.getTitle(), c.label);
        EXPECT_EQ (panel.installSelectedButton.getButtonText(), c.install);
        EXPECT_EQ (panel.installSelectedButton.getStyle(), c.style) << c.label;
        EXPECT_EQ (panel.installSelectedButton.isEnabled(), c.style != PillButton::disabled) << c.label;

        // The toolbar's pieces after the texts changed.
        const int w = panel.panelWidth;
        const int labelWidth = panel.selectAllLabel.preferredWidth();
        EXPECT_EQ (panel.toolbar.getBounds(), juce::Rectangle<int> (0, 0, w, 57)) << c.label;
        EXPECT_EQ (panel.selectAllBox.getBounds(), juce::Rectangle<int> (13, 16, 24, 24));
        EXPECT_EQ (panel.selectAllLabel.getBounds(), juce::Rectangle<int> (47, 10, labelWidth, 36));
        EXPECT_EQ (panel.expandAllButton.getBounds(),
                   juce::Rectangle<int> (labelWidth + 61, 10, panel.expandAllButton.getPreferredWidth(), 36));
        const int installWidth = panel.installSelectedButton.getPreferredWidth();
        EXPECT_EQ (panel.installSelectedButton.getBounds(), juce::Rectangle<int> (w - installWidth - 17, 10, installWidth, 36));
        EXPECT_FALSE (panel.selectAllLabel.getWantsKeyboardFocus());
    }
}

TEST (AssetPageModelsToolbar, SelectAllFromTheLabelOrTheBox)
{
    for (const bool throughLabel : { true, false })
    {
        PageWithModels p (threeModels());
        auto& panel = p.panel();
        testsupport::WidgetWindow window (p.page);
        auto& target = throughLabel ? static_cast<juce::Button&> (panel.selectAllLabel)
                                    : static_cast<juce::Button&> (panel.selectAllBox);
        window.click (p.row (0).selectBox, { 12.0f, 12.0f });
        window.click (p.row (2).selectBox, { 12.0f, 12.0f });
        ASSERT_TRUE (panel.selectAllBox.indeterminate);

        window.click (target, target.getLocalBounds().toFloat().getCentre());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE (p.row (i).isTicked()) << i << throughLabel;
        EXPECT_TRUE (panel.selectAllBox.getToggleState());
        EXPECT_FALSE (panel.selectAllBox.indeterminate);
        EXPECT_EQ (panel.selectAllLabel.getButtonText(), "3 selected");

        window.click (target, target.getLocalBounds().toFloat().getCentre());
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE (p.row (i).isTicked()) << i << throughLabel;
        EXPECT_FALSE (panel.selectAllBox.getToggleState());
        EXPECT_EQ (panel.installSelectedButton.getStyle(), PillButton::disabled);
        EXPECT_EQ (panel.selectAllLabel.getButtonText(), "Select all");
    }
}

TEST (AssetPageModelsToolbar, OneModel)
{
    PageWithModels p (std::vector<t3k::Model> { makeModel (9, "Solo") });
    p.row (0).selectBox.onClick();
    EXPECT_TRUE (p.panel().selectAllBox.getToggleState());
    EXPECT_EQ (p.panel().selectAllLabel.getButtonText(), "1 selected");
    EXPECT_EQ (p.panel().installSelectedButton.getButtonText(), "Install selected (1)");
    EXPECT_EQ (p.panel().installSelectedButton.getStyle(), PillButton::primary);
}

TEST (AssetPageModelsButtons, InstallAndAuditionReachThePage)
{
    PageWithModels p (threeModels());
    std::vector<juce::Array<t3k::Model>> installs;
    std::vector<int> auditions;
    p.page.onInstall = [&] (const juce::Array<t3k::Model>& models) { installs.push_back (models); };
    p.page.onAudition = [&] (const t3k::Model& model) { auditions.push_back (model.id); };

    testsupport::WidgetWindow window (p.page);
    auto& panel = p.panel();
    // Nothing ticked: the install button is disabled and sends nothing.
    window.click (panel.installSelectedButton, { 10.0f, 10.0f });
    EXPECT_TRUE (installs.empty());

    window.click (p.row (2).selectBox, { 12.0f, 12.0f });
    window.click (p.row (0).selectBox, { 12.0f, 12.0f });
    EXPECT_EQ (panel.installSelectedButton.getButtonText(), "Install selected (2)");
    window.click (panel.installSelectedButton, { 10.0f, 10.0f });
    ASSERT_EQ (installs.size(), 1u);
    ASSERT_EQ (installs[0].size(), 2);
    EXPECT_EQ (installs[0][0].id, 1);
    EXPECT_EQ (installs[0][1].id, 3);

    window.click (p.row (1).installButton, { 10.0f, 10.0f });
    ASSERT_EQ (installs.size(), 2u);
    ASSERT_EQ (installs[1].size(), 1);
    EXPECT_EQ (installs[1][0].id, 2);
    window.click (p.row (2).auditionButton, { 10.0f, 10.0f });
    EXPECT_EQ (auditions, std::vector<int> { 3 });

    EXPECT_EQ (p.row (1).installButton.getTitle(), "Install Crunch 2 - lite");
    EXPECT_EQ (p.row (1).auditionButton.getTitle(), "Audition Crunch 2 - lite");
    EXPECT_EQ (p.row (1).selectBox.getTitle(), "Select Crunch 2 - lite");
    EXPECT_EQ (p.row (1).nameBox.getTitle(), "Crunch 2 - lite");
    EXPECT_EQ (p.row (1).nameBox.getName(), "Model");
}

//==============================================================================
TEST (AssetPageModelsRows, HeightsAndExpandAll)
{
    PageWithModels p (threeModels());
    auto& panel = p.panel();
    int heightCalls = 0;
    p.page.onHeightChanged = [&] { ++heightCalls; };

    const auto checkHeights = [&] (const char* name) {
        int rowsHeight = 0, y = 57;
        for (int i = 0; i < 3; ++i)
        {
            const int h = p.row (i).expanded ? 83 : 47;
            EXPECT_EQ (p.row (i).getBounds(), juce::Rectangle<int> (1, y, panel.panelWidth - 2, h)) << name << i;
            EXPECT_EQ (p.row (i).isLast, i == 2) << name;
            y += h;
            rowsHeight += h;
        }
        EXPECT_EQ (panel.box.getBounds(), juce::Rectangle<int> (0, 48, panel.panelWidth, 57 + rowsHeight + 1)) << name;
        EXPECT_EQ (panel.getHeight(), 48 + 57 + rowsHeight + 1) << name;
        EXPECT_EQ (panel.panelHeight, 48 + 57 + rowsHeight + 1) << name;
        EXPECT_EQ (p.page.getHeight(), panel.getY() + panel.getHeight() + 24) << name;
    };
    checkHeights ("collapsed");
    EXPECT_EQ (panel.expandAllButton.getButtonText(), "Expand all");

    // One row through its name, from the keyboard.
    testsupport::WidgetWindow window (p.page);
    p.row (1).nameBox.grabKeyboardFocus();
    ASSERT_TRUE (p.row (1).nameBox.hasKeyboardFocus (false));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::spaceKey)));
    ASSERT_TRUE (pumpUntil ([&] { return heightCalls == 1; }));
    EXPECT_TRUE (p.row (1).expanded);
    checkHeights ("one expanded");
    EXPECT_EQ (panel.expandAllButton.getButtonText(), "Expand all");

    panel.expandAllButton.onClick();
    EXPECT_EQ (heightCalls, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (p.row (i).expanded);
    EXPECT_EQ (panel.expandAllButton.getButtonText(), "Collapse all");
    EXPECT_EQ (panel.expandAllButton.getTitle(), "Collapse all");
    checkHeights ("all expanded");

    panel.expandAllButton.onClick();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (p.row (i).expanded);
    EXPECT_EQ (panel.expandAllButton.getButtonText(), "Expand all");
    checkHeights ("all collapsed");

    // All but one expanded: expand all expands the last.
    p.row (0).setExpanded (true);
    p.row (2).setExpanded (true);
    panel.updateToolbar();
    EXPECT_EQ (panel.expandAllButton.getButtonText(), "Expand all");
    panel.expandAllButton.onClick();
    EXPECT_TRUE (p.row (1).expanded);
    checkHeights ("expanded again");
}

TEST (AssetPageModelsRows, ALongNameWidensThePanel)
{
    const auto rowWidth = [] (const juce::String& name) {
        ModelRow row (makeModel (1, name));
        return row.preferredWidth();
    };
    const auto nameFont = theme::font (15.0f, true);

    // A name that asks for about 860 pixels.
    juce::String wideName ("Wide");
    while (rowWidth (wideName) + 2 < 860)
        wideName << " Wide";

    struct Case
    {
        const char* name;
        juce::String modelName;
    };
    const Case cases[] = {
        { "short", "Crunch" },
        { "wide", wideName },
        { "widest", juce::String::repeatedString ("Wider ", 200).trim() },
    };
    for (const auto& c : cases)
    {
        PageWithModels p (std::vector<t3k::Model> { makeModel (1, "Crunch"), makeModel (2, c.modelName) });
        const int wanted = juce::jmax (rowWidth ("Crunch"), rowWidth (c.modelName)) + 2;
        const int expected = juce::jlimit (760, 960, wanted);
        EXPECT_EQ (p.panel().panelWidth, expected) << c.name;
        EXPECT_EQ (p.panel().getBounds().getWidth(), expected) << c.name;
        EXPECT_EQ (p.panel().getX(), (760 - expected) / 2 + 262) << c.name;
        EXPECT_EQ (p.page.modelsPanelRight(), p.panel().getRight()) << c.name;
        EXPECT_EQ (rowWidth (c.modelName),
                   textWidth (nameFont, c.modelName) + p.row (0).installButton.getPreferredWidth()
                       + p.row (0).auditionButton.getPreferredWidth() + 120) << c.name;
    }
    PageWithModels wide (std::vector<t3k::Model> { makeModel (2, cases[1].modelName) });
    EXPECT_GT (wide.panel().panelWidth, 760);
    EXPECT_LT (wide.panel().panelWidth, 960);
}

TEST (AssetPageModelsRows, RowGeometry)
{
    PageWithModels p (threeModels());
    auto& row = p.row (0);
    const int w = row.getWidth();
    const int iw = row.installButton.getPreferredWidth(), aw = row.auditionButton.getPreferredWidth();
    EXPECT_EQ (row.selectBox.getBounds(), juce::Rectangle<int> (12, 11, 24, 24));
    EXPECT_EQ (row.installButton.getBounds(), juce::Rectangle<int> (w - iw - 16, 5, iw, 36));
    EXPECT_EQ (row.auditionButton.getBounds(), juce::Rectangle<int> (w - iw - 16 - 12 - aw, 5, aw, 36));
    EXPECT_EQ (row.nameBox.getBounds(), juce::Rectangle<int> (44, 5, w - iw - 16 - 12 - aw - 56, 36));
    EXPECT_EQ (row.installButton.getStyle(), PillButton::primary);
    EXPECT_EQ (row.installButton.icon, Icon::chip);
    EXPECT_EQ (row.auditionButton.icon, Icon::headphones);
}

TEST (AssetPageModelsMessages, LoadingErrorAndNoModels)
{
    AssetPage page;
    page.setSize (1280, 10);
    page.setTone (plainTone());
    auto& panel = *page.modelsPanel;
    EXPECT_EQ (panel.message, "Loading models...");
    EXPECT_FALSE (panel.box.isVisible());
    EXPECT_EQ (panel.getHeight(), 88);
    EXPECT_EQ (panel.panelWidth, 760);

    page.showModels ({ makeModel (1, "One"), makeModel (2, "Two") });
    EXPECT_TRUE (panel.message.isEmpty());
    EXPECT_TRUE (panel.box.isVisible());
    EXPECT_EQ (panel.rows.size(), 2u);

    page.showModelsMessage ("Loading the models failed (HTTP 500)");
    EXPECT_EQ (panel.message, "Loading the models failed (HTTP 500)");
    EXPECT_TRUE (panel.rows.empty());
    EXPECT_FALSE (panel.box.isVisible());
    EXPECT_EQ (panel.getHeight(), 88);

    page.showModels ({});
    EXPECT_EQ (panel.message, "This asset has no NAM A2 models.");
    EXPECT_FALSE (panel.box.isVisible());
    EXPECT_EQ (panel.selectAllLabel.getButtonText(), "Select all");
    EXPECT_FALSE (panel.selectAllBox.getToggleState());

    // The message under the "Models" heading.
    const auto shot = testsupport::takeSnapshot (panel, "asset-page-models-message");
    EXPECT_GT (shot.countPixels ({ 0, 48, 400, 40 }, juce::Colour (theme::textSecondary), 30), 20);
    EXPECT_GT (shot.countPixels ({ 0, 0, 120, 36 }, juce::Colour (theme::textPrimary), 30), 20);
}

//==============================================================================
// The columns of the area that hold a 16-pixel separator line.
int separatorColumns (const testsupport::Snapshot& shot, juce::Rectangle<int> area)
{
    int columns = 0;
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        bool full = true;
        for (int y = 51; y < 67 && full; ++y)
            full = shot.pixelAt (x, area.getY() + y) == juce::Colour (0xff3a3a3a);
        columns += full ? 1 : 0;
    }
    return columns;
}

TEST (AssetPageModelsDetails, WhatTheMetadataGives)
{
    RecordingLauncher launcher;
    ScopedLauncher scope (launcher);

    struct Case
    {
        const char* name;
        juce::var raw;
        int separators;
        bool noDetailsText;
        int chips;
        bool logs;
    };
    const Case cases[] = {
        { "nothing", {}, 0, true, 0, false },
        { "only an ESR", object ({ { "esr", 0.0123 } }), 0, false, 1, false },
        { "both ESRs", object ({ { "esr_full", 0.0123 }, { "esr_lite", 0.0456 } }), 0, false, 2, false },
        { "epochs and an ESR", object ({ { "epochs", 300 }, { "a2_lite_esr", 0.02 } }), 1, false, 1, false },
        { "everything", object ({ { "calibrated", true }, { "epochs", 150 }, { "capture_type", "Direct" },
                                  { "esr_full", 0.01 }, { "esr_lite", 0.02 }, { "logs_url", "https://logs.example/7" } }),
          4, false, 2, true },
    };
    for (const auto& c : cases)
    {
        PageWithModels p (std::vector<t3k::Model> { makeModel (7, "Detailed", c.raw) });
        auto& row = p.row (0);
        row.nameBox.onClick();
        ASSERT_TRUE (row.expanded);
        const auto shot = testsupport::takeSnapshot (row, "asset-page-model-details-" + juce::String (c.name).replace (" ", "-"));
        EXPECT_EQ (row.getHeight(), 83);

        const juce::Rectangle<int> details (56, 45, row.getWidth() - 44 - 40, 28);
        EXPECT_EQ (separatorColumns (shot, { 0, 0, row.getWidth(), 83 }), c.separators) << c.name;
        // "No training details from TONE3000." in the muted colour.
        // (The labels' own colour is brighter than the muted one.)
        EXPECT_EQ (shot.countPixels (details, juce::Colour (theme::textSecondary), 10) == 0, c.noDetailsText) << c.name;
        if (c.noDetailsText)
        {
            EXPECT_GT (shot.countPixels (details, juce::Colour (theme::textMuted), 10), 20) << c.name;
        }
        // Value chips: their fill, in one piece each.
        int chipRuns = 0;
        bool inChip = false;
        for (int x = details.getX(); x < details.getRight(); ++x)
        {
            const bool chip = shot.pixelAt (x, 50) == juce::Colour (0xff262626);
            chipRuns += chip && ! inChip ? 1 : 0;
            inChip = chip;
        }
        EXPECT_EQ (chipRuns, c.chips) << c.name;
        EXPECT_EQ (row.logsArea.isEmpty(), ! c.logs) << c.name;
        if (c.logs)
        {
            EXPECT_GT (shot.countPixels (row.logsArea, juce::Colour (theme::focusRing), 40), 10);
            testsupport::WidgetWindow window (p.page);
            window.click (row, row.logsArea.getCentre().toFloat());
            ASSERT_EQ (launcher.getCalls().size(), 1u);
            EXPECT_EQ (launcher.getCalls()[0].target, "https://logs.example/7");
            // A click beside the link opens nothing.
            window.click (row, { (float) row.logsArea.getRight() + 30.0f, 60.0f });
            EXPECT_EQ (launcher.getCalls().size(), 1u);
        }

        // Collapsed: no details and no link area.
        row.nameBox.onClick();
        testsupport::takeSnapshot (row, "asset-page-model-collapsed");
        EXPECT_TRUE (row.logsArea.isEmpty());
    }
}

//==============================================================================
TEST (AssetPageModelsPinning, TheToolbarFollowsTheVisibleTop)
{
    std::vector<t3k::Model> models;
    for (int i = 0; i < 8; ++i)
        models.push_back (makeModel (i + 1, "Model " + juce::String (i + 1)));
    PageWithModels p (models);
    auto& panel = p.panel();
    auto& toolbar = panel.toolbar;
    const int boxTop = panel.getY() + panel.box.getY();
    const int lowest = panel.box.getHeight() - 57;

    struct Case
    {
        int visibleTop;
        int offset;
    };
    const Case cases[] = {
        { 0, 0 }, { boxTop, 0 }, { boxTop + 1, 1 }, { boxTop + 150, 150 }, { boxTop + lowest, lowest },
        { boxTop + lowest + 500, lowest }, { boxTop - 40, 0 },
    };
    for (const auto& c : cases)
    {
        p.page.pinModelsToolbar (c.visibleTop);
        EXPECT_EQ (toolbar.getBounds(), juce::Rectangle<int> (0, c.offset, panel.panelWidth, 57)) << c.visibleTop;
        EXPECT_EQ (toolbar.stuck, c.offset > 0) << c.visibleTop;
        EXPECT_EQ (panel.box.getChildComponent (panel.box.getNumChildComponents() - 1), &toolbar);
    }

    // Stuck: square corners and side lines over the rows; at rest: rounded
    // top corners.
    p.page.pinModelsToolbar (boxTop + 100);
    auto stuck = testsupport::takeSnapshot (panel.box, "asset-page-toolbar-stuck");
    EXPECT_TRUE (stuck.hasColourAt (0, 100 + 28, juce::Colour (0xff2e2e2e), 2));
    EXPECT_TRUE (stuck.hasColourAt (panel.panelWidth - 1, 100 + 28, juce::Colour (0xff2e2e2e), 2));
    EXPECT_TRUE (stuck.hasColourAt (1, 101, juce::Colour (theme::panel), 2));
    EXPECT_TRUE (stuck.hasColourAt (100, 100 + 56, juce::Colour (0xff2e2e2e), 2));
    p.page.pinModelsToolbar (0);
    auto resting = testsupport::takeSnapshot (toolbar, "asset-page-toolbar-resting");
    EXPECT_LT (resting.pixelAt (0, 0).getAlpha(), 40);
    EXPECT_TRUE (resting.hasColourAt (30, 1, juce::Colour (theme::panel), 2));
}
}
