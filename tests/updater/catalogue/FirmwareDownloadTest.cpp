#include <gtest/gtest.h>

#include "platform/WebAccess.h"
#include "support/TestSupport.h"
#include "updater/catalogue/QVLFirmwareUpdate.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/panels/qbDownloadPopup.h"
#include "widgets/QVLLabelComponent.h"

#include <functional>

namespace firmwaredownloadtest
{
namespace
{
const juce::String firmwareUrl ("https://quorvel.example.com/firmware/16/firmware.syx");

juce::MemoryBlock randomBytes (size_t size, juce::int64 seed)
{
    juce::MemoryBlock block (size);
    juce::Random random (seed);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<juce::uint8> (random.nextInt (256));
    return block;
}

struct ChangeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// A catalogue with the updater skin, its download view in a popup over a
// host window, as the updater shows it.
struct DownloadRig
{
    DownloadRig() : catalogue (&updaterpanelstest::KeptUpdaterSkin::get(), 16, 33, 0, "33.00", nullptr), popup (&catalogue)
    {
        host.host.addAndMakeVisible (popup);
        catalogue.addChangeListener (&changes);
        catalogue.release.firmware.url = firmwareUrl;
    }
    ~DownloadRig() { catalogue.removeChangeListener (&changes); }

    // Waits for the change message, then a little longer for a second one
    // that must not come (the timers must have stopped).
    bool waitForResult (int deadlineMs = 20000)
    {
        if (! testsupport::pumpUntil ([this] { return changes.count > 0; }, deadlineMs))
            return false;
        testsupport::pumpPending();
        return true;
    }

    updaterpanelstest::ScopedHost host;
    QVLFirmwareUpdate catalogue;
    qbDownloadPopup popup;
    ChangeCounter changes;
};

struct DownloadCase
{
    const char* name;
    std::function<ScriptedWebAccess::Answer()> answer;
    // Runs once the download has started (may be empty).
    std::function<void (DownloadRig&, ScriptedWebAccess::Answer&)> during;
    int result;
    bool bytesExact;
};
}

TEST (FirmwareDownloadTest, DownloadTable)
{
    const auto body = randomBytes (100000, 7);
    const auto cap = static_cast<size_t> (maxFirmwareBytes);

    std::vector<DownloadCase> cases;
    cases.push_back ({ "known length: 1, the bytes exact, progress 1",
                       [&] { auto a = ScriptedWebAccess::Answer::bytes (body); a.chunkBytes = 1000; return a; }, {}, 1, true });
    cases.push_back ({ "no length: the whole body read, 1",
                       [&] { return ScriptedWebAccess::Answer::bytes (body, false); }, {}, 1, true });
    cases.push_back ({ "ends short: 3",
                       [&] { auto a = ScriptedWebAccess::Answer::bytes (body); a.cutAfter = 60000; return a; }, {}, 3, false });
    cases.push_back ({ "no length, broken off: 3",
                       [&] { auto a = ScriptedWebAccess::Answer::bytes (body, false); a.cutAfter = 60000; return a; }, {}, 3, false });
    cases.push_back ({ "fails to open: 3",
                       [&] { auto a = ScriptedWebAccess::Answer::bytes (body); a.failToOpen = true; return a; }, {}, 3, false });
    cases.push_back ({ "stops delivering: 3 after the read time-out",
                       [&] { auto a = ScriptedWebAccess::Answer::bytes (body); a.stallAfter = 40000; a.stallMs = 300; return a; }, {}, 3, false });
    cases.push_back ({ "longer than the size cap (length known): 3",
                       [&] { return ScriptedWebAccess::Answer::bytes (juce::MemoryBlock (cap + 1, true)); }, {}, 3, false });
    cases.push_back ({ "longer than the size cap (no length): 3",
                       [&] { return ScriptedWebAccess::Answer::bytes (juce::MemoryBlock (cap + 1, true), false); }, {}, 3, false });

    const auto gated = [&] {
        auto a = ScriptedWebAccess::Answer::bytes (body);
        a.gate = std::make_shared<juce::WaitableEvent> (true);
        a.gateAfter = 50000;
        a.chunkBytes = 1000;
        return a;
    };
    const auto halfway = [] (DownloadRig& rig) {
        return testsupport::pumpUntil ([&] { return rig.catalogue.progress.load() >= 0.5; }, 10000);
    };
    cases.push_back ({ "cancelled: 2", gated,
                       [&] (DownloadRig& rig, ScriptedWebAccess::Answer&) {
                           ASSERT_TRUE (halfway (rig));
                           rig.catalogue.cancelDownload();
                       },
                       2, false });
    cases.push_back ({ "the popup's window closed: 2", gated,
                       [&] (DownloadRig& rig, ScriptedWebAccess::Answer&) {
                           ASSERT_TRUE (halfway (rig));
                           rig.host.host.removeChildComponent (&rig.popup);
                       },
                       2, false });

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScriptedWebAccess web;
        const ScopedWebAccess scoped (web);
        auto answer = c.answer();
        web.script (firmwareUrl, answer);

        DownloadRig rig;
        ASSERT_TRUE (rig.catalogue.startDownload());
        if (c.during)
            c.during (rig, answer);
        ASSERT_TRUE (rig.waitForResult());
        EXPECT_EQ (rig.catalogue.getDownloadResult(), c.result);
        EXPECT_EQ (rig.changes.count, 1) << "the change message comes once";
        EXPECT_FALSE (rig.catalogue.isTimerRunning (QVLFirmwareUpdate::downloadTimerId));

        juce::MemoryBlock data;
        const bool got = rig.catalogue.getDownloadedData (data);
        if (c.bytesExact)
        {
            EXPECT_TRUE (got);
            EXPECT_EQ (data, body);
            EXPECT_EQ (rig.catalogue.progress.load(), 1.0);
        }
        EXPECT_LE (data.getSize(), cap);
        if (answer.gate != nullptr)
            answer.gate->signal();
    }
}

TEST (FirmwareDownloadTest, UnknownLengthShowsProcessingWhileItRuns)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    auto answer = ScriptedWebAccess::Answer::bytes (randomBytes (5000, 3), false);
    answer.gate = std::make_shared<juce::WaitableEvent> (true);
    answer.gateAfter = 100;
    answer.chunkBytes = 100;
    web.script (firmwareUrl, answer);

    DownloadRig rig;
    ASSERT_NE (rig.catalogue.progressDownloadLabel, nullptr);
    EXPECT_EQ (rig.catalogue.progressDownloadLabel->getText(), "Downloading update...");
    ASSERT_TRUE (rig.catalogue.startDownload());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return rig.catalogue.progressDownloadLabel->getText() == "Processing..."; }, 10000));
    EXPECT_EQ (rig.catalogue.progress.load(), 1.0);
    EXPECT_EQ (rig.catalogue.getDownloadResult(), 0) << "still running";
    answer.gate->signal();
    ASSERT_TRUE (rig.waitForResult());
    EXPECT_EQ (rig.catalogue.getDownloadResult(), 1);
    juce::MemoryBlock data;
    EXPECT_TRUE (rig.catalogue.getDownloadedData (data));
    EXPECT_EQ (data, answer.body);
}

TEST (FirmwareDownloadTest, AFileUrlIsNotFetched)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    for (const auto& url : { juce::String ("file:///etc/passwd"), juce::String ("http://quorvel.example.com/f.syx") })
    {
        SCOPED_TRACE (url);
        web.script (url, ScriptedWebAccess::Answer::text ("secret"));
        DownloadRig rig;
        rig.catalogue.release.firmware.url = url;
        ASSERT_TRUE (rig.catalogue.startDownload());
        ASSERT_TRUE (rig.waitForResult());
        EXPECT_EQ (rig.catalogue.getDownloadResult(), 3);
        juce::MemoryBlock data;
        EXPECT_FALSE (rig.catalogue.getDownloadedData (data));
        EXPECT_EQ (data.getSize(), 0u);
    }
}

TEST (FirmwareDownloadTest, DownloadedDataGrowsASmallerBlockAndKeepsALargerOne)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    const auto body = randomBytes (3000, 11);
    web.script (firmwareUrl, ScriptedWebAccess::Answer::bytes (body));

    DownloadRig rig;
    juce::MemoryBlock none;
    EXPECT_FALSE (rig.catalogue.getDownloadedData (none)) << "no download yet";
    ASSERT_TRUE (rig.catalogue.startDownload());
    ASSERT_TRUE (rig.waitForResult());
    ASSERT_EQ (rig.catalogue.getDownloadResult(), 1);

    juce::MemoryBlock smaller (10, true);
    EXPECT_TRUE (rig.catalogue.getDownloadedData (smaller));
    EXPECT_EQ (smaller, body);

    juce::MemoryBlock larger (5000, true);
    static_cast<char*> (larger.getData())[4999] = 42;
    EXPECT_TRUE (rig.catalogue.getDownloadedData (larger));
    EXPECT_EQ (larger.getSize(), 5000u);
    EXPECT_EQ (memcmp (larger.getData(), body.getData(), body.getSize()), 0);
    EXPECT_EQ (static_cast<char*> (larger.getData())[4999], 42);

    // A second download replaces the first and its data.
    const auto second = randomBytes (2000, 12);
    web.script (firmwareUrl, ScriptedWebAccess::Answer::bytes (second));
    ASSERT_TRUE (rig.catalogue.startDownload());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return rig.changes.count == 2; }, 20000));
    juce::MemoryBlock again;
    EXPECT_TRUE (rig.catalogue.getDownloadedData (again));
    EXPECT_EQ (again, second);
}

TEST (FirmwareDownloadTest, DestroyedWhileDownloadingEndsTheThread)
{
    ScriptedWebAccess web;
    const ScopedWebAccess scoped (web);
    auto answer = ScriptedWebAccess::Answer::bytes (randomBytes (10000, 5));
    answer.gate = std::make_shared<juce::WaitableEvent> (true);
    answer.gateAfter = 10;
    web.script (firmwareUrl, answer);
    {
        DownloadRig rig;
        ASSERT_TRUE (rig.catalogue.startDownload());
        ASSERT_TRUE (rig.catalogue.isDownloadRunning());
    }
    SUCCEED() << "the catalogue went while its thread waited inside a read";
}
}
