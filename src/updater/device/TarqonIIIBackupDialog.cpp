#include "updater/device/TarqonIIIBackupDialog.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "updater/panels/UpdaterMessages.h"
#include "widgets/QVLSpinControl.h"
#include "widgets/RectTextButton.h"

namespace tarqoniiibackup
{
constexpr int radioGroup = 1;
constexpr int editBufferToggleX = 413;
constexpr int wideSlotSpinX = 441;
constexpr int controlHeight = 26;
constexpr float optionFontHeight = 16.4f;
constexpr float descriptionFontHeight = 14.1f;
constexpr const char* digits = "1234567890";

const char* const bankToggles[8] = { "PresetBankAToggle", "PresetBankBToggle", "PresetBankCToggle", "PresetBankDToggle",
                                     "PresetBankEToggle", "PresetBankFToggle", "PresetBankGToggle", "PresetBankHToggle" };
constexpr const char* everything = "BackUpAllToggle";
constexpr const char* cab1 = "CabBank1Toggle";
constexpr const char* cab2 = "CabBank2Toggle";
constexpr const char* cabPN = "CabBankPNToggle";
constexpr const char* namBank = "NamBankToggle";
constexpr const char* systemItem = "SystemToggle";
constexpr const char* preset = "PresetToggle";
constexpr const char* editBuffer = "PresetCurrentToggle";
constexpr const char* userCab = "UserCabToggle";
constexpr const char* nam = "NamToggle";

bool isRadioToggle (const juce::String& name)
{
    return name == everything || name == preset || name == userCab || name == nam;
}

bool isToggleName (const juce::String& name)
{
    if (isRadioToggle (name) || name == editBuffer || name == cab1 || name == cab2 || name == cabPN || name == namBank
        || name == systemItem)
        return true;
    for (auto* bank : bankToggles)
        if (name == bank)
            return true;
    return false;
}

int intAttribute (const juce::XmlElement& e, const char* name, int fallback)
{
    return e.hasAttribute (name) ? parseSkinInt (e.getStringAttribute (name), fallback) : fallback;
}
}

TarqonIIIBackupDialog::TarqonIIIBackupDialog (SkinManager& newSkin)
{
    readSkin (newSkin);
    selectMode (true, false, false, false);
}

TarqonIIIBackupDialog::~TarqonIIIBackupDialog()
{
    deleteWidgets();
}

void TarqonIIIBackupDialog::deleteWidgets()
{
    if (cabBankCombo != nullptr)
    {
        previousCabBankIndex = juce::jmax (0, cabBankCombo->getSelectedItemIndex());
        cabBankCombo->removeListener (this);
        cabBankCombo->removeMouseListener (this);
    }
    for (auto* spin : { presetSpin.get(), cabSlotSpin.get(), namSpin.get() })
        if (spin != nullptr)
            spin->removeChangeListener (this);
    for (auto& [name, toggle] : toggles)
        toggle->removeListener (this);

    removeAllChildren();
    toggles.clear();
    systemDescription.reset();
    presetSpin.reset();
    cabSlotSpin.reset();
    namSpin.reset();
    cabBankCombo.reset();
}

juce::ToggleButton* TarqonIIIBackupDialog::getToggle (const juce::String& name) const
{
    const auto found = toggles.find (name);
    return found != toggles.end() ? found->second.get() : nullptr;
}

bool TarqonIIIBackupDialog::isOn (const char* name) const
{
    const auto* toggle = getToggle (name);
    return toggle != nullptr && toggle->getToggleState();
}

void TarqonIIIBackupDialog::setOn (const char* name, bool on)
{
    if (auto* toggle = getToggle (name))
        toggle->setToggleState (on, juce::dontSendNotification);
}

void TarqonIIIBackupDialog::sizeToggle (juce::ToggleButton& toggle) const
{
    const auto width = regularFont (tarqoniiibackup::optionFontHeight).getStringWidthFloat (toggle.getButtonText());
    toggle.setSize (static_cast<int> (std::ceil (width)) + 24, optionHeight);
}

juce::String TarqonIIIBackupDialog::rangeText (int first, int last)
{
    return "(" + juce::String (first).paddedLeft ('0', 3) + juce::String::charToString (0x2013)
           + juce::String (last).paddedLeft ('0', 3) + ")";
}

void TarqonIIIBackupDialog::setNumberingOffset (int32_t offset)
{
    numberingOffset = offset;
    relabelPresetBanks();
    layoutRows();
}

//==============================================================================
void TarqonIIIBackupDialog::readSkin (SkinManager& newSkin)
{
    using namespace tarqoniiibackup;
    deleteWidgets();
    qbBackupPanel::readSkin (newSkin);

    sectionName = caps.nam ? (caps.markII ? "TarqonIIIBackupSkin-markII-NAM" : "TarqonIIIBackupSkin-markI-NAM")
                           : "TarqonIIIBackupSkin";
    auto* root = newSkin.getRootElement();
    auto* section = root != nullptr ? root->getChildByName (sectionName) : nullptr;
    if (section == nullptr)
        return;

    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (isToggleName (name))
        {
            auto toggle = std::make_unique<juce::ToggleButton> (widget->getStringAttribute ("text"));
            toggle->setName (name);
            toggle->setComponentID (name);
            toggle->setColour (juce::ToggleButton::textColourId, juce::Colour (optionColour));
            const bool radio = isRadioToggle (name);
            if (radio)
                toggle->setRadioGroupId (radioGroup, juce::dontSendNotification);
            toggle->setToggleState (name == everything || ! (radio || name == editBuffer), juce::dontSendNotification);
            sizeToggle (*toggle);
            toggle->addListener (this);
            if (name == everything)
                toggle->setTopLeftPosition (xRadio, 58);
            addChildComponent (*toggle);
            toggle->setVisible (name != editBuffer);
            toggles[name] = std::move (toggle);
        }
        else if (name == "SystemDescription")
        {
            systemDescription = std::make_unique<qbPanelText> (widget->getStringAttribute ("text"),
                                                               regularFont (descriptionFontHeight), descriptionColour);
            addAndMakeVisible (*systemDescription);
        }
        else if (name == "PresetSpinControl" || name == "UserCabSlotSpin" || name == "NamSpinControl")
        {
            const int interval = intAttribute (*widget, "interval", 1);
            const int width = intAttribute (*widget, "width", QVLSpinControl::controlWidth);
            int minimum = 0, maximum = 511, initial = 0, digitCount = 3;
            if (name == "UserCabSlotSpin")
            {
                minimum = intAttribute (*widget, "minVal", 1);
                maximum = intAttribute (*widget, "maxVal", 1024);
                initial = intAttribute (*widget, "initialValue", 1);
                digitCount = juce::String (maximum).length();
            }
            else if (name == "NamSpinControl")
            {
                minimum = 1;
                maximum = caps.namCapacity;
                initial = 1;
                digitCount = juce::String (maximum).length();
            }
            auto spin = std::make_unique<QVLSpinControl> (&newSkin, width, minimum, maximum, interval, initial, digits, 0);
            spin->setNumDigits (digitCount);
            spin->setControlEnabled (false);
            spin->addChangeListener (this);
            addChildComponent (*spin);
            auto& target = name == "PresetSpinControl" ? presetSpin : (name == "UserCabSlotSpin" ? cabSlotSpin : namSpin);
            target = std::move (spin);
        }
        else if (name == "UserCabBankCombo")
        {
            cabBankCombo = std::make_unique<juce::ComboBox> (name);
            cabBankCombo->setComponentID (name);
            cabBankCombo->setSize (120, controlHeight);
            cabBankCombo->setColour (juce::ComboBox::textColourId, juce::Colour (0xffffffff));
            cabBankCombo->setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff0c0c0c));
            cabBankCombo->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
            cabBankCombo->setColour (juce::ComboBox::focusedOutlineColourId, juce::Colours::transparentBlack);
            cabBankCombo->setColour (juce::ComboBox::arrowColourId, juce::Colour (0xff6a6a6a));
            cabBankCombo->setEnabled (false);
            cabBankCombo->addListener (this);
            // A press on the drop-down while it is disabled chooses the single
            // cab; the drop-down's own children are watched too.
            cabBankCombo->addMouseListener (this, true);
            addChildComponent (*cabBankCombo);
        }
    }
}

void TarqonIIIBackupDialog::deviceInfoChanged()
{
    using namespace tarqoniiibackup;
    caps = deriveTarqonIIICapabilities (versionInfo, deviceInfo);
    userCabBanks = caps.twoUserBanks ? 2 : 1;
    if (skin != nullptr)
        readSkin (*skin);

    fillCabBankCombo();

    for (int k = 4; k < 8; ++k)
        if (auto* t = getToggle (bankToggles[k]))
            t->setVisible (caps.markII);
    if (auto* t = getToggle (cabPN))
        t->setVisible (caps.pnBank);
    if (auto* t = getToggle (cab2))
        t->setVisible (userCabBanks == 2);
    for (auto& [name, toggle] : toggles)
        if (! toggle->isVisible() && name != editBuffer)
            toggle->setToggleState (false, juce::dontSendNotification);

    relabelPresetBanks();
    const auto* all = getToggle (everything);
    selectMode (all == nullptr || all->getToggleState(), isOn (preset), isOn (userCab), isOn (nam));
}

void TarqonIIIBackupDialog::fillCabBankCombo()
{
    if (cabBankCombo == nullptr)
        return;
    cabBankCombo->clear (juce::dontSendNotification);
    for (int i = 1; i <= userCabBanks; ++i)
        cabBankCombo->addItem (juce::String::formatted ("USER %d", i), i + 1);
    if (caps.pnBank)
        cabBankCombo->addItem ("USER 3 (PN)", 6);
    const int index = previousCabBankIndex < cabBankCombo->getNumItems() ? previousCabBankIndex : 0;
    cabBankCombo->setSelectedItemIndex (index, juce::dontSendNotification);
    comboBoxChanged (cabBankCombo.get());
}

void TarqonIIIBackupDialog::relabelPresetBanks()
{
    using namespace tarqoniiibackup;
    for (int k = 0; k < 8; ++k)
    {
        auto* toggle = getToggle (bankToggles[k]);
        if (toggle == nullptr)
            continue;
        const int first = 128 * k + numberingOffset;
        toggle->setButtonText (juce::String::formatted ("Preset Bank %c ", static_cast<char> ('A' + k))
                               + rangeText (first, first + 127));
        sizeToggle (*toggle);
    }

    if (presetSpin != nullptr)
    {
        const int w = deviceInfo.presetCount;
        const int minimum = numberingOffset;
        const int maximum = numberingOffset + (w == 0 ? 511 : w - 1);
        presetSpin->setRange (minimum, maximum);
        const int value = presetSpin->getValue();
        if (value < minimum || value > maximum)
            presetSpin->showValue (minimum);
    }
}

//==============================================================================
void TarqonIIIBackupDialog::selectMode (bool everythingOn, bool presetOn, bool cabOn, bool namOn)
{
    using namespace tarqoniiibackup;
    setOn (everything, everythingOn);
    for (auto* name : { cab1, cab2, cabPN, namBank, systemItem })
        if (auto* t = getToggle (name))
            t->setEnabled (everythingOn);
    for (auto* name : bankToggles)
        if (auto* t = getToggle (name))
            t->setEnabled (everythingOn);
    for (auto* button : { getSelectAllButton(), getDeselectAllButton(), getInvertButton() })
        if (button != nullptr)
            button->setEnabled (everythingOn);
    if (systemDescription != nullptr)
        systemDescription->setAlpha (everythingOn ? 1.0f : 0.35f);

    setOn (preset, presetOn);
    if (auto* t = getToggle (editBuffer))
        t->setVisible (presetOn);
    if (presetSpin != nullptr)
    {
        presetSpin->setVisible (presetOn);
        presetSpin->setControlEnabled (presetOn && ! isOn (editBuffer));
    }

    setOn (userCab, cabOn);
    if (cabSlotSpin != nullptr)
    {
        cabSlotSpin->setVisible (cabOn);
        cabSlotSpin->setControlEnabled (cabOn);
    }
    if (cabBankCombo != nullptr)
    {
        cabBankCombo->setEnabled (cabOn);
        // Shown whenever there is a bank to choose, so that a press on it
        // can choose the single cab.
        cabBankCombo->setVisible (cabBankCombo->getNumItems() > 1 && getToggle (userCab) != nullptr
                                  && getToggle (userCab)->isVisible());
    }

    setOn (nam, namOn);
    if (namSpin != nullptr)
    {
        namSpin->setVisible (namOn);
        namSpin->setControlEnabled (namOn);
    }

    layoutRows();

    juce::Component* focus = nullptr;
    if (everythingOn)
        focus = getToggle (everything);
    else if (presetOn)
        focus = isOn (editBuffer) ? static_cast<juce::Component*> (getToggle (editBuffer))
                                  : (presetSpin != nullptr ? &presetSpin->getEditor() : nullptr);
    else if (cabOn)
        focus = cabSlotSpin != nullptr ? &cabSlotSpin->getEditor() : nullptr;
    else if (namOn)
        focus = namSpin != nullptr ? &namSpin->getEditor() : nullptr;
    if (focus != nullptr && focus->isShowing() && focus->isEnabled())
    {
        focus->setWantsKeyboardFocus (true);
        focus->grabKeyboardFocus();
    }
}

void TarqonIIIBackupDialog::layoutRows()
{
    using namespace tarqoniiibackup;
    std::vector<Option> left, right;
    for (auto* name : bankToggles)
        left.push_back ({ getToggle (name), nullptr });
    for (auto* name : { cab1, cab2, cabPN, namBank })
        right.push_back ({ getToggle (name), nullptr });
    right.push_back ({ getToggle (systemItem), systemDescription.get() });

    const int bottom = juce::jmax (layoutItems (left, xLeft, descWidthLeft, yGrid),
                                   layoutItems (right, xRight, descWidthRight, yGrid));
    topDividerY = bottom + gap;

    int y = bottom + 2 * gap;
    const auto centred = [this] (juce::Component& c, int x, int rowY) {
        c.setTopLeftPosition (x, rowY - (c.getHeight() - optionHeight) / 2);
    };

    if (auto* t = getToggle (preset); t != nullptr && t->isVisible())
    {
        t->setTopLeftPosition (xRadio, y);
        if (presetSpin != nullptr)
        {
            presetSpin->setSize (QVLSpinControl::controlWidth, controlHeight);
            centred (*presetSpin, xRight, y);
        }
        if (auto* current = getToggle (editBuffer))
            current->setTopLeftPosition (editBufferToggleX, y);
        y += pitch;
    }
    if (auto* t = getToggle (userCab); t != nullptr && t->isVisible())
    {
        t->setTopLeftPosition (xRadio, y);
        const bool several = cabBankCombo != nullptr && cabBankCombo->getNumItems() > 1;
        if (cabBankCombo != nullptr)
        {
            cabBankCombo->setSize (cabBankCombo->getWidth(), controlHeight);
            centred (*cabBankCombo, xRight, y);
        }
        if (cabSlotSpin != nullptr)
        {
            cabSlotSpin->setSize (QVLSpinControl::controlWidth, controlHeight);
            centred (*cabSlotSpin, several ? wideSlotSpinX : xRight, y);
        }
        y += pitch;
    }
    if (auto* t = getToggle (nam); t != nullptr && t->isVisible())
    {
        t->setTopLeftPosition (xRadio, y);
        if (namSpin != nullptr)
        {
            namSpin->setSize (QVLSpinControl::controlWidth, controlHeight);
            centred (*namSpin, xRight, y);
        }
    }
    repaint();
}

//==============================================================================
void TarqonIIIBackupDialog::setAllItems (int mode)
{
    using namespace tarqoniiibackup;
    const auto apply = [this, mode] (const char* name) {
        if (auto* t = getToggle (name))
            t->setToggleState (mode < 0 ? ! t->getToggleState() : mode == 1, juce::dontSendNotification);
    };
    for (auto* name : bankToggles)
        apply (name);
    for (auto* name : { cab1, cab2, cabPN, systemItem, namBank })
        apply (name);
    if (! caps.markII)
        for (int k = 4; k < 8; ++k)
            setOn (bankToggles[k], false);
    if (! caps.pnBank)
        setOn (cabPN, false);
    selectMode (true, false, false, false);
}

BackupSelection TarqonIIIBackupDialog::collectSelection() const
{
    using namespace tarqoniiibackup;
    BackupSelection s;
    const auto* all = getToggle (everything);
    if (all == nullptr || all->getToggleState())
    {
        for (int k = 0; k < 8; ++k)
            s.banks[k] = isOn (bankToggles[k]);
        s.system = isOn (systemItem);
        s.cabBank1 = isOn (cab1);
        s.cabBank2 = isOn (cab2) && userCabBanks == 2;
        s.cabBankPN = isOn (cabPN);
        s.namBank = isOn (namBank);
        return s;
    }
    if (isOn (preset))
    {
        if (isOn (editBuffer))
            s.editBuffer = true;
        else
        {
            s.singlePreset = true;
            s.presetNumber = presetSpin != nullptr ? presetSpin->getValue() : -1;
        }
    }
    else if (isOn (userCab))
    {
        s.singleCab = true;
        const int id = cabBankCombo != nullptr ? cabBankCombo->getSelectedId() : 0;
        s.cabLocation = cabSlotSpin != nullptr ? id * 1024 + cabSlotSpin->getValue() : -1;
    }
    else if (isOn (nam))
    {
        s.singleNam = true;
        s.namSlot = namSpin != nullptr ? namSpin->getValue() : -1;
    }
    return s;
}

void TarqonIIIBackupDialog::showInvalid (const juce::String& text, QVLSpinControl& spin)
{
    showUpdaterMessage (UserMessages::Icon::warning, "Tarqon-Edit III", text, {}, this);
    auto& editor = spin.getEditor();
    if (editor.isShowing())
    {
        editor.setWantsKeyboardFocus (true);
        editor.grabKeyboardFocus();
    }
}

bool TarqonIIIBackupDialog::okPressed()
{
    const auto s = collectSelection();
    const auto* all = getToggle (tarqoniiibackup::everything);
    if (all == nullptr || all->getToggleState())
    {
        bool any = s.system || s.cabBank1 || s.cabBank2 || s.cabBankPN || s.namBank;
        for (bool bank : s.banks)
            any = any || bank;
        if (! any)
        {
            showUpdaterMessage (UserMessages::Icon::warning, "Tarqon-Edit III", "Select at least one item to back up.", {},
                                this);
            return false;
        }
    }

    const auto outside = [] (int value, const QVLSpinControl& spin) {
        return value < spin.getMinimum() || value > spin.getMaximum();
    };
    if (s.singlePreset && presetSpin != nullptr && outside (s.presetNumber, *presetSpin))
    {
        showInvalid (juce::String::formatted ("Please enter a valid preset number between %d and %d",
                                              presetSpin->getMinimum(), presetSpin->getMaximum()),
                     *presetSpin);
        return false;
    }
    if (s.singleCab && cabSlotSpin != nullptr && outside (cabSlotSpin->getValue(), *cabSlotSpin))
    {
        showInvalid (juce::String::formatted ("Please enter a valid user cab number between %d and %d",
                                              cabSlotSpin->getMinimum(), cabSlotSpin->getMaximum()),
                     *cabSlotSpin);
        return false;
    }
    if (s.singleNam && namSpin != nullptr && outside (s.namSlot, *namSpin))
    {
        showInvalid (juce::String::formatted ("Please enter a valid NAM model number between %d and %d",
                                              namSpin->getMinimum(), namSpin->getMaximum()),
                     *namSpin);
        return false;
    }

    const auto major = versionInfo.major & ~IdentificationMessage::betaBit;
    if (s.system && (major == 0 || (major == 1 && versionInfo.minor < 9)))
    {
        showUpdaterMessage (UserMessages::Icon::warning, "Tarqon-Edit III",
                            "Backup of the System Memory is only available for Tarqon III firmware 1.09 and greater.",
                            {}, this);
        return false;
    }
    return true;
}

//==============================================================================
void TarqonIIIBackupDialog::buttonClicked (juce::Button* button)
{
    using namespace tarqoniiibackup;
    if (button == nullptr)
        return;
    const auto name = button->getComponentID();
    if (getToggle (name) != button)
    {
        qbBackupPanel::buttonClicked (button);
        return;
    }
    if (name == everything)
        selectMode (true, false, false, false);
    else if (name == preset || name == editBuffer)
        selectMode (false, true, false, false);
    else if (name == userCab)
        selectMode (false, false, true, false);
    else if (name == nam)
        selectMode (false, false, false, true);
}

void TarqonIIIBackupDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only a press that woke the spin up chooses its item.
    if (source == presetSpin.get() && presetSpin->getChangeReason() == 0)
    {
        setOn (tarqoniiibackup::editBuffer, false);
        selectMode (false, true, false, false);
    }
    else if (source == cabSlotSpin.get() && cabSlotSpin->getChangeReason() == 0)
        selectMode (false, false, true, false);
    else if (source == namSpin.get() && namSpin->getChangeReason() == 0)
        selectMode (false, false, false, true);
}

void TarqonIIIBackupDialog::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo != cabBankCombo.get() || cabSlotSpin == nullptr)
        return;
    const int id = combo->getSelectedId();
    if (id == 2 || id == 3)
        cabSlotSpin->setRange (1, 1024);
    else if (id == 6)
        cabSlotSpin->setRange (1, 64);
    else
        return;
    if (cabSlotSpin->getValue() > cabSlotSpin->getMaximum())
        cabSlotSpin->showValue (0);
}

void TarqonIIIBackupDialog::mouseDown (const juce::MouseEvent& e)
{
    if (cabBankCombo == nullptr || cabBankCombo->isEnabled())
        return;
    auto* source = e.eventComponent;
    if (source == cabBankCombo.get() || cabBankCombo->isParentOf (source))
        selectMode (false, false, true, false);
}
