// Preset files of the unit's sibling models opened in the running application
// against the model-16 simulated unit: the container's translator converts
// them on the way to the unit, and the unit decodes what it is sent with its
// own coder.
#include "MainWindowFixture.h"

#include "app/Tier3CommandTarget.h"
#include "model/EffectIdentifiers.h"
#include "support/PresetImages.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace presettranslationendtoendtest
{

using apptest::MainWindowFixture;
using namespace presetimages;

namespace
{
class PresetTranslationEndToEndTest : public MainWindowFixture
{
protected:
    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }

    void connectIdle()
    {
        makeUnit();
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
    }

    void waitIdle()
    {
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle(); }, 60000));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return target().areCommandsEnabled(); }));
    }

    std::vector<uint16_t> editBufferImage()
    {
        return unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
    }

    juce::File writeFile (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        auto file = root().getChildFile ("files").getChildFile (name);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }
};
}

TEST_F (PresetTranslationEndToEndTest, AModel18PresetFileLandsInTheEditBufferWithItsBlocksAndValuesMapped)
{
    connectIdle();

    // Format version 298: the amp maps through model 18's later column,
    // whose parameter 10 is model 16's parameter 0.
    Preset p (18, 298);
    p.name = "From the Nelmax";
    auto amp = block (18, 58, [] (int ch, int i) { return (uint16_t) (ch == 0 && i == 10 ? 4321 : 100 + i); });
    p.placeBlock (0, 1, amp, 0x02);
    auto chorus = block (18, 78, [] (int ch, int i) { return (uint16_t) (2000 + ch * 50 + i); });
    p.placeBlock (1, 1, chorus, 0x02);
    p.place (2, 1, 1050, 0x02);
    const auto file = writeFile ("nelmax preset.syx", dumpOf (imageOf (p), 18));

    prompts.clearShown();
    EXPECT_TRUE (target().openFile (file.getFullPathName(), false));
    ASSERT_TRUE (testsupport::pumpUntil ([&] {
        return unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().name == "From the Nelmax"; });
    }, 20000));
    waitIdle();

    unit->withState ([] (SimUnitState& s)
    {
        const auto& preset = s.getEditBuffer();
        EXPECT_EQ (preset.grid[1].blockId, 58);
        EXPECT_EQ (preset.grid[1].inputMask, 0x02);
        EXPECT_EQ (preset.grid[7].blockId, 78);
        EXPECT_EQ (preset.grid[13].blockId, 1024) << "the shunt renumbered";
        const auto* ampBlock = preset.findBlock (58);
        const auto* chorusBlock = preset.findBlock (78);
        EXPECT_TRUE (ampBlock != nullptr && chorusBlock != nullptr);
        if (ampBlock != nullptr)
        {
            EXPECT_EQ (ampBlock->getWord (0, 0), 4321);
            EXPECT_EQ (ampBlock->getWord (1, 5), 115) << "model 18's parameter 15 is model 16's 5";
        }
        if (chorusBlock != nullptr)
        {
            EXPECT_EQ (chorusBlock->getWord (2, 7), 2107);
        }
        return 0;
    });
    EXPECT_TRUE (prompts.getShownTexts().isEmpty()) << prompts.getShownTexts().joinIntoString ("\n");

    // The translation was reported in the workspace's log.
    const auto log = Folders::get().getWorkspaceFolder().getChildFile ("preset_translator.log");
    EXPECT_TRUE (log.loadFileAsString().contains ("Translating Nelmax preset: From the Nelmax"));
}

TEST_F (PresetTranslationEndToEndTest, AModel17FileWithABrokenCrcIsRefusedAndChangesNothing)
{
    connectIdle();
    Preset p (17);
    p.placeBlock (0, 0, block (17, 46, [] (int, int i) { return (uint16_t) i; }));
    auto image = imageOf (p);
    putWord (image, 2, (uint16_t) (wordOf (image, 2) ^ 0x0100));
    const auto file = writeFile ("nelvar broken.syx", dumpOf (image, 17));

    const auto before = editBufferImage();
    unit->clearLog();
    prompts.clearShown();
    EXPECT_TRUE (target().openFile (file.getFullPathName(), false));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShownTexts().isEmpty(); }, 20000));
    EXPECT_EQ (prompts.getShownTexts(), juce::StringArray ("Import Preset Error: Unable to convert preset data."));
    waitIdle();
    EXPECT_EQ (unit->countReceived (0x77), 0);
    EXPECT_EQ (editBufferImage(), before);
}
} // namespace presettranslationendtoendtest
