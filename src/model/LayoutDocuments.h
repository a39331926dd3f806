#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <memory>
#include <vector>

class EffectLayoutManager;

// Reading the five layout documents out of the embedded archive at start-up:
// each is parsed as XML and validated (application name and version, device
// model and major version) before the layout model sees it. A document that
// fails is reported in a message box and skipped; the others still load.
//
// Start-up splits the reading so that the parsing and the model's filling
// can run on a worker thread: the texts are taken out of the archive on the
// message thread (takeDocumentTexts), parsed and validated anywhere
// (readDocuments, which touches nothing shared), handed to the model by the
// thread the model belongs to at the time (fillModel), and the documents that
// failed are reported on the message thread (reportFailures).
namespace LayoutDocuments
{
// The documents in loading order. The order is part of the format: the amp
// variant query takes the first variant that fits, so each older firmware
// range comes before the next.
extern const std::array<const char*, 5> documentNames;

// The texts of a failed validation.
constexpr const char* invalidApplicationName = "Invalid application name.";
constexpr const char* invalidApplicationVersion = "Invalid application version.";
constexpr const char* invalidFirmwareModel = "Invalid firmware model.";
constexpr const char* invalidFirmwareVersion = "Invalid firmware version.";

// Checks a parsed root: "name" must be "Tarqon-Edit III", "version" must read
// as the integer 1, and every "Device" child must name a supported model
// ("model") with its major version ("majorVersion"; "minorVersion" is not
// compared). The first failure ends the checks and sets failure to its text.
bool validateLayoutDocument (const juce::XmlElement& root, juce::String& failure);

// Reads, parses and validates one entry. Null on failure, with failure set
// to the validation text (empty when the entry is missing or does not parse).
std::unique_ptr<juce::XmlElement> readLayoutDocument (juce::ZipFile& archive, const juce::String& entryName,
                                                      juce::String& failure);

// readLayoutDocument; on failure shows "There was an error while trying to
// load the effect layouts: " + entry name + ": " + the failure text (title
// "Tarqon-Edit III", warning icon) and returns null.
std::unique_ptr<juce::XmlElement> loadLayoutDocument (juce::ZipFile& archive, const juce::String& entryName);

// One document's bytes as the archive holds them; present is false when the
// archive has no such entry.
struct DocumentText
{
    juce::String entryName;
    bool present = false;
    juce::MemoryBlock bytes;
};

// One document read: valid with its root, or not with the failure text
// (empty when the entry is missing or does not parse). The root goes once
// the model has taken what it holds; valid stays.
struct ReadDocument
{
    juce::String entryName;
    std::unique_ptr<juce::XmlElement> root;
    juce::String failure;
    bool valid = false;
};

// The documents' bytes in loading order.
std::vector<DocumentText> takeDocumentTexts (juce::ZipFile& archive);

// Parses and validates each text, in the same order. Uses no shared state:
// any thread may run it.
std::vector<ReadDocument> readDocuments (std::vector<DocumentText> texts);

// Shows the message box of loadLayoutDocument for a document that failed.
void reportFailure (const juce::String& entryName, const juce::String& failure);

// Appends the block type names, the effect instance symbols and the layout
// names of the identifier tables to the model's name tables, in table order.
void fillNameTables (EffectLayoutManager& model);

// What start-up does for the layout model: fills its name tables, then loads
// every document in order and hands each valid one to the model. Call once
// per model. Returns the number of documents the model received.
int loadInto (EffectLayoutManager& model, juce::ZipFile& archive);

// The same with documents read beforehand (readDocuments): fillModel, then
// reportFailures.
int loadInto (EffectLayoutManager& model, std::vector<ReadDocument> documents);

// Documents read ahead, and possibly handed already to a model of their
// own, of the class of the one start-up fills (then their trees are gone):
// start-up takes that model's content (takeContentOf) instead of filling its
// model from the documents.
struct PreparedLayouts
{
    PreparedLayouts();
    PreparedLayouts (PreparedLayouts&&) noexcept;
    PreparedLayouts& operator= (PreparedLayouts&&) noexcept;
    ~PreparedLayouts();

    std::vector<ReadDocument> documents;
    std::unique_ptr<EffectLayoutManager> model; // null: not handed to one
    int loaded = 0;                             // the documents the model received
};

// Fills the model's name tables, then hands each valid document to the model
// in order and lets its tree go. Touches the model and the documents only.
// Returns the number of documents the model received.
int fillModel (EffectLayoutManager& model, std::vector<ReadDocument>& documents);

// Shows the message of reportFailure for each document that is not valid,
// in order (message thread).
void reportFailures (const std::vector<ReadDocument>& documents);
}
