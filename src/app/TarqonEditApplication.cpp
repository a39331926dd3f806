#include "app/TarqonEditApplication.h"

#include "app/GlobalConfiguration.h"
#include "app/TextStore.h"

namespace
{
std::function<void()>& startupHook()
{
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& shutdownHook()
{
    static std::function<void()> hook;
    return hook;
}
}

namespace
{
// Content of the main window until the panels exist.
class StartContent final : public juce::Component
{
public:
    StartContent() { setSize (1280, 932); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff1c1d20));
        g.setColour (juce::Colour (0xffd8d8d8));
        g.setFont (juce::Font (28.0f, juce::Font::bold));
        g.drawText ("Tarqon-Edit III", getLocalBounds(), juce::Justification::centred);
    }
};
}

class TarqonEditApplication::MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name)
        : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        setContentOwned (new StartContent(), true);
        setResizable (true, true);
        if (auto* constrainer = getConstrainer())
        {
            constrainer->setFixedAspectRatio (1280.0 / 932.0);
            constrainer->setMinimumSize (1280 / 4, 932 / 4);
        }
        centreWithSize (getWidth(), getHeight());
        setVisible (true);
    }

    void closeButtonPressed() override
    {
        juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};

// The base receives the container's address before the container is built.
TarqonEditApplication::TarqonEditApplication() : Tier3Application (&container) {}
TarqonEditApplication::~TarqonEditApplication() = default;

void TarqonEditApplication::setStartupHook (std::function<void()> hook)  { startupHook() = std::move (hook); }
void TarqonEditApplication::setShutdownHook (std::function<void()> hook) { shutdownHook() = std::move (hook); }

void TarqonEditApplication::initialise (const juce::String&)
{
    if (startupHook())
        startupHook()();

    // The second load of the run (the container made the first).
    auto* settings = getConfiguration();
    if (settings != nullptr)
        settings->load();

    if (auto* texts = getTextStore())
    {
        texts->setTables (textStoreKeyNames, textStoreDefaultTexts);
        texts->setLanguage (settings != nullptr ? settings->language : 1);
    }

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void TarqonEditApplication::shutdown()
{
    mainWindow = nullptr;

    // The message loop has ended, so no box can be shown any more; a failed
    // save is at least not silent.
    if (auto* settings = getConfiguration())
        if (! settings->save())
            juce::Logger::outputDebugString ("Tarqon-Edit III: " + settings->getLastSaveError());

    if (shutdownHook())
        shutdownHook()();
}

void TarqonEditApplication::systemRequestedQuit()
{
    quit();
}
