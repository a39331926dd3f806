// The Global block's MIDI/Remote panel on the block editor's "MIDI/Remote"
// page against the simulated unit: its rows in natural order, the Mapping
// table, the Metronome row by firmware, typed preset numbers, tab switches
// reading the new tab's values, edits reaching the unit, and its look.

#include "../editor/EditRoadFixture.h"

#include "controls/K3DropDownCtrl.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectIdentifiers.h"
#include "perform/MidiRemotePanel.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"

#include <cstring>

namespace apptest::midiremotepaneltest
{
namespace
{
constexpr uint16_t global = 1;

// The value of the item a drop-down shows; -1 for none.
int shownId (const K3DropDownCtrl& dropDown)
{
    auto* item = dropDown.getItem (dropDown.getSelectedIndex());
    return item != nullptr ? item->id : -1;
}

juce::StringArray namesOf (const MidiRemotePanel::RemotePage& page)
{
    juce::StringArray names;
    for (auto* control : page.controls)
        names.add (control->getParamName());
    return names;
}

class MidiRemotePanelTest : public EditRoadFixture
{
public:
    MidiRemotePanel* panel() { return editor().getMidiRemotePanel(); }

protected:
    void connect (int major = 33)
    {
        SimIdentity identity;
        identity.firmwareMajor = major;
        makeUnit (identity);
        // A steady processor load: the unit's state record stays the same,
        // and the grid does not show its own block again over this one.
        unit->setFixedCpuLoad (20);
        startApplication();
        ASSERT_TRUE (waitUntilAccepted());
        waitIdle();
        // The grid's first look at the unit selects a block in the editor:
        // done before the test shows its own.
        ASSERT_TRUE (pollUntil ([&] { return window().getContent()->getGrid()->isInSyncWithDevice(); }));
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        show (global);
    }

    QVLLabelComponent* tab (const juce::String& text)
    {
        for (int i = 0; i < 10; ++i)
            if (auto* t = editor().getPageTab (i); t != nullptr && t->isVisible() && t->getText() == text)
                return t;
        return nullptr;
    }

    void openPage()
    {
        auto* remote = tab ("MIDI/Remote");
        ASSERT_NE (remote, nullptr);
        editor().openPage (remote);
        ASSERT_NE (panel(), nullptr);
    }

    QVLEffectParam* rowNamed (int page, const juce::String& name)
    {
        for (auto* control : panel()->getPage (page).controls)
            if (control->getParamName() == name)
                return control;
        return nullptr;
    }

    // The unit's value of a Global parameter, set on the unit itself.
    void setOnUnit (uint16_t paramId, float plain)
    {
        onUnit ([=] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (global, paramId, 9, bits, reading);
        });
    }

    int unitIndex (uint16_t paramId)
    {
        return onUnit ([=] (SimUnitState& s) {
            uint32_t v = 0;
            s.readParameterIndex (global, paramId, v);
            return (int) v;
        });
    }

    // Pumps with the program clock moving on only while the transport has
    // nothing queued: the page's reads of a whole tab are answered before
    // the next interval comes round (a clock running ahead of them would
    // time them out).
    bool settleUntil (const std::function<bool()>& condition)
    {
        return testsupport::pumpUntil ([&] {
            editor().processReplies();
            if (transport()->getNumQueuedRequests() == 0)
                clock.advance (100);
            return condition();
        }, 20000);
    }

    struct TabCounter : public MidiRemotePanel::Listener
    {
        int calls = 0;
        void midiRemoteTabChanged() override { ++calls; }
    };
};
} // namespace

//==============================================================================
TEST (MidiRemoteRows, SortByNameWithNumbersByValueAndLettersWithoutCase)
{
    juce::Array<MidiRemotePanel::RemoteRow> rows;
    int id = 0;
    for (auto* name : { "Reverb 10", "Reverb 2", "amp 1", "Amp 1", "Delay", "reverb 1" })
    {
        MidiRemotePanel::RemoteRow row;
        row.name = name;
        row.id = ++id;
        MidiRemotePanel::insertSorted (rows, row);
    }
    juce::StringArray names;
    juce::Array<int> ids;
    for (const auto& row : rows)
    {
        names.add (row.name);
        ids.add (row.id);
    }
    EXPECT_EQ (names.joinIntoString ("|"), "amp 1|Amp 1|Delay|reverb 1|Reverb 2|Reverb 10");
    // Equal names keep the order they came in.
    EXPECT_EQ (ids[0], 3);
    EXPECT_EQ (ids[1], 4);
}

TEST_F (MidiRemotePanelTest, TheGlobalPageShowsThePanelWithItsSixTabsAndLeavingThePageDeletesIt)
{
    connect();
    EXPECT_EQ (panel(), nullptr);
    openPage();
    auto* p = panel();
    EXPECT_EQ (p->getBounds(), juce::Rectangle<int> (830, 30, 425, 360));
    EXPECT_TRUE (p->isShowing());
    juce::StringArray tabs;
    for (int i = 0; i < p->getNumTabs(); ++i)
        tabs.add (p->getTabNames()[i]);
    EXPECT_EQ (tabs.joinIntoString ("|"), "Bypass|Channel|External|Looper|Other|Mapping");
    // The page's own controls stay left of the panel.
    EXPECT_EQ (p->getParentComponent(), &editor());
    for (auto* control : editor().getControls())
    {
        auto* c = dynamic_cast<juce::Component*> (control);
        EXPECT_LT (editor().getLocalArea (c->getParentComponent(), c->getBounds()).getRight(), 830) << control->getParamName();
    }

    // Rows in natural order; bypass parameters 134 + id, channels 390 + id.
    const auto& bypass = p->getPage (MidiRemotePanel::bypassPage);
    ASSERT_GT (bypass.controls.size(), 10);
    for (int i = 1; i < bypass.controls.size(); ++i)
        EXPECT_LE (bypass.controls[i - 1]->getParamName().compareNatural (bypass.controls[i]->getParamName(), false), 0)
            << bypass.controls[i]->getParamName();
    for (int i = 0; i < bypass.controls.size(); ++i)
        EXPECT_EQ (dynamic_cast<juce::Component*> (bypass.controls[i])->getY(), 10 + 26 * i);
    // A one-channel bypassable block (the Compressor's type has channels,
    // the Graphic EQ's ... whichever): one on Bypass only, and Input 1 (not
    // bypassable) on neither.
    const auto bypassNames = namesOf (bypass);
    const auto channelNames = namesOf (p->getPage (MidiRemotePanel::channelPage));
    int oneChannel = 0;
    for (auto* control : bypass.controls)
    {
        const auto id = (uint16_t) (control->getParamId() - 134);
        EXPECT_TRUE (isBypassableEffect (id, 16)) << id;
        if (getBlockTypeChannelCount (getBlockTypeOfEffect (id)) <= 1)
        {
            ++oneChannel;
            EXPECT_FALSE (channelNames.contains (control->getParamName())) << control->getParamName();
        }
    }
    EXPECT_GT (oneChannel, 0);
    // The inputs can be bypassed; the mixers cannot.
    EXPECT_TRUE (bypassNames.contains ("Input 1"));
    EXPECT_FALSE (bypassNames.contains ("Mixer 1"));
    for (auto* control : p->getPage (MidiRemotePanel::channelPage).controls)
        EXPECT_GT (getBlockTypeChannelCount (getBlockTypeOfEffect ((uint16_t) (control->getParamId() - 390))), 1);

    // Another page of the block: the panel goes.
    auto* other = editor().getPageTab (0);
    ASSERT_NE (other, nullptr);
    ASSERT_NE (other->getText(), "MIDI/Remote");
    editor().openPage (other);
    EXPECT_EQ (panel(), nullptr);
}

TEST_F (MidiRemotePanelTest, MappingHas128RowsAndTypedPresetNumbersKeepFourDigits)
{
    connect();
    openPage();
    const auto& mapping = panel()->getPage (MidiRemotePanel::mappingPage);
    juce::StringArray labels;
    K3DropDownCtrl* lastPreset = nullptr;
    K3DropDownCtrl* firstPreset = nullptr;
    for (auto* control : mapping.controls)
    {
        if (control->getParamId() == 0xFFFF && control->getParamName().startsWith ("PC "))
            labels.add (control->getParamName());
        if (control->getParamId() == 646)
            firstPreset = dynamic_cast<K3DropDownCtrl*> (control);
        if (control->getParamId() == 646 + 127)
            lastPreset = dynamic_cast<K3DropDownCtrl*> (control);
    }
    ASSERT_EQ (labels.size(), 128);
    EXPECT_EQ (labels[0], "PC 0");
    EXPECT_EQ (labels[127], "PC 127");
    ASSERT_NE (lastPreset, nullptr);
    EXPECT_EQ (lastPreset->getY(), 69 + 28 * 127);
    // The content ends 10 below the last row's drop-downs.
    int bottom = 0;
    for (auto* control : mapping.controls)
        bottom = juce::jmax (bottom, dynamic_cast<juce::Component*> (control)->getBottom());
    EXPECT_EQ (bottom, 69 + 28 * 127 + lastPreset->getHeight());
    EXPECT_EQ (mapping.content->getHeight(), 69 + 28 * 127 + lastPreset->getHeight() + 10);
    EXPECT_EQ (mapping.content->getWidth(), 425);

    // Five digits typed: four kept.
    ASSERT_NE (firstPreset, nullptr);
    panel()->setCurrentTabIndex (MidiRemotePanel::mappingPage);
    auto* label = firstPreset->getValueLabel();
    ASSERT_NE (label, nullptr);
    label->showEditor();
    auto* field = label->getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    field->selectAll();
    input->typeText ("12345");
    EXPECT_EQ (field->getText(), "1234");
    input->typeText ("x");
    EXPECT_EQ (field->getText(), "1234");
}

struct MetronomeCase
{
    int major;
    bool metronome;
};

class MidiRemoteMetronomeTest : public MidiRemotePanelTest, public ::testing::WithParamInterface<MetronomeCase>
{
};

TEST_P (MidiRemoteMetronomeTest, TheMetronomeRowFollowsTheFirmware)
{
    connect (GetParam().major);
    openPage();
    const auto names = namesOf (panel()->getPage (MidiRemotePanel::otherPage));
    EXPECT_EQ (names[0], "Tempo Tap");
    EXPECT_EQ (names.contains ("Metronome"), GetParam().metronome);
    if (GetParam().metronome)
    {
        EXPECT_EQ (names[1], "Metronome");
    }
    auto* tuner = rowNamed (MidiRemotePanel::otherPage, "Tuner");
    ASSERT_NE (tuner, nullptr);
    EXPECT_EQ (dynamic_cast<juce::Component*> (tuner)->getY(), GetParam().metronome ? 10 + 2 * 26 : 10 + 26);
    auto* last = rowNamed (MidiRemotePanel::otherPage, "Output 2 Volume Decr");
    ASSERT_NE (last, nullptr);
    EXPECT_EQ (dynamic_cast<juce::Component*> (last)->getY(), 10 + 26 * (names.size() - 1));
}

INSTANTIATE_TEST_SUITE_P (Firmware, MidiRemoteMetronomeTest,
                          ::testing::Values (MetronomeCase { 30, false }, MetronomeCase { 31, true }));

TEST_F (MidiRemotePanelTest, ATabSwitchNotifiesOnceAndTheNewTabIsReadAndEditsReachTheUnit)
{
    connect();
    openPage();
    TabCounter counter;
    panel()->addListener (&counter);
    struct Remove
    {
        MidiRemotePanelTest& test;
        TabCounter& counter;
        ~Remove()
        {
            if (auto* p = test.panel())
                p->removeListener (&counter);
        }
    } remove { *this, counter };
    // The Bypass tab's assignments are read (command 27).
    ASSERT_TRUE (settleUntil ([&] {
        for (const auto& e : received (27))
            if (e.firstArg == global && e.secondArg >= 134 + 37 && e.secondArg <= 134 + 209)
                return true;
        return false;
    })) << [&] { juce::String t; for (const auto& e : received()) t << (int) e.command << ":" << (int) e.firstArg << "/" << (int) e.secondArg << " "; return t.substring (0, 3000); }();
    unit->clearLog();

    panel()->setCurrentTabIndex (MidiRemotePanel::externalPage);
    EXPECT_EQ (counter.calls, 1);
    // The external controllers' assignments are read (command 27) at once.
    ASSERT_NE (panel(), nullptr);
    ASSERT_TRUE (settleUntil ([&] {
        for (const auto& e : received (27))
            if (e.firstArg == global && e.secondArg == 1302)
                return true;
        return false;
    })) << [&] { juce::String t; for (const auto& e : received()) t << (int) e.command << ":" << (int) e.firstArg << "/" << (int) e.secondArg << " "; return t.substring (0, 3000); }()
        << " queued " << transport()->getNumQueuedRequests() << " panel " << (panel() != nullptr);
    panel()->setCurrentTabIndex (MidiRemotePanel::externalPage);
    EXPECT_EQ (counter.calls, 1);

    // A bypass assignment chosen: Global 134 + id on the unit.
    panel()->setCurrentTabIndex (MidiRemotePanel::bypassPage);
    auto* first = dynamic_cast<K3DropDownCtrl*> (panel()->getPage (MidiRemotePanel::bypassPage).controls.getFirst());
    ASSERT_NE (first, nullptr);
    const auto paramId = first->getParamId();
    for (int i = 0; i < first->getItemCount(); ++i)
        if (first->getItem (i)->id == 7)
            first->setPendingIndex (i);
    first->notifyChange (4, true, 0);
    ASSERT_TRUE (pumpEditor ([&] { return unitIndex (paramId) == 7; }));
    const auto sets = setsOf (global, paramId);
    ASSERT_FALSE (sets.empty());
    EXPECT_EQ (sets.back().command, 9u);
}

TEST_F (MidiRemotePanelTest, TheMappingTabListsEveryPresetAndBothMappingStatesWithTheUnitsValues)
{
    connect();
    // PC 3 recalls preset 12 and the mapping is on.
    setOnUnit (646 + 3, 13.0f);
    setOnUnit (97, 1.0f);
    openPage();
    panel()->setCurrentTabIndex (MidiRemotePanel::mappingPage);
    auto* toPreset = dynamic_cast<K3DropDownCtrl*> (panel()->findControlOnCurrentPage (global, 646 + 3));
    auto* lastPreset = dynamic_cast<K3DropDownCtrl*> (panel()->findControlOnCurrentPage (global, 646 + 127));
    auto* mapping = dynamic_cast<K3DropDownCtrl*> (panel()->findControlOnCurrentPage (global, 97));
    ASSERT_NE (toPreset, nullptr);
    ASSERT_NE (lastPreset, nullptr);
    ASSERT_NE (mapping, nullptr);

    // The program changes' preset lists: "NONE" and presets 0 to 1023, each
    // drop-down showing the unit's value.
    ASSERT_TRUE (settleUntil ([&] {
        return toPreset->getItemCount() == 1025 && lastPreset->getItemCount() == 1025
               && toPreset->getValueLabel()->getText() == "12" && mapping->getItemCount() == 2
               && shownId (*mapping) == 1;
    })) << toPreset->getItemCount() << " " << toPreset->getValueLabel()->getText() << " " << mapping->getItemCount() << " "
        << shownId (*mapping) << " " << mapping->getValueLabel()->getText() << " " << unitIndex (97);
    juce::StringArray names;
    for (int i = 0; i < toPreset->getItemCount(); ++i)
        names.add (toPreset->getItem (i)->name);
    for (auto* name : { "0", "12", "1023" })
        EXPECT_TRUE (names.contains (name)) << name;
    EXPECT_TRUE (names.contains ("NONE", true));
    // The mapping is read as a value (26), the program changes' presets and
    // scenes as plain indexes (27).
    for (const auto& e : received())
    {
        if (e.firstArg == global && (e.command == 26 || e.command == 27) && (e.secondArg == 97 || (e.secondArg >= 646 && e.secondArg <= 901)))
        {
            EXPECT_EQ (e.command, e.secondArg == 97 ? 26u : 27u) << e.secondArg;
        }
    }
    // The unit describes the list once: it is asked for the first of the
    // 128 parameters only.
    for (const auto& e : received (28))
    {
        if (e.firstArg == global)
        {
            EXPECT_FALSE (e.secondArg > 646 && e.secondArg <= 773) << e.secondArg;
        }
    }

    // A preset chosen for PC 5: Global 651 on the unit.
    auto* pc5 = dynamic_cast<K3DropDownCtrl*> (panel()->findControlOnCurrentPage (global, 646 + 5));
    ASSERT_NE (pc5, nullptr);
    for (int i = 0; i < pc5->getItemCount(); ++i)
        if (pc5->getItem (i)->name == "100")
            pc5->setPendingIndex (i);
    pc5->notifyChange (4, true, 0);
    ASSERT_TRUE (pumpEditor ([&] { return unitIndex (646 + 5) == 101; }));
    // The mapping switched off from its drop-down.
    for (int i = 0; i < mapping->getItemCount(); ++i)
        if (mapping->getItem (i)->id == 0)
            mapping->setPendingIndex (i);
    mapping->notifyChange (4, true, 0);
    ASSERT_TRUE (pumpEditor ([&] { return unitIndex (97) == 0; }));
}

TEST_F (MidiRemotePanelTest, GlobalPageWithThePanelLooksFinished)
{
    connect();
    openPage();
    settleUntil ([&] { return dynamic_cast<K3DropDownCtrl*> (panel()->getCurrentPageControls().getFirst())->getValueLabel()->getText().isNotEmpty(); });
    auto shot = testsupport::takeSnapshot (editor(), "global-midi-remote-page", testsupport::darkBackground);
    // The panel lies inside the page, its tab content in the tab colour.
    EXPECT_TRUE (editor().getLocalBounds().contains (panel()->getBounds()));
    const auto origin = panel()->getBounds().getPosition();
    EXPECT_GT (shot.countPixels ({ origin.x + 5, origin.y + 40, 400, 300 }, juce::Colour (0xff191919), 6), 1000);
    panel()->setCurrentTabIndex (MidiRemotePanel::mappingPage);
    // The preset lists filled and showing the unit's values.
    ASSERT_TRUE (settleUntil ([&] {
        for (int n = 0; n < 8; ++n)
        {
            auto* toPreset = dynamic_cast<K3DropDownCtrl*> (panel()->findControlOnCurrentPage (global, (uint16_t) (646 + n)));
            if (toPreset == nullptr || toPreset->getItemCount() != 1025 || toPreset->getValueLabel()->getText().isEmpty())
                return false;
        }
        auto* mapping = dynamic_cast<K3DropDownCtrl*> (panel()->findControlOnCurrentPage (global, 97));
        return mapping != nullptr && mapping->getValueLabel()->getText().isNotEmpty();
    }));
    testsupport::takeSnapshot (editor(), "global-midi-remote-mapping", testsupport::darkBackground);
}
}
