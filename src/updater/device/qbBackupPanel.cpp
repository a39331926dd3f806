#include "updater/device/qbBackupPanel.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/look/UpdaterFaces.h"
#include "updater/look/SkinnedRectButton.h"
#include "updater/panels/UpdaterHost.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/RectTextButton.h"

qbBackupPanel::qbBackupPanel()
{
    setWantsKeyboardFocus (true);
    setBounds (panelX, panelY, panelWidth, panelHeight);
}

qbBackupPanel::~qbBackupPanel()
{
    dropButtons();
    heading.reset();
}

void qbBackupPanel::dropButtons()
{
    for (auto* button : { &okButton, &cancelButton, &selectAllButton, &deselectAllButton, &invertButton })
    {
        if (*button == nullptr)
            continue;
        (*button)->removeListener (this);
        removeChildComponent (button->get());
        button->reset();
    }
}

void qbBackupPanel::readSkin (SkinManager& newSkin)
{
    skin = &newSkin;
    dropButtons();
    if (heading != nullptr)
        removeChildComponent (heading.get());
    heading.reset();

    auto* root = skin->getRootElement();
    if (root == nullptr)
        return;

    if (auto* fonts = root->getChildByName ("FontsSkin"))
    {
        regularTypeface = skin->getTypeface (fonts->getStringAttribute ("regular"));
        boldTypeface = skin->getTypeface (fonts->getStringAttribute ("bold"));
    }

    auto* section = root->getChildByName ("qbBackupPanel");
    if (section == nullptr)
        return;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        std::unique_ptr<RectTextButton>* target = nullptr;
        if (name == "btnOkay")
            target = &okButton;
        else if (name == "btnCancel")
            target = &cancelButton;
        else if (name == "btnSelectAll")
            target = &selectAllButton;
        else if (name == "btnDeselectAll")
            target = &deselectAllButton;
        else if (name == "btnInvert")
            target = &invertButton;

        if (target != nullptr)
        {
            *target = createSkinnedRectButton (skin, widget);
            if (*target != nullptr)
            {
                (*target)->setWantsKeyboardFocus (false);
                (*target)->addListener (this);
                addAndMakeVisible (target->get());
            }
        }
        else if (name == "heading")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.font = withUpdaterSkinFace (skin, record.font);
            heading = createQVLLabel (record);
            if (heading != nullptr)
            {
                heading->setInterceptsMouseClicks (false, false);
                addAndMakeVisible (*heading);
            }
        }
        else if (name == "layout")
        {
            const auto readInt = [widget] (const char* attribute, int& value) {
                if (widget->hasAttribute (attribute))
                    value = parseSkinInt (widget->getStringAttribute (attribute));
            };
            readInt ("xLeft", xLeft);
            readInt ("xRight", xRight);
            readInt ("yGrid", yGrid);
            readInt ("pitch", pitch);
            readInt ("gap", gap);
            readInt ("xDivider", xDivider);
            readInt ("wDivider", wDivider);
            readInt ("yBottomDivider", yBottomDivider);
            readInt ("descX", descX);
            readInt ("descY", descY);
            readInt ("descWidthLeft", descWidthLeft);
            readInt ("descWidthRight", descWidthRight);
            readInt ("xRadio", xRadio);
            readInt ("optionHeight", optionHeight);
            const auto readColour = [widget] (const char* attribute, juce::uint32& value) {
                if (widget->hasAttribute (attribute))
                    value = parseSkinColour (widget->getStringAttribute (attribute));
            };
            readColour ("dividerColor", dividerColour);
            readColour ("optionColor", optionColour);
            readColour ("descriptionColor", descriptionColour);
        }
    }
}

void qbBackupPanel::setDeviceInfo (const FirmwareVersion& version, const DeviceInfo& info)
{
    versionInfo = version;
    deviceInfo = info;
    deviceInfoChanged();
}

juce::Font qbBackupPanel::regularFont (float height) const
{
    return makeUpdaterPanelFont (regularTypeface, height);
}

int qbBackupPanel::layoutItems (const std::vector<Option>& column, int x, int descriptionWidth, int y) const
{
    int bottom = y;
    for (const auto& option : column)
    {
        if (option.toggle == nullptr)
            continue;
        if (! option.toggle->isVisible())
        {
            if (option.description != nullptr)
                option.description->setVisible (false);
            continue;
        }
        option.toggle->setTopLeftPosition (x, y);
        bottom = juce::jmax (bottom, option.toggle->getBottom());
        int lines = 0;
        if (option.description != nullptr)
        {
            lines = option.description->getLines().size();
            option.description->setBounds (x + descX, y + descY, descriptionWidth, lines * 16);
            option.description->setVisible (true);
            bottom = juce::jmax (bottom, option.description->getBottom());
        }
        y += ((lines + 1) / 2 + 1) * pitch;
    }
    return bottom;
}

void qbBackupPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (dividerColour));
    if (topDividerY >= 0)
        g.fillRect (xDivider, topDividerY, wDivider, 1);
    g.fillRect (xDivider, yBottomDivider, wDivider, 1);
}

bool qbBackupPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        if (okPressed() && listener != nullptr)
            listener->panelAccepted();
        return true;
    }
    if (key == juce::KeyPress::escapeKey)
    {
        if (cancelPressed() && listener != nullptr)
            listener->panelDeclined();
        return true;
    }
    return false;
}

void qbBackupPanel::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;
    if (button == okButton.get())
    {
        if (okPressed() && listener != nullptr)
            listener->panelAccepted();
    }
    else if (button == cancelButton.get())
    {
        if (cancelPressed() && listener != nullptr)
            listener->panelDeclined();
    }
    else if (button == selectAllButton.get())
        setAllItems (1);
    else if (button == deselectAllButton.get())
        setAllItems (0);
    else if (button == invertButton.get())
        setAllItems (-1);
}
