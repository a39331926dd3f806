#include "base/XmlText.h"
#include "platform/BoundedFileRead.h"
#include "base/Utf8Text.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
// The characters of an XML name, as juce::XmlElement checks them.
bool isNameStartCharacter (juce::juce_wchar c) noexcept
{
    return c == ':' || c == '_'
        || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || (c >= 0xc0 && c <= 0xd6) || (c >= 0xd8 && c <= 0xf6) || (c >= 0xf8 && c <= 0x2ff)
        || (c >= 0x370 && c <= 0x37d) || (c >= 0x37f && c <= 0x1fff) || (c >= 0x200c && c <= 0x200d)
        || (c >= 0x2070 && c <= 0x218f) || (c >= 0x2c00 && c <= 0x2fef) || (c >= 0x3001 && c <= 0xd7ff)
        || (c >= 0xf900 && c <= 0xfdcf) || (c >= 0xfdf0 && c <= 0xfffd) || (c >= 0x10000 && c <= 0xeffff);
}

bool isNameCharacter (juce::juce_wchar c) noexcept
{
    return isNameStartCharacter (c) || c == '-' || c == '.' || c == 0xb7 || (c >= '0' && c <= '9')
        || (c >= 0x300 && c <= 0x36f) || (c >= 0x203f && c <= 0x2040);
}

bool isXmlName (const juce::String& name) noexcept
{
    auto p = name.getCharPointer();
    if (p.isEmpty() || ! isNameStartCharacter (p.getAndAdvance()))
        return false;
    while (! p.isEmpty())
        if (! isNameCharacter (p.getAndAdvance()))
            return false;
    return true;
}

// Text of the document as a string. Most of a document's text is plain
// ASCII, which needs no checking beyond that; anything else is decoded with
// the bad bytes replaced.
juce::String textOf (const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
    {
        const auto c = static_cast<unsigned char> (text[i]);
        if (c == 0 || c >= 0x80)
            return decodeUtf8Text (text, length);
    }
    return juce::String (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + length));
}

juce::String textOf (const char* text)
{
    return textOf (text, std::strlen (text));
}

// Builds the juce::XmlElement tree of one parsed document. A document
// repeats a few dozen element and attribute names thousands of times; each
// name is checked and made an Identifier once (which takes JUCE's global
// string pool and its lock), then reused.
class Converter
{
public:
    // The element and everything below it; null when a name cannot be held
    // or the nesting is too deep.
    std::unique_ptr<juce::XmlElement> convertElement (const pugi::xml_node& node, int depth)
    {
        if (depth > maxXmlDepth)
            return nullptr;

        const auto* tag = nameOf (node.name());
        if (tag == nullptr)
            return nullptr;

        auto element = std::make_unique<juce::XmlElement> (*tag);

        // The first of two equal names counts (two spellings of a name with
        // bad bytes can decode to one name). Identifiers compare as pointers
        // into the string pool.
        taken.clear();
        for (auto attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
        {
            const auto* name = nameOf (attribute.name());
            if (name == nullptr)
                return nullptr;
            if (std::any_of (taken.begin(), taken.end(), [name] (const auto* t) { return *t == *name; }))
                continue;
            taken.push_back (name);
            element->setAttribute (*name, textOf (attribute.value()));
        }

        // Children are put in front one by one from the last, which keeps the
        // building linear in their number.
        for (auto child = node.last_child(); child; child = child.previous_sibling())
        {
            switch (child.type())
            {
                case pugi::node_element:
                {
                    auto converted = convertElement (child, depth + 1);
                    if (converted == nullptr)
                        return nullptr;
                    element->prependChildElement (converted.release());
                    break;
                }
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    element->prependChildElement (juce::XmlElement::createTextElement (textOf (child.value())));
                    break;
                default:
                    break;
            }
        }

        return element;
    }

private:
    // The identifier for a name of the document, or null when
    // juce::XmlElement cannot hold the name.
    const juce::Identifier* nameOf (const char* text)
    {
        const std::string_view key (text);
        if (auto found = names.find (key); found != names.end())
            return found->second.has_value() ? &*found->second : nullptr;

        std::optional<juce::Identifier> identifier;
        const auto name = textOf (text, key.size());
        if (isXmlName (name))
            identifier.emplace (name);
        // The key's characters belong to the parsed document, which outlives
        // this converter.
        const auto& stored = names.emplace (key, std::move (identifier)).first->second;
        return stored.has_value() ? &*stored : nullptr;
    }

    std::unordered_map<std::string_view, std::optional<juce::Identifier>> names;
    std::vector<const juce::Identifier*> taken;
};

// Parses the buffer; in place (the buffer's bytes are overwritten, not
// copied) when the caller lends it for that.
std::unique_ptr<juce::XmlElement> parseBuffer (const void* data, size_t size, pugi::xml_encoding encoding,
                                               void* inPlace = nullptr)
{
    if (data == nullptr || size == 0)
        return nullptr;

    // Entities resolved and CDATA kept; white-space-only text, comments,
    // processing instructions and the declaration left out; attribute values
    // and line ends kept as written.
    constexpr unsigned int options = pugi::parse_cdata | pugi::parse_escapes;

    pugi::xml_document document;
    const auto loaded = inPlace != nullptr ? document.load_buffer_inplace (inPlace, size, options, encoding)
                                           : document.load_buffer (data, size, options, encoding);
    if (! loaded)
        return nullptr;

    const auto root = document.document_element();
    if (! root)
        return nullptr;
    Converter converter;
    return converter.convertElement (root, 1);
}
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (text.isEmpty())
        return nullptr;
    return parseBuffer (text.toRawUTF8(), text.getNumBytesAsUTF8(), pugi::encoding_utf8);
}

std::unique_ptr<juce::XmlElement> parseXmlData (const void* data, size_t size)
{
    return parseBuffer (data, size, pugi::encoding_auto);
}

std::unique_ptr<juce::XmlElement> parseXmlFile (const juce::File& file, const FileLimit& limit, FileRead* read)
{
    juce::MemoryBlock bytes;
    const auto result = readFileWithin (file, limit, bytes);
    if (read != nullptr)
        *read = result;
    if (! result.ok())
        return nullptr;
    // The bytes are the parser's own: parsed where they lie, not copied.
    return parseBuffer (bytes.getData(), bytes.getSize(), pugi::encoding_auto, bytes.getData());
}
