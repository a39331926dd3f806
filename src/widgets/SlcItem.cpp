#include "widgets/SlcItem.h"

#include "base/SharedUtilities.h"

std::unique_ptr<juce::Drawable> copyDrawable (const juce::Drawable* drawable)
{
    return drawable != nullptr ? drawable->createCopy() : nullptr;
}

//==============================================================================
SlcColumn::SlcColumn (const SlcColumn& other)
{
    *this = other;
}

SlcColumn& SlcColumn::operator= (const SlcColumn& other)
{
    if (this == &other)
        return *this;

    text = other.text;
    justification = other.justification;
    hasColour = other.hasColour;
    colour = other.colour;
    icons.clear();
    icons.reserve (other.icons.size());
    for (const auto& icon : other.icons)
        icons.push_back (copyDrawable (icon.get()));
    iconSpans = other.iconSpans;
    iconSize = other.iconSize;
    gap = other.gap;
    imageSetIndex = other.imageSetIndex;
    imageSetMode = other.imageSetMode;
    return *this;
}

int SlcColumn::getSpan (size_t index) const noexcept
{
    return index < iconSpans.size() ? juce::jmax (1, iconSpans[index]) : 1;
}

int SlcColumn::getEffectiveIconSize (const juce::Font& columnFont, int cellHeight) const
{
    if (iconSize >= 0)
        return iconSize;

    auto size = juce::roundToInt (columnFont.getHeight());
    if (cellHeight > 0 && cellHeight < size)
        size = cellHeight;
    return size;
}

int SlcColumn::getContentWidth (const juce::Font& columnFont, int cellHeight) const
{
    const auto size = getEffectiveIconSize (columnFont, cellHeight);

    int width = 0;
    for (size_t i = 0; i < icons.size(); ++i)
    {
        const auto span = getSpan (i);
        width += span * size + gap * (span - 1);
    }
    if (! icons.empty())
        width += gap * static_cast<int> (icons.size() - 1);

    if (text.isNotEmpty())
        width += (icons.empty() ? 0 : gap) + measureTextWidthCeil (columnFont, text);

    return width;
}

//==============================================================================
SLC_ITEM::SLC_ITEM (const SLC_ITEM& other)
{
    *this = other;
}

SLC_ITEM& SLC_ITEM::operator= (const SLC_ITEM& other)
{
    if (this == &other)
        return *this;

    tooltip = other.tooltip;
    id = other.id;
    number = other.number;
    numberJustification = other.numberJustification;
    name = other.name;
    nameJustification = other.nameJustification;
    italic = other.italic;
    bold = other.bold;
    showIcon = other.showIcon;
    icon = copyDrawable (other.icon.get());
    iconAreaWidth = other.iconAreaWidth;
    iconSize = other.iconSize;
    badge = other.badge;
    columns = other.columns;
    dragEnabled = other.dragEnabled;
    allowMoveDrag = other.allowMoveDrag;
    allowShiftDrag = other.allowShiftDrag;
    allowCtrlDrag = other.allowCtrlDrag;
    dropZones = other.dropZones;
    reservedFlag = other.reservedFlag;
    noStandardIcon = other.noStandardIcon;
    hasBackground = other.hasBackground;
    background = other.background;
    numberBox = other.numberBox;
    numberBoxColour = other.numberBoxColour;
    numberBoxRadius = other.numberBoxRadius;
    nameBox = other.nameBox;
    nameBoxColour = other.nameBoxColour;
    nameBoxRadius = other.nameBoxRadius;
    hasNumberColour = other.hasNumberColour;
    numberColour = other.numberColour;
    hasNameColour = other.hasNameColour;
    nameColour = other.nameColour;
    reservedValue = other.reservedValue;
    hasEditorLimits = other.hasEditorLimits;
    editorMaxLength = other.editorMaxLength;
    editorAllowedChars = other.editorAllowedChars;
    renamable = other.renamable;
    return *this;
}
