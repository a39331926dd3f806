// Choosing one preset of a bank file in the running application, with the
// reader of preset names that start-up installs: the picker lists the names
// the presets carry, and the chosen one goes to the unit's edit buffer.
#include "MainWindowFixture.h"

#include "app/MainContentComponent.h"
#include "app/Tier3CommandTarget.h"
#include "sim/SimFrame.h"
#include "widgets/PickerWindow.h"
#include "widgets/SlcItem.h"

using apptest::MainWindowFixture;

namespace
{
class BankFilePresetNamesTest : public MainWindowFixture
{
protected:
    Tier3CommandTarget& target() { return *app->get().getCommandTarget(); }
    PickerWindow& picker() { return *window().getContent()->getPicker(); }

    // The unit's dump of stored preset n, as it answers a 0x03 request.
    juce::MemoryBlock presetDump (int n)
    {
        const auto request = SimFrameWriter (16, 0x03).septets ((uint32_t) n / 128, 1)
                                 .septets ((uint32_t) n % 128, 1).septets (0, 1).finish();
        juce::MemoryBlock out;
        for (const auto& reply : unit->respondTo (request))
            out.append (reply.getRawData(), (size_t) reply.getRawDataSize());
        return out;
    }

    juce::String storedName (int n)
    {
        return unit->withState ([n] (SimUnitState& s) { return s.getStoredPresetName (n); });
    }

    std::vector<uint16_t> storedImage (int n)
    {
        return unit->withState ([n] (SimUnitState& s) { return s.getStoredPreset (n).getImage(); });
    }

    std::vector<uint16_t> editBufferImage()
    {
        return unit->withState ([] (SimUnitState& s) { return s.getEditBuffer().getImage(); });
    }
};
}

TEST_F (BankFilePresetNamesTest, ABankOfThreePresetsListsTheirNamesAndTheSecondChosenIsPasted)
{
    makeUnit();
    startApplication();
    ASSERT_TRUE (waitUntilAccepted());
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return manager()->isIdle() && target().areCommandsEnabled(); }, 20000));

    const int presets[] = { 12, 40, 7 };
    juce::MemoryBlock bank;
    juce::StringArray names;
    for (const int n : presets)
    {
        const auto dump = presetDump (n);
        bank.append (dump.getData(), dump.getSize());
        names.add (storedName (n).trim());
    }
    ASSERT_FALSE (names.contains ({}));
    ASSERT_NE (names[0], names[1]);
    ASSERT_NE (names[1], names[2]);
    ASSERT_NE (editBufferImage(), storedImage (presets[1]));

    auto file = root().getChildFile ("bank of three.syx");
    ASSERT_TRUE (file.replaceWithData (bank.getData(), bank.getSize()));

    // Opened through the command target: no refusal, the picker lists them.
    prompts.clearShown();
    EXPECT_TRUE (target().openFile (file.getFullPathName(), false));
    EXPECT_TRUE (prompts.getShown().empty());
    ASSERT_TRUE (picker().isVisible());
    ASSERT_EQ (picker().getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (picker().getItem (i)->id, i);
        EXPECT_EQ (picker().getItem (i)->number.trim(), juce::String (i + 1));
        EXPECT_EQ (picker().getItem (i)->name, names[i]);
    }

    // The second is pasted into the unit's edit buffer.
    picker().setResultPicked ({ 1 });
    const auto expected = storedImage (presets[1]);
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return editBufferImage() == expected; }, 20000));
    EXPECT_FALSE (picker().isVisible());
    EXPECT_EQ (target().getNumDroppedPresets(), 0);
}
