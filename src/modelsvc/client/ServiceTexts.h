#pragma once

#include "modelsvc/client/ServiceRecords.h"

// The texts the model service's screens build from its records.
namespace t3k
{
// The user's message for a failed request:
//   429: "Too many requests. Wait a moment and try again."
//   401: "Your TONE3000 session has ended. Connect again."
//   another status: the context (or "Request"), " failed (HTTP ", the status,
//     ")", then ": " and the message when there is one;
//   0 (no HTTP answer): the message, or "Could not reach TONE3000.".
juce::String errorMessageForStatus (const Error& error, const juce::String& context);

// "1 model", "3 models", "2 IRs": the count, a blank, and the singular word
// for 1, else the plural (the singular with "s" when no plural is given).
juce::String formatCount (int count, const juce::String& singular, const juce::String& plural = {});

// "Amp Head", "Amp + Cab", "Pedal" ... for a gear id; another id as it is.
juce::String gearLabel (const juce::String& gearId);

// "NAM", "IR", "AIDA-X", "Snapshot", "Proteus" for a format or architecture
// id; another id as it is.
juce::String architectureLabel (const juce::String& id);

struct ServiceConfig;
// After a sign-out whose token file could not be removed: says so, with the
// file's path.
juce::String signOutNotSavedText (const ServiceConfig& config);
// After a refresh whose new sign-in could not be saved (the session goes on
// until the program ends): says so, with the file's path.
juce::String refreshNotSavedText (const ServiceConfig& config);
}
