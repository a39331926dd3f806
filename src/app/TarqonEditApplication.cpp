#include "app/TarqonEditApplication.h"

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

TarqonEditApplication::TarqonEditApplication() = default;
TarqonEditApplication::~TarqonEditApplication() = default;

void TarqonEditApplication::setStartupHook (std::function<void()> hook)  { startupHook() = std::move (hook); }
void TarqonEditApplication::setShutdownHook (std::function<void()> hook) { shutdownHook() = std::move (hook); }

void TarqonEditApplication::initialise (const juce::String&)
{
    if (startupHook())
        startupHook()();
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void TarqonEditApplication::shutdown()
{
    mainWindow = nullptr;
    if (shutdownHook())
        shutdownHook()();
}

void TarqonEditApplication::systemRequestedQuit()
{
    quit();
}
