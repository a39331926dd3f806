#include "base/ProductPropertiesOptions.h"
#include "platform/Folders.h"

juce::PropertiesFile::Options makeProductPropertiesOptions (const juce::String& filenameSuffix)
{
    juce::PropertiesFile::Options options;
    options.applicationName = Folders::productFolderName;
    options.filenameSuffix = filenameSuffix;
    options.folderName = juce::String (Folders::makerFolderName) + juce::File::getSeparatorString()
                         + Folders::productFolderName;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}
