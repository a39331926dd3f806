#include "modelsvc/demo/ModelList.h"

#include "modelsvc/demo/Theme.h"

namespace ui
{
namespace
{
bool sameModel (const t3k::Model& a, const t3k::Model& b)
{
    return a.id == b.id && a.name == b.name && a.model_url == b.model_url && a.size == b.size
           && a.architecture_version == b.architecture_version;
}
}

ModelList::ModelList (t3k::RequestOwner* owner) : rowOwner (owner) {}
ModelList::~ModelList() = default;

bool ModelList::showsModels (const std::vector<t3k::Model>& models, const t3k::Tone& tone, bool downloadsAllowed) const
{
    if (rows.size() != models.size() || shownModels.size() != models.size() || shownFormat != tone.format
        || shownDownloads != downloadsAllowed)
        return false;
    for (size_t i = 0; i < models.size(); ++i)
        if (! sameModel (shownModels[i], models[i]) || rows[i]->getTone().id != tone.id)
            return false;
    return true;
}

void ModelList::setModels (const std::vector<t3k::Model>& models, const t3k::Tone& tone, bool downloadsAllowed)
{
    rows.clear();
    shownModels = models;
    shownFormat = tone.format;
    shownDownloads = downloadsAllowed;

    heading = (tone.format == "ir" ? "IRs (" : "Models (") + juce::String ((int) models.size()) + ")";

    for (const auto& m : models)
    {
        auto row = std::make_unique<ModelRow> (m, tone, downloadsAllowed, rowOwner);
        row->onError = [this] (const juce::String& message) {
            if (onError)
                onError (message);
        };
        addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    setSize (getWidth(), preferredHeight());
    resized();
    repaint();
}

int ModelList::preferredHeight() const
{
    if (rows.empty())
        return emptyHeight;
    return rowPitch * (int) rows.size() + headingBand;
}

void ModelList::resized()
{
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (0, headingBand + rowPitch * (int) i, juce::jmax (getWidth(), 0), rowHeight);
}

void ModelList::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour (theme::textPrimary);
    g.setFont (theme::font (16.0f, true));
    g.drawText (heading, 0, 0, w, h < headingBand ? juce::jmax (h - 8, 0) : 24, juce::Justification::centredLeft, true);

    if (rows.empty())
    {
        g.setColour (theme::textMuted);
        g.setFont (theme::font (13.0f));
        g.drawText ("No models.", 0, headingBand, w, juce::jmax (h - headingBand, 0), juce::Justification::topLeft, true);
    }
}
}
