// Reading parameter import scripts: which elements become parameter sets,
// in which order, and which are skipped.

#include <gtest/gtest.h>

#include "editor/ParameterImportScript.h"
#include "model/K3EffectLayoutManager.h"
#include "base/XmlText.h"

namespace
{
using Entry = ParameterImportScript::Entry;

bool read (const juce::String& text, std::vector<Entry>& entries)
{
    K3EffectLayoutManager layouts;
    const auto root = parseXmlText (text);
    return ParameterImportScript::readDocument (root.get(), layouts, entries);
}

juce::String listed (const std::vector<Entry>& entries)
{
    juce::StringArray out;
    for (const auto& e : entries)
        out.add (juce::String (e.effectId) + "/" + juce::String (e.paramId) + "=" + juce::String (e.value));
    return out.joinIntoString (" ");
}
}

TEST (ParameterImportScript, ElementsApplyInDocumentOrderAndUnusableOnesAreSkipped)
{
    std::vector<Entry> entries;
    ASSERT_TRUE (read ("<PARAM_IMPORT_SCRIPT>"
                       "<PARAMETER effect=\"ID_DISTORT1\" param=\"DISTORT_EQ1\" value=\"-3.5 dB\"/>"
                       "<PARAMETER effect=\"ID_GLOBAL\" param=\"GLOBAL_REVERBMIX\" value=\"1\"/>"     // Global: never
                       "<PARAMETER effect=\"ID_SHUNT\" param=\"DISTORT_DRIVE\" value=\"1\"/>"          // a shunt
                       "<PARAMETER effect=\"ID_DISTORT3\" param=\"DISTORT_DRIVE\" value=\"1\"/>"       // no Amp 3
                       "<PARAMETER effect=\"ID_DISTORT9\" param=\"DISTORT_DRIVE\" value=\"1\"/>"       // no such symbol
                       "<PARAMETER effect=\"id_distort1\" param=\"DISTORT_DRIVE\" value=\"1\"/>"       // symbols are exact
                       "<PARAMETER effect=\"ID_DISTORT1\" param=\"NO_SUCH_PARAM\" value=\"1\"/>"
                       "<PARAMETER effect=\"ID_DISTORT1\" param=\"REVERB_MIX\" value=\"1\"/>"          // not the Amp's
                       "<PARAMETER effect=\"ID_REVERB1\" param=\"REVERB_MIX\" value=\"1e999\"/>"       // not finite
                       "<PARAMETER effect=\"ID_REVERB1\" param=\"REVERB_MIX\" value=\"nan\"/>"
                       "<Other effect=\"ID_REVERB1\" param=\"REVERB_MIX\" value=\"9\"/>"
                       "<parameter effect=\"ID_REVERB1\" param=\"REVERB_MIX\" value=\"40%\"/>"
                       "<Parameter effect=\"ID_CAB1\" param=\"CABINET_LEVEL\" value=\"loud\"/>"        // no number: 0
                       "<PARAMETER effect=\"ID_INPUT1\" param=\"\" value=\"1\"/>"
                       "</PARAM_IMPORT_SCRIPT>",
                       entries));
    EXPECT_EQ (listed (entries), "58/55=-3.5 66/13=40 62/28=0");
}

TEST (ParameterImportScript, OnlyTheExactRootTagIsAScript)
{
    std::vector<Entry> entries { { 1, 2, 3.0f } };
    EXPECT_TRUE (read ("<PARAM_IMPORT_SCRIPT/>", entries));
    EXPECT_TRUE (entries.empty());

    for (const auto* text : { "<param_import_script><PARAMETER effect=\"ID_REVERB1\" param=\"REVERB_MIX\" value=\"1\"/></param_import_script>",
                              "<Param_Import_Script/>", "<Global-Scale version=\"1\"/>", "not xml", "" })
    {
        entries = { { 1, 2, 3.0f } };
        EXPECT_FALSE (read (text, entries)) << text;
        EXPECT_TRUE (entries.empty()) << text;
    }

    K3EffectLayoutManager layouts;
    EXPECT_FALSE (ParameterImportScript::readFile (juce::File(), layouts, entries));
    EXPECT_FALSE (ParameterImportScript::readFile (juce::File ("/nonexistent/script.xml"), layouts, entries));
}

TEST (ParameterImportScript, SymbolsResolveThroughTheIdentifierTable)
{
    EXPECT_EQ (ParameterImportScript::findEffectIdBySymbol ("ID_DISTORT1"), 58);
    EXPECT_EQ (ParameterImportScript::findEffectIdBySymbol ("ID_SHUNT"), 1024);
    EXPECT_EQ (ParameterImportScript::findEffectIdBySymbol ("ID_NULL"), 0);
    EXPECT_EQ (ParameterImportScript::findEffectIdBySymbol (""), -1);
    EXPECT_EQ (ParameterImportScript::findEffectIdBySymbol ("ID_DISTORT1 "), -1);
}
