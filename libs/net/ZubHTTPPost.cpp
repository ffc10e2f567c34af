// One HTTP request: set-up, posting, pumping (by the owner or by its own
// thread), time-out and release.
#include "libs/net/ZubHTTPPost.h"

#include <cinttypes>
#include <cstring>
#include <new>

#include "libs/net/NetClock.h"
#include "libs/net/NetLog.h"
#include "libs/net/ZubStatusContext.h"

namespace {

// Owns the life of one HTTP request and drives its step list until m_nStatus reaches a final code.
// Init copies the texts and takes two status contexts, Post records the caller's buffers and
// starts the clock, and Term releases everything so that Init may run again. The steps are pumped
// by Update in the blocking and polled modes and by ThreadProc in the thread mode. Once that
// thread runs, it and the caller share the status under m_Lock.
constexpr const char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded";
// Longest sleep between two polls of the thread, and so about the longest delay before it sees a
// finished step.
constexpr int kThreadPollMs = 50;

// Copies the closing NUL too, so "abc" takes 4 bytes. Returns null when memory runs out, which
// Init turns into a status code.
char* CopyText(const char* text)
{
    size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy)
        std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CZubHTTPPost::~CZubHTTPPost()
{
    if (m_bInitialized)
        Term();
}

uint32_t CZubHTTPPost::Init(const char* sUrl, const char* sFile, int nMode, int64_t nTimeOut, const char* sVerb)
{
    if (m_bInitialized)
        return ZUBHTTP_STATUS_ERROR_ALREADY_INITIALIZED;
    if (!sUrl || !*sUrl || !sFile || !*sFile || nMode < kModeBlocking || nMode > kModeThread || nTimeOut <= 0)
        return ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS;
    NetLogPrintf(m_pLogger, "CZubHTTPPost::Init sUrl=%s sFile=%s nMode=%i nTimeOut=%i\n", sUrl, sFile, nMode,
                 static_cast<int>(nTimeOut));
    m_bSecure = false;
    m_nPort = INTERNET_DEFAULT_HTTP_PORT;
    if (std::strncmp(sUrl, "https://", 8) == 0) {
        sUrl += 8;
        m_bSecure = true;
        m_nPort = INTERNET_DEFAULT_HTTPS_PORT;
    } else if (std::strncmp(sUrl, "http://", 7) == 0) {
        sUrl += 7;
    }
    if (!*sUrl)
        return ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS;
    m_sUrl = CopyText(sUrl);
    m_sFile = CopyText(sFile);
    m_sVerb = CopyText(sVerb ? sVerb : "POST");
    m_sHeader = CopyText(kFormHeader);
    m_sAccept = CopyText("*/*");
    // One failed copy undoes them all; deleting the null ones does nothing.
    if (!m_sUrl || !m_sFile || !m_sVerb || !m_sHeader || !m_sAccept) {
        FreeCopies();
        return ZUBHTTP_STATUS_ERROR_NO_MEMORY;
    }
    m_aAcceptTypes[0] = m_sAccept;
    m_aAcceptTypes[1] = nullptr;
    m_pConnectContext = TakeStatusContext();
    // Two contexts keep the notices of the connection handle apart from those of the request
    // handle. Init needs both or fails.
    m_pRequestContext = m_pConnectContext ? TakeStatusContext() : nullptr;
    if (!m_pRequestContext) {
        GiveBackStatusContext(m_pConnectContext);
        m_pConnectContext = nullptr;
        FreeCopies();
        return ZUBHTTP_STATUS_ERROR_NO_CALLBACK_CONTEXT;
    }
    m_pConnectContext->Bind(this, CZubStatusContext::kConnection);
    m_pRequestContext->Bind(this, CZubStatusContext::kRequest);
    m_nMode = nMode;
    m_bThreadRunning = false;
    m_bStop = m_bFinished = false;
    m_nTimeOut = nTimeOut;
    m_nStartTime = NetTimeSeconds();
    m_bInitialized = true;
    // Counted only after the last way to fail, so that each increment is matched by the decrement
    // in Term.
    ++g_nLiveHTTPPosts;
    m_nStatus = ZUBHTTP_STATUS_INITIALIZED;
    m_Steps.Reset();
    return m_nStatus;
}

uint32_t CZubHTTPPost::Post(const void* sData, int nLength, char* sResponse, uint32_t dwResponseSize)
{
    if (!m_bInitialized)
        return ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED;
    {
        // Also joins a thread that has finished, which frees the object for another Post. If the
        // thread is still at work, m_bThreadRunning stays true and the call is refused.
        std::unique_lock<std::mutex> guard = LockIfThreaded();
        if (m_bThreadRunning || IsZubHTTPInProgress(m_nStatus))
            return ZUBHTTP_STATUS_ERROR_BUSY;
    }
    if (!sResponse || dwResponseSize < 1 || nLength < 0 || (nLength > 0 && !sData))
        return ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS;
    char payload[64];
    NetLogPrintf(m_pLogger,
                 "CZubHTTPPost::Post m_sUrl=%s m_sFile=%s m_nMode=%i m_nTimeOut=%" PRId64
                 " sData=%s dwResponseSize=%u\n",
                 m_sUrl, m_sFile, m_nMode, m_nTimeOut, DescribePayload(sData, static_cast<size_t>(nLength), payload, sizeof(payload)),
                 dwResponseSize);
    m_Steps.Reset();
    // Neither the body nor the answer buffer is copied, so the caller must keep both alive until
    // the request ends or Term returns.
    m_pData = sData;
    m_nDataLength = nLength;
    m_pResponse = sResponse;
    m_nResponseSize = dwResponseSize;
    // A request that fails before any data is read thus leaves an empty text.
    m_pResponse[0] = '\0';
    m_hConnect = m_hRequest = nullptr;
    m_nBytesRead = m_nBytesWritten = 0;
    m_nHttpStatus = 0;
    m_bTruncated = false;
    m_nStatus = ZUBHTTP_STATUS_STARTING_POST;
    // The time-out counts from here, not from Init.
    m_nStartTime = NetTimeSeconds();
    // No network call has been made yet; the first Update opens the session.
    if (m_nMode == kModePolled)
        return m_nStatus;
    if (m_nMode == kModeBlocking) {
        // Only for tools: pumps on the caller's thread until the end.
        while (IsZubHTTPInProgress(Update()) || m_nStatus == ZUBHTTP_STATUS_STARTING_POST)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return m_nStatus;
    }
    if (m_nMode != kModeThread) {
        m_nStatus = ZUBHTTP_STATUS_ERROR_UNKNOWN;
        return m_nStatus;
    }
    m_bStop = m_bFinished = false;
    m_bThreadRunning = true;
    // Holds the new thread at its first lock until Post returns, so m_Thread is assigned and the
    // status is read before any step runs.
    std::lock_guard<std::mutex> guard(m_Lock);
    try {
        m_Thread = std::thread([this] { ThreadProc(); });
    } catch (...) {
        m_bThreadRunning = false;
        m_nStatus = ZUBHTTP_STATUS_ERROR_THREAD_CREATE_FAILED;
    }
    return m_nStatus;
}

uint32_t CZubHTTPPost::PostText(const char* sData, char* sResponse, uint32_t dwResponseSize)
{
    return Post(sData, sData ? static_cast<int>(std::strlen(sData)) : 0, sResponse, dwResponseSize);
}

bool CZubHTTPPost::IsTimedOut() const
{
    // Whole seconds, and the limit itself still counts as in time: started at 100 with a time-out
    // of 30, the request lives at 130 and expires at 131.
    return NetTimeSeconds() > m_nStartTime + m_nTimeOut;
}

uint32_t CZubHTTPPost::Update()
{
    if (!m_bInitialized)
        return ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED;
    if (m_nMode == kModeThread)
        return GetStatus();
    // STARTING_POST is 0x30002, outside the 0x1xxxx range of the in-progress test, so it has to be
    // named separately or the first step would never be polled.
    bool active = IsZubHTTPInProgress(m_nStatus) || m_nStatus == ZUBHTTP_STATUS_STARTING_POST;
    if (active && IsTimedOut()) {
        CloseRequestHandles();
        m_nStatus = ZUBHTTP_STATUS_ERROR_TIMEOUT;
    } else if (active) {
        m_Steps.Poll();
    }
    return m_nStatus;
}

uint32_t CZubHTTPPost::GetStatus()
{
    if (!m_bInitialized)
        return ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED;
    std::unique_lock<std::mutex> guard = LockIfThreaded();
    return m_nStatus;
}

bool CZubHTTPPost::IsCompleteDownload() const
{
    return m_nStatus == ZUBHTTP_STATUS_COMPLETED && m_nHttpStatus >= 200 && m_nHttpStatus < 300 && !m_bTruncated;
}

std::unique_lock<std::mutex> CZubHTTPPost::LockIfThreaded()
{
    if (!m_bThreadRunning)
        return {};
    std::unique_lock<std::mutex> guard(m_Lock);
    // ThreadProc sets this flag under the lock as its last act, so the join waits only for the
    // thread to exit.
    if (m_bFinished) {
        guard.unlock();
        if (m_Thread.joinable())
            m_Thread.join();
        m_bThreadRunning = false;
        return {};
    }
    return guard;
}

// Holds the lock for the whole loop except while waiting, and that wait is when GetStatus gets its
// turn. Every way out passes the line that sets m_bFinished, which tells the caller's side to
// join.
void CZubHTTPPost::ThreadProc()
{
    std::unique_lock<std::mutex> guard(m_Lock);
    while (!m_bStop) {
        if (IsTimedOut()) {
            CloseRequestHandles();
            m_nStatus = ZUBHTTP_STATUS_ERROR_TIMEOUT;
            break;
        }
        if (!IsZubHTTPInProgress(m_nStatus) && m_nStatus != ZUBHTTP_STATUS_STARTING_POST)
            break;
        m_Steps.Poll();
        m_Wake.wait_for(guard, std::chrono::milliseconds(kThreadPollMs), [this] { return m_bStop; });
    }
    m_bFinished = true;
}

// The thread checks its flag at least every 50 ms and never blocks on the
// network, so the join is short.
void CZubHTTPPost::StopThread()
{
    if (!m_bThreadRunning)
        return;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Set under the lock so that the thread cannot test the flag, miss the change and then
        // sleep through the notify.
        m_bStop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    m_bThreadRunning = false;
}

// Closes the request before the connection it was made on. Nulling both makes a second call
// harmless; the session handle stays open for Term or the next open step.
void CZubHTTPPost::CloseRequestHandles()
{
    if (m_hRequest)
        InternetCloseHandle(m_hRequest);
    if (m_hConnect)
        InternetCloseHandle(m_hConnect);
    m_hRequest = m_hConnect = nullptr;
}

void CZubHTTPPost::FreeCopies()
{
    delete[] m_sUrl;
    delete[] m_sFile;
    delete[] m_sVerb;
    delete[] m_sHeader;
    delete[] m_sAccept;
    m_sUrl = m_sFile = m_sVerb = m_sHeader = m_sAccept = nullptr;
    m_aAcceptTypes[0] = nullptr;
}

void CZubHTTPPost::Term()
{
    if (!m_bInitialized)
        return;
    // The thread has to be gone first, since it uses the steps, contexts and handles released
    // below.
    StopThread();
    m_pConnectContext->Detach();
    m_pRequestContext->Detach();
    CloseRequestHandles();
    if (m_hInternet)
        InternetCloseHandle(m_hInternet);
    m_hInternet = nullptr;
    FreeCopies();
    --g_nLiveHTTPPosts;
    GiveBackStatusContext(m_pConnectContext);
    GiveBackStatusContext(m_pRequestContext);
    m_pConnectContext = m_pRequestContext = nullptr;
    m_bInitialized = false;
    m_nStatus = ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED;
}
