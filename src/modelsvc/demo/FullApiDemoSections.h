#pragma once

#include "modelsvc/demo/FullApiDemoScreen.h"

// The six sections of the demonstration screen's rail, by index: 0 library,
// 1 discover, 2 search, 3 taxonomy, 4 creators, 5 profile. Each is made with
// its owner; the screen keeps a pointer to the search section, which it asks
// to run a prepared query (applyQuery).
//
// Until they list their content, each section shows its tab's caption.
namespace ui
{
// A section that shows only its caption as a heading.
class CaptionSection : public FullApiDemoScreen::Section
{
public:
    CaptionSection (FullApiDemoScreen& owner, const juce::String& caption);

    void resized() override;

    juce::Label heading;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptionSection)
};

class FullApiDemoScreen::LibrarySection : public CaptionSection
{
public:
    explicit LibrarySection (FullApiDemoScreen& o) : CaptionSection (o, "Your Tones") {}
};

class FullApiDemoScreen::DiscoverSection : public CaptionSection
{
public:
    explicit DiscoverSection (FullApiDemoScreen& o) : CaptionSection (o, "Discover") {}
};

class FullApiDemoScreen::SearchSection : public CaptionSection
{
public:
    explicit SearchSection (FullApiDemoScreen& o) : CaptionSection (o, "Search") {}

    // Puts the query into the form and searches; the caller has switched
    // the screen to this section first.
    void applyQuery (const t3k::ToneSearchQuery& query);

    // The last query given to applyQuery.
    t3k::ToneSearchQuery lastQuery;
    int appliedQueries = 0;
};

class FullApiDemoScreen::TaxonomySection : public CaptionSection
{
public:
    explicit TaxonomySection (FullApiDemoScreen& o) : CaptionSection (o, "Makes & Tags") {}
};

class FullApiDemoScreen::CreatorsSection : public CaptionSection
{
public:
    explicit CreatorsSection (FullApiDemoScreen& o) : CaptionSection (o, "Creators") {}
};

class FullApiDemoScreen::ProfileSection : public CaptionSection
{
public:
    explicit ProfileSection (FullApiDemoScreen& o) : CaptionSection (o, "Profile") {}
};
}
