#pragma once

// Answers the updater's sheets as a person would, from a timer of the
// message loop: a scripted step for each of the next sheets that come up,
// then the first button of any other (as a person reading a result does).
// A step runs inside the sheet's modal loop: one that fails closes the
// sheet, so that the loop ends (support/ModalActs.h).

#include "support/AnsweredMark.h"
#include "support/ModalActs.h"
#include "updater/panels/qbSheet.h"

#include <deque>
#include <functional>

namespace updaterdialogtest
{
class SheetAnswerer final : private juce::Timer
{
public:
    using Step = std::function<void (qbSheet&)>;

    SheetAnswerer() { startTimer (5); }
    ~SheetAnswerer() override { stopTimer(); }

    // The next sheet that comes up gets this step instead of being dismissed.
    void then (Step step) { steps.push_back (std::move (step)); }
    bool finished() const noexcept { return steps.empty(); }
    // The texts of every sheet answered, in order, each its blocks' texts
    // joined by line breaks.
    const juce::StringArray& getTexts() const noexcept { return texts; }

    static juce::String textOf (const qbSheet& sheet)
    {
        juce::StringArray parts;
        for (const auto& block : sheet.getBlocks())
            parts.add (block.text);
        return parts.joinIntoString ("\n");
    }

private:
    void timerCallback() override
    {
        // Each sheet once, by the mark it carries (never by its address).
        auto* modal = dynamic_cast<qbSheet*> (juce::Component::getCurrentlyModalComponent());
        if (modal == nullptr || ! testsupport::markAnswered (*modal))
            return;
        texts.add (textOf (*modal));
        if (! steps.empty())
        {
            auto step = std::move (steps.front());
            steps.pop_front();
            testsupport::actInModal (*modal, [&] { step (*modal); });
            return;
        }
        modal->exitModalState (1);
    }

    std::deque<Step> steps;
    juce::StringArray texts;
};
}
