#include "online/TarqonChangeDetailsComponent.h"

#include "base/SkinValueParsers.h"
#include "skin/SkinManager.h"
#include "widgets/QVLLabelComponent.h"
#include "widgets/SkinAttributeReaders.h"
#include "widgets/TextFieldAndSplitterFactories.h"

namespace
{
const char* const valueFields[] = { "Name", "Author", "Model", "Firmware", "Downloads", "Date", "Note", "Empty" };
}

TarqonChangeDetailsComponent::TarqonChangeDetailsComponent (SkinManager* skin)
{
    setName ("TarqonChangeDetailsComponent");
    readSkin (skin);
    showItem (nullptr, {}, {});
}

TarqonChangeDetailsComponent::~TarqonChangeDetailsComponent() = default;

void TarqonChangeDetailsComponent::readSkin (SkinManager* skin)
{
    const auto* root = skin != nullptr ? skin->getRootElement() : nullptr;
    const auto* section = root != nullptr ? root->getChildByName ("TarqonChangeDetailsComponent") : nullptr;
    if (section == nullptr)
        return;

    readSkinColourIfSet (*section, "panelColor", panelColour);
    readSkinColourIfSet (*section, "outlineColor", outlineColour);
    radius = getSkinFloat (*section, "radius", radius);

    for (const auto* widget : section->getChildWithTagNameIterator ("Widget"))
    {
        const auto name = widget->getStringAttribute ("name");
        if (name == "editDescription")
        {
            description = createTextEditorFromSkin (skin, widget, name);
            if (description != nullptr)
            {
                description->setReadOnly (true);
                description->setMultiLine (true, true);
                description->setScrollbarsShown (true);
                description->setCaretVisible (false);
                descriptionTop = description->getY();
                descriptionBottomMargin = getSkinInt (*widget, "bottomMargin", 12);
                addAndMakeVisible (*description);
            }
            continue;
        }
        if (! name.startsWith ("label") && ! name.startsWith ("caption"))
            continue;

        LabelProperties record;
        readLabelProperties (skin, widget, record);
        auto label = createQVLLabel (record);
        if (label == nullptr)
            continue;
        label->setName (name);
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
        labels[name] = std::move (label);
    }
}

void TarqonChangeDetailsComponent::showItem (const PresetExchangeItem* item, const juce::String& modelText,
                                             const juce::String& note)
{
    const auto set = [this] (const juce::String& field, const juce::String& text) {
        const auto it = labels.find ("label" + field);
        if (it != labels.end())
            it->second->setText (text, juce::dontSendNotification);
    };

    const bool shown = item != nullptr;
    for (auto& [name, label] : labels)
        label->setVisible (name == "labelEmpty" ? ! shown : shown);
    if (description != nullptr)
        description->setVisible (shown);

    if (! shown)
    {
        for (const char* field : valueFields)
            if (juce::String (field) != "Empty")
                set (field, {});
        if (description != nullptr)
            description->clear();
        return;
    }

    set ("Name", item->name);
    set ("Author", item->author.isNotEmpty() ? item->author : juce::String ("-"));
    set ("Model", modelText);
    set ("Firmware", item->firmware.isNotEmpty() ? item->firmware : juce::String ("-"));
    set ("Downloads", juce::String (item->downloads));
    set ("Date", item->getDateText().isNotEmpty() ? item->getDateText() : juce::String ("-"));
    set ("Note", note);
    if (auto it = labels.find ("labelNote"); it != labels.end())
        it->second->setVisible (note.isNotEmpty());
    if (description != nullptr)
        description->setText (item->description, false);
}

juce::String TarqonChangeDetailsComponent::getFieldText (const juce::String& field) const
{
    if (field == "Description")
        return description != nullptr ? description->getText() : juce::String();
    const auto it = labels.find ("label" + field);
    return it != labels.end() && it->second->isVisible() ? it->second->getText() : juce::String();
}

void TarqonChangeDetailsComponent::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (panelColour);
    g.fillRoundedRectangle (area, radius);
    g.setColour (outlineColour);
    g.drawRoundedRectangle (area, radius, 1.0f);
}

void TarqonChangeDetailsComponent::resized()
{
    if (description != nullptr)
        description->setBounds (description->getX(), descriptionTop, description->getWidth(),
                                juce::jmax (0, getHeight() - descriptionTop - descriptionBottomMargin));
}

void TarqonChangeDetailsComponent::applyScale (bool applyTransform)
{
    applyStandardScale (*this, applyTransform);
}
