#pragma once

// Answers the updater's modal sheets one after the other, from a timer of
// the message loop, as a person would: each step acts on the next sheet that
// comes up (a sheet shown again at the same place counts as the next one
// once another sheet or none was up in between). The texts of every sheet
// acted on are kept, in order.
//
//     SheetScript script;
//     script.then ([&] (qbSheet& s) { chooseItem (s, "sendToCombo", 3); clickSend (s); });
//     script.start();
//     EXPECT_TRUE (device.prepareSend (...));
//     EXPECT_TRUE (script.finished());

#include "support/AnsweredMark.h"
#include "support/ModalActs.h"
#include "support/TestSupport.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbSheet.h"
#include "widgets/RectTextButton.h"

#include <deque>
#include <functional>
#include <memory>

namespace sheetscript
{
class SheetScript final : private juce::Timer
{
public:
    using Step = std::function<void (qbSheet&)>;

    explicit SheetScript (updaterpanelstest::ScopedHost& hostToUse) : host (hostToUse) {}
    ~SheetScript() override { stopTimer(); }

    // Each step acts on the next sheet not yet acted on, even one shown at
    // the same place as the last.
    SheetScript& then (Step step)
    {
        steps.push_back (std::move (step));
        return *this;
    }

    void start()
    {
        started = juce::Time::getMillisecondCounter();
        startTimer (5);
    }

    bool finished() const noexcept { return steps.empty(); }
    // The texts of each sheet acted on, its blocks joined by empty lines.
    const juce::StringArray& getSheetTexts() const noexcept { return texts; }

    // Presses the sheet's Send (primary) or Cancel button.
    void clickPrimary (qbSheet& sheet) { host.window.click (*sheet.getPrimaryButton(), centreOf (*sheet.getPrimaryButton())); }
    void clickCancel (qbSheet& sheet) { host.window.click (*sheet.getCancelButton(), centreOf (*sheet.getCancelButton())); }
    void click (juce::Component& c) { host.window.click (c, centreOf (c)); }

    template <typename Type>
    static Type* find (qbSheet& sheet, const char* id)
    {
        return dynamic_cast<Type*> (sheet.findChildWithID (id));
    }

    static juce::String textOf (const qbSheet& sheet)
    {
        juce::StringArray parts;
        for (const auto& block : sheet.getBlocks())
            parts.add (block.kind == sheetControlRow ? "[row " + block.label + "]" : block.text);
        return parts.joinIntoString ("\n\n");
    }

private:
    static juce::Point<float> centreOf (juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    void timerCallback() override
    {
        auto* modal = dynamic_cast<qbSheet*> (juce::Component::getCurrentlyModalComponent());
        if (! steps.empty() && juce::Time::getMillisecondCounter() - started > 20000u)
        {
            ADD_FAILURE() << "the sheets did not go as scripted";
            stopTimer();
            if (auto* any = juce::Component::getCurrentlyModalComponent())
                testsupport::closeModalLoop (*any);
            return;
        }
        // Each sheet once, by the mark it carries (never by its address).
        if (modal == nullptr || ! testsupport::markAnswered (*modal))
            return;
        if (steps.empty())
        {
            ADD_FAILURE() << "an unscripted sheet: " << textOf (*modal);
            modal->exitModalState (0);
            return;
        }
        texts.add (textOf (*modal));
        auto step = std::move (steps.front());
        steps.pop_front();
        // A step that fails closes its sheet (support/ModalActs.h).
        testsupport::actInModal (*modal, [&] { step (*modal); });
    }

    updaterpanelstest::ScopedHost& host;
    std::deque<Step> steps;
    juce::StringArray texts;
    juce::uint32 started = 0;
};
}
