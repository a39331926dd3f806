#include "widgets/ScrollableListFixture.h"

#include "support/TestSupport.h"
#include "widgets/WidgetSkinFixture.h"

namespace listtest
{
juce::Font skinFont (const juce::String& typeface, float height)
{
    return juce::Font (widgettest::fixtureSkin().getTypeface (typeface)).withHeight (height);
}

std::vector<SLC_ITEM> makeItems (int count)
{
    std::vector<SLC_ITEM> items (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
    {
        auto& item = items[static_cast<size_t> (i)];
        item.id = 100 + i;
        item.number = juce::String (i + 1);
        item.name = "Preset " + juce::String (i + 1);
    }
    return items;
}

juce::Array<const SLC_ITEM*> pointersTo (const std::vector<SLC_ITEM>& items)
{
    juce::Array<const SLC_ITEM*> pointers;
    for (auto& item : items)
        pointers.add (&item);
    return pointers;
}

void setItems (QvlScrollableListCtrl& list, const std::vector<SLC_ITEM>& items)
{
    list.setItemList (pointersTo (items));
}

void configureDark (QvlScrollableListCtrl& list)
{
    const auto number = skinFont ("_fdn_regular.stf", 13.0f);
    const auto plain = skinFont ("_fdn_regular.stf", 14.0f);
    const auto bold = skinFont ("_fdn_bold.stf", 14.0f);
    list.setBaseCellSize (0, 22);
    list.setLeadingWidth (24);
    list.setLayoutMode (QvlScrollableListCtrl::layoutFixedColumns, 1);
    list.setCellPrimaryFont (&number, 13.0f, colours::number);
    list.setCellFontVariants (&plain, &bold, nullptr, nullptr, 14.0f, colours::text, colours::selectedText);
    list.setCellBackgroundColours (colours::hot, colours::selected, colours::selectedHot);
    list.setBackgroundFill (true, juce::Colour (0xff2a2b30));
}

std::unique_ptr<QvlScrollableListCtrl> makeDarkList (juce::Rectangle<int> bounds)
{
    auto list = std::make_unique<QvlScrollableListCtrl> (bounds.getX(), bounds.getY(), bounds.getWidth(),
                                                         bounds.getHeight());
    configureDark (*list);
    return list;
}

//==============================================================================
EventLog::EventLog (QvlScrollableListCtrl& l) : list (l)
{
    list.addChangeListener (this);
}

EventLog::~EventLog()
{
    list.removeChangeListener (this);
}

void EventLog::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto code = list.getEventCode();
    codes.add (code);
    if (onEvent)
        onEvent (code);
}

bool EventLog::waitFor (int count)
{
    const auto wanted = codes.size() + count;
    return testsupport::pumpUntil ([&] { return codes.size() >= wanted; });
}

juce::Array<int> EventLog::settle()
{
    for (int i = 0; i < 3; ++i)
        testsupport::pumpPending();
    auto result = codes;
    codes.clear();
    return result;
}

juce::String describe (const juce::Array<int>& values)
{
    juce::StringArray parts;
    for (auto v : values)
        parts.add (juce::String (v));
    return "{" + parts.joinIntoString (",") + "}";
}

juce::String describe (const std::vector<int>& values)
{
    return describe (juce::Array<int> (values.data(), static_cast<int> (values.size())));
}

namespace
{
template <typename Predicate>
std::vector<int> indexesWhere (const QvlScrollableListCtrl& list, Predicate matches)
{
    std::vector<int> indexes;
    for (int i = 0; i < list.getNumCells(); ++i)
        if (matches (*list.getCell (i)))
            indexes.push_back (i);
    return indexes;
}
}

std::vector<int> selectedIndexes (const QvlScrollableListCtrl& list)
{
    return indexesWhere (list, [] (const ScrollableListCell& c) { return c.isSelected(); });
}

std::vector<int> hoveredIndexes (const QvlScrollableListCtrl& list)
{
    return indexesWhere (list, [] (const ScrollableListCell& c) { return c.isDragHover(); });
}

std::unique_ptr<juce::Drawable> squareIcon (juce::Colour colour, float size)
{
    auto path = std::make_unique<juce::DrawablePath>();
    juce::Path square;
    square.addRectangle (0.0f, 0.0f, size, size);
    path->setPath (square);
    path->setFill (colour);
    return path;
}
}
