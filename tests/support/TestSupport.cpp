#include "support/TestSupport.h"

#include "support/Snapshot.h"

#include <cstdlib>
#include <vector>
#if JUCE_LINUX
 #include <poll.h>
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{
// JUCE's own step of the message loop; with true it dispatches what is
// ready and returns false at once when nothing is.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif
#include "support/TestPaths.h"

namespace testsupport
{
namespace
{
// The longest a wait sleeps without a message before it looks at its
// condition again: conditions that another thread changes without posting a
// message (a simulated unit's log, a worker's flag) are seen within this time.
constexpr int idleRecheckMs = 5;

#if JUCE_LINUX
// Sleeps until one of the message loop's file descriptors (its own message
// queue, the display connection, ...) has something to read or the time is
// up, then dispatches what is pending. JUCE's runDispatchLoopUntil instead
// polls and sleeps in 1 ms steps, waking a waiting test a thousand times a
// second for nothing.
void waitForMessages (int timeoutMs)
{
    const auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::vector<pollfd> pfds;
    pfds.reserve (fds.size());
    for (auto fd : fds)
        pfds.push_back ({ fd, POLLIN, 0 });
    if (::poll (pfds.data(), static_cast<nfds_t> (pfds.size()), timeoutMs) <= 0)
        return;
    // Each call dispatches one round of what is ready; stop once nothing is.
    for (int round = 0; round < 64 && juce::dispatchNextMessageOnSystemQueue (true); ++round)
    {
    }
}
#else
void waitForMessages (int timeoutMs)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmin (timeoutMs, 2));
}
#endif
}

bool pumpUntil (const std::function<bool()>& condition, int deadlineMs)
{
    const auto deadline = juce::Time::getMillisecondCounter()
                          + static_cast<juce::uint32> (deadlineMs) * static_cast<juce::uint32> (testpaths::waitScale);
    for (;;)
    {
        if (condition())
            return true;
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
            return condition();
        // Returns when messages arrive (after dispatching them) or after a
        // few milliseconds without any.
        waitForMessages (static_cast<int> (juce::jmin<juce::uint32> (deadline - now, idleRecheckMs)));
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
}
