#include "widgets/ExportFile.h"

#include "platform/UserPrompts.h"

namespace exportfile
{
juce::File withExtension (const juce::File& chosen, const juce::String& extension)
{
    if (chosen == juce::File() || extension.isEmpty())
        return chosen;
    if (chosen.getFileName().endsWithIgnoreCase (extension))
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + extension);
}

bool confirmReplace (const juce::File& target, const juce::String& questionTitle)
{
    if (! target.exists())
        return true;
    return UserPrompts::get().askOkCancel (UserPrompts::Icon::warning, questionTitle,
                                           "\"" + target.getFileName() + "\" already exists. Do you want to replace it?",
                                           "Replace", "Cancel");
}

juce::File chooseFileToExport (const juce::String& chooserTitle, const juce::File& initial,
                               const juce::String& extension, const juce::String& questionTitle)
{
    // The chooser is asked without its own overwrite warning: it could only
    // warn about the name as typed, and the file written may be another one.
    const auto patterns = extension.isEmpty() ? juce::String ("*") : "*" + extension;
    // Every export saves what its caller read or copied before: the chooser
    // and the overwrite question need no unit, and the save goes on when the
    // unit goes meanwhile.
    const UserPrompts::PlaceScope unitFree (std::make_shared<PromptPlaceBinding> (nullptr, nullptr));
    const auto chosen = UserPrompts::get().chooseFileToSaveWithoutOverwriteWarning (chooserTitle, initial, patterns);
    if (chosen == juce::File())
        return {};

    const auto target = withExtension (chosen, extension);
    if (target.isDirectory())
    {
        UserPrompts::get().showMessage (UserPrompts::Icon::warning, questionTitle.isEmpty() ? chooserTitle : questionTitle,
                                        "\"" + target.getFileName() + "\" is a folder; choose another name.");
        return {};
    }
    if (! confirmReplace (target, questionTitle.isEmpty() ? chooserTitle : questionTitle))
        return {};
    return target;
}

bool writeAtomically (const juce::File& target, const Writer& writeTemporary, juce::String& error)
{
    error.clear();
    if (target == juce::File())
    {
        error = "No file was named.";
        return false;
    }

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
    {
        error = "The folder \"" + folder.getFullPathName() + "\" could not be made.";
        return false;
    }

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto& file = temporary.getFile();
    if (! writeTemporary || ! writeTemporary (file) || ! file.existsAsFile())
    {
        file.deleteFile();
        error = "\"" + target.getFileName() + "\" could not be written to " + folder.getFullPathName() + ".";
        return false;
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        file.deleteFile();
        error = "\"" + target.getFileName() + "\" could not be replaced in " + folder.getFullPathName() + ".";
        return false;
    }
    return true;
}

bool writeAtomically (const juce::File& target, const juce::MemoryBlock& contents, juce::String& error)
{
    return writeAtomically (target, [&contents] (const juce::File& file) {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        if (contents.getSize() > 0 && ! out.write (contents.getData(), contents.getSize()))
            return false;
        out.flush();
        return out.getStatus().wasOk();
    }, error);
}

bool writeAtomically (const juce::File& target, const juce::String& text, juce::String& error)
{
    return writeAtomically (target, [&text] (const juce::File& file) {
        juce::FileOutputStream out (file);
        if (! out.openedOk())
            return false;
        if (! out.writeText (text, false, false, nullptr))
            return false;
        out.flush();
        return out.getStatus().wasOk();
    }, error);
}
} // namespace exportfile
