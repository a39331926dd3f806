#include "app/PrefsCabImport.h"

#include "base/GlobalConfiguration.h"
#include "app/Tier3Application.h"
#include "skin/K3SkinManager.h"
#include "widgets/QVLDrawableButton.h"
#include "widgets/QVLLabelComponent.h"

const PreferencesCategory::ChoiceRow PrefsCabImport::irProcessingChoices[] = {
    { 1, "None" }, { 2, "Auto Trim" }, { 3, "Min Phase" }, { -1, nullptr }
};

const PreferencesCategory::ChoiceRow PrefsCabImport::irOutputChoices[] = {
    { 1, "Normal" }, { 2, "Hyvona" }, { -1, nullptr }
};

const PreferencesCategory::ChoiceRow PrefsCabImport::wavImportChoices[] = {
    { 1, "Left Only" }, { 2, "Right Only" }, { 3, "Both Left and Right (default)" }, { -1, nullptr }
};

PrefsCabImport::PrefsCabImport (const juce::String& name, PreferencesDialog* dialog)
    : PreferencesCategory (name, dialog)
{
    const SkinManager* skin = nullptr;
    if (auto* app = Tier3Application::getInstance())
    {
        settings = app->getConfiguration();
        skin = app->getSkinManager();
    }
    buildFromSkin (skin);
}

PrefsCabImport::~PrefsCabImport() = default;

void PrefsCabImport::buildFromSkin (const SkinManager* skin)
{
    forEachWidget (skin, "PreferencesCabImport", [&] (const juce::String& name, const juce::XmlElement& w) {
        if (name == "labelCabImport")          labelCabImport = addLabel (skin, w);
        else if (name == "labelIrProcessing")  labelIrProcessing = addLabel (skin, w);
        else if (name == "btnIrProcessing")    btnIrProcessing = addButton (skin, w, this);
        else if (name == "notesIrProcessing")  notesIrProcessing = addNotes (skin, w);
        else if (name == "labelIrOutput")      labelIrOutput = addLabel (skin, w);
        else if (name == "btnIrOutput")        btnIrOutput = addButton (skin, w, this);
        else if (name == "notesIrOutput")      notesIrOutput = addNotes (skin, w);
        else if (name == "labelWavImport")     labelWavImport = addLabel (skin, w);
        else if (name == "btnWavImport")       btnWavImport = addButton (skin, w, this);
        else if (name == "notesWavImport")     notesWavImport = addNotes (skin, w);
    });
}

void PrefsCabImport::loadValues()
{
    if (settings == nullptr)
        return;
    showChoice (btnIrProcessing.get(), irProcessingChoices, settings->irProcessingMode);
    showChoice (btnIrOutput.get(), irOutputChoices, settings->irOutputFormat);
    showChoice (btnWavImport.get(), wavImportChoices, settings->wavImportFormat);
}

void PrefsCabImport::setControlsEnabled (bool enabled)
{
    for (auto* button : { btnIrProcessing.get(), btnIrOutput.get(), btnWavImport.get() })
        enableControl (button, enabled);
}

void PrefsCabImport::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    if (settings == nullptr)
        return;
    struct Choice
    {
        QVLDrawableButton* button;
        const ChoiceRow* table;
        int& setting;
    };
    const Choice choices[] = {
        { btnIrProcessing.get(), irProcessingChoices, settings->irProcessingMode },
        { btnIrOutput.get(), irOutputChoices, settings->irOutputFormat },
        { btnWavImport.get(), wavImportChoices, settings->wavImportFormat },
    };
    for (const auto& choice : choices)
        if (button == choice.button)
            if (const int id = showChoiceMenu (choice.button, choice.table, settings))
                choice.setting = id;
}
