#pragma once

#include "platform/BoundedFileRead.h"

#include <juce_core/juce_core.h>

#include <cstdint>

// The files of the Global block's custom scales: one scale's twelve note
// values as the page shows them, in a small XML document
//
//   <Global-Scale version="1" deviceId="16" deviceMajor=".." deviceMinor="..">
//     <param value="..."/> ... one per shown value, in page order
//   </Global-Scale>
//
// and the reading of numbers from the texts of such files and of parameter
// import scripts. Pure functions over files and texts; any thread.
namespace GlobalScaleFiles
{
constexpr const char* rootTag = "Global-Scale";
constexpr const char* valueTag = "param";
constexpr const char* extension = ".glblscale";
constexpr int fileVersion = 1;

constexpr const char* createError = "Unable to create file.";
constexpr const char* openError = "Unable to open file.";
// No global scale file comes near this size: a larger one is refused
// unread, with the limit named.
constexpr FileLimit fileLimit { 4 * 1024 * 1024, "any global scale file" };
constexpr const char* versionError = "Bad file version.";

// The unit a file was written for. Written and read, never compared with
// the connected unit.
struct DeviceIdentification
{
    int deviceMajor = 0; // as the unit reported it (beta bit included)
    int deviceMinor = 0;
    int deviceId = 0;    // the model byte
};

// The document of a scale: the root with version, deviceId, deviceMajor and
// deviceMinor in that order, then one "param" element per text.
std::unique_ptr<juce::XmlElement> makeDocument (const DeviceIdentification& device, const juce::StringArray& texts);

// Writes the document in the XML writer's default format (declaration,
// CRLF line ends, attribute lists wrapped after 60 columns) through a
// temporary sibling that replaces the file in one step. Empty on success,
// else createError; an existing file is left as it was on failure.
juce::String writeFile (const juce::File& file, const DeviceIdentification& device, const juce::StringArray& texts);

// Reads a scale file: the identification (0 for an absent attribute) and
// the "value" texts of the root's "param" children (tag in any letter case)
// in document order, replacing what texts held. The root's own tag is not
// looked at. openError for an empty path, a missing file, a folder or text
// that is not XML; versionError (texts untouched) unless version is 1.
juce::String readFile (const juce::File& file, juce::StringArray& texts, DeviceIdentification& device);

// The same over a parsed document (null: openError).
juce::String readDocument (const juce::XmlElement* root, juce::StringArray& texts, DeviceIdentification& device);

//==============================================================================
// Numbers in texts from outside.

enum class NumberReading
{
    none,       // the text does not start with a number
    number,     // a finite number; value holds it
    outOfRange  // a number, but not a finite one or beyond the range asked for
};

// The number at the start of the text (leading blanks, a sign, digits with
// fraction and exponent, as the skin parsers read one; "inf" and "nan"
// count as numbers that are not finite), checked to lie within
// [-limit, limit].
NumberReading readLeadingNumber (const juce::String& text, double limit, double& value);

// A note value of a scale file: the integer part of the leading number,
// 0 when the text has none; false when the number is not finite or beyond
// the 32-bit integer range, so that the value is skipped.
bool readScaleValue (const juce::String& text, int32_t& value);

// A script value: the leading number as a float, 0 when the text has none;
// false when it is not finite or beyond float range.
bool readScriptValue (const juce::String& text, float& value);
}
