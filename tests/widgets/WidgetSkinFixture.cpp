#include "widgets/WidgetSkinFixture.h"

#include "platform/EmbeddedArchives.h"
#include "base/XmlText.h"

#include <gtest/gtest.h>
#include "support/TestPaths.h"

namespace widgettest
{
namespace
{
// The skin text, loaded as the application loads its skin (engine version
// 2.0), with every resource of the editor's own archive.
std::unique_ptr<SkinManager> loadSkin (const juce::MemoryBlock& text, const juce::String& what)
{
    auto skin = std::make_unique<SkinManager>();

    const auto loaded = skin->loadFromXmlText (text.getData(), static_cast<int> (text.getSize()), 2.0);
    if (loaded.failed())
        ADD_FAILURE() << what << ": " << loaded.getErrorMessage();

    if (auto archive = EmbeddedArchives::openAppArchive())
    {
        const auto resources = skin->loadSkinResources (*archive);
        if (resources.failed())
            ADD_FAILURE() << "archive resources: " << resources.getErrorMessage();
    }
    else
    {
        ADD_FAILURE() << "the editor's archive does not open";
    }
    return skin;
}

std::unique_ptr<SkinManager> loadFixtureSkin()
{
    const juce::File file (juce::String (TARQON_SOURCE_DIR) + "/tests/widgets/WidgetFixtureSkin.xml");
    juce::MemoryBlock text;
    if (! file.loadFileAsData (text))
        ADD_FAILURE() << "cannot read " << file.getFullPathName();
    return loadSkin (text, "fixture skin");
}

std::unique_ptr<SkinManager> loadShippedSkin()
{
    juce::MemoryBlock text;
    auto archive = EmbeddedArchives::openAppArchive();
    if (archive == nullptr || ! EmbeddedArchives::readEntry (*archive, "__components.xml", text))
        ADD_FAILURE() << "the editor's archive or its skin does not open";
    return loadSkin (text, "shipped skin");
}
}

// Kept until JUCE shuts down, which deletes them while the framework still runs.
struct FixtureHolder final : juce::DeletedAtShutdown
{
    ~FixtureHolder() override { instance = nullptr; }

    static FixtureHolder& get()
    {
        if (instance == nullptr)
            instance = new FixtureHolder();
        return *instance;
    }

    std::unique_ptr<SkinManager> fixture;
    std::unique_ptr<SkinManager> shipped;
    static inline FixtureHolder* instance = nullptr;
};

namespace
{
juce::XmlElement* findWidget (SkinManager& skin, const juce::String& skinName, const juce::String& section,
                              const juce::String& name)
{
    auto* root = skin.getRootElement();
    auto* sectionElement = root != nullptr ? root->getChildByName (section) : nullptr;
    if (sectionElement == nullptr)
    {
        ADD_FAILURE() << "no section " << section << " in the " << skinName;
        return nullptr;
    }

    for (auto* widget : sectionElement->getChildWithTagNameIterator ("Widget"))
        if (widget->getStringAttribute ("name") == name)
            return widget;

    ADD_FAILURE() << "no widget " << name << " in section " << section << " of the " << skinName;
    return nullptr;
}
}

SkinManager& fixtureSkin()
{
    auto& holder = FixtureHolder::get();
    if (holder.fixture == nullptr)
        holder.fixture = loadFixtureSkin();
    return *holder.fixture;
}

juce::XmlElement* fixtureWidget (const juce::String& section, const juce::String& name)
{
    return findWidget (fixtureSkin(), "fixture skin", section, name);
}

SkinManager& shippedSkin()
{
    auto& holder = FixtureHolder::get();
    if (holder.shipped == nullptr)
        holder.shipped = loadShippedSkin();
    return *holder.shipped;
}

juce::XmlElement* shippedWidget (const juce::String& section, const juce::String& name)
{
    return findWidget (shippedSkin(), "shipped skin", section, name);
}

std::unique_ptr<juce::XmlElement> widgetElement (const juce::String& attributes)
{
    auto xml = parseXmlText ("<Widget name=\"test\" " + attributes + "/>");
    if (xml == nullptr)
        ADD_FAILURE() << "does not parse: " << attributes;
    return xml;
}
}
