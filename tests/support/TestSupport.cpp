#include "support/TestSupport.h"

#include <cstdlib>

namespace testsupport
{
bool pumpUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (deadlineMs);
    auto* mm = juce::MessageManager::getInstance();
    for (;;)
    {
        if (condition())
            return true;
        if (juce::Time::getMillisecondCounter() >= deadline)
            return condition();
        // Dispatches messages as they come and returns within a few
        // milliseconds when none arrive.
        mm->runDispatchLoopUntil (2);
    }
}

void pumpPending()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}

juce::File getTestOutputFolder()
{
    juce::File folder (TARQON_TEST_OUTPUT_DIR);
    folder.createDirectory();
    return folder;
}

juce::File writeSnapshot (juce::Component& component, const juce::String& name)
{
    const auto bounds = component.getLocalBounds();
    juce::Image image (juce::Image::ARGB, juce::jmax (1, bounds.getWidth()), juce::jmax (1, bounds.getHeight()), true);
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
    }
    auto file = getTestOutputFolder().getChildFile ("snapshots").getChildFile (juce::File::createLegalFileName (name) + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, out);
    }
    return file;
}

TempHome::TempHome()
{
    root = juce::File::createTempFile ("tarqon-home");
    root.createDirectory();

    const char* old = std::getenv ("HOME");
    hadHome = old != nullptr;
    if (hadHome)
        previousHome = old;
    ::setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);

    folders = std::make_unique<RootedFolders> (root);
    Folders::setInstance (folders.get());
}

TempHome::~TempHome()
{
    Folders::setInstance (nullptr);
    if (hadHome)
        ::setenv ("HOME", previousHome.toRawUTF8(), 1);
    else
        ::unsetenv ("HOME");
    root.deleteRecursively();
}
}
