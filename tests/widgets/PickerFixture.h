#pragma once

// The list picker as the program builds it: the application object with its
// settings store (under a temporary HOME), the editor's own skin loaded from
// its archive with the look-and-feel applied, the program clock and the
// prompts in the test's hands. Pickers are made from the shipped skin's
// sections and shown in a real window.
//
//     auto& picker = makePicker();                       // "PickerWindow", 1280 x 932
//     open (numberedItems (1500), banksOf (1500, 128));   // listener: results
//     clock.advance (201);
//     window->click (*cell (3), { 20, 10 });
//     ASSERT_TRUE (results.waitFor (1));
//     EXPECT_EQ (picker.getSelectedItem (id), 2);

#include <gtest/gtest.h>

#include "base/GlobalConfiguration.h"
#include "platform/ProgramClock.h"
#include "platform/UserPrompts.h"
#include "support/TestApplication.h"
#include "support/TestSupport.h"
#include "support/WidgetWindow.h"
#include "widgets/PickerWindow.h"
#include "widgets/QvlScrollableListCtrl.h"

#include <memory>

namespace pickertest
{
// Counts the change messages of a picker, as its caller would receive them.
class ResultListener final : public juce::ChangeListener
{
public:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

    // Pumps until count more messages than before arrived.
    bool waitFor (int more);
    // Runs the posted messages; the number that arrived meanwhile.
    int settle();

    int count = 0;
    int seen = 0;
};

// Items numbered "  001  ".. (zero-based labels "000".. when asked), named
// "Preset 1".., ids 0 ...
PickerItemList numberedItems (int count, bool zeroBased = false);

// Banks of the size over count items, named "Bank A", "Bank B" ...
juce::Array<PickerBank> banksOf (int count, int size);

class PickerFixture : public testsupport::TempHomeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A picker of the shipped skin's section, shown in a window by open().
    PickerWindow& makePicker (const juce::String& section = "PickerWindow", int width = 1280, int height = 932);

    // Opens the picker with the listener, then makes sure a window shows it.
    void open (const PickerItemList& list, int currentId = 0, bool numbered = true,
               const juce::String& search = {});
    void openAndWait (const PickerItemList& list, int currentId = 0, bool numbered = true);

    QvlScrollableListCtrl& list() { return *picker->getList(); }
    ScrollableListCell* cell (int index) { return list().getCell (index); }
    // The index of the cell that shows the item id, -1 when none.
    int cellOf (int id);
    // The ids of the cells, in list order (empty cells left out).
    juce::Array<int> shownIds();
    juce::Array<int> selectedIndexes();

    // Left click in the middle of a cell.
    void clickCell (int index, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier);
    // Pumps until the list's posted event reached the picker.
    void settleList();

    int resultOf (juce::Array<int32_t>* ids = nullptr);

    Tier3GlobalConfiguration& settings() { return *app->get().getConfiguration(); }
    juce::StringArray shownTexts() const { return prompts.getShownTexts(); }

    ManualProgramClock clock { 50000 };
    std::unique_ptr<ScopedProgramClock> scopedClock;
    ScriptedUserPrompts prompts;
    std::unique_ptr<ScopedUserPrompts> scopedPrompts;
    std::unique_ptr<testsupport::TestApplication> app;
    std::unique_ptr<PickerWindow> picker;
    std::unique_ptr<testsupport::WidgetWindow> window;
    ResultListener results;
};
}
