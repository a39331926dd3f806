#include "updater/look/UpdaterSkin.h"

#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"

namespace qbUpdaterSkinDetail
{
const char* const componentsEntryName = "__components.xml";
constexpr double updaterSkinEngineVersion = 2.0;
}

juce::Result loadUpdaterSkin (SkinManager& skin, juce::ZipFile& archive)
{
    using namespace qbUpdaterSkinDetail;

    if (archive.getNumEntries() <= 0)
        return juce::Result::fail ("Not a valid Skin file");

    juce::MemoryBlock text;
    EmbeddedArchives::readEntry (archive, componentsEntryName, text);
    const auto document = skin.loadFromXmlText (text.getData(), static_cast<int> (text.getSize()),
                                                updaterSkinEngineVersion);
    if (document.failed())
        return document;

    return skin.loadSkinResources (archive);
}

juce::Result loadEmbeddedUpdaterSkin (SkinManager& skin)
{
    auto archive = EmbeddedArchives::openUpdaterArchive();
    if (archive == nullptr)
        return juce::Result::fail ("Not a valid Skin file");
    return loadUpdaterSkin (skin, *archive);
}
