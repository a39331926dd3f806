// Feeds arbitrary bytes to every reader of the model service's replies (each
// record reader, the error message and the whole-reply walker), to the
// reader of a reply's header line, and, as text, to the address checks that
// take the service's addresses (model_url, Location headers).
#include "modelsvc/client/Client.h"
#include "modelsvc/client/ServiceReplies.h"
#include "modelsvc/client/ServiceTexts.h"
#include "platform/WebRequest.h"
#include "base/Utf8Text.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace t3k;

    if (const auto tone = replies::readTone (data, size))
    {
        // A tone read at all keeps its object.
        if (! tone->raw.isObject())
            std::abort();
        Tone::countText (*tone);
    }
    replies::readUser (data, size);
    replies::readToneDownload (data, size);
    replies::readTonePage (data, size);
    if (const auto page = replies::readModelPage (data, size))
        for (const auto& model : page->data)
            if (Client::getCacheFile (juce::File ("/cache"), model).getParentDirectory().getFullPathName() != "/cache")
                std::abort();
    replies::readTaxonomyPage (data, size);
    replies::readPublicUserPage (data, size);
    replies::readToneList (data, size);
    replies::readErrorMessage (data, size);
    replies::readAsVar (data, size);

    // Addresses reach these functions from the JSON readers and the header
    // reader, both of which give well-formed text only.
    const auto text = decodeUtf8Text (data, size);
    const bool allowed = WebRequest::isAllowedUrl (text);
    const auto origin = WebRequest::getOrigin (text);
    if (allowed == origin.isEmpty())
        std::abort();
    WebRequest::resolveLocation ("https://www.tone3000.com/api/v1/models?x=1", text);
    const auto header = WebRequest::headerLineFromBytes (reinterpret_cast<const char*> (data), size);
    for (const auto c : header)
        if (c >= 0x80 || (c < 0x20 && c != '\t'))
            std::abort();
    WebRequest::resolveLocation ("https://www.tone3000.com/a/b", header.fromFirstOccurrenceOf (":", false, false).trim());

    Model model;
    model.model_url = text;
    Model::fileExtension (model);
    return 0;
}
