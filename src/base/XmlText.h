#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>
#include <memory>

#include "platform/BoundedFileRead.h"

// The one reader of XML text from outside the program (the skin and layout
// documents, settings and language files, files the user opens or drops).
// It builds the juce::XmlElement tree the rest of the code works on; no other
// code parses XML text itself.
//
// The tree holds what juce::XmlElement can hold: the first element of the
// document with its attributes (the first of two equal names counts), child
// elements and text. Text that is only white space is left out, CDATA
// sections become text, entities and character references are resolved;
// comments, processing instructions, the declaration and the document type
// are skipped. Text that is not well-formed UTF-8 is read with U+FFFD in
// place of the bad bytes.
//
// All three answer nullptr when the text is not well-formed XML, has no root
// element, has a name that juce::XmlElement cannot hold, or nests elements
// more than maxXmlDepth deep.
constexpr int maxXmlDepth = 256;

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);
// A file read through the bounded read (base/BoundedFileRead.h) with the
// caller's limit, then parsed where its bytes lie; read, when given, tells
// why there is no tree when the file could not be read (a refusal for its
// size names the limit).
std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, const FileLimit& limit,
                                                FileRead* read = nullptr);

// The bytes of an XML document. Its encoding comes from a byte order mark or
// the declaration (UTF-8, UTF-16, UTF-32, Latin-1); UTF-8 without either.
std::unique_ptr<juce::XmlElement> parseXmlData (const void* data, size_t size);
