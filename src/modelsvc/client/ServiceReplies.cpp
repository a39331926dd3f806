#include "modelsvc/client/ServiceReplies.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace t3k::replies
{
namespace
{
namespace dom = simdjson::dom;

// A field that may be absent: absent, null and wrong-typed fields all read as
// the default of what is asked for.
struct Field
{
    Field() = default;
    explicit Field (dom::element e) : element (e), present (true) {}

    dom::element_type type() const { return present ? element.type() : dom::element_type::NULL_VALUE; }
    bool isObject() const { return type() == dom::element_type::OBJECT; }
    bool isArray() const { return type() == dom::element_type::ARRAY; }

    dom::element element;
    bool present = false;
};

// Typed reads of an element whose type has been checked; the default when
// the read fails after all.
int64_t int64Of (const dom::element& e)
{
    int64_t v = 0;
    return e.get_int64().get (v) == simdjson::SUCCESS ? v : 0;
}

uint64_t uint64Of (const dom::element& e)
{
    uint64_t v = 0;
    return e.get_uint64().get (v) == simdjson::SUCCESS ? v : 0;
}

double doubleOf (const dom::element& e)
{
    double v = 0;
    return e.get_double().get (v) == simdjson::SUCCESS ? v : 0.0;
}

bool boolValueOf (const dom::element& e)
{
    bool v = false;
    return e.get_bool().get (v) == simdjson::SUCCESS && v;
}

juce::String stringOf (const dom::element& e)
{
    std::string_view text;
    if (e.get_string().get (text) != simdjson::SUCCESS)
        return {};
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

Field fieldOf (const Field& node, std::string_view key)
{
    dom::object object;
    if (! node.isObject() || node.element.get_object().get (object) != simdjson::SUCCESS)
        return {};
    dom::element value;
    if (object.at_key (key).get (value) != simdjson::SUCCESS)
        return {};
    return Field (value);
}

juce::String textOf (const Field& f)
{
    return f.type() == dom::element_type::STRING ? stringOf (f.element) : juce::String();
}

// A text, or a number written as text.
juce::String textOrNumberOf (const Field& f)
{
    switch (f.type())
    {
        case dom::element_type::STRING:
            return textOf (f);
        case dom::element_type::INT64:
            return juce::String (static_cast<juce::int64> (int64Of (f.element)));
        case dom::element_type::UINT64:
            return juce::String (static_cast<juce::uint64> (uint64Of (f.element)));
        case dom::element_type::DOUBLE:
        {
            const double d = doubleOf (f.element);
            char buffer[64];
            const auto written = std::to_chars (buffer, buffer + sizeof (buffer), d);
            if (written.ec != std::errc())
                return {};
            return juce::String (buffer, static_cast<size_t> (written.ptr - buffer));
        }
        default:
            return {};
    }
}

int intOf (const Field& f)
{
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();

    switch (f.type())
    {
        case dom::element_type::INT64:
        {
            const int64_t v = int64Of (f.element);
            return v < lowest ? lowest : (v > highest ? highest : static_cast<int> (v));
        }
        case dom::element_type::UINT64:
            return highest;   // only numbers above the int64 range are unsigned here
        case dom::element_type::DOUBLE:
        {
            const double d = doubleOf (f.element);
            if (! std::isfinite (d))
                return 0;
            if (d <= lowest)
                return lowest;
            if (d >= highest)
                return highest;
            return static_cast<int> (d);
        }
        default:
            return 0;
    }
}

bool boolOf (const Field& f)
{
    return f.type() == dom::element_type::BOOL && boolValueOf (f.element);
}

template <typename Visit>
void forEachElement (const Field& f, Visit&& visit)
{
    dom::array array;
    if (! f.isArray() || f.element.get_array().get (array) != simdjson::SUCCESS)
        return;
    for (const auto element : array)
        visit (Field (element));
}

juce::StringArray textsOf (const Field& f)
{
    juce::StringArray texts;
    forEachElement (f, [&texts] (const Field& e) {
        if (e.type() == dom::element_type::STRING)
            texts.add (textOf (e));
    });
    return texts;
}

//==============================================================================
// The walker behind the records' raw objects.
juce::var toVar (const dom::element& element, int depth)
{
    if (depth > maxJsonDepth)
        return {};

    switch (element.type())
    {
        case dom::element_type::OBJECT:
        {
            auto* object = new juce::DynamicObject();
            juce::var result (object);
            dom::object fields;
            if (element.get_object().get (fields) != simdjson::SUCCESS)
                return result;
            for (const auto field : fields)
            {
                // A var property needs a name; an empty key cannot be kept.
                if (field.key.empty())
                    continue;
                const auto name = juce::String::fromUTF8 (field.key.data(), static_cast<int> (field.key.size()));
                object->setProperty (juce::Identifier (name), toVar (field.value, depth + 1));
            }
            return result;
        }
        case dom::element_type::ARRAY:
        {
            juce::Array<juce::var> items;
            dom::array elements;
            if (element.get_array().get (elements) != simdjson::SUCCESS)
                return juce::var (std::move (items));
            for (const auto item : elements)
                items.add (toVar (item, depth + 1));
            return juce::var (std::move (items));
        }
        case dom::element_type::STRING:
            return stringOf (element);
        case dom::element_type::INT64:
            return juce::var (static_cast<juce::int64> (int64Of (element)));
        case dom::element_type::UINT64:
            return juce::var (static_cast<double> (uint64Of (element)));
        case dom::element_type::DOUBLE:
            return juce::var (doubleOf (element));
        case dom::element_type::BOOL:
            return juce::var (boolValueOf (element));
        case dom::element_type::NULL_VALUE:
        default:
            return {};
    }
}

//==============================================================================
UserSummary& readUserSummary (const Field& f, UserSummary& user)
{
    user.username = textOf (fieldOf (f, "username"));
    user.display_name = textOf (fieldOf (f, "display_name"));
    user.avatar_url = textOf (fieldOf (f, "avatar_url"));
    user.url = textOf (fieldOf (f, "url"));
    user.is_verified = boolOf (fieldOf (f, "is_verified"));
    return user;
}

Taxonomy readTaxonomy (const Field& f)
{
    Taxonomy t;
    if (f.type() == dom::element_type::STRING)
    {
        t.name = textOf (f);
        return t;
    }
    t.name = textOf (fieldOf (f, "name"));
    t.tones_count = intOf (fieldOf (f, "tones_count"));
    return t;
}

std::vector<Taxonomy> taxonomiesOf (const Field& f)
{
    std::vector<Taxonomy> list;
    forEachElement (f, [&list] (const Field& e) {
        if (e.isObject() || e.type() == dom::element_type::STRING)
        {
            auto t = readTaxonomy (e);
            if (t.name.isNotEmpty())
                list.push_back (std::move (t));
        }
    });
    return list;
}

Tone readToneObject (const Field& f)
{
    Tone tone;
    tone.id = intOf (fieldOf (f, "id"));
    readUserSummary (fieldOf (f, "user"), tone.user);
    tone.title = textOf (fieldOf (f, "title"));
    tone.description = textOf (fieldOf (f, "description"));
    tone.gear = textOf (fieldOf (f, "gear"));

    // An older reply names the format "platform" and the date "created_at";
    // a null counts as absent.
    const auto format = fieldOf (f, "format");
    tone.format = textOf (format.type() == dom::element_type::STRING ? format : fieldOf (f, "platform"));
    tone.license = textOf (fieldOf (f, "license"));
    tone.url = textOf (fieldOf (f, "url"));
    const auto published = fieldOf (f, "published_at");
    tone.published_at = textOf (published.type() == dom::element_type::STRING ? published : fieldOf (f, "created_at"));

    tone.images = textsOf (fieldOf (f, "images"));
    tone.links = textsOf (fieldOf (f, "links"));
    tone.tags = taxonomiesOf (fieldOf (f, "tags"));
    tone.makes = taxonomiesOf (fieldOf (f, "makes"));
    tone.models_count = intOf (fieldOf (f, "models_count"));
    tone.irs_count = intOf (fieldOf (f, "irs_count"));
    tone.downloads_count = intOf (fieldOf (f, "downloads_count"));
    tone.favorites_count = intOf (fieldOf (f, "favorites_count"));
    tone.is_favorite = boolOf (fieldOf (f, "is_favorite"));
    tone.raw = toVar (f.element, 1);
    return tone;
}

Model readModelObject (const Field& f)
{
    Model model;
    model.id = intOf (fieldOf (f, "id"));
    model.name = textOf (fieldOf (f, "name"));
    model.model_url = textOf (fieldOf (f, "model_url"));
    model.size = textOrNumberOf (fieldOf (f, "size"));
    model.architecture_version = textOrNumberOf (fieldOf (f, "architecture_version"));
    model.raw = toVar (f.element, 1);
    return model;
}

PublicUser readPublicUserObject (const Field& f)
{
    PublicUser user;
    readUserSummary (f, user);
    user.bio = textOf (fieldOf (f, "bio"));
    user.tones_count = intOf (fieldOf (f, "tones_count"));
    user.models_count = intOf (fieldOf (f, "models_count"));
    user.downloads_count = intOf (fieldOf (f, "downloads_count"));
    user.favorites_count = intOf (fieldOf (f, "favorites_count"));
    return user;
}

template <typename Element, typename ReadElement>
Page<Element> readPageObject (const Field& f, ReadElement&& readElement)
{
    Page<Element> page;
    forEachElement (fieldOf (f, "data"), [&] (const Field& e) {
        if (e.isObject())
            page.data.push_back (readElement (e));
    });
    page.page = intOf (fieldOf (f, "page"));
    page.page_size = intOf (fieldOf (f, "page_size"));
    page.total = intOf (fieldOf (f, "total"));
    page.total_pages = intOf (fieldOf (f, "total_pages"));
    return page;
}

//==============================================================================
// Parses the body and hands its root to read; nothing when the body is not
// JSON within the caps.
template <typename Read>
auto withRoot (const void* data, size_t size, Read&& read) -> decltype (read (Field()))
{
    if (data == nullptr || size == 0 || size > maxJsonBytes)
        return {};

    dom::parser parser;
    // The parser refuses a document that nests deeper than the depth it was
    // made for; the root counts as the first level.
    if (parser.allocate (size, static_cast<size_t> (maxJsonDepth)) != simdjson::SUCCESS)
        return {};

    dom::element root;
    if (parser.parse (static_cast<const uint8_t*> (data), size).get (root) != simdjson::SUCCESS)
        return {};
    return read (Field (root));
}
}

//==============================================================================
std::optional<User> readUser (const void* data, size_t size)
{
    return withRoot (data, size, [] (const Field& root) -> std::optional<User> {
        if (! root.isObject())
            return std::nullopt;
        User user;
        readUserSummary (root, user);
        user.bio = textOf (fieldOf (root, "bio"));
        user.created_at = textOf (fieldOf (root, "created_at"));
        user.links = textsOf (fieldOf (root, "links"));
        return user;
    });
}

std::optional<Tone> readTone (const void* data, size_t size)
{
    return withRoot (data, size, [] (const Field& root) -> std::optional<Tone> {
        if (! root.isObject())
            return std::nullopt;
        return readToneObject (root);
    });
}

std::optional<ToneDownload> readToneDownload (const void* data, size_t size)
{
    return withRoot (data, size, [] (const Field& root) -> std::optional<ToneDownload> {
        if (! root.isObject())
            return std::nullopt;
        return ToneDownload { textOf (fieldOf (root, "url")) };
    });
}

// A reply whose root object is one page of elements.
template <typename Element, typename ReadElement>
std::optional<Page<Element>> readPageReply (const void* data, size_t size, ReadElement readElement)
{
    return withRoot (data, size, [readElement] (const Field& root) -> std::optional<Page<Element>> {
        if (! root.isObject())
            return std::nullopt;
        return readPageObject<Element> (root, readElement);
    });
}

std::optional<Page<Tone>> readTonePage (const void* data, size_t size)
{
    return readPageReply<Tone> (data, size, readToneObject);
}

std::optional<Page<Model>> readModelPage (const void* data, size_t size)
{
    return readPageReply<Model> (data, size, readModelObject);
}

std::optional<Page<Taxonomy>> readTaxonomyPage (const void* data, size_t size)
{
    return readPageReply<Taxonomy> (data, size, readTaxonomy);
}

std::optional<Page<PublicUser>> readPublicUserPage (const void* data, size_t size)
{
    return readPageReply<PublicUser> (data, size, readPublicUserObject);
}

std::optional<std::vector<Tone>> readToneList (const void* data, size_t size)
{
    return withRoot (data, size, [] (const Field& root) -> std::optional<std::vector<Tone>> {
        if (! root.isObject() && ! root.isArray())
            return std::nullopt;
        std::vector<Tone> tones;
        forEachElement (root.isArray() ? root : fieldOf (root, "data"), [&tones] (const Field& e) {
            if (e.isObject())
                tones.push_back (readToneObject (e));
        });
        return tones;
    });
}

juce::String readErrorMessage (const void* data, size_t size)
{
    const auto message = withRoot (data, size, [] (const Field& root) -> std::optional<juce::String> {
        return textOf (fieldOf (root, "message"));
    });
    return message.value_or (juce::String());
}

juce::var readAsVar (const void* data, size_t size)
{
    const auto value = withRoot (data, size, [] (const Field& root) -> std::optional<juce::var> {
        return toVar (root.element, 1);
    });
    return value.value_or (juce::var());
}
}
