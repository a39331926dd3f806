#include "modelsvc/demo/FullApiDemoSections.h"

#include "modelsvc/demo/TextStyles.h"

namespace ui
{
CaptionSection::CaptionSection (FullApiDemoScreen& o, const juce::String& caption) : Section (o)
{
    styleHeading (heading, caption);
    addAndMakeVisible (heading);
}

void CaptionSection::resized()
{
    heading.setBounds (0, 0, getWidth(), juce::jmin (getHeight(), 28));
}

void FullApiDemoScreen::SearchSection::applyQuery (const t3k::ToneSearchQuery& query)
{
    lastQuery = query;
    ++appliedQueries;
}
}
