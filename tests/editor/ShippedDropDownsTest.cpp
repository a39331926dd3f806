// Every drop-down on every page the block editor shows for the simulated
// unit's blocks opens with items: the page builds each page of the layouts
// as the program does, with the definitions the program reads from the unit
// (at start-up, and for the parameters that reading leaves out, when a page
// shows them), and each drop-down is opened as a click opens it: a menu for
// a short list, the picker for a long one.

#include "EditRoadFixture.h"

#include "controls/K3DropDownCtrl.h"
#include "model/EffectPage.h"
#include "model/EffectVariant.h"
#include "model/K3EffectManager.h"
#include "sim/SimBlockCatalogue.h"
#include "widgets/PickerWindow.h"

#include <set>
#include <string>

namespace apptest
{
namespace
{
class ShippedDropDownsTest : public EditRoadFixture
{
protected:
    juce::Array<K3DropDownCtrl*> dropDowns()
    {
        juce::Array<K3DropDownCtrl*> out;
        for (auto* control : editor().getControls())
            if (auto* dropDown = dynamic_cast<K3DropDownCtrl*> (control))
                out.add (dropDown);
        return out;
    }

    // How many items the drop-down offers when it is opened.
    int itemsWhenOpened (K3DropDownCtrl& dropDown)
    {
        prompts.clearShown();
        dropDown.showPopup();
        int count = -1;
        if (dropDown.isPickerOpen())
        {
            count = dropDown.getPicker() != nullptr ? dropDown.getPicker()->getNumItems() : -1;
            dropDown.closePicker();
        }
        else if (! prompts.getShown().empty())
        {
            count = prompts.getLastMenu().getNumItems();
        }
        return count;
    }
};

// Blocks whose settings live in panels of their own.
bool hasEditorPages (int type)
{
    return type != BlockType::tuner && type != BlockType::performance && type != BlockType::footController
           && type != BlockType::presetPk && type != BlockType::shunt;
}
} // namespace

TEST_F (ShippedDropDownsTest, EveryDropDownOfEveryPageOpensWithItems)
{
    makeUnit();
    connectIdle();
    const auto identity = SimIdentity {};
    const auto major = (uint32_t) identity.firmwareMajor, minor = (uint32_t) identity.firmwareMinor;

    std::set<std::string> empty;
    int opened = 0, pages = 0;
    for (const auto& type : SimBlockCatalogue::get().getTypes())
    {
        const int fxId = getFirstEffectIdOfType (type.type);
        if (! hasEditorPages (type.type) || fxId <= 0)
            continue;
        editor().selectBlock ((uint16_t) fxId, true);
        ASSERT_TRUE (pumpEditor ([&] { return editor().getEffectId() == fxId && editor().getVariant() != nullptr; }))
            << type.displayName;

        // Every page of the block's variant at the unit's firmware, also
        // those a selector value offers in place of another.
        for (auto* page : editor().getVariant()->pages)
        {
            if (! page->appliesTo (major, minor))
                continue;
            editor().buildPageOf (page);
            ++pages;
            const auto where = type.displayName + " / " + page->name;
            // The page reads the definitions it lacks; the lists fill as they
            // come.
            pollEditor ([&] {
                for (auto* dropDown : dropDowns())
                    if (dropDown->getItemCount() == 0)
                        return false;
                return true;
            });
            for (auto* dropDown : dropDowns())
            {
                ++opened;
                if (itemsWhenOpened (*dropDown) <= 0)
                    empty.insert ((where + ": " + dropDown->getParamName().replace ("\n", " ") + " (parameter "
                                   + juce::String (dropDown->getParamId()) + ")")
                                      .toStdString());
            }
        }
    }

    EXPECT_GT (pages, 100);
    EXPECT_GT (opened, 200);
    std::string listed;
    for (const auto& line : empty)
        listed += line + "\n";
    EXPECT_TRUE (empty.empty()) << listed;
}

// The Global block's logo and metronome settings: the Config page's
// drop-downs list the unit's names and show its values, whether their
// definitions came with the start-up reading or the page asks for them.
TEST_F (ShippedDropDownsTest, ListsWhoseDefinitionsTheStartUpReadingLeavesOutComeFromTheUnit)
{
    constexpr uint16_t logo = 8368, logoColour = 8369, metronomeCc = 14656;
    makeUnit();
    setOnUnit (EffectId::global, logo, 2.0f);       // "DIM"
    setOnUnit (EffectId::global, metronomeCc, 5.0f); // "CC #005"
    connectIdle();

    editor().selectBlock (EffectId::global, true);
    ASSERT_TRUE (pumpEditor ([&] { return editor().getEffectId() == EffectId::global && editor().getPage() != nullptr; }));
    ASSERT_EQ (editor().getPage()->name, "Config");
    unit->clearLog();

    auto dropDownFor = [&] (uint16_t paramId) { return dynamic_cast<K3DropDownCtrl*> (controlFor (paramId)); };
    ASSERT_NE (dropDownFor (logo), nullptr);
    ASSERT_NE (dropDownFor (logoColour), nullptr);
    ASSERT_TRUE (pollEditor ([&] { return dropDownFor (logo)->getItemCount() == 3 && dropDownFor (logoColour)->getItemCount() == 8; }))
        << dropDownFor (logo)->getItemCount() << " " << dropDownFor (logoColour)->getItemCount();
    juce::String shown;
    ASSERT_TRUE (pollEditor ([&] {
        dropDownFor (logo)->getChoiceText (shown);
        return shown.equalsIgnoreCase ("DIM");
    })) << shown;

    // The start-up reading now brings the logo's definition, so the page asks
    // again at most once, with its value names.
    int infoReads = 0, nameReads = 0;
    for (const auto& e : received())
    {
        if (e.firstArg == EffectId::global && e.secondArg == logo)
        {
            infoReads += e.command == 28 ? 1 : 0;
            nameReads += e.command == 31 ? 1 : 0;
        }
    }
    EXPECT_LE (infoReads, 1);
    EXPECT_EQ (nameReads, infoReads * 3);

    // The metronome's controller numbers come with the start-up reading.
    auto* cc = dropDownFor (metronomeCc);
    ASSERT_NE (cc, nullptr);
    EXPECT_EQ (cc->getItemCount(), 128);
    ASSERT_TRUE (pollEditor ([&] {
        cc->getChoiceText (shown);
        return shown.equalsIgnoreCase ("CC #005");
    })) << shown;
}
} // namespace apptest
