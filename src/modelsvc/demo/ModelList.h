#pragma once

#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/ModelRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace ui
{
// The models of one tone on the tone detail screen: a heading ("Models (n)"
// or "IRs (n)") and one ModelRow per model, 56 px rows on a 64 px pitch
// below a 32 px heading band. The list sets its own height.
class ModelList : public juce::Component
{
public:
    // The rows' request groups enrol under the given owner (none: each row
    // owns its own alone).
    explicit ModelList (t3k::RequestOwner* rowOwner = nullptr);
    ~ModelList() override;

    // A message one of the rows wants the user to see.
    std::function<void (const juce::String&)> onError;

    // Rebuilds the rows; the flag goes to every row (its "Download" button).
    void setModels (const std::vector<t3k::Model>& models, const t3k::Tone& tone, bool downloadsAllowed);
    // Whether the rows were built from exactly these models, for a tone of
    // this format, with this flag: a rebuild would change nothing the rows
    // show or do.
    bool showsModels (const std::vector<t3k::Model>& models, const t3k::Tone& tone, bool downloadsAllowed) const;

    // 64 per row plus the 32 px heading band; an empty list is 64 high, so
    // that its "No models." line shows.
    int preferredHeight() const;

    const juce::String& getHeading() const noexcept { return heading; }
    const std::vector<std::unique_ptr<ModelRow>>& getRows() const noexcept { return rows; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr int rowPitch = 64;
    static constexpr int rowHeight = 56;
    static constexpr int headingBand = 32;
    static constexpr int emptyHeight = 64;

private:
    t3k::RequestOwner* const rowOwner;
    juce::String heading { "Models (0)" };
    std::vector<std::unique_ptr<ModelRow>> rows;
    std::vector<t3k::Model> shownModels;
    juce::String shownFormat;
    bool shownDownloads = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModelList)
};
}
