#include "skin/SkinManager.h"
#include "platform/EmbeddedArchives.h"
#include "support/CaseNames.h"
#include "support/TestSupport.h"
#include "SkinTestSupport.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace skinmanagertest
{
using namespace skintest;

namespace
{
juce::Result loadText (SkinManager& skin, const juce::String& text, double required = 2.0)
{
    return skin.loadFromXmlText (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8()), required);
}

class SkinManagerTest : public ::testing::Test
{
protected:
    // Images of documents destroyed by earlier tests leave the shared image
    // cache, so that every test sees only its own.
    void SetUp() override { juce::ImageCache::releaseUnusedImages(); }
};

//==============================================================================
struct TextCase
{
    const char* label;
    const char* text;
    double required;
    const char* expectedError;   // empty: success

    friend void PrintTo (const TextCase& c, std::ostream* os) { *os << c.label; }
};

class SkinTextLoadTest : public ::testing::TestWithParam<TextCase> {};

TEST_P (SkinTextLoadTest, ChecksRootVersionAndArchiveName)
{
    const auto& c = GetParam();
    SkinManager skin;
    const auto result = loadText (skin, c.text, c.required);

    EXPECT_EQ (result.getErrorMessage(), juce::String (c.expectedError)) << c.label;
    EXPECT_EQ (result.wasOk(), juce::String (c.expectedError).isEmpty()) << c.label;
    EXPECT_EQ (skin.isLoaded(), result.wasOk()) << c.label;
    EXPECT_EQ (skin.getRootElement() != nullptr, result.wasOk()) << c.label;
}

INSTANTIATE_TEST_SUITE_P (Table, SkinTextLoadTest, ::testing::Values (
    TextCase { "version 2.0", "<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"/>", 2.0, "" },
    TextCase { "version 2", "<SKIN skinEngineVersion=\"2\" skin=\"r.zip\"/>", 2.0, "" },
    TextCase { "mixed-case root", "<Skin skinEngineVersion=\"2.0\" skin=\"r.zip\"/>", 2.0, "" },
    TextCase { "other root", "<SKINS skinEngineVersion=\"2.0\" skin=\"r.zip\"/>", 2.0, "Not a valid Skin file" },
    TextCase { "close version", "<SKIN skinEngineVersion=\"2.00001\" skin=\"r.zip\"/>", 2.0,
               "Wrong Skin Engine Version; 2.00001 != 2" },
    TextCase { "older version", "<SKIN skinEngineVersion=\"1.5\" skin=\"r.zip\"/>", 2.0,
               "Wrong Skin Engine Version; 1.5 != 2" },
    TextCase { "missing version", "<SKIN skin=\"r.zip\"/>", 2.0, "Wrong Skin Engine Version; 0 != 2" },
    TextCase { "other requirement", "<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"/>", 2.5,
               "Wrong Skin Engine Version; 2 != 2.5" },
    TextCase { "version is checked before the archive", "<SKIN skinEngineVersion=\"3\"/>", 2.0,
               "Wrong Skin Engine Version; 3 != 2" },
    TextCase { "missing archive name", "<SKIN skinEngineVersion=\"2.0\"/>", 2.0, "Not a valid Skin file" },
    TextCase { "empty archive name", "<SKIN skinEngineVersion=\"2.0\" skin=\"\"/>", 2.0, "Not a valid Skin file" },
    TextCase { "not XML", "this is not a skin", 2.0, "Not a valid Skin file" },
    TextCase { "unclosed root", "<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\">", 2.0, "Not a valid Skin file" },
    TextCase { "empty text", "", 2.0, "Not a valid Skin file" }),
    [] (const auto& info) { return testsupport::caseName (info.param.label); });

TEST_F (SkinManagerTest, ByteRangeLengthRules)
{
    const char text[] = "<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"/>  trailing";
    const int skinLength = static_cast<int> (std::strlen ("<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"/>"));

    SkinManager skin;
    // An explicit length reads that many bytes; a negative one reads up to
    // the terminating zero; 0 is an empty text.
    EXPECT_TRUE (skin.loadFromXmlText (text, skinLength, 2.0).wasOk());
    EXPECT_TRUE (skin.loadFromXmlText ("<SKIN skinEngineVersion=\"2.0\" skin=\"r.zip\"/>", -1, 2.0).wasOk());
    EXPECT_EQ (skin.loadFromXmlText (text, 0, 2.0).getErrorMessage(), "Not a valid Skin file");
    EXPECT_EQ (skin.loadFromXmlText (nullptr, 10, 2.0).getErrorMessage(), "Not a valid Skin file");
    // Cut inside the root element: not well-formed.
    EXPECT_EQ (skin.loadFromXmlText (text, 10, 2.0).getErrorMessage(), "Not a valid Skin file");
}

TEST_F (SkinManagerTest, AFailedLoadDropsTheEarlierRootAndClearsTheLoadedFlag)
{
    SkinManager skin;
    ASSERT_TRUE (loadText (skin, skinText ("skinEngineVersion=\"2.0\" skin=\"r.zip\"", "<GridUnitSkin/>")).wasOk());
    EXPECT_TRUE (skin.isLoaded());
    EXPECT_EQ (skin.getArchiveName(), "r.zip");
    EXPECT_DOUBLE_EQ (skin.getFoundEngineVersion(), 2.0);

    EXPECT_TRUE (loadText (skin, skinText ("skinEngineVersion=\"1.0\" skin=\"r.zip\"")).failed());
    EXPECT_FALSE (skin.isLoaded());
    EXPECT_EQ (skin.getRootElement(), nullptr);
}

//==============================================================================
TEST_F (SkinManagerTest, ResourcePassSortsEntriesByContentThenByExtension)
{
    juce::MemoryBlock ttf;
    ASSERT_TRUE (juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").loadFileAsData (ttf));

    const auto svg = textBytes ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>");

    MemoryArchive archive ({ { "t/a.png", pngBytes (juce::Colours::red) },
                             { "t/png-named.svg", pngBytes (juce::Colours::blue) },
                             { "t/good.svg", svg },
                             { "t/broken.svg", textBytes ("this is no drawable") },
                             { "t/FONT.TTF", ttf },
                             { "t/font.woff", ttf },
                             { "t/layout.xml", textBytes ("<x/>") },
                             { "t/notes.txt", textBytes ("hello") } });

    SkinManager skin;
    ASSERT_TRUE (skin.loadSkinResources (*archive.zip).wasOk());

    EXPECT_EQ (skin.getNumImages(), 2);
    EXPECT_EQ (skin.getImage (SkinManager::hashName ("t/a.png")).getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (skin.getImage (SkinManager::hashName ("t/png-named.svg")).getPixelAt (0, 0), juce::Colours::blue);

    // Drawables: the PNG named .svg is not one; a broken SVG keeps its place.
    EXPECT_EQ (skin.getNumDrawables(), 2);
    EXPECT_NE (skin.getDrawable ("t/good.svg", false), nullptr);
    EXPECT_EQ (skin.getDrawable ("t/broken.svg", false), nullptr);
    EXPECT_EQ (skin.getDrawable ("t/png-named.svg", false), nullptr);

    EXPECT_EQ (skin.getNumTypefaces(), 1);
    EXPECT_NE (skin.findTypeface ("t/FONT.TTF"), nullptr);
    EXPECT_EQ (skin.findTypeface ("t/font.woff"), nullptr);
    EXPECT_EQ (skin.findTypeface ("t/font.ttf"), nullptr);   // lookups are case-sensitive
}

// The program's start reads the font files, the custom typefaces and the
// rest of the archive as three sets and adopts them: the document ends up
// as one pass would leave it, whichever set comes first.
TEST_F (SkinManagerTest, ResourcesReadInSeveralSetsAreAdoptedAsOnePass)
{
    juce::MemoryBlock ttf;
    ASSERT_TRUE (juce::File ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").loadFileAsData (ttf));

    MemoryArchive archive ({ { "t/dup.png", pngBytes (juce::Colours::red) },
                             { "t/picture.ttf", pngBytes (juce::Colours::blue) },
                             { "t/FONT.TTF", ttf },
                             { "t/good.svg", textBytes ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>") },
                             { "t/dup.png", pngBytes (juce::Colours::green) },
                             { "t/second.otf", ttf },
                             { "t/picture.stf", pngBytes (juce::Colours::green) } });

    std::vector<SkinManager::ResourceSet> sets;
    for (auto kinds : { SkinManager::ResourceKinds::otherFiles, SkinManager::ResourceKinds::fontFiles,
                        SkinManager::ResourceKinds::customTypefaceFiles })
        sets.push_back (SkinManager::readSkinResources (*archive.zip, kinds));

    SkinManager severalSets;
    severalSets.adoptSkinResources (std::move (sets));
    SkinManager onePass;
    ASSERT_TRUE (onePass.loadSkinResources (*archive.zip).wasOk());

    for (auto* skin : { &severalSets, &onePass })
    {
        EXPECT_EQ (skin->getNumImages(), 4);
        EXPECT_EQ (skin->getImage (SkinManager::hashName ("t/dup.png")).getPixelAt (0, 0), juce::Colours::red);
        // Content decides: a picture named like a font is an image.
        EXPECT_EQ (skin->getImage (SkinManager::hashName ("t/picture.ttf")).getPixelAt (0, 0), juce::Colours::blue);
        EXPECT_EQ (skin->findTypeface ("t/picture.ttf"), nullptr);
        EXPECT_EQ (skin->findTypeface ("t/picture.stf"), nullptr);
        EXPECT_EQ (skin->getNumTypefaces(), 2);
        EXPECT_NE (skin->findTypeface ("t/FONT.TTF"), nullptr);
        EXPECT_NE (skin->findTypeface ("t/second.otf"), nullptr);
        EXPECT_EQ (skin->getNumDrawables(), 1);
        EXPECT_NE (skin->getDrawable ("t/good.svg", false), nullptr);
    }
}

TEST_F (SkinManagerTest, ArchiveWithoutEntriesFails)
{
    MemoryArchive archive ({});
    SkinManager skin;
    EXPECT_EQ (skin.loadSkinResources (*archive.zip).getErrorMessage(), "Not a valid Skin file");
}

TEST_F (SkinManagerTest, ASecondPassAppendsAndTheFirstEntryOfANameWins)
{
    MemoryArchive first ({ { "t/dup.png", pngBytes (juce::Colours::red) } });
    MemoryArchive second ({ { "t/dup.png", pngBytes (juce::Colours::green) } });

    SkinManager skin;
    ASSERT_TRUE (skin.loadSkinResources (*first.zip).wasOk());
    ASSERT_TRUE (skin.loadSkinResources (*second.zip).wasOk());

    EXPECT_EQ (skin.getNumImages(), 2);
    EXPECT_EQ (skin.getImage (SkinManager::hashName ("t/dup.png")).getPixelAt (0, 0), juce::Colours::red);
}

TEST_F (SkinManagerTest, UnknownImageGivesThePlaceholderOrANullImage)
{
    MemoryArchive withPlaceholder ({ { "missing_image_release.png", pngBytes (juce::Colours::magenta) } });
    MemoryArchive withoutPlaceholder ({ { "t/only.png", pngBytes (juce::Colours::red) } });

    {
        SkinManager skin;
        ASSERT_TRUE (skin.loadSkinResources (*withPlaceholder.zip).wasOk());
        EXPECT_EQ (skin.getImage (SkinManager::hashName ("no/such.png")).getPixelAt (0, 0), juce::Colours::magenta);
    }
    juce::ImageCache::releaseUnusedImages();
    {
        SkinManager skin;
        ASSERT_TRUE (skin.loadSkinResources (*withoutPlaceholder.zip).wasOk());
        EXPECT_FALSE (skin.getImage (SkinManager::hashName ("no/such.png")).isValid());
        EXPECT_TRUE (skin.getImage (SkinManager::hashName ("t/only.png")).isValid());
    }
}

TEST_F (SkinManagerTest, EachDocumentAnswersWithItsOwnImageOfAName)
{
    // The editor's skin and the updater's skin live side by side; an entry
    // name both use must give each document its own picture.
    MemoryArchive editor ({ { "t/logo.png", pngBytes (juce::Colours::red) } });
    MemoryArchive updater ({ { "t/logo.png", pngBytes (juce::Colours::green) } });

    SkinManager editorSkin, updaterSkin;
    ASSERT_TRUE (editorSkin.loadSkinResources (*editor.zip).wasOk());
    ASSERT_TRUE (updaterSkin.loadSkinResources (*updater.zip).wasOk());

    EXPECT_EQ (editorSkin.getImage (SkinManager::hashName ("t/logo.png")).getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (updaterSkin.getImage (SkinManager::hashName ("t/logo.png")).getPixelAt (0, 0), juce::Colours::green);
}

TEST_F (SkinManagerTest, ImagesStayInTheFrameworkCacheWhileTheDocumentLives)
{
    MemoryArchive archive ({ { "t/cached.png", pngBytes (juce::Colours::orange) } });
    SkinManager skin;
    ASSERT_TRUE (skin.loadSkinResources (*archive.zip).wasOk());

    juce::ImageCache::releaseUnusedImages();
    EXPECT_EQ (juce::ImageCache::getFromHashCode (SkinManager::hashName ("t/cached.png")).getPixelAt (0, 0),
               juce::Colours::orange);
}

TEST_F (SkinManagerTest, NameHashIsTheFrameworkSixtyFourBitHash)
{
    // hash = hash * 101 + code point, from 0.
    EXPECT_EQ (SkinManager::hashName (""), 0);
    EXPECT_EQ (SkinManager::hashName ("a"), 97);
    EXPECT_EQ (SkinManager::hashName ("ab"), 97 * 101 + 98);
}

TEST_F (SkinManagerTest, TypefaceFallsBackToTheMissingFontEntryOnly)
{
    auto app = EmbeddedArchives::openAppArchive();
    ASSERT_NE (app, nullptr);
    juce::MemoryBlock stf;
    ASSERT_TRUE (EmbeddedArchives::readEntry (*app, "_lug.stf", stf));

    MemoryArchive without ({ { "t/face.stf", stf } });
    MemoryArchive with ({ { "t/face.stf", stf }, { "_missing_font.stf", stf } });

    SkinManager plain;
    ASSERT_TRUE (plain.loadSkinResources (*without.zip).wasOk());
    EXPECT_NE (plain.getTypeface ("t/face.stf"), nullptr);
    EXPECT_EQ (plain.getTypeface ("t/other.stf"), nullptr);

    SkinManager withFallback;
    ASSERT_TRUE (withFallback.loadSkinResources (*with.zip).wasOk());
    EXPECT_EQ (withFallback.getTypeface ("t/other.stf"), withFallback.findTypeface ("_missing_font.stf"));
    EXPECT_EQ (withFallback.findTypeface ("t/other.stf"), nullptr);
}

TEST_F (SkinManagerTest, DrawableCopiesBelongToTheCaller)
{
    const auto svg = textBytes ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\">"
                                "<rect x=\"0\" y=\"0\" width=\"8\" height=\"6\" fill=\"#00ff00\"/></svg>");
    MemoryArchive archive ({ { "t/box.svg", svg } });

    std::unique_ptr<juce::Drawable> copy;
    {
        SkinManager skin;
        ASSERT_TRUE (skin.loadSkinResources (*archive.zip).wasOk());
        auto* shared = skin.getDrawable ("t/box.svg", false);
        ASSERT_NE (shared, nullptr);
        EXPECT_EQ (skin.getDrawable ("t/box.svg", false), shared);

        copy.reset (skin.getDrawable ("t/box.svg", true));
        ASSERT_NE (copy, nullptr);
        EXPECT_NE (copy.get(), shared);
        EXPECT_EQ (skin.getDrawable ("t/none.svg", true), nullptr);
    }

    // The copy outlives the document and still draws.
    juce::Image image (juce::Image::ARGB, 8, 6, true);
    {
        juce::Graphics g (image);
        copy->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    EXPECT_EQ (image.getPixelAt (4, 3), juce::Colours::lime);
}

//==============================================================================
class SkinFileTest : public testsupport::TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        juce::ImageCache::releaseUnusedImages();
        folder = root().getChildFile ("skins/mine");
        ASSERT_TRUE (folder.createDirectory());
    }

    juce::File writeSkin (const juce::String& archiveName, const juce::String& version = "2.0")
    {
        auto file = folder.getChildFile ("skin.xml");
        file.replaceWithText (skinText ("skinEngineVersion=\"" + version + "\" skin=\"" + archiveName + "\"",
                                        "<GridUnitSkin/>"));
        return file;
    }

    static void writeArchive (const juce::File& file, juce::Colour colour)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        const auto bytes = zipBytes ({ { "t/from-file.png", pngBytes (colour) } });
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    }

    juce::File folder;
};

TEST_F (SkinFileTest, LoadsTheSkinAndTheArchiveBesideIt)
{
    writeArchive (folder.getChildFile ("resources.zip"), juce::Colours::cyan);
    const auto file = writeSkin ("resources.zip");

    SkinManager skin;
    ASSERT_TRUE (loadText (skin, skinText ("skinEngineVersion=\"2.0\" skin=\"x.zip\"")).wasOk());
    ASSERT_TRUE (skin.loadFrom (file, false).wasOk());

    ASSERT_NE (skin.getRootElement(), nullptr);
    EXPECT_NE (skin.getRootElement()->getChildByName ("GridUnitSkin"), nullptr);
    EXPECT_EQ (skin.getImage (SkinManager::hashName ("t/from-file.png")).getPixelAt (0, 0), juce::Colours::cyan);
    EXPECT_EQ (skin.getDocumentTitle(), "skin");
}

TEST_F (SkinFileTest, VersionIsCheckedAgainstTheLastTextLoad)
{
    writeArchive (folder.getChildFile ("resources.zip"), juce::Colours::cyan);
    const auto file = writeSkin ("resources.zip");

    SkinManager skin;
    EXPECT_EQ (skin.loadDocument (file).getErrorMessage(), "Wrong Skin Engine Version; 2 != 0");
    EXPECT_EQ (skin.getRootElement(), nullptr);
    EXPECT_FALSE (skin.isLoaded());
}

TEST_F (SkinFileTest, MissingArchiveFailsButKeepsTheSkin)
{
    const auto file = writeSkin ("resources.zip");

    SkinManager skin;
    ASSERT_TRUE (loadText (skin, skinText ("skinEngineVersion=\"2.0\" skin=\"x.zip\"")).wasOk());
    EXPECT_EQ (skin.loadDocument (file).getErrorMessage(), "Not a valid Skin file");
    EXPECT_NE (skin.getRootElement(), nullptr);
    EXPECT_TRUE (skin.isLoaded());   // a file load leaves the flag alone
}

class SkinArchiveNameTest : public SkinFileTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P (SkinArchiveNameTest, ArchiveNamesThatLeaveTheSkinFolderAreRefused)
{
    // Archives a crafted name could reach: the parent folder, a sub-folder.
    writeArchive (folder.getParentDirectory().getChildFile ("resources.zip"), juce::Colours::red);
    writeArchive (folder.getChildFile ("sub/resources.zip"), juce::Colours::red);
    ASSERT_TRUE (folder.getChildFile ("sub").isDirectory());

    const auto file = writeSkin (GetParam());

    SkinManager skin;
    ASSERT_TRUE (loadText (skin, skinText ("skinEngineVersion=\"2.0\" skin=\"x.zip\"")).wasOk());
    EXPECT_EQ (skin.loadDocument (file).getErrorMessage(), "Not a valid Skin file") << GetParam();
    EXPECT_EQ (skin.getNumImages(), 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P (Names, SkinArchiveNameTest, ::testing::Values (
    "../resources.zip", "sub/resources.zip", "sub\\resources.zip", "..", ".", "/tmp/resources.zip"),
    [] (const auto& info) { return testsupport::caseName (info.param); });

TEST_F (SkinManagerTest, SavingAlwaysFailsAndNoRecentFileIsKept)
{
    SkinManager skin;
    const auto target = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("never-written.xml");
    EXPECT_EQ (skin.saveDocument (target).getErrorMessage(), "Couldn't create Skin file.");
    EXPECT_FALSE (target.exists());

    EXPECT_EQ (skin.getDocumentTitle(), "Unnamed");
    skin.setLastDocumentOpened (target);
    EXPECT_EQ (skin.getLastDocumentOpened(), juce::File());
}
}
} // namespace skinmanagertest
