// The status-record pool and the status callback.
#include "libs/net/ZubStatusContext.h"

#include <atomic>

std::atomic<int> g_nLiveHTTPPosts{0};

namespace {

// Guards m_nLast and the handing out of records. Where both locks are needed, this one is taken
// first and the record's second; the reverse order could deadlock against taking or giving back a
// record.
struct SStatusPool {
    std::mutex m_Lock;
    int m_nLast = 0;
    CZubStatusContext m_aRecords[kStatusContextCount];
};

SStatusPool& Pool()
{
    // Constructed on the first call; the language lets just one thread do it while others wait.
    static SStatusPool s_Pool;
    return s_Pool;
}

}  // namespace

void CZubStatusContext::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_nLastNotice = 0;
    m_nError = 0;
    m_nResult = 0;
    m_nHandleCreated = 0;
    m_nRequestComplete = 0;
    m_nReceiving = 0;
    m_nReceived = 0;
    m_nBytesReceived = 0;
}

CZubStatusContext::SNotices CZubStatusContext::Read()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return {m_nResult, m_nError, m_nHandleCreated, m_nRequestComplete};
}

void CZubStatusContext::Bind(CZubHTTPPost* pOwner, int nKind)
{
    // Clear locks the same non-recursive mutex, so it has to return before the guard below is
    // taken.
    Clear();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_pOwner = pOwner;
    m_nKind = nKind;
}

void CZubStatusContext::Detach()
{
    // Notices that arrive after this find no owner and are dropped, but the record stays in use
    // until it is given back.
    std::lock_guard<std::mutex> guard(m_Lock);
    m_pOwner = nullptr;
}

CZubStatusContext* TakeStatusContext()
{
    SStatusPool& pool = Pool();
    std::lock_guard<std::mutex> guard(pool.m_Lock);
    for (int probe = 0; probe <= kStatusContextCount; ++probe) {
        // The search starts one past the last record taken and wraps: after 63 comes 0. A record
        // just given back is thus tried late, and until it is taken again a late notice for its
        // old handle is ignored. The 65th probe looks at the first candidate again.
        int index = (pool.m_nLast + 1 + probe) % kStatusContextCount;
        CZubStatusContext& record = pool.m_aRecords[index];
        std::lock_guard<std::mutex> recordGuard(record.m_Lock);
        if (!record.m_bInUse) {
            record.m_bInUse = true;
            pool.m_nLast = index;
            return &record;
        }
    }
    return nullptr;
}

void GiveBackStatusContext(CZubStatusContext* pContext)
{
    if (!pContext)
        return;
    std::lock_guard<std::mutex> guard(Pool().m_Lock);
    std::lock_guard<std::mutex> recordGuard(pContext->m_Lock);
    pContext->m_pOwner = nullptr;
    pContext->m_bInUse = false;
}

void HTTPStatusCallback(HINTERNET, DWORD_PTR dwContext, DWORD dwInternetStatus, void* lpvStatusInformation,
                        DWORD dwStatusInformationLength)
{
    auto* record = reinterpret_cast<CZubStatusContext*>(dwContext);
    if (g_nLiveHTTPPosts.load() <= 0 || !record)
        return;
    std::lock_guard<std::mutex> guard(record->m_Lock);
    if (!record->m_bInUse || !record->m_pOwner)
        return;
    // Read only for the two notices that carry an INTERNET_ASYNC_RESULT; for a received response
    // the same address holds a DWORD byte count.
    const auto* async = static_cast<const INTERNET_ASYNC_RESULT*>(lpvStatusInformation);
    switch (dwInternetStatus) {
    case INTERNET_STATUS_REQUEST_COMPLETE:
        record->m_nLastNotice = dwInternetStatus;
        record->m_nError = async ? async->dwError : 0;
        record->m_nResult = async ? async->dwResult : 0;
        ++record->m_nRequestComplete;
        record->m_nBytesReceived = 0;
        break;
    case INTERNET_STATUS_HANDLE_CREATED:
        record->m_nLastNotice = dwInternetStatus;
        record->m_nResult = async ? async->dwResult : 0;
        // An error is kept only beside a nonzero handle. With dwResult 0 both fields become 0, and
        // just the counter and last notice show the event.
        record->m_nError = (async && async->dwResult) ? async->dwError : 0;
        ++record->m_nHandleCreated;
        record->m_nBytesReceived = 0;
        break;
    case INTERNET_STATUS_RECEIVING_RESPONSE:
        record->m_nLastNotice = dwInternetStatus;
        record->m_nError = 0;
        record->m_nResult = 0;
        ++record->m_nReceiving;
        record->m_nBytesReceived = 0;
        break;
    case INTERNET_STATUS_RESPONSE_RECEIVED:
        record->m_nLastNotice = dwInternetStatus;
        record->m_nError = 0;
        record->m_nResult = 0;
        ++record->m_nReceived;
        record->m_nBytesReceived = (lpvStatusInformation && dwStatusInformationLength >= sizeof(DWORD))
                                       ? *static_cast<const DWORD*>(lpvStatusInformation)
                                       : 0;
        break;
    default:
        break;
    }
}
