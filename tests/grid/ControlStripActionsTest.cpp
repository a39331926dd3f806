// What the control strip's controls do, in the running application against
// the simulated unit: the commands its buttons invoke, the preset, scene,
// name and tempo fields (and the keys that open them), tap tempo, scene
// stepping, the preset picker and the three menus, name masking, and how it
// follows the device operations.

#include "ControlStripFixture.h"

#include "widgets/SnapshotList.h"
#include "app/Tier3Application.h"
#include "device/engine/NamedOperations.h"
#include "editor/K3EffectEditorContent.h"
#include "support/Snapshot.h"
#include "widgets/QVLDrawableButton.h"

#include <set>

namespace striptest::controlstripactionstest
{
namespace
{
// Keeps what the strip invokes instead of carrying it out.
class RecordingTarget final : public Tier3CommandTarget
{
public:
    bool perform (const InvocationInfo& info) override
    {
        invoked.push_back ({ (int) info.commandID, info.invocationMethod });
        return true;
    }

    struct Invocation
    {
        int commandId;
        InvocationInfo::InvocationMethod method;
    };
    std::vector<Invocation> invoked;
};

// Every item id of a menu and of its submenus.
void collectIds (const juce::PopupMenu& menu, std::vector<int>& ids)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.subMenu != nullptr)
            collectIds (*item.subMenu, ids);
        else if (item.itemID != 0)
            ids.push_back (item.itemID);
    }
}

std::vector<int> menuIds (const juce::PopupMenu& menu)
{
    std::vector<int> ids;
    collectIds (menu, ids);
    return ids;
}

class ControlStripActionsTest : public ControlStripFixture
{
protected:
    void TearDown() override
    {
        if (app != nullptr && app->get().getMainWindow() != nullptr)
            strip().setCommandTarget (app->get().getCommandTarget());
        ControlStripFixture::TearDown();
    }

    // Connected and idle, the strip showing the preset, the main window
    // holding this process's (virtual) keyboard focus.
    void connectWithInput()
    {
        connectIdle();
        ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded && strip().areControlsEnabled(); }));
        input = std::make_unique<testsupport::WidgetWindow> (1, 1);
        focusMainWindow();
        runTicks (2);
    }

    // Types the text into the field's editor and commits it with Return.
    void enter (const char* fieldName, const juce::String& text)
    {
        auto* field = strip().getReadout (fieldName);
        ASSERT_NE (field, nullptr) << fieldName;
        field->showEditor();
        ASSERT_TRUE (field->isEditorOpen()) << fieldName;
        input->typeText (text);
        input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        // The editor closes, and commits, from the message loop.
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! field->isEditorOpen(); })) << fieldName;
    }

    void click (const char* name, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        auto& c = widget (name);
        ASSERT_TRUE (c.isEnabled()) << name;
        input->click (c, c.getLocalBounds().getCentre().toFloat(), mods);
    }

    int unitPreset()
    {
        return onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); });
    }

    int unitScene()
    {
        return onUnit ([] (SimUnitState& s) { return s.getCurrentScene(); });
    }

    int unitTempo()
    {
        return onUnit ([] (SimUnitState& s) {
            uint32_t index = 0;
            s.readParameterIndex (2, 32, index);
            return (int) index;
        });
    }

    // The unit's tempo set from its front panel.
    void setTempoOnUnit (int bpm)
    {
        onUnit ([bpm] (SimUnitState& s) {
            const float value = (float) bpm;
            uint32_t bits = 0;
            std::memcpy (&bits, &value, sizeof (bits));
            SimParamReading reading;
            return s.setParameter (2, 32, 9, bits, reading);
        });
        ASSERT_EQ (unitTempo(), bpm);
    }

    // Lets the message loop run without moving the program clock.
    void settle (int ticks = 6) { runTicks (ticks); }

    std::vector<int> invokedIds (const RecordingTarget& target) const
    {
        std::vector<int> ids;
        for (const auto& i : target.invoked)
            ids.push_back (i.commandId);
        return ids;
    }

    int menusShown() const
    {
        int n = 0;
        for (const auto& s : prompts.getShown())
            n += s.kind == ScriptedUserPrompts::Kind::menu ? 1 : 0;
        return n;
    }
};
}

//==============================================================================
TEST_F (ControlStripActionsTest, EachButtonInvokesItsCommandFromTheMenu)
{
    connectWithInput();
    RecordingTarget recording;
    strip().setCommandTarget (&recording);

    struct Case
    {
        const char* widget;
        int commandId;
    };
    const Case cases[] = {
        { "btnSnapshot", 1000 },    { "btnSave", 1118 },        { "btnTuner", 1301 },
        { "btnSetup", 2403 },       { "btnControllers", 2404 }, { "btnQuickBuild", 2405 },
        { "btnFootControl", 2406 }, { "btnSceneManager", 2407 }, { "btnBlockInfo", 2512 },
        { "btnPerPresetPk", 2513 }, { "btnPerform", 2514 },     { "btnSetlists", 2547 },
        { "btnPresetUp", 1123 },    { "btnPresetDown", 1124 },  { "btnPresetPicker", 1117 },
        { "labelLogo", 2301 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.widget);
        recording.invoked.clear();
        click (c.widget);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! recording.invoked.empty(); })) << c.widget;
        settle (2);
        ASSERT_EQ (recording.invoked.size(), 1u);
        EXPECT_EQ (recording.invoked[0].commandId, c.commandId);
        EXPECT_EQ (recording.invoked[0].method, juce::ApplicationCommandTarget::InvocationInfo::fromMenu);
    }

    for (int i = 0; i < 8; ++i)
    {
        recording.invoked.clear();
        auto* button = strip().getSceneButton (i);
        input->click (*button, button->getLocalBounds().getCentre().toFloat());
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! recording.invoked.empty(); })) << i;
        EXPECT_EQ (invokedIds (recording), (std::vector<int> { 1109 + i }));
    }
    EXPECT_EQ (menusShown(), 0);
}

TEST_F (ControlStripActionsTest, TheSaveButtonsRightPressShowsTheSaveMenuAndItsClickSaves)
{
    connectWithInput();
    RecordingTarget recording;
    strip().setCommandTarget (&recording);
    prompts.clearShown();

    click ("btnSave", juce::ModifierKeys::rightButtonModifier);
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return menusShown() == 1; }));
    EXPECT_EQ (menuIds (prompts.getLastMenu()), (std::vector<int> { 1119, 1102 }));
    EXPECT_EQ (prompts.getLastMenuOptions().getTargetComponent(), &widget ("btnSave"));
    settle();
    EXPECT_TRUE (recording.invoked.empty());

    click ("btnSave");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! recording.invoked.empty(); }));
    EXPECT_EQ (invokedIds (recording), (std::vector<int> { 1118 }));
    EXPECT_EQ (menusShown(), 1);
}

TEST_F (ControlStripActionsTest, TheSceneAndSnapshotMenusOfferTheirCommandsAndASnapshotLoads)
{
    connectWithInput();
    RecordingTarget recording;
    strip().setCommandTarget (&recording);

    click ("btnScenePicker");
    ASSERT_EQ (menusShown(), 1);
    const std::vector<int> sceneIds { 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1611, 2480, 2481, 2482, 2483,
                                      2484, 2485, 2486, 2487, 2488, 2489, 1603, 1604, 1605, 1606, 1607, 1608, 1609,
                                      1610, 2407 };
    EXPECT_EQ (menuIds (prompts.getLastMenu()), sceneIds);
    // The scene commands are command items named by the command table.
    const auto sceneMenu = prompts.getLastMenu();
    juce::PopupMenu::MenuItemIterator first (sceneMenu);
    ASSERT_TRUE (first.next());
    EXPECT_TRUE (first.getItem().text.startsWith ("Scene 1")) << first.getItem().text;
    EXPECT_NE (first.getItem().commandManager, nullptr);

    // The snapshot menu lists the snapshots after its two commands; choosing
    // one loads it by its index.
    auto* list = app->get().getSnapshotList();
    list->addFirst ("older", root().getChildFile ("older.syx").getFullPathName());
    list->addFirst ("newer", root().getChildFile ("newer.syx").getFullPathName());
    prompts.answerMenu ((1 << 16) | 2003);
    click ("labelSnapshotArrow");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return menusShown() == 2; }));
    EXPECT_EQ (menuIds (prompts.getLastMenu()), (std::vector<int> { 1900, 1901, 2003, (1 << 16) | 2003 }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! recording.invoked.empty(); }));
    EXPECT_EQ (invokedIds (recording), (std::vector<int> { (1 << 16) | 2003 }));

    // A command item chosen is the command manager's to perform, not the
    // strip's.
    recording.invoked.clear();
    prompts.answerMenu (1901);
    click ("labelSnapshotArrow");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return menusShown() == 3; }));
    settle();
    EXPECT_TRUE (recording.invoked.empty());
}

TEST_F (ControlStripActionsTest, CtrlOnThePresetPickerOffersTheRecentPresets)
{
    connectWithInput();
    RecordingTarget recording;
    strip().setCommandTarget (&recording);

    // An empty list: no menu at all.
    manager()->clearRecentPresets();
    prompts.clearShown();
    click ("btnPresetPicker", juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    settle();
    EXPECT_EQ (menusShown(), 0);
    EXPECT_TRUE (recording.invoked.empty());

    // Two recent presets: choosing one changes to it.
    manager()->loadRecentPresets ("9,3,");
    const int before = unitPreset();
    ASSERT_NE (before, 3);
    prompts.answerMenu ((3 << 16) | 2545);
    click ("btnPresetPicker", juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    ASSERT_EQ (menusShown(), 1);
    EXPECT_EQ (prompts.getLastMenuOptions().getTargetComponent(), &widget ("btnPresetPicker"));
    EXPECT_TRUE (stripUntil ([&] { return unitPreset() == 3; }));

    // "Clear" empties the list.
    waitIdle();
    prompts.answerMenu (2546);
    click ("btnPresetPicker", juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (menusShown(), 2);
    EXPECT_EQ (manager()->getNumRecentPresets(), 0);
    EXPECT_TRUE (recording.invoked.empty());
}

//==============================================================================
TEST_F (ControlStripActionsTest, ThePresetNumberFieldChangesPresetLessTheOffsetAskingWhenEdited)
{
    makeUnit();
    connectIdleWithDisplayOffset (1);
    ASSERT_TRUE (stripUntil ([&] { return strip().getPresetCopy().loaded && strip().areControlsEnabled(); }));
    input = std::make_unique<testsupport::WidgetWindow> (1, 1);
    focusMainWindow();
    runTicks (2);

    enter ("editPresetNumber", "12");
    ASSERT_TRUE (stripUntil ([&] { return unitPreset() == 11; })) << unitPreset();
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editPresetNumber") == "012"; })) << fieldText ("editPresetNumber");
    waitIdle();

    // The preset is edited: a No to the question changes nothing.
    settings()->promptEdited = true;
    onUnit ([] (SimUnitState& s) { s.setPresetName ("Edited here"); return 0; });
    ASSERT_TRUE (stripUntil ([&] { return managerSeesEdited(); }));
    waitIdle();
    prompts.clearShown();
    prompts.answerOkCancel (false);
    enter ("editPresetNumber", "20");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! prompts.getShown().empty(); }));
    EXPECT_EQ (prompts.getShown()[0].kind, ScriptedUserPrompts::Kind::okCancel);
    EXPECT_EQ (prompts.getShown()[0].text, "The current preset is edited.\nDo you want to change preset?");
    for (int i = 0; i < 5; ++i)
    {
        clock.advance (200);
        runTicks (2);
    }
    EXPECT_EQ (unitPreset(), 11);
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());

    // A Yes goes on; a number below the offset gives preset 0.
    prompts.answerOkCancel (true);
    enter ("editPresetNumber", "0");
    EXPECT_TRUE (stripUntil ([&] { return unitPreset() == 0; })) << unitPreset();
}

TEST_F (ControlStripActionsTest, TheSceneNumberFieldTakesTheDigitsOneToEight)
{
    connectWithInput();
    struct Case
    {
        const char* typed;
        int scene;   // -1: refused
    };
    const Case cases[] = { { "S3", 2 }, { "s03", 2 }, { "3", 2 }, { "S8", 7 }, { "S0", -1 }, { "S9", -1 }, { "12", -1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        ASSERT_TRUE (unit->changeScene (0));
        ASSERT_TRUE (stripUntil ([&] { return fieldText ("editSceneNumber") == "S01"; }));
        waitIdle();
        unit->clearLog();
        enter ("editSceneNumber", c.typed);
        if (c.scene >= 0)
        {
            EXPECT_TRUE (stripUntil ([&] { return unitScene() == c.scene; })) << unitScene();
            EXPECT_TRUE (stripUntil ([&] {
                return fieldText ("editSceneNumber") == juce::String::formatted ("S%02d", c.scene + 1);
            }));
        }
        else
        {
            // The field shows the current scene again at once.
            EXPECT_EQ (fieldText ("editSceneNumber"), "S01");
            settle();
            EXPECT_EQ (unitScene(), 0);
            EXPECT_TRUE (manager()->getRunQueue().isEmpty());
        }
    }

    EXPECT_EQ (ControlUnitContent::parseSceneNumber (""), -1);
    EXPECT_EQ (ControlUnitContent::parseSceneNumber ("S00000000000000000001"), 0);
    EXPECT_EQ (ControlUnitContent::parseSceneNumber ("99999999999999999999"), -1);
}

TEST_F (ControlStripActionsTest, SceneStepsWrapAndNeedALoadedPreset)
{
    connectWithInput();
    ASSERT_TRUE (unit->changeScene (0));
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editSceneNumber") == "S01"; }));
    waitIdle();

    input->click (widget ("btnSceneDown"), { 5.0f, 5.0f });
    EXPECT_TRUE (stripUntil ([&] { return unitScene() == 7 && fieldText ("editSceneNumber") == "S08"; }));
    waitIdle();
    input->click (widget ("btnSceneUp"), { 5.0f, 5.0f });
    EXPECT_TRUE (stripUntil ([&] { return unitScene() == 0 && fieldText ("editSceneNumber") == "S01"; }));
    waitIdle();
    input->click (widget ("btnSceneUp"), { 5.0f, 5.0f });
    EXPECT_TRUE (stripUntil ([&] { return unitScene() == 1; }));
    waitIdle();

    // Without a preset (the unit gone) neither does anything.
    unit->unplug();
    ASSERT_TRUE (stripUntil ([&] { return ! window().isConnected(); }));
    ASSERT_FALSE (strip().getPresetCopy().loaded);
    strip().nextScene();
    strip().previousScene();
        EXPECT_TRUE (manager()->getRunQueue().isEmpty());
}

TEST_F (ControlStripActionsTest, TheNameFieldsRenameThePresetAndTheSceneAndTheTempoFieldSetsTheTempo)
{
    connectWithInput();
    ASSERT_TRUE (unit->changeScene (2));
    ASSERT_TRUE (stripUntil ([&] { return fieldText ("editSceneNumber") == "S03"; }));
    waitIdle();

    enter ("editPresetName", "Glass Chorus");
    EXPECT_TRUE (stripUntil ([&] {
        return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().name; }).trimEnd() == "Glass Chorus";
    }));
    waitIdle();
    enter ("editSceneName", "Bridge");
    EXPECT_TRUE (stripUntil ([&] {
        return onUnit ([] (SimUnitState& s) { return s.getEditBuffer().sceneNames[2]; }).trimEnd() == "Bridge";
    }));
    EXPECT_TRUE (stripUntil ([&] { return fieldText ("editPresetName") == "Glass Chorus" && fieldText ("editSceneName") == "Bridge"; }));

    // The tempo goes to the unit, and the field shows what the unit reads back.
    waitIdle();
    setTempoOnUnit (100);
    enter ("editTempo", "97");
    EXPECT_TRUE (stripUntil ([&] { return unitTempo() == 97; })) << unitTempo();
    const auto shown = onUnit ([] (SimUnitState& s) {
        SimParamReading reading;
        s.readParameter (2, 32, reading);
        return reading.text;
    }).toUpperCase();
    EXPECT_TRUE (shown.contains ("97"));
    EXPECT_TRUE (stripUntil ([&] { return fieldText ("editTempo") == shown; })) << fieldText ("editTempo");
}

// A name typed while the unit moves to another preset or scene belonged to
// the one shown when the typing began: it is dropped, Return or not.
TEST_F (ControlStripActionsTest, ANameBeingTypedWhenTheUnitChangesPresetOrSceneIsDropped)
{
    connectWithInput();
    const juce::String typed ("Typed Away");
    const auto unitNames = [&] {
        return onUnit ([] (SimUnitState& s) {
            juce::StringArray names { s.getEditBuffer().name.trimEnd() };
            for (const auto& scene : s.getEditBuffer().sceneNames)
                names.add (scene.trimEnd());
            return names;
        });
    };
    for (const bool presetChanges : { true, false })
    {
        SCOPED_TRACE (presetChanges ? "preset" : "scene");
        waitIdle();
        auto* field = strip().getReadout (presetChanges ? "editPresetName" : "editSceneName");
        ASSERT_NE (field, nullptr);
        field->showEditor();
        ASSERT_TRUE (field->isEditorOpen());
        input->typeText (typed);

        const int preset = unitPreset(), scene = unitScene();
        if (presetChanges)
            ASSERT_TRUE (unit->changePreset (preset + 1));
        else
            ASSERT_TRUE (unit->changeScene ((scene + 1) % 8));
        ASSERT_TRUE (stripUntil ([&] {
            return presetChanges ? strip().getPresetCopy().getPresetNumber() == preset + 1
                                 : strip().getPresetCopy().getScene() == (scene + 1) % 8;
        }));
        settle();
        if (field->isEditorOpen())
            input->pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        testsupport::pumpUntil ([&] { return ! field->isEditorOpen(); });
        settle();
        waitIdle();
        EXPECT_FALSE (field->isEditorOpen());
        EXPECT_FALSE (unitNames().contains (typed)) << unitNames().joinIntoString ("|");
    }
}

//==============================================================================
TEST_F (ControlStripActionsTest, TwoTapsSetTheTempoOnceAndTheThirdStartsANewPair)
{
    connectWithInput();
    setTempoOnUnit (77);
    waitIdle();

    const auto tap = [&] {
        prompts.clearShown();
        auto& button = widget ("btnTap");
        const bool armed = strip().isTapArmed();
        input->click (button, button.getLocalBounds().getCentre().toFloat());
        // The click arrives as a posted change message; the clock stands.
        return testsupport::pumpUntil ([&] { return strip().isTapArmed() != armed; }, 2000);
    };

    // 0, 500 and 1000 ms: 120 from the first pair, the third arms again.
    ASSERT_TRUE (tap());
    EXPECT_TRUE (strip().isTapArmed());
    clock.advance (500);
    ASSERT_TRUE (tap());
    EXPECT_FALSE (strip().isTapArmed());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return unitTempo() == 120; })) << unitTempo();
    clock.advance (500);
    ASSERT_TRUE (tap());
    EXPECT_TRUE (strip().isTapArmed());
    settle();
    EXPECT_EQ (unitTempo(), 120);

    // A fourth tap 250 ms later completes the new pair.
    clock.advance (250);
    ASSERT_TRUE (tap());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return unitTempo() == 240; })) << unitTempo();
}

TEST_F (ControlStripActionsTest, SlowTapsNeverSetATempoAndABouncedTapKeepsThePair)
{
    connectWithInput();
    setTempoOnUnit (77);
    waitIdle();

    // 2500 ms apart: each tap re-arms with its own time.
    auto& button = widget ("btnTap");
    const auto press = [&] { input->click (button, button.getLocalBounds().getCentre().toFloat()); };
    for (int i = 0; i < 4; ++i)
    {
        press();
        settle (3);
        EXPECT_TRUE (strip().isTapArmed()) << i;
        clock.advance (2500);
    }
    settle();
    EXPECT_EQ (unitTempo(), 77);
    EXPECT_TRUE (manager()->getRunQueue().isEmpty());

    // Two taps in the same millisecond (a bouncing button) set no tempo of
    // 0 and leave the pair open: the next tap 600 ms on completes it.
    strip().tapTempo();
    strip().tapTempo();
    EXPECT_TRUE (strip().isTapArmed());
    settle();
    EXPECT_EQ (unitTempo(), 77);
    clock.advance (600);
    strip().tapTempo();
    EXPECT_FALSE (strip().isTapArmed());
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return unitTempo() == 100; })) << unitTempo();
}

//==============================================================================
TEST_F (ControlStripActionsTest, MaskingDimsTheNamesFromTheTenthCharacterAndOffRestoresThem)
{
    connectWithInput();
    const juce::String longName ("ABCDEFGHIJKLMNOPQRST");
    onUnit ([&] (SimUnitState& s) {
        s.setPresetName (longName);
        return s.setSceneName (s.getCurrentScene(), longName);
    });
    ASSERT_TRUE (stripUntil ([&] {
        return fieldText ("editPresetName") == longName && fieldText ("editSceneName") == longName;
    })) << fieldText ("editPresetName");

    // The block editor's header shows the same names.
    auto* editor = window().getContent()->getEffectEditor();
    ASSERT_NE (editor, nullptr);
    auto* headerName = editor->getPresetNameLabel();
    auto* headerScene = editor->getSceneNameLabel (0);
    ASSERT_NE (headerName, nullptr);
    ASSERT_NE (headerScene, nullptr);
    headerName->setText (longName, juce::dontSendNotification);
    headerScene->setText (longName, juce::dontSendNotification);

    // The brightest pixel, over black, among the first characters (x below
    // leftEnd) and among the last ones (x from rightStart on).
    const auto brightness = [] (juce::Component& c, int leftEnd, int rightStart) {
        const auto image = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
        float left = 0.0f, right = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const auto b = pixel.getBrightness() * pixel.getFloatAlpha();
                if (x < leftEnd)
                    left = juce::jmax (left, b);
                else if (x >= rightStart)
                    right = juce::jmax (right, b);
            }
        return std::make_pair (left, right);
    };
    // A field squeezes the name into its width; a label shows it at its
    // font's width from the left.
    struct Name
    {
        juce::Component* widget;
        int leftEnd, rightStart;
        std::pair<float, float> plain;
    };
    std::vector<Name> names;
    for (auto* fieldName : { "editPresetName", "editSceneName" })
    {
        auto* field = strip().getReadout (fieldName);
        names.push_back ({ field, field->getWidth() / 4, field->getWidth() * 3 / 4, {} });
    }
    for (auto* label : { headerName, headerScene })
    {
        const int textWidth = (int) label->getFont().getStringWidthFloat (longName);
        ASSERT_LT (textWidth, label->getWidth());
        names.push_back ({ label, textWidth * 3 / 10, textWidth * 7 / 10, {} });
    }
    for (auto& n : names)
    {
        n.plain = brightness (*n.widget, n.leftEnd, n.rightStart);
        ASSERT_GT (n.plain.second, 0.5f) << n.widget->getName();
    }

    click ("btnPkMasking");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return strip().isNameMaskingOn(); }));
    testsupport::takeSnapshot (strip(), "control-strip-masked-names");
    testsupport::takeSnapshot (*headerName, "editor-header-masked-preset-name", testsupport::darkBackground);
    for (const auto& n : names)
    {
        // The first ten characters keep their colour, the others are dimmed.
        const auto masked = brightness (*n.widget, n.leftEnd, n.rightStart);
        EXPECT_NEAR (masked.first, n.plain.first, 0.02f) << n.widget->getName();
        EXPECT_LT (masked.second, n.plain.second * 0.8f) << n.widget->getName();
    }

    click ("btnPkMasking");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! strip().isNameMaskingOn(); }));
    for (const auto& n : names)
        EXPECT_NEAR (brightness (*n.widget, n.leftEnd, n.rightStart).second, n.plain.second, 0.02f)
            << n.widget->getName();
}

//==============================================================================
TEST_F (ControlStripActionsTest, TheStripFollowsTheOperationsBeginAndEndEvents)
{
    connectWithInput();
    auto& strip_ = strip();

    const auto post = [&] (int32_t code) {
        manager()->postEvent (code, 0, 0);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! manager()->hasPendingEvent(); }));
        testsupport::pumpPending();
    };

    for (int32_t begin : { 3, 7, 9, 15, 19, 21, 33, 35, 37, 39, 41, 43, 45, 47, 49, 55, 65, 115 })
    {
        strip_.setControlsEnabled (true);
        post (begin);
        EXPECT_FALSE (strip_.areControlsEnabled()) << begin;
        EXPECT_FALSE (widget ("btnTuner").isEnabled()) << begin;
    }
    // (4 and 8 restart the connection in the main window; connecting shows
    // them.)
    // (1: an operation failed or was aborted, and its end never comes.)
    for (int32_t end : { 1, 10, 16, 20, 22, 40, 46, 50, 66, 116 })
    {
        strip_.setControlsEnabled (false);
        post (end);
        EXPECT_TRUE (strip_.areControlsEnabled()) << end;
    }
    // Events of no interest change nothing.
    for (int32_t other : { 5, 11, 12, 99 })
    {
        strip_.setControlsEnabled (false);
        post (other);
        EXPECT_FALSE (strip_.areControlsEnabled()) << other;
    }

    // 44 and 56 drop the preset copy: the next refresh takes everything
    // anew, asking the unit about the amps and the tempo at once.
    for (int32_t end : { 44, 56 })
    {
        ASSERT_TRUE (stripUntil ([&] { return strip_.getPresetCopy().loaded && strip_.getPresetCopy().amps[0].cell >= 0; }))
            << end;
        waitIdle();
        runTicks (3);
        unit->clearLog();
        strip_.setControlsEnabled (false);
        post (end);
        EXPECT_TRUE (strip_.areControlsEnabled()) << end;
        EXPECT_TRUE (testsupport::pumpUntil ([&] { return countRequests (86, 58) > 0 && countRequests (0, 2) > 0; }))
            << end;
    }

    // 34: "Preset saved." at the save button.
    strip_.setControlsEnabled (false);
    post (34);
    EXPECT_TRUE (strip_.areControlsEnabled());
    EXPECT_EQ (strip_.getLastBubble().text, "Preset saved.");
    EXPECT_EQ (strip_.getLastBubble().target, &widget ("btnSave"));

    // 48: enabled again; the application has no bundle export dialog.
    strip_.setControlsEnabled (false);
    post (48);
    EXPECT_TRUE (strip_.areControlsEnabled());
}

TEST_F (ControlStripActionsTest, PausingCommunicationDisablesTheStripAndResumingEnablesIt)
{
    connectWithInput();
    ASSERT_TRUE (strip().areControlsEnabled());
    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return transport()->isCommunicationPaused(); }));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! strip().areControlsEnabled(); }));
    EXPECT_FALSE (widget ("btnTuner").isEnabled());
    window().requestPauseToggle();
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! transport()->isCommunicationPaused(); }));
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return strip().areControlsEnabled(); }));
}
}

//==============================================================================
// The strip's fields from the keyboard and the command manager.

namespace striptest::controlstripactionstest
{
TEST_F (ControlStripActionsTest, F2CtrlGCtrlF2AndChangeSceneOpenTheFieldEditorsButNotOverAModalPanel)
{
    connectWithInput();
    prompts.clearShown();
    auto& commands = app->get().getCommandManager();
    const auto ctrl = juce::ModifierKeys::ctrlModifier;

    struct Case
    {
        int commandId;
        juce::KeyPress key;   // none: invoked through the command manager
        const char* field;
    };
    const Case cases[] = {
        { 1108, juce::KeyPress (juce::KeyPress::F2Key), "editPresetName" },
        { 1122, juce::KeyPress ('G', ctrl, 0), "editPresetNumber" },
        { 2401, juce::KeyPress (juce::KeyPress::F2Key, ctrl, 0), "editSceneName" },
        { 2402, juce::KeyPress(), "editSceneNumber" },
    };
    const auto invoke = [&] (int commandId) {
        juce::ApplicationCommandTarget::InvocationInfo info (commandId);
        info.invocationMethod = juce::ApplicationCommandTarget::InvocationInfo::direct;
        return commands.invoke (info, false);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.commandId);
        auto* field = strip().getReadout (c.field);
        ASSERT_NE (field, nullptr);
        focusMainWindow();
        const bool taken = c.key.isValid() ? input->pressKey (c.key) : invoke (c.commandId);
        EXPECT_TRUE (taken);
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return field->isEditorOpen(); }));
        // Other fields stay closed; Escape closes this one again.
        for (const auto& other : cases)
        {
            if (other.field != c.field)
            {
                EXPECT_FALSE (strip().getReadout (other.field)->isEditorOpen()) << other.field;
            }
        }
        input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! field->isEditorOpen(); }));
    }
    // No "Coming soon." box.
    EXPECT_TRUE (prompts.getShown().empty());

    // The preset list open over the window: neither the keys nor the
    // commands, however invoked, open a field.
    focusMainWindow();
    input->pressKey (juce::KeyPress ('P', {}, 0));
    ASSERT_TRUE (stripUntil ([&] { return window().getContent()->getOpenDialog() != nullptr; }));
    for (const auto& c : cases)
    {
        if (c.key.isValid())
            input->pressKey (c.key);
        EXPECT_FALSE (invoke (c.commandId)) << c.commandId;
        target().performFromMenu (c.commandId);
    }
    runTicks (2);
    for (const auto& c : cases)
        EXPECT_FALSE (strip().getReadout (c.field)->isEditorOpen()) << c.field;
    EXPECT_TRUE (prompts.getShown().empty());
}

TEST_F (ControlStripActionsTest, CtrlSStoresNothingWhileThePresetNameIsTypedAndStoresOnceItIsNot)
{
    connectWithInput();
    const int preset = onUnit ([] (SimUnitState& s) { return s.getCurrentPreset(); });
    const auto storedName = [&] {
        return onUnit ([preset] (SimUnitState& s) { return s.getStoredPresetName (preset); });
    };
    const auto stored = storedName();
    // The preset edited at the unit: its name there differs from the stored one.
    onUnit ([] (SimUnitState& s) {
        s.setPresetName ("Edited At Unit");
        return 0;
    });
    ASSERT_TRUE (stripUntil ([&] { return managerSeesEdited(); }));
    ASSERT_NE (stored, "Edited At Unit");
    waitIdle();

    // F2, a name half typed, Ctrl+S: the key goes past the field to the
    // window's commands, which store nothing.
    focusMainWindow();
    ASSERT_TRUE (input->pressKey (juce::KeyPress (juce::KeyPress::F2Key)));
    auto* field = strip().getReadout ("editPresetName");
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return field->isEditorOpen(); }));
    input->typeText ("Half Typ");
    input->pressKey (juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_FALSE (manager()->getOperation (OperationId::savePreset).isRunning());
    settle (10);
    EXPECT_TRUE (field->isEditorOpen());
    EXPECT_EQ (storedName(), stored);
    EXPECT_TRUE (onUnit ([] (SimUnitState& s) { return s.isEdited(); }));

    // Escape drops the typed name; Ctrl+S then stores the preset.
    input->pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (testsupport::pumpUntil ([&] { return ! field->isEditorOpen(); }));
    focusMainWindow();
    input->pressKey (juce::KeyPress ('S', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_TRUE (stripUntil ([&] { return storedName() == "Edited At Unit"; })) << storedName();
}
}
