#pragma once

#include <curl/curl.h>

// libcurl, opened when the first web request needs it instead of when the
// program starts. Linked in, the library and the two dozen libraries it
// depends on were loaded and relocated by every start of a program (5 to 8 ms
// of processor time for the test program, which starts once per suite),
// while most runs send no web request at all.
//
// The library is found by its system name only (the loader's own search
// path), never by a path that comes from outside.
struct CurlLibrary
{
    CURL* (*easyInit)();
    CURLcode (*easySetopt) (CURL*, CURLoption, ...);
    CURLcode (*easyGetinfo) (CURL*, CURLINFO, ...);
    CURLcode (*easyPerform) (CURL*);
    void (*easyCleanup) (CURL*);
    const char* (*easyStrerror) (CURLcode);
    CURLM* (*multiInit)();
    CURLMcode (*multiAddHandle) (CURLM*, CURL*);
    CURLMcode (*multiRemoveHandle) (CURLM*, CURL*);
    CURLMcode (*multiPerform) (CURLM*, int*);
    CURLMcode (*multiPoll) (CURLM*, curl_waitfd*, unsigned int, int, int*);
    CURLMcode (*multiWakeup) (CURLM*);
    CURLMsg* (*multiInfoRead) (CURLM*, int*);
    CURLMcode (*multiCleanup) (CURLM*);
    curl_slist* (*slistAppend) (curl_slist*, const char*);
    void (*slistFreeAll) (curl_slist*);

    // The opened and initialised library, the first call opening it (any
    // thread); nullptr when it cannot be opened or lacks a function, then
    // and on every later call.
    static const CurlLibrary* get();
};
