// Feeds arbitrary XML, as the sections of a skin document, to the readers of
// the main window's own panels: the paused-communication overlay and the
// look-and-feel's sections with the generic dialog made from them. Each is
// laid out with a message and a link taken from the input and painted into a
// small image.
#include "app/PausedCommContent.h"
#include "widgets/GenericDialogContent.h"
#include "widgets/QvlLookAndFeel.h"
#include "skin/SkinManager.h"
#include "base/Utf8Text.h"

#include <cstddef>
#include <cstdint>

namespace
{
void paintInto (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, 64, 64, true);
    juce::Graphics g (image);
    component.paint (g);
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // Fonts and components need JUCE's GUI side; it stays up until the
    // process ends.
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 14)
        return 0;

    // The bytes as text, decoded as the program decodes outside text.
    const auto sections = decodeUtf8Text (data, size);
    const auto text = "<SKIN skinEngineVersion=\"2.0\" skin=\"resources.zip\">" + sections + "</SKIN>";
    SkinManager skin;
    if (! skin.loadFromXmlText (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8()), 2.0).wasOk())
        return 0;

    auto* root = skin.getRootElement();
    auto* first = root->getFirstChildElement();
    const auto message = first != nullptr ? first->getStringAttribute ("message", "One\nTwo") : juce::String ("One");
    const auto link = first != nullptr ? first->getStringAttribute ("link") : juce::String();

    PausedCommContent paused (&skin, message, message);
    paused.setScaleFactor (1.5, true);
    paintInto (paused);

    QvlLookAndFeel lookAndFeel;
    lookAndFeel.applySkin (&skin);
    GenericDialogContent dialog (lookAndFeel.getGenericDialogProperties());
    dialog.setMessage (message);
    dialog.setHyperlink (link, "https://quorvel.example.com/");
    dialog.showLogo();
    dialog.setButtonText (link);
    paintInto (dialog);
    return 0;
}
