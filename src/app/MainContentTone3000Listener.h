#pragma once

#include "app/MainContentComponent.h"
#include "irnam/nam/NamModelInstaller.h"
#include "modelsvc/browser/Tone3000View.h"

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
class MainContentComponent::Tone3000Listener : public Tone3000View::Listener
{
public:
    Tone3000Listener (MainContentComponent& content, QVL_NAM::NamDevice* device, PickerWindow* picker,
                      const ImageDepot* imageDepot, juce::Component* parent);
    ~Tone3000Listener() override;

    virtual void reset();
    virtual bool installModels (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data);
    virtual bool auditionModel (const juce::String& name, const juce::MemoryBlock& data);

    // The browser view's calls, forwarded as above; the view is not used.
    void reset (Tone3000View&) override { reset(); }
    bool installModels (Tone3000View&, const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& data) override
    {
        return installModels (names, data);
    }
    void auditionModel (Tone3000View&, const juce::String& name, const juce::MemoryBlock& data) override
    {
        auditionModel (name, data);
    }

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
