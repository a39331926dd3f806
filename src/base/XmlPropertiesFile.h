#pragma once

#include <juce_data_structures/juce_data_structures.h>

// A properties file in the XML form of juce::PropertiesFile (a "PROPERTIES"
// root with one "VALUE" element per key, its "name" and its "val"), read
// through the program's own XML reader and number readers: the file is text
// from outside the program.
//
// Keys and values are those of juce::PropertySet. The number getters read
// the stored text with the skin value parsers (a stored text without a
// number gives 0, a missing key the default); a value is always written as
// the "val" attribute, so that it reads back exactly as it was set. A value
// stored as a child element by earlier versions reads as that element's text.
//
// The file is saved through a temporary sibling that is moved over it,
// millisecondsBeforeSaving after a change (at once for 0, never by itself
// below 0), and when the object is deleted with unsaved changes. Message
// thread only.
class XmlPropertiesFile : private juce::PropertySet,
                          private juce::Timer
{
public:
    // Reads the file when it exists. Of the options, ignoreCaseOfKeyNames,
    // doNotSave and millisecondsBeforeSaving are used.
    XmlPropertiesFile (const juce::File& file, const juce::PropertiesFile::Options& options);
    ~XmlPropertiesFile() override;

    // False when the file exists but could not be read as a properties file.
    bool isValidFile() const noexcept { return loadedOk; }
    const juce::File& getFile() const noexcept { return file; }

    // Reads the file again (keys of the file replace those held).
    bool reload();
    bool saveIfNeeded();
    bool save();
    bool needsToBeSaved() const;
    void setNeedsToBeSaved (bool needsToBeSaved);

    using juce::PropertySet::getValue;
    using juce::PropertySet::setValue;
    using juce::PropertySet::removeValue;
    using juce::PropertySet::containsKey;
    using juce::PropertySet::getAllProperties;

    int getIntValue (juce::StringRef keyName, int defaultValue = 0) const;
    double getDoubleValue (juce::StringRef keyName, double defaultValue = 0.0) const;
    // True when the integer part of the stored number is not 0.
    bool getBoolValue (juce::StringRef keyName, bool defaultValue = false) const;

private:
    void propertyChanged() override;
    void timerCallback() override;
    bool loadAsXml();

    juce::File file;
    juce::PropertiesFile::Options options;
    bool loadedOk = false;
    bool needsWriting = false;

    JUCE_DECLARE_NON_COPYABLE (XmlPropertiesFile)
};
