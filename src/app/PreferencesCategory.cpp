#include "app/PreferencesCategory.h"
#include "controls/UnitPlace.h"

#include "platform/UserPrompts.h"
#include "widgets/SkinButtonFactories.h"
#include "skin/SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/QVLPaintedButton.h"

namespace
{
// A disabled control is drawn at this opacity.
constexpr float disabledAlpha = 0.4f;
}

PreferencesCategory::PreferencesCategory (const juce::String& name, PreferencesDialog* dialog)
    : owner (dialog), categoryName (name)
{
    setName (name);
}

PreferencesCategory::~PreferencesCategory() = default;

//==============================================================================
const char* PreferencesCategory::findChoiceText (const ChoiceRow* table, int id)
{
    if (table == nullptr)
        return nullptr;
    for (auto* row = table; row->id != -1; ++row)
        if (row->id == id)
            return row->text;
    return nullptr;
}

void PreferencesCategory::showChoice (QVLDrawableButton* button, const ChoiceRow* table, int value)
{
    if (button == nullptr)
        return;
    if (auto* text = findChoiceText (table, value))
        button->setParamName (text);
}

int PreferencesCategory::showChoiceMenu (QVLDrawableButton* button, const ChoiceRow* table,
                                         K3GlobalConfiguration* settings)
{
    if (button == nullptr || table == nullptr || settings == nullptr)
        return 0;

    juce::PopupMenu menu;
    for (auto* row = table; row->id != -1; ++row)
        menu.addItem (row->id, row->text, true, false);

    // A preference: no unit is needed.
    const auto bound = PromptPlace::unitIndependent();
    const int chosen = UserPrompts::get().showMenu (menu, juce::PopupMenu::Options().withTargetComponent (button));
    if (chosen == 0)
        return 0;

    // An id the table does not hold (no menu of ours gives one) changes
    // nothing.
    auto* text = findChoiceText (table, chosen);
    if (text == nullptr)
        return 0;
    button->setParamName (text);
    return chosen;
}

juce::String PreferencesCategory::getButtonText (const QVLDrawableButton* button)
{
    return button != nullptr ? button->getParamName() : juce::String();
}

//==============================================================================
void PreferencesCategory::forEachWidget (const SkinManager* skin, const char* sectionName,
                                         const std::function<void (const juce::String&, const juce::XmlElement&)>& visit)
{
    auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    auto* section = root != nullptr ? root->getChildByName (sectionName) : nullptr;
    if (section == nullptr)
        return;
    for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
        visit (widget->getStringAttribute ("name"), *widget);
}

std::unique_ptr<QVLLabelComponent> PreferencesCategory::addLabel (const SkinManager* skin,
                                                                  const juce::XmlElement& widget)
{
    if (skin == nullptr)
        return {};
    LabelProperties record;
    readLabelProperties (skin, &widget, record);
    auto label = createQVLLabel (record);
    if (label == nullptr)
        return {};
    label->setName (widget.getStringAttribute ("name"));
    addAndMakeVisible (*label);
    return label;
}

std::unique_ptr<QVLLabelComponent> PreferencesCategory::addNotes (const SkinManager* skin,
                                                                  const juce::XmlElement& widget)
{
    auto notes = addLabel (skin, widget);
    if (notes != nullptr)
        notes->setText (widget.getStringAttribute ("string"), juce::dontSendNotification);
    return notes;
}

std::unique_ptr<QVLDrawableButton> PreferencesCategory::addButton (const SkinManager* skin,
                                                                   const juce::XmlElement& widget,
                                                                   juce::Button::Listener* listener)
{
    auto button = createDrawableButtonFromSkin (skin, &widget, widget.getStringAttribute ("name"), listener, true);
    if (button != nullptr)
        addAndMakeVisible (*button);
    return button;
}

std::unique_ptr<QVLPaintedButton> PreferencesCategory::addPaintedButton (const SkinManager* skin,
                                                                        const juce::XmlElement& widget,
                                                                        juce::ChangeListener* listener)
{
    PaintedButtonProperties record;
    readPaintedButtonProperties (skin, &widget, record);
    auto button = createQVLPaintedButton (record);
    if (button != nullptr)
    {
        button->setName (widget.getStringAttribute ("name"));
        button->setWantsKeyboardFocus (true);
        if (listener != nullptr)
            button->addChangeListener (listener);
        addAndMakeVisible (*button);
    }
    return button;
}

void PreferencesCategory::enableControl (juce::Component* control, bool enabled)
{
    if (control != nullptr)
        setEnabledWithAlpha (control, enabled, true, disabledAlpha, 1.0f);
}

void PreferencesCategory::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
    // The children are drawn inside the page's transform: they record their
    // bounds and take the scale without a transform of their own.
    for (auto* child : getChildren())
        if (auto* resizable = dynamic_cast<QVLResizableComponent*> (child))
            resizable->setScaleFactor (scaleFactor, false);
}
