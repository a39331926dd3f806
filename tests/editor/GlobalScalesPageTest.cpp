// The Global block's "Scales" page on the application connected to the
// simulated unit: "Set All", the menu arrow, and exporting and importing a
// scale file, checked against what the unit received and holds.

#include "EditRoadFixture.h"

#include "app/MainContentComponent.h"
#include "editor/GlobalScaleFiles.h"
#include "editor/K3EffectEditorContent.h"
#include "model/EffectPage.h"
#include "model/K3EffectLayoutManager.h"
#include "model/K3EffectManager.h"
#include "support/ActingPrompts.h"
#include "support/UnitEnvelopes.h"
#include "support/Snapshot.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedDropDown.h"

#include <cstring>
#include "support/TestPaths.h"

namespace apptest::globalscalespagetest
{
namespace
{
constexpr uint16_t global = 1;
constexpr uint16_t firstNote = 902;
constexpr uint16_t lastNote = 1285;
constexpr uint16_t setAllButton = 0xFFF0;
constexpr uint16_t setAllValue = 0xFFF1;
constexpr uint16_t menuArrow = 0xFFF2;

// Forwards to the fixture's scripted prompts and keeps the file each
// chooser started at.
class ChooserRecorder final : public UserPrompts
{
public:
    explicit ChooserRecorder (ScriptedUserPrompts& scripted) : inner (scripted) {}

    void showMessage (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { inner.showMessage (i, t, x, b); }
    void showMessageAsync (Icon i, const juce::String& t, const juce::String& x, const juce::String& b) override { inner.showMessageAsync (i, t, x, b); }
    bool askOkCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& o, const juce::String& c) override
    {
        return inner.askOkCancel (i, t, x, o, c);
    }
    int askYesNoCancel (Icon i, const juce::String& t, const juce::String& x, const juce::String& y, const juce::String& n,
                        const juce::String& c) override
    {
        return inner.askYesNoCancel (i, t, x, y, n, c);
    }
    juce::File chooseFileToOpen (const juce::String& t, const juce::File& initial, const juce::String& p) override
    {
        lastInitial = initial;
        return inner.chooseFileToOpen (t, initial, p);
    }
    juce::Array<juce::File> chooseFilesToOpen (const juce::String& t, const juce::File& initial, const juce::String& p) override
    {
        lastInitial = initial;
        return inner.chooseFilesToOpen (t, initial, p);
    }
    juce::File chooseFileToSave (const juce::String& t, const juce::File& initial, const juce::String& p) override
    {
        lastInitial = initial;
        return inner.chooseFileToSave (t, initial, p);
    }
    juce::File chooseFolder (const juce::String& t, const juce::File& initial) override { return inner.chooseFolder (t, initial); }
    int showMenu (const juce::PopupMenu& m, const juce::PopupMenu::Options& o) override { return inner.showMenu (m, o); }

    juce::File lastInitial;

private:
    ScriptedUserPrompts& inner;
};

struct Set
{
    uint32_t effectId, paramId, command;
    float value;
};

class GlobalScalesPageTest : public ConnectedUnitFixture
{
protected:
    void SetUp() override
    {
        ConnectedUnitFixture::SetUp();
        UserPrompts::setInstance (&recorder);
    }

    void TearDown() override
    {
        UserPrompts::setInstance (&prompts);
        ConnectedUnitFixture::TearDown();
    }

    K3EffectEditorContent& editor() { return *window().getContent()->getEffectEditor(); }

    // The Global block's "Scales" tab opened.
    void openScalesPage()
    {
        editor().selectBlock (global, false);
        const int index = editor().findPageTabByText ("Scales");
        auto* tab = editor().getPageTab (index);
        ASSERT_TRUE (tab != nullptr && tab->isVisible()) << "no Scales tab";
        ASSERT_TRUE (editor().showPage (index));
        ASSERT_EQ (editor().getPage()->name, "Scales");
        prompts.clearShown();
    }

    // Until every note the page shows has been read from the unit: a scale
    // is exported only then.
    bool waitForShownNotes()
    {
        return pollUntil ([&] {
            const auto shown = editor().getShownScaleParamIds();
            for (const auto paramId : shown)
            {
                ParamValue value;
                if (! app->get().getEffectManager()->getParamValue (global, paramId, 0, value))
                    return false;
            }
            return ! shown.empty();
        });
    }

    QVLEffectParam* controlFor (uint16_t paramId)
    {
        for (auto* control : editor().getControls())
            if (control->getParamId() == paramId)
                return control;
        return nullptr;
    }

    // Puts a value into the effect manager's cache of the Global block, as
    // the page's value traffic does when the unit reports it: only for a
    // text the unit never sends.
    void cache (uint16_t paramId, int index, const juce::String& text = {})
    {
        ParamValue value;
        value.effectId = global;
        value.paramId = paramId;
        value.valueIndex = index;
        value.value = (float) index;
        value.displayText = text.isNotEmpty() ? text : juce::String (index);
        ASSERT_TRUE (app->get().getEffectManager()->storeParamValue (0, value));
    }

    // A value of the Global block set at the unit's front panel.
    void setAtUnit (uint16_t paramId, float plain)
    {
        onUnit ([&] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &plain, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (global, paramId, 9, bits, reading);
        });
    }

    juce::String unitText (uint16_t paramId)
    {
        return onUnit ([&] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (global, paramId, reading);
            return reading.text;
        });
    }

    // The Global block's value in the effect manager's cache, as the page's
    // value traffic leaves it.
    bool cached (uint16_t paramId, ParamValue& out)
    {
        return app->get().getEffectManager()->getParamValue (global, paramId, 0, out);
    }

    // Every parameter set the unit received.
    std::vector<Set> setsReceived() const
    {
        std::vector<Set> sets;
        for (const auto& e : testsupport::envelopesReceived (*unit, testsupport::isParameterSet))
            sets.push_back ({ e.firstArg, e.secondArg, e.command, e.valueAsFloat() });
        return sets;
    }

    bool waitForSets (size_t count)
    {
        return pollUntil ([&] { return setsReceived().size() >= count; });
    }

    float unitValue (uint16_t paramId)
    {
        return onUnit ([paramId] (SimUnitState& s) {
            SimParamReading reading;
            s.readParameter (global, paramId, reading);
            return reading.plain;
        });
    }

    juce::File folder() const { return root().getChildFile ("scales"); }

    juce::File writeScaleFile (const juce::String& name, const juce::String& body)
    {
        folder().createDirectory();
        auto f = folder().getChildFile (name);
        EXPECT_TRUE (f.replaceWithText (body));
        return f;
    }

    ChooserRecorder recorder { prompts };
};
} // namespace

TEST_F (GlobalScalesPageTest, ThePageShowsTheScaleChoiceTwelveNotesAndSetAll)
{
    connectIdle();
    openScalesPage();

    ASSERT_NE (controlFor (96), nullptr);
    ASSERT_NE (controlFor (setAllButton), nullptr);
    ASSERT_NE (controlFor (setAllValue), nullptr);
    ASSERT_NE (controlFor (menuArrow), nullptr);

    const auto notes = editor().getShownScaleValues();
    ASSERT_EQ (notes.size(), 12);
    const char* names[] = { "A", "A#/Bb", "B", "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab" };
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (notes[i]->getParamId(), firstNote + i) << i;
        EXPECT_EQ (notes[i]->getParamName(), names[i]) << i;
    }

    // Nothing on the page overlaps anything else.
    juce::Array<juce::Component*> shown;
    for (auto* control : editor().getControls())
        if (auto* c = dynamic_cast<juce::Component*> (control); c != nullptr && c->isVisible())
            shown.add (c);
    for (int i = 0; i < shown.size(); ++i)
    {
        EXPECT_TRUE (editor().getParameterArea()->getLocalBounds().contains (shown[i]->getBounds())) << shown[i]->getName();
        for (int j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE (shown[i]->getBounds().intersects (shown[j]->getBounds()))
                << shown[i]->getName() << " / " << shown[j]->getName();
    }
}

TEST_F (GlobalScalesPageTest, SetAllSendsTheReadoutsNumberToTheTwelveShownNotesOnly)
{
    connectIdle();
    openScalesPage();
    // The number typed into the page's own readout (the unit has no such
    // parameter).
    ASSERT_TRUE (enterInReadout (controlFor (setAllValue), "7"));
    unit->clearLog();

    editor().handleGlobalScaleButton (*controlFor (setAllButton), setAllButton);
    ASSERT_TRUE (waitForSets (12));
    runTicks (3);

    const auto sets = setsReceived();
    ASSERT_EQ (sets.size(), 12u);
    for (size_t i = 0; i < sets.size(); ++i)
    {
        EXPECT_EQ (sets[i].effectId, global);
        EXPECT_EQ (sets[i].paramId, firstNote + i);
        EXPECT_EQ (sets[i].command, 9u);
        EXPECT_EQ (sets[i].value, 7.0f);
    }
    for (uint16_t p = firstNote; p < firstNote + 12; ++p)
        EXPECT_EQ (unitValue (p), 7.0f) << p;
    EXPECT_EQ (unitValue (firstNote + 12), 0.0f);
    EXPECT_EQ (unitValue (lastNote), 0.0f);
    // The readout's value itself is never sent.
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (GlobalScalesPageTest, EditsStillQueuedWhenThePageMovesOnReachTheUnit)
{
    connectIdle();
    openScalesPage();
    ASSERT_TRUE (enterInReadout (controlFor (setAllValue), "5"));
    unit->setReplyDelay (5);
    unit->clearLog();

    // Twelve sets queued, then another block shown before the unit has
    // answered most of them: clearing the page drops its reads only.
    editor().handleGlobalScaleButton (*controlFor (setAllButton), setAllButton);
    editor().selectBlock (2, false);
    ASSERT_TRUE (waitForSets (12));
    unit->setReplyDelay (0);
    for (uint16_t p = firstNote; p < firstNote + 12; ++p)
        EXPECT_EQ (unitValue (p), 5.0f) << p;
}

TEST_F (GlobalScalesPageTest, SetAllWithoutANumberAndOtherPageOnlyIdsSendNothing)
{
    connectIdle();
    openScalesPage();
    unit->clearLog();

    editor().handleGlobalScaleButton (*controlFor (setAllButton), setAllButton);
    editor().handleGlobalScaleButton (*controlFor (setAllValue), setAllValue);
    editor().handleGlobalScaleButton (*controlFor (96), 96);
    runTicks (10);
    EXPECT_TRUE (setsReceived().empty());
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (GlobalScalesPageTest, TheMenuArrowOffersExportAndImportAndDismissingDoesNothing)
{
    connectIdle();
    openScalesPage();

    auto* arrow = controlFor (menuArrow);
    ASSERT_NE (arrow, nullptr);
    ASSERT_TRUE (waitForShownNotes());
    prompts.clearShown();
    editor().handleGlobalScaleButton (*arrow, menuArrow); // no answer: dismissed
    auto menu = prompts.getLastMenu();
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);
    EXPECT_EQ (items.joinIntoString ("|"), "1 Export...|2 Import...");
    EXPECT_EQ (prompts.getLastMenuOptions().getTargetComponent(), dynamic_cast<juce::Component*> (arrow));
    ASSERT_EQ (prompts.getShown().size(), 1u);

    // Item 1 runs the export: its chooser comes up (and is cancelled).
    prompts.answerMenu (1);
    editor().handleGlobalScaleButton (*arrow, menuArrow);
    ASSERT_EQ (prompts.getShown().size(), 3u);
    EXPECT_EQ (prompts.getShown()[2].title, "Export Global Scale");

    prompts.answerMenu (2);
    editor().handleGlobalScaleButton (*arrow, menuArrow);
    ASSERT_EQ (prompts.getShown().size(), 5u);
    EXPECT_EQ (prompts.getShown()[4].title, "Import Global Scale");
    EXPECT_EQ (prompts.getShown()[4].text, "*.glblscale");
}

TEST_F (GlobalScalesPageTest, ExportWritesTheShownTextsAndTheUnitsIdentification)
{
    // A beta firmware: the file keeps the major number as the unit reported
    // it, beta bit included.
    SimIdentity identity;
    identity.firmwareMinor = 4;
    identity.beta = true;
    // The first scale at the unit: its notes shifted by -5 ... 6.
    makeUnit (identity);
    setAtUnit (96, 0.0f);
    for (int i = 0; i < 12; ++i)
        setAtUnit ((uint16_t) (firstNote + i), (float) (i - 5));
    connectIdle (identity);
    openScalesPage();
    // The page reads the choice and the notes from the unit.
    ASSERT_TRUE (pollUntil ([&] {
        ParamValue value;
        if (! cached (96, value) || value.valueIndex != 0)
            return false;
        for (int i = 0; i < 12; ++i)
            if (! cached ((uint16_t) (firstNote + i), value) || value.displayText != unitText ((uint16_t) (firstNote + i)))
                return false;
        return true;
    }));
    for (int i = 0; i < 12; ++i)
        ASSERT_EQ (unitText ((uint16_t) (firstNote + i)), juce::String (i - 5)) << i;
    // The file holds the texts the page shows, not the numbers: the unit
    // shows these shifts as bare numbers, so one text with a unit (which
    // the unit never sends) is put in the cache by hand to tell the two
    // apart.
    cache (firstNote + 3, -2, "-2 st");

    // Scale 0 suggests global-scale-01 in the Documents folder.
    const auto chosen = folder().getChildFile ("my scale");
    folder().createDirectory();
    prompts.answerFile (chosen);
    editor().exportOrImportGlobalScale (true);
    EXPECT_EQ (recorder.lastInitial.getFileName(), "global-scale-01.glblscale");
    ASSERT_EQ (prompts.getShown().size(), 1u);
    EXPECT_EQ (prompts.getShown()[0].title, "Export Global Scale");
    EXPECT_EQ (prompts.getShown()[0].text, "*.glblscale");

    // The extension was added; the folder is remembered.
    const auto written = folder().getChildFile ("my scale.glblscale");
    ASSERT_TRUE (written.existsAsFile());
    EXPECT_EQ (settings()->mruDirectory, folder().getFullPathName() + "/");

    const auto golden = juce::File (TARQON_SOURCE_DIR).getChildFile ("tests/editor/data/global-scale-golden.glblscale");
    juce::MemoryBlock expected, actual;
    ASSERT_TRUE (golden.loadFileAsData (expected));
    ASSERT_TRUE (written.loadFileAsData (actual));
    EXPECT_EQ (actual, expected) << actual.toString();

    // Scale 31 suggests global-scale-32, now in the remembered folder; a
    // name ending in the extension in capitals gets nothing added.
    setAtUnit (96, 31.0f);
    ASSERT_TRUE (pollUntil ([&] {
        ParamValue value;
        return cached (96, value) && value.valueIndex == 31;
    }));
    ASSERT_TRUE (waitForShownNotes());
    prompts.answerFile (folder().getChildFile ("LOUD.GLBLSCALE"));
    editor().exportOrImportGlobalScale (true);
    EXPECT_EQ (recorder.lastInitial, folder().getChildFile ("global-scale-32.glblscale"));
    EXPECT_TRUE (folder().getChildFile ("LOUD.GLBLSCALE").existsAsFile());
    EXPECT_FALSE (folder().getChildFile ("LOUD.GLBLSCALE.glblscale").existsAsFile());
}

TEST_F (GlobalScalesPageTest, AFailedExportShowsUnableToCreateFileAndACancelledOneNothing)
{
    connectIdle();
    openScalesPage();
    const auto before = settings()->mruDirectory;
    ASSERT_TRUE (waitForShownNotes());
    prompts.clearShown();

    editor().exportOrImportGlobalScale (true); // cancelled
    EXPECT_EQ (settings()->mruDirectory, before);
    ASSERT_EQ (prompts.getShown().size(), 1u);

    // A plain file where the folder should be.
    const auto blocker = writeScaleFile ("blocker", "x");
    prompts.answerFile (blocker.getChildFile ("scale.glblscale"));
    editor().exportOrImportGlobalScale (true);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 3u);
    EXPECT_EQ (shown[2].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown[2].icon, UserPrompts::Icon::warning);
    EXPECT_EQ (shown[2].title, "Tarqon-Edit III");
    EXPECT_EQ (shown[2].text, "Unable to create file.");
    EXPECT_EQ (blocker.loadFileAsString(), "x");
}

TEST_F (GlobalScalesPageTest, ImportSetsTheShownNotesInOrderAndSkipsUnusableNumbers)
{
    connectIdle();
    openScalesPage();
    unit->clearLog();

    const auto f = writeScaleFile ("five.glblscale",
                                   "<?xml version=\"1.0\"?><Global-Scale version=\"1\" deviceId=\"3\" deviceMajor=\"1\">"
                                   "<param value=\"-12 dB\"/><PARAM value=\"abc\"/><param value=\"1e999\"/>"
                                   "<param value=\"99999999999\"/><param value=\"5\"/></Global-Scale>");
    prompts.answerFile (f);
    editor().exportOrImportGlobalScale (false);
    EXPECT_EQ (settings()->mruDirImport, folder().getFullPathName() + "/");
    EXPECT_EQ (prompts.getShown().size(), 1u);

    ASSERT_TRUE (waitForSets (3));
    runTicks (5);
    const auto sets = setsReceived();
    ASSERT_EQ (sets.size(), 3u);
    EXPECT_EQ (sets[0].paramId, firstNote);
    EXPECT_EQ (sets[0].value, -12.0f);
    EXPECT_EQ (sets[1].paramId, firstNote + 1u);
    EXPECT_EQ (sets[1].value, 0.0f);
    EXPECT_EQ (sets[2].paramId, firstNote + 4u);
    EXPECT_EQ (sets[2].value, 5.0f);
    for (const auto& s : sets)
    {
        EXPECT_EQ (s.effectId, global);
        EXPECT_EQ (s.command, 9u);
    }
    EXPECT_EQ (unitValue (firstNote), -12.0f);
    EXPECT_EQ (unitValue (firstNote + 4), 5.0f);
}

TEST_F (GlobalScalesPageTest, AScaleWhoseNotesWereNotReadIsNotExported)
{
    connectIdle();
    // The unit answers no value reads from here on: the page never learns
    // the notes of scale 5.
    unit->setSilentCommand (26, true);
    unit->setSilentCommand (27, true);
    setAtUnit (96, 4.0f);
    openScalesPage();
    cache (96, 4);
    editor().selectBlock (0, false);
    openScalesPage();
    runTicks (5);
    ASSERT_FALSE (editor().getShownScaleParamIds().empty());

    prompts.answerFile (folder().getChildFile ("unread.glblscale"));
    editor().exportOrImportGlobalScale (true);
    const auto shown = prompts.getShown();
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].kind, ScriptedUserPrompts::Kind::message);
    EXPECT_EQ (shown[0].icon, UserPrompts::Icon::warning);
    EXPECT_TRUE (shown[0].text.contains ("have not all been read from the unit yet"));
    EXPECT_FALSE (folder().getChildFile ("unread.glblscale").existsAsFile());
}

// A scale is the unit's, not its preset's: the page going with a preset
// change (the editor follows the grid to its block) leaves the scale the
// file was chosen for, and the file goes into it.
TEST_F (GlobalScalesPageTest, AnImportWhosePageWentWithAPresetChangeSetsTheScaleItWasChosenFor)
{
    connectIdle();
    openScalesPage();
    unit->clearLog();
    const auto f = writeScaleFile ("twelve.glblscale",
                                   "<?xml version=\"1.0\"?><Global-Scale version=\"1\" deviceId=\"3\" deviceMajor=\"1\">"
                                   "<param value=\"1\"/><param value=\"2\"/><param value=\"3\"/></Global-Scale>");

    // While the chooser is open the unit changes preset: the grid shows
    // its block again and the Scales page with its controls goes.
    testsupport::ActingPrompts acting (prompts);
    acting.actDuringNext (ScriptedUserPrompts::Kind::openFile, [&] {
        const int next = onUnit ([] (SimUnitState& s) { return s.getCurrentPreset() + 1; });
        onUnit ([next] (SimUnitState& s) { return s.changePreset (next); });
        EXPECT_TRUE (pollUntil ([&] { return editor().getEffectId() != global && controlFor (firstNote) == nullptr; }));
    });
    prompts.answerFile (f);
    editor().exportOrImportGlobalScale (false);
    EXPECT_TRUE (acting.hasActed());

    ASSERT_TRUE (waitForSets (3));
    runTicks (10);
    const auto sets = setsReceived();
    ASSERT_EQ (sets.size(), 3u);
    for (size_t k = 0; k < sets.size(); ++k)
    {
        EXPECT_EQ (sets[k].effectId, global);
        EXPECT_EQ (sets[k].paramId, firstNote + k);
        EXPECT_EQ (sets[k].value, (float) (k + 1));
    }
    EXPECT_FALSE (promptShownContaining ("nothing was changed.")) << promptTexts().joinIntoString ("|");
}

TEST_F (GlobalScalesPageTest, ImportFailuresShowTheirTextAndSendNothing)
{
    connectIdle();
    openScalesPage();
    unit->clearLog();

    const auto v2 = writeScaleFile ("v2.glblscale", "<Global-Scale version=\"2\"><param value=\"1\"/></Global-Scale>");
    const auto broken = writeScaleFile ("broken.glblscale", "<Global-Scale version=\"1\"><param");
    const auto missing = folder().getChildFile ("missing.glblscale");
    // Far larger than any scale file: refused unread, the limit named.
    const testsupport::ScopedSparseFile huge ("huge.glblscale", (juce::int64) 4 * 1024 * 1024 * 1024);
    const auto peakBefore = testsupport::peakAddressSpaceKiB();
    for (const auto& f : { v2, broken, missing, huge.getFile() })
    {
        prompts.clearShown();
        prompts.answerFile (f);
        editor().exportOrImportGlobalScale (false);
        const auto shown = prompts.getShown();
        ASSERT_EQ (shown.size(), 2u) << f.getFileName();
        EXPECT_EQ (shown[1].icon, UserPrompts::Icon::warning);
        EXPECT_EQ (shown[1].title, "Tarqon-Edit III");
        EXPECT_EQ (shown[1].text, f == v2                ? "Bad file version."
                                  : f == huge.getFile() ? "The file huge.glblscale is larger than 4 MB, larger than any "
                                                          "global scale file. It was not read."
                                                        : "Unable to open file.")
            << f.getFileName();
    }
    EXPECT_LT (testsupport::peakAddressSpaceKiB() - peakBefore, 64 * 1024);
    runTicks (10);
    EXPECT_TRUE (setsReceived().empty());
}
} // namespace apptest::globalscalespagetest

namespace apptest::globalscalespagetest
{
// Every Global page the rearrangement touched: the controls stay inside the
// parameter field and none covers another (a drop-down is wider than a
// column, so it takes two). Snapshots of the Scales page and of each
// rearranged page go to the test output.
TEST_F (GlobalScalesPageTest, TheGlobalPagesKeepTheirControlsApartWithinTenTabs)
{
    connectIdle();
    editor().selectBlock (global, false);

    // The output equalisers' pages show once the unit has told their types.
    juce::StringArray titles;
    const auto readTitles = [&] {
        titles.clear();
        for (int i = 0; i < EffectEditorContent::numPageTabs; ++i)
            if (auto* tab = editor().getPageTab (i); tab != nullptr && tab->isVisible())
                titles.add (tab->getText());
        return titles.size() == EffectEditorContent::numPageTabs;
    };
    ASSERT_TRUE (pollUntil (readTitles)) << titles.joinIntoString ("|");
    EXPECT_EQ (titles.joinIntoString ("|"),
               "Config|Tuner/IR|Output 1 EQ|Scales|Output 2 EQ|Output 3 EQ|Output 4 EQ|Inputs|Outputs|MIDI/Remote");

    for (int i = 0; i < titles.size(); ++i)
    {
        const auto& title = titles[i];
        if (title.startsWith ("Output "))
            continue;
        ASSERT_TRUE (editor().showPage (i));
        ASSERT_EQ (editor().getPage()->name, title);

        juce::Array<juce::Component*> shown;
        for (auto* control : editor().getControls())
            if (auto* c = dynamic_cast<juce::Component*> (control); c != nullptr && c->isVisible())
                shown.add (c);
        EXPECT_GT (shown.size(), 5) << title;
        for (int a = 0; a < shown.size(); ++a)
        {
            EXPECT_TRUE (editor().getParameterArea()->getLocalBounds().contains (shown[a]->getBounds()))
                << title << ": " << shown[a]->getName() << " " << shown[a]->getBounds().toString();
            for (int b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE (shown[a]->getBounds().intersects (shown[b]->getBounds()))
                    << title << ": " << shown[a]->getName() << " " << shown[a]->getBounds().toString() << " / "
                    << shown[b]->getName() << " " << shown[b]->getBounds().toString();
        }

        auto name = "global-page-" + title.toLowerCase().replaceCharacters ("/ ", "--");
        testsupport::takeSnapshot (editor(), name, testsupport::darkBackground);
    }
}
} // namespace apptest::globalscalespagetest

namespace apptest::globalscalespagetest
{
namespace
{
// The Scales page driven as a person drives it: its tab clicked, a scale
// chosen in the drop-down's menu, the note readouts following the choice
// through the page's own value refresh.
class GlobalScalesRoadTest : public EditRoadFixture
{
protected:
    static constexpr uint16_t scaleChoice = 96;

    void setOnUnit (uint16_t paramId, float value)
    {
        onUnit ([paramId, value] (SimUnitState& s) {
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (global, paramId, 9, bits, reading);
        });
    }

    // The Global block shown and its "Scales" tab clicked.
    void clickScalesTab()
    {
        editor().selectBlock (global, true);
        // The tabs are disabled while a job of the unit's runs (the block's
        // reading after the selection); a click then does nothing, for a
        // person as for the test. The reading also lays the block's pages
        // out anew, so the tab that read "Scales" before it may hold another
        // page after it: the tab is looked up again for each click, and
        // clicked again while its page does not show, as a person would.
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            QVLLabelComponent* tab = nullptr;
            ASSERT_TRUE (pollUntil ([&] {
                tab = editor().getPageTab (editor().findPageTabByText ("Scales"));
                return tab != nullptr && tab->isVisible() && tab->isEnabled();
            })) << "no Scales tab";
            input->click (*tab, tab->getLocalBounds().getCentre().toFloat());
            if (pollUntil ([&] { return editor().getPage() != nullptr && editor().getPage()->name == "Scales"; }, 2000))
                return;
        }
        FAIL() << "the Scales page did not show";
    }

    // The twelve note readouts are bound to the notes of the scale and show
    // the texts the unit reports for them.
    bool notesShowScale (int scale)
    {
        const auto notes = editor().getShownScaleValues();
        if (notes.size() != 12)
            return false;
        for (int k = 0; k < 12; ++k)
        {
            const auto paramId = (uint16_t) (firstNote + 12 * scale + k);
            if (notes[k]->getParamId() != paramId || notes[k]->getValueText() != fromUnit (global, paramId).displayText)
                return false;
        }
        return true;
    }

    int32_t lastSeenCount()
    {
        auto* item = editor().getWatchedBlocks().findItem ((int16_t) global);
        return item != nullptr ? item->lastCount : -2;
    }
};
} // namespace

TEST_F (GlobalScalesRoadTest, ChoosingAScaleRebindsTheNotesWhichThenShowTheUnitsValues)
{
    startConnectedWithInput();
    // The grid's first look at the unit selects a block: over before the
    // test selects its own.
    ASSERT_TRUE (pollUntil ([&] { return window().getContent()->getGrid()->isInSyncWithDevice(); }));
    // Scale 1's notes hold 1 ... 12 at the unit, scale 4's -1 ... -12.
    for (int k = 0; k < 12; ++k)
    {
        setOnUnit ((uint16_t) (firstNote + k), (float) (k + 1));
        setOnUnit ((uint16_t) (firstNote + 36 + k), (float) -(k + 1));
    }

    clickScalesTab();
    ASSERT_TRUE (pollUntil ([&] { return notesShowScale (0); }));
    const char* names[] = { "A", "A#/Bb", "B", "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab" };

    // Scale 3 (shown as "4") chosen from the drop-down's menu.
    auto* dropDown = dynamic_cast<QVLPaintedDropDown*> (controlFor (scaleChoice));
    ASSERT_NE (dropDown, nullptr);
    ASSERT_TRUE (pollUntil ([&] { return dropDown->getItemCount() == 32; }));
    int itemOfScale3 = -1;
    for (int i = 0; i < dropDown->getItemCount(); ++i)
        if (int id = -1; dropDown->getItemIdAt (i, id) && id == 3)
            itemOfScale3 = i;
    ASSERT_GE (itemOfScale3, 0);
    unit->clearLog();
    prompts.answerMenu (itemOfScale3 + 1);
    input->click (*dropDown->getValueLabel(), dropDown->getValueLabel()->getLocalBounds().getCentre().toFloat());
    ASSERT_TRUE (pollUntil ([&] { return ! setsOf (global, scaleChoice).empty(); }));
    EXPECT_EQ (setsOf (global, scaleChoice).back().valueAsFloat(), 3.0f);

    // The notes move to 938 ... 949 and read the unit's values there; their
    // names stay.
    ASSERT_TRUE (pollUntil ([&] { return notesShowScale (3); }));
    const auto notes = editor().getShownScaleValues();
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ (notes[k]->getParamId(), 938 + k);
        EXPECT_EQ (notes[k]->getParamName(), names[k]);
        EXPECT_NE (notes[k]->getValueText(), fromUnit (global, (uint16_t) (firstNote + k)).displayText);
    }

    // The same scale reported again binds nothing anew and asks for
    // nothing again.
    ASSERT_TRUE (pollUntil ([&] { return lastSeenCount() >= 0; }));
    const auto seen = lastSeenCount();
    editor().applyParamValue (nullptr, fromUnit (global, scaleChoice));
    EXPECT_EQ (lastSeenCount(), seen);
    EXPECT_TRUE (notesShowScale (3));

    // Scale 0 chosen at the unit's front panel: the page reads the block
    // again, and the notes go back to 902 ... 913 and are read again.
    unit->clearLog();
    setOnUnit (scaleChoice, 0.0f);
    ASSERT_TRUE (pollUntil ([&] {
        const auto shown = editor().getShownScaleValues();
        return ! shown.isEmpty() && shown[0]->getParamId() == firstNote;
    }));
    ASSERT_TRUE (pollUntil ([&] { return notesShowScale (0); }));
    const auto reads = testsupport::envelopesReceived (*unit, [] (const SimEnvelope& e) {
        return e.command == 26 && e.firstArg == global && e.secondArg >= firstNote && e.secondArg < firstNote + 12;
    });
    EXPECT_GE (reads.size(), 12u);
}

// Another scale chosen at the unit's front panel while the import's chooser
// is open: the page shows that scale's notes, the file was chosen for the
// other one, and nothing is set; the user is told once.
TEST_F (GlobalScalesRoadTest, AnImportWhoseScaleWasChosenAnewAtTheUnitSetsNothing)
{
    startConnectedWithInput();
    ASSERT_TRUE (pollUntil ([&] { return window().getContent()->getGrid()->isInSyncWithDevice(); }));
    clickScalesTab();
    ASSERT_FALSE (HasFatalFailure());
    ASSERT_TRUE (pollUntil ([&] { return notesShowScale (0); }));
    const auto f = root().getChildFile ("scales").getChildFile ("three.glblscale");
    f.getParentDirectory().createDirectory();
    ASSERT_TRUE (f.replaceWithText ("<?xml version=\"1.0\"?><Global-Scale version=\"1\" deviceId=\"3\" deviceMajor=\"1\">"
                                    "<param value=\"1\"/><param value=\"2\"/><param value=\"3\"/></Global-Scale>"));
    testsupport::ActingPrompts acting (prompts);
    acting.actDuringNext (ScriptedUserPrompts::Kind::openFile, [&] {
        setOnUnit (scaleChoice, 3.0f);
        EXPECT_TRUE (pollUntil ([&] {
            const auto shown = editor().getShownScaleValues();
            return ! shown.isEmpty() && shown[0]->getParamId() == firstNote + 36;
        }));
        waitIdle();
        unit->clearLog();
    });
    prompts.clearShown();
    prompts.answerFile (f);
    editor().exportOrImportGlobalScale (false);
    EXPECT_TRUE (acting.hasActed());
    runTicks (10);
    waitIdle();
    EXPECT_TRUE (setsOf (global, firstNote).empty());
    EXPECT_TRUE (setsOf (global, firstNote + 36).empty());
    EXPECT_EQ (promptsShownContaining ("nothing was changed."), 1) << promptTexts().joinIntoString ("|");
}
} // namespace apptest::globalscalespagetest

namespace apptest::globalscalespagetest
{
// The definitions read from the unit anew hold the named Global parameters
// (the scale choice, remote mute, the first scale note, the device name, the
// control switches' controller, on and off groups, the logo and its colour,
// the IR capture's noise), and each control switch's group finds the one
// definition of its first parameter. The scale choice then lists the unit's
// scales and shows the chosen one.
TEST_F (GlobalScalesPageTest, DefinitionsReadFromTheUnitGiveTheNamedGlobalControlsTheirTexts)
{
    connectIdle();
    ASSERT_TRUE (manager()->queueQueryAllParamDefinitions());
    waitIdle (240000);

    auto* effects = app->get().getEffectManager();
    for (const uint16_t id : { 96, 114, 902, 1334, 7034, 7058, 7082, 8368, 8369, 14649 })
        EXPECT_NE (effects->findParamDefinition (global, id), nullptr) << id;
    for (const auto& [id, first] : { std::pair<uint16_t, uint16_t> { 7035, 7034 }, { 7057, 7034 }, { 7060, 7058 },
                                    { 7081, 7058 }, { 7090, 7082 }, { 7105, 7082 } })
    {
        const auto definition = effects->findParamDefinition (global, id);
        ASSERT_NE (definition, nullptr) << id;
        EXPECT_EQ (definition->getParamId(), first) << id;
    }

    openScalesPage();
    auto* scale = dynamic_cast<QVLPaintedDropDown*> (controlFor (96));
    ASSERT_NE (scale, nullptr);
    EXPECT_GT (scale->getItemCount(), 1);
    ASSERT_TRUE (pollUntil ([&] {
        editor().processReplies();
        return scale->getValueText().isNotEmpty();
    }));
}
} // namespace apptest::globalscalespagetest
