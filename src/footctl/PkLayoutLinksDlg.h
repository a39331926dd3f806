#pragma once

#include "footctl/PkDialogFrame.h"
#include "widgets/ParamControlProperties.h"

#include <array>

class K3DropDownCtrl;

// The layout links dialog: the layouts (and views) one foot switch also
// selects on the connected foot controllers "PK #1" to "PK #4", for its tap
// and for its hold. Sixteen drop-downs: a layout ("--" for no link, or
// "Layout 1" to "Layout 9") and a view ("View 1", "View 2") per controller
// and action.
//
// The switch is either switch S of layout L (Foot Controller, effect 199)
// or per-preset switch S of the current preset (Preset PK, effect 200),
// addressed through the parameter families of the layout record. The view
// drop-downs are bound only while the unit supports view links (firmware
// 12.06 on); otherwise they show "--", are disabled, carry the reason as
// their tooltip and are neither read nor written.
//
// While visible each bound drop-down is read again (as an integer) on every
// refresh once its previous answer is in. Close requests close it at once.
//
// The foot-controller layout page opens it for its current layout and
// switch, the per-preset page for its selected per-preset switch.
//
// Message thread only.
class PkLayoutLinksDlg : public PkDialogFrame
{
public:
    static constexpr int controllers = 4;
    static constexpr int layoutItems = 10; // "--", "Layout 1" .. "Layout 9"
    static constexpr int viewItems = 2;

    enum Group
    {
        tapLayout = 0,
        holdLayout = 1,
        tapView = 2,
        holdView = 3
    };

    PkLayoutLinksDlg();
    ~PkLayoutLinksDlg() override;

    // Opens the dialog for switch layoutSwitch of layout (0 to 8), or for
    // per-preset switch layoutSwitch when layout is negative: binds the
    // drop-downs, sets the title, shows the dialog with the keyboard focus
    // on the first tap layout.
    void setup (uint8_t deviceModel, int layout, int layoutSwitch);
    // Fills the item lists of the sixteen drop-downs.
    void fillItems();
    // Binds the drop-downs to the switch's link parameters.
    void bindToSwitch (int layout, int layoutSwitch);

    //==========================================================================
    // What the shell and tests look at.
    K3DropDownCtrl* getDropDown (Group group, int controller) const noexcept;
    QVLLabelComponent* getLabel (const juce::String& name) const;
    bool viewLinksSupported() const noexcept { return viewsSupported; }

    // Integer replies: the first drop-down bound to the parameter selects
    // the item of the value.
    void parameterReceived (ParamValue& value) override;
    // Value-and-text replies (the sets' replies) change nothing.
    void parameterValueReceived (ParamValue& value) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

protected:
    bool buildSkinWidget (const juce::String& name, const juce::XmlElement& element) override;
    void refreshWork() override;
    // Close requests are never refused.
    bool refusesClose() const override { return false; }

private:
    void buildDropDowns();
    void setFocusOrder();
    // The drop-downs in the order of the refresh: tap layout 1 to 4, hold
    // layout 1 to 4, tap view 1 to 4, hold view 1 to 4 (null where the skin
    // has none).
    std::array<K3DropDownCtrl*, 16> inRefreshOrder() const noexcept;

    std::array<std::array<K3DropDownCtrl*, controllers>, 4> dropDowns {}; // owned through the frame's controls
    juce::OwnedArray<QVLLabelComponent> labels;
    ParamControlProperties layoutProps;
    ParamControlProperties viewProps;
    bool viewsSupported = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PkLayoutLinksDlg)
};
