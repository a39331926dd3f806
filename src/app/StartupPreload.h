#pragma once

#include <juce_core/juce_core.h>

#include "model/LayoutDocuments.h"
#include "platform/FirstChildStart.h"
#include "skin/SkinManager.h"

#include <functional>
#include <future>
#include <memory>
#include <vector>

// The part of start-up that needs nothing but the archive linked into the
// program: the skin document, the skin's resources and the layout
// documents, read on workers while the message thread goes on with
// start-up, which takes each result when it needs it instead of reading.
//
// The workers and start-up read the one archive given, each entry through
// a stream of its own (see EmbeddedArchives). The font files'
// typefaces are made right after the system's font list is read, on one
// worker: nothing else makes typefaces or draws text before start-up takes
// them.
//
// Only the program's own start begins one (tests start up from an archive of
// their own, or from a preload's results copied). Each result is taken once
// (the layout documents by start-up's own worker, the rest on the message
// thread) and waits for its worker; what is never taken is waited for and
// dropped with the object.
class StartupPreload
{
public:
    // The skin document start-up loads.
    static constexpr const char* skinDocumentName = "__components.xml";

    // Reads from the linked archive as opened by EmbeddedArchives, which
    // it keeps until every worker is done, in two steps. The skin document
    // first: the longest read and the first that start-up waits for, so the
    // program's entry point begins it before the framework's set-up, whose
    // time is mostly spent waiting on the window system. It needs nothing
    // of the framework. Null when there is no archive: start-up then finds
    // that out and says so as it does without a preload.
    static std::unique_ptr<StartupPreload> beginSkinDocument (std::shared_ptr<juce::ZipFile> archive);
    // The system's font list and the skin's font files, on a worker of their
    // own. The program's entry point begins them with the skin document:
    // their chain (the list reads the header of every font file of the
    // system's font folders, then the skin's typefaces are made) is the one
    // start-up waits longest for, and it needs nothing of the framework's
    // set-up. Otherwise beginResources begins them. Once only.
    void beginFonts();
    // Then the rest, once the start goes on (a display is there and no other
    // instance runs). Once only; a second call does nothing.
    void beginResources();
    // Or sooner: the program's entry point arms the rest to begin as soon as
    // the process starts a child (FirstChildStart), which the window system's
    // set-up does where it must ask a helper program for the desktop's theme
    // and waits for it; beginResources() then begins them if that did not
    // happen. Armed this way, a start that is then refused (no display,
    // another instance) may have read for nothing; it waits for the workers
    // as it ends.
    void beginResourcesAtFirstChildStart();

    // The archive the preload reads; start-up reads what else it needs from
    // the same one.
    juce::ZipFile& getArchive() const noexcept { return *archive; }
    // A preload whose results are already at hand (read earlier by one that
    // began, and copied): start-up takes them as it takes a begun one's.
    static std::unique_ptr<StartupPreload> fromResults (std::unique_ptr<juce::XmlElement> skinDocument,
                                                        std::vector<SkinManager::ResourceSet> skinResources,
                                                        std::vector<LayoutDocuments::ReadDocument> layoutDocuments);
    ~StartupPreload();

    // The skin document's tree; null when it is missing or not well-formed.
    std::unique_ptr<juce::XmlElement> takeSkinDocument();
    // The skin's resources, as SkinManager::adoptSkinResources takes them.
    std::vector<SkinManager::ResourceSet> takeSkinResources();
    // The layout documents parsed and validated, in loading order.
    std::vector<LayoutDocuments::ReadDocument> takeLayoutDocuments();
    // The same, with the model fillLayoutModelAhead had them handed to.
    LayoutDocuments::PreparedLayouts takePreparedLayouts();

    // The layout documents' worker also hands them to a model that makeModel
    // makes (of the class of the one start-up fills), right after reading
    // them, so that start-up only takes that model's content. Before the
    // workers begin; without it start-up fills its model itself.
    void fillLayoutModelAhead (std::function<std::unique_ptr<EffectLayoutManager>()> makeModel);

private:
    StartupPreload() = default;
    void startResourceWorkers();

    std::shared_ptr<juce::ZipFile> archive;
    bool resourcesBegun = false;
    std::future<std::unique_ptr<juce::XmlElement>> skinDocument;
    std::future<SkinManager::ResourceSet> fontFiles;
    std::vector<std::future<SkinManager::ResourceSet>> otherResources;
    std::vector<SkinManager::ResourceSet> readyResources;
    std::future<LayoutDocuments::PreparedLayouts> layoutDocuments;
    std::function<std::unique_ptr<EffectLayoutManager>()> layoutModelMaker;
    // Armed by beginResourcesAtFirstChildStart; its runs and beginResources
    // are serialised, so the workers begin once, on whichever thread.
    std::unique_ptr<FirstChildStart> resourcesAtChildStart;

    JUCE_DECLARE_NON_COPYABLE (StartupPreload)
};
