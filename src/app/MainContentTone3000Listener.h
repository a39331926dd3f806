#pragma once

#include "app/MainContentComponent.h"
#include "irnam/nam/NamModelInstaller.h"

class ImageDepot;

// What the model browser asks of the application: cancel what is under way,
// install downloaded models on the unit, audition one. Each goes to the
// installer the listener holds, with its arguments and result passed
// through. A successful audition loads the auditioned model into the block
// editor's NAM player.
//
// The device, the picker, the image depot and the parent are not owned; the
// gear icons are copied from the depot when the listener is made. Message
// thread only.
class MainContentComponent::Tone3000Listener
{
public:
    Tone3000Listener (MainContentComponent& content, QVL_NAM::NamDevice* device, PickerWindow* picker,
                      const ImageDepot* imageDepot, juce::Component* parent);
    virtual ~Tone3000Listener();

    virtual void reset();
    virtual bool installModels (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data);
    virtual bool auditionModel (const juce::String& name, const juce::MemoryBlock& data);

    // The installer's callback after an audition: the block editor's NAM
    // player takes the auditioned model and shows it.
    void loadIntoEditor();

    NamModelInstaller& getInstaller() noexcept { return installer; }
    const SlcImageSet& getGearIcons() const noexcept { return gearIcons; }

private:
    MainContentComponent& content;
    SlcImageSet gearIcons;
    NamModelInstaller installer;

    JUCE_DECLARE_NON_COPYABLE (Tone3000Listener)
};
