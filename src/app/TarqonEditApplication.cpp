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

class TarqonEditApplication::MainWindow final : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name)
        : juce::DocumentWindow (name, juce::Colours::black, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        auto* content = new juce::Component();
        content->setSize (1280, 932);
        setContentOwned (content, true);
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
