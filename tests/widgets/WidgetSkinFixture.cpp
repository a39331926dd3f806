#include "widgets/WidgetSkinFixture.h"

#include "platform/EmbeddedArchives.h"
#include "skin/XmlText.h"

#include <gtest/gtest.h>

namespace widgettest
{
namespace
{
std::unique_ptr<SkinManager> loadFixtureSkin()
{
    auto skin = std::make_unique<SkinManager>();

    const juce::File file (juce::String (TARQON_SOURCE_DIR) + "/tests/widgets/WidgetFixtureSkin.xml");
    juce::MemoryBlock text;
    if (! file.loadFileAsData (text))
        ADD_FAILURE() << "cannot read " << file.getFullPathName();

    const auto loaded = skin->loadFromXmlText (text.getData(), static_cast<int> (text.getSize()), 2.0);
    if (loaded.failed())
        ADD_FAILURE() << "fixture skin: " << loaded.getErrorMessage();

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
}

// Kept until JUCE shuts down, which deletes it while the framework still runs.
struct FixtureHolder final : juce::DeletedAtShutdown
{
    ~FixtureHolder() override { instance = nullptr; }

    std::unique_ptr<SkinManager> skin = loadFixtureSkin();
    static inline FixtureHolder* instance = nullptr;
};

SkinManager& fixtureSkin()
{
    if (FixtureHolder::instance == nullptr)
        FixtureHolder::instance = new FixtureHolder();
    return *FixtureHolder::instance->skin;
}

juce::XmlElement* fixtureWidget (const juce::String& section, const juce::String& name)
{
    auto* root = fixtureSkin().getRootElement();
    auto* sectionElement = root != nullptr ? root->getChildByName (section) : nullptr;
    if (sectionElement == nullptr)
    {
        ADD_FAILURE() << "no section " << section << " in the fixture skin";
        return nullptr;
    }

    for (auto* widget : sectionElement->getChildWithTagNameIterator ("Widget"))
        if (widget->getStringAttribute ("name") == name)
            return widget;

    ADD_FAILURE() << "no widget " << name << " in section " << section;
    return nullptr;
}

std::unique_ptr<juce::XmlElement> parseWidget (const juce::String& attributes)
{
    auto element = parseXmlText ("<Widget name=\"test\" " + attributes + "/>");
    if (element == nullptr)
        ADD_FAILURE() << "the widget does not parse: " << attributes;
    return element;
}
}
