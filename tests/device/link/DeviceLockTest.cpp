#include <gtest/gtest.h>
#include "device/link/DeviceLock.h"
#include "platform/UserPrompts.h"
#include "support/DeviceLockProbe.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <unistd.h>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace devicelocktest
{
namespace
{
using namespace testsupport;

int probeInOtherProcess (int modelId, const juce::String& input, const juce::String& output)
{
    juce::ChildProcess child;
    if (! startProbe (child, juce::String (modelId) + "|" + input + "|" + output))
        return -1;
    return finishProbe (child);
}

class DeviceLockTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (auto& name : names)
            removeLockFile (name);
    }

    // Remembers the lock file the ports make, for removal.
    void track (int modelId, const juce::String& input, const juce::String& output)
    {
        names.add (deviceLockName (modelId, input, output));
    }

    juce::StringArray names;
};
}

// Not a test of its own: the body of the helper process of the cross-process
// test. Run without the environment variable it does nothing.
TEST (DeviceLockProbe, TriesTheLockNamedInTheEnvironment)
{
    const char* request = std::getenv (probeVariable);
    if (request == nullptr)
        GTEST_SKIP() << "only run as the helper process of the device lock tests";

    const auto parts = juce::StringArray::fromTokens (juce::String::fromUTF8 (request), "|", "");
    if (parts.size() != 3 && parts.size() != 4)
        std::_Exit (2);

    DeviceLock holder;
    const bool taken = acquireDeviceLock (holder, parts[0].getIntValue(), parts[1], parts[2], false);
    if (taken && parts.size() == 4)
    {
        const juce::File folder (parts[3]);
        folder.getChildFile ("held").create();
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (! folder.getChildFile ("release").exists() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (5);
    }
    std::_Exit (taken ? probeTookLock : probeWasRefused);
}

TEST (DeviceLockName, IsMadeFromModelAndPortNames)
{
    struct Case { int model; const char* input; const char* output; const char* expected; };
    const Case cases[] = {
        { 16, "Tarqon III", "Tarqon III", "QVL.10.Tarqon-III.Tarqon-III" },
        { 0x1a2b, "In", "Out", "QVL.1A2B.In.Out" },
        { 16, "  Tarqon III \t", "\nTarqon III ", "QVL.10.Tarqon-III.Tarqon-III" },   // trimmed
        { 16, "A   B", "C", "QVL.10.A---B.C" },                                       // each blank counts
        { 16, "", "", "QVL.10.." },
        { 16, "Port_1.x-2", "Port_1.x-2", "QVL.10.Port_1.x-2.Port_1.x-2" },           // kept as they are
        // Everything else would reach the file name of the lock: another
        // folder, an invalid name.
        { 16, "../../etc/x", "a/b", "QVL.10...-..-etc-x.a-b" },
        { 16, "USB:1 (2)", "Ünit*?", "QVL.10.USB-1--2-.-nit--" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (deviceLockName (c.model, juce::String::fromUTF8 (c.input), juce::String::fromUTF8 (c.output)),
                   juce::String::fromUTF8 (c.expected)) << c.input << " / " << c.output;
}

TEST_F (DeviceLockTest, IsTakenHeldAndReleasedInOneProcess)
{
    const auto port = uniquePortName ("Lock Test");
    track (16, port, port);

    DeviceLock holder;
    EXPECT_FALSE (holder.isHeld());
    releaseDeviceLock (holder);                         // empty: nothing happens
    EXPECT_FALSE (holder.isHeld());

    ASSERT_TRUE (acquireDeviceLock (holder, 16, port, port, true));
    EXPECT_TRUE (holder.isHeld());
    // Again for the same ports: the first lock goes before the second is taken.
    ASSERT_TRUE (acquireDeviceLock (holder, 16, port, port, true));
    EXPECT_TRUE (holder.isHeld());

    releaseDeviceLock (holder);
    EXPECT_FALSE (holder.isHeld());
}

TEST_F (DeviceLockTest, ASecondProcessCannotTakeALockThisOneHolds)
{
    const auto port = uniquePortName ("Lock Test");
    const auto otherPort = uniquePortName ("Other Port");
    track (16, port, port);
    track (17, port, port);
    track (16, otherPort, port);

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);

    {
        DeviceLock holder;
        ASSERT_TRUE (acquireDeviceLock (holder, 16, port, port, true));

        EXPECT_EQ (probeInOtherProcess (16, port, port), probeWasRefused);
        // Surrounding blanks name the same lock.
        EXPECT_EQ (probeInOtherProcess (16, "  " + port + " ", port), probeWasRefused);
        // Another model or another port pair is another lock.
        EXPECT_EQ (probeInOtherProcess (17, port, port), probeTookLock);
        EXPECT_EQ (probeInOtherProcess (16, otherPort, port), probeTookLock);

        releaseDeviceLock (holder);
        EXPECT_EQ (probeInOtherProcess (16, port, port), probeTookLock);

        ASSERT_TRUE (acquireDeviceLock (holder, 16, port, port, true));
        EXPECT_EQ (probeInOtherProcess (16, port, port), probeWasRefused);
    }

    // Destroying the holder gave the lock up.
    EXPECT_EQ (probeInOtherProcess (16, port, port), probeTookLock);
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (DeviceLockTest, ALockHeldElsewhereIsRefusedWithTheAlert)
{
    const auto port = uniquePortName ("Lock Test");
    track (16, port, port);
    const auto folder = juce::File::createTempFile ("lockprobe");
    ASSERT_TRUE (folder.createDirectory());

    juce::ChildProcess other;
    ASSERT_TRUE (startProbe (other, "16|" + port + "|" + port + "|" + folder.getFullPathName()));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return folder.getChildFile ("held").exists(); }, 30000));

    ScriptedUserPrompts prompts;
    {
        ScopedUserPrompts scoped (prompts);
        DeviceLock holder;
        EXPECT_FALSE (acquireDeviceLock (holder, 16, port, port, false));
        EXPECT_FALSE (holder.isHeld());
        EXPECT_TRUE (prompts.getShown().empty());

        EXPECT_FALSE (acquireDeviceLock (holder, 16, port, port, true));
        EXPECT_FALSE (holder.isHeld());
    }

    folder.getChildFile ("release").create();
    EXPECT_EQ (finishProbe (other), probeTookLock);
    folder.deleteRecursively();

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::info);
    EXPECT_EQ (shown[0].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[0].text, "The device you selected is in use by another Quorvel Audio application.\n\n"
                              "Please quit that application before continuing with Tarqon-Edit III.");
}
} // namespace devicelocktest
