#pragma once

// The event codes a control's binding reports to its page, in the order the
// page receives them: one entry per change message, read with getValue()
// as the page reads it. Synchronous events arrive at once; posted ones when
// the message loop runs (settle()), several posted before one delivery
// counting once.
//
//     BindingEventLog events (*knob);
//     window.wheel (*knob, { 40, 60 }, 0.25f);
//     EXPECT_EQ (events.take(), (std::vector<int> { 5 }));

#include "model/QVLEffectParam.h"
#include "support/TestSupport.h"

#include <memory>
#include <vector>

namespace controltest
{
class BindingEventLog final : private juce::ChangeListener
{
public:
    explicit BindingEventLog (QVLEffectParam& b) : binding (b) { binding.addChangeListener (this); }
    ~BindingEventLog() override { binding.removeChangeListener (this); }

    // Delivers every change message posted so far: a marker posted now
    // arrives after them.
    void settle()
    {
        auto arrived = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([arrived] { *arrived = true; });
        EXPECT_TRUE (testsupport::pumpUntil ([arrived] { return *arrived; }));
    }

    // The codes received once the posted messages are in; the log starts
    // afresh.
    std::vector<int> take()
    {
        settle();
        auto result = std::move (codes);
        codes.clear();
        return result;
    }

    std::vector<int> codes;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (binding.getValue()); }

    QVLEffectParam& binding;
};
}
