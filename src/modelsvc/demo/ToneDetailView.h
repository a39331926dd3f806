#pragma once

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceRecords.h"
#include "modelsvc/demo/CreatorBadge.h"
#include "modelsvc/demo/IconLabel.h"
#include "modelsvc/demo/ModelList.h"
#include "modelsvc/demo/RemoteImage.h"
#include "modelsvc/demo/WrappedLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>
#include <optional>

namespace ui
{
// What the opener of a tone detail screen asks it to show.
struct ToneDetailOptions
{
    bool showFavorite = true;    // the favourite button
    bool allowDownloads = true;  // "Download all (zip)" and every row's "Download"
    juce::String notice;         // a line under the creator; none when empty
};

// One loaded tone: cover, title with the format and gear pills, creator,
// notice, the favourite, zip and web-page buttons, description, statistics
// line, the makes and tags as chips, and the model list. It lays itself out
// for a width (the screen scrolls it) and runs the three button actions.
class ToneDetailView : public juce::Component
{
public:
    // The view's request groups enrol with an owner of its own, made under
    // the given one when there is one.
    explicit ToneDetailView (t3k::RequestOwner* parentOwner = nullptr);
    ~ToneDetailView() override;

    // Messages for the user.
    std::function<void (const juce::String&)> onError;
    // The tone after a favourite change.
    std::function<void (const t3k::Tone&)> onToneChanged;

    void setTone (const t3k::ToneWithModels& tone, const ToneDetailOptions& options);
    // Fills every child from the stored tone, lays out and repaints; nothing
    // without a tone. The model rows are rebuilt only when the models (or
    // what the rows are built from) changed, so a download under way in a
    // row survives a favourite change.
    void refresh();
    // The height the view needs at that width (0 without a tone); places the
    // children when apply is set.
    int layoutForWidth (int width, bool apply);

    void toggleFavorite();
    void downloadZip();
    void openWebPage();

    // The view's request groups, by the kind of request each carries: the
    // zip link and each model row's download. (A favourite is the user's own
    // change and goes in the client's group of edits.)
    std::vector<t3k::NamedRequestGroup> getRequestGroups() const { return requests.getRequestGroups(); }

    // The statistics line of a tone: downloads, favourites, the model
    // count, the licence and the publication date.
    static juce::String statisticsText (const t3k::Tone& tone);
    // "TONE3000" for "t3k", "CC0" for "cco", any other id as it is.
    static juce::String licenseText (const juce::String& licenseId);

    const std::optional<t3k::ToneWithModels>& getTone() const noexcept { return tone; }
    const ToneDetailOptions& getOptions() const noexcept { return options; }
    const juce::StringArray& getChipTexts() const noexcept { return chipTexts; }
    int getChipBlockHeight() const noexcept { return chipBlockHeight; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static constexpr const char* zipPartnersOnlyText
        = "Zip downloads are available to approved partners only. Download individual models instead.";

    RemoteImage cover;
    CreatorBadge creatorBadge;
    juce::Label titleLabel, noticeLabel;
    WrappedLabel descriptionLabel;
    IconLabel statsLabel;
    juce::TextButton favoriteButton { "Favorite" };
    juce::TextButton zipButton { "Download all (zip)" };
    juce::TextButton webButton { "View on TONE3000" };
    // The owner of the view's request groups: the zip link's and each model
    // row's.
    t3k::RequestOwner requests;
    ModelList modelList { &requests };

private:
    void favoriteFinished (const t3k::Result<t3k::Nothing>& result, bool wasFavorite);
    void zipFinished (const t3k::Result<t3k::ToneDownload>& result);
    juce::String formatLabel() const;
    juce::String gearLabel() const;

    std::optional<t3k::ToneWithModels> tone;
    ToneDetailOptions options;
    juce::StringArray chipTexts;
    int chipBlockHeight = 0;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
    // The zip link's request; it goes with the view.
    t3k::RequestGroup zipToken { requests, "tone zip" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToneDetailView)
};
}
