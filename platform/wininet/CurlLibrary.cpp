// Opening libcurl at run time (see CurlLibrary.h).
#include "platform/wininet/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <future>
#include <mutex>

namespace {
// curl declares these two calls as variadic, so their replacements are variadic too and the
// pointer types match. The extra arguments are never read.
CURLcode MissingOption(CURL*, CURLoption, ...) { return CURLE_FAILED_INIT; }
CURLcode MissingInfo(CURL*, CURLINFO, ...) { return CURLE_FAILED_INIT; }

// What every call does without the library: what curl answers for handles
// that do not exist.
const CCurlLibrary kMissing = {
    [](long) { return CURLE_FAILED_INIT; },
    []() -> CURL* { return nullptr; },
    MissingOption,
    MissingInfo,
    [](CURL*, int) { return CURLE_FAILED_INIT; },
    [](CURL*) {},
    []() -> CURLM* { return nullptr; },
    [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, CURL*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, int*) { return CURLM_BAD_HANDLE; },
    [](CURLM*, int*) -> CURLMsg* { return nullptr; },
    [](CURLM*, curl_waitfd*, unsigned, int, int*) { return CURLM_BAD_HANDLE; },
    [](CURLM*) { return CURLM_BAD_HANDLE; },
    [](CURLM*) { return CURLM_BAD_HANDLE; },
    [](curl_slist*, const char*) -> curl_slist* { return nullptr; },
    [](curl_slist*) {},
    false,
};

// Fn is deduced from the field passed in, so the cast follows that field's own type.
template <class Fn>
bool Resolve(void* library, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(dlsym(library, name));
    return out != nullptr;
}

CCurlLibrary Open()
{
    // RTLD_NOW binds every symbol at once, so an incomplete library fails here and not in the
    // middle of a transfer.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    CCurlLibrary calls{};
    // The chain stops at the first missing name. The half-filled table is then dropped for
    // kMissing as a whole, so no caller meets a null pointer.
    bool resolved = library && Resolve(library, "curl_global_init", calls.global_init) &&
                    Resolve(library, "curl_easy_init", calls.easy_init) &&
                    Resolve(library, "curl_easy_setopt", calls.easy_setopt) &&
                    Resolve(library, "curl_easy_getinfo", calls.easy_getinfo) &&
                    Resolve(library, "curl_easy_pause", calls.easy_pause) &&
                    Resolve(library, "curl_easy_cleanup", calls.easy_cleanup) &&
                    Resolve(library, "curl_multi_init", calls.multi_init) &&
                    Resolve(library, "curl_multi_add_handle", calls.multi_add_handle) &&
                    Resolve(library, "curl_multi_remove_handle", calls.multi_remove_handle) &&
                    Resolve(library, "curl_multi_perform", calls.multi_perform) &&
                    Resolve(library, "curl_multi_info_read", calls.multi_info_read) &&
                    Resolve(library, "curl_multi_poll", calls.multi_poll) &&
                    Resolve(library, "curl_multi_wakeup", calls.multi_wakeup) &&
                    Resolve(library, "curl_multi_cleanup", calls.multi_cleanup) &&
                    Resolve(library, "curl_slist_append", calls.slist_append) &&
                    Resolve(library, "curl_slist_free_all", calls.slist_free_all);
    // resolved must be tested first, since global_init may be null without it. Global
    // initialisation happens here, before the table is handed to anyone.
    if (!resolved || calls.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        // Nothing else would tell why no request ever leaves.
        std::fprintf(stderr, "libcurl could not be opened (%s): the game plays without the network\n",
                     library ? "a call is missing or it did not start" : dlerror());
        return kMissing;
    }
    calls.m_bLoaded = true;
    return calls;  // the library stays open for the process
}

// Allocated and never freed: the last future of a std::async waits for its thread when destroyed,
// and static destructors may still call Curl().
std::shared_future<CCurlLibrary>& Loading()
{
    static std::shared_future<CCurlLibrary>* loading = new std::shared_future<CCurlLibrary>;
    return *loading;
}
std::once_flag g_StartOnce;
}  // namespace

// call_once returns only after the future has been assigned, also for a thread that lost the race,
// so Curl() finds a valid one.
void StartLoadingCurl()
{
    std::call_once(g_StartOnce, [] { Loading() = std::async(std::launch::async, Open).share(); });
}

const CCurlLibrary& Curl()
{
    StartLoadingCurl();
    // Blocks until Open has returned. The reference points into the future's shared result, which
    // lives as long as the process.
    return Loading().get();
}
