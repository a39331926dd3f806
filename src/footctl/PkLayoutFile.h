#pragma once

#include "platform/BoundedFileRead.h"

#include "footctl/PkLayoutData.h"

#include <juce_core/juce_core.h>

#include <memory>

// Foot-controller layout files (".pklayout"): UTF-8 XML documents holding
// one layout or all nine, tagged with the model and firmware of the unit
// they were made on. Version 2 is written; versions 1 and 2 are read.
//
//   <PK-Layouts version="2" deviceId=".." deviceMajor=".." deviceMinor="..">
//     <PK-Layout valid="1" name="..">             one per layout, in list order
//       <Switch>                                  exactly 12, switch 1 first
//         <tap valid category function displayFunc displayCustom ringColor>
//           <param value=".."/> x 6
//           <layout-link link1 view1 link2 view2 link3 view3 link4 view4/>
//         </tap>
//         <hold ...> as tap, without ringColor </hold>
//         <per-preset-override value=".."/>
//       </Switch>
//
// A version 1 document is one layout: its root carries "valid" and "name"
// and holds the "Switch" elements, without layout links and overrides. The
// root's tag is not looked at in either version.
//
// A category 4 switch function names a block by its position in a block
// list of the model and firmware (model/BlockChoiceLists.h); a file made on
// another model or firmware has its positions converted for the connected
// unit when it is read.
//
// The unit's identity is an argument throughout, filled by the caller from
// the connected unit: the code keeps no state and runs on any thread.

// A unit a file was made on, or the connected unit a file is written for
// and read for.
struct PkLayoutDeviceInfo
{
    int deviceId = 0;    // the model byte
    int deviceMajor = 0; // major firmware version (bit 0x40, the beta mark, is not looked at)
    int deviceMinor = 0;
};

namespace PkLayoutFile
{
constexpr const char* extension = ".pklayout";
constexpr int writtenVersion = 2;

constexpr const char* createError = "Unable to create file.";
constexpr const char* openError = "Unable to open file.";
// No layout file comes near this size: a larger one is refused unread, with
// the limit named.
constexpr FileLimit fileLimit { 16 * 1024 * 1024, "any layout file" };
constexpr const char* badFileError = "Bad file.";
constexpr const char* versionError = "Bad file version.";

// The version 2 document of the layouts for the unit (its major version is
// written with bit 0x40 cleared). The hold half's ring colour is not written.
std::unique_ptr<juce::XmlElement> makeDocument (const juce::Array<PkLayoutData>& layouts, const PkLayoutDeviceInfo& unit);

// The document as the file holds it: the XML declaration with encoding
// UTF-8, attribute lists wrapped once a line's attributes pass 60
// characters, CR LF line ends.
juce::String makeDocumentText (const juce::Array<PkLayoutData>& layouts, const PkLayoutDeviceInfo& unit);

// Reads a parsed document (null: openError): the file's identity into
// fileDevice (0 for a missing attribute), then the layouts by the root's
// "version", appended to layouts and converted for the unit. versionError
// (nothing appended) for a version other than 1 and 2.
juce::String readDocument (const juce::XmlElement* root, juce::Array<PkLayoutData>& layouts,
                           PkLayoutDeviceInfo& fileDevice, const PkLayoutDeviceInfo& unit);

// Converts the block positions of the category 4 functions of the layouts
// from index first on, from the file's model and firmware to the unit's.
// Nothing changes when both are the same model and version, or when either
// model has no block lists (models other than 16, 17 and 18). A position
// outside the file's list names no block (0); a block the unit's list lacks
// becomes -1.
void convertLayouts (juce::Array<PkLayoutData>& layouts, int first, const PkLayoutDeviceInfo& fileDevice,
                     const PkLayoutDeviceInfo& unit);

// The boolean of a file attribute: true when its text begins with 1, T, t,
// Y or y; false otherwise, and when empty.
bool readFlag (const juce::String& text) noexcept;

// Whether a half's function names a block by its position in the unit's
// block list and the conversion found no such block on this unit (the
// position is then -1): such a half must not be written.
bool hasUnmappedBlock (const PkFunctionData& half) noexcept;
} // namespace PkLayoutFile

// Writes the layouts as a version 2 file through a temporary sibling that
// replaces the file in one step. Empty on success, else "Unable to create
// file." (an existing file is then left as it was).
juce::String writeLayoutFile (const juce::File& file, const juce::Array<PkLayoutData>& layouts,
                              const PkLayoutDeviceInfo& unit);

// Reads a layout file and appends its layouts, converted for the unit, to
// layouts; fileDevice receives the identity the file carries. Empty on
// success; "Unable to open file." for an empty path, a folder, a missing or
// unreadable file or text that is not XML; "Bad file version." for a version
// other than 1 and 2. On failure nothing is appended.
juce::String readLayoutFile (const juce::File& file, juce::Array<PkLayoutData>& layouts,
                             PkLayoutDeviceInfo& fileDevice, const PkLayoutDeviceInfo& unit);
