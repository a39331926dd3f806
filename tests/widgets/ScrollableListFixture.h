#pragma once

// Helpers of the scrollable list tests: items, a list configured in the
// editor's dark theme with the fixture skin's typefaces, and an owner that
// records every event code it is told of.
//
//     auto items = listtest::makeItems (5);
//     auto list = listtest::makeDarkList ({ 0, 0, 300, 200 });
//     list->setLayoutMode (1, 2);
//     listtest::setItems (*list, items);
//     listtest::EventLog log (*list);
//     testsupport::WidgetWindow window (*list);
//     window.click (*list->getCell (1), { 10, 5 });
//     log.waitFor (1);     // pumps until one more event arrived

#include "widgets/QvlScrollableListCtrl.h"

#include <memory>
#include <vector>

namespace listtest
{
// Dark theme colours used by the list tests.
namespace colours
{
inline const juce::Colour text { 0xffe4e4e4 };
inline const juce::Colour number { 0xff8c8c8c };
inline const juce::Colour hot { 0xff34363c };
inline const juce::Colour selected { 0xff4fa3ff };
inline const juce::Colour selectedText { 0xff1e1f23 };
inline const juce::Colour selectedHot { 0xff7cbcff };
inline const juce::Colour accent { 0xfff0a030 };
inline const juce::Colour warning { 0xffe05050 };
inline const juce::Colour lines { 0xff4a4d55 };
}

juce::Font skinFont (const juce::String& typeface, float height);

// Items numbered "1".. with names "Preset 1"..; ids 100, 101 ...
std::vector<SLC_ITEM> makeItems (int count);

// Pointers to the items, for setItemList.
juce::Array<const SLC_ITEM*> pointersTo (const std::vector<SLC_ITEM>& items);
void setItems (QvlScrollableListCtrl& list, const std::vector<SLC_ITEM>& items);

// Number font 13 pt, name fonts 14 pt, base cell 0 x 22, leading width 24,
// dark colours. Layout mode 1 with one column unless changed.
void configureDark (QvlScrollableListCtrl& list);
std::unique_ptr<QvlScrollableListCtrl> makeDarkList (juce::Rectangle<int> bounds);

// Records the list's event codes as its owner reads them.
class EventLog final : public juce::ChangeListener
{
public:
    explicit EventLog (QvlScrollableListCtrl& list);
    ~EventLog() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Pumps until the log holds at least count more entries than when last
    // cleared or waited for; returns whether they came.
    bool waitFor (int count);
    // Runs the posted messages and returns the codes that arrived.
    juce::Array<int> settle();
    void clear() { codes.clear(); }

    QvlScrollableListCtrl& list;
    juce::Array<int> codes;
    // Runs inside the callback, after the code was recorded.
    std::function<void (int)> onEvent;
};

// "{1,2,3}", for failure messages that compare lists of indexes or codes.
juce::String describe (const juce::Array<int>& values);
juce::String describe (const std::vector<int>& values);

// The indexes of the cells that are selected, or that show the drag hover.
std::vector<int> selectedIndexes (const QvlScrollableListCtrl& list);
std::vector<int> hoveredIndexes (const QvlScrollableListCtrl& list);

// A square drawable of the colour, for icons.
std::unique_ptr<juce::Drawable> squareIcon (juce::Colour colour, float size);
}
