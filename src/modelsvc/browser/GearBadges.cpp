#include "modelsvc/browser/GearBadges.h"

#include "modelsvc/browser/BrowserTheme.h"
#include "modelsvc/client/ServiceTexts.h"

namespace t3b
{
const std::vector<GearStyle>& gearStyles()
{
    static const std::vector<GearStyle> styles {
        { "amp", "Amp Only", "gear-amp", 0xffc9893d, 0xff4a3320, 0xffe8a464, true },
        { "amp-cab", "Amp & Cab", "gear-amp-cab", 0xffc95a4a, 0xff4a2222, 0xffef8a8a, true },
        { "pedal", "Pedal", "gear-pedal", 0xff6fbf73, 0xff1f3a22, 0xff8fdc98, true },
        { "outboard", "Outboard", "gear-outboard", 0xff5d8fd0, 0xff1d2f45, 0xff8fb6e6, true },
        { "experimental", "Experimental", "gear-experimental", 0xff5ec0b0, 0xff173a35, 0xff8fe0d3, true },
        { "cab", "Cab", "gear-cabinet", 0xffd6b84a, 0xff3d3618, 0xffe6cf7a, false },
        { "space", "Spaces", "gear-spaces", 0xff8f86c9, 0xff2c2848, 0xffb9b2ee, false },
    };
    return styles;
}

const GearStyle* findGearStyle (const juce::String& gearId)
{
    const auto id = gearId == "full-rig" ? juce::String ("amp-cab") : gearId;
    for (const auto& style : gearStyles())
        if (style.id == id)
            return &style;
    return nullptr;
}

juce::String gearChipLabel (const juce::String& gearId)
{
    if (const auto* style = findGearStyle (gearId))
        return style->label;
    return t3k::gearLabel (gearId);
}

juce::String architectureChipLabel (const juce::String& architectureId)
{
    return architectureId == "nam" ? juce::String ("NAM A2") : t3k::architectureLabel (architectureId);
}

juce::StringArray selectableGearIds()
{
    juce::StringArray ids;
    for (const auto& style : gearStyles())
        if (style.selectable)
            ids.add (style.id);
    return ids;
}

int badgeWidth (const juce::String& text, float fontSize)
{
    return textWidth (theme::font (fontSize), text) + 20;
}

int drawBadge (juce::Graphics& g, float leftX, float centreY, const juce::String& text, juce::Colour fill,
               juce::Colour textColour, float fontSize, float height)
{
    const auto width = badgeWidth (text, fontSize);
    const juce::Rectangle<float> area (leftX, centreY - height / 2.0f, (float) width, height);
    g.setColour (fill);
    g.fillRoundedRectangle (area, 3.0f);
    drawText (g, text, theme::font (fontSize), textColour, area.toNearestInt(), juce::Justification::centred);
    return width;
}

int drawGearBadge (juce::Graphics& g, float leftX, float centreY, const juce::String& gearId, float fontSize, float height)
{
    const auto* style = findGearStyle (gearId);
    return drawBadge (g, leftX, centreY, gearChipLabel (gearId), juce::Colour (style != nullptr ? style->fill : badgeGreyFill),
                      juce::Colour (style != nullptr ? style->text : badgeGreyText), fontSize, height);
}

int drawArchitectureBadge (juce::Graphics& g, float leftX, float centreY, const juce::String& architectureId,
                           float fontSize, float height)
{
    return drawBadge (g, leftX, centreY, architectureChipLabel (architectureId), juce::Colour (badgeGreyFill),
                      juce::Colour (badgeGreyText), fontSize, height);
}
}
