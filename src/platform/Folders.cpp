#include "platform/Folders.h"
#include "platform/BoundedFileRead.h"

namespace
{
SystemFolders systemFolders;
std::atomic<Folders*> installedFolders { nullptr };

juce::File productFolderIn (const juce::File& parent)
{
    return parent.getChildFile (Folders::makerFolderName).getChildFile (Folders::productFolderName);
}

#if JUCE_LINUX || JUCE_BSD
// Reads one entry of the XDG user-dirs file, e.g. XDG_DOWNLOAD_DIR="$HOME/Downloads".
juce::File xdgUserDir (const juce::String& key, const juce::String& fallbackName)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    const auto config = configHome.isNotEmpty() && juce::File::isAbsolutePath (configHome)
                            ? juce::File (configHome)
                            : home.getChildFile (".config");
    // A few lines; a damaged or replaced file far larger is not read.
    constexpr FileLimit userDirsLimit { 1024 * 1024, "any folder list" };
    juce::String text;
    readTextFileWithin (config.getChildFile ("user-dirs.dirs"), userDirsLimit, text);
    juce::StringArray lines;
    lines.addLines (text);

    for (auto line : lines)
    {
        line = line.trim();
        if (! line.startsWith (key + "="))
            continue;
        auto value = line.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();
        value = value.replace ("$HOME", home.getFullPathName());
        if (juce::File::isAbsolutePath (value))
            return juce::File (value);
    }
    return home.getChildFile (fallbackName);
}
#endif
}

Folders& Folders::get() noexcept
{
    if (auto* f = installedFolders.load())
        return *f;
    return systemFolders;
}

void Folders::setInstance (Folders* folders) noexcept
{
    installedFolders.store (folders);
}

juce::File SystemFolders::getAppDataFolder() const
{
    return productFolderIn (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
}

juce::File SystemFolders::getDocumentsFolder() const
{
   #if JUCE_LINUX || JUCE_BSD
    return xdgUserDir ("XDG_DOCUMENTS_DIR", "Documents");
   #else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
   #endif
}

juce::File SystemFolders::getWorkspaceFolder() const
{
    return productFolderIn (getDocumentsFolder());
}

juce::File SystemFolders::getDownloadsFolder() const
{
   #if JUCE_LINUX || JUCE_BSD
    return xdgUserDir ("XDG_DOWNLOAD_DIR", "Downloads");
   #else
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
   #endif
}

juce::File SystemFolders::getProgramFolder() const
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
}

juce::File SystemFolders::getTempFolder() const
{
    return juce::File::getSpecialLocation (juce::File::tempDirectory);
}

juce::File SystemFolders::getHomeFolder() const
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

juce::File RootedFolders::getAppDataFolder() const    { return productFolderIn (root.getChildFile ("config")); }
juce::File RootedFolders::getDocumentsFolder() const  { return root.getChildFile ("Documents"); }
juce::File RootedFolders::getWorkspaceFolder() const  { return productFolderIn (getDocumentsFolder()); }
juce::File RootedFolders::getDownloadsFolder() const  { return root.getChildFile ("Downloads"); }
juce::File RootedFolders::getProgramFolder() const    { return root.getChildFile ("program"); }
juce::File RootedFolders::getTempFolder() const       { return root.getChildFile ("tmp"); }
juce::File RootedFolders::getHomeFolder() const       { return root; }
