#include <gtest/gtest.h>

#include "base/XmlText.h"
#include "LayoutTestSupport.h"
#include "model/EditorControlKinds.h"
#include "model/EffectIdentifiers.h"
#include "model/ParamNameTables.h"
#include "platform/EmbeddedArchives.h"
#include "platform/UserPrompts.h"
#include "sim/SimBlockCatalogue.h"

#include <functional>
#include <map>
#include <thread>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace layoutdocumentstest
{
using namespace layouttest;

namespace
{
constexpr const char* errorPrefix = "There was an error while trying to load the effect layouts: ";

using Entries = std::map<juce::String, juce::String>;

// The layout documents of the program's own archive, as text.
Entries shippedDocuments()
{
    Entries entries;
    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr)
        return entries;
    for (const auto* name : LayoutDocuments::documentNames)
    {
        juce::String text;
        if (EmbeddedArchives::readEntryAsText (*archive, name, text))
            entries[name] = text;
    }
    return entries;
}

juce::MemoryBlock zipOf (const Entries& entries)
{
    juce::ZipFile::Builder builder;
    for (const auto& [name, text] : entries)
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), true),
                          6, name, juce::Time (2024, 0, 1, 12, 0));
    juce::MemoryOutputStream out;
    builder.writeToStream (out, nullptr);
    return out.getMemoryBlock();
}

struct LoadResult
{
    int loaded = 0;
    juce::StringArray messages;
    std::unique_ptr<K3EffectLayoutManager> model;
};

LoadResult loadAll (const Entries& entries)
{
    const auto bytes = zipOf (entries);
    juce::ZipFile archive (new juce::MemoryInputStream (bytes, false), true);

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);

    LoadResult result;
    result.model = std::make_unique<K3EffectLayoutManager>();
    result.loaded = LayoutDocuments::loadInto (*result.model, archive);
    result.messages = prompts.getShownTexts();
    for (const auto& shown : prompts.getShown())
    {
        EXPECT_EQ (shown.title, "Tarqon-Edit III");
        EXPECT_EQ (shown.icon, UserPrompts::Icon::warning);
    }
    return result;
}

// Calls visit (element, block type in force) for every element of a
// document's "EditorControls", with the block type that resolves its names.
void walk (const juce::XmlElement& element, int blockType,
           const std::function<void (const juce::XmlElement&, int)>& visit)
{
    const auto effect = element.getStringAttribute ("effectName");
    if (effect.isNotEmpty())
    {
        const auto id = findIdByName (effectIdSymbolTable, effect.toRawUTF8());
        EXPECT_GE (id, 0) << "unknown effect " << effect;
        if (id >= 0)
            blockType = getBlockTypeOfEffect (static_cast<uint16_t> (id));
    }
    visit (element, blockType);
    for (auto* child : element.getChildIterator())
        walk (*child, blockType, visit);
}

void walkDocuments (const Entries& entries, const std::function<void (const juce::String& document,
                                                                       const juce::XmlElement&, int)>& visit)
{
    for (const auto& [name, text] : entries)
    {
        auto root = parseXmlText (text);
        ASSERT_NE (root, nullptr) << name;
        auto* layouts = root->getChildByName ("EffectLayouts");
        ASSERT_NE (layouts, nullptr) << name;
        for (auto* controls : layouts->getChildIterator())
        {
            const auto type = findIdByName (blockTypeSymbolTable, controls->getStringAttribute ("name").toRawUTF8());
            ASSERT_GT (type, 0) << name << ": " << controls->getStringAttribute ("name");
            const auto documentName = name;
            walk (*controls, type, [&] (const juce::XmlElement& e, int t) { visit (documentName, e, t); });
        }
    }
}

int countRecords (const EffectLayoutManager& model)
{
    int count = 0;
    for (int i = 0; i < model.getNumLayouts(); ++i)
        for (auto* variant : model.getLayout (i)->variants)
        {
            count += variant->variantControls.size();
            for (auto* page : variant->pages)
            {
                count += page->pageControls.size() + page->parameterControls.size() + page->mixerControls.size();
                for (auto* table : page->tables)
                    count += table->controls.size();
            }
        }
    return count;
}
}

TEST (LayoutDocuments, ValidationChecksNameVersionAndDevices)
{
    struct Case { const char* root; const char* failure; };
    const Case cases[] = {
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"/>", nullptr },
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><Device model=\"16\" majorVersion=\"3\" minorVersion=\"77\"/></CONFIG>", nullptr },
        { "<config name=\"Tarqon-Edit III\" version=\"1\"><DEVICE model=\"16\" majorVersion=\"3\"/></config>", nullptr },
        { "<CONFIG name=\"Tarqon-Edit 3\" version=\"1\"/>", "Invalid application name." },
        { "<CONFIG version=\"1\"/>", "Invalid application name." },
        { "<CONFIG name=\"Tarqon-Edit III\"/>", "Invalid application version." },
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"2\"/>", "Invalid application version." },
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><Device model=\"17\" majorVersion=\"3\"/></CONFIG>", "Invalid firmware model." },
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><Device model=\"16\" majorVersion=\"4\"/></CONFIG>", "Invalid firmware version." },
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><Device model=\"16\" majorVersion=\"67\"/></CONFIG>", "Invalid firmware version." },
        // The first failure ends the checks.
        { "<CONFIG name=\"Tarqon-Edit III\" version=\"1\"><Device model=\"16\" majorVersion=\"4\"/><Device model=\"17\"/></CONFIG>",
          "Invalid firmware version." },
    };
    for (const auto& c : cases)
    {
        auto root = parseXmlText (c.root);
        ASSERT_NE (root, nullptr);
        juce::String failure;
        EXPECT_EQ (LayoutDocuments::validateLayoutDocument (*root, failure), c.failure == nullptr) << c.root;
        EXPECT_EQ (failure, juce::String (c.failure == nullptr ? "" : c.failure)) << c.root;
    }
}

TEST (LayoutDocuments, TheFiveDocumentsLoadFromTheProgramsArchive)
{
    auto archive = EmbeddedArchives::openAppArchive();
    ASSERT_NE (archive, nullptr);

    ScriptedUserPrompts prompts;
    ScopedUserPrompts scope (prompts);
    K3EffectLayoutManager model;
    EXPECT_EQ (LayoutDocuments::loadInto (model, *archive), 5);
    EXPECT_TRUE (prompts.getShownTexts().isEmpty()) << prompts.getShownTexts().joinIntoString ("\n");

    // Every block type but those without an editor has a layout; the
    // tuner's is its settings page.
    for (int type = 1; type <= 60; ++type)
    {
        const bool expected = type != BlockType::shunt && type != BlockType::performance;
        EXPECT_EQ (model.findLayoutForType (type) != nullptr, expected) << type;
        if (auto* layout = model.findLayoutForType (type))
        {
            ASSERT_FALSE (layout->variants.isEmpty()) << type;
            for (auto* variant : layout->variants)
            {
                EXPECT_GT (variant->getNumPages(), 0) << type;
                for (auto* page : variant->pages)
                    EXPECT_GT (page->layoutId, 0) << type << " " << page->name;
            }
        }
    }

    // Block types 42 to 45 share the layout registered for 42 under "Input".
    auto* input = model.findLayoutForType (42);
    ASSERT_NE (input, nullptr);
    EXPECT_EQ (input->name, "Input");
    for (int type : { 43, 44, 45 })
        EXPECT_EQ (model.findLayoutForType (type), input);
    EXPECT_EQ (model.findLayoutForType (47), model.findLayoutForType (46));
}

TEST (LayoutDocuments, TheAmpVariantFollowsTheFirmwareRanges)
{
    const auto result = loadAll (shippedDocuments());
    ASSERT_EQ (result.loaded, 5);

    struct Case { uint32_t major, minor; const char* variant; };
    const Case cases[] = {
        { 23, 99, "Amp" },
        { 24, 0, "Amp GTE 24 and LT 24.05" },
        { 24, 4, "Amp GTE 24 and LT 24.05" },
        { 24, 5, "Amp GTE 24.05 and LT 28.09" },
        { 28, 8, "Amp GTE 24.05 and LT 28.09" },
        { 28, 9, "Amp GTE 28.09" },
        { 40, 0, "Amp GTE 28.09" },
    };
    const uint16_t amp1 = 58;
    for (const auto& c : cases)
        for (int32_t value : { 0, 5, 300 })
        {
            auto* variant = result.model->findVariantForEffect (amp1, value, c.major, c.minor);
            ASSERT_NE (variant, nullptr) << c.major << "." << c.minor;
            EXPECT_EQ (variant->getName(), c.variant) << c.major << "." << c.minor << " value " << value;
        }

    // The beta bit of a reported major is cleared by the caller: 0x58 is 24.
    EXPECT_EQ (result.model->findVariantForEffect (amp1, 0, 0x58 & ~0x40u, 5)->getName(), "Amp GTE 24.05 and LT 28.09");

    // The amp lists the parameters its pages depend on.
    auto* amp = result.model->findLayoutForType (BlockType::amp);
    for (const char* name : { "DISTORT_DRIVETYPE", "DISTORT_EQTYPE", "DISTORT_FBTYPE", "DISTORT_BETA", "DISTORT_BIASTYPE" })
        EXPECT_TRUE (amp->isListedParameter (static_cast<int16_t> (getParamIdByName (BlockType::amp, name)))) << name;
}

TEST (LayoutDocuments, ACorruptedDocumentIsReportedAndTheOthersStillLoad)
{
    const auto shipped = shippedDocuments();
    ASSERT_EQ (shipped.size(), 5u);

    struct Corruption
    {
        std::function<juce::String (const juce::String&)> change;
        juce::String failure;
    };
    const Corruption corruptions[] = {
        { [] (const juce::String& t) { return t.replaceFirstOccurrenceOf ("name=\"Tarqon-Edit III\"", "name=\"Other\""); },
          "Invalid application name." },
        { [] (const juce::String& t) { return t.replaceFirstOccurrenceOf ("version=\"1\" revision", "revision"); },
          "Invalid application version." },
        { [] (const juce::String& t) { return t.replaceFirstOccurrenceOf ("model=\"16\"", "model=\"17\""); },
          "Invalid firmware model." },
        { [] (const juce::String& t) { return t.replaceFirstOccurrenceOf ("majorVersion=\"3\"", "majorVersion=\"4\""); },
          "Invalid firmware version." },
        // Cut off after an opening tag: the text does not parse.
        { [] (const juce::String& t) { return t.upToFirstOccurrenceOf ("<EffectLayouts>", true, false); }, "" },
    };

    for (const auto* name : LayoutDocuments::documentNames)
    {
        for (const auto& corruption : corruptions)
        {
            auto entries = shipped;
            entries[name] = corruption.change (entries[name]);
            ASSERT_NE (entries[name], shipped.at (name));

            const auto result = loadAll (entries);
            SCOPED_TRACE (juce::String (name) + " " + corruption.failure);
            EXPECT_EQ (result.messages, juce::StringArray (errorPrefix + juce::String (name) + ": " + corruption.failure));
            EXPECT_EQ (result.loaded, 4);

            // What the other documents describe is there.
            const bool blockDocumentLost = juce::String (name) == "__block_layout.xml";
            EXPECT_EQ (result.model->findLayoutForType (BlockType::reverb) == nullptr, blockDocumentLost);
            auto* amp = result.model->findLayoutForType (BlockType::amp);
            ASSERT_NE (amp, nullptr);
            EXPECT_EQ (amp->variants.size(), blockDocumentLost ? 4 : 3);
        }
    }

    // A missing document reads as one that did not parse.
    auto entries = shipped;
    entries.erase ("__amp_layout_v24p05.xml");
    const auto result = loadAll (entries);
    EXPECT_EQ (result.messages, juce::StringArray (errorPrefix + juce::String ("__amp_layout_v24p05.xml: ")));
    EXPECT_EQ (result.loaded, 4);
}

TEST (LayoutDocuments, DocumentsReadOnAWorkerThreadLoadAsThoseReadInTurn)
{
    // Start-up takes the texts out of the archive on the message thread,
    // reads them and fills the model on a worker, and reports the failures
    // on the message thread: the model and the messages are those of reading
    // each document in turn.
    const auto shipped = shippedDocuments();
    ASSERT_EQ (shipped.size(), 5u);

    struct Case
    {
        const char* what;
        std::function<void (Entries&)> change;
        int loaded;
    };
    const Case cases[] = {
        { "as shipped", [] (Entries&) {}, 5 },
        { "one invalid, one missing",
          [] (Entries& e) {
              e["__amp_layout_v24p00.xml"] = e["__amp_layout_v24p00.xml"].replaceFirstOccurrenceOf ("model=\"16\"", "model=\"17\"");
              e.erase ("__block_layout.xml");
          },
          3 },
        { "none parses",
          [] (Entries& e) {
              for (auto& entry : e)
                  entry.second = "<CONFIG";
          },
          0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto entries = shipped;
        c.change (entries);
        const auto inTurn = loadAll (entries);
        ASSERT_EQ (inTurn.loaded, c.loaded);

        const auto bytes = zipOf (entries);
        juce::ZipFile archive (new juce::MemoryInputStream (bytes, false), true);
        auto texts = LayoutDocuments::takeDocumentTexts (archive);
        ASSERT_EQ (texts.size(), LayoutDocuments::documentNames.size());

        ScriptedUserPrompts prompts;
        ScopedUserPrompts scope (prompts);
        K3EffectLayoutManager model;
        std::vector<LayoutDocuments::ReadDocument> documents;
        int loaded = -1;
        std::thread worker ([&] {
            documents = LayoutDocuments::readDocuments (std::move (texts));
            loaded = LayoutDocuments::fillModel (model, documents);
        });
        worker.join();
        EXPECT_EQ (loaded, c.loaded);
        // Nothing is shown from the worker.
        EXPECT_TRUE (prompts.getShown().empty());
        ASSERT_EQ (documents.size(), LayoutDocuments::documentNames.size());
        int valid = 0;
        for (size_t i = 0; i < documents.size(); ++i)
        {
            EXPECT_EQ (documents[i].entryName, juce::String (LayoutDocuments::documentNames[i]));
            // The model took the valid trees; they are gone.
            EXPECT_EQ (documents[i].root, nullptr);
            valid += documents[i].valid ? 1 : 0;
        }
        EXPECT_EQ (valid, c.loaded);

        LayoutDocuments::reportFailures (documents);
        EXPECT_EQ (prompts.getShownTexts(), inTurn.messages);
        for (const auto& shown : prompts.getShown())
            EXPECT_EQ (shown.kind, ScriptedUserPrompts::Kind::message);
        EXPECT_EQ (model.getNumLayouts(), inTurn.model->getNumLayouts());
        EXPECT_EQ (countRecords (model), countRecords (*inTurn.model));

        // A model filled on the worker is taken over whole by an empty one
        // (start-up's), which then holds what filling it would have given,
        // and leaves the first empty.
        const auto layouts = model.getNumLayouts();
        const auto records = countRecords (model);
        const auto assignments = model.getModifierAssignments().size();
        const auto blockTypeNames = model.getBlockTypeNames().size();
        K3EffectLayoutManager startupModel;
        EXPECT_TRUE (startupModel.takeContentOf (model));
        EXPECT_EQ (startupModel.getNumLayouts(), layouts);
        EXPECT_EQ (countRecords (startupModel), records);
        EXPECT_EQ (startupModel.getModifierAssignments().size(), assignments);
        EXPECT_EQ (startupModel.getBlockTypeNames().size(), blockTypeNames);
        EXPECT_EQ (startupModel.getEffectIdNames().size(), inTurn.model->getEffectIdNames().size());
        EXPECT_EQ (model.getNumLayouts(), 0);
        EXPECT_TRUE (model.getBlockTypeNames().empty());
        EXPECT_TRUE (model.getModifierAssignments().isEmpty());

        // A model that holds anything already takes nothing.
        K3EffectLayoutManager another;
        LayoutDocuments::fillNameTables (another);
        EXPECT_FALSE (startupModel.takeContentOf (another));
        EXPECT_FALSE (another.takeContentOf (startupModel));
        EXPECT_EQ (startupModel.getNumLayouts(), layouts);
        EXPECT_EQ (another.getNumLayouts(), 0);
    }
}

TEST (LayoutDocuments, EveryControlOfTheDocumentsIsKeptWithKnownNames)
{
    const auto shipped = shippedDocuments();
    ASSERT_EQ (shipped.size(), 5u);

    int controls = 0;
    walkDocuments (shipped, [&] (const juce::String& document, const juce::XmlElement& e, int blockType)
    {
        for (const char* attribute : { "parameterName", "secondaryParameterName", "modifierName",
                                       "controllingParamName", "graphMarkerX", "graphMarkerY" })
        {
            const auto name = e.getStringAttribute (attribute);
            if (name.isNotEmpty())
            {
                EXPECT_GE (getParamIdByName (blockType, name), 0) << document << ": " << attribute << " " << name;
            }
        }
        for (const char* attribute : { "lock", "parameters" })
            for (const auto& name : juce::StringArray::fromTokens (e.getStringAttribute (attribute), ",; ", ""))
                if (name.isNotEmpty())
                {
                    EXPECT_GE (getParamIdByName (blockType, name), 0) << document << ": " << attribute << " " << name;
                }

        const auto layout = e.getStringAttribute ("layout");
        if (e.hasTagName ("Page"))
        {
            EXPECT_GE (findIdByName (layoutNameTable, layout.toRawUTF8()), 0) << document << ": " << layout;
        }

        if (e.hasTagName ("EditorControl"))
        {
            ++controls;
            const auto kind = findEditorControlKind (e.getStringAttribute ("type"));
            EXPECT_GT (kind, 0) << document << ": " << e.getStringAttribute ("type");
        }
    });

    // No control was dropped by the parse.
    const auto result = loadAll (shipped);
    EXPECT_EQ (countRecords (*result.model), controls);
    EXPECT_GT (controls, 3000);
}

TEST (LayoutDocuments, TheSimulatedUnitKnowsEveryParameterOfTheRichPages)
{
    const auto shipped = shippedDocuments();
    ASSERT_EQ (shipped.size(), 5u);

    const juce::StringArray richTypes { "Global", "Amp", "Cab", "Drive", "Delay", "Reverb" };
    const auto& catalogue = SimBlockCatalogue::get();
    int checked = 0;

    for (const auto& [name, text] : shipped)
    {
        auto root = parseXmlText (text);
        ASSERT_NE (root, nullptr);
        for (auto* controls : root->getChildByName ("EffectLayouts")->getChildIterator())
        {
            if (! richTypes.contains (controls->getStringAttribute ("name")))
                continue;

            const auto type = findIdByName (blockTypeSymbolTable, controls->getStringAttribute ("name").toRawUTF8());
            walk (*controls, type, [&] (const juce::XmlElement& e, int blockType)
            {
                for (const char* attribute : { "parameterName", "secondaryParameterName", "modifierName",
                                               "controllingParamName", "graphMarkerX", "graphMarkerY" })
                {
                    const auto param = e.getStringAttribute (attribute);
                    const auto id = param.isEmpty() ? -1 : getParamIdByName (blockType, param);
                    // Ids from 0xFF00 up are the editor's own controls, not the unit's.
                    if (id < 0 || id >= 0xFF00)
                        continue;

                    ++checked;
                    const auto* simType = catalogue.findType (blockType);
                    ASSERT_NE (simType, nullptr) << "block type " << blockType;
                    EXPECT_FALSE (simType->effectIds.empty()) << "block type " << blockType;
                    ASSERT_TRUE (juce::isPositiveAndBelow (id, simType->paramCount)) << name << ": " << param;
                    EXPECT_EQ (simType->params[static_cast<size_t> (id)].name(), param) << name;
                }
            });
        }
    }
    EXPECT_GT (checked, 700);
}
} // namespace layoutdocumentstest
