#include "app/PreferencesDialog.h"

#include "app/MainContentComponent.h"
#include "app/PreferencesCategory.h"
#include "app/PrefsCabImport.h"
#include "app/PrefsCacheContent.h"
#include "app/PrefsGeneralContent.h"
#include "app/PrefsPromptsContent.h"
#include "app/PrefsWorkspaceContent.h"
#include "app/Tier3Application.h"
#include "device/engine/K3DeviceManager.h"
#include "device/link/MidiProcessing.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"

#include <cmath>

const juce::Rectangle<int> PreferencesDialog::panelArea { 211, 220, 858, 492 };
const juce::Rectangle<int> PreferencesDialog::contentArea { 211, 256, 858, 456 };
const juce::Rectangle<int> PreferencesDialog::pageArea { 387, 294, 676, 412 };

namespace
{
constexpr float cornerRadius = 6.0f;
// The category labels lie this far apart, beyond their own height.
constexpr int categorySpacing = 4;

// Rounded to whole pixels, as the skin's layouts were made.
float whole (float value)
{
    return std::round (value);
}
}

PreferencesDialog::PreferencesDialog()
{
    setName ("PreferencesDialog");
    if (auto* app = Tier3Application::getInstance())
    {
        deviceManager = app->getDeviceManager();
        transport = app->getMidiProcessing();
        skin = app->getSkinManager();
    }
    setBounds (0, 0, dialogWidth, dialogHeight);
    setSkinBounds (0, 0, dialogWidth, dialogHeight);
    setVisible (false);
}

PreferencesDialog::~PreferencesDialog()
{
    // The labels and pages in reverse order of creation, then the fixed widgets.
    for (auto it = categories.rbegin(); it != categories.rend(); ++it)
    {
        if (it->label != nullptr)
            it->label->removeChangeListener (this);
        it->page.reset();
        it->label.reset();
    }
    categories.clear();
    titleLabel.reset();
    descriptionLabel.reset();
    closeButton.reset();
}

const char* PreferencesDialog::getSectionName (int category)
{
    static const char* const names[numCategories] = { "PreferencesGeneral", "PreferencesWorkspace", "PreferencesCache",
                                                      "PreferencesPrompts", "PreferencesCabImport" };
    return category >= 0 && category < numCategories ? names[category] : nullptr;
}

//==============================================================================
void PreferencesDialog::buildFromSkin()
{
    if (built)
        return;
    built = true;

    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    if (root == nullptr)
        return;
    // Without its own section the dialog shows only the dimmed background
    // and the empty panel.
    auto* section = root->getChildByName ("PreferencesDialog");
    if (section == nullptr)
        return;

    readDialogWidgets (*section);

    for (int category = 0; category < numCategories; ++category)
    {
        auto* pageSection = root->getChildByName (getSectionName (category));
        if (pageSection == nullptr)
            continue;
        const auto name = pageSection->getStringAttribute ("name");
        auto page = category == general ? createGeneralPage (name, this) : createPage (category, name);
        if (page == nullptr)
            continue;

        page->setBounds (pageArea);
        addAndMakeVisible (*page);

        Entry entry;
        entry.category = category;
        entry.page = std::move (page);
        entry.label = makeCategoryLabel (name, category);
        entry.label->setName (juce::String ((int) categories.size()));
        categories.push_back (std::move (entry));
    }
}

void PreferencesDialog::readDialogWidgets (const juce::XmlElement& section)
{
    const auto panelX = panelArea.getX();
    const auto contentY = contentArea.getY();

    for (auto* widget : section.getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");

        if (name == "labelTitle")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            // The title fills the panel's title band whatever the skin says.
            record.bounds = panelArea.withHeight (titleBandHeight);
            titleLabel = createQVLLabel (record);
            titleLabel->setName (name);
            addAndMakeVisible (*titleLabel);
        }
        else if (name == "labelDescription")
        {
            LabelProperties record;
            readLabelProperties (skin, widget, record);
            record.bounds.translate (panelX, contentY);
            descriptionLabel = createQVLLabel (record);
            descriptionLabel->setName (name);
            descriptionLabel->fitWidthToText();
            addAndMakeVisible (*descriptionLabel);
        }
        else if (name == "fieldCategory")
        {
            readBoxProperties (widget, categoryBox);
            categoryBox.bounds.setPosition (whole (categoryBox.bounds.getX() + (float) panelX),
                                            whole (categoryBox.bounds.getY() + (float) contentY));
        }
        else if (name == "labelCategory")
        {
            readLabelProperties (skin, widget, categoryLabelTemplate);
            categoryLabelTemplate.bounds.setPosition ((int) categoryBox.bounds.getX() + 2,
                                                      (int) categoryBox.bounds.getY() + 4);
        }
        else if (name == "slotCloseButton")
        {
            readShapeSlotProperties (widget, closeSlot);
            closeSlot.bounds.translate ((float) panelX, (float) panelArea.getY());
        }
        else if (name == "btnClose")
        {
            DrawableButtonProperties record;
            readDrawableButtonProperties (skin, widget, record);
            record.bounds.translate (panelX, panelArea.getY());
            closeButton = createQVLDrawableButton (record);
            closeButton->setName (name);
            closeButton->addListener (this);
            addAndMakeVisible (*closeButton);
        }
    }
}

std::unique_ptr<QVLLabelComponent> PreferencesDialog::makeCategoryLabel (const juce::String& name, int category)
{
    auto record = categoryLabelTemplate;
    record.text = name;
    record.bounds.translate (0, category * (categoryLabelTemplate.bounds.getHeight() + categorySpacing));
    auto label = createQVLLabel (record);
    if (label == nullptr)
        label = std::make_unique<QVLLabelComponent>();
    label->addChangeListener (this);
    label->enableChangeNotification (false);
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<PreferencesCategory> PreferencesDialog::createGeneralPage (const juce::String& name,
                                                                          PreferencesDialog* owner)
{
    return std::make_unique<PrefsGeneralContent> (name, owner);
}

std::unique_ptr<PreferencesCategory> PreferencesDialog::createPage (int category, const juce::String& name)
{
    switch (category)
    {
        case workspace:
            return std::make_unique<PrefsWorkspaceContent> (name, this);
        case refresh:
            return std::make_unique<PrefsCacheContent> (name, this);
        case options:
            return std::make_unique<PrefsPromptsContent> (name, this);
        case cabinetImport:
            return std::make_unique<PrefsCabImport> (name, this);
        default:
            return {};
    }
}

void PreferencesDialog::ensureBuilt()
{
    if (! categories.empty())
        return;
    buildFromSkin();
    selectCategory (0);
}

//==============================================================================
void PreferencesDialog::showDialog()
{
    // A window that refuses to close (the memory manager's running job, its
    // unsaved changes) keeps the preferences from opening: the answer
    // stands.
    if (auto* content = dynamic_cast<MainContentComponent*> (getParentComponent()))
        if (content->getOpenDialog() != nullptr && ! content->closeDialogs (true, true))
            return;

    ensureBuilt();
    reloadAllPages();
    refreshConnectionState();

    setVisible (true);
    toFront (false);
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
}

void PreferencesDialog::closeDialog()
{
    if (! isVisible())
        return;
    setWantsKeyboardFocus (false);
    setVisible (false);
}

//==============================================================================
void PreferencesDialog::selectCategory (int index)
{
    if (index < 0 || index >= (int) categories.size())
        return;
    for (int i = 0; i < (int) categories.size(); ++i)
    {
        auto& entry = categories[(size_t) i];
        entry.label->setSelected (i == index);
        entry.label->updateStateColours();
        entry.page->setVisible (i == index);
    }
}

int PreferencesDialog::getSelectedCategory() const
{
    for (int i = 0; i < (int) categories.size(); ++i)
        if (categories[(size_t) i].label->isSelected())
            return i;
    return -1;
}

void PreferencesDialog::stepCategory (bool down)
{
    const int count = (int) categories.size();
    if (count == 0)
        return;
    int index = juce::jmax (0, getSelectedCategory()) + (down ? 1 : -1);
    if (index >= count)
        index = 0;
    else if (index < 0)
        index = count - 1;
    selectCategory (index);
}

//==============================================================================
bool PreferencesDialog::isPortCountedOpen (const MidiProcessing* midi, bool input)
{
    if (midi == nullptr)
        return false;
    return (input ? midi->isInputOpen() : midi->isOutputOpen()) || midi->isPausedWithPortsReleased();
}

void PreferencesDialog::refreshConnectionState()
{
    if (auto* generalPage = getGeneralPage())
        generalPage->refreshPortChecks();

    if (auto* refreshPage = dynamic_cast<PrefsCacheContent*> (findPage (refresh)))
        refreshPage->refreshPortState();
}

void PreferencesDialog::setChangeCode (int code)
{
    {
        const juce::ScopedLock sl (lock);
        changeCode = code;
    }
    sendChangeMessage();
}

int PreferencesDialog::getChangeCode() const
{
    const juce::ScopedLock sl (lock);
    return changeCode;
}

void PreferencesDialog::setAllPagesEnabled (bool enabled)
{
    for (auto& entry : categories)
    {
        entry.label->setEnabled (enabled);
        entry.page->setControlsEnabled (enabled);
    }
}

void PreferencesDialog::reloadAllPages()
{
    for (auto& entry : categories)
        entry.page->loadValues();
}

//==============================================================================
PreferencesCategory* PreferencesDialog::getPage (int entry) const
{
    return entry >= 0 && entry < (int) categories.size() ? categories[(size_t) entry].page.get() : nullptr;
}

QVLLabelComponent* PreferencesDialog::getCategoryLabel (int entry) const
{
    return entry >= 0 && entry < (int) categories.size() ? categories[(size_t) entry].label.get() : nullptr;
}

PreferencesCategory* PreferencesDialog::findPage (Category category) const
{
    for (auto& entry : categories)
        if (entry.category == category)
            return entry.page.get();
    return nullptr;
}

PrefsGeneralContent* PreferencesDialog::getGeneralPage() const
{
    return dynamic_cast<PrefsGeneralContent*> (findPage (general));
}

//==============================================================================
void PreferencesDialog::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    // The title and description are drawn inside the dialog's transform.
    for (auto* label : { titleLabel.get(), descriptionLabel.get() })
        if (label != nullptr)
            label->setScaleFactor (scaleFactor, false);
}

void PreferencesDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (dimColour));

    g.setColour (juce::Colour (panelColour));
    g.fillRoundedRectangle (panelArea.toFloat(), cornerRadius);

    // The content area's top corners are square: they meet the title band.
    g.setColour (juce::Colour (contentColour));
    g.fillRoundedRectangle (contentArea.toFloat(), cornerRadius);
    g.fillRect (contentArea.withHeight (100));

    paintBox (g, categoryBox);
    paintShapeSlot (g, closeSlot);
}

void PreferencesDialog::mouseDown (const juce::MouseEvent& e)
{
    // Presses on the children go to them; a press on the dimmed area outside
    // the panel closes the dialog.
    if (e.eventComponent == this && ! panelArea.contains (e.getPosition()))
        closeDialog();
}

bool PreferencesDialog::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
        closeDialog();
    else if (key == juce::KeyPress::upKey)
        stepCategory (false);
    else if (key == juce::KeyPress::downKey)
        stepCategory (true);
    else
        return false;
    return true;
}

void PreferencesDialog::buttonClicked (juce::Button* button)
{
    if (button != nullptr && button == closeButton.get())
        closeDialog();
}

void PreferencesDialog::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == nullptr)
        return;

    if (deviceManager != nullptr && source == static_cast<juce::ChangeBroadcaster*> (deviceManager))
    {
        handleDeviceEvent (deviceManager->getEvent (nullptr, nullptr));
        return;
    }

    // A press on a category label: the label's name is its entry index.
    for (int i = 0; i < (int) categories.size(); ++i)
    {
        if (source == static_cast<juce::ChangeBroadcaster*> (categories[(size_t) i].label.get()))
        {
            selectCategory (i);
            return;
        }
    }
}

void PreferencesDialog::handleDeviceEvent (int event)
{
    switch (event)
    {
        case 1:
            setAllPagesEnabled (true);
            break;

        // The begin of "Query device version", "Initialization", "Library
        // Load", "Refresh Preset Names" and "Refresh Cabinet Names".
        case 3: case 7: case 9: case 19: case 21:
            setAllPagesEnabled (false);
            break;

        // Their end.
        case 4: case 8: case 10: case 20: case 22:
            setAllPagesEnabled (true);
            reloadAllPages();
            break;

        default:
            break;
    }
}
