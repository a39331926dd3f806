#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/TextStyles.h"
#include "modelsvc/demo/Theme.h"

namespace ui
{
namespace
{
const juce::Font searchHelpFont()
{
    return theme::font (12.0f);
}

std::vector<Suggestion> taxonomySuggestions (const t3k::Result<t3k::Page<t3k::Taxonomy>>& result)
{
    std::vector<Suggestion> list;
    if (result.ok)
        for (const auto& item : result.value->data)
            list.push_back ({ item.name, t3k::formatCount (item.tones_count, "tone") });
    return list;
}

// The first page of the suggestions a picker asks for: the most used first.
t3k::ListQuery suggestionQuery (const juce::String& text, int count)
{
    t3k::ListQuery query;
    query.page = 1;
    query.page_size = count;
    query.sort = "tones";
    query.query = text;
    return query;
}
}

FullApiDemoScreen::SearchSection::SearchSection (FullApiDemoScreen& o)
    : Section (o),
      tagsPicker ("Tags", "Add a tag...",
                  [this] (const juce::String& text, SuggestPicker::Completion done) { fetchTaxonomySuggestions (true, text, std::move (done)); }),
      makesPicker ("Makes", "Add a make...",
                   [this] (const juce::String& text, SuggestPicker::Completion done) { fetchTaxonomySuggestions (false, text, std::move (done)); }),
      creatorsPicker ("Creators", "Add a creator...",
                      [this] (const juce::String& text, SuggestPicker::Completion done) { fetchCreatorSuggestions (text, std::move (done)); })
{
    gearChoices = makeGearChoices ("All Gear");
    formatChoices = { { "NAM", "nam" }, { "IR", "ir" } };
    sortChoices = { { "Best match", "best-match" },
                    { "Newest", "newest" },
                    { "Oldest", "oldest" },
                    { "Trending", "trending" },
                    { "Most downloaded", "downloads-all-time" } };

    styleHeading (titleLabel, "Search");
    theme::styleLabel (helpLabel, 12.0f, theme::textMuted, false, juce::Justification::topLeft);
    helpLabel.setText ("Tags, makes and creators are looked up as you type (GET /tags, /makes, /users). Results are limited to architecture "
                           + juce::String (architecture) + " NAM models.",
                       juce::dontSendNotification);
    styleEditor (queryEditor, "Search tones...");
    theme::setStyle (searchButton, 0);
    fillComboBox (gearBox, gearChoices);
    fillComboBox (formatBox, formatChoices);
    fillComboBox (sortBox, sortChoices);
    toneGrid.setEmptyText ("No tones match these filters.");

    panel.onPaint = [this] (juce::Graphics& g) {
        const juce::Rectangle<float> r (0.5f, 0.5f, (float) juce::jmax (panel.getWidth() - 1, 0),
                                        (float) juce::jmax (panel.getHeight() - 1, 0));
        g.setColour (theme::surface);
        g.fillRoundedRectangle (r, 10.0f);
        g.setColour (theme::border);
        g.drawRoundedRectangle (r, 10.0f, 1.0f);
    };

    queryEditor.onReturnKey = [this] { searchFromFirstPage(); };
    searchButton.onClick = [this] { searchFromFirstPage(); };
    gearBox.onChange = [this] { searchFromFirstPage(); };
    formatBox.onChange = [this] { searchFromFirstPage(); };
    sortBox.onChange = [this] { searchFromFirstPage(); };
    calibratedToggle.onClick = [this] { searchFromFirstPage(); };
    verifiedToggle.onClick = [this] { searchFromFirstPage(); };
    for (auto* picker : { &tagsPicker, &makesPicker, &creatorsPicker })
        picker->onChange = [this] {
            page = 1;
            resized();
            runSearch();
        };
    toneGrid.onToneClicked = [this] (const t3k::Tone& tone) { owner.openTone (tone.id); };
    pager.onPageChange = [this] (int n) {
        page = n;
        runSearch();
    };

    addAndMakeVisible (titleLabel);
    addAndMakeVisible (queryEditor);
    addAndMakeVisible (searchButton);
    addAndMakeVisible (panel);
    addAndMakeVisible (toneGrid);
    addAndMakeVisible (pager);
    for (juce::Component* c : std::initializer_list<juce::Component*> { &gearField, &formatField, &sortField, &calibratedToggle,
                                                                        &verifiedToggle, &tagsPicker, &makesPicker, &creatorsPicker,
                                                                        &helpLabel })
        panel.addAndMakeVisible (c);
}

FullApiDemoScreen::SearchSection::~SearchSection()
{
    panel.onPaint = nullptr;
}

void FullApiDemoScreen::SearchSection::activate()
{
    if (! loaded)
        runSearch();
}

void FullApiDemoScreen::SearchSection::searchFromFirstPage()
{
    page = 1;
    runSearch();
}

t3k::ToneSearchQuery FullApiDemoScreen::SearchSection::buildQuery() const
{
    t3k::ToneSearchQuery q;
    q.page = page;
    q.page_size = pageSize;
    q.query = queryEditor.getText().trim();
    q.sort = selectedComboValue (sortBox, sortChoices);
    q.format = selectedComboValue (formatBox, formatChoices);
    const auto gear = selectedComboValue (gearBox, gearChoices);
    if (gear.isNotEmpty())
        q.gears.add (gear);
    q.tags = tagsPicker.selectedValues;
    q.makes = makesPicker.selectedValues;
    q.creators = creatorsPicker.selectedValues;
    q.architecture = architecture;
    q.hasArchitecture = true;
    q.calibratedOnly = calibratedToggle.getToggleState();
    q.verifiedOnly = verifiedToggle.getToggleState();
    return q;
}

void FullApiDemoScreen::SearchSection::runSearch()
{
    loaded = true;
    toneGrid.showLoading();
    const auto query = buildQuery();

    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    client->searchTones (searchToken, query, newestAnswer (aliveToken(), answersArrived, searchToken, [this] (const t3k::Result<t3k::Page<t3k::Tone>>& result) {
        if (result.ok)
        {
            toneGrid.setTones (result.value->data);
            pager.setPage (result.value->page, result.value->total_pages, result.value->total);
        }
        else
        {
            toneGrid.setTones ({});
            owner.showError (t3k::errorMessageForStatus (result.error, "Search"));
        }
    }));
}

void FullApiDemoScreen::SearchSection::applyQuery (const t3k::ToneSearchQuery& q)
{
    queryEditor.setText (q.query, juce::dontSendNotification);
    selectComboValue (gearBox, gearChoices, q.gears.isEmpty() ? juce::String() : q.gears[0]);
    if (q.format.isNotEmpty())
        selectComboValue (formatBox, formatChoices, q.format);
    tagsPicker.setValues (q.tags);
    makesPicker.setValues (q.makes);
    creatorsPicker.setValues (q.creators);
    page = 1;
    resized();
    runSearch();
}

void FullApiDemoScreen::SearchSection::showIn (FullApiDemoScreen& screen, const t3k::ToneSearchQuery& query)
{
    auto* search = screen.getSearchSection();
    if (search == nullptr)
        return;
    screen.selectSection (2);
    search->applyQuery (query);
}

void FullApiDemoScreen::SearchSection::fetchTaxonomySuggestions (bool tags, const juce::String& text, SuggestPicker::Completion done)
{
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
    {
        done ({});
        return;
    }
    const auto query = suggestionQuery (text, suggestionCount);
    auto deliver = [done] (const t3k::Result<t3k::Page<t3k::Taxonomy>>& result) { done (taxonomySuggestions (result)); };
    // A newer term supersedes the field's suggestions still on their way.
    auto& token = tags ? tagSuggestionToken : makeSuggestionToken;
    token.cancel();
    if (tags)
        client->getTags (token, query, std::move (deliver));
    else
        client->getMakes (token, query, std::move (deliver));
}

void FullApiDemoScreen::SearchSection::fetchCreatorSuggestions (const juce::String& text, SuggestPicker::Completion done)
{
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
    {
        done ({});
        return;
    }
    const auto query = suggestionQuery (text, suggestionCount);
    creatorSuggestionToken.cancel();
    client->getUsers (creatorSuggestionToken, query, [done] (const t3k::Result<t3k::Page<t3k::PublicUser>>& result) {
        std::vector<Suggestion> list;
        if (result.ok)
            for (const auto& user : result.value->data)
                list.push_back ({ user.username, user.display_name });
        done (list);
    });
}

int FullApiDemoScreen::SearchSection::panelHeight (int width) const
{
    const int p = juce::jmax (tagsPicker.preferredHeight(), makesPicker.preferredHeight(), creatorsPicker.preferredHeight());
    const int t = theme::textHeight (helpLabel.getText(), searchHelpFont(), width - 32);
    return p + t + 154;
}

void FullApiDemoScreen::SearchSection::resized()
{
    const int W = getWidth();
    auto area = getLocalBounds();
    const auto take = [&area] (int height) { return area.removeFromTop (juce::jmin (height, area.getHeight())); };

    titleLabel.setBounds (take (28));
    take (16);
    auto row = take (36);
    searchButton.setBounds (row.removeFromRight (juce::jmin (90, row.getWidth())));
    row.removeFromRight (juce::jmin (8, row.getWidth()));
    queryEditor.setBounds (row);
    take (12);

    const int p = juce::jmax (tagsPicker.preferredHeight(), makesPicker.preferredHeight(), creatorsPicker.preferredHeight());
    const int t = theme::textHeight (helpLabel.getText(), searchHelpFont(), W - 32);
    panel.setBounds (take (p + t + 154));

    // Inside the panel: three columns of width k, each strip clamped to what
    // is left of the inner area.
    auto inner = juce::Rectangle<int> (16, 16, juce::jmax (panel.getWidth() - 32, 0), juce::jmax (panel.getHeight() - 32, 0));
    const auto takeInner = [&inner] (int height) { return inner.removeFromTop (juce::jmin (height, inner.getHeight())); };
    const int k = (W - 56) / 3;

    auto row1 = takeInner (58);
    const auto column = [] (juce::Rectangle<int>& r, int width) { return r.removeFromLeft (juce::jmin (width, r.getWidth())); };
    const auto gearArea = column (row1, k);
    column (row1, 12);
    const auto formatArea = column (row1, k);
    column (row1, 12);
    const auto sortArea = row1;
    gearField.setBounds (gearArea);
    formatField.setBounds (formatArea);
    sortField.setBounds (sortArea);

    takeInner (12);
    auto row2 = takeInner (30);
    calibratedToggle.setBounds (column (row2, 120));
    column (row2, 12);
    verifiedToggle.setBounds (column (row2, 160));

    takeInner (12);
    const auto row3 = takeInner (p);
    tagsPicker.setBounds (gearArea.getX(), row3.getY(), gearArea.getWidth(), row3.getHeight());
    makesPicker.setBounds (formatArea.getX(), row3.getY(), formatArea.getWidth(), row3.getHeight());
    creatorsPicker.setBounds (sortArea.getX(), row3.getY(), sortArea.getWidth(), row3.getHeight());

    takeInner (10);
    helpLabel.setBounds (takeInner (t));

    take (20);
    pager.setBounds (area.removeFromBottom (juce::jmin (44, area.getHeight())));
    toneGrid.setBounds (area);
}
}
