#include "app/MainContentTone3000Listener.h"

#include "editor/K3EffectEditorContent.h"
#include "skin/ImageDepot.h"

namespace
{
SlcImageSet gearIconsOf (const ImageDepot* depot)
{
    SlcImageSet icons;
    if (depot != nullptr)
    {
        using Kind = ImageDepot::NamKind;
        icons.amp = depot->getNamIcon (Kind::amp);
        icons.cab = depot->getNamIcon (Kind::cab);
        icons.pedal = depot->getNamIcon (Kind::pedal);
        icons.unknown = depot->getNamIcon (Kind::other);
    }
    return icons;
}
}

MainContentComponent::Tone3000Listener::Tone3000Listener (MainContentComponent& owner, QVL_NAM::NamDevice* device,
                                                          PickerWindow* picker, const ImageDepot* imageDepot,
                                                          juce::Component* parent)
    : content (owner),
      gearIcons (gearIconsOf (imageDepot)),
      installer (device, picker, &gearIcons, parent)
{
    installer.onAuditionDone = [this] { loadIntoEditor(); };
}

MainContentComponent::Tone3000Listener::~Tone3000Listener() = default;

void MainContentComponent::Tone3000Listener::reset()
{
    installer.reset();
}

bool MainContentComponent::Tone3000Listener::installModels (const juce::StringArray& names,
                                                            const juce::Array<juce::MemoryBlock>& data)
{
    return installer.installModels (names, data);
}

bool MainContentComponent::Tone3000Listener::auditionModel (const juce::String& name, const juce::MemoryBlock& data)
{
    return installer.auditionModel (name, data);
}

void MainContentComponent::Tone3000Listener::loadIntoEditor()
{
    if (auto* editor = content.getEffectEditor())
    {
        editor->loadNamModelIntoPlayer();
        editor->refreshNamPlayer();
    }
}
