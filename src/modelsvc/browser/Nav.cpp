#include "modelsvc/browser/Nav.h"

#include "modelsvc/browser/BrowserIcons.h"
#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/browser/GearBadges.h"
#include "modelsvc/client/ServiceConfig.h"

namespace t3b
{
namespace
{
struct TabInfo
{
    const char* label;
    const char* placeholder;
    const char* title;
};

const TabInfo navTabInfo[4] = {
    { "Search", "Search TONE3000", "Search" },
    { "Discover", "Search TONE3000", "Search" },
    { "Creators", "Search creators", "Search creators" },
    { "Your Tones", "Search your tones", "Search your tones" },
};

constexpr juce::uint32 navTabFill = 0xff262626;
constexpr juce::uint32 navActiveFill = 0xff3a3a3a;
constexpr juce::uint32 navLowerPanelFill = 0xff1f1f1f;
constexpr juce::uint32 navDivider = 0xff2a2a2a;
constexpr juce::uint32 navSectionTitle = 0xffaaaaaa;
constexpr juce::uint32 navCrumbSeparator = 0xff666666;

juce::Font navSectionFont()
{
    return theme::font (21.0f, true);
}

// An inactive tab's shape: its two top corners rounded with radius 8, open
// at the bottom where the panel begins.
juce::Path navTabShape (float x)
{
    const float right = x + 148.0f;
    juce::Path p;
    p.startNewSubPath (x, 100.0f);
    p.lineTo (x, 72.0f);
    p.cubicTo (x, 67.6f, x + 3.6f, 64.0f, x + 8.0f, 64.0f);
    p.lineTo (right - 8.0f, 64.0f);
    p.cubicTo (right - 3.6f, 64.0f, right, 67.6f, right, 72.0f);
    p.lineTo (right, 100.0f);
    p.closeSubPath();
    return p;
}

// compose (x) of the status line: the query in curly quotation marks between
// prefix and suffix, or prefix and suffix alone for an empty query.
juce::String composeStatus (const juce::String& prefix, const juce::String& query, const juce::String& suffix)
{
    if (query.isEmpty())
        return prefix + suffix;
    return prefix + juce::String::charToString ((juce::juce_wchar) 0x201c) + query
           + juce::String::charToString ((juce::juce_wchar) 0x201d) + suffix;
}
}

int Nav::scopeOfTab (int tab) noexcept
{
    return tab == 2 ? 1 : tab == 3 ? 2 : 0;
}

//==============================================================================
Nav::Nav (std::unique_ptr<juce::Drawable> logo, int logoWidth, int logoHeight)
{
    setOpaque (false);
    skinLogo = std::move (logo);
    skinLogoWidth = logoWidth;
    skinLogoHeight = logoHeight;
    aliveToken = std::make_shared<int> (0);

    helpButton.onClick = [this] {
        if (onHelp)
            onHelp();
    };
    addAndMakeVisible (helpButton);

    searchField.onReturn = [this] {
        if (onSearch)
            onSearch();
    };
    addAndMakeVisible (searchField);

    searchButton.hasCustomColours = true;
    searchButton.fillColour = 0xff4a3335;
    searchButton.outlineColour = 0xff8a6a6b;
    searchButton.hasTextColour = true;
    searchButton.textColour = 0xfff3e6e6;
    searchButton.setMetrics (18.0f, true, 20, 4.0f, 16);
    searchButton.onClick = [this] {
        if (onSearch)
            onSearch();
    };
    addAndMakeVisible (searchButton);

    captureTypeChips.addChip (std::make_unique<Chip> ("NAM A2 Captures", juce::String(), 0xffb8b8b8, true, true));
    captureTypeChips.addChip (std::make_unique<Chip> ("Impulse Responses", juce::String(), 0xffb8b8b8, true, false));
    addAndMakeVisible (captureTypeChips);

    gearChips.addChip (std::make_unique<Chip> ("All", juce::String(), 0u, false, true));
    for (const auto& row : gearStyles())
        gearChips.addChip (std::make_unique<Chip> (row.label, row.asset, row.accent, true, row.selectable));
    gearChips.toggleOffToFirst = true;
    gearChips.onChange = [this] {
        if (onGearChanged)
            onGearChanged();
    };
    addAndMakeVisible (gearChips);

    moreButton.showArrow = true;
    moreButton.setTitle ("More search options");
    moreButton.onClick = [this] { setMoreOpen (! moreOpen); };
    addAndMakeVisible (moreButton);
    moreOpen = false;

    for (int i = 0; i < 3; ++i)
    {
        auto& field = filterField (i);
        field.onReturn = [this] {
            if (onSearch)
                onSearch();
        };
        field.onClear = [this] {
            if (onSearch)
                onSearch();
        };
        // A lookup runs 250 ms after the last keystroke, for the field typed
        // in last.
        field.onTextChange = [this, i] {
            pendingField = i;
            startTimer (250);
        };
        addChildComponent (field);
    }

    for (int i = 0; i < 4; ++i)
        creatorSortChips.addChip (std::make_unique<Chip> (creatorSortOptions[i].label, juce::String(), 0u, false, true));
    creatorSortChips.onChange = [this] {
        if (onCreatorSortChanged)
            onCreatorSortChanged();
    };
    addChildComponent (creatorSortChips);

    accountButton = std::make_unique<AccountButton>();
    accountButton->onClick = [this] {
        if (onAccount)
            onAccount();
    };
    addAndMakeVisible (*accountButton);

    for (int i = 0; i < 4; ++i)
    {
        tabs[(size_t) i] = std::make_unique<TabButton> (navTabInfo[i].label);
        auto& tab = *tabs[(size_t) i];
        tab.setToggleState (i == activeTab, juce::dontSendNotification);
        tab.onClick = [this, i] {
            setActiveTab (i);
            if (onTabChanged)
                onTabChanged (i);
        };
        addAndMakeVisible (tab);
    }

    backButton = std::make_unique<BackButton>();
    backButton->onClick = [this] {
        if (onBack)
            onBack();
    };
    addChildComponent (*backButton);

    sortBox = std::make_unique<SortBox>();
    sortBox->setLabel (sortLabel (sortIndex));
    sortBox->onClick = [this] {
        if (onSortClicked)
            onSortClicked();
    };
    addChildComponent (*sortBox);

    setSize (1280, 282);
}

Nav::~Nav()
{
    stopTimer();
}

TextField& Nav::filterField (int field)
{
    return field == 1 ? makesField : field == 2 ? creatorsField : tagsField;
}

bool Nav::isTall() const noexcept
{
    return moreOpen && activeTab != 2;
}

int Nav::infoRowY() const noexcept
{
    return isTall() ? 308 : 248;
}

//==============================================================================
void Nav::setActiveTab (int tab)
{
    const bool wasTall = isTall();
    const int oldScope = scopeOfTab (activeTab);
    // Only 0 to 3 name a tab; a negative value would index past the tables.
    if (! juce::isPositiveAndBelow (tab, 4))
        return;

    activeTab = tab;
    for (int i = 0; i < 4; ++i)
        tabs[(size_t) i]->setToggleState (i == tab, juce::dontSendNotification);

    const int newScope = scopeOfTab (tab);
    if (newScope != oldScope)
    {
        savedSearchText[(size_t) oldScope] = searchField.getText();
        searchField.setText (savedSearchText[(size_t) newScope]);
        searchField.setPlaceholder (navTabInfo[tab].placeholder, navTabInfo[tab].title);
        updateVisibility();
        resized();
    }

    repaint();
    if (isTall() != wasTall && onHeightChanged)
        onHeightChanged();
}

bool Nav::setMoreOpen (bool open)
{
    if (open == moreOpen)
        return isTall();
    const bool wasTall = isTall();
    moreOpen = open;
    moreButton.arrowDown = open;
    moreButton.repaint();
    updateVisibility();
    resized();
    repaint();
    if (isTall() != wasTall && onHeightChanged)
        onHeightChanged();
    return isTall();
}

void Nav::updateVisibility()
{
    const bool creators = activeTab == 2;
    gearChips.setVisible (! creators);
    moreButton.setVisible (! creators);
    const bool tall = isTall();
    for (int i = 0; i < 3; ++i)
        filterField (i).setVisible (tall);
    creatorSortChips.setVisible (creators);
}

void Nav::clearFilters()
{
    for (int i = 0; i < 3; ++i)
        filterField (i).setText ({});
}

//==============================================================================
juce::String Nav::selectedGearId() const
{
    const int row = gearChips.selectedIndex - 1;
    const auto& rows = gearStyles();
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return {};
    return rows[(size_t) row].id;
}

juce::String Nav::selectedGearLabel() const
{
    const int row = gearChips.selectedIndex - 1;
    const auto& rows = gearStyles();
    if (! juce::isPositiveAndBelow (row, (int) rows.size()))
        return {};
    return rows[(size_t) row].label;
}

juce::String Nav::creatorSortValue() const
{
    return creatorSortOptions[juce::jlimit (0, 3, creatorSortChips.selectedIndex)].value;
}

juce::String Nav::sortValue() const
{
    return toneSortOptions[juce::jlimit (0, 4, sortIndex)].value;
}

void Nav::setSortIndex (int index)
{
    if (! juce::isPositiveAndBelow (index, sortCount()))
        return;
    sortIndex = index;
    sortBox->setLabel (sortLabel (index));
}

juce::String Nav::sortLabel (int index)
{
    if (! juce::isPositiveAndBelow (index, sortCount()))
        return {};
    return toneSortOptions[index].label;
}

void Nav::setSortOpen (bool open)
{
    sortBox->open = open;
    sortBox->repaint();
}

void Nav::setAccountMenuOpen (bool open)
{
    accountButton->menuOpen = open;
    accountButton->repaint();
}

void Nav::setAccount (bool signedIn, const juce::String& name, const juce::String& avatarUrl)
{
    accountButton->setState (signedIn, name, avatarUrl);
    // The button's width follows its label.
    resized();
}

//==============================================================================
int Nav::sortBoxWidth()
{
    int w = 230;
    const auto font = theme::font (16.0f);
    for (int i = 0; i < sortCount(); ++i)
        w = juce::jmax (w, textWidth (font, toneSortOptions[i].label) + 54);
    return w;
}

int Nav::crumbSeparatorWidth()
{
    return textWidth (theme::font (16.0f), ">") + 14;
}

void Nav::setStatus (const juce::String& prefix, const juce::String& query, const juce::String& suffix)
{
    statusPrefix = prefix;
    statusQuery = query;
    statusSuffix = suffix;
    statusTruncated = false;

    const int available = 1190 - 2 * sortBoxWidth();
    const auto font = theme::font (16.0f);
    const auto fits = [&] (const juce::String& line) { return textWidth (font, line) <= available; };
    const auto shortened = [&] (int n) {
        return composeStatus (prefix, query.substring (0, n).trimEnd() + juce::String::charToString ((juce::juce_wchar) 0x2026),
                              suffix);
    };

    auto line = composeStatus (prefix, query, suffix);
    if (query.isNotEmpty() && ! fits (line))
    {
        statusTruncated = true;
        // The longest start of the query that fits, found with about
        // log2 (length) measurements.
        int low = 0, high = query.length();
        while (low < high)
        {
            const int mid = (low + high + 1) / 2;
            if (fits (shortened (mid)))
                low = mid;
            else
                high = mid - 1;
        }
        line = shortened (low);
    }

    if (line.isNotEmpty() && line != statusText)
        announce (line);
    statusText = line;
    repaint (0, infoRowY(), 1280, 22);
}

void Nav::announce (const juce::String& text)
{
    juce::AccessibilityHandler::postAnnouncement (text, juce::AccessibilityHandler::AnnouncementPriority::medium);
}

void Nav::setInfoRowMode (int mode)
{
    infoRowMode = mode;
    layoutInfoRow();
    repaint();
}

void Nav::setBreadcrumbs (const juce::StringArray& texts, int backButtonRightEdge)
{
    crumbs.clear();
    for (const auto& text : texts)
    {
        auto* crumb = crumbs.add (new TextButton (text, 16.0f, theme::textSecondary, theme::textPrimary));
        crumb->onClick = [this] {
            if (onBack)
                onBack();
        };
        addChildComponent (crumb);
    }
    backButtonRight = backButtonRightEdge;
    layoutInfoRow();
    repaint (0, infoRowY(), 1280, 22);
}

void Nav::setBackButtonRight (int x)
{
    if (x == backButtonRight)
        return;
    backButtonRight = x;
    layoutInfoRow();
    repaint (0, infoRowY(), 1280, 22);
}

void Nav::layoutInfoRow()
{
    const int rowY = infoRowY();
    const int separator = crumbSeparatorWidth();

    int x = 21;
    for (auto* crumb : crumbs)
    {
        const int w = crumb->preferredWidth();
        crumb->setBounds (x, rowY, w, 22);
        crumb->setVisible (infoRowMode == 2);
        x += w + separator;
    }

    const int backWidth = BackButton::textWidthOfLabel() + 23;
    backButton->setBounds (backButtonRight - backWidth, rowY, backWidth, 22);
    backButton->setVisible (infoRowMode == 2);

    const int sortWidth = sortBoxWidth();
    sortBox->setBounds (1259 - sortWidth, rowY - 6, sortWidth, 34);
    sortBox->setVisible (infoRowMode == 1);
}

//==============================================================================
void Nav::resized()
{
    {
        // The label's own width, without a limit, decides the button's.
        const int label = juce::jmin (260, textWidth (theme::font (17.0f), accountButton->labelText));
        const int w = label + (accountButton->signedIn ? 61 : 37);
        accountButton->setBounds (1260 - w, 14, w, 36);
    }

    for (int i = 0; i < 4; ++i)
        tabs[(size_t) i]->setBounds (21 + 157 * i, 64, 148, 36);

    {
        const int w = helpButton.preferredWidth();
        helpButton.setBounds (1259 - w, 64, w, 36);
    }

    captureTypeChips.setSize (400, 40);
    {
        const int w = captureTypeChips.layoutChips (11);
        captureTypeChips.setBounds (1240 - w, 113, w, 40);
    }
    {
        const int w = searchButton.getPreferredWidth();
        searchButton.setBounds (captureTypeChips.getX() - w - 24, 117, w, 32);
    }
    searchField.setBounds (40, 115, juce::jmin (searchButton.getX() - 58, 730), 36);

    gearChips.setSize (1000, 40);
    {
        const int w = gearChips.layoutChips (11);
        gearChips.setBounds (textWidth (navSectionFont(), "GEAR") + 57, 181, w, 40);
    }
    {
        const int w = moreButton.preferredWidth();
        moreButton.setBounds (1241 - w, 186, w, 30);
    }
    creatorSortChips.setSize (1000, 40);
    {
        const int w = creatorSortChips.layoutChips (8);
        creatorSortChips.setBounds (textWidth (navSectionFont(), "SORT BY") + 57, 181, w, 40);
    }

    tagsField.setBounds (39, 247, 393, 38);
    makesField.setBounds (443, 247, 393, 38);
    creatorsField.setBounds (848, 247, 393, 38);

    layoutInfoRow();
}

void Nav::paint (juce::Graphics& g)
{
    if (skinLogo != nullptr)
        skinLogo->drawWithin (g,
                              { 20.0f, (float) (64 - skinLogoHeight) / 2.0f, (float) skinLogoWidth, (float) skinLogoHeight },
                              juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, 1.0f);

    drawAsset (g, "logo", logoArea(), juce::Colour (0xff000000));

    g.setColour (juce::Colour (navTabFill));
    for (int i = 0; i < 4; ++i)
        if (i != activeTab)
            g.fillPath (navTabShape (21.0f + 157.0f * (float) i));

    const bool tall = isTall();
    {
        // The active tab and the upper panel are one shape: the tab flows
        // into the panel, whose top-left corner is square under tab 0.
        juce::Path p;
        p.addRoundedRectangle (21.0f + 157.0f * (float) activeTab, 64.0f, 148.0f, 38.0f, 8.0f, 8.0f, true, true, false, false);
        p.addRoundedRectangle (21.0f, 100.0f, 1238.0f, 69.0f, 8.0f, 8.0f, activeTab != 0, true, false, false);
        g.setColour (juce::Colour (navActiveFill));
        g.fillPath (p);
    }
    {
        const float h = tall ? 196.0f : 136.0f;
        juce::Path p;
        p.addRoundedRectangle (21.0f, 167.0f, 1238.0f, h - 67.0f, 8.0f, 8.0f, false, false, true, true);
        g.setColour (juce::Colour (navLowerPanelFill));
        g.fillPath (p);
    }
    if (tall)
    {
        g.setColour (juce::Colour (navDivider));
        g.fillRect (21, 236, 1238, 1);
    }

    if (activeTab == 2)
        drawText (g, "SORT BY", navSectionFont(), juce::Colour (navSectionTitle),
                  { 39, 167, juce::jmax (0, creatorSortChips.getX() - 39), 69 }, juce::Justification::centredLeft);
    else
        drawText (g, "GEAR", navSectionFont(), juce::Colour (navSectionTitle), { 39, 167, 120, 69 },
                  juce::Justification::centredLeft);

    const int rowY = infoRowY();
    if (infoRowMode == 1)
    {
        const int sortWidth = sortBoxWidth();
        drawText (g, statusText, theme::font (16.0f), juce::Colour (theme::textSecondary),
                  { sortWidth + 45, rowY, 1190 - 2 * sortWidth, 22 }, juce::Justification::centred);
    }
    else if (infoRowMode == 2)
    {
        const int separator = crumbSeparatorWidth();
        for (int i = 0; i + 1 < crumbs.size(); ++i)
            drawText (g, ">", theme::font (16.0f), juce::Colour (navCrumbSeparator),
                      { crumbs[i]->getRight(), rowY, separator, 22 }, juce::Justification::centred);
    }
}

//==============================================================================
void Nav::mouseMove (const juce::MouseEvent& e)
{
    const auto position = e.position;
    if (logoArea().contains (position))
    {
        setTooltip (t3k::ServiceConfig::current().webUrl);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        return;
    }
    setMouseCursor (juce::MouseCursor::NormalCursor);
    const float rowY = (float) infoRowY();
    const bool overStatus = infoRowMode == 1 && statusTruncated && position.x >= 0.0f && position.x < 1280.0f
                            && position.y >= rowY && position.y < rowY + 22.0f;
    setTooltip (overStatus ? statusQuery : juce::String());
}

void Nav::mouseUp (const juce::MouseEvent& e)
{
    if (logoArea().contains (e.position) && ! e.mouseWasDraggedSinceMouseDown())
        openLink (t3k::ServiceConfig::current().webUrl);
}

//==============================================================================
juce::String Nav::lastFilterTerm (const juce::String& text)
{
    auto term = text.fromLastOccurrenceOf (",", false, false).trim();
    const auto isQuote = [] (juce::juce_wchar c) { return c == '"' || c == '\''; };
    if (term.isNotEmpty() && isQuote (term[0]))
        term = term.substring (1);
    if (term.isNotEmpty() && isQuote (term.getLastCharacter()))
        term = term.dropLastCharacters (1);
    return term.trim();
}

juce::StringArray Nav::filterTerms (const juce::String& text)
{
    juce::StringArray terms;
    const auto addTerm = [&terms] (const juce::String& piece) {
        const auto term = piece.trim();
        if (term.isNotEmpty() && ! terms.contains (term, true))
            terms.add (term);
    };

    juce::String piece;
    bool quoted = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c == '"')
            quoted = ! quoted;
        if (c == ',' && ! quoted)
        {
            addTerm (piece);
            piece.clear();
            continue;
        }
        piece += juce::String::charToString (c);
    }
    addTerm (piece);
    return terms;
}

void Nav::timerCallback()
{
    const int f = pendingField;
    stopTimer();
    pendingField = -1;

    if (! juce::isPositiveAndBelow (f, 3) || ! requestSuggestions || ! filterField (f).isShowing())
        return;

    const auto term = lastFilterTerm (filterField (f).getText());
    if (term.isEmpty() || term == lastQuery[(size_t) f] || suggestionMenuOpen)
        return;

    lastQuery[(size_t) f] = term;
    std::weak_ptr<int> alive = aliveToken;
    requestSuggestions ((MORE_FIELD) f, term, [alive, this, f, term] (const std::vector<SUGGESTION>& suggestions) {
        if (alive.expired())
            return;
        suggestionsArrived (f, term, suggestions);
    });
}

void Nav::suggestionsArrived (int field, const juce::String& term, const std::vector<SUGGESTION>& suggestions)
{
    // Only for the term still being typed, in a field still on screen.
    auto& f = filterField (field);
    if (f.isShowing() && lastFilterTerm (f.getText()) == term)
        showSuggestions (field, suggestions);
}

juce::PopupMenu Nav::makeSuggestionMenu (const juce::String& fieldText, const std::vector<SUGGESTION>& suggestions)
{
    juce::StringArray entered;
    if (fieldText.contains (","))
        entered = filterTerms (fieldText.upToLastOccurrenceOf (",", false, false));

    juce::PopupMenu menu;
    for (size_t j = 0; j < suggestions.size(); ++j)
    {
        const auto& s = suggestions[j];
        const auto itemText = s.detail.isNotEmpty() ? s.value + "   " + s.detail : s.value;
        menu.addItem ((int) j + 1, itemText, ! entered.contains (s.value), false);
    }
    return menu;
}

void Nav::showSuggestions (int field, const std::vector<SUGGESTION>& suggestions)
{
    if (suggestions.empty() || suggestionMenuOpen || ! juce::isPositiveAndBelow (field, 3))
        return;

    auto& f = filterField (field);
    auto menu = makeSuggestionMenu (f.getText(), suggestions);
    menu.setLookAndFeel (&getLookAndFeel());

    auto* parent = getParentComponent() != nullptr ? getParentComponent() : this;
    const auto target = f.localAreaToGlobal (juce::Rectangle<int> (0, f.getHeight() + 4, f.getWidth(), 1));
    const auto options = juce::PopupMenu::Options()
                             .withParentComponent (parent)
                             .withTargetScreenArea (target)
                             .withMinimumWidth (f.getWidth())
                             .withMaximumNumColumns (1);

    suggestionMenuOpen = true;
    std::weak_ptr<int> alive = aliveToken;
    menu.showMenuAsync (options, [alive, this, field, suggestions] (int result) {
        suggestionMenuClosed (alive, this, field, suggestions, result);
    });
}

void Nav::suggestionMenuClosed (const std::weak_ptr<int>& alive, Nav* nav, int field,
                                const std::vector<SUGGESTION>& suggestions, int result)
{
    if (alive.expired() || nav == nullptr)
        return;
    nav->suggestionMenuOpen = false;
    if (result >= 1 && result <= (int) suggestions.size())
        nav->applySuggestion (field, suggestions[(size_t) result - 1]);
}

void Nav::applySuggestion (int field, const SUGGESTION& suggestion)
{
    if (! juce::isPositiveAndBelow (field, 3))
        return;
    auto& f = filterField (field);
    const auto text = f.getText();
    const auto prefix = text.contains (",") ? text.upToLastOccurrenceOf (",", true, false) + " " : juce::String();
    const auto value = suggestion.value.contains (",") ? "\"" + suggestion.value + "\"" : suggestion.value;

    // Without a change notification, so no new lookup is scheduled.
    f.setText (prefix + value);
    lastQuery[(size_t) field] = suggestion.value;

    // Into edit mode with the caret after the inserted value.
    if (f.isEditing())
    {
        f.editor.grabKeyboardFocus();
        f.editor.moveCaretToEnd();
    }
    else
    {
        f.grabKeyboardFocus();
    }

    if (onSearch)
        onSearch();
}
}
