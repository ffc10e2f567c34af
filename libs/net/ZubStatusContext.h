// The records that carry an internet handle's completion notices from the
// network's thread to the request that polls them: a process-wide pool of
// 64, each with its own lock, and the status callback that fills them.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/wininet/WinINet.h"

class CZubHTTPPost;

struct CZubStatusContext {
    enum Kind { kConnection = 1, kRequest = 2 };

    CZubHTTPPost* m_pOwner = nullptr;
    int m_nKind = 0;
    DWORD m_nLastNotice = 0;
    DWORD m_nError = 0;
    DWORD_PTR m_nResult = 0;
    int m_nHandleCreated = 0;
    int m_nRequestComplete = 0;
    int m_nReceiving = 0;
    int m_nReceived = 0;
    DWORD m_nBytesReceived = 0;
    std::mutex m_Lock;
    bool m_bInUse = false;

    // Zeroes the notice fields.
    void Clear();
    // A copy of the notice fields, taken under the lock.
    struct SNotices {
        DWORD_PTR m_nResult;
        DWORD m_nError;
        int m_nHandleCreated;
        int m_nRequestComplete;
    };
    SNotices Read();
    void Bind(CZubHTTPPost* pOwner, int nKind);
    void Detach();
};

constexpr int kStatusContextCount = 64;

// Takes a free record (null when all 64 are in use) and gives one back.
CZubStatusContext* TakeStatusContext();
void GiveBackStatusContext(CZubStatusContext* pContext);

// The callback installed on every internet handle of a CZubHTTPPost.
void HTTPStatusCallback(HINTERNET hInternet, DWORD_PTR dwContext, DWORD dwInternetStatus,
                        void* lpvStatusInformation, DWORD dwStatusInformationLength);

// Posts alive (initialised); the callback ignores notices while there are none.
extern std::atomic<int> g_nLiveHTTPPosts;
