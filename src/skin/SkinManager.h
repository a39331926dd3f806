#pragma once

#include <juce_gui_extra/juce_gui_extra.h>
#include <unordered_map>
#include <vector>

// The skin document: the parsed skin XML ("__components.xml") and every
// resource of the archive that goes with it (bitmap images, SVG drawables,
// typefaces), loaded once and kept for the document's life.
//
// Panels never open files: they take their section from the root element by
// tag name and ask the document for images (by the 64-bit hash of the entry
// name), drawables and typefaces (by entry name).
//
// All loading and lookups run on the message thread, except reading a
// resource set (readSkinResources), which belongs to no document.
class SkinManager : public juce::FileBasedDocument
{
public:
    SkinManager();
    ~SkinManager() override;

    // Parses the skin text (UTF-8 bytes; a negative length means the text is
    // zero-terminated, 0 an empty text) and checks it: root tag "SKIN" (any
    // letter case), "skinEngineVersion" exactly the required version, a
    // non-empty "skin" attribute. Replaces any previous root; a failed load
    // leaves no root. The loaded flag tells whether the last call succeeded.
    juce::Result loadFromXmlText (const void* text, int length, double requiredVersion);
    // The same with the text already parsed (null: the text did not parse).
    juce::Result loadFromParsedXml (std::unique_ptr<juce::XmlElement> parsed, double requiredVersion);

    // One pass over the archive's entries: images (recognised by content),
    // ".svg" drawables (kept as bytes, made when first asked for), ".stf" custom typefaces and ".ttf"/".otf" fonts. A
    // resource that fails to decode does not stop the pass. Resources of an
    // earlier pass are kept; a second pass appends.
    juce::Result loadSkinResources (juce::ZipFile& archive);

    // The same pass in two steps, so that the program's start can decode
    // the resources on workers (see StartupPreload): reading decodes the
    // archive's entries of the given kinds into a set that belongs to no
    // document (any thread; the font files' step uses the font engine, so
    // it runs where nothing else makes typefaces at that time), and
    // adopting adds sets to this document on the message thread, in the
    // archive's order, as one pass would have.
    // By the entry's name: font files (".ttf", ".otf"), custom typeface
    // files (".stf") and the rest. A name is only a first guess at what an
    // entry holds (its content decides), so each entry is read by exactly
    // one of the steps fontFiles, customTypefaceFiles and otherFiles.
    enum class ResourceKinds { all, fontFiles, customTypefaceFiles, otherFiles };

    struct ResourceSet
    {
        struct Item
        {
            int index = 0;
            juce::String name;
            juce::Image image;
            juce::MemoryBlock drawableData;
            bool isDrawable = false;
            juce::Typeface::Ptr typeface;
            bool isTypeface = false;
        };
        std::vector<Item> items;
    };

    // A juce::ZipFile made on one stream reads its entries through it and
    // does not guard the start of an entry's reading: a thread reads from
    // such an archive while no other thread does. The linked archive as
    // EmbeddedArchives opens it gives each entry a stream of its own.
    static ResourceSet readSkinResources (juce::ZipFile& archive, ResourceKinds kinds);
    void adoptSkinResources (std::vector<ResourceSet> sets);

    // FileBasedDocument: a skin file on disk with its resource archive beside
    // it. Skins are never saved and no recent-file list is kept.
    juce::String getDocumentTitle() override;
    juce::Result loadDocument (const juce::File& file) override;
    juce::Result saveDocument (const juce::File& file) override;
    juce::File getLastDocumentOpened() override;
    void setLastDocumentOpened (const juce::File& file) override;

    juce::XmlElement* getRootElement() const noexcept { return root.get(); }
    bool isLoaded() const noexcept { return loaded; }

    juce::String getArchiveName() const { return archiveName; }
    double getRequiredEngineVersion() const noexcept { return requiredEngineVersion; }
    double getFoundEngineVersion() const noexcept { return foundEngineVersion; }

    // The hash under which images are looked up (juce::String::hashCode64 of
    // the archive entry name, folder included).
    static juce::int64 hashName (const juce::String& entryName) { return entryName.hashCode64(); }

    // The image loaded under that hash; when there is none, the placeholder
    // "missing_image_release.png"; a null image when that is missing too.
    juce::Image getImage (juce::int64 nameHash) const;

    // The drawable loaded from the entry of exactly that name, or nullptr.
    // With createCopy false the document keeps ownership and the pointer
    // stays valid for the document's life; with createCopy true the caller
    // owns the returned copy.
    juce::Drawable* getDrawable (const juce::String& name, bool createCopy) const;

    // The typeface loaded from the entry of exactly that name, or nullptr.
    juce::Typeface::Ptr findTypeface (const juce::String& name) const;

    // findTypeface, falling back to "_missing_font.stf"; nullptr when the
    // archive has neither.
    juce::Typeface::Ptr getTypeface (const juce::String& name) const;

    // Add one resource from an open stream, as one step of the resource pass
    // does; a null stream (or enabled false) adds nothing.
    void addDrawable (const juce::String& name, juce::InputStream* stream);
    void addImage (const juce::String& name, bool enabled, juce::InputStream* stream);
    void addTypeface (const juce::String& name, juce::InputStream* stream, bool isCustom);

    int getNumDrawables() const noexcept { return drawables.size(); }
    int getNumImages() const noexcept { return images.size(); }
    int getNumTypefaces() const noexcept { return typefaces.size(); }

    static constexpr const char* placeholderImageName = "missing_image_release.png";
    static constexpr const char* fallbackTypefaceName = "_missing_font.stf";

private:
    // Checks a freshly parsed root (tag, engine version, archive name) and
    // keeps it; on failure the root is deleted.
    juce::Result adoptRoot (std::unique_ptr<juce::XmlElement> newRoot);
    static void readResourceEntry (juce::ZipFile& archive, int index, ResourceKinds kinds, ResourceSet& set);
    static juce::Typeface::Ptr makeTypeface (juce::InputStream& stream, bool isCustom);
    void adoptImage (const juce::String& name, const juce::Image& image);
    void adoptDrawable (const juce::String& name, juce::MemoryBlock data);
    juce::Image findOwnOrCachedImage (juce::int64 nameHash) const;

    std::unique_ptr<juce::XmlElement> root;
    juce::String archiveName;
    double requiredEngineVersion = 0.0;
    double foundEngineVersion = 0.0;
    bool loaded = false;

    static std::unique_ptr<juce::Drawable> makeDrawable (const juce::MemoryBlock& data);

    // A drawable's bytes until it is first asked for; then the drawable at
    // the same index holds what they made (nullptr when they made nothing).
    struct PendingDrawable
    {
        juce::MemoryBlock data;
        bool made = false;
    };

    juce::StringArray drawableNames;
    mutable std::vector<PendingDrawable> pendingDrawables;
    mutable juce::OwnedArray<juce::Drawable> drawables;

    juce::Array<juce::Image> images;
    std::unordered_map<juce::int64, juce::Image> imagesByHash;

    juce::StringArray typefaceNames;
    juce::Array<juce::Typeface::Ptr> typefaces;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SkinManager)
};
