#include "base/XmlText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

// The file's names stay apart from those of the other test files that
// the unity build compiles with it.
namespace xmltexttest
{
// The one XML reader: the trees it builds, the documents it refuses, and
// the inputs that once hung or overran the framework's own parser.
namespace
{
juce::MemoryBlock bytesOf (const char* text, size_t size)
{
    return juce::MemoryBlock (text, size);
}

std::unique_ptr<juce::XmlElement> fromBytes (const juce::MemoryBlock& bytes)
{
    return parseXmlData (bytes.getData(), bytes.getSize());
}
}

TEST (XmlText, BuildsElementsAttributesAndText)
{
    const auto root = parseXmlText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE SKIN>\n"
                                    "<!-- a comment -->\n"
                                    "<SKIN skin=\"resources.zip\" a=\"x &amp; &lt;y&gt; &#65;&#x42;\">\n"
                                    "  <Panel name=\"one\"/>\n"
                                    "  <?skip this?>\n"
                                    "  <Text>Hello &quot;world&quot;</Text>\n"
                                    "  <Code><![CDATA[<raw> & text]]></Code>\n"
                                    "  <Panel name=\"two\">  </Panel>\n"
                                    "</SKIN>\n"
                                    "<!-- after the root -->");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "SKIN");
    EXPECT_EQ (root->getStringAttribute ("skin"), "resources.zip");
    EXPECT_EQ (root->getStringAttribute ("a"), "x & <y> AB");
    ASSERT_EQ (root->getNumChildElements(), 4);

    EXPECT_EQ (root->getChildElement (0)->getStringAttribute ("name"), "one");
    EXPECT_EQ (root->getChildElement (1)->getAllSubText(), "Hello \"world\"");
    EXPECT_EQ (root->getChildElement (2)->getAllSubText(), "<raw> & text");
    // Text of white space alone is left out.
    EXPECT_EQ (root->getChildElement (3)->getNumChildElements(), 0);
}

TEST (XmlText, KeepsOrderTextAndFirstOfEqualAttributes)
{
    const auto root = parseXmlText ("<a x=\"1\" x=\"2\">t1<b/>t2<c/>\r\n t3 </a>");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("x"), "1");
    EXPECT_EQ (root->getNumAttributes(), 1);

    juce::StringArray sequence;
    for (auto* child : root->getChildIterator())
        sequence.add (child->isTextElement() ? "text:" + child->getText() : child->getTagName());
    EXPECT_EQ (sequence, juce::StringArray ({ "text:t1", "b", "text:t2", "c", "text:\r\n t3 " }));
}

// A document's names are read once and reused: every element still gets
// exactly its own attributes, and two spellings of a name whose bad bytes
// decode to one name count as equal names (the first counts).
TEST (XmlText, RepeatedNamesKeepEachElementsOwnAttributes)
{
    const auto root = parseXmlText ("<a x=\"0\"><b x=\"1\" y=\"2\"><b y=\"3\"/></b><b y=\"4\" x=\"5\" x=\"6\"/></a>");
    ASSERT_NE (root, nullptr);
    juce::StringArray seen;
    std::function<void (const juce::XmlElement&)> visit = [&] (const juce::XmlElement& e)
    {
        juce::String line = e.getTagName();
        for (int i = 0; i < e.getNumAttributes(); ++i)
            line << " " << e.getAttributeName (i) << "=" << e.getAttributeValue (i);
        seen.add (line);
        for (auto* child : e.getChildIterator())
            visit (*child);
    };
    visit (*root);
    EXPECT_EQ (seen, juce::StringArray ({ "a x=0", "b x=1 y=2", "b y=3", "b y=4 x=5" }));

    const char bytes[] = "<a n\xff=\"1\" n\xfe=\"2\"/>";
    const auto bad = fromBytes (bytesOf (bytes, sizeof (bytes) - 1));
    ASSERT_NE (bad, nullptr);
    ASSERT_EQ (bad->getNumAttributes(), 1);
    EXPECT_EQ (bad->getAttributeName (0), juce::String::fromUTF8 ("n\xef\xbf\xbd"));
    EXPECT_EQ (bad->getAttributeValue (0), "1");
}

// Inputs on which the framework's parser looped for ever or read past the
// end of the text: a processing instruction followed by text or a tag inside
// an element, and a text ending inside a character reference.
TEST (XmlText, FormerHangsAndOverrunsAreReadOrRefused)
{
    const auto pi = parseXmlText ("<a><?b?>c</a>");
    ASSERT_NE (pi, nullptr);
    EXPECT_EQ (pi->getAllSubText(), "c");

    const auto tag = parseXmlText ("<a><?b?><c/></a>");
    ASSERT_NE (tag, nullptr);
    EXPECT_EQ (tag->getNumChildElements(), 1);

    for (auto* text : { "<a><?b?>c", "<a>&#x", "<SKIN>&#x", "<SKIN><?x?>y", "<a>&#", "<a b=\"&#x" })
        EXPECT_EQ (parseXmlText (text), nullptr) << text;
}

TEST (XmlText, MalformedDocumentsAreRefused)
{
    const char* texts[] = {
        "",
        "just text",
        "<a>",
        "<a></b>",
        "<a b=c/>",
        "<a b=\"1\"",
        "<!-- only a comment -->",
        "<1a/>",                 // a name cannot start with a digit
        "<a \xc3\x97=\"1\"/>",  // nor with a multiplication sign
    };
    for (auto* text : texts)
        EXPECT_EQ (parseXmlText (juce::String::fromUTF8 (text)), nullptr) << text;
}

TEST (XmlText, NestingDeeperThanTheLimitIsRefused)
{
    const auto nested = [] (int depth)
    {
        return juce::String::repeatedString ("<e>", depth) + juce::String::repeatedString ("</e>", depth);
    };
    EXPECT_NE (parseXmlText (nested (maxXmlDepth)), nullptr);
    EXPECT_EQ (parseXmlText (nested (maxXmlDepth + 1)), nullptr);
    EXPECT_EQ (parseXmlText (nested (100000)), nullptr);
}

TEST (XmlText, EncodingsOfBytes)
{
    // UTF-16 with a byte order mark.
    const char utf16[] = "\xff\xfe<\0a\0 \0x\0=\0\"\0\xe9\0\"\0/\0>\0";
    const auto wide = fromBytes (bytesOf (utf16, sizeof (utf16) - 1));
    ASSERT_NE (wide, nullptr);
    EXPECT_EQ (wide->getStringAttribute ("x"), juce::String::fromUTF8 ("\xc3\xa9"));

    // Latin-1 named by the declaration.
    const char latin1[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"\xe9\"/>";
    const auto western = fromBytes (bytesOf (latin1, sizeof (latin1) - 1));
    ASSERT_NE (western, nullptr);
    EXPECT_EQ (western->getStringAttribute ("x"), juce::String::fromUTF8 ("\xc3\xa9"));

    // Bytes that are not UTF-8 read as U+FFFD, an overlong zero included.
    const char broken[] = "<a x=\"1\xc0\x80" "2\xff\"/>";
    const auto replaced = fromBytes (bytesOf (broken, sizeof (broken) - 1));
    ASSERT_NE (replaced, nullptr);
    EXPECT_EQ (replaced->getStringAttribute ("x"), juce::String::fromUTF8 ("1\xef\xbf\xbd\xef\xbf\xbd" "2\xef\xbf\xbd"));
}

class XmlFileTest : public testsupport::TempHomeTest {};

TEST_F (XmlFileTest, FilesAreReadAsBytes)
{
    const auto file = root().getChildFile ("doc.xml");
    ASSERT_TRUE (file.replaceWithText ("\xef\xbb\xbf<doc v=\"2\"><x/></doc>"));
    const FileLimit limit { 1024 * 1024, "any test document" };
    const auto doc = parseXmlFile (file, limit);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getStringAttribute ("v"), "2");
    EXPECT_EQ (doc->getNumChildElements(), 1);

    // UTF-16 with its byte order mark: converted, though parsed where the
    // bytes lie.
    const auto wide = root().getChildFile ("wide.xml");
    ASSERT_TRUE (wide.replaceWithText (juce::String::fromUTF8 ("<doc v=\"\xc3\xa9\"/>"), true, true, nullptr));
    const auto wideDoc = parseXmlFile (wide, limit);
    ASSERT_NE (wideDoc, nullptr);
    EXPECT_EQ (wideDoc->getStringAttribute ("v"), juce::String::fromUTF8 ("\xc3\xa9"));

    EXPECT_EQ (parseXmlFile (root().getChildFile ("missing.xml"), limit), nullptr);
    EXPECT_EQ (parseXmlFile (root(), limit), nullptr);

    // A document over the caller's limit is refused unread, the limit named.
    FileRead read;
    EXPECT_EQ (parseXmlFile (file, { 16, "any test document" }, &read), nullptr);
    EXPECT_TRUE (read.wasTooLarge());
}
} // namespace xmltexttest
