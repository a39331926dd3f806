#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// The places on disk that the program uses. Production code asks this class,
// never juce::File::getSpecialLocation, so that tests can root everything in a
// temporary folder.
class Folders
{
public:
    static constexpr const char* makerFolderName = "Quorvel Audio";
    static constexpr const char* productFolderName = "Tarqon-Edit III";

    virtual ~Folders() = default;

    // The application-data folder: <config>/Quorvel Audio/Tarqon-Edit III.
    virtual juce::File getAppDataFolder() const = 0;
    // The workspace: <Documents>/Quorvel Audio/Tarqon-Edit III.
    virtual juce::File getWorkspaceFolder() const = 0;
    // The user's Documents folder itself.
    virtual juce::File getDocumentsFolder() const = 0;
    // The user's Downloads folder.
    virtual juce::File getDownloadsFolder() const = 0;
    // The folder that holds the program file.
    virtual juce::File getProgramFolder() const = 0;
    // A folder for temporary files.
    virtual juce::File getTempFolder() const = 0;
    // The user's profile (home) folder.
    virtual juce::File getHomeFolder() const = 0;

    static Folders& get() noexcept;
    // Installs folders (not owned); nullptr restores the platform's folders.
    static void setInstance (Folders* folders) noexcept;
};

// The platform's places: on Linux the XDG config and documents folders.
class SystemFolders final : public Folders
{
public:
    juce::File getAppDataFolder() const override;
    juce::File getWorkspaceFolder() const override;
    juce::File getDocumentsFolder() const override;
    juce::File getDownloadsFolder() const override;
    juce::File getProgramFolder() const override;
    juce::File getTempFolder() const override;
    juce::File getHomeFolder() const override;
};

// Every place under one root folder (tests and portable runs).
class RootedFolders final : public Folders
{
public:
    explicit RootedFolders (const juce::File& rootFolder) : root (rootFolder) {}

    juce::File getRoot() const { return root; }

    juce::File getAppDataFolder() const override;
    juce::File getWorkspaceFolder() const override;
    juce::File getDocumentsFolder() const override;
    juce::File getDownloadsFolder() const override;
    juce::File getProgramFolder() const override;
    juce::File getTempFolder() const override;
    juce::File getHomeFolder() const override;

private:
    juce::File root;
};
