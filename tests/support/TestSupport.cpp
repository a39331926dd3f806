#include "support/TestSupport.h"

#include "support/Snapshot.h"

#include <cstdlib>
#include <filesystem>
#include "support/TestPaths.h"

namespace testsupport
{
bool pumpUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto deadline = juce::Time::getMillisecondCounter()
                          + static_cast<juce::uint32> (deadlineMs) * static_cast<juce::uint32> (testpaths::waitScale);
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
    return takeSnapshot (component, name).file;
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

juce::File makeSparseFile (const juce::File& file, juce::int64 size)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    EXPECT_TRUE (file.create().wasOk());
    std::error_code error;
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) size, error);
    EXPECT_FALSE (error) << error.message();
    return file;
}

ScopedSparseFile::ScopedSparseFile (const juce::String& name, juce::int64 size)
    : folder (getTestOutputFolder().getNonexistentChildFile ("sparse", {}, false))
{
    folder.createDirectory();
    file = makeSparseFile (folder.getChildFile (name), size);
}

ScopedSparseFile::~ScopedSparseFile()
{
    folder.deleteRecursively();
}

juce::int64 peakAddressSpaceKiB()
{
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/status").loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("VmPeak:"))
            return line.fromFirstOccurrenceOf (":", false, false).trim().getLargeIntValue();
    return -1;
}
}
