#include "modelsvc/client/ServiceTexts.h"

#include "modelsvc/client/ServiceConfig.h"

namespace t3k
{
juce::String errorMessageForStatus (const Error& error, const juce::String& context)
{
    if (error.status == 429)
        return "Too many requests. Wait a moment and try again.";
    if (error.status == 401)
        return "Your TONE3000 session has ended. Connect again.";

    if (error.status == 0)
        return error.message.isNotEmpty() ? error.message : juce::String ("Could not reach TONE3000.");

    juce::String text = context.isNotEmpty() ? context : juce::String ("Request");
    text << " failed (HTTP " << error.status << ")";
    if (error.message.isNotEmpty())
        text << ": " << error.message;
    return text;
}

juce::String formatCount (int count, const juce::String& singular, const juce::String& plural)
{
    const auto word = count == 1 ? singular : (plural.isNotEmpty() ? plural : singular + "s");
    return juce::String (count) + " " + word;
}

juce::String gearLabel (const juce::String& gearId)
{
    static const std::pair<const char*, const char*> labels[] = {
        { "amp", "Amp Head" },   { "amp-cab", "Amp + Cab" }, { "full-rig", "Amp + Cab" },
        { "pedal", "Pedal" },    { "outboard", "Outboard" }, { "cab", "Cabinet" },
        { "space", "Spaces" },   { "experimental", "Experimental" }, { "ir", "Impulse Response" },
    };
    for (const auto& [id, label] : labels)
        if (gearId == id)
            return label;
    return gearId;
}

juce::String architectureLabel (const juce::String& id)
{
    static const std::pair<const char*, const char*> labels[] = {
        { "nam", "NAM" }, { "ir", "IR" }, { "aida-x", "AIDA-X" }, { "aa-snapshot", "Snapshot" }, { "proteus", "Proteus" },
    };
    for (const auto& [key, label] : labels)
        if (id == key)
            return label;
    return id;
}

//==============================================================================
juce::String Tone::countText (const Tone& tone)
{
    if (tone.format == "ir")
        return formatCount (tone.irs_count, "IR");
    return formatCount (tone.models_count, "model");
}

juce::String Model::fileExtension (const Model& model)
{
    // The path ends at the query or the fragment.
    auto path = model.model_url.upToFirstOccurrenceOf ("?", false, false).upToFirstOccurrenceOf ("#", false, false);
    // Past "scheme://host" when the address has them.
    const auto schemeEnd = path.indexOf ("://");
    if (schemeEnd >= 0)
    {
        const auto pathStart = path.indexOfChar (schemeEnd + 3, '/');
        path = pathStart < 0 ? juce::String() : path.substring (pathStart);
    }
    const auto lastPart = path.fromLastOccurrenceOf ("/", false, false);
    if (! lastPart.containsChar ('.'))
        return {};
    return "." + lastPart.fromLastOccurrenceOf (".", false, false);
}

juce::String signOutNotSavedText (const ServiceConfig& config)
{
    return "You are signed out, but the saved sign-in could not be removed from this computer:\n"
           + config.getTokenStoreFile().getFullPathName();
}

juce::String refreshNotSavedText (const ServiceConfig& config)
{
    return "The renewed TONE3000 sign-in could not be saved on this computer:\n" + config.getTokenStoreFile().getFullPathName()
           + "\nYou stay signed in until the program ends; the next start asks you to sign in again.";
}
}
