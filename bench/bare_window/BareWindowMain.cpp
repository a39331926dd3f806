// A bare JUCE window program of the same build as the editor: one document
// window of the editor's nominal size with a plain content, nothing else.
// The start-up benchmark compares the editor's start against it. With
// TARQON_EXIT_AFTER=first-paint it prints the same figures as the simulated
// editor when its content is first painted, then quits; with
// TARQON_STARTUP_TRACE set it traces its few steps as the editor does.
#include <juce_gui_basics/juce_gui_basics.h>

#include "platform/ProcessFigures.h"
#include "platform/StartupTrace.h"

#include <cstdlib>
#include <iostream>

namespace
{
class Content final : public juce::Component
{
public:
    Content() { setSize (1280, 932); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff2a2a2a));
        if (painted)
            return;
        painted = true;
        {
            const StartupTrace::Section section ("content.firstPaint");
        }
        const char* exitAfter = std::getenv ("TARQON_EXIT_AFTER");
        if (exitAfter != nullptr && juce::String (exitAfter) == "first-paint")
        {
            for (const auto& line : StartupTrace::describe())
                std::cout << line << "\n";
            std::cout << ProcessFigures::describe ("first-paint") << std::endl;
            juce::MessageManager::callAsync ([] { juce::JUCEApplication::quit(); });
        }
    }

private:
    bool painted = false;
};

class BareWindowApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Bare Window"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        const char* trace = std::getenv ("TARQON_STARTUP_TRACE");
        StartupTrace::setEnabled (trace != nullptr && juce::String (trace) != "0" && juce::String (trace).isNotEmpty());
        const StartupTrace::Section section ("initialise");
        window = std::make_unique<juce::DocumentWindow> ("Bare Window", juce::Colours::black,
                                                         juce::DocumentWindow::allButtons);
        window->setContentOwned (new Content(), true);
        window->centreWithSize (window->getWidth(), window->getHeight());
        window->setVisible (true);
    }

    void shutdown() override { window = nullptr; }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};
}

START_JUCE_APPLICATION (BareWindowApplication)
