#include <gtest/gtest.h>

#include "library/BlockData.h"
#include "platform/UserPrompts.h"
#include "support/TestSupport.h"

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <sys/sysmacros.h>
 #include <unistd.h>
#endif

#include <iostream>
#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace blockdatatest
{
namespace
{
// A ".blk" image written field by field, independently of the program's
// writer, and sealed with its checksum byte.
class Image
{
public:
    Image& u8 (uint8_t v)
    {
        bytes.push_back (v);
        return *this;
    }
    Image& u16 (uint16_t v) { return u8 ((uint8_t) (v & 0xFF)).u8 ((uint8_t) (v >> 8)); }
    Image& i32 (int32_t v)
    {
        const auto b = (uint32_t) v;
        return u8 ((uint8_t) b).u8 ((uint8_t) (b >> 8)).u8 ((uint8_t) (b >> 16)).u8 ((uint8_t) (b >> 24));
    }
    Image& raw (std::vector<uint8_t> v)
    {
        bytes.insert (bytes.end(), v.begin(), v.end());
        return *this;
    }
    Image& text (const char* s)
    {
        const auto n = std::strlen (s);
        i32 ((int32_t) n);
        return raw (std::vector<uint8_t> (s, s + n));
    }
    Image& block (std::vector<uint8_t> v)
    {
        i32 ((int32_t) v.size());
        return raw (v);
    }
    // Fixed start: version, model 16 or the given one, firmware, uuid
    // 1..16, block type.
    Image& start (uint16_t version, uint16_t model = 16, uint8_t major = 31, uint8_t minor = 4, int32_t type = 10)
    {
        u16 (version).u16 (model).u8 (major).u8 (minor);
        for (uint8_t i = 1; i <= 16; ++i)
            u8 (i);
        return i32 (type);
    }

    juce::MemoryBlock sealed() const
    {
        uint8_t sum = 0;
        for (auto b : bytes)
            sum ^= b;
        auto copy = bytes;
        copy.push_back ((uint8_t) (sum & 0x7F));
        return juce::MemoryBlock (copy.data(), copy.size());
    }

    std::vector<uint8_t> bytes;
};

const std::vector<uint8_t> dumpBytes { 0xF0, 0x00, 0x7E, 0x21, 0x10, 0x74, 0x01, 0xF7 };

std::vector<uint8_t> repeated (uint8_t value, size_t count) { return std::vector<uint8_t> (count, value); }

juce::Uuid uuidOneToSixteen()
{
    uint8_t raw[16];
    for (int i = 0; i < 16; ++i)
        raw[i] = (uint8_t) (i + 1);
    return juce::Uuid (raw);
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

std::vector<uint8_t> bytesOf (const juce::MemoryBlock& block)
{
    auto* b = static_cast<const uint8_t*> (block.getData());
    return std::vector<uint8_t> (b, b + block.getSize());
}
}

//==============================================================================
TEST (BlockData, NewBlocksAreEmptyWithTheirOwnIdentity)
{
    BlockData a, b;
    EXPECT_EQ (a.blockType, 0);
    EXPECT_FALSE (a.modified);
    EXPECT_TRUE (a.appendTimestamp);
    EXPECT_TRUE (a.messages.isEmpty());
    EXPECT_FALSE (a.uuid.isNull());
    EXPECT_NE (a.uuid, b.uuid);
    EXPECT_EQ (BlockData (10).blockType, 10);
}

TEST (BlockData, CopiesAreDeepAndMarkedModified)
{
    BlockData source (10);
    source.effectId = 58;
    source.channel = 2;
    source.currentChannelOnly = true;
    source.name = "Lead amp";
    source.values.add (7);
    source.messages.add (new juce::MemoryBlock ("\xF0\x01\xF7", 3));
    source.chunks.add (new BlockChunk { 5, 12, juce::MemoryBlock ("ab", 2) });
    ASSERT_FALSE (source.modified);

    BlockData copy;
    copy.messages.add (new juce::MemoryBlock ("old", 3));
    copy = source;

    EXPECT_TRUE (copy.modified);
    EXPECT_EQ (copy.uuid, source.uuid);
    EXPECT_EQ (copy.blockType, 10);
    EXPECT_EQ (copy.effectId, 58);
    EXPECT_EQ (copy.channel, 2);
    EXPECT_TRUE (copy.currentChannelOnly);
    EXPECT_EQ (copy.name, "Lead amp");
    EXPECT_EQ (copy.values, source.values);
    ASSERT_EQ (copy.messages.size(), 1);
    ASSERT_EQ (copy.chunks.size(), 1);
    EXPECT_EQ (copy.chunks[0]->reserved, 5);
    EXPECT_EQ (copy.chunks[0]->id, 12);

    // Changing the copy leaves the source alone.
    copy.messages[0]->fillWith (0);
    copy.chunks[0]->data.fillWith (0);
    EXPECT_EQ (static_cast<const uint8_t*> (source.messages[0]->getData())[1], 0x01);
    EXPECT_EQ (static_cast<const char*> (source.chunks[0]->data.getData())[0], 'a');

    const BlockData constructed (source);
    EXPECT_TRUE (constructed.modified);
    EXPECT_EQ (constructed.messages.size(), 1);
}

TEST (BlockData, MessagesChunksAndSettersMarkTheBlockAsTheyShould)
{
    BlockData block (12);
    juce::MemoryBlock out ("kept", 4);
    EXPECT_FALSE (block.getFirstMessage (out));
    block.addMessage (juce::MemoryBlock(), false);
    EXPECT_FALSE (block.getMessage (0, out));   // an empty block is no message
    EXPECT_EQ (out, juce::MemoryBlock ("kept", 4));
    EXPECT_FALSE (block.modified);

    block.setMessage (juce::MemoryBlock ("abc", 3), true);
    EXPECT_TRUE (block.modified);
    EXPECT_EQ (block.getNumMessages(), 1);
    ASSERT_TRUE (block.getFirstMessage (out));
    EXPECT_EQ (out, juce::MemoryBlock ("abc", 3));
    EXPECT_FALSE (block.getMessage (1, out));
    EXPECT_FALSE (block.getMessage (-1, out));

    block.modified = false;
    block.addChunk (9, juce::MemoryBlock ("m", 1));
    EXPECT_FALSE (block.modified);
    EXPECT_EQ (block.getChunk (0)->reserved, 0);
    EXPECT_EQ (block.getChunk (5), nullptr);
    block.newUuid();
    block.setEntryId (4);
    block.setEffectId (70);
    block.clearAppendTimestamp();
    EXPECT_FALSE (block.modified);

    for (const auto& mark : std::vector<std::function<void()>> {
             [&] { block.setName ("Hall"); },
             [&] { block.setDevice (16, 31, 4); },
             [&] { block.setChannelState (true, 3); } })
    {
        block.modified = false;
        mark();
        EXPECT_TRUE (block.modified);
    }
    int32_t channel = 0;
    EXPECT_TRUE (block.getChannelState (channel));
    EXPECT_EQ (channel, 3);

    // Copying the messages of another block: chunks get reserved 0, the
    // block is not marked; null changes nothing.
    BlockData other;
    other.messages.add (new juce::MemoryBlock ("x", 1));
    other.messages.add (new juce::MemoryBlock());
    other.chunks.add (new BlockChunk { 7, 21, juce::MemoryBlock ("q", 1) });
    block.modified = false;
    block.copyMessagesFrom (&other);
    EXPECT_FALSE (block.modified);
    ASSERT_EQ (block.getNumMessages(), 2);
    EXPECT_TRUE (block.messages[1]->isEmpty());
    ASSERT_EQ (block.getNumChunks(), 1);
    EXPECT_EQ (block.getChunk (0)->reserved, 0);
    EXPECT_EQ (block.getChunk (0)->id, 21);
    block.copyMessagesFrom (nullptr);
    EXPECT_EQ (block.getNumMessages(), 2);
}

//==============================================================================
// Every version's layout, and the images that break the rules.
TEST (BlockDataFile, ImagesOfEveryVersionReadWithTheirCodesAndMembers)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock image;
        int code;
        std::function<void (const BlockData&)> check;
    };

    const auto fullChunks = repeated (0x33, 2 * 68);

    const std::vector<Case> cases {
        { "version 1", Image().start (1, 7, 5, 2).i32 (1).text ("Crunch").text ("x").block (dumpBytes).i32 (2)
                               .raw (fullChunks).sealed(), 0,
          [&] (const BlockData& b) {
              EXPECT_EQ (b.deviceId, 7);
              EXPECT_EQ (b.firmwareMajor, 5);
              EXPECT_EQ (b.firmwareMinor, 2);
              EXPECT_EQ (b.uuid, uuidOneToSixteen());
              EXPECT_EQ (b.blockType, 10);
              EXPECT_FALSE (b.currentChannelOnly);   // version 1: a reserved word
              EXPECT_EQ (b.name, "Crunch");
              EXPECT_EQ (b.extraText, "x");
              ASSERT_EQ (b.messages.size(), 1);
              EXPECT_EQ (bytesOf (*b.messages[0]), dumpBytes);
              ASSERT_EQ (b.chunks.size(), 2);
              EXPECT_EQ (b.chunks[1]->id, 0xFFFF);
              EXPECT_EQ (b.chunks[1]->reserved, 0);
              EXPECT_EQ (b.chunks[1]->data.getSize(), 68u);
          } },
        { "version 2", Image().start (2).i32 (0).text ("Clean").text ("").block (dumpBytes).i32 (1).u16 (7)
                               .block ({ 'a', 'b' }).sealed(), 0,
          [&] (const BlockData& b) {
              EXPECT_EQ (b.name, "Clean");
              ASSERT_EQ (b.chunks.size(), 1);
              EXPECT_EQ (b.chunks[0]->id, 7);
              EXPECT_EQ (b.chunks[0]->reserved, 0);
              EXPECT_EQ (bytesOf (b.chunks[0]->data), (std::vector<uint8_t> { 'a', 'b' }));
          } },
        { "version 3", Image().start (3).i32 (5).i32 (2).text ("Solo").text ("").block ({}).i32 (0).sealed(), 0,
          [&] (const BlockData& b) {
              EXPECT_TRUE (b.currentChannelOnly);   // any non-zero word
              EXPECT_EQ (b.channel, 2);
              ASSERT_EQ (b.messages.size(), 1);   // always one block, empty here
              EXPECT_TRUE (b.messages[0]->isEmpty());
          } },
        { "version 4", Image().start (4).i32 (0).i32 (1).text ("Hall").text ("e").i32 (2).block (dumpBytes)
                               .block ({ 1 }).i32 (1).u16 (9).u16 (3).block ({ 5 }).sealed(), 0,
          [&] (const BlockData& b) {
              EXPECT_FALSE (b.currentChannelOnly);
              EXPECT_EQ (b.channel, 1);
              ASSERT_EQ (b.messages.size(), 2);
              EXPECT_EQ (bytesOf (*b.messages[1]), (std::vector<uint8_t> { 1 }));
              ASSERT_EQ (b.chunks.size(), 1);
              EXPECT_EQ (b.chunks[0]->reserved, 9);
              EXPECT_EQ (b.chunks[0]->id, 3);
          } },
        { "version 5", Image().start (5).i32 (1).i32 (0).text ("Lead").text ("").i32 (1).block (dumpBytes).i32 (0)
                               .i32 (2).i32 (-1).i32 (70000).sealed(), 0,
          [&] (const BlockData& b) {
              EXPECT_EQ (b.values, juce::Array<int32_t> ({ -1, 70000 }));
          } },
        { "version 5 ending after the chunks", Image().start (5).i32 (0).i32 (0).text ("Lead").text ("").i32 (0)
                               .i32 (0).sealed(), 0,
          [&] (const BlockData& b) { EXPECT_TRUE (b.values.isEmpty()); } },
        { "one byte 0x00", juce::MemoryBlock (1, true), 3, nullptr },
        { "checksum byte with bit 7", [] {
              auto image = Image().start (5).i32 (0).i32 (0).text ("").text ("").i32 (0).i32 (0).sealed();
              static_cast<uint8_t*> (image.getData())[image.getSize() - 1] |= 0x80;
              return image;
          }(), 4, nullptr },
        { "version 4 with one byte too many", Image().start (4).i32 (0).i32 (0).text ("").text ("").i32 (0).i32 (0)
                               .u8 (0).sealed(), 2, nullptr },
        { "version 6", Image().start (6).sealed(), 3, nullptr },
        { "version 1 with a negative chunk count", Image().start (1).i32 (0).text ("").text ("").block ({}).i32 (-1)
                               .sealed(), 2, nullptr },
        { "version 1 with too few chunk bytes", Image().start (1).i32 (0).text ("").text ("").block ({}).i32 (2)
                               .raw (repeated (0, 100)).sealed(), 2,
          [] (const BlockData& b) { EXPECT_TRUE (b.chunks.isEmpty()); } },
        // Counts and sizes far beyond the image: nothing is taken or made.
        { "version 4 with a huge message count", Image().start (4).i32 (0).i32 (0).text ("").text ("")
                               .i32 (0x7FFFFFFF).block ({ 9 }).sealed(), 0,
          [] (const BlockData& b) { EXPECT_EQ (b.messages.size(), 1); } },
        { "version 4 with a huge message size", Image().start (4).i32 (0).i32 (0).text ("").text ("")
                               .i32 (1).i32 (0x7FFFFFF0).u8 (1).sealed(), 2,
          [] (const BlockData& b) { EXPECT_TRUE (b.messages.isEmpty()); } },
        { "version 2 with a huge chunk size", Image().start (2).i32 (0).text ("").text ("").block ({}).i32 (1)
                               .u16 (1).i32 (0x7FFFFFFF).sealed(), 2,
          [] (const BlockData& b) { EXPECT_TRUE (b.chunks.isEmpty()); } },
        { "a negative name length", Image().start (5).i32 (0).i32 (0).i32 (-5).sealed(), 2,
          [] (const BlockData& b) { EXPECT_TRUE (b.name.isEmpty()); } },
    };

    for (const auto& c : cases)
    {
        BlockData block;
        EXPECT_EQ (block.readFromData (c.image), c.code) << c.name;
        if (c.check)
            c.check (block);
    }

    BlockData block;
    EXPECT_EQ (block.readFromData (juce::MemoryBlock()), 2);
}

TEST (BlockDataFile, TextsReadAsUtf8WhenTheyAreAndByteByByteOtherwise)
{
    const auto readName = [] (std::vector<uint8_t> nameBytes) {
        Image image;
        image.start (5).i32 (0).i32 (0).block (nameBytes).text ("").i32 (0).i32 (0);
        BlockData block;
        EXPECT_EQ (block.readFromData (image.sealed()), 0);
        return block.name;
    };
    EXPECT_EQ (readName ({ 'A', 'm', 'p' }), "Amp");
    EXPECT_EQ (readName ({ 0xC3, 0xA9, 't', 0xC3, 0xA9 }), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")));
    // Not UTF-8: one character per byte.
    EXPECT_EQ (readName ({ 'B', 0xE9, 'a' }), juce::String ("B") + juce::String::charToString (0xE9) + "a");
    // The text stops at a zero byte; a first zero byte gives an empty text.
    EXPECT_EQ (readName ({ 'A', 0, 'B' }), "A");
    EXPECT_EQ (readName ({ 0, 'B' }), "");
}

//==============================================================================
class BlockDataFileTest : public testsupport::TempHomeTest
{
protected:
    juce::File file (const juce::String& name) const { return root().getChildFile ("blocks").getChildFile (name); }

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scopedPrompts { prompts };
};

TEST_F (BlockDataFileTest, MissingFoldersAndUnopenableFilesGiveTheirCodes)
{
    BlockData missing;
    EXPECT_EQ (missing.readFromFile (file ("missing.blk").getFullPathName()), 2);
    EXPECT_EQ (missing.filePath, file ("missing.blk").getFullPathName());

    BlockData empty;
    EXPECT_EQ (empty.readFromFile (""), 2);
    BlockData folder;
    EXPECT_EQ (folder.readFromFile (root().getFullPathName()), 2);

    ASSERT_TRUE (file ("empty.blk").getParentDirectory().createDirectory());
    ASSERT_TRUE (file ("empty.blk").create());
    BlockData emptyFile;
    EXPECT_EQ (emptyFile.readFromFile (file ("empty.blk").getFullPathName()), 2);

#if ! JUCE_WINDOWS
    // A file that exists but cannot be opened: one without permissions for
    // a normal user; for the super-user, who may read any file, a device
    // node that no driver serves.
    const auto unopenableFile = file ("unopenable.blk");
    const auto path = unopenableFile.getFullPathName().toStdString();
    const bool made = ::geteuid() != 0 ? unopenableFile.replaceWithText ("x") && ::chmod (path.c_str(), 0) == 0
                                       : ::mknod (path.c_str(), S_IFCHR | 0600, makedev (240, 77)) == 0;
    if (! made)
    {
        std::cout << "(no unopenable file could be made here; that case is not checked)" << std::endl;
    }
    else
    {
        BlockData unopenable;
        EXPECT_EQ (unopenable.readFromFile (unopenableFile.getFullPathName()), 1);
        EXPECT_EQ (unopenable.filePath, unopenableFile.getFullPathName());
    }
#endif
}

TEST_F (BlockDataFileTest, AVersionFiveRoundTripKeepsEveryStoredMember)
{
    BlockData block (23);
    block.setDevice (17, 0x40 | 12, 3);
    block.setChannelState (true, 4);
    block.setName (juce::String (juce::CharPointer_UTF8 ("Pitch \xc3\xa9t\xc3\xa9")));
    block.extraText = "second";
    block.values.addArray ({ 5, -9 });
    block.addMessage (juce::MemoryBlock (dumpBytes.data(), dumpBytes.size()), true);
    block.addMessage (juce::MemoryBlock ("xy", 2), true);
    block.chunks.add (new BlockChunk { 0xBEEF, 44, juce::MemoryBlock ("chunk", 5) });
    block.setEntryId (7);
    block.setEffectId (130);
    block.setFolderName ("Sets");
    block.clearAppendTimestamp();

    const auto path = file ("Pitch.blk").getFullPathName();
    ASSERT_TRUE (block.writeToFile (path));
    EXPECT_EQ (block.filePath, path);
    const auto written = contentOf (juce::File (path));
    ASSERT_GT (written.getSize(), 2u);
    EXPECT_EQ (static_cast<const uint8_t*> (written.getData())[0], 5);

    BlockData back;
    ASSERT_EQ (back.readFromFile (path), 0);
    EXPECT_EQ (back.deviceId, 17);
    EXPECT_EQ (back.firmwareMajor, 0x40 | 12);
    EXPECT_EQ (back.firmwareMinor, 3);
    EXPECT_EQ (back.uuid, block.uuid);
    EXPECT_EQ (back.blockType, 23);
    EXPECT_TRUE (back.currentChannelOnly);
    EXPECT_EQ (back.channel, 4);
    EXPECT_EQ (back.name, block.name);   // non-ASCII survives
    EXPECT_EQ (back.extraText, "second");
    EXPECT_EQ (back.values, block.values);
    ASSERT_EQ (back.messages.size(), 2);
    EXPECT_EQ (*back.messages[0], *block.messages[0]);
    EXPECT_EQ (*back.messages[1], *block.messages[1]);
    ASSERT_EQ (back.chunks.size(), 1);
    EXPECT_EQ (back.chunks[0]->reserved, 0xBEEF);
    EXPECT_EQ (back.chunks[0]->id, 44);
    EXPECT_EQ (back.chunks[0]->data, block.chunks[0]->data);
    // What the file does not hold comes back as at construction.
    EXPECT_EQ (back.entryId, 0);
    EXPECT_EQ (back.effectId, 0);
    EXPECT_FALSE (back.modified);
    EXPECT_TRUE (back.appendTimestamp);
    EXPECT_TRUE (back.folderName.isEmpty());

    // An ASCII name is stored with its length as its count.
    BlockData ascii (10);
    ascii.name = "Lead";
    juce::MemoryBlock image;
    ascii.writeToData (image);
    const auto* b = static_cast<const uint8_t*> (image.getData());
    EXPECT_EQ (b[34] | (b[35] << 8), 4);
    EXPECT_EQ (juce::String (reinterpret_cast<const char*> (b + 38), 4), "Lead");
}

TEST_F (BlockDataFileTest, OlderModelsAreWrittenAsVersionOneAndLoseWhatItCannotHold)
{
    BlockData block (10);
    block.setDevice (7, 9, 1);
    block.setChannelState (true, 2);
    block.name = "Old";
    block.values.add (3);
    block.addMessage (juce::MemoryBlock (dumpBytes.data(), dumpBytes.size()), false);
    block.addMessage (juce::MemoryBlock ("second", 6), false);
    block.addChunk (12, juce::MemoryBlock ("short", 5));

    const auto path = file ("old.blk").getFullPathName();
    ASSERT_TRUE (block.writeToFile (path));
    const auto image = contentOf (juce::File (path));
    EXPECT_EQ (static_cast<const uint8_t*> (image.getData())[0], 1);

    BlockData back;
    ASSERT_EQ (back.readFromFile (path), 0);
    EXPECT_EQ (back.deviceId, 7);
    EXPECT_FALSE (back.currentChannelOnly);
    EXPECT_EQ (back.channel, 0);
    EXPECT_EQ (back.name, "Old");
    ASSERT_EQ (back.messages.size(), 1);
    EXPECT_EQ (bytesOf (*back.messages[0]), dumpBytes);
    EXPECT_TRUE (back.values.isEmpty());
    ASSERT_EQ (back.chunks.size(), 1);
    EXPECT_EQ (back.chunks[0]->id, 0xFFFF);
    ASSERT_EQ (back.chunks[0]->data.getSize(), 68u);   // padded with zeros
    EXPECT_EQ (juce::String (static_cast<const char*> (back.chunks[0]->data.getData()), 5), "short");
    EXPECT_EQ (static_cast<const uint8_t*> (back.chunks[0]->data.getData())[67], 0);

    // A model-16 block read from a version-1 file is written as version 5.
    back.deviceId = 16;
    ASSERT_TRUE (back.writeToFile (path));
    EXPECT_EQ (static_cast<const uint8_t*> (contentOf (juce::File (path)).getData())[0], 5);
}

TEST_F (BlockDataFileTest, AWriteReplacesTheOldFileOnlyWhenItSucceeds)
{
    const auto path = file ("Amplifier/Lead.blk");
    ASSERT_TRUE (path.getParentDirectory().createDirectory());
    ASSERT_TRUE (path.replaceWithText ("old"));

    BlockData block (10);
    block.name = "Lead";
    ASSERT_TRUE (block.writeToFile (path.getFullPathName()));
    BlockData back;
    EXPECT_EQ (back.readFromFile (path.getFullPathName()), 0);
    EXPECT_EQ (path.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);

    // Writing over a folder fails: a box says why, the block keeps its path.
    prompts.clearShown();
    const auto folder = file ("Amplifier");
    EXPECT_FALSE (block.writeToFile (folder.getFullPathName()));
    EXPECT_EQ (block.filePath, path.getFullPathName());
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].title, "Library Write");
    EXPECT_FALSE (shown[0].text.isEmpty());
    // A folder whose parent is a file cannot be made: the old file stays.
    EXPECT_FALSE (block.writeToFile (path.getChildFile ("x.blk").getFullPathName()));
    EXPECT_EQ (back.readFromFile (path.getFullPathName()), 0);
}

TEST (BlockDataResults, EveryCodeHasItsText)
{
    BlockData block;
    block.deviceId = 16;
    block.firmwareMajor = 0x40 | 31;
    block.firmwareMinor = 4;
    const std::vector<std::pair<int, juce::String>> texts {
        { 0, "Okay" },
        { 1, "Unable to open file" },
        { 2, "Invalid file format" },
        { 3, "Incompatible file version" },
        { 4, "Not a valid block file (bad checksum)" },
        { 5, "Invalid effect type Id" },
        { 6, "Invalid XY state value" },
        { 7, "The block's device Id did not match the connected device's Id." },
        { 8, "The block was saved using Tarqon III firmware version 31.04 - beta and is not compatible with the "
             "connected device's firmware." },
        { 9, "Effect type is incompatible with the connected device." },
        { 10, "Unknown error (0xa)" },
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ (block.getResultText (code), text) << code;
}
} // namespace blockdatatest
