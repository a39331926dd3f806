#pragma once

// A widget whose binding events are recorded as they are sent, in order,
// before JUCE coalesces the posted change messages:
//
//     widgettest::EventRecorder<QVLPaintedButton> button (0, 0, 100, 30);
//     window.click (button, { 10, 10 });
//     EXPECT_EQ (button.codes(), (std::vector<int> { 1, 2 }));

#include <cstdint>
#include <functional>
#include <vector>

namespace widgettest
{
struct RecordedEvent
{
    int code = 0;
    bool synchronous = false;
    int value = 0;
};

template <typename Widget>
class EventRecorder : public Widget
{
public:
    using Widget::Widget;

    void notifyChange (int32_t event, bool synchronous, int32_t value) override
    {
        events.push_back ({ event, synchronous, value });
        if (onEvent)
            onEvent (event);
        Widget::notifyChange (event, synchronous, value);
    }

    std::vector<int> codes() const
    {
        std::vector<int> result;
        for (const auto& e : events)
            result.push_back (e.code);
        return result;
    }

    std::vector<RecordedEvent> events;
    std::function<void (int)> onEvent;
};
}
