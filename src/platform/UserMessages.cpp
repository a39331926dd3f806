#include "platform/UserMessages.h"

#include <atomic>

namespace
{
std::atomic<UserMessages*> installedMessages { nullptr };
std::atomic<UserMessages*> desktopMessages { nullptr };

// Without windows and without installed messages: nothing is shown and
// every question takes its cancelling answer.
class SilentMessages final : public UserMessages
{
public:
    void showMessage (Icon, const juce::String&, const juce::String&, const juce::String&) override {}
    void showMessageAsync (Icon, const juce::String&, const juce::String&, const juce::String&) override {}
    bool askOkCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&) override { return false; }
    int askYesNoCancel (Icon, const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                        const juce::String&) override { return 0; }
};
}

UserMessages& UserMessages::get() noexcept
{
    if (auto* m = installedMessages.load())
        return *m;
    if (auto* m = desktopMessages.load())
        return *m;
    static SilentMessages silent;
    return silent;
}

void UserMessages::setInstance (UserMessages* messages) noexcept
{
    installedMessages.store (messages);
}

void UserMessages::setDesktopDefault (UserMessages* messages) noexcept
{
    desktopMessages.store (messages);
}
