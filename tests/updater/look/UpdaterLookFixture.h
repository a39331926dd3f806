#pragma once

// Small updater skins for the look tests, built in memory: a skin document
// with the given sections, the typefaces and drawings of the updater's own
// archive, and any pictures a test adds.
//
//     updaterlooktest::TestSkin skin ("<ControlsSkin chevron=\"svg/chevron-down.svg\"/>");
//     QuorvelBotLookAndFeel look (&skin.get());

#include "platform/EmbeddedArchives.h"
#include "skin/SkinManager.h"
#include "skin/SkinTestSupport.h"
#include "updater/look/UpdaterSkin.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace updaterlooktest
{
// A square SVG picture filled with one colour (for icons and link art).
inline juce::MemoryBlock squareSvg (const juce::String& hexColour, int size = 16)
{
    return skintest::textBytes ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (size)
                                + "\" height=\"" + juce::String (size) + "\" viewBox=\"0 0 " + juce::String (size)
                                + " " + juce::String (size) + "\"><rect x=\"0\" y=\"0\" width=\"" + juce::String (size)
                                + "\" height=\"" + juce::String (size) + "\" fill=\"#" + hexColour + "\"/></svg>");
}

// Every entry of the updater's own archive but its skin document.
inline std::vector<skintest::Entry> updaterArchiveResources()
{
    std::vector<skintest::Entry> entries;
    auto archive = EmbeddedArchives::openUpdaterArchive();
    if (archive == nullptr)
    {
        ADD_FAILURE() << "no updater archive";
        return entries;
    }
    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto name = archive->getEntry (i)->filename;
        if (name == "__components.xml" || name.endsWithChar ('/'))
            continue;
        juce::MemoryBlock bytes;
        EmbeddedArchives::readEntry (*archive, name, bytes);
        entries.emplace_back (name, bytes);
    }
    return entries;
}

class TestSkin
{
public:
    explicit TestSkin (const juce::String& sections, std::vector<skintest::Entry> pictures = {})
    {
        auto entries = updaterArchiveResources();
        entries.emplace_back ("__components.xml",
                              skintest::textBytes (skintest::skinText ("skinEngineVersion=\"2.0\" skin=\"test.zip\"",
                                                                       sections)));
        for (auto& picture : pictures)
            entries.push_back (std::move (picture));
        archive = std::make_unique<skintest::MemoryArchive> (entries);
        const auto result = loadUpdaterSkin (skin, *archive->zip);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    }

    SkinManager& get() noexcept { return skin; }
    SkinManager* operator->() noexcept { return &skin; }

    // The "Widget" child of that name in the section of that tag, or null.
    const juce::XmlElement* widget (const juce::String& section, const juce::String& name) const
    {
        if (auto* root = skin.getRootElement())
            if (auto* s = root->getChildByName (section))
                for (auto* child : s->getChildIterator())
                    if (child->getStringAttribute ("name") == name)
                        return child;
        ADD_FAILURE() << "no widget " << name << " in " << section;
        return nullptr;
    }

private:
    std::unique_ptr<skintest::MemoryArchive> archive;
    SkinManager skin;
};

// A skin kept for the test process: JUCE deletes it when it shuts down,
// while the framework still runs.
//
//     static updaterlooktest::KeptSkin* kept = nullptr;
//     auto& skin = updaterlooktest::keepSkin (kept, sections);
struct KeptSkin final : juce::DeletedAtShutdown
{
    KeptSkin (KeptSkin*& ownerSlot, const juce::String& sections, std::vector<skintest::Entry> pictures)
        : slot (ownerSlot), skin (sections, std::move (pictures))
    {
    }
    ~KeptSkin() override { slot = nullptr; }

    KeptSkin*& slot;
    TestSkin skin;
};

inline TestSkin& keepSkin (KeptSkin*& slot, const juce::String& sections, std::vector<skintest::Entry> pictures = {})
{
    if (slot == nullptr)
        slot = new KeptSkin (slot, sections, std::move (pictures));
    return slot->skin;
}
}
