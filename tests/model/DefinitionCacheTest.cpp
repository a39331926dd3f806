#include <gtest/gtest.h>

#include "model/K3EffectManager.h"
#include "platform/UserPrompts.h"
#include "support/DefinitionsComparison.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"

#include "base/GlobalConfiguration.h"

#include <csignal>
#include <functional>
#include <string>
#include <cstring>
#include <sys/resource.h>
#include <vector>
#include "support/TestPaths.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace definitioncachetest
{
namespace
{
constexpr uint16_t amp1 = 58, reverb1 = 66, cab1 = 62, modifier1 = 3;
constexpr uint8_t model = 16;

std::vector<uint8_t> reply32 (int32_t typeWord, float minimum, float maximum, float scale, int32_t fifth, uint16_t flags)
{
    std::vector<uint8_t> bytes (32, 0);
    const auto put = [&] (size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t> (i)] = static_cast<uint8_t> (v >> (8 * i));
    };
    const auto bits = [] (float f)
    {
        uint32_t b;
        std::memcpy (&b, &f, sizeof (b));
        return b;
    };
    put (4, static_cast<uint32_t> (typeWord));
    put (8, bits (minimum));
    put (12, bits (maximum));
    put (16, bits (scale));
    put (20, static_cast<uint32_t> (fifth));
    bytes[28] = static_cast<uint8_t> (flags);
    bytes[29] = static_cast<uint8_t> (flags >> 8);
    return bytes;
}

std::vector<uint8_t> reply36 (int32_t typeWord, float minimum, float maximum, float scale, int32_t fifth, uint16_t flags)
{
    auto shortForm = reply32 (typeWord, minimum, maximum, scale, fifth, flags);
    std::vector<uint8_t> bytes (36, 0);
    std::copy (shortForm.begin(), shortForm.begin() + 16, bytes.begin());
    std::copy (shortForm.begin() + 16, shortForm.end(), bytes.begin() + 20);
    bytes[24 + 4] = 1; // marker
    return bytes;
}

// A manager filled as the definition job fills it.
void fillFromReplies (EffectManager& manager)
{
    const auto a = reply32 (0x10, 0.0f, 10.0f, 1.0f, 3, 1);
    const auto b = reply36 (0xC2, -24.0f, 24.0f, 0.5f, -9, 0);
    const auto c = reply32 (0x20, 0.0f, 3.0f, 1.0f, 0, 0);
    manager.parseParamDefinitionReply (amp1, 0, a.data(), 32);
    manager.parseParamDefinitionReply (amp1, 7, b.data(), 36);
    manager.parseParamDefinitionReply (reverb1, 1, c.data(), 32);
    manager.parseParamDefinitionReply (modifier1, 17, c.data(), 32);
    manager.addParamValueString (reverb1, 1, "Room");
    manager.addParamValueString (reverb1, 1, juce::String::fromUTF8 ("Hall \xc3\xa9")); // non-ASCII text survives
    manager.addParamValueString (reverb1, 1, "");
    manager.addParamValueString (cab1, 0xFFF0, juce::String::fromUTF8 ("Factory 1 \xe2\x80\x93 4x12"));
    manager.addCabParamValueNumber (0, 0xFFF0, 1024);
    manager.addCabParamValueNumber (0, 0xFFF0, -5);
}

juce::MemoryBlock fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

juce::MemoryBlock cacheBytes (const EffectManager& manager)
{
    juce::MemoryOutputStream out;
    manager.writeDefinitionCache (out);
    return out.getMemoryBlock();
}

// Writes cache files by hand, for the older formats and damaged files.
struct CacheFileBuilder
{
    juce::MemoryOutputStream out;

    CacheFileBuilder& i32 (int32_t v) { out.writeInt (v); return *this; }
    CacheFileBuilder& u16 (uint16_t v) { out.writeShort (static_cast<short> (v)); return *this; }
    CacheFileBuilder& f32 (float v) { out.writeFloat (v); return *this; }
    CacheFileBuilder& text (const char* t)
    {
        const auto length = std::strlen (t);
        out.writeInt (static_cast<int> (length));
        out.write (t, length);
        return *this;
    }

    CacheFileBuilder& header (int32_t major, int32_t minor, uint16_t format)
    {
        i32 (major).i32 (minor).u16 (format);
        if (format == 4)
            for (int i = 0; i < 32; ++i)
                out.writeByte (static_cast<char> (i < 5 ? "v9.99"[i] : 0));
        return *this;
    }

    // One definition of the format, with one value string, flags 1 and the
    // number 77 where the format has them.
    CacheFileBuilder& definition (uint16_t format, uint16_t paramId)
    {
        u16 (paramId).i32 (0x30).f32 (1.0f).f32 (2.0f).f32 (3.0f).i32 (4).i32 (1).text ("One");
        if (format >= 2)
            u16 (1);
        if (format >= 3)
            i32 (1).i32 (77);
        return *this;
    }

    juce::MemoryBlock bytes() const { return out.getMemoryBlock(); }

    void writeTo (const juce::File& file) const { ASSERT_TRUE (file.replaceWithData (out.getData(), out.getDataSize())); }
};

class DefinitionCacheTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        folder = root().getChildFile ("defs");
    }

    juce::File cacheFile (int32_t major, int32_t minor) const
    {
        return folder.getChildFile (EffectManager::getDefinitionCacheFileName (model, major, minor));
    }

    juce::File folder;
};
}

//==============================================================================
TEST (DefinitionCacheName, ModelAndVersion)
{
    EXPECT_EQ (EffectManager::getDefinitionCacheFileName (16, 32, 2), "effectDefinitions_10_32p2.cache");
    EXPECT_EQ (EffectManager::getDefinitionCacheFileName (16, 0, 0), "effectDefinitions_10.cache");
    EXPECT_EQ (EffectManager::getDefinitionCacheFileName (16, 0, 5), "effectDefinitions_10_0p5.cache");
    EXPECT_EQ (EffectManager::getDefinitionCacheFileName (0xAB, 3, 0), "effectDefinitions_ab_3p0.cache");
}

TEST_F (DefinitionCacheTest, ParsedDefinitionsSurviveASaveAndLoadUnchanged)
{
    K3EffectManager first;
    first.setFirmwareVersion (32, 2);
    uint8_t text[32] = "32.02 (release)";
    first.setFirmwareText (text);
    fillFromReplies (first);
    ASSERT_TRUE (first.saveDefinitionCache (folder, model, 32, 2));
    EXPECT_TRUE (first.hasChangedDefinitions()); // saving leaves the changed marks
    ASSERT_TRUE (cacheFile (32, 2).existsAsFile());

    K3EffectManager second;
    ASSERT_TRUE (second.loadDefinitionCache (folder, model, 32, 2));
    EXPECT_EQ (second.getFirmwareMajor(), 32);
    EXPECT_EQ (second.getFirmwareMinor(), 2);
    EXPECT_EQ (second.getFirmwareText(), first.getFirmwareText());
    EXPECT_FALSE (second.hasChangedDefinitions());

    // Every definition equal, field by field, in the same order.
    ASSERT_NO_FATAL_FAILURE (testsupport::expectSameDefinitions (first, second));
    EXPECT_EQ (second.findParamDefinition (amp1, 7)->getFlags(), 0x8000);
    juce::String hall;
    EXPECT_TRUE (second.getValueStringOf (reverb1, 1, 1, hall));
    EXPECT_EQ (hall, juce::String::fromUTF8 ("Hall \xc3\xa9"));

    // Saving again writes the same bytes.
    const auto firstBytes = fileBytes (cacheFile (32, 2));
    ASSERT_TRUE (second.saveDefinitionCache (folder, model, 32, 2));
    EXPECT_EQ (fileBytes (cacheFile (32, 2)), firstBytes);
}

TEST_F (DefinitionCacheTest, OlderFormatsAreRead)
{
    for (uint16_t format : { 1, 2, 3, 4 })
    {
        CacheFileBuilder b;
        b.header (24, 5, format).i32 (2);
        b.i32 (10).i32 (2).definition (format, 0).definition (format, 9);
        b.i32 (12).i32 (0); // a block type with no definitions
        folder.createDirectory();
        b.writeTo (cacheFile (24, 5));

        K3EffectManager manager;
        uint8_t held[32] = "held before";
        manager.setFirmwareText (held);
        ASSERT_TRUE (manager.loadDefinitionCache (folder, model, 24, 5)) << format;

        auto d = manager.findParamDefinition (amp1, 9);
        ASSERT_NE (d, nullptr);
        EXPECT_EQ (d->getTypeWord(), 0x30);
        EXPECT_FLOAT_EQ (d->getDisplayScale(), 3.0f);
        EXPECT_EQ (d->getValueStrings(), juce::StringArray ("One"));
        EXPECT_EQ (d->getFlags(), format >= 2 ? 1 : 0);
        EXPECT_EQ (d->getNumberCount(), format >= 3 ? 1 : 0);
        EXPECT_EQ (manager.getBlockTypes(), juce::Array<int32_t> ({ 10, 12 }));
        EXPECT_TRUE (manager.getDefinitionsOfType (12).isEmpty());

        // Only format 4 carries a firmware text; older files keep the held one.
        const auto textNow = manager.getFirmwareText();
        EXPECT_EQ (std::string (reinterpret_cast<const char*> (textNow.data())),
                   format == 4 ? "v9.99" : "held before");
    }
}

TEST_F (DefinitionCacheTest, UnknownFormatKeepsOnlyItsVersion)
{
    K3EffectManager manager;
    fillFromReplies (manager);
    const auto before = cacheBytes (manager);

    CacheFileBuilder b;
    b.header (40, 1, 5).i32 (0);
    folder.createDirectory();
    b.writeTo (cacheFile (40, 1));

    EXPECT_FALSE (manager.loadDefinitionCache (folder, model, 40, 1));
    EXPECT_EQ (manager.getFirmwareMajor(), 40);
    EXPECT_EQ (manager.getFirmwareMinor(), 1);
    EXPECT_TRUE (manager.hasDefinitions());

    // A missing file changes nothing at all.
    EXPECT_FALSE (manager.loadDefinitionCache (folder, model, 41, 0));
    EXPECT_EQ (manager.getFirmwareMajor(), 40);
    EXPECT_TRUE (manager.hasDefinitions());

    // Nor does a folder where the file should be.
    cacheFile (42, 0).createDirectory();
    EXPECT_FALSE (manager.loadDefinitionCache (folder, model, 42, 0));
    EXPECT_TRUE (manager.hasDefinitions());
}

TEST_F (DefinitionCacheTest, ATruncatedFileLeavesNoDefinitionsBehind)
{
    K3EffectManager source;
    source.setFirmwareVersion (32, 2);
    fillFromReplies (source);
    const auto whole = cacheBytes (source);
    constexpr size_t headerSize = 4 + 4 + 2 + 32;

    // Cut the file after its header at every length short of the whole.
    for (size_t length = headerSize; length < whole.getSize(); ++length)
    {
        K3EffectManager manager;
        manager.addParamValueString (amp1, 99, "held before");
        folder.createDirectory();
        ASSERT_TRUE (cacheFile (32, 2).replaceWithData (whole.getData(), length));

        EXPECT_FALSE (manager.loadDefinitionCache (folder, model, 32, 2)) << length;
        EXPECT_FALSE (manager.hasDefinitions()) << length;
    }

    // A header that is itself cut short fails and touches no definition.
    K3EffectManager manager;
    manager.addParamValueString (amp1, 99, "held before");
    ASSERT_TRUE (cacheFile (32, 2).replaceWithData (whole.getData(), headerSize - 1));
    EXPECT_FALSE (manager.loadDefinitionCache (folder, model, 32, 2));
    EXPECT_TRUE (manager.hasDefinitions());
}

TEST_F (DefinitionCacheTest, CountsAndLengthsBeyondTheFileFailWithoutAllocating)
{
    const auto make = [] (const std::function<void (CacheFileBuilder&)>& body)
    {
        CacheFileBuilder b;
        b.header (1, 0, 4);
        body (b);
        return b.bytes();
    };

    const juce::MemoryBlock files[] = {
        make ([] (auto& b) { b.i32 (0x7FFFFFFF); }),                             // block types
        make ([] (auto& b) { b.i32 (-1); }),
        make ([] (auto& b) { b.i32 (1).i32 (10).i32 (0x7FFFFFFF); }),            // definitions
        make ([] (auto& b) { b.i32 (1).i32 (10).i32 (-3); }),
        make ([] (auto& b) {                                                     // value strings
            b.i32 (1).i32 (10).i32 (1).u16 (0).i32 (0).f32 (0).f32 (0).f32 (0).i32 (0).i32 (0x10000000);
            b.i32 (0).i32 (0);
        }),
        make ([] (auto& b) {                                                     // a string's length
            b.i32 (1).i32 (10).i32 (1).u16 (0).i32 (0).f32 (0).f32 (0).f32 (0).i32 (0).i32 (1).i32 (0x7FFFFFF0);
            b.i32 (0).i32 (0).i32 (0);
        }),
        make ([] (auto& b) {                                                     // numbers
            b.i32 (1).i32 (10).i32 (1).u16 (0).i32 (0).f32 (0).f32 (0).f32 (0).i32 (0).i32 (0).u16 (0).i32 (0x40000000);
        }),
    };

    for (const auto& file : files)
    {
        K3EffectManager manager;
        manager.addParamValueString (amp1, 1, "x");
        EXPECT_FALSE (manager.readDefinitionCache (file.getData(), file.getSize()));
        EXPECT_FALSE (manager.hasDefinitions());
    }
}

TEST_F (DefinitionCacheTest, SaveNamesTheFileAfterTheHeldVersion)
{
    K3EffectManager manager;
    manager.setFirmwareVersion (30, 1);
    fillFromReplies (manager);

    ASSERT_TRUE (manager.saveDefinitionCache (folder, model, 32, 2));
    EXPECT_TRUE (cacheFile (30, 1).existsAsFile());
    EXPECT_FALSE (cacheFile (32, 2).exists());

    ASSERT_TRUE (manager.saveDefinitionCache (folder, model, 0, 0));
    EXPECT_TRUE (cacheFile (0, 0).existsAsFile());
}

TEST_F (DefinitionCacheTest, AFolderThatCannotBeMadeIsReportedAndNothingIsWritten)
{
    ScriptedUserPrompts prompts;
    ScopedUserPrompts scoped (prompts);

    const auto blocker = root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));

    K3EffectManager manager;
    fillFromReplies (manager);
    EXPECT_FALSE (manager.saveDefinitionCache (blocker, model, 0, 0));

    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::messageAsync);
    EXPECT_EQ (shown[0].title, "Effect Definitions");
    EXPECT_TRUE (shown[0].text.startsWith ("Unable to create default directory: " + blocker.getFullPathName() + "\n"));
    EXPECT_GT (shown[0].text.length(), ("Unable to create default directory: " + blocker.getFullPathName() + "\n").length());
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");
}

TEST_F (DefinitionCacheTest, AFailedWriteKeepsTheOldFileWhole)
{
    K3EffectManager manager;
    manager.setFirmwareVersion (32, 2);
    fillFromReplies (manager);
    ASSERT_TRUE (manager.saveDefinitionCache (folder, model, 32, 2));
    const auto oldBytes = fileBytes (cacheFile (32, 2));

    // Many more definitions, then a file size limit below what they need:
    // the write fails part-way.
    for (uint16_t p = 100; p < 400; ++p)
        manager.addParamValueString (amp1, p, "A value string that takes some room");

    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = static_cast<rlim_t> (oldBytes.getSize() + 100);
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);

    const bool saved = manager.saveDefinitionCache (folder, model, 32, 2);

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (saved);
    EXPECT_EQ (fileBytes (cacheFile (32, 2)), oldBytes);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1); // no temporary left

    K3EffectManager reloaded;
    ASSERT_TRUE (reloaded.loadDefinitionCache (folder, model, 32, 2));
    EXPECT_EQ (reloaded.findParamDefinition (amp1, 100), nullptr);
    EXPECT_NE (reloaded.findParamDefinition (amp1, 7), nullptr);
}

TEST_F (DefinitionCacheTest, TheApplicationsManagerUsesTheDefinitionsFolderSetting)
{
    testsupport::TestApplication app;
    auto* manager = app->getEffectManager();
    auto* settings = app->getConfiguration();
    ASSERT_NE (manager, nullptr);
    ASSERT_NE (settings, nullptr);

    const juce::File defaultFolder (settings->effectDefsDir);
    EXPECT_EQ (defaultFolder, Folders::get().getAppDataFolder());

    manager->setFirmwareVersion (32, 2);
    fillFromReplies (*manager);
    ASSERT_TRUE (manager->saveDefinitionCache (defaultFolder, model, 32, 2));
    EXPECT_TRUE (defaultFolder.getChildFile ("effectDefinitions_10_32p2.cache").existsAsFile());

    manager->clearBlockTypeDefinitions();
    ASSERT_TRUE (manager->loadDefinitionCache (juce::File (settings->effectDefsDir), model, 32, 2));
    EXPECT_NE (manager->findParamDefinition (amp1, 7), nullptr);
}

// A value string whose bytes are not UTF-8 (a three-byte sequence cut short)
// is read with U+FFFD in place of the bad bytes; from then on a save and a
// load give the same bytes, so nothing shrinks from run to run.
TEST (DefinitionCacheText, BadUtf8IsReplacedAndThenKeptByteForByte)
{
    juce::MemoryBlock original;
    ASSERT_TRUE (juce::File (TARQON_SOURCE_DIR).getChildFile ("fuzz/corpus/fuzz_definition_cache/defcache_invalid_utf8.bin")
                     .loadFileAsData (original));

    K3EffectManager first;
    ASSERT_TRUE (first.readDefinitionCache (original.getData(), original.getSize()));
    juce::MemoryOutputStream firstOut;
    first.writeDefinitionCache (firstOut);

    bool sawReplacement = false;
    for (auto type : first.getBlockTypes())
        for (auto& definition : first.getDefinitionsOfType (type))
            for (int i = 0; i < definition->getValueStringCount(); ++i)
            {
                juce::String text;
                ASSERT_TRUE (definition->getValueString (i, text));
                sawReplacement = sawReplacement || text.containsChar (0xFFFD);
            }
    EXPECT_TRUE (sawReplacement);

    K3EffectManager second;
    ASSERT_TRUE (second.readDefinitionCache (firstOut.getData(), firstOut.getDataSize()));
    juce::MemoryOutputStream secondOut;
    second.writeDefinitionCache (secondOut);
    EXPECT_EQ (secondOut.getMemoryBlock(), firstOut.getMemoryBlock());
}
} // namespace definitioncachetest
