#include "platform/BackgroundThreads.h"

#if defined (_WIN32)
 #include <system_error>
 #include <thread>
#else
 #include <pthread.h>
 #include <sched.h>
#endif

#if ! defined (_WIN32)
namespace
{
struct Start
{
    std::function<void()> work;
   #if defined (__linux__)
    // The processors the thread may use once it runs; it starts on one of
    // them other than its creator's.
    cpu_set_t allowed {};
    bool moved = false;
   #endif
};

void* runWork (void* argument)
{
    std::unique_ptr<Start> start (static_cast<Start*> (argument));
   #if defined (__linux__)
    if (start->moved)
        ::pthread_setaffinity_np (::pthread_self(), sizeof (start->allowed), &start->allowed);
   #endif
    start->work();
    return nullptr;
}
}
#endif

namespace BackgroundThreads
{
#if defined (_WIN32)
bool start (std::function<void()>& work)
{
    try
    {
        std::thread (work).detach();
    }
    catch (const std::system_error&)
    {
        return false;
    }
    work = nullptr;
    return true;
}
#else
bool start (std::function<void()>& work)
{
    pthread_attr_t attributes;
    if (::pthread_attr_init (&attributes) != 0)
        return false;
    ::pthread_attr_setdetachstate (&attributes, PTHREAD_CREATE_DETACHED);

    auto* argument = new Start();
    argument->work = std::move (work);
   #if defined (__linux__)
    // The thread starts off its creator's processor, then may use every
    // processor its creator may. Where the creator may use only one, or
    // the system says nothing, it starts as any thread does.
    if (::pthread_getaffinity_np (::pthread_self(), sizeof (argument->allowed), &argument->allowed) == 0)
    {
        const int creatorsProcessor = ::sched_getcpu();
        if (creatorsProcessor >= 0 && creatorsProcessor < CPU_SETSIZE
            && CPU_ISSET (creatorsProcessor, &argument->allowed) && CPU_COUNT (&argument->allowed) > 1)
        {
            cpu_set_t elsewhere = argument->allowed;
            CPU_CLR (creatorsProcessor, &elsewhere);
            argument->moved = ::pthread_attr_setaffinity_np (&attributes, sizeof (elsewhere), &elsewhere) == 0;
        }
    }
   #endif

    pthread_t thread {};
    int result = ::pthread_create (&thread, &attributes, runWork, argument);
   #if defined (__linux__)
    if (result != 0 && argument->moved)
    {
        // Started as any thread, should the placement be what failed.
        CPU_ZERO (&argument->allowed);
        argument->moved = false;
        ::pthread_attr_destroy (&attributes);
        ::pthread_attr_init (&attributes);
        ::pthread_attr_setdetachstate (&attributes, PTHREAD_CREATE_DETACHED);
        result = ::pthread_create (&thread, &attributes, runWork, argument);
    }
   #endif
    ::pthread_attr_destroy (&attributes);

    if (result == 0)
        return true;
    // Handed back as it was given.
    work = std::move (argument->work);
    delete argument;
    return false;
}
#endif
}
