#include "platform/FirstChildStart.h"

#include <mutex>

#if ! defined (_WIN32)
 #include <pthread.h>
#endif

namespace
{
// Guards the list of armed works and every run. Recursive, so that a work
// that did start a process would find itself already taken instead of
// waiting on itself.
std::recursive_mutex& armedLock()
{
    static std::recursive_mutex lock;
    return lock;
}

FirstChildStart*& armedHead()
{
    static FirstChildStart* head = nullptr;
    return head;
}

void watchChildStarts()
{
   #if ! defined (_WIN32)
    static std::once_flag once;
    std::call_once (once, [] {
        // Only the parent's handler: the child goes on to run its program.
        ::pthread_atfork (nullptr, [] { FirstChildStart::runAfterChildStart(); }, nullptr);
    });
   #endif
}
}

FirstChildStart::FirstChildStart (std::function<void()> w) : work (std::move (w))
{
    watchChildStarts();
    const std::lock_guard<std::recursive_mutex> lock (armedLock());
    next = armedHead();
    armedHead() = this;
}

FirstChildStart::~FirstChildStart()
{
    const std::lock_guard<std::recursive_mutex> lock (armedLock());
    disarm();
}

void FirstChildStart::disarm()
{
    for (auto** link = &armedHead(); *link != nullptr; link = &(*link)->next)
    {
        if (*link == this)
        {
            *link = next;
            break;
        }
    }
}

void FirstChildStart::runNow()
{
    const std::lock_guard<std::recursive_mutex> lock (armedLock());
    if (ran)
        return;
    disarm();
    ran = true;
    if (work)
        work();
}

bool FirstChildStart::hasRun() const
{
    const std::lock_guard<std::recursive_mutex> lock (armedLock());
    return ran;
}

void FirstChildStart::runAfterChildStart()
{
    const std::lock_guard<std::recursive_mutex> lock (armedLock());
    // Each armed work leaves the list before it runs.
    while (auto* armed = armedHead())
        armed->runNow();
}
