#include "device/engine/EngineFixture.h"
#include "device/engine/MostRecentPresetList.h"
#include "device/engine/StateTestManager.h"
#include "model/K3EffectManager.h"

#include <vector>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace mostrecentpresetlisttest
{
namespace
{
std::vector<int32_t> entriesOf (const MostRecentPresetList& list)
{
    return { list.getEntries().begin(), list.getEntries().end() };
}

juce::String textOf (const MostRecentPresetList& list)
{
    juce::String text;
    list.toText (text);
    return text;
}

struct MenuItem
{
    int id;
    juce::String text;
    bool enabled;
    bool separator;

    bool operator== (const MenuItem& o) const
    {
        return id == o.id && text == o.text && enabled == o.enabled && separator == o.separator;
    }
};

void PrintTo (const MenuItem& item, std::ostream* os)
{
    *os << "{" << item.id << ", \"" << item.text << "\", " << item.enabled << ", " << item.separator << "}";
}

std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.itemID, item.text, item.isEnabled, item.isSeparator });
    }
    return items;
}

MenuItem presetItem (int preset, const juce::String& text)
{
    return { (preset << 16) | MostRecentPresetList::presetItemId, text, true, false };
}

const MenuItem separatorItem { 0, {}, true, true };
const MenuItem clearItem { MostRecentPresetList::clearItemId, "Clear", true, false };
const MenuItem emptyItem { MostRecentPresetList::clearItemId, "<Empty>", false, false };
}

//==============================================================================
TEST (MostRecentPresetList, AddingKeepsTheMostRecentFirstWithoutDuplicates)
{
    struct Case
    {
        std::vector<int> added;
        int maxEntries;
        std::vector<int32_t> expected;
    };

    const std::vector<Case> cases {
        { { 5, 7, 5 }, 10, { 5, 7 } },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, 10, { 10, 9, 8, 7, 6, 5, 4, 3, 2, 1 } },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, 10, { 11, 10, 9, 8, 7, 6, 5, 4, 3, 2 } },  // the oldest goes
        { { 1, 2, 3, 2 }, 10, { 2, 3, 1 } },
        { { 1, 2, 3 }, 0, { 3 } },       // a limit below 2 keeps one entry
        { { 1, 2, 3 }, -4, { 3 } },
        { { 1, 2, 3 }, 2, { 3, 2 } },
        { { 0, 0 }, 10, { 0 } },
    };

    for (const auto& c : cases)
    {
        MostRecentPresetList list;
        EXPECT_EQ (list.getMaxEntries(), 10);
        list.setMaxEntries (c.maxEntries);
        for (const auto preset : c.added)
            list.add (preset);
        EXPECT_EQ (entriesOf (list), c.expected) << "limit " << c.maxEntries;
    }

    MostRecentPresetList list;
    for (const int preset : { 1, 2, 3, 4, 5 })
        list.add (preset);
    list.setMaxEntries (0);
    EXPECT_EQ (list.getMaxEntries(), 1);
    EXPECT_EQ (entriesOf (list), (std::vector<int32_t> { 5 }));
    list.setMaxEntries (3);
    list.add (9);
    list.add (8);
    list.add (7);
    list.add (6);
    EXPECT_EQ (entriesOf (list), (std::vector<int32_t> { 6, 7, 8 }));
    list.remove (7);
    EXPECT_EQ (entriesOf (list), (std::vector<int32_t> { 6, 8 }));
    list.clear();
    EXPECT_TRUE (list.getEntries().isEmpty());
}

TEST (MostRecentPresetList, TheStoredFormIsEachNumberFollowedByAComma)
{
    struct Case
    {
        juce::String text;
        std::vector<int32_t> loaded;
        juce::String written;
    };

    const std::vector<Case> cases {
        { "12,0,255,", { 12, 0, 255 }, "12,0,255," },
        { "", {}, "" },
        { ",,7,", { 7 }, "7," },              // empty pieces are skipped: no preset 0
        { "3,9,", { 3, 9 }, "3,9," },
        { "3,9", { 3, 9 }, "3,9," },
        { "5,7,5,", { 5, 7 }, "5,7," },       // a repeat keeps its first place
        { "1,2,3,4,5,6,7,8,9,10,11,12,", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, "1,2,3,4,5,6,7,8,9,10," },
        { "-2,1023,", { -2, 1023 }, "-2,1023," },
        // Pieces that are no number (a damaged or hand-edited setting) are
        // skipped rather than read as preset 0.
        { "x,4, 8 ,9a,,", { 4, 8 }, "4,8," },
        { "99999999999,6,", { 6 }, "6," },
        { ",", {}, "" },
    };

    for (const auto& c : cases)
    {
        MostRecentPresetList list;
        list.add (77);   // loading replaces what was there
        list.loadFromText (c.text);
        EXPECT_EQ (entriesOf (list), c.loaded) << c.text;
        EXPECT_EQ (textOf (list), c.written) << c.text;

        MostRecentPresetList again;
        again.loadFromText (textOf (list));
        EXPECT_EQ (entriesOf (again), c.loaded) << c.text;
    }

    // The limit applies to a loaded list too.
    MostRecentPresetList list;
    list.setMaxEntries (2);
    list.loadFromText ("4,5,6,");
    EXPECT_EQ (entriesOf (list), (std::vector<int32_t> { 4, 5 }));
}

TEST (MostRecentPresetList, WithoutAnApplicationTheMenuIsEmpty)
{
    MostRecentPresetList list;
    list.add (3);
    juce::PopupMenu menu;
    EXPECT_EQ (list.buildMenu (menu), 1);
    EXPECT_EQ (itemsOf (menu), (std::vector<MenuItem> { emptyItem }));
}

//==============================================================================
namespace
{
class RecentPresetsTest : public enginetest::EngineFixture
{
protected:
    void identify (bool markII)
    {
        unit->setMarkII (markII);
        enginetest::EngineTimer timer (*manager);
        ASSERT_TRUE (manager->queueVersionQuery());
        ASSERT_TRUE (runUntilIdle());
        ASSERT_TRUE (manager->isDeviceInfoKnown());
    }

    void addPresetNames (int count)
    {
        auto* effects = app->get().getEffectManager();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE (effects->addParamValueString (EffectId::global, 0xFFFF,
                                                       "Preset " + juce::String (i) + (i == 5 ? "   \t" : "")));
    }
};
}

TEST_F (RecentPresetsTest, TheMenuLabelsEntriesWithTheirNumbersAndCachedNames)
{
    identify (false);   // 512 presets: three digits
    addPresetNames (8);

    juce::PopupMenu empty;
    EXPECT_EQ (manager->buildRecentPresetsMenu (empty), 1);
    EXPECT_EQ (itemsOf (empty), (std::vector<MenuItem> { emptyItem }));

    manager->loadRecentPresets ("5,0,300,");
    juce::PopupMenu menu;
    EXPECT_EQ (manager->buildRecentPresetsMenu (menu), 4);
    EXPECT_EQ (itemsOf (menu), (std::vector<MenuItem> {
                                   presetItem (5, "005: Preset 5"),    // trailing white space removed
                                   presetItem (0, "000: Preset 0"),
                                   presetItem (300, "300: "),          // beyond the cached names: the number only
                                   separatorItem,
                                   clearItem }));

    // The preset-number display offset counts from 1.
    app->get().getConfiguration()->presetNumberOffset = 1;
    manager->loadRecentPresets ("5,6,");
    juce::PopupMenu offsetMenu;
    EXPECT_EQ (manager->buildRecentPresetsMenu (offsetMenu), 3);
    EXPECT_EQ (itemsOf (offsetMenu), (std::vector<MenuItem> { presetItem (5, "006: Preset 5"),
                                                              presetItem (6, "007: Preset 6"), separatorItem,
                                                              clearItem }));

    manager->clearRecentPresets();
    juce::PopupMenu cleared;
    EXPECT_EQ (manager->buildRecentPresetsMenu (cleared), 1);
    EXPECT_EQ (itemsOf (cleared), (std::vector<MenuItem> { emptyItem }));
}

TEST_F (RecentPresetsTest, AUnitWithAThousandPresetsOrMoreGetsFourDigits)
{
    identify (true);    // 1024 presets
    addPresetNames (8);
    app->get().getConfiguration()->presetNumberOffset = 1;

    manager->loadRecentPresets ("5,");
    juce::PopupMenu menu;
    EXPECT_EQ (manager->buildRecentPresetsMenu (menu), 2);
    EXPECT_EQ (itemsOf (menu), (std::vector<MenuItem> { presetItem (5, "0006: Preset 5"), separatorItem, clearItem }));
}

//==============================================================================
namespace
{
class RecentPresetsSettingTest : public testsupport::TempHomeTest {};
}

TEST_F (RecentPresetsSettingTest, PresetMruRoundTripsThroughTheSettingsFile)
{
    auto app = std::make_unique<testsupport::TestApplication>();
    auto* settings = app->get().getConfiguration();

    // The list as the polled state feeds it: preset 3, then preset 9.
    {
        enginetest::StateTestManager feeder;
        feeder.setConnected (true);
        auto* worker = feeder.startPolling();
        for (const int preset : { 3, 9 })
        {
            worker->publish (enginetest::StateBuilder().preset (preset).state, true, {});
            feeder.collectPolledState();
        }
        feeder.saveRecentPresets (settings->presetMru);
    }
    EXPECT_EQ (settings->presetMru, "9,3,");
    ASSERT_TRUE (settings->save()) << settings->getLastSaveError();

    const auto file = settings->getSettingsFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (file.loadFileAsString().contains ("9,3,"));

    // The next run reads it back from the file.
    app.reset();
    app = std::make_unique<testsupport::TestApplication>();
    settings = app->get().getConfiguration();
    EXPECT_EQ (settings->presetMru, "9,3,");

    auto* manager = app->get().getDeviceManager();
    manager->loadRecentPresets (settings->presetMru);

    // The trailing comma adds no preset 0.
    juce::PopupMenu menu;
    EXPECT_EQ (manager->buildRecentPresetsMenu (menu), 3);
    EXPECT_EQ (itemsOf (menu), (std::vector<MenuItem> { presetItem (9, "009: "), presetItem (3, "003: "), separatorItem,
                                                        clearItem }));

    juce::String again;
    manager->saveRecentPresets (again);
    EXPECT_EQ (again, "9,3,");
}
} // namespace mostrecentpresetlisttest
