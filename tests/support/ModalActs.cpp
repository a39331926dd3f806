#include "support/ModalActs.h"

#include "support/TestPaths.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace testsupport
{
namespace
{
// Closes the component if it is still modal a while after the callback
// that should have closed it returned; deletes itself when the component
// closes or goes.
class LeftOpenWatch final : private juce::Timer
{
public:
    static void start (juce::Component& modal, int deadlineMs)
    {
        auto* watch = new LeftOpenWatch (modal, deadlineMs);
        watch->startTimer (5);
    }

private:
    LeftOpenWatch (juce::Component& modal, int deadlineMs)
        : component (&modal),
          deadline (juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (deadlineMs * testpaths::waitScale))
    {
    }

    void timerCallback() override
    {
        if (component == nullptr || ! component->isCurrentlyModal (false))
            return finish();
        if (juce::Time::getMillisecondCounter() < deadline)
            return;
        ADD_FAILURE() << "the test's callback returned and left the modal component \"" << component->getName()
                      << "\" open; it is closed now";
        closeModalLoop (*component);
        finish();
    }

    void finish()
    {
        stopTimer();
        delete this;
    }

    juce::Component::SafePointer<juce::Component> component;
    juce::uint32 deadline;
};
}

void closeModalLoop (juce::Component& modal)
{
    // The loops of the components over it run inside its own: each is
    // closed, from the top, down to it.
    juce::Component::SafePointer<juce::Component> target (&modal);
    for (int guard = 0; guard < 64 && target != nullptr && target->isCurrentlyModal (false); ++guard)
    {
        auto* top = juce::Component::getCurrentlyModalComponent();
        if (top == nullptr)
            break;
        top->exitModalState (modalClosedByTest);
        if (top == target.getComponent())
            break;
    }
}

int closeModalLoopsAfterFailure()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return 0;
    int closed = 0;
    auto* modals = juce::ModalComponentManager::getInstance();
    for (int guard = 0; guard < 64 && modals->getNumModalComponents() > 0; ++guard)
    {
        auto* top = modals->getModalComponent (0);
        if (top == nullptr)
            break;
        top->exitModalState (modalClosedByTest);
        ++closed;
    }
    return closed;
}

bool actInModal (juce::Component& modal, const std::function<void()>& act, ModalActOptions options)
{
    juce::Component::SafePointer<juce::Component> component (&modal);
    // The callback's failures are taken as it records them (on this thread)
    // and reported again, unchanged, when it returns: so they are counted
    // whatever reporter the test has in place.
    ::testing::TestPartResultArray parts;
    {
        ::testing::ScopedFakeTestPartResultReporter capture (::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                             &parts);
        act();
    }
    bool failed = false;
    for (int i = 0; i < parts.size(); ++i)
    {
        const auto& part = parts.GetTestPartResult (i);
        failed = failed || part.failed();
        ::testing::internal::AssertHelper (part.type(), part.file_name(), part.line_number(), part.message())
            = ::testing::Message();
    }

    if (component == nullptr || ! component->isCurrentlyModal (false))
        return ! failed;
    if (failed)
        closeModalLoop (*component);
    else if (! options.mayStayOpen)
        LeftOpenWatch::start (*component, options.leftOpenMs);
    return ! failed;
}
}
