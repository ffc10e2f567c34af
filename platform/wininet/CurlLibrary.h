// libcurl, opened while the program runs rather than when it starts: the
// library and the two dozen it needs take longer to map than the game takes
// to show its first frame, and nothing needs the network before then. The
// library is opened on a thread of its own from the first StartLoadingCurl;
// each call through Curl() waits until it is there. Where libcurl cannot be
// opened every call fails, as curl calls fail on handles that do not exist.
#pragma once
#include <curl/curl.h>

struct CCurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_pause) easy_pause;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    bool m_bLoaded;  // false: the calls are the failing ones
};

// Begins opening libcurl in the background; later calls do nothing.
void StartLoadingCurl();
// The library's calls (opened and globally initialised), waiting for them.
const CCurlLibrary& Curl();
