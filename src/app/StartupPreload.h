#pragma once

#include <juce_core/juce_core.h>

#include "model/LayoutDocuments.h"
#include "skin/SkinManager.h"

#include <future>
#include <memory>
#include <vector>

// The part of start-up that needs nothing but the archive linked into the
// program: the skin document, the skin's resources and the layout
// documents, read on workers while the message thread goes on with
// start-up, which takes each result when it needs it instead of reading.
//
// Each worker reads its own view of the linked archive (all opened before the
// workers start), so no archive is shared between threads. The font files'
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

    // Null when the program has no archive: start-up then finds that out
    // and says so as it does without a preload.
    static std::unique_ptr<StartupPreload> begin();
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

private:
    StartupPreload() = default;

    std::future<std::unique_ptr<juce::XmlElement>> skinDocument;
    std::future<SkinManager::ResourceSet> fontFiles;
    std::vector<std::future<SkinManager::ResourceSet>> otherResources;
    std::vector<SkinManager::ResourceSet> readyResources;
    std::future<std::vector<LayoutDocuments::ReadDocument>> layoutDocuments;

    JUCE_DECLARE_NON_COPYABLE (StartupPreload)
};
