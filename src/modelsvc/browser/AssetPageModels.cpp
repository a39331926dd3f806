#include "modelsvc/browser/AssetPage.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTexts.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/client/ServiceTexts.h"

#include <algorithm>

namespace t3b
{
namespace
{
constexpr juce::uint32 modelsOutline = 0xff2e2e2e;
constexpr juce::uint32 detailsSeparator = 0xff3a3a3a;

// The values of the training details: the platform's monospaced typeface
// at 14 points.
juce::Font detailsValueFont()
{
    return juce::Font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::plain).withPointHeight (14.0f);
}
}

//==============================================================================
AssetPage::ModelRow::NameBox::NameBox (ModelRow& owner) : juce::Button ("Model"), row (owner)
{
    setTitle (row.model.name);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void AssetPage::ModelRow::NameBox::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const bool ticked = row.isTicked();
    if (highlighted || down)
    {
        g.setColour (juce::Colour (ticked ? theme::accentFillHover : 0xff262626));
        g.fillRoundedRectangle (getLocalBounds().toFloat(), 7.0f);
    }
    if (hasKeyboardFocus (false))
    {
        g.setColour (juce::Colour (theme::focusRing));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 7.0f, 1.0f);
    }

    const juce::Rectangle<float> chevron (4.0f, (float) (getHeight() - 16) / 2.0f, 16.0f, 16.0f);
    {
        juce::Graphics::ScopedSaveState state (g);
        if (row.expanded)
            g.addTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, chevron.getCentreX(),
                                                             chevron.getCentreY()));
        drawIcon (g, Icon::chevronRight, juce::Colour (ticked ? 0xff8fb6e6 : theme::textMuted), chevron);
    }
    row.nameText.paint (g, { 28.0f, 0.0f }, -1);
}

bool AssetPage::ModelRow::NameBox::keyPressed (const juce::KeyPress& key)
{
    return clickOnKey (*this, key);
}

AssetPage::ModelRow::HoverWatcher::HoverWatcher (ModelRow& owner) : row (owner)
{
}

void AssetPage::ModelRow::HoverWatcher::mouseEnter (const juce::MouseEvent&)
{
    row.repaint();
}

void AssetPage::ModelRow::HoverWatcher::mouseExit (const juce::MouseEvent&)
{
    row.repaint();
}

//==============================================================================
AssetPage::ModelRow::ModelRow (const t3k::Model& m)
    : model (m),
      selectBox ("Select " + m.name),
      auditionButton ("Audition", PillButton::normal, Icon::headphones),
      installButton ("Install", PillButton::primary, Icon::chip)
{
    auditionButton.setTitle ("Audition " + model.name);
    installButton.setTitle ("Install " + model.name);

    // The check box leaves its toggle to its user.
    selectBox.onClick = [this] {
        selectBox.setToggleState (! selectBox.getToggleState(), juce::dontSendNotification);
        repaint();
        if (onSelectionChanged)
            onSelectionChanged();
    };
    nameBox.onClick = [this] {
        setExpanded (! expanded);
        if (onExpandToggled)
            onExpandToggled();
    };
    auditionButton.onClick = [this] {
        if (onAuditionClicked)
            onAuditionClicked();
    };
    installButton.onClick = [this] {
        if (onInstallClicked)
            onInstallClicked();
    };

    addAndMakeVisible (selectBox);
    addAndMakeVisible (nameBox);
    addAndMakeVisible (auditionButton);
    addAndMakeVisible (installButton);
    addMouseListener (&hoverWatcher, true);
}

AssetPage::ModelRow::~ModelRow()
{
    removeMouseListener (&hoverWatcher);
}

void AssetPage::ModelRow::setExpanded (bool shouldBeExpanded)
{
    expanded = shouldBeExpanded;
    nameBox.repaint();
    repaint();
}

int AssetPage::ModelRow::preferredWidth() const
{
    return textWidth (theme::font (15.0f, true), model.name) + installButton.getPreferredWidth()
         + auditionButton.getPreferredWidth() + 120;
}

void AssetPage::ModelRow::resized()
{
    selectBox.setBounds (12, 11, 24, 24);
    const int installWidth = installButton.getPreferredWidth();
    installButton.setBounds (getWidth() - installWidth - 16, 5, installWidth, 36);
    const int auditionWidth = auditionButton.getPreferredWidth();
    auditionButton.setBounds (installButton.getX() - 12 - auditionWidth, 5, auditionWidth, 36);
    nameBox.setBounds (44, 5, auditionButton.getX() - 56, 36);
    nameText.setText (model.name, theme::font (15.0f, true), juce::Colour (theme::textPrimary),
                      (float) juce::jmax (1, nameBox.getWidth() - 36), 36.0f, 1, false);
}

void AssetPage::ModelRow::paint (juce::Graphics& g)
{
    juce::uint32 fill = theme::panel;
    if (isTicked())
        fill = theme::accentFill;
    else if (expanded || isMouseOver (true))
        fill = 0xff1c1c1c;

    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (fill));
    if (isLast)
    {
        const float radius = juce::jmin (11.0f, bounds.getHeight() / 2.0f, bounds.getWidth() / 2.0f);
        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), radius, radius, false,
                                   false, true, true);
        g.fillPath (shape);
    }
    else
    {
        g.fillRect (getLocalBounds());
        g.setColour (juce::Colour (theme::rowDivider));
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }

    logsArea = {};
    if (expanded)
        paintDetails (g);
}

void AssetPage::ModelRow::paintDetails (juce::Graphics& g)
{
    const auto labelFont = theme::font (14.0f);
    const auto valueFont = detailsValueFont();
    const juce::Colour secondary (theme::textSecondary);
    const int x0 = nameBox.getX() + 12;
    const int areaWidth = getWidth() - nameBox.getX() - 40;

    int x = x0;
    int items = 0;
    const auto separator = [&] {
        if (items == 0)
            return;
        x += 10;
        g.setColour (juce::Colour (detailsSeparator));
        g.fillRect (x, 51, 1, 16);
        x += 11;
    };
    const auto iconItem = [&] (Icon icon, const juce::String& text) {
        separator();
        drawIcon (g, icon, secondary, { (float) x, 52.0f, 14.0f, 14.0f });
        x += 19;
        const int w = textWidth (labelFont, text);
        drawText (g, text, labelFont, secondary, { x, 45, w + 1, 28 }, juce::Justification::centredLeft);
        x += w;
        ++items;
    };

    if (isCalibrated (model).value_or (false))
        iconItem (Icon::gauge, "cal.");
    const int epochs = trainingEpochs (model);
    if (epochs >= 0)
        iconItem (Icon::refresh, juce::String (epochs) + " Epochs");
    const auto capture = captureType (model);
    if (capture.isNotEmpty())
        iconItem (Icon::waveform, capture);

    const double full = esrFull (model), lite = esrLite (model);
    if (full >= 0.0 || lite >= 0.0)
    {
        separator();
        bool afterChip = false;
        const auto chip = [&] (const juce::String& label, double value) {
            if (afterChip)
                x += 6;
            const auto valueText = juce::String (value, 4);
            const int lw = textWidth (labelFont, label), vw = textWidth (valueFont, valueText);
            const int cw = lw + vw + 14;
            g.setColour (juce::Colour (0xff262626));
            g.fillRoundedRectangle ((float) x, 48.0f, (float) cw, 22.0f, 4.0f);
            drawText (g, label, labelFont, secondary, { x + 7, 48, lw + 1, 22 }, juce::Justification::centredLeft);
            drawText (g, valueText, valueFont, juce::Colour (theme::textPrimary), { x + 7 + lw, 48, vw + 1, 22 },
                      juce::Justification::centredLeft);
            x += cw;
            afterChip = true;
        };
        if (full >= 0.0)
            chip ("A2-Full ESR: ", full);
        if (lite >= 0.0)
            chip ("A2-Lite ESR: ", lite);
        ++items;
    }

    if (trainingLogUrl (model).isNotEmpty())
    {
        separator();
        const int w = textWidth (labelFont, "Logs");
        const juce::Colour link (theme::focusRing);
        drawText (g, "Logs", labelFont, link, { x, 45, w + 1, 28 }, juce::Justification::centredLeft);
        g.setColour (link);
        g.fillRect (x, 67, w, 1);
        logsArea = { x, 45, w, 28 };
        ++items;
    }

    if (items == 0)
        drawText (g, "No training details from TONE3000.", labelFont, juce::Colour (theme::textMuted), { x0, 45, areaWidth, 28 },
                  juce::Justification::centredLeft);
}

void AssetPage::ModelRow::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (logsArea.contains (e.getPosition()) ? juce::MouseCursor::PointingHandCursor
                                                        : juce::MouseCursor::NormalCursor);
}

void AssetPage::ModelRow::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mouseWasDraggedSinceMouseDown() && e.eventComponent == this && logsArea.contains (e.getPosition()))
        openLink (trainingLogUrl (model));
}

//==============================================================================
void AssetPage::ModelsPanel::Box::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (theme::panel));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);
}

void AssetPage::ModelsPanel::Box::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colour (modelsOutline));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 12.0f, 1.0f);
}

void AssetPage::ModelsPanel::Toolbar::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (theme::panel));
    if (stuck)
    {
        g.fillRect (bounds);
    }
    else
    {
        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), 12.0f, 12.0f, true, true,
                                   false, false);
        g.fillPath (shape);
    }
    g.setColour (juce::Colour (modelsOutline));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
    if (stuck)
    {
        g.fillRect (0, 0, 1, getHeight());
        g.fillRect (getWidth() - 1, 0, 1, getHeight());
    }
}

//==============================================================================
AssetPage::ModelsPanel::ModelsPanel (AssetPage& owner)
    : page (&owner), selectAllLabel ("Select all", 15.0f, theme::textSecondary, theme::textPrimary)
{
    selectAllLabel.setWantsKeyboardFocus (false);

    addAndMakeVisible (box);
    box.addAndMakeVisible (toolbar);
    toolbar.addAndMakeVisible (selectAllBox);
    toolbar.addAndMakeVisible (selectAllLabel);
    toolbar.addAndMakeVisible (expandAllButton);
    toolbar.addAndMakeVisible (installSelectedButton);

    // The check box leaves its toggle to its user; the label flips it too.
    const auto flipAll = [this] {
        selectAllBox.setToggleState (! selectAllBox.getToggleState(), juce::dontSendNotification);
        selectAll (selectAllBox.getToggleState());
    };
    selectAllBox.onClick = flipAll;
    selectAllLabel.onClick = flipAll;
    expandAllButton.onClick = [this] { toggleExpandAll(); };
    installSelectedButton.onClick = [this] {
        const auto models = tickedModels();
        if (! models.isEmpty() && page->onInstall)
            page->onInstall (models);
    };

    setMessage ("Loading models...");
}

juce::Array<t3k::Model> AssetPage::ModelsPanel::tickedModels() const
{
    juce::Array<t3k::Model> models;
    for (const auto& row : rows)
        if (row->isTicked())
            models.add (row->model);
    return models;
}

void AssetPage::ModelsPanel::setMessage (const juce::String& text)
{
    rows.clear();
    message = text;
    panelWidth = defaultWidth;
    box.setVisible (false);
    repaint();
}

void AssetPage::ModelsPanel::setModels (const juce::Array<t3k::Model>& models)
{
    rows.clear();
    message.clear();

    int widest = 0;
    for (const auto& model : models)
    {
        auto row = std::make_unique<ModelRow> (model);
        auto* r = row.get();
        r->onSelectionChanged = [this] { updateToolbar(); };
        r->onExpandToggled = [this] { rowsChangedHeight(); };
        r->onAuditionClicked = [this, r] {
            if (page->onAudition)
                page->onAudition (r->model);
        };
        r->onInstallClicked = [this, r] {
            if (page->onInstall)
                page->onInstall (juce::Array<t3k::Model> { r->model });
        };
        box.addAndMakeVisible (*r);
        widest = juce::jmax (widest, r->preferredWidth());
        rows.push_back (std::move (row));
    }

    panelWidth = rows.empty() ? defaultWidth : juce::jlimit (defaultWidth, widestPanel, widest + 2);
    box.setVisible (! rows.empty());
    if (rows.empty())
        message = "This asset has no NAM A2 models.";
    updateToolbar();
    repaint();
}

int AssetPage::ModelsPanel::layoutRows (int width)
{
    int y = toolbarHeight;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto& row = *rows[i];
        const int h = row.expanded ? ModelRow::expandedHeight : ModelRow::collapsedHeight;
        row.setBounds (1, y, width - 2, h);
        row.isLast = i + 1 == rows.size();
        row.repaint();
        y += h;
    }
    box.setBounds (0, boxTop, width, y + 1);
    layoutToolbar (width);
    panelHeight = box.isVisible() ? boxTop + y + 1 : 88;
    return panelHeight;
}

void AssetPage::ModelsPanel::layoutToolbar (int width)
{
    toolbar.setBounds (toolbar.getX(), toolbar.getY(), width, toolbarHeight);
    selectAllBox.setBounds (13, 16, 24, 24);
    const int labelWidth = selectAllLabel.preferredWidth();
    selectAllLabel.setBounds (47, 10, labelWidth, 36);
    expandAllButton.setBounds (labelWidth + 61, 10, expandAllButton.getPreferredWidth(), 36);
    const int installWidth = installSelectedButton.getPreferredWidth();
    installSelectedButton.setBounds (width - installWidth - 17, 10, installWidth, 36);
}

void AssetPage::ModelsPanel::updateToolbar()
{
    int ticked = 0, expanded = 0;
    for (const auto& row : rows)
    {
        ticked += row->isTicked() ? 1 : 0;
        expanded += row->expanded ? 1 : 0;
    }
    const int n = (int) rows.size();

    selectAllBox.setToggleState (ticked == n && n > 0, juce::dontSendNotification);
    selectAllBox.indeterminate = ticked > 0 && ticked < n;
    selectAllBox.repaint();

    const juce::String label (ticked == 0 ? juce::String ("Select all") : juce::String (ticked) + " selected");
    selectAllLabel.setButtonText (label);
    selectAllLabel.setTitle (label);
    selectAllLabel.repaint();

    const juce::String expandText (expanded == n && n > 0 ? "Collapse all" : "Expand all");
    if (expandAllButton.getButtonText() != expandText)
    {
        expandAllButton.setButtonText (expandText);
        expandAllButton.setTitle (expandText);
    }

    if (ticked == 0)
    {
        installSelectedButton.setButtonText ("Install selected");
        installSelectedButton.setStyle (PillButton::disabled);
    }
    else
    {
        installSelectedButton.setButtonText ("Install selected (" + juce::String (ticked) + ")");
        installSelectedButton.setStyle (PillButton::primary);
    }
    installSelectedButton.setTitle (installSelectedButton.getButtonText());

    layoutToolbar (panelWidth);
}

void AssetPage::ModelsPanel::selectAll (bool state)
{
    for (auto& row : rows)
    {
        row->selectBox.setToggleState (state, juce::dontSendNotification);
        row->repaint();
    }
    updateToolbar();
}

void AssetPage::ModelsPanel::toggleExpandAll()
{
    const bool anyCollapsed = std::any_of (rows.begin(), rows.end(), [] (const auto& row) { return ! row->expanded; });
    for (auto& row : rows)
        row->setExpanded (anyCollapsed);
    rowsChangedHeight();
}

void AssetPage::ModelsPanel::rowsChangedHeight()
{
    updateToolbar();
    layoutRows (panelWidth);
    page->layout();
    if (page->onHeightChanged)
        page->onHeightChanged();
}

void AssetPage::ModelsPanel::paint (juce::Graphics& g)
{
    const juce::String heading (message.isNotEmpty() ? juce::String ("Models") : t3k::formatCount ((int) rows.size(), "model"));
    if (message.isNotEmpty())
        drawText (g, message, theme::font (15.0f), juce::Colour (theme::textSecondary), { 0, boxTop, getWidth(), 40 },
                  juce::Justification::centredLeft);
    drawText (g, heading, theme::font (18.0f, true), juce::Colour (theme::textPrimary), { 0, 0, getWidth(), 36 },
              juce::Justification::centredLeft);
}
}
