#include "platform/CurlLibrary.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>

namespace
{
// The names the system gives the library, newest first.
#if JUCE_WINDOWS
constexpr const char* libraryNames[] = { "libcurl-x64.dll", "libcurl.dll" };
#elif JUCE_MAC
constexpr const char* libraryNames[] = { "libcurl.4.dylib", "libcurl.dylib" };
#else
constexpr const char* libraryNames[] = { "libcurl.so.4", "libcurl.so" };
#endif

template <typename Function>
bool find (juce::DynamicLibrary& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function> (library.getFunction (name));
    return function != nullptr;
}

std::unique_ptr<CurlLibrary> open()
{
    // Opened for the rest of the process: the functions stay valid.
    static juce::DynamicLibrary library;
    bool opened = false;
    for (const auto* name : libraryNames)
        if ((opened = library.open (name)))
            break;
    if (! opened)
        return nullptr;

    auto curl = std::make_unique<CurlLibrary>();
    CURLcode (*globalInit) (long) = nullptr;
    const bool complete = find (library, globalInit, "curl_global_init")
                          && find (library, curl->easyInit, "curl_easy_init")
                          && find (library, curl->easySetopt, "curl_easy_setopt")
                          && find (library, curl->easyGetinfo, "curl_easy_getinfo")
                          && find (library, curl->easyPerform, "curl_easy_perform")
                          && find (library, curl->easyCleanup, "curl_easy_cleanup")
                          && find (library, curl->easyStrerror, "curl_easy_strerror")
                          && find (library, curl->multiInit, "curl_multi_init")
                          && find (library, curl->multiAddHandle, "curl_multi_add_handle")
                          && find (library, curl->multiRemoveHandle, "curl_multi_remove_handle")
                          && find (library, curl->multiPerform, "curl_multi_perform")
                          && find (library, curl->multiPoll, "curl_multi_poll")
                          && find (library, curl->multiWakeup, "curl_multi_wakeup")
                          && find (library, curl->multiInfoRead, "curl_multi_info_read")
                          && find (library, curl->multiCleanup, "curl_multi_cleanup")
                          && find (library, curl->slistAppend, "curl_slist_append")
                          && find (library, curl->slistFreeAll, "curl_slist_free_all");
    if (! complete || globalInit (CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return curl;
}
}

const CurlLibrary* CurlLibrary::get()
{
    static std::once_flag once;
    static std::unique_ptr<CurlLibrary> library;
    std::call_once (once, [] { library = open(); });
    return library.get();
}
