#include "platform/Launcher.h"

namespace
{
std::atomic<Launcher*> installedLauncher { nullptr };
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
bool DesktopLauncher::startOpener (const juce::String& target)
{
   #if JUCE_LINUX || JUCE_BSD
    // xdg-open with the target as its own argument: no shell sees the text.
    juce::ChildProcess process;
    return process.start (juce::StringArray { "xdg-open", target }, 0);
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
