#include "support/StartupCopies.h"

#include "platform/EmbeddedArchives.h"

namespace testsupport
{
namespace
{
struct Originals
{
    bool read = false;
    std::shared_ptr<juce::ZipFile> archive;
    std::unique_ptr<juce::XmlElement> skinDocument;
    std::vector<SkinManager::ResourceSet> skinResources;
    std::vector<LayoutDocuments::ReadDocument> layoutDocuments;
};

// Message thread only, as start-up is.
Originals& originals()
{
    static Originals kept;
    if (! kept.read)
    {
        kept.read = true;
        kept.archive = EmbeddedArchives::openAppArchive();
        if (auto preload = StartupPreload::beginSkinDocument (kept.archive))
        {
            preload->beginResources();
            kept.skinDocument = preload->takeSkinDocument();
            kept.skinResources = preload->takeSkinResources();
            kept.layoutDocuments = preload->takeLayoutDocuments();
        }
    }
    return kept;
}

std::unique_ptr<juce::XmlElement> copyOf (const std::unique_ptr<juce::XmlElement>& tree)
{
    return tree != nullptr ? std::make_unique<juce::XmlElement> (*tree) : nullptr;
}
}

std::unique_ptr<StartupPreload> copiedStartupPreload()
{
    auto& kept = originals();

    std::vector<LayoutDocuments::ReadDocument> layouts;
    for (const auto& document : kept.layoutDocuments)
    {
        LayoutDocuments::ReadDocument copy;
        copy.entryName = document.entryName;
        copy.root = copyOf (document.root);
        copy.failure = document.failure;
        copy.valid = document.valid;
        layouts.push_back (std::move (copy));
    }
    return StartupPreload::fromResults (copyOf (kept.skinDocument), kept.skinResources, std::move (layouts));
}

juce::ZipFile* startupArchive()
{
    return originals().archive.get();
}
}
