#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace t3b
{
// The small badge beside a verified creator's name.
class VerifiedMark : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int side = 18;

    VerifiedMark();

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerifiedMark)
};
}
