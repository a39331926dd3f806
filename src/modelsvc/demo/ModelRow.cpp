#include "modelsvc/demo/ModelRow.h"

#include "modelsvc/client/Client.h"
#include "modelsvc/client/PreviewPlayer.h"
#include "modelsvc/client/ServiceTexts.h"
#include "modelsvc/demo/Theme.h"
#include "platform/Folders.h"
#include "platform/UserPrompts.h"

namespace ui
{
namespace
{
const juce::String ellipsisText = juce::String::charToString (0x2026);
const juce::String playGlyph = juce::String::charToString (0xE004);
const juce::String pauseGlyph = juce::String::charToString (0xE005);

// The model file's extension when it is plain: a dot and 1 to 12 ASCII
// letters and digits. The address comes from the service, so anything else
// is dropped rather than put into a file name.
juce::String plainExtension (const t3k::Model& model)
{
    const auto extension = t3k::Model::fileExtension (model);
    const auto body = extension.substring (1);
    if (! extension.startsWithChar ('.') || body.isEmpty() || body.length() > 12
        || ! body.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        return {};
    return extension;
}

// The player the rows follow, when the program made one.
t3k::audio::PreviewPlayer* findPlayer()
{
    return t3k::audio::PreviewPlayer::findInstance();
}
}

ModelRow::ModelRow (t3k::Model m, t3k::Tone t, bool downloadsAllowed, t3k::RequestOwner* parentOwner)
    : model (std::move (m)), tone (std::move (t)), requests (parentOwner)
{
    addChildComponent (previewButton);
    previewButton.setVisible (false);
    previewButton.setEnabled (false);
    previewButton.setTooltip (previewButton.isEnabled() ? juce::String ("Preview")
                                                        : t3k::architectureLabel (tone.format) + " tones can't be previewed");
    previewButton.onClick = [this] { previewClicked(); };

    theme::styleLabel (nameLabel, 14.0f, theme::textPrimary, true, juce::Justification::centredLeft);
    nameLabel.setText (model.name, juce::dontSendNotification);
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    theme::styleLabel (factsLabel, 12.0f, theme::textMuted, false, juce::Justification::centredLeft);
    factsLabel.setText (factsText (model, tone), juce::dontSendNotification);
    factsLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (factsLabel);

    addChildComponent (downloadButton);
    downloadButton.setVisible (downloadsAllowed);
    downloadButton.onClick = [this] { downloadClicked(); };

    if (auto* player = findPlayer())
    {
        player->addChangeListener (this);
        registered = true;
    }
    refreshPreviewState();
}

ModelRow::~ModelRow()
{
    if (registered)
        if (auto* player = findPlayer())
            player->removeChangeListener (this);
}

juce::String ModelRow::previewKey() const
{
    return "model-" + juce::String (model.id);
}

juce::String ModelRow::factsText (const t3k::Model& model, const t3k::Tone& tone)
{
    juce::StringArray facts;
    if (model.size.isNotEmpty() && model.size != "custom")
        facts.add (model.size);
    if (model.architecture_version.isNotEmpty())
        facts.add ("A" + model.architecture_version);
    const auto extension = t3k::Model::fileExtension (model);
    if (extension.length() > 1)
        facts.add (extension.substring (1).toUpperCase());
    else
        facts.add (t3k::architectureLabel (tone.format));
    return facts.joinIntoString (theme::separator);
}

juce::File ModelRow::suggestedFile() const
{
    static const juce::String allowed ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ ");
    // One path component: only the allowed characters, no blanks at either
    // end, never empty, and short enough for any file system.
    auto name = model.name.retainCharacters (allowed).trim().substring (0, 120).trim();
    if (name.isEmpty())
        name = "model";
    name += plainExtension (model);

    const auto documents = Folders::get().getDocumentsFolder();
    if (documents == juce::File())
        return juce::File::getCurrentWorkingDirectory().getChildFile (name);
    return documents.getChildFile (name);
}

ModelInstaller* ModelRow::findInstaller() const
{
    for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* installer = dynamic_cast<ModelInstaller*> (c))
            return installer;
    return nullptr;
}

void ModelRow::report (const juce::String& message)
{
    if (onError)
        onError (message);
}

void ModelRow::downloadClicked()
{
    if (tone.format == "nam" && findInstaller() != nullptr)
    {
        auto* client = t3k::Client::getCurrent();
        if (client == nullptr)
            return;
        downloadButton.setEnabled (false);
        std::weak_ptr<int> token = alive;
        client->downloadModel (downloadToken, model, [this, token] (const t3k::Result<juce::MemoryBlock>& result) {
            if (token.expired())
                return;
            downloadFinished (result);
        });
        return;
    }

    askForFile ([this] (const juce::File& target) { saveChosen (target); });
}

void ModelRow::downloadFinished (const t3k::Result<juce::MemoryBlock>& result)
{
    downloadButton.setEnabled (true);
    if (! result.ok || ! result.value.has_value())
    {
        report (t3k::errorMessageForStatus (result.error, "Download"));
        return;
    }
    if (auto* installer = findInstaller())
        if (installer->installModel (model, tone, *result.value))
            return;
    saveDownloadedData (*result.value);
}

void ModelRow::saveDownloadedData (juce::MemoryBlock data)
{
    auto bytes = std::make_shared<juce::MemoryBlock> (std::move (data));
    askForFile ([this, bytes] (const juce::File& target) {
        // An empty download is a failure: the file already there stays as
        // it is (writing nothing would delete it).
        if (bytes->isEmpty())
        {
            report ("Download failed: the model file was empty. Nothing was written to " + target.getFullPathName());
            return;
        }
        if (! target.replaceWithData (bytes->getData(), bytes->getSize()))
            report ("Could not write " + target.getFullPathName());
    });
}

void ModelRow::askForFile (std::function<void (const juce::File&)> chosen)
{
    std::weak_ptr<int> token = alive;
    UserPrompts::get().chooseFileToSaveAsync (saveDialogTitle, suggestedFile(), {},
                                              [token, chosen = std::move (chosen)] (const juce::File& file) {
                                                  if (token.expired() || file.getFullPathName().isEmpty())
                                                      return;
                                                  chosen (file);
                                              });
}

void ModelRow::saveChosen (const juce::File& target)
{
    auto* client = t3k::Client::getCurrent();
    if (client == nullptr)
        return;
    downloadButton.setEnabled (false);
    std::weak_ptr<int> token = alive;
    client->downloadModelToCache (downloadToken, model, [this, token, target] (const t3k::Result<juce::File>& result) {
        if (token.expired())
            return;
        cacheDownloadFinished (result, target);
    });
}

void ModelRow::cacheDownloadFinished (const t3k::Result<juce::File>& result, const juce::File& target)
{
    downloadButton.setEnabled (true);
    if (! result.ok || ! result.value.has_value())
    {
        report (t3k::errorMessageForStatus (result.error, "Download"));
        return;
    }

    const auto& cached = *result.value;
    if (! cached.existsAsFile() || cached.getSize() <= 0)
    {
        report ("Download failed: the model file was empty. Nothing was written to " + target.getFullPathName());
        if (model.id <= 0)
            cached.deleteFile();
        return;
    }

    // Copied to a hidden sibling first and moved over the target, so a
    // failed copy leaves the file already there untouched.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    if (! cached.copyFileTo (temporary.getFile()) || ! temporary.overwriteTargetFileWithTemporary())
        report ("Could not write " + target.getFullPathName());
    // A model without an id has no lasting place in the cache: its file was
    // this save's alone.
    if (model.id <= 0)
        cached.deleteFile();
}

void ModelRow::previewClicked()
{
    auto chainLoader = [m = model, t = tone] (t3k::audio::PreviewPlayer::ChainCallback done) {
        juce::ignoreUnused (m, t);
        if (done)
            done (t3k::Result<t3k::audio::PreviewChain>::failure (0, t3k::audio::PreviewPlayer::unavailableText));
    };
    if (auto* player = findPlayer())
        player->play (previewKey(), std::move (chainLoader));
}

void ModelRow::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshPreviewState();
}

void ModelRow::refreshPreviewState()
{
    // Without a player the row reads the idle state.
    const auto* player = findPlayer();
    const auto key = previewKey();
    const bool loading = player != nullptr && player->loadingKey == key;
    const bool current = player != nullptr && player->currentKey == key;
    const bool playing = current && player->playing;

    previewButton.setButtonText (loading ? ellipsisText : (playing ? pauseGlyph : playGlyph));
    previewButton.setToggleState (playing, juce::dontSendNotification);
    previewProgress = current ? juce::jlimit (0.0, 1.0, player->progress) : 0.0;

    if (player != nullptr && player->statusKey == key && player->statusText.isNotEmpty()
        && player->statusText != lastStatusText)
    {
        lastStatusText = player->statusText;
        report (lastStatusText);
    }
    repaint();
}

void ModelRow::resized()
{
    auto area = juce::Rectangle<int> (12, 10, juce::jmax (getWidth() - 24, 0), juce::jmax (getHeight() - 20, 0));
    const int h = area.getHeight();

    if (previewButton.isVisible())
    {
        const int s = juce::jmin (36, area.getWidth());
        const auto strip = area.removeFromLeft (s);
        previewButton.setBounds (strip.getX() + (s - 36) / 2, area.getY() + (h - 36) / 2, 36, 36);
        area.removeFromLeft (juce::jmin (12, area.getWidth()));
    }
    if (downloadButton.isVisible())
    {
        const int s = juce::jmin (96, area.getWidth());
        const auto strip = area.removeFromRight (s);
        downloadButton.setBounds (strip.getX() + (s - 96) / 2, area.getY() + (h - 30) / 2, 96, 30);
        area.removeFromRight (juce::jmin (12, area.getWidth()));
    }
    nameLabel.setBounds (area.removeFromTop (juce::jmin (h, 18)));
    factsLabel.setBounds (area);
}

void ModelRow::paint (juce::Graphics& g)
{
    const auto r = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (getWidth() - 1, 0),
                                           (float) juce::jmax (getHeight() - 1, 0));
    g.setColour (theme::surface);
    g.fillRoundedRectangle (r, 8.0f);
    g.setColour (theme::border);
    g.drawRoundedRectangle (r, 8.0f, 1.0f);

    if (previewProgress > 0.0)
    {
        const float w = (float) juce::jmax (getWidth() - 24, 0);
        const float h = (float) juce::jmin (getHeight(), 3);
        const float y = (float) getHeight() - h;
        g.setColour (theme::surfaceMuted);
        g.fillRoundedRectangle (12.0f, y, w, h, 1.5f);
        g.setColour (theme::accent);
        g.fillRoundedRectangle (12.0f, y, juce::jmax ((float) previewProgress * w, 0.0f), h, 1.5f);
    }
}
}
