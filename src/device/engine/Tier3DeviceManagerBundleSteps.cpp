// The bundle steps: "Import Preset Bundle" and "Export Preset Bundle" run
// their work on the preset-bundle thread, made for the step and deleted once
// its job has ended, in the same way as the worker steps.
#include "device/engine/Tier3DeviceManager.h"
#include "device/engine/QvlStateMachine.h"

#include "device/engine/PresetBundleThread.h"
#include "library/PresetBundle.h"
#include "platform/UserMessages.h"

std::unique_ptr<PresetBundleThread> Tier3DeviceManager::createBundleThread (const FirmwareVersion&)
{
    return nullptr;
}

void Tier3DeviceManager::executeBundleStep (PresetStateMachine& operation, bool exportToFile, bool idle)
{
    if (! idle)
        return;

    if (bundleThread == nullptr)
    {
        bundleThread = createBundleThread (firmwareVersion);
        if (bundleThread == nullptr)
        {
            // Without a bundle thread nothing moves: say so, rather than let
            // the operation pass as done or blame the connection.
            UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Tarqon-Edit III",
                                            exportToFile
                                                ? "Unable to export the preset bundle: preset bundles cannot be "
                                                  "transferred by this version of Tarqon-Edit III."
                                                : "Unable to import the preset bundle: preset bundles cannot be "
                                                  "transferred by this version of Tarqon-Edit III.");
            failureAlertShown = true;
            operation.hold = false;
            operation.finish (QvlStateMachine::resultFailed);
            return;
        }

        if (! bundleThread->isThreadRunning())
        {
            bundleThread->setExportMode (exportToFile);
            if (exportToFile)
                bundleThread->prepareExportBundle();
            else if (presetBundle != nullptr)
                bundleThread->setBundle (*presetBundle);
            else
                bundleThread->setBundle (PresetBundle());

            if (! bundleThread->startOperation (PresetBundleThread::bundleOperation, 0))
            {
                // Never ran: nothing was done, and nothing is taken from it.
                bundleThread.reset();
                operation.hold = false;
                operation.finish (QvlStateMachine::resultFailed);
                return;
            }
        }
    }

    if (bundleThread->isThreadRunning())
    {
        juce::String status;
        bundleThread->getStatusText (status);
        operation.setStatusText (status);
        operation.hold = true;
        return;
    }

    // The job has ended: an export's bundle, then the thread goes. An
    // export that failed hands over nothing: the bundle the export dialog
    // opens on stays as it was.
    if (exportToFile && ! bundleThread->hasFailed())
    {
        const juce::ScopedLock sl (stateLock);
        if (presetBundle == nullptr)
            presetBundle = std::make_unique<PresetBundle>();
        bundleThread->getBundle (*presetBundle);
    }

    const bool failed = bundleThread->hasFailed();
    const auto failures = bundleThread->getFailures();
    const auto leftOut = bundleThread->getItemsLeftOut();
    const auto notWritten = bundleThread->getValuesNotWritten();
    bundleThread.reset();
    operation.hold = false;

    // The user reads the job's own outcome in one box: why it failed, and
    // what it skipped or left out; never the time-out alert of the ports.
    const auto text = bundleOutcomeText (exportToFile, failed, failures, leftOut, notWritten);
    if (text.isNotEmpty())
    {
        UserMessages::get().showMessageAsync (UserMessages::Icon::warning, "Tarqon-Edit III", text);
        failureAlertShown = failed;
    }

    // A bundle that could not be moved whole fails its operation, so that
    // the user is told instead of seeing it pass as done.
    if (failed)
        operation.finish (QvlStateMachine::resultFailed);
}

juce::String Tier3DeviceManager::bundleOutcomeText (bool exportToFile, bool failed, const juce::StringArray& failures,
                                                    const juce::StringArray& leftOut, int valuesNotWritten)
{
    if (! failed && leftOut.isEmpty())
        return {};

    juce::String text;
    if (failed)
    {
        text = exportToFile ? "Unable to export the preset bundle." : "Unable to import the preset bundle.";
        for (const auto& reason : failures)
            text << "\n" << reason << (reason.endsWithChar ('.') ? "" : ".");
        if (failures.isEmpty())
            text << "\nThe transfer did not finish.";
        if (valuesNotWritten > 0)
            text << "\n" << DeviceManagerThread::valuesNotWrittenText (valuesNotWritten, "the unit holds only part of the bundle.");
    }
    else
    {
        text = exportToFile ? "The preset bundle was read from the unit." : "The preset bundle was imported.";
    }

    if (! leftOut.isEmpty())
        text << "\n\n" << (exportToFile ? "Left out: " : "Skipped: ") << leftOut.joinIntoString (", ") << ".";
    return text;
}
