#include <gtest/gtest.h>

#include "GridCellFixture.h"
#include "controls/JackComponent.h"
#include "support/Snapshot.h"
#include "support/WidgetWindow.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace jackcomponenttest
{
namespace
{
JackProperties shippedJack (const char* name)
{
    JackProperties p;
    readJackProperties (&widgettest::shippedSkin(), widgettest::shippedWidget ("GridUnitSkin", name), p);
    return p;
}

// A cell with its two jacks, as the grid places them.
struct CellWithJacks
{
    CellWithJacks()
        : cell (2, 4, { 30, 10, 55, 41 }, &skin.depot), input (&cell, true), output (&cell, false)
    {
        skin.apply (cell);
        cell.setListener (&listener);
        const auto in = shippedJack ("jackInput"), out = shippedJack ("jackOutput");
        input.readSkin (in);
        output.readSkin (out);
        input.setBounds (30 - in.jackWidth + 1, 10 + 41 / 2 - in.jackHeight / 2 - 1, in.jackWidth, in.jackHeight);
        output.setBounds (30 + 55 - 1, input.getY(), out.jackWidth, out.jackHeight);
        panel.setSize (120, 60);
        panel.addAndMakeVisible (cell);
        panel.addAndMakeVisible (input);
        panel.addAndMakeVisible (output);
    }

    gridtest::ShippedGridSkin skin;
    gridtest::RecordingListener listener;
    K3BlockComponent cell;
    JackComponent input, output;
    juce::Component panel;
};
}

TEST (JackComponent, ReadsTheShippedSkin)
{
    const auto p = shippedJack ("jackInput");
    EXPECT_EQ (p.jackWidth, 16);
    EXPECT_EQ (p.jackHeight, 15);
    EXPECT_NE (p.image, nullptr);
    EXPECT_NE (p.makeCableImage, nullptr);
    EXPECT_NE (p.breakCableImage, nullptr);
    EXPECT_EQ (p.tooltipMakeCable, "Click to connect.");
    EXPECT_EQ (p.tooltipBreakCable, "Click to disconnect.");
    EXPECT_FALSE (p.tooltipNormal.isEmpty());
    EXPECT_FALSE (p.tooltipSelected.isEmpty());
    EXPECT_EQ (p.overToggledColour, juce::Colour (0xff4fa3ff));

    // Absent attributes: colours and images kept, texts and sizes reset.
    JackProperties kept = p;
    readJackProperties (&widgettest::shippedSkin(), widgettest::widgetElement ("").get(), kept);
    EXPECT_EQ (kept.image, p.image);
    EXPECT_EQ (kept.overToggledColour, p.overToggledColour);
    EXPECT_EQ (kept.jackWidth, 0);
    EXPECT_TRUE (kept.tooltipNormal.isEmpty());
}

TEST (JackComponent, MarksChooseImageColourAndTooltip)
{
    CellWithJacks c;
    const auto p = shippedJack ("jackInput");
    juce::Colour colour;

    // At rest and unmarked: invisible.
    EXPECT_EQ (c.input.getImageChoice (false, false, colour), 0);
    EXPECT_EQ (colour, juce::Colours::transparentBlack);
    EXPECT_EQ (c.input.getTooltip(), p.tooltipNormal);

    c.input.setShownMark (true);
    EXPECT_EQ (c.input.getImageChoice (false, false, colour), 1);
    EXPECT_EQ (colour, p.normalColour);

    c.input.setTargetMark (true);
    EXPECT_EQ (c.input.getImageChoice (false, false, colour), 2);
    EXPECT_EQ (colour, p.makeCableColour);
    c.input.setConnectedMark (true);
    EXPECT_EQ (c.input.getImageChoice (false, false, colour), 3);
    EXPECT_EQ (colour, p.breakCableColour);
    EXPECT_EQ (c.input.getImageChoice (true, false, colour), 3);
    EXPECT_EQ (colour, p.overToggledColour);

    c.input.setTargetMark (false);
    c.input.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (c.input.getImageChoice (false, false, colour), 1);
    EXPECT_EQ (colour, p.toggledColour);

    // Tooltips as the pointer enters.
    testsupport::WidgetWindow window (c.panel);
    window.moveTo (c.input, { 8, 7 });
    EXPECT_EQ (c.input.getTooltip(), p.tooltipSelected);
    window.moveAway();
    c.input.setToggleState (false, juce::dontSendNotification);
    c.input.setTargetMark (true);
    window.moveTo (c.input, { 8, 7 });
    EXPECT_EQ (c.input.getTooltip(), p.tooltipBreakCable);
    window.moveAway();
    c.input.setConnectedMark (false);
    window.moveTo (c.input, { 8, 7 });
    EXPECT_EQ (c.input.getTooltip(), p.tooltipMakeCable);
    window.moveAway();
    c.input.setTargetMark (false);
    window.moveTo (c.input, { 8, 7 });
    EXPECT_EQ (c.input.getTooltip(), p.tooltipNormal);
}

TEST (JackComponent, LeavingKeepsTheCellMarkedWhileOneOfItsJacksIsATarget)
{
    CellWithJacks c;
    testsupport::WidgetWindow window (c.panel);

    window.moveTo (c.output, { 8, 7 });
    EXPECT_TRUE (c.cell.hasTargetMark());
    window.moveAway();
    EXPECT_FALSE (c.cell.hasTargetMark());

    c.listener.targetJack = gridtest::RecordingListener::Jack { 2, 4, true };   // the input is a partner
    window.moveTo (c.output, { 8, 7 });
    window.moveAway();
    EXPECT_TRUE (c.cell.hasTargetMark());

    // A disabled jack does not mark its cell.
    c.cell.setTargetMark (false);
    c.output.setEnabled (false);
    window.moveTo (c.output, { 8, 7 });
    EXPECT_FALSE (c.cell.hasTargetMark());
}

TEST (JackComponent, SnapshotOfEveryLook)
{
    const auto in = shippedJack ("jackInput");
    juce::Component panel;
    panel.setSize (6 * 24 + 8, 31);
    gridtest::ShippedGridSkin skin;
    K3BlockComponent cell (0, 1, { 0, 0, 55, 41 }, &skin.depot);
    juce::OwnedArray<JackComponent> jacks;
    for (int i = 0; i < 6; ++i)
    {
        auto* jack = jacks.add (new JackComponent (&cell, true));
        jack->readSkin (in);
        jack->setBounds (8 + 24 * i, 8, in.jackWidth, in.jackHeight);
        panel.addAndMakeVisible (jack);
    }
    // invisible, shown, armed, make, break, disabled-but-marked
    jacks[1]->setShownMark (true);
    jacks[2]->setToggleState (true, juce::dontSendNotification);
    jacks[3]->setTargetMark (true);
    jacks[4]->setTargetMark (true);
    jacks[4]->setConnectedMark (true);
    jacks[5]->setShownMark (true);
    jacks[5]->setEnabled (false);

    const auto shot = testsupport::takeSnapshot (panel, "grid-jacks", testsupport::darkBackground);
    auto ringCount = [&] (int i, juce::Colour colour) {
        return shot.countPixels ({ 8 + 24 * i, 8, in.jackWidth, in.jackHeight }, colour, 24);
    };
    const juce::Colour grey (0xff8c8c8c), blue (0xff4fa3ff), red (0xffe05050);
    EXPECT_EQ (ringCount (0, grey), 0);
    EXPECT_GT (ringCount (1, grey), 10);
    EXPECT_GT (ringCount (2, grey), 10);
    EXPECT_GT (shot.countPixels ({ 8 + 48, 8, 16, 15 }, in.toggledColour, 10), 4);
    EXPECT_GT (ringCount (3, blue), 10);
    EXPECT_GT (ringCount (4, red), 10);
    EXPECT_EQ (ringCount (5, grey), 0);
}
} // namespace jackcomponenttest
