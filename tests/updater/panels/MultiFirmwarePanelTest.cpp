// The multi-file firmware panel on its own, over the updater test host: the
// names and versions of its rows, reading entries of the release's archive,
// the info button's notes, and when the Tarqon III's NAM storage notice is
// due.

#include <gtest/gtest.h>

#include "platform/Launcher.h"
#include "support/TestSupport.h"
#include "updater/catalogue/FirmwareFeed.h"
#include "updater/panels/UpdaterPanelsFixture.h"
#include "updater/device/NamStorageNotice.h"
#include "updater/panels/qbMultiFirmwarePanel.h"
#include "updater/panels/qbSheet.h"

#include <optional>
#include <vector>

namespace multifirmwarepaneltest
{
namespace
{
juce::MemoryBlock zipOf (const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time (2026, 0, 1, 0, 0));
    juce::MemoryBlock out;
    juce::MemoryOutputStream stream (out, false);
    builder.writeToStream (stream, nullptr);
    stream.flush();
    return out;
}

juce::MemoryBlock bytesOf (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

FirmwareReleaseInfo releaseWith (int major, const std::vector<ZipAsset>& assets)
{
    FirmwareReleaseInfo r;
    r.modelId = 16;
    r.productName = " Tarqon III ";
    r.version.major = static_cast<uint32_t> (major);
    r.version.revision = 0;
    r.firmware.isZip = true;
    for (const auto& a : assets)
        r.firmware.zipAssets.add (a);
    return r;
}
}

TEST (MultiFirmwarePanelTest, NamesSplitIntoNameAndVersion)
{
    struct Case
    {
        const char* text;
        const char* name;
        const char* version;
    };
    const Case cases[] = {
        { "Main Update 25.01", "Main Update", "25.01" },
        { "  Main Update   25.01  ", "Main Update", "25.01" },
        { "Boot 3.", "Boot", "3." },
        { "Boot v2", "Boot v2", "" },
        { "Loader", "Loader", "" },
        { "Boot ..", "Boot ..", "" },
        { "25.01", "25.01", "" },
        { "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto [name, version] = splitNameAndVersion (c.text);
        EXPECT_EQ (name, c.name);
        EXPECT_EQ (version, c.version);
    }
}

TEST (MultiFirmwarePanelTest, TheSummaryCountsTheFiles)
{
    qbMultiFirmwarePanel panel;
    panel.readSkin (updaterpanelstest::KeptUpdaterSkin::get());
    panel.setRelease ({}, releaseWith (34, { { "a.syx", "A 1.0", "", "" } }));
    EXPECT_EQ (panel.getSummaryText(), "Tarqon III firmware 34.00 contains 1 file.");
    EXPECT_EQ (panel.getStatusText(), juce::String (juce::CharPointer_UTF8 ("Not connected \xe2\x80\x94 Tarqon III")));
    panel.setRelease ({}, releaseWith (34, { { "a", "A", "", "" }, { "b", "B", "", "" }, { "c", "C", "", "" } }));
    EXPECT_EQ (panel.getSummaryText(), "Tarqon III firmware 34.00 contains 3 files. Install them in order.");
    ASSERT_EQ (panel.getNumRows(), 3);
    EXPECT_EQ (panel.getRow (2)->getBounds(), juce::Rectangle<int> (25, 240, 560, 48));
    ASSERT_NE (panel.getRow (2)->beginButton, nullptr);
    EXPECT_EQ (panel.getRow (2)->beginButton->getBounds().getPosition(), juce::Point<int> (273, 8)) << "its face at (276, 11)";
    EXPECT_FALSE (panel.getRow (2)->cancelButton->isVisible());

    auto release = releaseWith (34, {});
    release.productName.clear();
    release.modelId = 99;
    panel.setRelease ({}, release);
    EXPECT_EQ (panel.getSummaryText(), "device firmware 34.00 contains 0 files. Install them in order.");
    EXPECT_EQ (panel.getStatusText(), "Not connected");
}

TEST (MultiFirmwarePanelTest, EntriesAreReadWholeOrNotAtAllAndNoneAboveTheCap)
{
    const auto cap = static_cast<size_t> (maxFirmwareBytes);
    const auto firmware = bytesOf ("F0 firmware bytes");
    juce::MemoryBlock huge (cap + 1, true);
    juce::MemoryBlock full (cap, true);

    qbMultiFirmwarePanel panel;
    panel.setRelease (zipOf ({ { "dir/fw.syx", firmware }, { "big.syx", huge }, { "full.syx", full } }), releaseWith (34, {}));
    huge.reset();

    juce::MemoryBlock out;
    EXPECT_TRUE (panel.extractFile ("dir/fw.syx", out));
    EXPECT_EQ (out, firmware);

    out.reset();
    EXPECT_FALSE (panel.extractFile ("big.syx", out)) << "an entry that expands beyond the cap is refused";
    EXPECT_TRUE (out.isEmpty());

    EXPECT_TRUE (panel.extractFile ("full.syx", out)) << "an entry of the cap's size is read";
    EXPECT_EQ (out.getSize(), cap);

    out.reset();
    for (const auto* name : { "fw.syx", "DIR/FW.SYX", "", "missing.syx" })
    {
        EXPECT_FALSE (panel.extractFile (name, out)) << name;
        EXPECT_TRUE (out.isEmpty());
    }

    // An archive that is no archive.
    panel.setRelease (bytesOf ("not a zip at all"), releaseWith (34, {}));
    EXPECT_FALSE (panel.extractFile ("dir/fw.syx", out));
}

TEST (MultiFirmwarePanelTest, AnEntryWhoseHeaderUnderstatesItsSizeIsStillCapped)
{
    const auto cap = static_cast<size_t> (maxFirmwareBytes);
    auto zip = zipOf ({ { "big.syx", juce::MemoryBlock (cap + 4096, true) } });
    // The central directory's uncompressed size made small (offset 24 of
    // the "PK\1\2" record).
    auto* d = static_cast<uint8_t*> (zip.getData());
    bool patched = false;
    for (size_t i = 0; i + 28 < zip.getSize(); ++i)
        if (d[i] == 'P' && d[i + 1] == 'K' && d[i + 2] == 1 && d[i + 3] == 2)
        {
            d[i + 24] = 0x10;
            d[i + 25] = d[i + 26] = d[i + 27] = 0;
            patched = true;
        }
    ASSERT_TRUE (patched);
    qbMultiFirmwarePanel panel;
    panel.setRelease (zip, releaseWith (34, {}));
    juce::MemoryBlock out;
    if (panel.extractFile ("big.syx", out))
    {
        EXPECT_LE (out.getSize(), cap);
    }
    EXPECT_LE (out.getSize(), cap);
}

TEST (MultiFirmwarePanelTest, NotesGoToARandomlyNamedPdfInTheTemporaryFolder)
{
    RecordingLauncher launcher;
    const ScopedLauncher scopedLauncher (launcher);
    updaterpanelstest::ScopedHost host;
    const auto pdf = bytesOf ("%PDF-1.4 notes");
    const juce::String entry ("../../notes/..evil name.pdf");

    qbMultiFirmwarePanel panel;
    panel.readSkin (updaterpanelstest::KeptUpdaterSkin::get());
    panel.setRelease (zipOf ({ { entry, pdf } }),
                      releaseWith (34, { { "fw.syx", "Main 1.0", "What this file does.", entry },
                                         { "fw2.syx", "Other 1.0", "No notes here.", "" },
                                         { "fw3.syx", "Third 1.0", "Missing notes.", "absent.pdf" } }));
    host.host.addAndMakeVisible (panel);

    // Row 1: "Notes".
    juce::String shown;
    updaterpanelstest::whenModal ([&] (juce::Component& c) {
        if (auto* sheet = dynamic_cast<qbSheet*> (&c))
            for (const auto& block : sheet->getBlocks())
                shown << block.text;
        c.exitModalState (1);
    });
    panel.showFileInfo (*panel.getRow (0));
    EXPECT_TRUE (shown.contains ("What this file does."));
    auto calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].kind, RecordingLauncher::Kind::file);
    const juce::File written (calls[0].target);
    EXPECT_EQ (written, panel.getLastNotesFile());
    EXPECT_EQ (written.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_TRUE (written.hasFileExtension (".pdf"));
    EXPECT_FALSE (calls[0].target.contains ("evil"));
    EXPECT_FALSE (calls[0].target.contains ("notes"));
    juce::MemoryBlock content;
    ASSERT_TRUE (written.loadFileAsData (content));
    EXPECT_EQ (content, pdf);

    // A second time: another name.
    updaterpanelstest::whenModal ([&] (juce::Component& c) { c.exitModalState (1); });
    panel.showFileInfo (*panel.getRow (0));
    calls = launcher.getCalls();
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_NE (calls[1].target, calls[0].target);

    // "Close", no notes, missing notes: nothing is opened.
    updaterpanelstest::whenModal ([&] (juce::Component& c) { c.exitModalState (0); });
    panel.showFileInfo (*panel.getRow (0));
    updaterpanelstest::whenModal ([&] (juce::Component& c) { c.exitModalState (1); });
    panel.showFileInfo (*panel.getRow (1));
    updaterpanelstest::whenModal ([&] (juce::Component& c) { c.exitModalState (1); });
    panel.showFileInfo (*panel.getRow (2));
    EXPECT_EQ (launcher.getCalls().size(), 2u);

    juce::File (calls[0].target).deleteFile();
    juce::File (calls[1].target).deleteFile();
    host.host.removeChildComponent (&panel);
}

// The rule the send preparation asks by, for a file of a multi-file release
// as for a single file: the firmware image names the major it installs.
TEST (MultiFirmwarePanelTest, TheNamStorageNoticeIsForAMarkIBelow33GettingFirmware33)
{
    // F0 00 7E 21 <model> 7D, the word count in five septets, the major it
    // installs: a firmware header of the maker.
    const auto imageOf = [] (uint8_t major) {
        const uint8_t header[] = { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x7D, 0x00, 0x00, 0x00, 0x00, 0x01, major, 0x00, 0xF7 };
        return juce::MemoryBlock (header, sizeof (header));
    };
    auto other = imageOf (33);
    static_cast<uint8_t*> (other.getData())[5] = 0x6D;
    auto foreign = imageOf (33);
    static_cast<uint8_t*> (foreign.getData())[3] = 0x22;

    struct Case
    {
        const char* what;
        uint32_t unitMajor;
        uint16_t presetCount;
        juce::MemoryBlock data;
        std::optional<int> major;
        bool notice;
    };
    const Case cases[] = {
        { "Mark I on 32, release 33", 32, 512, imageOf (33), 33, true },
        { "Mark I on a 32 beta, release 34", 0x40 | 32, 512, imageOf (34), 34, true },
        { "Mark I on 33", 33, 512, imageOf (34), 34, false },
        { "Mark I on 32, release 32", 32, 512, imageOf (32), 32, false },
        { "Mark II on 32", 32, 1024, imageOf (33), 33, false },
        // No firmware header: no major read, and the file is no firmware.
        { "not a firmware message", 32, 512, other, std::nullopt, true },
        { "another maker", 32, 512, foreign, std::nullopt, true },
        { "a header cut short", 32, 512, juce::MemoryBlock (imageOf (33).getData(), 5), std::nullopt, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FirmwareVersion version;
        version.model = 16;
        version.major = c.unitMajor;
        DeviceInfo info;
        info.presetCount = c.presetCount;
        const auto major = namstoragenotice::firmwareImageTargetMajor (c.data);
        EXPECT_EQ (major, c.major);
        EXPECT_EQ (namstoragenotice::erasesUserCabBank2 (version, info, major), c.notice);
    }
}
}
