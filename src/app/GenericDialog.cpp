#include "app/GenericDialog.h"

#include "app/Tier3Application.h"
#include "widgets/GenericDialogContent.h"

void showGenericDialog (juce::Component* centreAround, const juce::String& title, const juce::String& message,
                        const juce::String& linkText, const juce::String& linkUrl, const juce::String& buttonText)
{
    auto* app = Tier3Application::getInstance();
    if (app == nullptr)
        return;

    GenericDialogContent content (app->getQvlLookAndFeel().getGenericDialogProperties());
    content.setMessage (message);
    content.setHyperlink (linkText, linkUrl);
    content.showLogo();
    content.clearIcon();
    if (buttonText.isNotEmpty())
        content.setButtonText (buttonText);

    content.runModalDialog (title, centreAround);
}
