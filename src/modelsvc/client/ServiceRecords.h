#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

// The records of the TONE3000 model service as the client hands them on:
// outcomes of requests, pages of listings, tones, models, creators and the
// signed-in account, the tone search filter and the sign-in records. Field
// names follow the service's own where the record mirrors a reply.
namespace t3k
{
// Why a request failed: the HTTP status (0 when no HTTP answer came back)
// and a message (the server's, or what went wrong on the way).
struct Error
{
    int status = 0;
    juce::String message;
};

// The outcome of one request: a value on success, an error otherwise.
template <typename Value>
struct Result
{
    bool ok = false;
    std::optional<Value> value;
    Error error;

    static Result success (Value v)
    {
        Result r;
        r.ok = true;
        r.value = std::move (v);
        return r;
    }

    static Result failure (Error e)
    {
        Result r;
        r.error = std::move (e);
        return r;
    }

    static Result failure (int status, const juce::String& message) { return failure (Error { status, message }); }

    explicit operator bool() const noexcept { return ok; }
};

// The value of requests that return no data.
struct Nothing
{
};

// One page of a listing.
template <typename Element>
struct Page
{
    std::vector<Element> data;
    int page = 0;
    int page_size = 0;
    int total = 0;        // elements over all pages
    int total_pages = 0;
};

struct UserSummary
{
    juce::String username;
    juce::String display_name;
    juce::String avatar_url;
    juce::String url;
    bool is_verified = false;
};

// A tag or a make.
struct Taxonomy
{
    juce::String name;
    int tones_count = 0;
};

// One tone: a published set of captures (NAM models or IRs).
struct Tone
{
    int id = 0;
    UserSummary user;
    juce::String title;
    juce::String description;
    juce::String gear;
    juce::String format;        // "format", or "platform" when the reply has no "format"
    juce::String license;
    juce::String url;
    juce::String published_at;  // "published_at", or "created_at" when the reply has none
    juce::StringArray images;   // the first is the cover
    juce::StringArray links;
    std::vector<Taxonomy> tags;
    std::vector<Taxonomy> makes;
    int models_count = 0;
    int irs_count = 0;
    int downloads_count = 0;
    int favorites_count = 0;
    bool is_favorite = false;
    // The tone's object as it arrived (a void var when it was not kept).
    juce::var raw;

    // formatCount (irs_count, "IR") for a tone of format "ir", else
    // formatCount (models_count, "model").
    static juce::String countText (const Tone& tone);
};

// One model of a tone.
struct Model
{
    int id = 0;
    juce::String name;
    juce::String model_url;
    juce::String size;                  // as text, also when the reply gives a number
    juce::String architecture_version;  // as text, also when the reply gives a number
    juce::var raw;

    // The extension of the model's file, from the last part of the path of
    // model_url: "." and the text after that part's last ".", or empty when
    // the part holds no ".". For display; file names in the model cache are
    // made from the model id.
    static juce::String fileExtension (const Model& model);
};

struct ToneWithModels
{
    Tone tone;
    std::vector<Model> models;
};

struct ToneDownload
{
    juce::String url;   // the link of the tone's zip file
};

// A creator.
struct PublicUser : UserSummary
{
    juce::String bio;
    int tones_count = 0;
    int models_count = 0;
    int downloads_count = 0;
    int favorites_count = 0;
};

// The signed-in account.
struct User : UserSummary
{
    juce::String bio;
    juce::String created_at;
    juce::StringArray links;
};

// The filter of the tag, make and creator listings.
struct ListQuery
{
    int page = 0;         // sent when positive
    int page_size = 0;    // sent when positive
    juce::String sort;    // sent when not empty
    juce::String query;   // sent when not empty
};

// The filter of the favourited, created and downloaded tone listings.
struct ToneListQuery
{
    int page = 0;
    int page_size = 0;
    juce::String gear;
    juce::String query;
};

// The tone search filter.
struct ToneSearchQuery
{
    int page = 1;
    int page_size = 0;
    juce::String query;
    juce::String sort;
    juce::String format;
    juce::StringArray gears;
    juce::StringArray tags;
    juce::StringArray makes;
    juce::StringArray creators;
    int architecture = 0;
    bool hasArchitecture = false;
    bool calibratedOnly = false;
    bool verifiedOnly = false;
};

// The outcome of a sign-in flow.
struct FlowResult
{
    enum Status { succeeded = 0, cancelled = 1, failed = 2 };

    int status = succeeded;
    juce::String toneId;    // the redirect's "tone_id" on success
    juce::String message;   // the reason when failed
};

// What a sign-in flow asks the service's sign-in page for.
struct AuthFlowOptions
{
    enum PromptMode { promptNone = 0, promptSelectTone = 1, promptLoadTone = 2 };

    struct Filter
    {
        juce::String gears;
        juce::String format;
        bool calibratedOnly = false;
        bool preview = false;
        juce::String locale;
        int architecture = 0;   // sent only when above 0
    };

    int promptMode = promptNone;
    juce::String toneId;        // for promptLoadTone
    Filter filter;
    bool menuBar = false;       // sends "menubar" = "true"
};
}
