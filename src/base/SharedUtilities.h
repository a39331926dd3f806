#pragma once

#include <juce_graphics/juce_graphics.h>
#include "platform/BoundedFileRead.h"
#include "platform/HardLink.h"
#include <array>
#include <cstdint>

// Small stateless helpers that many parts of the program share: device name
// fields, numbered name lists, lookups in the static {id, name} tables,
// numeric-text tests, text measuring, time-stamped file names and writing a
// block of bytes to a file. All of them are reentrant.

// Width of a name field sent to the unit.
constexpr int paddedNameFieldSize = 32;

// The byte a character of a name is sent to the unit as: its own code when
// it is 7-bit (below 0x80), otherwise '?'. The unit's names are 7-bit text;
// masking a wider code would turn it into an unrelated letter ("é" into "i").
uint8_t toSevenBitNameByte (juce::juce_wchar character) noexcept;

// A name the unit keeps in parameters of two characters each: five
// parameters, ten characters.
constexpr int nameParameterCount = 5;
constexpr int nameParameterCharacters = 2 * nameParameterCount;

// The byte a character of a parameter name is packed as: printable ASCII
// (blank to tilde) as itself, any other character as a blank, as the unit's
// text readings turn bytes from 0x80 up into blanks.
uint8_t toPrintableNameByte (juce::juce_wchar character) noexcept;

// The five parameter values of a name: the text trimmed of white space at
// both ends, cut to its first ten characters and packed two per parameter,
// the first of each pair in the low byte; characters past the end are 0.
// "ABC" gives 0x4241, 0x0043, 0, 0, 0.
std::array<uint16_t, nameParameterCount> packNameParameters (const juce::String& name);

// Fills the 32 bytes with blanks, then copies the name with its trailing
// white space removed, one byte per character (toSevenBitNameByte); at most
// 32 characters, no terminator. False only when field is null.
bool copyNameToPaddedField (const juce::String& name, uint8_t* field);

// Appends count names: prefix, the number start + i zero-padded to the number
// of decimal digits of count, suffix. Nothing for a count below 1.
void buildNumberedNameList (int start, int count, const juce::String& prefix, const juce::String& suffix,
                            juce::StringArray& list);

// Natural comparison ignoring case (numbers inside the names compare by
// value); 0 when either pointer is null.
int compareStringsNaturally (const juce::String* a, const juce::String* b);

// True for a non-empty text of decimal digits, where a leading "+" or "-" is
// allowed with allowSign and one "." anywhere with allowDecimalPoint.
bool isNumericText (const juce::String& text, bool allowSign, bool allowDecimalPoint);

// Copies length bytes, each byte of 0x80 or more replaced by a blank; adds no
// terminator. Does nothing when either pointer is null.
void copyTo7BitText (const uint8_t* source, int length, uint8_t* destination);

// The width of the text in the font; 0 for an empty text.
float measureTextWidth (const juce::Font& font, const juce::String& text);
// The same, rounded up to the next integer.
int measureTextWidthCeil (const juce::Font& font, const juce::String& text);

// 60000 / tempo rounded to the nearest integer (halves to even), kept within
// 0..65535; 0 for a tempo of 0.
int bpmToMilliseconds (double tempo);

// The text made a legal name for one file: JUCE's legal file name, without
// leading blanks and without the leading "~" that juce::File::getChildFile
// takes as the home folder on Linux and macOS ("~x" would name a file beside
// the home folder, outside the folder the name is meant for). A caller that
// trims more from the start trims "~" with it. The name is at most
// maxLegalFileNameBytes bytes in UTF-8 (cut by whole characters, a short
// extension kept), which leaves room within the file systems' 255 bytes for
// a number, a time stamp or an extension a caller appends.
constexpr int maxLegalFileNameBytes = 200;
juce::String makeLegalFileName (const juce::String& text);

// The items as a person lists them: "a", "a and b", "a, b and c".
juce::String joinWithAnd (const juce::StringArray& items);

// A file in the folder that does not exist yet: the base name made legal for
// a file name, then "_YYYYMMDD_HHMMSS" of the local time when withTimestamp
// (the program clock's wall time, so that tests can fix it),
// then the extension (with its dot); " (2)", " (3)" ... go before the
// extension when the name is taken. False (file unchanged) when both baseName
// and extension are empty, or when the name would not be a file inside the
// folder ("." or "..").
bool makeTimestampedFile (const juce::File& folder, const juce::String& baseName, const juce::String& extension,
                          bool withTimestamp, juce::File& file);

// Writes the block to the file and returns the error text, empty on success.
// Creates the parent folder when needed. The bytes go to a temporary sibling
// first, which is flushed to disk and then moved over the file in one step,
// so a failed write leaves an existing file as it was.
juce::String writeMemoryBlockToFile (const juce::File& file, const juce::MemoryBlock& data);

// Writes the block to a new file in the folder and returns the error text,
// empty on success; `written` is then the file. The file is named stem plus
// extension (with its dot) or, when that is taken, the free name
// juce::File::getNonexistentChildFile makes of them (without brackets). The
// name is taken as the file is written, never before: the bytes go to a
// temporary sibling first, which then takes the free name in one step that
// fails when another file took that name meanwhile (the next free name is
// tried then). So two writes at once never end in one file, and no file is
// ever replaced.
juce::String writeMemoryBlockToNewFile (const juce::File& folder, const juce::String& stem, const juce::String& extension,
                                        const juce::MemoryBlock& data, juce::File& written);

// fileTooLargeText and the bounded whole-file read: platform/BoundedFileRead.h.

// The call that gives a file a second name only when that name is free:
// platform/HardLink.h.

// The full path of the folder that holds the program file.
juce::String getProgramFolderPath();

//==============================================================================
// Lookups in the program's static tables: arrays of plain rows ended by a row
// whose first integer is -1, scanned from the start, first match wins. The
// row types are any aggregate of the given shape ({id, name}, {a, b},
// {key, a, b}), so every table of the program can be passed as it is.

// Id of the first row whose name is not null and equals the text exactly
// (case-sensitive); -1 when none or when the table is null.
template <typename Row>
int findTableIdByName (const Row* table, const juce::String& text)
{
    if (table == nullptr)
        return -1;
    for (const Row* row = table;; ++row)
    {
        const auto& [id, name] = *row;
        if (id == -1)
            return -1;
        if (name != nullptr && text == juce::String (name))
            return id;
    }
}

// The name of the first row with the id; empty when none or the table is null.
template <typename Row>
juce::String findTableNameById (const Row* table, int wantedId)
{
    if (table == nullptr)
        return {};
    for (const Row* row = table;; ++row)
    {
        const auto& [id, name] = *row;
        if (id == -1)
            return {};
        if (id == wantedId)
            return name != nullptr ? juce::String (name) : juce::String();
    }
}

// a and b of the first {key, a, b} row with the key and true; false (outputs
// untouched) when none or the table is null.
template <typename Row, typename A, typename B>
bool findTablePairByKey (const Row* table, int wantedKey, A& a, B& b)
{
    if (table == nullptr)
        return false;
    for (const Row* row = table;; ++row)
    {
        const auto& [key, first, second] = *row;
        if (key == -1)
            return false;
        if (key == wantedKey)
        {
            a = static_cast<A> (first);
            b = static_cast<B> (second);
            return true;
        }
    }
}

// a of the first {a, b} row whose b equals the key; -1 when none or null table.
template <typename Row>
int findTableFirstBySecond (const Row* table, int wanted)
{
    if (table == nullptr)
        return -1;
    for (const Row* row = table;; ++row)
    {
        const auto& [first, second] = *row;
        if (first == -1)
            return -1;
        if (second == wanted)
            return first;
    }
}

// b of the first {a, b} row whose a equals the key; -1 when none or null table.
template <typename Row>
int findTableSecondByFirst (const Row* table, int wanted)
{
    if (table == nullptr)
        return -1;
    for (const Row* row = table;; ++row)
    {
        const auto& [first, second] = *row;
        if (first == -1)
            return -1;
        if (first == wanted)
            return second;
    }
}

// The same over any {id, name} table: the name of every row, sorted
// naturally ignoring case, appended to the list.
template <typename Row>
void buildSortedEffectNameList (const Row* effectNameTable, juce::StringArray& list)
{
    if (effectNameTable == nullptr)
        return;
    juce::StringArray names;
    for (const Row* row = effectNameTable;; ++row)
    {
        const auto& [id, name] = *row;
        if (id == -1)
            break;
        names.add (name != nullptr ? juce::String (name) : juce::String());
    }
    std::stable_sort (names.begin(), names.end(), [] (const juce::String& a, const juce::String& b)
                      { return compareStringsNaturally (&a, &b) < 0; });
    list.addArray (names);
}
