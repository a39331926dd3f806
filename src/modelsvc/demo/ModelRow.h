#pragma once

#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceRecords.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace ui
{
// What a component around a model row may offer: it takes a downloaded NAM
// model over (installs it somewhere) and returns true, or returns false and
// the row saves the bytes to a file instead.
class ModelInstaller
{
public:
    virtual ~ModelInstaller() = default;

    virtual bool installModel (const t3k::Model& model, const t3k::Tone& tone, const juce::MemoryBlock& data) = 0;
};

// One model of a tone in the tone detail screen's model list: a preview
// button (never shown: this build plays no previews, but it follows the
// preview player), the model's name, a line of facts and a "Download"
// button. A NAM model goes to a ModelInstaller among the row's ancestors when
// one takes it; everything else is saved to a file the user chooses.
class ModelRow : public juce::Component,
                 public juce::ChangeListener
{
public:
    // The row's request group enrols with an owner of its own, made under
    // the given one when there is one.
    ModelRow (t3k::Model model, t3k::Tone tone, bool downloadsAllowed, t3k::RequestOwner* parentOwner = nullptr);
    ~ModelRow() override;

    // A message for the user (download failures, the preview player's status).
    std::function<void (const juce::String&)> onError;

    void downloadClicked();
    void previewClicked();
    // Reads the preview player's state into the button and the progress bar.
    void refreshPreviewState();

    // "model-" and the model id: how the preview player knows the model.
    juce::String previewKey() const;
    // The file the save dialog starts at: in the Documents folder, the
    // model's name cut to letters, digits, "-", "_" and blanks, and the model
    // file's extension when it is plain (letters and digits, at most 12).
    juce::File suggestedFile() const;
    // The facts line: size, architecture and file type, joined by the
    // separator.
    static juce::String factsText (const t3k::Model& model, const t3k::Tone& tone);

    const t3k::Model& getModel() const noexcept { return model; }
    const t3k::Tone& getTone() const noexcept { return tone; }
    double getPreviewProgress() const noexcept { return previewProgress; }
    // Whether a download or cache request is waiting for its answer.
    bool isBusy() const noexcept { return ! downloadButton.isEnabled(); }
    // The row's request group (its download).
    t3k::RequestGroup& getRequestGroup() noexcept { return downloadToken; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr const char* saveDialogTitle = "Save model";

    juce::TextButton previewButton;
    juce::TextButton downloadButton { "Download" };
    juce::Label nameLabel, factsLabel;

private:
    ModelInstaller* findInstaller() const;
    void downloadFinished (const t3k::Result<juce::MemoryBlock>& result);
    void saveDownloadedData (juce::MemoryBlock data);
    void askForFile (std::function<void (const juce::File&)> chosen);
    void saveChosen (const juce::File& target);
    void cacheDownloadFinished (const t3k::Result<juce::File>& result, const juce::File& target);
    void report (const juce::String& message);

    t3k::Model model;
    t3k::Tone tone;
    double previewProgress = 0.0;
    juce::String lastStatusText;
    bool registered = false;
    std::shared_ptr<int> alive = std::make_shared<int> (0);
    // The row's download; it goes with the row (the list deletes its rows
    // for every new model set).
    t3k::RequestOwner requests;
    t3k::RequestGroup downloadToken { requests, "model download" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModelRow)
};
}
