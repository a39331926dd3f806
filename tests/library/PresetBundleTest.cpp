#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "library/PresetBundle.h"

#include <functional>
#include <vector>

// The preset bundle's archive and map: what is written, what reads back, and
// every error text of reading.
namespace presetbundletest
{
namespace
{
juce::MemoryBlock bytes (const juce::String& text)
{
    return juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::vector<uint8_t> vec (const juce::MemoryBlock& block)
{
    const auto* d = static_cast<const uint8_t*> (block.getData());
    return d == nullptr ? std::vector<uint8_t>() : std::vector<uint8_t> (d, d + block.getSize());
}

struct TempFolder
{
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("tarqon-bundle-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
};

// An archive of the given entries, in order.
juce::File writeArchive (const juce::File& file, const std::vector<std::pair<juce::String, juce::MemoryBlock>>& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, data] : entries)
        builder.addEntry (new juce::MemoryInputStream (data, true), 9, name, juce::Time::getCurrentTime());
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (out.openedOk());
    EXPECT_TRUE (builder.writeToStream (out, nullptr));
    return file;
}

juce::StringArray entryNames (const juce::File& archive)
{
    juce::ZipFile zip (archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add (zip.getEntry (i)->filename);
    return names;
}

BundleItem* cab (uint32_t id, int channel, int slot, int bank, int number, const juce::String& name,
                 const juce::String& file, const juce::MemoryBlock& data)
{
    auto* item = new BundleItem();
    item->cabId = id;
    item->channel = channel;
    item->slotIndex = slot;
    item->bank = bank;
    item->number = number;
    item->name = name;
    item->file = file;
    item->data = data;
    return item;
}

BundleNamItem* nam (uint32_t id, int channel, int slot, const juce::String& name, const juce::String& file,
                    const juce::MemoryBlock& data)
{
    auto* item = new BundleNamItem();
    item->namId = id;
    item->channel = channel;
    item->slot = slot;
    item->name = name;
    item->file = file;
    item->data = data;
    return item;
}

PresetBundle makeBundle (bool withNam)
{
    PresetBundle b;
    b.deviceId = 16;
    b.deviceMajor = 33;
    b.deviceMinor = 0;
    b.preset.location = 417;
    b.preset.name = "Glass Lead";
    b.preset.file = "Glass Lead.syx";
    b.preset.data = bytes ("preset dump");
    // Two slots on one user cabinet, and a factory cabinet without data.
    b.cabItems.add (cab (62, 0, 0, 2, 7, "Room 4x12", "cabs/Room 4x12.syx", bytes ("cab dump 1")));
    b.cabItems.add (cab (62, 1, 2, 2, 7, "Room 4x12", "cabs/Room 4x12.syx", bytes ("cab dump 1")));
    b.cabItems.add (cab (195, 0, 1, 0, 12, "Factory Cab", "", {}));
    if (withNam)
        b.namItems.add (nam (206, 2, 9, "Crunch Model", "nam/Crunch Model.syx", bytes ("nam dump")));
    return b;
}

const char* const mapHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Bundle-Map version=\"1\">"
                            "\r\n  <Device deviceId=\"16\" deviceMajor=\"33\" deviceMinor=\"0\"/>"
                            "\r\n  <Preset Location=\"1\" Name=\"P\" File=\"p.syx\"/>";
const char* const mapTail = "\r\n</Bundle-Map>\r\n";

juce::MemoryBlock mapWith (const juce::String& items, const juce::String& version = "1")
{
    return bytes (juce::String (mapHead).replace ("version=\"1\"", "version=\"" + version + "\"") + items + mapTail);
}
} // namespace

TEST (PresetBundleTest, WrittenBundlesReadBackWithTheirItems)
{
    TempFolder temp;
    struct Case
    {
        const char* what;
        bool withNam;
        int version;
    };
    for (const auto& c : { Case { "cabinets only", false, 1 }, Case { "with a NAM model", true, 2 } })
    {
        SCOPED_TRACE (c.what);
        auto written = makeBundle (c.withNam);
        written.markDuplicateFiles();
        EXPECT_EQ (written.cabItems[0]->duplicate, 0);
        EXPECT_EQ (written.cabItems[1]->duplicate, 1);

        const auto file = temp.folder.getChildFile ("b.qvlBundle");
        juce::String error;
        ASSERT_TRUE (written.writeBundleFile (file, error)) << error;
        EXPECT_EQ (written.version, c.version);

        // One archive entry for the two slots of one cabinet; none for the
        // factory cabinet.
        juce::StringArray expectedEntries { ".bundle", "Glass Lead.syx", "cabs/Room 4x12.syx" };
        if (c.withNam)
            expectedEntries.add ("nam/Crunch Model.syx");
        EXPECT_EQ (entryNames (file), expectedEntries);

        PresetBundle read;
        read.importPreset = 1;
        ASSERT_TRUE (read.readBundleFile (file, error)) << error;
        EXPECT_EQ (read.version, c.version);
        EXPECT_EQ (read.deviceId, 16);
        EXPECT_EQ (read.deviceMajor, 33u);
        EXPECT_EQ (read.preset.location, 417u);
        EXPECT_EQ (read.preset.name, "Glass Lead");
        EXPECT_EQ (vec (read.preset.data), vec (bytes ("preset dump")));
        EXPECT_EQ (read.importPreset, 0);
        ASSERT_EQ (read.cabItems.size(), 3);
        EXPECT_EQ (vec (read.cabItems[0]->data), vec (bytes ("cab dump 1")));
        EXPECT_EQ (vec (read.cabItems[1]->data), vec (bytes ("cab dump 1")));
        EXPECT_EQ (read.cabItems[1]->channel, 1);
        EXPECT_EQ (read.cabItems[1]->slotIndex, 2);
        EXPECT_EQ (read.cabItems[2]->cabId, 195u);
        EXPECT_EQ (read.cabItems[2]->number, 12);
        ASSERT_EQ (read.namItems.size(), c.withNam ? 1 : 0);
        if (c.withNam)
        {
            EXPECT_EQ (read.namItems[0]->slot, 9);
            EXPECT_EQ (read.namItems[0]->channel, 2);
            EXPECT_EQ (vec (read.namItems[0]->data), vec (bytes ("nam dump")));
        }
    }
}

TEST (PresetBundleTest, TheMapIsTheWritersDefaultFormat)
{
    auto b = makeBundle (true);
    juce::MemoryBlock map;
    ASSERT_TRUE (b.writeBundleMap (map));
    const auto text = map.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("<Bundle-Map version=\"2\">\r\n"));
    EXPECT_TRUE (text.contains ("<NamData NamID=\"206\" Channel=\"2\" Slot=\"9\" Name=\"Crunch Model\""));
    EXPECT_FALSE (text.replace ("\r\n", "").contains ("\n"));
    // The long cabinet elements wrap their attributes.
    const auto cabElement = text.fromFirstOccurrenceOf ("<CabData", true, false).upToFirstOccurrenceOf ("/>", false, false);
    EXPECT_TRUE (cabElement.startsWith ("<CabData CabID=\"62\" Channel=\"0\" SlotIndex=\"0\"")) << cabElement;
    EXPECT_TRUE (cabElement.contains ("\r\n")) << cabElement;
}

// Every outcome of reading an archive, one row each.
TEST (PresetBundleTest, ReadingReportsEachProblemWithItsText)
{
    TempFolder temp;
    const juce::MemoryBlock none;
    const auto big = [] {
        juce::MemoryBlock b ((size_t) PresetBundle::maxEntryBytes + 1);
        b.fillWith ('x');
        return b;
    }();
    const auto cabMap = mapWith ("\r\n  <CabData CabID=\"62\" Channel=\"0\" SlotIndex=\"0\" Bank=\"2\" Number=\"3\" Name=\"A\" File=\"cabs/A.syx\"/>");
    const auto emptyCabMap = mapWith ("\r\n  <CabData CabID=\"62\" Channel=\"0\" SlotIndex=\"1\" Bank=\"2\" Number=\"4\" Name=\"EMPTY\" File=\"cabs/EMPTY.syx\"/>");
    const auto namMap = mapWith ("\r\n  <NamData NamID=\"206\" Channel=\"0\" Slot=\"1\" Name=\"M\" File=\"nam/M.syx\"/>", "2");

    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::String, juce::MemoryBlock>> entries; // none: no file at all
        const char* error;                                              // empty: the read succeeds
    };
    const std::vector<Case> cases = {
        { "no file", {}, "File does not exist" },
        { "no map", { { "p.syx", bytes ("P") } }, "Bundle map file not found" },
        { "map of another case", { { ".BUNDLE", mapWith ("") }, { "p.syx", bytes ("P") } }, "Bundle map file not found" },
        { "empty map", { { ".bundle", none } }, "Unable to read bundle map file - file contained zero bytes" },
        { "map over 8 MiB", { { ".bundle", big } }, "Unable to read bundle map file" },
        { "map not XML", { { ".bundle", bytes ("PK not xml <") }, { "p.syx", bytes ("P") } }, "Preset file not found" },
        { "version 3", { { ".bundle", mapWith ("", "3") }, { "p.syx", bytes ("P") } }, "Bundle map contains invalid version number" },
        { "no version", { { ".bundle", mapWith ("", "") }, { "p.syx", bytes ("P") } }, "Bundle map contains invalid version number" },
        { "no Preset", { { ".bundle", bytes ("<Bundle-Map version=\"1\"><Device deviceId=\"16\"/></Bundle-Map>") } }, "Preset file not found" },
        { "preset missing", { { ".bundle", mapWith ("") } }, "Preset file not found" },
        { "preset empty", { { ".bundle", mapWith ("") }, { "p.syx", none } }, "Unable to read preset file - file contained zero bytes" },
        { "preset over 8 MiB", { { ".bundle", mapWith ("") }, { "p.syx", big } }, "Unable to read preset file" },
        { "cab missing", { { ".bundle", cabMap }, { "p.syx", bytes ("P") } }, "Cab file not found: cabs/A.syx" },
        { "cab empty", { { ".bundle", cabMap }, { "p.syx", bytes ("P") }, { "cabs/A.syx", none } }, "Unable to read cab file - file contained zero bytes: cabs/A.syx" },
        { "cab over 8 MiB", { { ".bundle", cabMap }, { "p.syx", bytes ("P") }, { "cabs/A.syx", big } }, "Unable to read cab file: cabs/A.syx" },
        { "empty slot's cab missing", { { ".bundle", emptyCabMap }, { "p.syx", bytes ("P") } }, "" },
        { "NAM missing", { { ".bundle", namMap }, { "p.syx", bytes ("P") } }, "NAM file not found: nam/M.syx" },
        { "NAM empty", { { ".bundle", namMap }, { "p.syx", bytes ("P") }, { "nam/M.syx", none } }, "Unable to read NAM file - file contained zero bytes: nam/M.syx" },
        { "NAM present", { { ".bundle", namMap }, { "p.syx", bytes ("P") }, { "nam/M.syx", bytes ("N") } }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto file = temp.folder.getChildFile ("case.qvlBundle");
        file.deleteFile();
        if (! c.entries.empty())
            writeArchive (file, c.entries);

        PresetBundle b;
        juce::String error;
        const bool ok = b.readBundleFile (file, error);
        EXPECT_EQ (ok, juce::String (c.error).isEmpty());
        EXPECT_EQ (error, c.error);
    }

    // An empty path and a folder are no file either.
    PresetBundle b;
    juce::String error;
    EXPECT_FALSE (b.readBundleFile (juce::File(), error));
    EXPECT_EQ (error, "File does not exist");
    EXPECT_FALSE (b.readBundleFile (temp.folder, error));
    EXPECT_EQ (error, "File does not exist");
}

TEST (PresetBundleTest, ABundleIsReadWithinItsSizeAndItemLimitsAndItemsNamingOneEntryGetItsBytes)
{
    TempFolder temp;
    // Inflated, these are large; compressed, a few KB.
    const auto filled = [] (size_t size, char fill) {
        juce::MemoryBlock b (size);
        b.fillWith ((uint8_t) fill);
        return b;
    };
    const auto full = filled ((size_t) PresetBundle::maxEntryBytes, 'z');
    const auto mib = filled (1024 * 1024, 'm');
    const auto cabItems = [] (int count, const juce::String& file) {
        juce::String items;
        for (int i = 0; i < count; ++i)
            items << "\r\n  <CabData CabID=\"62\" Channel=\"" << (i % 4) << "\" SlotIndex=\"" << (i / 4)
                  << "\" Bank=\"2\" Number=\"" << i << "\" Name=\"C" << i << "\" File=\"" << file << "\"/>";
        return items;
    };
    const auto namItems = [] (int count, const juce::String& file) {
        juce::String items;
        for (int i = 0; i < count; ++i)
            items << "\r\n  <NamData NamID=\"206\" Channel=\"" << i << "\" Slot=\"1\" Name=\"M\" File=\"" << file << "\"/>";
        return items;
    };

    struct Case
    {
        const char* what;
        juce::String items;
        juce::MemoryBlock entry;
        const char* error; // empty: the read succeeds
    };
    const std::vector<Case> cases = {
        { "one 8 MiB entry named by 12 items", cabItems (12, "cabs/A.syx"), full,
          "The bundle's files unpack to more than 64 MB, more than a bundle may hold" },
        { "one 8 MiB entry named by cab and NAM items", cabItems (6, "cabs/A.syx") + namItems (4, "cabs/A.syx"), full,
          "The bundle's files unpack to more than 64 MB, more than a bundle may hold" },
        { "257 items", cabItems (257, "cabs/A.syx"), bytes ("C"),
          "Bundle map lists 257 cab and NAM files, more than the 256 a bundle may hold" },
        { "256 items of one small entry", cabItems (256, "cabs/A.syx"), bytes ("C"), "" },
        { "six items of one 1 MiB entry", cabItems (4, "cabs/A.syx") + namItems (2, "cabs/A.syx"), mib, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = writeArchive (temp.folder.getChildFile ("many.qvlBundle"),
                                        { { ".bundle", mapWith (c.items, "2") }, { "p.syx", bytes ("P") }, { "cabs/A.syx", c.entry } });
        EXPECT_LT (file.getSize(), 64 * 1024);

        PresetBundle b;
        juce::String error;
        const bool ok = b.readBundleFile (file, error);
        EXPECT_EQ (ok, juce::String (c.error).isEmpty());
        EXPECT_EQ (error, c.error);
        if (! ok)
            continue;
        for (const auto* item : b.cabItems)
            EXPECT_TRUE (item->data == c.entry);
        for (const auto* item : b.namItems)
            EXPECT_TRUE (item->data == c.entry);
    }
}

TEST (PresetBundleTest, AMissingEmptyCabinetReadsAsAnEmptySlot)
{
    TempFolder temp;
    const auto file = writeArchive (temp.folder.getChildFile ("e.qvlBundle"),
        { { ".bundle", mapWith ("\r\n  <CabData CabID=\"62\" Channel=\"0\" SlotIndex=\"1\" Bank=\"2\" Number=\"4\" Name=\"&lt;EMPTY&gt;\" File=\"cabs/x.syx\"/>") },
          { "p.syx", bytes ("P") } });

    PresetBundle b;
    juce::String error;
    ASSERT_TRUE (b.readBundleFile (file, error)) << error;
    ASSERT_EQ (b.cabItems.size(), 1);
    const auto data = vec (b.cabItems[0]->data);
    ASSERT_EQ (data.size(), 8192u);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (data.data()), 31), "<EMPTY>" + juce::String::repeatedString (" ", 24));
    EXPECT_EQ (data[31], 0xFF);
    EXPECT_EQ (data[8191], 0xFF);
}

TEST (PresetBundleTest, MapNumbersOutOfRangeAreKeptAsNumbersNoCheckAccepts)
{
    auto root = parseXmlText (juce::String ("<Bundle-Map version=\"2\">"
                                              "<CabData CabID=\"99999999999\" Channel=\"-5\" SlotIndex=\"x\" Bank=\"4294967296\" Number=\"12\"/>"
                                              "<NamData NamID=\"206\" Slot=\"3\" File=\"n\"/><NamData NamID=\"207\" Slot=\"4\" File=\"n\"/>"
                                              "</Bundle-Map>"));
    ASSERT_NE (root, nullptr);
    PresetBundle b;
    juce::String error;
    ASSERT_TRUE (b.readBundleMap (*root, error));
    ASSERT_EQ (b.cabItems.size(), 1);
    EXPECT_EQ (b.cabItems[0]->cabId, 0xFFFFFFFFu);
    EXPECT_EQ (b.cabItems[0]->channel, -5);
    EXPECT_EQ (b.cabItems[0]->slotIndex, 0);
    EXPECT_EQ (b.cabItems[0]->bank, -1);
    EXPECT_EQ (b.cabItems[0]->number, 12);
    // A NAM item on the file of an earlier one is a duplicate.
    ASSERT_EQ (b.namItems.size(), 2);
    EXPECT_EQ (b.namItems[0]->duplicate, 0);
    EXPECT_EQ (b.namItems[1]->duplicate, 1);
}

TEST (PresetBundleTest, EntryNamesAreLegalAndAClashGetsAHexadecimalNumber)
{
    EXPECT_EQ (PresetBundle::makeEntryName ("cabs/", "4x12: V30?", {}), "cabs/4x12 V30.syx");

    const juce::StringArray taken { "cabs/Room.syx" };
    const auto name = PresetBundle::makeEntryName ("cabs/", "Room", taken);
    ASSERT_TRUE (name.startsWith ("cabs/Room-")) << name;
    ASSERT_TRUE (name.endsWith (".syx"));
    const auto number = name.fromFirstOccurrenceOf ("Room-", false, false).upToLastOccurrenceOf (".syx", false, false);
    EXPECT_FALSE (number.isEmpty());
    EXPECT_TRUE (number.containsOnly ("0123456789abcdef")) << number;
    EXPECT_FALSE (number.startsWith ("0")) << number;
}

TEST (PresetBundleTest, ItemsAreFoundAndRemovedByTheirPlaceAndClearResetsTheBundle)
{
    auto b = makeBundle (true);
    ASSERT_NE (b.findCabItem (62, 1, 2), nullptr);
    EXPECT_EQ (b.findCabItem (62, 1, 1), nullptr);
    EXPECT_TRUE (b.removeCabItem (62, 1, 2));
    EXPECT_FALSE (b.removeCabItem (62, 1, 2));
    EXPECT_EQ (b.cabItems.size(), 2);
    ASSERT_NE (b.findNamItem (206, 2), nullptr);
    EXPECT_TRUE (b.removeNamItem (206, 2));
    EXPECT_EQ (b.findNamItem (206, 2), nullptr);

    b.version = 1;
    b.importPreset = 1;
    b.clear();
    EXPECT_EQ (b.version, 2);
    EXPECT_EQ (b.deviceId, 0);
    EXPECT_EQ (b.preset.location, 0u);
    EXPECT_TRUE (b.preset.name.isEmpty());
    EXPECT_TRUE (b.preset.data.isEmpty());
    EXPECT_EQ (b.importPreset, 0);
    EXPECT_TRUE (b.cabItems.isEmpty());
}
} // namespace presetbundletest
