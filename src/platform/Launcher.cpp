#include "platform/Launcher.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <string>
 #include <sys/wait.h>
 #include <unistd.h>

extern char** environ;
#endif

namespace
{
std::atomic<Launcher*> installedLauncher { nullptr };

#if JUCE_LINUX || JUCE_BSD
// The executable the name stands for: a path as it is, a bare name searched
// on PATH. Empty when none is found.
juce::String findExecutable (const juce::String& name)
{
    if (name.isEmpty())
        return {};
    if (name.containsChar ('/'))
        return ::access (name.toRawUTF8(), X_OK) == 0 ? name : juce::String();
    juce::StringArray dirs;
    dirs.addTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin"), ":", {});
    for (const auto& dir : dirs)
    {
        if (dir.isEmpty())
            continue;
        const auto candidate = dir + "/" + name;
        if (::access (candidate.toRawUTF8(), X_OK) == 0 && ! juce::File (candidate).isDirectory())
            return candidate;
    }
    return {};
}

// Starts the program with the arguments as a process of its own (a double
// fork): the intermediate child starts it and ends at once, and is reaped
// here, so the program runs on as a child of the system and is never left
// behind as a zombie of this one. No shell sees the arguments. True when the
// program was started (its exec succeeded).
bool spawnDetached (const juce::String& program, const juce::StringArray& args)
{
    const auto path = findExecutable (program);
    if (path.isEmpty())
        return false;

    // Everything the children use is prepared here: after a fork only
    // async-signal-safe calls are made.
    std::vector<std::string> storage;
    storage.emplace_back (path.toStdString());
    for (const auto& a : args)
        storage.emplace_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    const int devNull = ::open ("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return false;
    // Reports a failed exec: the grandchild writes its errno; a successful
    // exec closes the pipe without a byte.
    int report[2];
    if (::pipe2 (report, O_CLOEXEC) != 0)
    {
        ::close (devNull);
        return false;
    }

    const pid_t child = ::fork();
    if (child < 0)
    {
        ::close (devNull);
        ::close (report[0]);
        ::close (report[1]);
        return false;
    }
    if (child == 0)
    {
        ::close (report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit (grandchild < 0 ? 1 : 0);
        ::setsid();
        sigset_t none;
        sigemptyset (&none);
        ::sigprocmask (SIG_SETMASK, &none, nullptr);
        ::dup2 (devNull, STDIN_FILENO);
        ::dup2 (devNull, STDOUT_FILENO);
        ::dup2 (devNull, STDERR_FILENO);
        ::execve (argv[0], argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const auto written = ::write (report[1], &error, sizeof (error));
        ::_exit (127);
    }

    ::close (report[1]);
    ::close (devNull);
    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    bool started = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    if (started)
    {
        int error = 0;
        ssize_t got;
        while ((got = ::read (report[0], &error, sizeof (error))) < 0 && errno == EINTR)
        {
        }
        started = got == 0;
    }
    ::close (report[0]);
    return started;
}
#endif
}

Launcher& Launcher::get() noexcept
{
    if (auto* l = installedLauncher.load())
        return *l;
    static DesktopLauncher desktop;
    return desktop;
}

void Launcher::setInstance (Launcher* launcher) noexcept
{
    installedLauncher.store (launcher);
}

bool Launcher::isOpenableUrl (const juce::String& url)
{
    if (url.isEmpty() || url.length() > 8192)
        return false;

    for (auto c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;

    juce::String rest;
    if (url.startsWithIgnoreCase ("https://"))
        rest = url.substring (8);
    else if (url.startsWithIgnoreCase ("http://"))
        rest = url.substring (7);
    else
        return false;

    // The authority runs to the first '/', '?' or '#'; it must name a host.
    const auto end = rest.indexOfAnyOf ("/?#");
    auto authority = end < 0 ? rest : rest.substring (0, end);
    authority = authority.fromLastOccurrenceOf ("@", false, false);
    auto host = authority.startsWith ("[") ? authority.upToFirstOccurrenceOf ("]", true, false)
                                           : authority.upToFirstOccurrenceOf (":", false, false);
    return host.isNotEmpty() && ! host.startsWith ("-");
}

//==============================================================================
bool DesktopLauncher::startOpener (const juce::String& target) const
{
   #if JUCE_LINUX || JUCE_BSD
    // The opener with the target as its own argument: no shell sees the text.
    return spawnDetached (openerProgram, juce::StringArray { target });
   #else
    return juce::File (target).startAsProcess();
   #endif
}

bool DesktopLauncher::openUrl (const juce::String& url)
{
    if (! isOpenableUrl (url))
        return false;
   #if JUCE_LINUX || JUCE_BSD
    return startOpener (url);
   #else
    return juce::URL (url).launchInDefaultBrowser();
   #endif
}

bool DesktopLauncher::openFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return false;
    return startOpener (file.getFullPathName());
}

bool DesktopLauncher::openFolder (const juce::File& folder)
{
    if (! folder.isDirectory())
        return false;
    return startOpener (folder.getFullPathName());
}

bool DesktopLauncher::revealFile (const juce::File& file)
{
    if (! file.exists())
        return false;
   #if JUCE_LINUX || JUCE_BSD
    // The desktop's openers have no common way to select a file: its folder
    // is opened instead.
    return startOpener (file.getParentDirectory().getFullPathName());
   #else
    file.revealToUser();
    return true;
   #endif
}

//==============================================================================
bool RecordingLauncher::openUrl (const juce::String& url)
{
    const bool ok = isOpenableUrl (url);
    const juce::ScopedLock sl (lock);
    calls.push_back ({ Kind::url, url, ok });
    return ok;
}

bool RecordingLauncher::openFile (const juce::File& file)
{
    const bool ok = file.existsAsFile();
    const juce::ScopedLock sl (lock);
    calls.push_back ({ Kind::file, file.getFullPathName(), ok });
    return ok;
}

bool RecordingLauncher::openFolder (const juce::File& folder)
{
    const bool ok = folder.isDirectory();
    const juce::ScopedLock sl (lock);
    calls.push_back ({ Kind::folder, folder.getFullPathName(), ok });
    return ok;
}

bool RecordingLauncher::revealFile (const juce::File& file)
{
    const bool ok = file.exists();
    const juce::ScopedLock sl (lock);
    calls.push_back ({ Kind::reveal, file.getFullPathName(), ok });
    return ok;
}

std::vector<RecordingLauncher::Call> RecordingLauncher::getCalls() const
{
    const juce::ScopedLock sl (lock);
    return calls;
}

void RecordingLauncher::clear()
{
    const juce::ScopedLock sl (lock);
    calls.clear();
}
