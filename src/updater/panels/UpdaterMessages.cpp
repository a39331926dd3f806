#include "updater/panels/UpdaterMessages.h"
#include "controls/UnitPlace.h"

#include "updater/panels/UpdaterHost.h"
#include "updater/panels/qbSheet.h"

namespace updatermessagetexts
{
juce::String orDefault (const juce::String& text, const char* fallback)
{
    return text.isEmpty() ? juce::String (fallback) : text;
}
}

void showUpdaterMessageAsync (const juce::String& title, const juce::String& message, const juce::String& buttonText,
                              juce::Component* associatedComponent)
{
    juce::ignoreUnused (associatedComponent);
    if (! isUpdaterHostActive())
    {
        UserPrompts::get().showMessageAsync (UserMessages::Icon::warning, title, message,
                                             updatermessagetexts::orDefault (buttonText, "OK"));
        return;
    }
    auto sheet = std::make_unique<qbSheet>();
    sheet->setMessage (title, message);
    sheet->setButtons (updatermessagetexts::orDefault (buttonText, "OK"));
    qbSheet::launchAsync (std::move (sheet), nullptr);
}

bool askUpdaterOkCancel (UserMessages::Icon icon, const juce::String& title, const juce::String& message,
                         const juce::String& okText, const juce::String& cancelText,
                         juce::Component* associatedComponent)
{
    juce::ignoreUnused (associatedComponent);
    const auto ok = updatermessagetexts::orDefault (okText, "OK");
    const auto cancel = updatermessagetexts::orDefault (cancelText, "Cancel");
    // The updater's questions and sheets: the updater checks the unit it
    // began with itself.
    const auto bound = PromptPlace::unitIndependent();
    if (! isUpdaterHostActive())
        return UserPrompts::get().askOkCancel (icon, title, message, ok, cancel);

    qbSheet sheet;
    sheet.setMessage (title, message);
    sheet.setButtons (ok, cancel);
    return sheet.runModal() == 1;
}

void showUpdaterMessage (UserMessages::Icon icon, const juce::String& title, const juce::String& text,
                         const juce::String& buttonText, juce::Component* associatedComponent)
{
    juce::ignoreUnused (associatedComponent);
    const auto button = updatermessagetexts::orDefault (buttonText, "OK");
    if (! isUpdaterHostActive())
    {
        UserPrompts::get().showMessage (icon, title, text, button);
        return;
    }
    qbSheet sheet;
    sheet.setMessage (title, text);
    sheet.setButtons (button);
    sheet.runModal();
}
