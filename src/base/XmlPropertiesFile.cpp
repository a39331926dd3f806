#include "base/XmlPropertiesFile.h"

#include "base/SkinValueParsers.h"
#include "base/XmlText.h"

namespace
{
const char* const fileTag = "PROPERTIES";
const char* const valueTag = "VALUE";
const char* const nameAttribute = "name";
const char* const valueAttribute = "val";
}

XmlPropertiesFile::XmlPropertiesFile (const juce::File& f, const juce::PropertiesFile::Options& o)
    : juce::PropertySet (o.ignoreCaseOfKeyNames), file (f), options (o)
{
    reload();
}

XmlPropertiesFile::~XmlPropertiesFile()
{
    saveIfNeeded();
}

bool XmlPropertiesFile::reload()
{
    loadedOk = ! file.exists() || loadAsXml();
    return loadedOk;
}

bool XmlPropertiesFile::loadAsXml()
{
    // No settings file comes near this size: a larger one (damaged or
    // replaced) is not read, and counts as unreadable.
    constexpr FileLimit settingsLimit { 16 * 1024 * 1024, "any settings file" };
    const auto root = parseXmlFile (file, settingsLimit);
    if (root == nullptr || ! root->getTagName().equalsIgnoreCase (fileTag))
        return false;

    for (auto* e : root->getChildIterator())
    {
        if (! e->getTagName().equalsIgnoreCase (valueTag))
            continue;

        const auto name = e->getStringAttribute (nameAttribute);
        if (name.isEmpty())
            continue;

        const auto* child = e->getFirstChildElement();
        getAllProperties().set (name, child != nullptr
                                          ? child->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                          : e->getStringAttribute (valueAttribute));
    }
    return true;
}

bool XmlPropertiesFile::saveIfNeeded()
{
    const juce::ScopedLock sl (getLock());
    return ! needsWriting || save();
}

bool XmlPropertiesFile::needsToBeSaved() const
{
    const juce::ScopedLock sl (getLock());
    return needsWriting;
}

void XmlPropertiesFile::setNeedsToBeSaved (bool needsToBeSaved)
{
    const juce::ScopedLock sl (getLock());
    needsWriting = needsToBeSaved;
}

bool XmlPropertiesFile::save()
{
    const juce::ScopedLock sl (getLock());
    stopTimer();

    if (options.doNotSave || file == juce::File() || file.isDirectory()
        || ! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement doc (fileTag);
    const auto& props = getAllProperties();
    for (int i = 0; i < props.size(); ++i)
    {
        auto* e = doc.createNewChildElement (valueTag);
        e->setAttribute (nameAttribute, props.getAllKeys()[i]);
        e->setAttribute (valueAttribute, props.getAllValues()[i]);
    }

    // XmlElement::writeTo writes a temporary sibling and moves it over the file.
    if (! doc.writeTo (file, {}))
        return false;

    needsWriting = false;
    return true;
}

int XmlPropertiesFile::getIntValue (juce::StringRef keyName, int defaultValue) const
{
    if (! containsKey (keyName))
        return defaultValue;
    return parseSkinInt (getValue (keyName), 0);
}

double XmlPropertiesFile::getDoubleValue (juce::StringRef keyName, double defaultValue) const
{
    if (! containsKey (keyName))
        return defaultValue;
    return parseSkinDouble (getValue (keyName), 0.0);
}

bool XmlPropertiesFile::getBoolValue (juce::StringRef keyName, bool defaultValue) const
{
    if (! containsKey (keyName))
        return defaultValue;
    return parseSkinInt (getValue (keyName), 0) != 0;
}

void XmlPropertiesFile::propertyChanged()
{
    needsWriting = true;

    if (options.millisecondsBeforeSaving > 0)
        startTimer (options.millisecondsBeforeSaving);
    else if (options.millisecondsBeforeSaving == 0)
        saveIfNeeded();
}

void XmlPropertiesFile::timerCallback()
{
    saveIfNeeded();
}
