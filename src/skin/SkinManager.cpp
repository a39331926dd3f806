#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "base/XmlText.h"
#include "platform/StartupTrace.h"

#include <algorithm>
#include <cstring>

namespace
{
const char* const notValidSkinText = "Not a valid Skin file";

// The archive that accompanies a skin file must be a plain file name beside
// it: a name that could reach another folder is refused.
bool isPlainFileName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;

    return ! name.containsAnyOf ("/\\") && ! name.containsChar (0);
}
}

SkinManager::SkinManager()
    : juce::FileBasedDocument (".xml", "*.xml", "Load Skin", "Save Skin")
{
}

SkinManager::~SkinManager()
{
    // The root goes first, then every resource this document holds.
    root.reset();
    typefaces.clear();
    typefaceNames.clear();
    drawables.clear();
    pendingDrawables.clear();
    drawableNames.clear();
    imagesByHash.clear();
    images.clear();
}

//==============================================================================
juce::Result SkinManager::loadFromXmlText (const void* text, int length, double requiredVersion)
{
    requiredEngineVersion = requiredVersion;
    root.reset();

    std::unique_ptr<juce::XmlElement> parsed;
    if (text != nullptr && length != 0)
    {
        const auto* bytes = static_cast<const char*> (text);
        const auto size = length < 0 ? std::strlen (bytes) : static_cast<size_t> (length);
        parsed = parseXmlData (bytes, size);
    }

    return loadFromParsedXml (std::move (parsed), requiredVersion);
}

juce::Result SkinManager::loadFromParsedXml (std::unique_ptr<juce::XmlElement> parsed, double requiredVersion)
{
    requiredEngineVersion = requiredVersion;
    root.reset();
    const auto result = adoptRoot (std::move (parsed));
    loaded = result.wasOk();
    return result;
}

juce::Result SkinManager::adoptRoot (std::unique_ptr<juce::XmlElement> newRoot)
{
    root = std::move (newRoot);

    if (root == nullptr || ! root->getTagName().equalsIgnoreCase ("SKIN"))
    {
        root.reset();
        return juce::Result::fail (notValidSkinText);
    }

    archiveName = root->getStringAttribute ("skin");
    foundEngineVersion = getSkinDouble (*root, "skinEngineVersion", 0.0);

    // An exact comparison: a NaN never matches.
    if (! (foundEngineVersion == requiredEngineVersion))
    {
        root.reset();
        return juce::Result::fail ("Wrong Skin Engine Version; " + juce::String (foundEngineVersion)
                                   + " != " + juce::String (requiredEngineVersion));
    }

    if (archiveName.isEmpty())
    {
        root.reset();
        return juce::Result::fail (notValidSkinText);
    }

    return juce::Result::ok();
}

//==============================================================================
juce::Result SkinManager::loadSkinResources (juce::ZipFile& archive)
{
    if (archive.getNumEntries() <= 0)
        return juce::Result::fail (notValidSkinText);

    std::vector<ResourceSet> sets;
    sets.push_back (readSkinResources (archive, ResourceKinds::all));
    adoptSkinResources (std::move (sets));
    return juce::Result::ok();
}

SkinManager::ResourceSet SkinManager::readSkinResources (juce::ZipFile& archive, ResourceKinds kinds)
{
    ResourceSet set;
    const auto numEntries = archive.getNumEntries();
    for (int i = 0; i < numEntries; ++i)
        readResourceEntry (archive, i, kinds, set);
    return set;
}

void SkinManager::readResourceEntry (juce::ZipFile& archive, int index, ResourceKinds kinds, ResourceSet& set)
{
    const auto* entry = archive.getEntry (index);
    if (entry == nullptr)
        return;

    const auto& name = entry->filename;
    const bool isFontFile = name.endsWithIgnoreCase (".ttf") || name.endsWithIgnoreCase (".otf");
    const auto kindOfName = isFontFile ? ResourceKinds::fontFiles
                          : name.endsWithIgnoreCase (".stf") ? ResourceKinds::customTypefaceFiles
                                                             : ResourceKinds::otherFiles;
    if (kinds != ResourceKinds::all && kinds != kindOfName)
        return;

    std::unique_ptr<juce::InputStream> stream (archive.createStreamForEntry (index));
    if (stream == nullptr)
        return;

    ResourceSet::Item item;
    item.index = index;
    item.name = name;

    // Content decides first: a PNG is an image whatever its name says.
    if (auto* format = juce::ImageFileFormat::findImageFormatForStream (*stream))
    {
        const StartupTrace::Section section ("skin.image");
        item.image = format->decodeImage (*stream);
        if (! item.image.isValid())
            return;
    }
    else if (name.endsWithIgnoreCase (".svg"))
    {
        const StartupTrace::Section section ("skin.drawable");
        stream->readIntoMemoryBlock (item.drawableData);
        item.isDrawable = true;
    }
    else if (name.endsWithIgnoreCase (".stf"))
    {
        const StartupTrace::Section section ("skin.typeface.stf");
        item.typeface = makeTypeface (*stream, true);
        item.isTypeface = true;
    }
    else if (isFontFile)
    {
        const StartupTrace::Section section ("skin.typeface.ttf");
        item.typeface = makeTypeface (*stream, false);
        item.isTypeface = true;
    }
    else
    {
        return;
    }
    set.items.push_back (std::move (item));
}

void SkinManager::adoptSkinResources (std::vector<ResourceSet> sets)
{
    std::vector<ResourceSet::Item*> items;
    for (auto& set : sets)
        for (auto& item : set.items)
            items.push_back (&item);
    std::stable_sort (items.begin(), items.end(), [] (const auto* a, const auto* b) { return a->index < b->index; });

    for (auto* item : items)
    {
        if (item->image.isValid())
            adoptImage (item->name, item->image);
        else if (item->isDrawable)
            adoptDrawable (item->name, std::move (item->drawableData));
        else if (item->isTypeface)
        {
            typefaceNames.add (item->name);
            typefaces.add (item->typeface);
        }
    }
}

void SkinManager::addImage (const juce::String& name, bool enabled, juce::InputStream* stream)
{
    if (stream == nullptr || ! enabled)
        return;

    auto* format = juce::ImageFileFormat::findImageFormatForStream (*stream);
    if (format == nullptr)
        return;

    const auto image = format->decodeImage (*stream);
    if (image.isValid())
        adoptImage (name, image);
}

void SkinManager::adoptImage (const juce::String& name, const juce::Image& image)
{
    const auto hash = hashName (name);

    // The document's own reference keeps the image in the cache for good.
    images.add (image);
    imagesByHash.emplace (hash, image);
    juce::ImageCache::addImageToCache (image, hash);
}

void SkinManager::addDrawable (const juce::String& name, juce::InputStream* stream)
{
    if (stream == nullptr)
        return;

    juce::MemoryBlock data;
    stream->readIntoMemoryBlock (data);
    adoptDrawable (name, std::move (data));
}

void SkinManager::adoptDrawable (const juce::String& name, juce::MemoryBlock data)
{
    // The bytes are kept and made into a drawable when first asked for: most
    // of the skin's drawables are not on the first window. A name whose
    // content does not parse still takes its place, so that the names and
    // the drawables stay parallel.
    PendingDrawable pending;
    pending.data = std::move (data);

    drawableNames.add (name);
    pendingDrawables.push_back (std::move (pending));
    drawables.add (nullptr);
}

std::unique_ptr<juce::Drawable> SkinManager::makeDrawable (const juce::MemoryBlock& data)
{
    // The document goes through the program's XML reader; JUCE builds the
    // drawable from the tree.
    const auto image = juce::ImageFileFormat::loadFrom (data.getData(), data.getSize());
    if (image.isValid())
    {
        auto picture = std::make_unique<juce::DrawableImage>();
        picture->setImage (image);
        return picture;
    }
    if (auto svg = parseXmlData (data.getData(), data.getSize()))
        if (svg->hasTagNameIgnoringNamespace ("svg"))
            return juce::Drawable::createFromSVG (*svg);
    return nullptr;
}

void SkinManager::addTypeface (const juce::String& name, juce::InputStream* stream, bool isCustom)
{
    if (stream == nullptr)
        return;

    typefaceNames.add (name);
    typefaces.add (makeTypeface (*stream, isCustom));
}

juce::Typeface::Ptr SkinManager::makeTypeface (juce::InputStream& stream, bool isCustom)
{
    if (isCustom)
        return new juce::CustomTypeface (stream);

    juce::MemoryBlock data;
    stream.readIntoMemoryBlock (data);
    if (data.getSize() > 0)
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    return nullptr;
}

//==============================================================================
juce::String SkinManager::getDocumentTitle()
{
    const auto file = getFile();
    return file.existsAsFile() ? file.getFileNameWithoutExtension() : juce::String ("Unnamed");
}

juce::Result SkinManager::loadDocument (const juce::File& file)
{
    // No skin document or archive comes near these sizes.
    constexpr FileLimit documentLimit { 16 * 1024 * 1024, "any skin document" };
    constexpr FileLimit archiveLimit { 256 * 1024 * 1024, "any skin archive" };
    FileRead read;
    auto root = parseXmlFile (file, documentLimit, &read);
    if (read.wasTooLarge())
        return juce::Result::fail (read.error);
    const auto result = adoptRoot (std::move (root));
    if (result.failed())
        return result;

    // The archive lies beside the skin file; only a plain file name is taken.
    const auto name = archiveName.substring (0, 256);
    if (! isPlainFileName (name))
        return juce::Result::fail (notValidSkinText);

    const auto folder = file.getParentDirectory();
    const auto archiveFile = folder.getChildFile (name);
    if (archiveFile.getParentDirectory() != folder || ! archiveFile.existsAsFile())
        return juce::Result::fail (notValidSkinText);

    auto archive = openZipFileWithin (archiveFile, archiveLimit, read);
    if (archive == nullptr)
        return juce::Result::fail (read.wasTooLarge() ? read.error : juce::String (notValidSkinText));
    return loadSkinResources (*archive);
}

juce::Result SkinManager::saveDocument (const juce::File&)
{
    return juce::Result::fail ("Couldn't create Skin file.");
}

juce::File SkinManager::getLastDocumentOpened()
{
    return {};
}

void SkinManager::setLastDocumentOpened (const juce::File&)
{
}

//==============================================================================
juce::Image SkinManager::findOwnOrCachedImage (juce::int64 nameHash) const
{
    // This document's own images answer first, so that two skin documents
    // (the editor's and the updater's) holding an entry of the same name each
    // get their own picture; the framework's cache answers for the rest.
    const auto it = imagesByHash.find (nameHash);
    if (it != imagesByHash.end())
        return it->second;

    return juce::ImageCache::getFromHashCode (nameHash);
}

juce::Image SkinManager::getImage (juce::int64 nameHash) const
{
    auto image = findOwnOrCachedImage (nameHash);
    if (image.isValid())
        return image;

    return findOwnOrCachedImage (hashName (placeholderImageName));
}

juce::Drawable* SkinManager::getDrawable (const juce::String& name, bool createCopy) const
{
    const auto index = drawableNames.indexOf (name, false);
    if (index < 0)
        return nullptr;

    auto& pending = pendingDrawables[(size_t) index];
    if (! pending.made)
    {
        const StartupTrace::Section section ("skin.drawable.make");
        pending.made = true;
        drawables.set (index, makeDrawable (pending.data).release());
        pending.data.reset();
    }

    auto* drawable = drawables[index];
    if (drawable == nullptr || ! createCopy)
        return drawable;

    return drawable->createCopy().release();
}

juce::Typeface::Ptr SkinManager::findTypeface (const juce::String& name) const
{
    const auto index = typefaceNames.indexOf (name, false);
    return index < 0 ? nullptr : typefaces[index];
}

juce::Typeface::Ptr SkinManager::getTypeface (const juce::String& name) const
{
    if (auto typeface = findTypeface (name))
        return typeface;

    return findTypeface (fallbackTypefaceName);
}
