// The browser view's model downloads: an install batch with its progress
// panel, the audition with its guidance panel, and saving the models as
// ".nam" files when the application does not take them.

#include "modelsvc/browser/Tone3000View.h"
#include "controls/UnitPlace.h"

#include "base/SharedUtilities.h"
#include "modelsvc/client/ServiceTexts.h"
#include "platform/Folders.h"
#include "widgets/ExportFile.h"
#include "platform/UserPrompts.h"

namespace
{
const juce::String fromService (" from TONE3000...");

void showWarning (const juce::String& title, const juce::String& text)
{
    UserPrompts::get().showMessageAsync (UserPrompts::Icon::warning, title, text);
}

// Names a file system of Windows keeps for devices, with or without an
// extension ("CON", "com1.nam").
bool isReservedDeviceName (const juce::String& name)
{
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
    static const char* const reserved[] = { "CON", "PRN", "AUX", "NUL" };
    for (auto* r : reserved)
        if (stem == r)
            return true;
    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return juce::CharacterFunctions::isDigit (stem.getLastCharacter()) && stem.getLastCharacter() != '0';
    return false;
}
} // namespace

//==============================================================================
// Install

void Tone3000View::InstallModels (const juce::Array<t3k::Model>& models)
{
    if (busy || models.isEmpty())
        return;

    busy = true;
    setMouseCursor (juce::MouseCursor::WaitCursor);
    hidePreview();

    auto batch = std::make_shared<DOWNLOADS>();
    for (const auto& model : models)
    {
        batch->names.add (model.name);
        batch->blocks.add (juce::MemoryBlock());
        batch->downloaded.add (false);
    }
    batch->remaining = models.size();

    showDownloadProgress (0, models.size(), models.getReference (0).name);

    // One group for the batch, so that Cancel withdraws all of it.
    for (int i = 0; i < models.size(); ++i)
    {
        client.downloadModel (downloadToken, models.getReference (i), [this, batch, i] (const t3k::Result<juce::MemoryBlock>& result) {
            installDownloadFinished (*batch, i, result);
        });
    }
}

void Tone3000View::installDownloadFinished (DOWNLOADS& batch, int index, const t3k::Result<juce::MemoryBlock>& result)
{
    if (! juce::isPositiveAndBelow (index, batch.names.size()))
        return;

    if (result.ok && result.value.has_value())
    {
        batch.blocks.getReference (index) = *result.value;
        batch.downloaded.set (index, true);
    }
    else
    {
        batch.errors.add ("\"" + batch.names[index] + "\": " + t3k::errorMessageForStatus (result.error, "Download"));
    }

    batch.remaining -= 1;
    const int total = batch.names.size();
    if (batch.remaining > 0)
    {
        showDownloadProgress (total - batch.remaining, total, batch.names[0]);
        return;
    }

    busy = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (downloadPanel != nullptr)
    {
        removeChildComponent (downloadPanel.get());
        downloadPanel.reset();
    }

    juce::StringArray names;
    juce::Array<juce::MemoryBlock> blocks;
    for (int i = 0; i < total; ++i)
    {
        if (batch.downloaded[i])
        {
            names.add (batch.names[i]);
            blocks.add (batch.blocks.getReference (i));
        }
    }

    if (! batch.errors.isEmpty())
        showWarning (appName, "Could not download from TONE3000:\n" + batch.errors.joinIntoString ("\n"));

    if (names.isEmpty())
        return;
    if (listener == nullptr || ! listener->installModels (*this, names, blocks))
        saveModelsAsFiles (names, blocks);
}

void Tone3000View::showDownloadProgress (int done, int total, const juce::String& name)
{
    if (downloadPanel == nullptr)
    {
        downloadPanel = std::make_unique<DownloadPanel>();
        downloadPanel->onCancel = [this] { cancelDownload(); };
        downloadPanel->setBounds (getLocalBounds());
        addAndMakeVisible (*downloadPanel);
    }

    juce::String text;
    double progress;
    if (total == 1)
    {
        text << "Downloading \"" << name << "\"" << fromService;
        progress = -1.0;
    }
    else
    {
        text << "Downloading " << total << " captures" << fromService << "\n" << done << " of " << total << " downloaded";
        progress = (double) done / (double) total;
    }
    downloadPanel->status = text;
    downloadPanel->progress = progress;
    downloadPanel->repaint();
    downloadPanel->toFront (false);
}

void Tone3000View::cancelDownload()
{
    // The downloads themselves stop: those in flight end, those still queued
    // are withdrawn, so the next request waits for none of them and the
    // service counts no abandoned download.
    renewToken (downloadToken);
    busy = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    // The panel's own Cancel button may be what called: the panel leaves the
    // view now and is deleted after this message.
    if (downloadPanel != nullptr)
        deleteLater (std::unique_ptr<juce::Component> (downloadPanel.release()));
}

//==============================================================================
// Audition

void Tone3000View::requestAudition (const t3k::Model& model)
{
    if (busy || guidancePanel != nullptr)
        return;
    if (auditionGuidance == every || (auditionGuidance == session && ! guidanceShownThisSession))
        showAuditionGuidance (model);
    else
        startAudition (model);
}

void Tone3000View::showAuditionGuidance (const t3k::Model& model)
{
    hidePreview();
    pendingAuditionModel = model;

    if (guidancePanel != nullptr)
        removeChildComponent (guidancePanel.get());
    guidancePanel = std::make_unique<GuidancePanel>();
    for (size_t i = 0; i < guidancePanel->choiceButtons.size(); ++i)
        guidancePanel->choiceButtons[i]->setToggleState ((int) i == (int) auditionGuidance, juce::dontSendNotification);

    guidancePanel->onCancel = [this] { finishGuidance (false); };
    guidancePanel->onAudition = [this] { finishGuidance (true); };
    guidancePanel->setBounds (getLocalBounds());
    addAndMakeVisible (*guidancePanel);
    guidancePanel->toFront (false);
    if (guidancePanel->auditionButton.isShowing())
        guidancePanel->auditionButton.grabKeyboardFocus();
}

void Tone3000View::finishGuidance (bool proceed)
{
    const auto model = pendingAuditionModel;
    pendingAuditionModel = {};

    int chosen = auditionGuidance;
    if (guidancePanel != nullptr)
    {
        chosen = session;
        for (int i = 0; i < (int) guidancePanel->choiceButtons.size(); ++i)
            if (guidancePanel->choiceButtons[(size_t) i]->getToggleState())
                chosen = i;
        // The panel's own button may be what called: it goes after this
        // message.
        deleteLater (std::unique_ptr<juce::Component> (guidancePanel.release()));
    }

    if (isShowing())
        grabKeyboardFocus();

    if (! proceed)
        return;
    guidanceShownThisSession = true;
    if (chosen != auditionGuidance)
    {
        auditionGuidance = (AUDITION_GUIDANCE) chosen;
        if (onAuditionGuidanceChanged)
            onAuditionGuidanceChanged (auditionGuidance);
    }
    startAudition (model);
}

void Tone3000View::startAudition (const t3k::Model& model)
{
    if (busy)
        return;
    busy = true;
    setMouseCursor (juce::MouseCursor::WaitCursor);
    hidePreview();
    showDownloadProgress (0, 1, model.name);

    client.downloadModel (downloadToken, model, [this, name = model.name] (const t3k::Result<juce::MemoryBlock>& result) {
        auditionDownloadFinished (name, result);
    });
}

void Tone3000View::auditionDownloadFinished (const juce::String& name, const t3k::Result<juce::MemoryBlock>& result)
{
    busy = false;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    if (downloadPanel != nullptr)
    {
        removeChildComponent (downloadPanel.get());
        downloadPanel.reset();
    }

    if (result.ok && result.value.has_value())
    {
        if (listener != nullptr)
            listener->auditionModel (*this, name, *result.value);
        return;
    }
    showWarning (appName, "Could not download from TONE3000:\n\"" + name + "\": " + t3k::errorMessageForStatus (result.error, "Download"));
}

//==============================================================================
// Saving as files

juce::File Tone3000View::saveStartFolder()
{
    const auto downloads = Folders::get().getDownloadsFolder();
    if (downloads != juce::File() && downloads.isDirectory())
        return downloads;
    return Folders::get().getDocumentsFolder();
}

juce::String Tone3000View::legalModelFileName (const juce::String& name)
{
    juce::String withoutControls;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c >= 0x20 && c != 0x7f && ! (c >= 0x80 && c < 0xa0))
            withoutControls += juce::String::charToString (c);
    }

    // The characters no file system takes, and the length cut with the
    // final extension kept.
    // (Without a leading "~", which would name a file in the home folder.)
    auto legal = makeLegalFileName (withoutControls).trim();
    // Windows drops trailing dots and blanks, so a name never ends in them.
    while (legal.endsWithChar ('.') || legal.endsWithChar (' '))
        legal = legal.dropLastCharacters (1);
    legal = legal.trim();
    if (legal.isEmpty())
        return "model";
    if (isReservedDeviceName (legal))
    {
        legal = legal.upToFirstOccurrenceOf (".", false, false).trimEnd() + "_" + legal.fromFirstOccurrenceOf (".", true, false);
        // The mark can take a name of the longest length past it: cut again.
        legal = makeLegalFileName (legal);
        while (legal.endsWithChar ('.') || legal.endsWithChar (' '))
            legal = legal.dropLastCharacters (1);
    }
    return legal;
}

void Tone3000View::saveModelsAsFiles (const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& blocks)
{
    // The chooser is modal: it runs after the current message (the
    // listener's answer), and only while the view exists.
    juce::MessageManager::callAsync ([this, weak = std::weak_ptr<int> (aliveToken), names, blocks] {
        if (weak.lock() == nullptr)
            return;
        const auto start = saveStartFolder();
        juce::File target;
        if (names.size() == 1)
            target = exportfile::chooseFileToExport ("Save NAM model",
                                                     start.getChildFile (legalModelFileName (names[0]) + ".nam"), ".nam");
        else
        {
            // The models are saved to files: no unit is needed.
            const auto bound = PromptPlace::unitIndependent();
            target = UserPrompts::get().chooseFolder ("Choose a folder for the NAM models", start);
        }
        if (weak.lock() != nullptr)
            writeChosenFiles (target, names, blocks);
    });
}

void Tone3000View::writeChosenFiles (const juce::File& target, const juce::StringArray& names, const juce::Array<juce::MemoryBlock>& blocks)
{
    if (target == juce::File() || target.getFullPathName().isEmpty())
        return;

    bool failed = false;
    const int count = juce::jmin (names.size(), blocks.size());
    for (int i = 0; i < count; ++i)
    {
        const auto& block = blocks.getReference (i);
        // An empty download is no model: nothing is written, and a file of
        // that name stays as it was.
        if (block.getSize() == 0)
        {
            failed = true;
            continue;
        }
        // Into a folder, the free name is taken as the file is written: a
        // file that appeared meanwhile is never replaced.
        juce::File written;
        const auto error = names.size() == 1 ? writeMemoryBlockToFile (target, block)
                                             : writeMemoryBlockToNewFile (target, legalModelFileName (names[i]), ".nam", block, written);
        if (error.isNotEmpty())
            failed = true;
    }
    if (count == 0)
        failed = names.size() != blocks.size();

    if (failed)
        showWarning (appName, "Could not save the NAM models to " + target.getFullPathName());
}
