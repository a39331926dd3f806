#pragma once

#include "footctl/PkDialogFrame.h"
#include "widgets/ChoicePlaceOwner.h"
#include "widgets/ParamControlProperties.h"

#include <array>

class K3DropDownCtrl;
class QVLPaintedButton;

// The control-switch MIDI dialog: the external MIDI commands of the unit's
// six control switches CS1 to CS6, all Global (effect 1) parameters. For the
// control switch the selector shows, an enable drop-down and a table of four
// commands, each with a TYPE, CHANNEL, NUMBER, ON VALUE and OFF VALUE.
//
// Addresses (cs the control switch 0 to 5, r the command 0 to 3):
//   selector 6985 (fixed), enable 6979 + cs,
//   TYPE 6986, CHANNEL 7010, NUMBER 7034, ON VALUE 7058, OFF VALUE 7082,
//   each + 4 cs + r.
// A channel, on or off value of 128 or more is "off" and shows "--"; off is
// sent as -1. NUMBER, ON VALUE and OFF VALUE are typed (three characters;
// the minus sign only in the two values), a typed number above 127 is not
// sent and the cell shows the unit's value again.
//
// The widgets are built once from the skin section "PkCsMidiDlg"; the panel
// is fixed at 550 x 300. The table shows control switch 1 until the unit
// reports its selector, then the reported one: choosing another switch in
// the selector sends it, and the read that follows re-binds the table.
// Values are read as integers, on the Global block's change counter.
//
// The foot-controller layout page opens it (its "btnCsMidi").
//
// Message thread only.
class PkCsMidiDlg : public PkDialogFrame
{
public:
    // A command typed or chosen in the table goes to the control switch the
    // table showed when the field opened (the table follows the unit's
    // selector), on the unit connected then.
    ChoicePlace takeChoicePlace (const juce::Component& control) override;

    static constexpr int panelWidth = 550;
    static constexpr int panelHeight = 300;
    static constexpr int rows = 4;
    static constexpr int columns = 5;
    static constexpr int controlSwitches = 6;
    static constexpr uint16_t globalEffect = 1;
    static constexpr uint16_t selectorParam = 6985;   // GLOBAL_CS_EDIT_NUMBER
    static constexpr uint16_t enableParam = 6979;     // GLOBAL_CS1_ENABLE
    // The first parameter of each column: TYPE, CHANNEL, NUMBER, ON VALUE,
    // OFF VALUE (GLOBAL_CS_COMMAND_BEGIN ... GLOBAL_CS_OFF_VAL_BEGIN).
    static constexpr std::array<uint16_t, columns> columnParams { 6986, 7010, 7034, 7058, 7082 };
    // A stored channel, on or off value from which it means "off".
    static constexpr int offValue = 128;
    static constexpr int largestTypedValue = 127;

    PkCsMidiDlg();
    ~PkCsMidiDlg() override;

    // Shows the dialog for a unit of the model with the keyboard focus on
    // the selector, fills the item lists and binds the table to the control
    // switch the selector holds; the first refresh reads everything.
    void open (uint8_t deviceModel);
    // Re-addresses the enable drop-down and the cells to control switch cs
    // (0 to 5; anything above is ignored) and resets the change counters so
    // that the next refresh reads them all.
    void bindToControlSwitch (uint16_t cs);
    // Fills the item lists, tooltips and entry modes.
    void buildTable();
    // Asks, then resets the enable setting and the 20 commands of the
    // control switch shown.
    void resetCommands();

    // The parameter id of a cell for control switch cs.
    static uint16_t cellParam (int cs, int row, int column) noexcept;

    //==========================================================================
    // What the shell and tests look at.
    K3DropDownCtrl* getSelector() const noexcept { return selector; }
    K3DropDownCtrl* getEnable() const noexcept { return enable; }
    K3DropDownCtrl* getCell (int row, int column) const noexcept;
    QVLPaintedButton* getResetButton() const noexcept { return resetButton.get(); }
    const juce::OwnedArray<QVLLabelComponent>& getTableLabels() const noexcept { return tableLabels; }
    int getBoundControlSwitch() const noexcept { return boundSwitch; }

    // Integer replies: the widget bound to the parameter shows the value;
    // the selector's value re-binds the table, a TYPE enables its row.
    void parameterReceived (ParamValue& value) override;
    // Value-and-text replies (the sets' replies) change nothing: the
    // values are shown from the integer reads.
    void parameterValueReceived (ParamValue& value) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    bool buildSkinWidget (const juce::String& name, const juce::XmlElement& element) override;
    void refreshWork() override;

private:
    void buildSkinLists();
    K3DropDownCtrl* addDropDown (const ParamControlProperties& properties, const juce::XmlElement& element);
    void fillItems (K3DropDownCtrl& dropDown, uint16_t paramId);
    void setFocusOrder();
    void requestIfDue (K3DropDownCtrl* dropDown, bool force);
    // A typed value: -1 for "--", else the number; false when the number is
    // not one the unit takes (the cell then shows the unit's value again).
    bool typedValue (K3DropDownCtrl& cell, float& value) const;
    void showUnitValue (int row, int column);
    void applyType (int row, int type);
    bool findCell (const QVLEffectParam* binding, int& row, int& column) const;

    K3DropDownCtrl* selector = nullptr; // owned through the frame's controls
    K3DropDownCtrl* enable = nullptr;
    std::array<K3DropDownCtrl*, rows * columns> cells {};
    int cellCount = 0;
    std::unique_ptr<QVLPaintedButton> resetButton;
    juce::OwnedArray<QVLLabelComponent> tableLabels;

    ParamControlProperties dropDownProps;
    ParamControlProperties tableDropDownProps;
    LabelProperties tableLabelProps;

    int boundSwitch = 0;
    bool firstRefresh = false;
    bool selectorUpdated = false; // the selector has had a reply since it was built
    int selectorValue = 0;
    // The unit's last value of each cell, -1 until one is read.
    std::array<int, rows * columns> unitValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PkCsMidiDlg)
};
