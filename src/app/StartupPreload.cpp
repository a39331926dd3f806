#include "app/StartupPreload.h"

#include "base/XmlText.h"
#include "model/EffectLayoutManager.h"
#include "platform/BackgroundThreads.h"
#include "platform/EmbeddedArchives.h"
#include "platform/StartupTrace.h"

namespace
{
template <typename Result>
Result takeOnce (std::future<Result>& future)
{
    return future.valid() ? future.get() : Result {};
}
}

std::unique_ptr<StartupPreload> StartupPreload::beginSkinDocument (std::shared_ptr<juce::ZipFile> archive)
{
    if (archive == nullptr)
        return nullptr;

    std::unique_ptr<StartupPreload> preload (new StartupPreload());
    preload->archive = archive;
    preload->skinDocument = BackgroundThreads::launch ([archive] {
        const StartupTrace::Section section ("preload.skinDocument");
        std::unique_ptr<juce::XmlElement> root;
        juce::MemoryBlock text;
        if (EmbeddedArchives::readEntry (*archive, skinDocumentName, text) && text.getSize() > 0)
            root = parseXmlData (text.getData(), text.getSize());
        return root;
    });
    return preload;
}

void StartupPreload::beginFonts()
{
    if (archive == nullptr || fontFiles.valid())
        return;
    fontFiles = BackgroundThreads::launch ([archive = archive] {
        {
            const StartupTrace::Section section ("fonts.systemList");
            juce::Font::findAllTypefaceNames();
        }
        return SkinManager::readSkinResources (*archive, SkinManager::ResourceKinds::fontFiles);
    });
}

void StartupPreload::beginResourcesAtFirstChildStart()
{
    if (archive == nullptr || resourcesBegun || resourcesAtChildStart != nullptr)
        return;
    resourcesAtChildStart = std::make_unique<FirstChildStart> ([this] { startResourceWorkers(); });
}

void StartupPreload::beginResources()
{
    if (resourcesAtChildStart != nullptr)
        resourcesAtChildStart->runNow();
    else
        startResourceWorkers();
}

void StartupPreload::startResourceWorkers()
{
    if (archive == nullptr || resourcesBegun)
        return;
    resourcesBegun = true;

    // The layout documents first: their reading, then the filling of the
    // layout model from them, is the longest chain begun here that start-up
    // waits on.
    layoutDocuments = BackgroundThreads::launch ([archive = archive, makeModel = layoutModelMaker] {
        LayoutDocuments::PreparedLayouts prepared;
        prepared.documents = LayoutDocuments::readDocuments (LayoutDocuments::takeDocumentTexts (*archive));
        if (makeModel != nullptr)
        {
            prepared.model = makeModel();
            if (prepared.model != nullptr)
                prepared.loaded = LayoutDocuments::fillModel (*prepared.model, prepared.documents);
        }
        return prepared;
    });

    beginFonts();

    otherResources.push_back (BackgroundThreads::launch ([archive = archive] {
        return SkinManager::readSkinResources (*archive, SkinManager::ResourceKinds::customTypefaceFiles);
    }));
    otherResources.push_back (BackgroundThreads::launch ([archive = archive] {
        return SkinManager::readSkinResources (*archive, SkinManager::ResourceKinds::otherFiles);
    }));
}

std::unique_ptr<StartupPreload> StartupPreload::fromResults (std::unique_ptr<juce::XmlElement> skinDocument,
                                                             std::vector<SkinManager::ResourceSet> skinResources,
                                                             std::vector<LayoutDocuments::ReadDocument> layoutDocuments)
{
    std::unique_ptr<StartupPreload> preload (new StartupPreload());
    preload->skinDocument = std::async (std::launch::deferred, [document = std::move (skinDocument)]() mutable {
        return std::move (document);
    });
    preload->readyResources = std::move (skinResources);
    preload->layoutDocuments = std::async (std::launch::deferred, [documents = std::move (layoutDocuments)]() mutable {
        LayoutDocuments::PreparedLayouts prepared;
        prepared.documents = std::move (documents);
        return prepared;
    });
    return preload;
}

StartupPreload::~StartupPreload()
{
    // Workers begun after a child start have begun by now, or never will.
    resourcesAtChildStart.reset();
    // The workers' futures do not wait when dropped: each is waited for
    // here, so that no worker outlives what it fills.
    if (skinDocument.valid()) skinDocument.wait();
    if (fontFiles.valid()) fontFiles.wait();
    for (auto& future : otherResources)
        if (future.valid())
            future.wait();
    if (layoutDocuments.valid()) layoutDocuments.wait();
}

std::unique_ptr<juce::XmlElement> StartupPreload::takeSkinDocument()
{
    return takeOnce (skinDocument);
}

std::vector<SkinManager::ResourceSet> StartupPreload::takeSkinResources()
{
    auto sets = std::move (readyResources);
    readyResources.clear();
    if (fontFiles.valid())
        sets.push_back (fontFiles.get());
    for (auto& future : otherResources)
        if (future.valid())
            sets.push_back (future.get());
    return sets;
}

std::vector<LayoutDocuments::ReadDocument> StartupPreload::takeLayoutDocuments()
{
    return takeOnce (layoutDocuments).documents;
}

LayoutDocuments::PreparedLayouts StartupPreload::takePreparedLayouts()
{
    return takeOnce (layoutDocuments);
}

void StartupPreload::fillLayoutModelAhead (std::function<std::unique_ptr<EffectLayoutManager>()> makeModel)
{
    if (! resourcesBegun)
        layoutModelMaker = std::move (makeModel);
}
