#include "footctl/PkLayoutLinksDlg.h"

#include "base/SharedUtilities.h"
#include "base/SkinValueParsers.h"
#include "controls/K3DropDownCtrl.h"
#include "device/engine/Tier3DeviceManager.h"
#include "model/ParamAddressFamilies.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLLabelComponent.h"

namespace pklayoutlinksdlg
{
const char* const linksMenuTooltip = "Click to show menu.";
const char* const linksNoLinkText = "--";

const char* const linksLabelNames[] = { "labelDescription", "labelTap", "labelHold", "labelTapView", "labelHoldView" };

// The skin's names of a group's drop-downs, without the controller number.
const char* const linksGroupNames[] = { "ddTapLayout", "ddHoldLayout", "ddTapView", "ddHoldView" };

// The group and controller (0 to 3) a skin name stands for.
bool linksParseDropDownName (const juce::String& name, bool views, int& group, int& controller)
{
    for (int g = views ? 2 : 0; g < (views ? 4 : 2); ++g)
    {
        const juce::String stem (linksGroupNames[g]);
        if (name.length() == stem.length() + 1 && name.startsWith (stem))
        {
            const auto digit = name.getLastCharacter();
            if (digit >= '1' && digit <= '4')
            {
                group = g;
                controller = (int) (digit - '1');
                return true;
            }
        }
    }
    return false;
}
} // namespace pklayoutlinksdlg

using namespace pklayoutlinksdlg;

PkLayoutLinksDlg::PkLayoutLinksDlg()
    : PkDialogFrame ("PkLayoutLinksDlg", "the layout links", 0, 0)
{
    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    buildFromSkin();
    buildDropDowns();
    fillItems();
    setFocusOrder();
}

PkLayoutLinksDlg::~PkLayoutLinksDlg() = default;

//==============================================================================
bool PkLayoutLinksDlg::buildSkinWidget (const juce::String& name, const juce::XmlElement& element)
{
    for (const char* labelName : linksLabelNames)
    {
        if (name != labelName)
            continue;
        if (getLabel (name) != nullptr)
            return true;
        LabelProperties record;
        readLabelProperties (skin, &element, record);
        record.bounds.translate (inner.getX(), inner.getY());
        auto label = createQVLLabel (record);
        if (label == nullptr)
            return false;
        label->setName (name);
        label->setInterceptsMouseClicks (false, false);
        label->setWantsKeyboardFocus (false);
        addAndMakeVisible (*label);
        labels.add (label.release());
        return true;
    }
    if (name == "dd_props_layout")
    {
        readParamControlProperties (skin, &element, layoutProps);
        return true;
    }
    if (name == "dd_props_view")
    {
        readParamControlProperties (skin, &element, viewProps);
        return true;
    }
    return false;
}

void PkLayoutLinksDlg::buildDropDowns()
{
    const auto* section = findSkinSection();
    if (section == nullptr)
        return;

    for (const bool views : { false, true })
    {
        const auto& props = views ? viewProps : layoutProps;
        for (const auto* element : section->getChildWithTagNameIterator (views ? "Widget-view" : "Widget-layout"))
        {
            const auto name = element->getStringAttribute ("name");
            int group = 0, controller = 0;
            // A drop-down of any other name would be made and deleted at once.
            if (! linksParseDropDownName (name, views, group, controller))
                continue;

            auto* made = addSkinDropDown (props, *element);
            if (made == nullptr)
                continue;

            auto*& slot = dropDowns[(size_t) group][(size_t) controller];
            // A later element of the same name replaces the earlier one.
            removeSkinDropDown (slot);
            slot = made;
            slot->setName (name);
        }
    }
}

void PkLayoutLinksDlg::fillItems()
{
    juce::StringArray layoutTexts, layoutNames, viewTexts, viewNames;
    juce::Array<int> layoutIds, viewIds;
    buildNumberedNameList (1, layoutItems, {}, "  ", layoutTexts);
    layoutNames.add (linksNoLinkText);
    layoutIds.add (0);
    for (int i = 1; i < layoutItems; ++i)
    {
        layoutNames.add ("Layout " + juce::String (i));
        layoutIds.add (i);
    }
    buildNumberedNameList (1, viewItems, {}, "  ", viewTexts);
    for (int i = 1; i <= viewItems; ++i)
    {
        viewNames.add (juce::String::formatted ("View %d", i));
        viewIds.add (i);
    }

    for (int group = 0; group < 4; ++group)
        for (auto* dropDown : dropDowns[(size_t) group])
        {
            if (dropDown == nullptr)
                continue;
            const bool view = group >= tapView;
            dropDown->closePicker();
            dropDown->clearItems();
            dropDown->setItems (view ? viewTexts : layoutTexts, view ? viewNames : layoutNames, view ? viewIds : layoutIds,
                                {}, -1);
            dropDown->setTooltip (linksMenuTooltip);
        }
}

void PkLayoutLinksDlg::setFocusOrder()
{
    // Row by row, each layout before its view: tap 1 .. 8, hold 9 .. 16.
    for (int action = 0; action < 2; ++action)
        for (int k = 0; k < controllers; ++k)
        {
            const int first = action * 8 + k * 2 + 1;
            if (auto* layout = dropDowns[(size_t) (action == 0 ? tapLayout : holdLayout)][(size_t) k])
                layout->setExplicitFocusOrder (first);
            if (auto* view = dropDowns[(size_t) (action == 0 ? tapView : holdView)][(size_t) k])
                view->setExplicitFocusOrder (first + 1);
        }
}

K3DropDownCtrl* PkLayoutLinksDlg::getDropDown (Group group, int controller) const noexcept
{
    if (! juce::isPositiveAndBelow ((int) group, 4) || ! juce::isPositiveAndBelow (controller, controllers))
        return nullptr;
    return dropDowns[(size_t) group][(size_t) controller];
}

QVLLabelComponent* PkLayoutLinksDlg::getLabel (const juce::String& name) const
{
    for (auto* label : labels)
        if (label->getName() == name)
            return label;
    return nullptr;
}

std::array<K3DropDownCtrl*, 16> PkLayoutLinksDlg::inRefreshOrder() const noexcept
{
    std::array<K3DropDownCtrl*, 16> all {};
    for (int group = 0; group < 4; ++group)
        for (int k = 0; k < controllers; ++k)
            all[(size_t) (group * controllers + k)] = dropDowns[(size_t) group][(size_t) k];
    return all;
}

//==============================================================================
void PkLayoutLinksDlg::setup (uint8_t deviceModel, int layout, int layoutSwitch)
{
    codec.setModel (deviceModel);
    lastRefreshTime = 0;
    bindToSwitch (layout, layoutSwitch);
    if (titleLabel != nullptr)
    {
        const auto title = layout < 0 ? juce::String::formatted ("Layout Links : Per-Preset Switch %d", layoutSwitch + 1)
                                      : juce::String::formatted ("Layout Links : Layout %d Switch %d", layout + 1,
                                                                 layoutSwitch + 1);
        titleLabel->setText (title, juce::dontSendNotification);
    }
    showInFront();
    if (auto* first = dropDowns[tapLayout][0]; first != nullptr && isShowing())
        first->grabKeyboardFocus();
}

void PkLayoutLinksDlg::bindToSwitch (int layout, int layoutSwitch)
{
    juce::String reason;
    viewsSupported = deviceManager != nullptr && deviceManager->supportsLayoutViewLinks (reason);

    for (int group = 0; group < 4; ++group)
        for (int k = 0; k < controllers; ++k)
        {
            auto* dropDown = dropDowns[(size_t) group][(size_t) k];
            if (dropDown == nullptr)
                continue;
            const bool tap = group == tapLayout || group == tapView;
            const bool view = group >= tapView;
            uint16_t effectId = 0, paramId = noParam;
            bool addressed = false;
            if (layout < 0)
                addressed = view ? encodePresetSwitchViewLinkParam (tap, layoutSwitch, k + 1, effectId, paramId)
                                 : encodePresetSwitchLayoutLinkParam (tap, layoutSwitch, k + 1, effectId, paramId);
            else
                addressed = view ? getPkSwitchParamId (tap, layout, layoutSwitch, k + 1, effectId, paramId)
                                 : getPkSwitchParamId2 (tap, layout, layoutSwitch, k + 1, effectId, paramId);
            dropDown->requestHold.end();

            if (view && ! viewsSupported)
            {
                // Not read, not written: shown as no value.
                dropDown->setTooltip (reason);
                dropDown->setSelectedItemIndex (-1, false);
                dropDown->setText (linksNoLinkText);
                dropDown->setEffectId (0);
                dropDown->setParamId (noParam);
                dropDown->setEnabled (false);
                continue;
            }
            dropDown->setEffectId (addressed ? effectId : 0);
            dropDown->setParamId (addressed ? paramId : noParam);
            if (view)
            {
                dropDown->setEnabled (true);
                // Given back after an opening without view links.
                dropDown->setTooltip (linksMenuTooltip);
            }
        }
}

//==============================================================================
void PkLayoutLinksDlg::refreshWork()
{
    for (auto* dropDown : inRefreshOrder())
    {
        if (dropDown == nullptr)
            continue;
        // A request still unanswered within its hold is not asked again.
        if (dropDown->requestHold.isActive())
            continue;
        if (dropDown->getParamId() == noParam)
            continue;
        requestParameter (dropDown->getEffectId(), dropDown->getParamId());
        dropDown->requestHold.begin();
    }
}

void PkLayoutLinksDlg::parameterReceived (ParamValue& value)
{
    for (auto* dropDown : inRefreshOrder())
        if (dropDown != nullptr && dropDown->getParamId() != noParam && dropDown->getEffectId() == value.effectId
            && dropDown->getParamId() == value.paramId)
        {
            dropDown->requestHold.end();
            dropDown->setSelectedId (value.valueIndex, false);
            return;
        }
}

void PkLayoutLinksDlg::parameterValueReceived (ParamValue&)
{
}

void PkLayoutLinksDlg::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    K3DropDownCtrl* dropDown = nullptr;
    for (auto* candidate : inRefreshOrder())
        if (candidate != nullptr && static_cast<juce::ChangeBroadcaster*> (candidate) == source)
            dropDown = candidate;
    if (dropDown == nullptr || dropDown->getParamId() == noParam)
        return;

    const int code = dropDown->getValue();
    if (code != 2 && code != 4)
    {
        PkDialogFrame::changeListenerCallback (source);
        return;
    }
    // The chosen item's id (or the typed number): "--" 0, "Layout 3" 3,
    // "View 2" 2.
    ParamAddress address;
    address.effectId = dropDown->getEffectId();
    address.paramId = dropDown->getParamId();
    address.command = 9;
    address.value = (float) dropDown->getSelectedId();
    K3ComponentComm::setParameter (address, true, nullptr);
}
