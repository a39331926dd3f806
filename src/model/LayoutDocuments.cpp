#include "model/LayoutDocuments.h"

#include "model/EffectIdentifiers.h"
#include "model/EffectLayoutManager.h"
#include "platform/EmbeddedArchives.h"
#include "platform/StartupTrace.h"
#include "platform/UserMessages.h"
#include "base/SkinValueParsers.h"
#include "base/XmlText.h"

namespace
{
// The device models whose layouts the documents may describe. The major is
// compared without its beta bit.
struct SupportedDevice
{
    int model;
    int majorVersion;
    int minorVersion; // not compared
};

constexpr SupportedDevice supportedDevices[] = {
    { DeviceModel::tarqonIII, 3, 2 },
};

const SupportedDevice* findSupportedDevice (int model) noexcept
{
    for (const auto& device : supportedDevices)
        if (device.model == model)
            return &device;
    return nullptr;
}

void appendTable (const IdNameEntry* table, void (EffectLayoutManager::*add) (const juce::String&, int32_t),
                  EffectLayoutManager& model)
{
    for (auto* row = table; row != nullptr && row->id != -1; ++row)
        (model.*add) (juce::String::fromUTF8 (row->name), row->id);
}
}

namespace LayoutDocuments
{
const std::array<const char*, 5> documentNames {
    "__block_layout.xml",
    "__amp_layout.xml",
    "__amp_layout_v24p00.xml",
    "__amp_layout_v24p05.xml",
    "__amp_layout_v28p09.xml",
};

bool validateLayoutDocument (const juce::XmlElement& root, juce::String& failure)
{
    if (root.getStringAttribute ("name") != "Tarqon-Edit III")
    {
        failure = invalidApplicationName;
        return false;
    }

    if (! root.hasAttribute ("version") || getSkinInt (root, "version") != 1)
    {
        failure = invalidApplicationVersion;
        return false;
    }

    for (auto* device : root.getChildIterator())
    {
        if (! device->getTagName().equalsIgnoreCase ("Device"))
            continue;

        const auto* supported = findSupportedDevice (getSkinInt (*device, "model"));
        if (supported == nullptr)
        {
            failure = invalidFirmwareModel;
            return false;
        }

        if (getSkinInt (*device, "majorVersion") != (supported->majorVersion & ~0x40))
        {
            failure = invalidFirmwareVersion;
            return false;
        }
    }

    return true;
}

namespace
{
std::unique_ptr<juce::XmlElement> parseAndValidate (const juce::String& text, juce::String& failure)
{
    auto root = parseXmlText (text);
    if (root == nullptr)
        return nullptr;

    if (! validateLayoutDocument (*root, failure))
        return nullptr;

    return root;
}
}

std::unique_ptr<juce::XmlElement> readLayoutDocument (juce::ZipFile& archive, const juce::String& entryName,
                                                      juce::String& failure)
{
    failure = {};

    juce::String text;
    if (! EmbeddedArchives::readEntryAsText (archive, entryName, text))
        return nullptr;

    return parseAndValidate (text, failure);
}

void reportFailure (const juce::String& entryName, const juce::String& failure)
{
    UserMessages::get().showMessage (UserMessages::Icon::warning, "Tarqon-Edit III",
                                    "There was an error while trying to load the effect layouts: "
                                        + entryName + ": " + failure);
}

std::unique_ptr<juce::XmlElement> loadLayoutDocument (juce::ZipFile& archive, const juce::String& entryName)
{
    juce::String failure;
    auto root = readLayoutDocument (archive, entryName, failure);

    if (root == nullptr)
        reportFailure (entryName, failure);
    return root;
}

std::vector<DocumentText> takeDocumentTexts (juce::ZipFile& archive)
{
    std::vector<DocumentText> texts;
    for (const auto* name : documentNames)
    {
        DocumentText text;
        text.entryName = name;
        text.present = EmbeddedArchives::readEntry (archive, name, text.bytes);
        texts.push_back (std::move (text));
    }
    return texts;
}

std::vector<ReadDocument> readDocuments (std::vector<DocumentText> texts)
{
    const StartupTrace::Section section ("layouts.read");
    std::vector<ReadDocument> documents;
    for (auto& text : texts)
    {
        ReadDocument document;
        document.entryName = text.entryName;
        // As readEntryAsText reads an entry.
        if (text.present)
            document.root = parseAndValidate (juce::String::createStringFromData (text.bytes.getData(),
                                                                                   static_cast<int> (text.bytes.getSize())),
                                              document.failure);
        document.valid = document.root != nullptr;
        text.bytes.reset();
        documents.push_back (std::move (document));
    }
    return documents;
}

void fillNameTables (EffectLayoutManager& model)
{
    appendTable (blockTypeSymbolTable, &EffectLayoutManager::addBlockTypeName, model);
    appendTable (effectIdSymbolTable, &EffectLayoutManager::addEffectIdName, model);
    appendTable (layoutNameTable, &EffectLayoutManager::addLayoutName, model);
}

int loadInto (EffectLayoutManager& model, juce::ZipFile& archive)
{
    return loadInto (model, readDocuments (takeDocumentTexts (archive)));
}

int loadInto (EffectLayoutManager& model, std::vector<ReadDocument> documents)
{
    const int loaded = fillModel (model, documents);
    reportFailures (documents);
    return loaded;
}

PreparedLayouts::PreparedLayouts() = default;
PreparedLayouts::PreparedLayouts (PreparedLayouts&&) noexcept = default;
PreparedLayouts& PreparedLayouts::operator= (PreparedLayouts&&) noexcept = default;
PreparedLayouts::~PreparedLayouts() = default;

int fillModel (EffectLayoutManager& model, std::vector<ReadDocument>& documents)
{
    const StartupTrace::Section section ("layouts.model");
    fillNameTables (model);

    int loaded = 0;
    for (auto& document : documents)
    {
        if (! document.valid || document.root == nullptr)
            continue;
        model.parseLayoutXml (*document.root);
        document.root.reset();
        ++loaded;
    }
    return loaded;
}

void reportFailures (const std::vector<ReadDocument>& documents)
{
    for (const auto& document : documents)
        if (! document.valid)
            reportFailure (document.entryName, document.failure);
}
}
