// The programs themselves, started as a user starts them: the simulated
// build connecting, one instance per user, and no display.
#include <gtest/gtest.h>

#include "platform/SingleInstanceLock.h"
#include "platform/UserPrompts.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <unistd.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "support/TestPaths.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace programprocesstest
{
namespace
{
struct Finished
{
    bool ended = false;
    int exitCode = -1;
    juce::String output;
};

// Starts a program with some environment variables changed (nullptr
// removes one) and runs the message loop until it has ended.
class Program
{
public:
    using Environment = std::vector<std::pair<const char*, const char*>>;

    Program (const juce::String& path, const Environment& environment)
    {
        std::vector<std::pair<std::string, std::optional<std::string>>> saved;
        for (const auto& [name, value] : environment)
        {
            const char* old = std::getenv (name);
            saved.emplace_back (name, old != nullptr ? std::optional<std::string> (old) : std::nullopt);
            if (value != nullptr)
                ::setenv (name, value, 1);
            else
                ::unsetenv (name);
        }
        started = child.start (path, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
        for (const auto& [name, value] : saved)
        {
            if (value)
                ::setenv (name.c_str(), value->c_str(), 1);
            else
                ::unsetenv (name.c_str());
        }
    }

    Finished finish (int deadlineMs = 60000)
    {
        Finished result;
        if (! started)
            return result;
        // The loop runs meanwhile: this process may have to answer it.
        result.ended = testsupport::pumpUntil ([&] { return ! child.isRunning(); }, deadlineMs);
        if (! result.ended)
            child.kill();
        result.output = child.readAllProcessOutput();
        result.exitCode = (int) child.getExitCode();
        return result;
    }

    bool started = false;

private:
    juce::ChildProcess child;
};

class ProgramProcessTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        programHome = root().getChildFile ("program-home");
        programHome.createDirectory();
    }

    // Where the program keeps its settings under its HOME.
    juce::File programSettingsFolder() const
    {
        return programHome.getChildFile (".config/Quorvel Audio/Tarqon-Edit III");
    }

    Program::Environment environment (const char* exitAfter)
    {
        homePath = programHome.getFullPathName().toStdString();
        return { { "HOME", homePath.c_str() },
                 { "XDG_CONFIG_HOME", nullptr },
                 { "XDG_DOCUMENTS_DIR", nullptr },
                 { "TARQON_EXIT_AFTER", exitAfter },
                 { "TARQON_SIM_PORT_NAME", simPort.toRawUTF8() } };
    }

    juce::File programHome;
    std::string homePath;
    const juce::String simPort { "Tarqon III process " + juce::String ((int) ::getpid()) + " "
                                 + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()) };
};

const juce::String simulatedProgram (TARQON_SIMULATED_PROGRAM);
const juce::String productProgram (TARQON_PRODUCT_PROGRAM);
const juce::String modelServiceDemoProgram (TARQON_MODEL_SERVICE_DEMO_PROGRAM);
}

TEST_F (ProgramProcessTest, TheSimulatedBuildConnectsAndEndsNormally)
{
    Program program (simulatedProgram, environment ("connected"));
    ASSERT_TRUE (program.started);
    const auto result = program.finish();

    ASSERT_TRUE (result.ended);
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("connected ms=")) << result.output;
    EXPECT_TRUE (result.output.contains ("rss_kib=")) << result.output;
    // It quit through the window, which stored its state in the settings.
    const auto settingsText = programSettingsFolder().getChildFile ("Tarqon-Edit III.settings").loadFileAsString();
    EXPECT_TRUE (settingsText.contains ("MAIN_WINDOW_STATE")) << settingsText;
}

TEST_F (ProgramProcessTest, TheModelServiceDemonstrationPaintsAndEndsNormally)
{
    Program program (modelServiceDemoProgram, environment ("first-paint"));
    ASSERT_TRUE (program.started);
    const auto result = program.finish();

    ASSERT_TRUE (result.ended);
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("first-paint ms=")) << result.output;
    EXPECT_TRUE (result.output.contains ("rss_kib=")) << result.output;
    // Nothing of the editor's: no settings, no token store.
    EXPECT_FALSE (programSettingsFolder().getChildFile ("Tarqon-Edit III.settings").exists());
    EXPECT_FALSE (programSettingsFolder().getChildFile ("tone3000-session.settings").exists());
}

TEST_F (ProgramProcessTest, ASecondInstanceTellsTheFirstAndEndsUnpainted)
{
    // This process stands for the running instance: it holds the lock of
    // the program's folder and listens.
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts (prompts);
    testsupport::TestApplication app;
    SingleInstanceLock running (programSettingsFolder());
    ASSERT_EQ (running.acquire ([&] (const juce::String&) { app->anotherInstanceStarted ({}); }),
               SingleInstanceLock::Outcome::acquired);

    Program refused (simulatedProgram, environment ("first-paint"));
    ASSERT_TRUE (refused.started);
    const auto result = refused.finish();
    ASSERT_TRUE (result.ended);
    EXPECT_EQ (result.exitCode, 0) << result.output;
    EXPECT_FALSE (result.output.contains ("first-paint")) << result.output;

    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, "Another instance of Tarqon-Edit III was trying to start.\n"
                              "Only one instance can execute at a time.");

    // With "ALLOW_MORE_THAN_ONE" on it starts beside the running one.
    const auto settingsFile = programSettingsFolder().getChildFile ("Tarqon-Edit III.settings");
    ASSERT_TRUE (settingsFile.replaceWithText ("<PROPERTIES><VALUE name=\"ALLOW_MORE_THAN_ONE\" val=\"1\"/></PROPERTIES>"));
    Program allowed (simulatedProgram, environment ("first-paint"));
    const auto second = allowed.finish();
    ASSERT_TRUE (second.ended);
    EXPECT_EQ (second.exitCode, 0) << second.output;
    EXPECT_TRUE (second.output.contains ("first-paint ms=")) << second.output;
}

TEST_F (ProgramProcessTest, WithoutADisplayBothProgramsSaySoAndWriteNothing)
{
    for (const auto& path : { simulatedProgram, productProgram, modelServiceDemoProgram })
    {
        auto env = environment (nullptr);
        env.push_back ({ "DISPLAY", nullptr });
        env.push_back ({ "WAYLAND_DISPLAY", nullptr });
        Program program (path, env);
        ASSERT_TRUE (program.started) << path;
        const auto result = program.finish();

        ASSERT_TRUE (result.ended) << path;
        // A clean non-zero exit (a crash would show as no exit code at all).
        EXPECT_EQ (result.exitCode, 1) << path << "\n" << result.output;
        EXPECT_TRUE (result.output.contains ("Tarqon-Edit III needs a graphical desktop: no display was found "
                                             "(DISPLAY is not set or cannot be opened). On a machine without one, "
                                             "run it under xvfb-run."))
            << path << "\n" << result.output;
        EXPECT_FALSE (programSettingsFolder().getChildFile ("Tarqon-Edit III.settings").exists()) << path;
    }
}
} // namespace programprocesstest
