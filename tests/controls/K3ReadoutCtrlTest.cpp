#include <gtest/gtest.h>

#include "BindingEventLog.h"
#include "ControlRecords.h"
#include "controls/K3ReadoutCtrl.h"
#include "support/WidgetWindow.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/TarqonReadout.h"

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace k3readoutctrltest
{
// The value and cabinet-number readouts of the shipped skin, driven by real
// input in a window.
namespace
{
using controltest::BindingEventLog;
using controltest::readShippedKind;

// The readouts' parent: counts the wheel events that reach it.
struct WheelCatcher : juce::Component
{
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    int wheels = 0;
};

template <typename Control>
struct InWindow
{
    explicit InWindow (std::unique_ptr<Control> made) : control (std::move (made))
    {
        control->setTopLeftPosition (10, 10);
        parent.setBounds (0, 0, 300, 120);
        parent.addAndMakeVisible (*control);
        window.add (parent);
        log = std::make_unique<BindingEventLog> (*control);
    }

    ~InWindow() { log.reset(); }

    // The control's events are posted, some only after the readout's own
    // posted event arrived: waits for the count expected.
    std::vector<int> events (size_t expected)
    {
        testsupport::pumpUntil ([&] { return log->codes.size() >= expected; });
        return log->take();
    }

    // Waits until the code arrived; the codes received meanwhile.
    std::vector<int> eventsUntil (int code)
    {
        testsupport::pumpUntil ([&] { return std::find (log->codes.begin(), log->codes.end(), code) != log->codes.end(); });
        return log->take();
    }

    juce::Point<float> inReadout() const
    {
        return control->getReadout()->getBounds().getCentre().toFloat();
    }
    juce::Point<float> onLabel() const { return control->getLabel()->getBounds().getCentre().toFloat(); }

    void focus()
    {
        control->grabKeyboardFocus();
        log->take();
    }

    testsupport::WidgetWindow window { 320, 140 };
    WheelCatcher parent;
    std::unique_ptr<Control> control;
    std::unique_ptr<BindingEventLog> log;
};

std::unique_ptr<K3ReadoutCtrl> readoutOfKind (const char* kind)
{
    auto control = createK3ReadoutCtrl (readShippedKind (readReadoutCtrlProperties, kind));
    control->setParamName ("Preset Name");
    return control;
}

std::unique_ptr<CabNumReadout> cabNumber()
{
    auto control = createCabNumReadout (readShippedKind (readCabNumReadoutProperties, "readoutCabNumber"));
    control->clearRightClickModifier();
    control->setNumberText ("5");
    return control;
}
}

//==============================================================================
TEST (ReadoutReaders, ReadBoundsReadoutAndLabel)
{
    const auto record = readShippedKind (readReadoutCtrlProperties, "readoutNameLong");
    EXPECT_EQ (record.bounds, juce::Rectangle<int> (0, 0, 260, 54));
    EXPECT_EQ (record.readout.bounds, juce::Rectangle<int> (0, 24, 260, 28));
    EXPECT_TRUE (record.readout.editable);
    EXPECT_EQ (record.readout.inputRestrictionsLength, 31);
    EXPECT_TRUE (record.label.loaded);
    EXPECT_FALSE (readShippedKind (readReadoutCtrlProperties, "readoutNameShortRO").readout.editable);

    const auto cab = readShippedKind (readCabNumReadoutProperties, "readoutCabNumber");
    EXPECT_EQ (cab.label.text, "#");
    EXPECT_EQ (cab.readout.bounds, juce::Rectangle<int> (24, 1, 66, 28));

    // Other children are skipped; of two of one name the last wins; without a
    // skin the record is only reset.
    const juce::String xml = "<Widget name=\"r\" bounds=\"1,2,3,4\"><Widget name=\"readout\" bounds=\"1,1,1,1\"/>"
                             "<Widget name=\"value\" bounds=\"7,7,7,7\"/><Widget name=\"readout\" bounds=\"2,2,2,2\"/></Widget>";
    const auto other = controltest::readFromXml (readReadoutCtrlProperties, xml);
    EXPECT_EQ (other.readout.bounds, juce::Rectangle<int> (2, 2, 2, 2));
    EXPECT_FALSE (other.label.loaded);
    auto element = parseXmlText (xml);
    auto reset = record;
    readReadoutCtrlProperties (nullptr, element.get(), reset);
    EXPECT_TRUE (reset.bounds.isEmpty());
}

TEST (K3ReadoutCtrl, LabelClicksAndTheReadoutsOwnClickReachTheBinding)
{
    InWindow<K3ReadoutCtrl> w (readoutOfKind ("readoutNameLong"));
    EXPECT_EQ (w.control->getLabel()->getText(), "Preset Name");

    w.window.click (*w.control, w.onLabel());
    EXPECT_EQ (w.events (1), (std::vector<int> { 1 }));
    // Posted events coalesce: the page sees the double click's 9.
    w.window.doubleClick (*w.control, w.onLabel());
    auto codes = w.events (1);
    EXPECT_EQ (codes.back(), 9);

    // A click on the readout opens its editor; its own 1 is passed on.
    w.window.click (*w.control, w.inReadout());
    EXPECT_TRUE (w.control->isValueEditorOpen());
    codes = w.events (1);
    EXPECT_NE (std::find (codes.begin(), codes.end(), 1), codes.end());

    // A typed text commits as 10; the page reads it from the binding.
    w.window.typeText ("Lead");
    w.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (w.events (1), (std::vector<int> { 10 }));
    juce::String typed;
    w.control->getEditorText (typed);
    EXPECT_EQ (typed, "Lead");

    // While disabled, clicks on the label send nothing.
    w.control->setEnabled (false);
    w.window.click (*w.control, w.onLabel());
    EXPECT_TRUE (w.events (0).empty());
}

TEST (K3ReadoutCtrl, WheelAndArrowsStepAndTheWheelGoesOnToTheParent)
{
    InWindow<K3ReadoutCtrl> w (readoutOfKind ("readoutNameLong"));

    w.window.wheel (*w.control, w.inReadout(), 0.25f);
    EXPECT_EQ (w.events (1), (std::vector<int> { 5 }));
    w.control->setWheelInverted (true);
    w.window.wheel (*w.control, w.inReadout(), 0.25f);
    EXPECT_EQ (w.events (1), (std::vector<int> { 7 }));
    w.control->setWheelInverted (false);
    w.control->setWheelEnabled (false);
    w.window.wheel (*w.control, w.inReadout(), 0.25f);
    EXPECT_TRUE (w.events (0).empty());
    EXPECT_EQ (w.parent.wheels, 3) << "every wheel event goes on to the parent";

    struct Key
    {
        int code;
        bool ctrl;
        int expected;
    };
    w.focus();
    for (const auto& k : { Key { juce::KeyPress::upKey, true, 6 }, Key { juce::KeyPress::leftKey, false, 7 },
                           Key { juce::KeyPress::rightKey, false, 5 }, Key { juce::KeyPress::downKey, true, 8 } })
    {
        const auto mods = k.ctrl ? juce::ModifierKeys::ctrlModifier : 0;
        EXPECT_TRUE (w.window.pressKey (juce::KeyPress (k.code, mods, 0)));
        EXPECT_EQ (w.events (1), (std::vector<int> { k.expected })) << k.code;
    }

    // Return opens the editor and leaves the key to the window.
    EXPECT_FALSE (w.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (w.control->isValueEditorOpen());
    w.control->closeValueEditor();
    EXPECT_FALSE (w.control->isValueEditorOpen());
}

TEST (K3ReadoutCtrl, AReadOnlyReadoutIgnoresWheelAndArrows)
{
    InWindow<K3ReadoutCtrl> w (readoutOfKind ("readoutNameShortRO"));
    w.window.wheel (*w.control, w.inReadout(), 0.25f);
    w.focus();
    EXPECT_FALSE (w.window.pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (w.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (w.control->isValueEditorOpen());
    EXPECT_TRUE (w.events (0).empty());
    EXPECT_EQ (w.parent.wheels, 1);
}

TEST (K3ReadoutCtrl, FocusByClickOrTabSendsOneFocusByCodeNothing)
{
    InWindow<K3ReadoutCtrl> w (readoutOfKind ("readoutNameLong"));
    w.control->grabKeyboardFocus();
    EXPECT_TRUE (w.events (0).empty());
    w.control->focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_EQ (w.events (1), (std::vector<int> { 1 }));
}

//==============================================================================
TEST (CabNumReadout, TwelveGivesElevenFromBothGetters)
{
    InWindow<CabNumReadout> w (cabNumber());
    EXPECT_NE (w.control->getReadout()->getCachedComponentImage(), nullptr) << "drawn through a cached image";

    w.window.click (*w.control, w.inReadout());
    w.window.typeText ("12");
    w.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
    const auto codes = w.eventsUntil (10);
    ASSERT_FALSE (codes.empty());
    EXPECT_EQ (codes.back(), 10);
    EXPECT_FLOAT_EQ (w.control->getNumericValue(), 11.0f);
    EXPECT_EQ (w.control->getEnteredInt(), 11);
}

TEST (CabNumReadout, ANumberBelowOneIsRefusedAndTheCurrentNumberShowsAgain)
{
    for (const auto* typed : { "0", "0000", "" })
    {
        SCOPED_TRACE (typed);
        InWindow<CabNumReadout> w (cabNumber());
        w.window.click (*w.control, w.inReadout());
        if (auto* editor = w.control->getReadout()->getEditor())
            editor->setText ({}, false);
        w.window.typeText (typed);
        w.window.pressKey (juce::KeyPress (juce::KeyPress::returnKey));
        auto codes = w.events (1);
        testsupport::pumpPending();
        codes = w.log->take();
        EXPECT_EQ (std::find (codes.begin(), codes.end(), 10), codes.end()) << "no slot -1 goes to the page";
        EXPECT_EQ (w.control->getReadout()->getDisplayText(), "5");
        EXPECT_FLOAT_EQ (w.control->getNumericValue(), 4.0f);
    }
}

TEST (CabNumReadout, AFifthDigitOrALetterIsRefusedByTheEditor)
{
    InWindow<CabNumReadout> w (cabNumber());
    w.window.click (*w.control, w.inReadout());
    auto* editor = w.control->getReadout()->getEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ({}, false);
    w.window.typeText ("12a345");
    EXPECT_EQ (editor->getText(), "1234");
}

TEST (CabNumReadout, ARightClickSendsThreeOrThirteen)
{
    InWindow<CabNumReadout> w (cabNumber());
    w.window.click (*w.control, w.onLabel(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (w.events (1), (std::vector<int> { 13 }));

    auto withModifier = cabNumber();
    InWindow<CabNumReadout> m (std::move (withModifier));
    m.control->setModifiable (true);
    m.window.click (*m.control, m.onLabel(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (m.events (1), (std::vector<int> { 13 })) << "the factory clears the right-click modifier";

    InWindow<CabNumReadout> n (createCabNumReadout (readShippedKind (readCabNumReadoutProperties, "readoutCabNumber")));
    n.control->setModifiable (true);
    n.window.click (*n.control, n.onLabel(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (n.events (1), (std::vector<int> { 3 }));
}
} // namespace k3readoutctrltest
