#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace widgetwindowtest
{
// The input helper drives plain JUCE components the way the widget tests
// drive the toolkit's: these tests pin what the widget tests rely on.
namespace
{
struct RecordingComponent final : juce::Component
{
    RecordingComponent() { setWantsKeyboardFocus (true); }

    void mouseEnter (const juce::MouseEvent&) override { log.add ("enter"); }
    void mouseExit (const juce::MouseEvent&) override { log.add ("exit"); }
    void mouseMove (const juce::MouseEvent& e) override { log.add ("move " + e.position.toString()); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        log.add (juce::String ("down ") + (e.mods.isRightButtonDown() ? "right" : e.mods.isMiddleButtonDown() ? "middle" : "left")
                 + (e.mods.isShiftDown() ? "+shift" : "") + (e.mods.isCtrlDown() ? "+ctrl" : "")
                 + (e.mods.isAltDown() ? "+alt" : ""));
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        log.add ("up clicks " + juce::String (e.getNumberOfClicks()) + (isMouseOver() ? " over" : " outside"));
    }
    void mouseDrag (const juce::MouseEvent& e) override { log.add ("drag " + e.position.toString()); }
    void mouseDoubleClick (const juce::MouseEvent&) override { log.add ("double"); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel) override
    {
        log.add ("wheel " + juce::String (wheel.deltaY));
    }
    bool keyPressed (const juce::KeyPress& key) override
    {
        log.add ("key " + key.getTextDescription());
        return true;
    }

    juce::StringArray log;
};
}

TEST (WidgetWindow, MovesEnterMoveAndExitThroughThePeer)
{
    RecordingComponent c;
    c.setBounds (20, 20, 100, 40);
    testsupport::WidgetWindow window (c);

    window.moveTo (c, { 10.0f, 10.0f });
    EXPECT_TRUE (c.isMouseOver());
    window.moveTo (c, { 30.0f, 12.0f });
    window.moveAway();
    EXPECT_FALSE (c.isMouseOver());

    EXPECT_EQ (c.log, juce::StringArray ({ "enter", "move 10, 10", "move 30, 12", "exit" }));
}

TEST (WidgetWindow, PressesCarryTheirButtonAndModifiers)
{
    RecordingComponent c;
    c.setBounds (0, 0, 50, 50);
    testsupport::WidgetWindow window (c);

    window.click (c, { 5.0f, 5.0f });
    window.click (c, { 5.0f, 5.0f }, juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    window.click (c, { 5.0f, 5.0f },
                  juce::ModifierKeys::middleButtonModifier | juce::ModifierKeys::ctrlModifier
                      | juce::ModifierKeys::altModifier);

    c.log.removeString ("enter");
    c.log.removeString ("move 5, 5");
    EXPECT_EQ (c.log, juce::StringArray ({ "down left", "up clicks 1 over", "down right+shift", "up clicks 1 over",
                                           "down middle+ctrl+alt", "up clicks 1 over" }));
}

TEST (WidgetWindow, TwoClicksStayTwoClicksAndADoubleClickIsOne)
{
    RecordingComponent c;
    c.setBounds (0, 0, 50, 50);
    testsupport::WidgetWindow window (c);

    window.click (c, { 5.0f, 5.0f });
    window.click (c, { 5.0f, 5.0f });
    EXPECT_FALSE (c.log.contains ("double"));

    window.doubleClick (c, { 5.0f, 5.0f });
    EXPECT_TRUE (c.log.contains ("double"));
    EXPECT_TRUE (c.log.contains ("up clicks 2 over"));
}

TEST (WidgetWindow, DragsMoveWithTheButtonHeldAndReleaseOutside)
{
    RecordingComponent c;
    c.setBounds (0, 0, 100, 20);
    testsupport::WidgetWindow window (c);

    window.drag (c, { 10.0f, 10.0f }, { 90.0f, 30.0f }, 2);

    c.log.removeString ("enter");
    c.log.removeString ("move 10, 10");
    EXPECT_EQ (c.log, juce::StringArray ({ "down left", "drag 50, 20", "drag 90, 30", "up clicks 1 outside", "exit" }));
}

TEST (WidgetWindow, WheelAndKeysReachTheComponent)
{
    RecordingComponent c;
    c.setBounds (0, 0, 50, 50);
    testsupport::WidgetWindow window (c);

    window.wheel (c, { 5.0f, 5.0f }, 0.25f);
    EXPECT_TRUE (c.log.contains ("wheel 0.25"));

    c.grabKeyboardFocus();
    ASSERT_TRUE (c.hasKeyboardFocus (false));
    EXPECT_TRUE (window.pressKey (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE (c.log.contains ("key shift + cursor up"));
}

TEST (WidgetWindow, JuceButtonsAndEditorsWorkAsForAPerson)
{
    juce::TextButton button ("OK");
    button.setBounds (10, 10, 80, 24);
    juce::TextEditor editor;
    editor.setBounds (10, 44, 120, 24);

    testsupport::WidgetWindow window (140, 80);
    window.add (button);
    window.add (editor);

    int clicks = 0;
    button.onClick = [&] { ++clicks; };

    window.moveTo (button, { 40.0f, 12.0f });
    EXPECT_TRUE (button.isOver());
    window.click (button, { 40.0f, 12.0f });
    EXPECT_EQ (clicks, 1);

    window.click (editor, { 20.0f, 12.0f });
    ASSERT_TRUE (editor.hasKeyboardFocus (false));
    window.typeText ("Crunch");
    EXPECT_EQ (editor.getText(), "Crunch");

    window.moveAway();
    EXPECT_FALSE (button.isOver());
}

TEST (WidgetWindow, AWindowAsLargeAsTheEditorLiesAwayFromTheRealPointer)
{
    // The display's one real pointer stays where it is, and the virtual one
    // starts there: the window is placed so that neither lies over it, and
    // only the helper's events reach it.
    RecordingComponent c;
    c.setBounds (0, 0, 1280, 932);
    testsupport::WidgetWindow window (c);
    testsupport::pumpPending();

    const auto pointer = juce::Desktop::getMousePosition();
    EXPECT_FALSE (c.getScreenBounds().contains (pointer)) << pointer.toString() << " in " << c.getScreenBounds().toString();
    EXPECT_FALSE (c.isMouseOver());
    EXPECT_TRUE (c.log.isEmpty()) << c.log.joinIntoString (", ");

    window.moveTo (c, { 640.0f, 466.0f });
    EXPECT_TRUE (c.isMouseOver());
}

namespace
{
struct FileTarget final : juce::Component, juce::FileDragAndDropTarget
{
    bool isInterestedInFileDrag (const juce::StringArray& files) override { return ! files.isEmpty(); }
    void fileDragEnter (const juce::StringArray& files, int x, int y) override { log.add ("enter " + describe (files, x, y)); }
    void fileDragMove (const juce::StringArray& files, int x, int y) override { log.add ("move " + describe (files, x, y)); }
    void fileDragExit (const juce::StringArray&) override { log.add ("exit"); }
    void filesDropped (const juce::StringArray& files, int x, int y) override { log.add ("drop " + describe (files, x, y)); }

    static juce::String describe (const juce::StringArray& files, int x, int y)
    {
        return files.joinIntoString ("+") + " " + juce::String (x) + "," + juce::String (y);
    }

    juce::StringArray log;
};
}

TEST (WidgetWindow, FileDragsComeThroughThePeerAndTheDropIsPosted)
{
    FileTarget target;
    target.setBounds (20, 20, 100, 40);
    testsupport::WidgetWindow window (target);
    const juce::StringArray files { "/tmp/a.syx", "/tmp/b.syx" };

    EXPECT_TRUE (window.dragFilesOver (target, { 10.0f, 5.0f }, files));
    EXPECT_TRUE (window.dragFilesOver (target, { 12.0f, 6.0f }, files));
    EXPECT_FALSE (window.dragFilesAway (files));
    EXPECT_TRUE (window.dropFiles (target, { 30.0f, 8.0f }, files));
    const juce::String d = "/tmp/a.syx+/tmp/b.syx ";
    EXPECT_EQ (target.log.size(), 6);   // the drop itself is still on its way
    EXPECT_TRUE (testsupport::pumpUntil ([&] { return target.log.size() == 7; }));
    juce::StringArray expected;
    for (auto line : { "enter 10,5", "move 10,5", "move 12,6", "exit", "enter 30,8", "move 30,8", "drop 30,8" })
    {
        const juce::String text (line);
        expected.add (text == "exit" ? text : text.upToFirstOccurrenceOf (" ", true, false) + d
                                                  + text.fromFirstOccurrenceOf (" ", false, false));
    }
    EXPECT_EQ (target.log, expected);
}
} // namespace widgetwindowtest
