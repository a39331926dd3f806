#include "modelsvc/demo/DemoWindow.h"

#include "modelsvc/demo/FullApiDemoScreen.h"

#include <memory>

namespace ui
{
void DemoNavigator::paintOverChildren (juce::Graphics&)
{
    if (painted)
        return;
    painted = true;
    if (onFirstPaint)
        onFirstPaint();
}

DemoWindow::DemoWindow (const juce::String& applicationName, const juce::String& applicationSubtitle)
    : juce::DocumentWindow (applicationName, juce::Colour (0xFFF4F5F7), juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    navigator = new DemoNavigator();
    navigator->push (std::make_unique<FullApiDemoScreen> (navigator, applicationName, applicationSubtitle));
    navigator->setSize (1200, 800);
    setContentOwned (navigator, true);
    setResizable (true, true);
    setResizeLimits (640, 480, 10000, 10000);
    centreWithSize (getWidth(), getHeight());
}

void DemoWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
}
