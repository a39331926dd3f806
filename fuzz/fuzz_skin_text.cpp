// Feeds arbitrary text to the skin document's text load and to the skin
// value parsers (colours, justifications, rectangles), and walks the parsed
// tree the way the skin readers do.
#include "skin/SkinManager.h"
#include "base/SkinValueParsers.h"
#include "base/Utf8Text.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;

    SkinManager skin;
    const auto result = skin.loadFromXmlText (data, static_cast<int> (size), 2.0);
    if (result.wasOk() != skin.isLoaded() || result.wasOk() != (skin.getRootElement() != nullptr))
        __builtin_trap();

    // The bytes as text, decoded as the program decodes outside text.
    const auto text = decodeUtf8Text (data, size);
    (void) parseSkinColour (text);
    (void) parseSkinJustification (text);
    (void) parseSkinRectangleInt (text);
    (void) parseSkinRectangle (text);
    (void) parseSkinDouble (text);
    (void) parseSkinInt (text);

    if (auto* root = skin.getRootElement())
    {
        for (auto* section : root->getChildIterator())
        {
            for (auto* widget : section->getChildWithTagNameIterator ("Widget"))
            {
                for (int i = 0; i < widget->getNumAttributes(); ++i)
                {
                    const auto value = widget->getAttributeValue (i);
                    (void) parseSkinColour (value);
                    (void) parseSkinJustification (value);
                    (void) parseSkinRectangleInt (value);
                    (void) parseSkinFloat (value);
                }
                (void) skin.getImage (SkinManager::hashName (widget->getStringAttribute ("image")));
                (void) skin.getTypeface (widget->getStringAttribute ("font"));
            }
        }
    }
    return 0;
}
