#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <vector>

// Opens URLs, files and folders with the desktop's opener. Programs are
// started from an argument vector, never through a shell, and only http and
// https URLs are opened.
class Launcher
{
public:
    virtual ~Launcher() = default;

    // False when the URL is not an absolute http or https URL, or the opener
    // could not be started.
    virtual bool openUrl (const juce::String& url) = 0;
    // False when the file or folder does not exist or could not be opened.
    virtual bool openFile (const juce::File& file) = 0;
    virtual bool openFolder (const juce::File& folder) = 0;
    // Shows a file or folder in the desktop's file browser (on Linux: opens
    // the folder that holds it). False when it does not exist.
    virtual bool revealFile (const juce::File& file) = 0;

    // Whether a URL may be opened: http or https, a host, no control
    // characters or blanks.
    static bool isOpenableUrl (const juce::String& url);

    static Launcher& get() noexcept;
    // Installs a launcher (not owned); nullptr restores the desktop's.
    static void setInstance (Launcher* launcher) noexcept;
};

// The desktop's opener (on Linux "xdg-open", found on PATH) is started
// detached: the program's own child ends at once and is reaped, the opener
// runs on without a parent in this program, so that none is left behind as
// a zombie however long the program runs.
class DesktopLauncher final : public Launcher
{
public:
    // opener: the program that opens a target given as its one argument.
    explicit DesktopLauncher (juce::String opener = "xdg-open") : openerProgram (std::move (opener)) {}

    bool openUrl (const juce::String& url) override;
    bool openFile (const juce::File& file) override;
    bool openFolder (const juce::File& folder) override;
    bool revealFile (const juce::File& file) override;

private:
    bool startOpener (const juce::String& target) const;

    const juce::String openerProgram;
};

// Test launcher: records what it was asked to open and opens nothing.
class RecordingLauncher final : public Launcher
{
public:
    enum class Kind { url, file, folder, reveal };

    struct Call
    {
        Kind kind;
        juce::String target;
        bool accepted;
    };

    bool openUrl (const juce::String& url) override;
    bool openFile (const juce::File& file) override;
    bool openFolder (const juce::File& folder) override;
    bool revealFile (const juce::File& file) override;

    std::vector<Call> getCalls() const;
    void clear();

private:
    mutable juce::CriticalSection lock;
    std::vector<Call> calls;
};

class ScopedLauncher
{
public:
    explicit ScopedLauncher (Launcher& launcher) noexcept { Launcher::setInstance (&launcher); }
    ~ScopedLauncher() { Launcher::setInstance (nullptr); }
    ScopedLauncher (const ScopedLauncher&) = delete;
    ScopedLauncher& operator= (const ScopedLauncher&) = delete;
};
