#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <memory>

class EffectLayoutManager;

// Reading the five layout documents out of the embedded archive at start-up:
// each is parsed as XML and validated (application name and version, device
// model and major version) before the layout model sees it. A document that
// fails is reported in a message box and skipped; the others still load.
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

// Appends the block type names, the effect instance symbols and the layout
// names of the identifier tables to the model's name tables, in table order.
void fillNameTables (EffectLayoutManager& model);

// What start-up does for the layout model: fills its name tables, then loads
// every document in order and hands each valid one to the model. Call once
// per model. Returns the number of documents the model received.
int loadInto (EffectLayoutManager& model, juce::ZipFile& archive);
}
