// The internet handles over libcurl: API calls only record what to do and
// hand it to the engine thread, which alone drives the curl multi handle and
// delivers the completion notices. Answers are buffered up to a bound (the
// transfer pauses when the reader lags), so memory stays small whatever a
// server sends.
#include "platform/wininet/WinINet.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/ProcessLifetime.h"
#include "platform/wininet/CurlLibrary.h"

namespace {

// Check and InternetCloseHandle compare this mark before going on and turn down a handle that does
// not carry it.
constexpr uint32_t kHandleMagic = 0x48494E54;  // "HINT"
// Unread bytes held per transfer, 262144. OnBody pauses when a chunk would go past it and reading
// resumes below half, 131072, so small reads do not make the transfer stop and start each time.
constexpr size_t kMaxBuffered = 256 * 1024;
// The longest sleep of the engine loop; network activity or multi_wakeup ends it sooner.
constexpr int kEngineWaitMs = 100;

thread_local DWORD t_nLastError = 0;

// Records an error and returns FALSE in one statement. ERROR_IO_PENDING comes through here too, so
// FALSE with that code means the work is under way. Successful calls leave the former code in
// place.
BOOL Fail(DWORD error)
{
    t_nLastError = error;
    return FALSE;
}

std::atomic<int> g_nOpenHandles{0};
std::atomic<int> g_nOpenRequests{0};

// One lock covers both fields, so a reader never pairs a new address with an old port.
struct SHostOverride {
    std::mutex m_Lock;
    std::string m_sAddress;
    int m_nPort = 0;
};
SHostOverride& HostOverride()
{
    return ProcessLifetime<SHostOverride>();
}

// The notice target of a session, shared by its child handles.
struct CSessionState {
    // Atomic because API threads exchange it while the engine thread loads it. With null,
    // completions go unannounced.
    std::atomic<INTERNET_STATUS_CALLBACK> m_pCallback{nullptr};
    std::string m_sAgent;
};

// One HTTP exchange, shared between the handle and the engine thread.
struct CTransfer {
    // Guards the answer side and the waiting calls, except m_bClosed. The request fields are
    // filled in before Start hands the transfer over, and the engine only reads them.
    std::mutex m_Lock;
    CURL* m_pEasy = nullptr;
    curl_slist* m_pHeaders = nullptr;
    curl_slist* m_pConnectTo = nullptr;
    std::shared_ptr<CSessionState> m_pSession;
    HINTERNET m_hRequest = nullptr;
    DWORD_PTR m_nContext = 0;
    std::vector<uint8_t> m_Upload;
    size_t m_nUploadTotal = 0;
    bool m_bPost = false;
    bool m_bStarted = false;
    // Answer side.
    std::vector<uint8_t> m_Received;
    // Bytes before this offset have been handed out. With 300 received and 100 taken it is 100,
    // and Buffered() gives 200.
    size_t m_nReceivedPos = 0;
    bool m_bPaused = false;
    bool m_bHeadersDone = false;
    bool m_bDone = false;
    CURLcode m_nResult = CURLE_OK;
    long m_nHttpStatus = 0;
    // Waiting calls.
    bool m_bEndPending = false;
    // The caller's own structure, not a copy: it and its buffer must stay alive until the
    // completion notice or the closing of the handle.
    INTERNET_BUFFERSA* m_pPendingRead = nullptr;
    bool m_bClosed = false;  // under the engine's delivery lock

    size_t Buffered() const { return m_Received.size() - m_nReceivedPos; }
    // The caller holds m_Lock and keeps n within Buffered(). The output pointer may be null when n
    // is zero, so memcpy is skipped then.
    void TakeReceived(void* out, size_t n)
    {
        if (n > 0)
            std::memcpy(out, m_Received.data() + m_nReceivedPos, n);
        m_nReceivedPos += n;
        if (m_nReceivedPos == m_Received.size()) {
            m_Received.clear();
            m_nReceivedPos = 0;
        }
    }
    // Runs once the request handle, the engine's list and the queued commands have all let go. The
    // easy handle goes first because it still refers to both lists; curl accepts null lists.
    ~CTransfer()
    {
        if (m_pEasy)
            Curl().easy_cleanup(m_pEasy);
        Curl().slist_free_all(m_pHeaders);
        Curl().slist_free_all(m_pConnectTo);
    }
};

// The one engine thread and its curl multi handle.
class CEngine {
public:
    // Never destroyed: objects that close handles in their own static
    // destructors may outlive any static engine.
    static CEngine& Get()
    {
        static CEngine* s_pEngine = new CEngine;
        return *s_pEngine;
    }
    void Start(std::shared_ptr<CTransfer> transfer)
    {
        Command(Kind::Start, std::move(transfer));
    }
    // The unpausing is left to the engine thread because a curl handle may be used by only one
    // thread at a time.
    void Resume(std::shared_ptr<CTransfer> transfer)
    {
        Command(Kind::Resume, std::move(transfer));
    }
    // Makes sure no notice or buffer write for the transfer happens after
    // this returns, then lets the engine drop it.
    void Close(std::shared_ptr<CTransfer> transfer)
    {
        {
            // Deliver holds this lock until its callback has returned, so taking it waits for a
            // delivery in progress. A later one sees m_bClosed and leaves.
            std::lock_guard<std::mutex> guard(m_DeliveryLock);
            transfer->m_bClosed = true;
        }
        Command(Kind::Close, std::move(transfer));
    }

private:
    enum class Kind { Start, Resume, Close };
    struct SCommand {
        Kind m_nKind;
        std::shared_ptr<CTransfer> m_pTransfer;
    };

    // libcurl is opened in the background from here; the engine thread
    // starts with the first transfer, which waits for it.
    CEngine() { StartLoadingCurl(); }
    // The first command creates the multi handle and the engine thread, and blocks in Curl() if
    // libcurl is still being opened.
    void Command(Kind kind, std::shared_ptr<CTransfer> transfer)
    {
        std::call_once(m_StartOnce, [this] {
            m_pMulti = Curl().multi_init();
            if (m_pMulti)
                std::thread([this] { Run(); }).detach();
        });
        {
            std::lock_guard<std::mutex> guard(m_CommandLock);
            m_Commands.push_back({kind, std::move(transfer)});
        }
        // Comes after the queueing, so the woken engine finds the command. A wakeup sent while the
        // engine is busy makes its next poll return at once and is not lost.
        Curl().multi_wakeup(m_pMulti);
    }

    // One turn applies the commands, lets curl move data, notes finished transfers, delivers what
    // has become possible and then sleeps. Other threads reach the engine through m_Commands and
    // multi_wakeup, which curl allows from any thread.
    void Run()
    {
        for (;;) {
            std::vector<SCommand> commands;
            {
                std::lock_guard<std::mutex> guard(m_CommandLock);
                // Swapping the list out frees the lock before Apply runs, so API calls can go on
                // queueing meanwhile.
                commands.swap(m_Commands);
            }
            for (auto& command : commands)
                Apply(command);
            int running = 0;
            // OnHeader and OnBody run inside this call and take the transfer's m_Lock themselves,
            // so it must not be held here.
            Curl().multi_perform(m_pMulti, &running);
            int left = 0;
            while (CURLMsg* message = Curl().multi_info_read(m_pMulti, &left)) {
                if (message->msg != CURLMSG_DONE)
                    continue;
                // A finished transfer stays in m_Active until Close, since buffered bytes and the
                // final result may still have to be delivered.
                for (auto& transfer : m_Active) {
                    if (transfer->m_pEasy != message->easy_handle)
                        continue;
                    std::lock_guard<std::mutex> guard(transfer->m_Lock);
                    transfer->m_bDone = true;
                    transfer->m_nResult = message->data.result;
                    Curl().easy_getinfo(transfer->m_pEasy, CURLINFO_RESPONSE_CODE, &transfer->m_nHttpStatus);
                }
            }
            // Every active transfer is tried on each turn, which is how a waiting read gets its
            // bytes. A callback that starts another request only queues a command, so the list
            // does not change under this loop.
            for (auto& transfer : m_Active)
                Deliver(*transfer);
            Curl().multi_poll(m_pMulti, nullptr, 0, kEngineWaitMs, nullptr);
        }
    }

    void Apply(SCommand& command)
    {
        CTransfer& transfer = *command.m_pTransfer;
        switch (command.m_nKind) {
        case Kind::Start:
            if (Curl().multi_add_handle(m_pMulti, transfer.m_pEasy) == CURLM_OK) {
                // The list shares ownership, so the raw pointers curl passes to OnBody and
                // OnHeader stay valid while the transfer is attached.
                m_Active.push_back(command.m_pTransfer);
            } else {
                std::lock_guard<std::mutex> guard(transfer.m_Lock);
                transfer.m_bDone = true;
                transfer.m_nResult = CURLE_FAILED_INIT;
                Deliver(transfer);
            }
            break;
        case Kind::Resume: {
            bool resume = false;
            {
                std::lock_guard<std::mutex> guard(transfer.m_Lock);
                // The flag is cleared before easy_pause and the lock is released first: easy_pause
                // may call OnBody at once, which takes the same lock and may set m_bPaused again.
                // Clearing it afterwards would lose that new pause.
                resume = transfer.m_bPaused && !transfer.m_bDone;
                transfer.m_bPaused = false;
            }
            if (resume)
                Curl().easy_pause(transfer.m_pEasy, CURLPAUSE_CONT);
            break;
        }
        case Kind::Close: {
            auto it = std::find(m_Active.begin(), m_Active.end(), command.m_pTransfer);
            if (it != m_Active.end()) {
                // An easy handle must leave its multi handle before it is cleaned up. The erase
                // drops the list's reference, and the command's own reference goes at the end of
                // the turn.
                Curl().multi_remove_handle(m_pMulti, transfer.m_pEasy);
                m_Active.erase(it);
            }
            break;
        }
        }
    }

    // Completes a waiting end-request or read when its transfer allows it.
    void Deliver(CTransfer& transfer)
    {
        std::lock_guard<std::mutex> delivery(m_DeliveryLock);
        if (transfer.m_bClosed)
            return;
        INTERNET_ASYNC_RESULT result{};
        bool notify = false;
        {
            std::lock_guard<std::mutex> guard(transfer.m_Lock);
            bool failed = transfer.m_bDone && transfer.m_nResult != CURLE_OK;
            // At most one completion per call. The end-request comes first, and reads are refused
            // while it is waiting.
            if (transfer.m_bEndPending && (transfer.m_bHeadersDone || transfer.m_bDone)) {
                transfer.m_bEndPending = false;
                notify = true;
                // Once the headers are there the end-request succeeds even if the transfer failed
                // later; a read then reports the error. An HTTP status such as 404 counts as
                // success here too.
                result.dwResult = (failed && !transfer.m_bHeadersDone) ? FALSE : TRUE;
                result.dwError = result.dwResult ? 0 : ErrorOf(transfer.m_nResult);
            } else if (transfer.m_pPendingRead && (transfer.Buffered() > 0 || transfer.m_bDone)) {
                INTERNET_BUFFERSA* read = transfer.m_pPendingRead;
                // Cleared before the callback runs, so the callback can already issue the next
                // read.
                transfer.m_pPendingRead = nullptr;
                notify = true;
                // A read completes with what is there and does not wait for a full buffer: 300
                // bytes waiting and room for 1000 give 300.
                size_t n = std::min<size_t>(transfer.Buffered(), read->dwBufferLength);
                // Bytes that arrived before a failure are handed over first, and the error follows
                // once none are left. Success with zero bytes marks the end of the body.
                if (n > 0 || !failed) {
                    transfer.TakeReceived(read->lpvBuffer, n);
                    read->dwBufferLength = static_cast<DWORD>(n);
                    result.dwResult = TRUE;
                } else {
                    read->dwBufferLength = 0;
                    result.dwResult = FALSE;
                    result.dwError = ErrorOf(transfer.m_nResult);
                }
                if (transfer.m_bPaused && transfer.Buffered() < kMaxBuffered / 2) {
                    transfer.m_bPaused = false;
                    // Only noted here. easy_pause can call OnBody straight away, which would try
                    // to take m_Lock a second time, so it waits until this block has released it.
                    m_ResumeAfterDelivery = transfer.m_pEasy;
                }
            }
        }
        if (m_ResumeAfterDelivery) {
            Curl().easy_pause(m_ResumeAfterDelivery, CURLPAUSE_CONT);
            m_ResumeAfterDelivery = nullptr;
        }
        // Loaded at delivery time, so a changed callback also applies to requests already running.
        // The result lives on this stack frame, so the callback must read it before returning.
        INTERNET_STATUS_CALLBACK callback = transfer.m_pSession->m_pCallback.load();
        if (notify && callback)
            callback(transfer.m_hRequest, transfer.m_nContext, INTERNET_STATUS_REQUEST_COMPLETE, &result,
                     sizeof(result));
    }

public:
    // Failures without a case of their own, TLS errors among them, come out as an aborted
    // connection. It is public because the API calls translate curl's results with it as well.
    static DWORD ErrorOf(CURLcode code)
    {
        switch (code) {
        case CURLE_OK: return 0;
        case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
        default: return ERROR_INTERNET_CONNECTION_ABORTED;
        }
    }

private:
    std::once_flag m_StartOnce;
    CURLM* m_pMulti = nullptr;
    std::mutex m_CommandLock;
    std::vector<SCommand> m_Commands;
    std::vector<std::shared_ptr<CTransfer>> m_Active;  // engine thread only
    std::mutex m_DeliveryLock;
    CURL* m_ResumeAfterDelivery = nullptr;             // engine thread only
};

// Runs on the engine thread, inside multi_perform or easy_pause. A return value other than n or
// the pause code would make curl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CTransfer*>(user);
    size_t n = size * count;
    std::lock_guard<std::mutex> guard(transfer->m_Lock);
    transfer->m_bHeadersDone = true;
    // An empty buffer takes a chunk of any size, or one above the bound could never get through.
    // Otherwise, with 250000 bytes waiting, a chunk of 16384 makes 266384, more than 262144: none
    // of it is stored, and curl offers it again after the resume.
    if (transfer->Buffered() > 0 && transfer->Buffered() + n > kMaxBuffered) {
        transfer->m_bPaused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    transfer->m_Received.insert(transfer->m_Received.end(), data, data + n);
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<CTransfer*>(user);
    size_t n = size * count;
    // curl passes one header line per call. The blank line, usually just CR LF, ends the block,
    // and by then the status is known.
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        long status = 0;
        Curl().easy_getinfo(transfer->m_pEasy, CURLINFO_RESPONSE_CODE, &status);
        std::lock_guard<std::mutex> guard(transfer->m_Lock);
        transfer->m_nHttpStatus = status;
        // Interim answers such as 100 end with a blank line of their own but are not the response,
        // so the end-request keeps waiting.
        if (status >= 200)
            transfer->m_bHeadersDone = true;
    }
    return n;
}

}  // namespace

// One type serves all three kinds of handle. A child copies its parent's settings and shares only
// the session state, so a parent may be closed before its children.
struct CInternetHandle {
    enum Kind { kSession = 1, kConnection, kRequest };
    uint32_t m_nMagic = kHandleMagic;
    Kind m_nKind;
    std::shared_ptr<CSessionState> m_pSession;
    // Connection and request.
    std::string m_sHost;
    INTERNET_PORT m_nPort = 0;
    bool m_bSecure = false;
    // Request.
    std::string m_sVerb, m_sPath;
    std::vector<std::string> m_AcceptTypes;
    DWORD m_nFlags = 0;
    DWORD_PTR m_nContext = 0;
    // Null until HttpSendRequestExA sets it, which can succeed only once per request.
    std::shared_ptr<CTransfer> m_pTransfer;

    explicit CInternetHandle(Kind kind) : m_nKind(kind)
    {
        ++g_nOpenHandles;
        if (kind == kRequest)
            ++g_nOpenRequests;
    }
    ~CInternetHandle()
    {
        m_nMagic = 0;
        --g_nOpenHandles;
        if (m_nKind == kRequest)
            --g_nOpenRequests;
    }
};

namespace {

// The kind must match exactly, so a session handle is refused where a request is needed. On null
// the error code is already set, and callers just return.
CInternetHandle* Check(HINTERNET handle, CInternetHandle::Kind kind)
{
    if (!handle || handle->m_nMagic != kHandleMagic || handle->m_nKind != kind) {
        t_nLastError = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return handle;
}

std::string BuildUrl(const CInternetHandle& request)
{
    std::string url = request.m_bSecure ? "https://" : "http://";
    url += request.m_sHost;
    url += ":" + std::to_string(request.m_nPort);
    if (request.m_sPath.empty() || request.m_sPath[0] != '/')
        url += '/';
    url += request.m_sPath;
    return url;
}

void ApplyHostOverride(CURL* easy, curl_slist** connectTo)
{
    SHostOverride& hostOverride = HostOverride();
    std::lock_guard<std::mutex> guard(hostOverride.m_Lock);
    if (hostOverride.m_sAddress.empty())
        return;
    // curl reads this as host, port, target host, target port. The first two are left empty, which
    // matches any request, while the URL and the Host header keep the original name.
    std::string target = "::" + hostOverride.m_sAddress + ":" + std::to_string(hostOverride.m_nPort);
    *connectTo = Curl().slist_append(nullptr, target.c_str());
    Curl().easy_setopt(easy, CURLOPT_CONNECT_TO, *connectTo);
    Curl().easy_setopt(easy, CURLOPT_PROXY, "");
}

// Splits "Name: value\r\nName: value" into curl's header list.
curl_slist* AppendHeaderLines(curl_slist* list, const char* headers, size_t length)
{
    std::string all(headers, length);
    size_t start = 0;
    while (start < all.size()) {
        // CR and LF each end a piece and empty pieces are skipped, so a CR LF pair needs no
        // special case. In "A: 1\r\nB: 2" the scan takes 0 to 4, finds nothing at 5 and takes 6 to
        // 10.
        size_t end = all.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start)
            list = Curl().slist_append(list, all.substr(start, end - start).c_str());
        start = end + 1;
    }
    return list;
}

}  // namespace

// Lets a failed InternetSetStatusCallback be told apart from a former callback that was null.
INTERNET_STATUS_CALLBACK InternetInvalidStatusCallback()
{
    return reinterpret_cast<INTERNET_STATUS_CALLBACK>(static_cast<intptr_t>(-1));
}

DWORD InternetGetLastErrorCode()
{
    return t_nLastError;
}

void InternetPreload() { StartLoadingCurl(); }

HINTERNET InternetOpenA(const char* lpszAgent, DWORD, const char*, const char*, DWORD)
{
    // Creating the engine starts the loading of libcurl in the background, without waiting for it.
    CEngine::Get();
    auto* session = new CInternetHandle(CInternetHandle::kSession);
    session->m_pSession = std::make_shared<CSessionState>();
    session->m_pSession->m_sAgent = lpszAgent ? lpszAgent : "";
    return session;
}

// Accepts a session handle only. Connections and requests share the state, so those already open
// follow the change too.
INTERNET_STATUS_CALLBACK InternetSetStatusCallback(HINTERNET hInternet, INTERNET_STATUS_CALLBACK lpfnCallback)
{
    CInternetHandle* session = Check(hInternet, CInternetHandle::kSession);
    if (!session)
        return InternetInvalidStatusCallback();
    return session->m_pSession->m_pCallback.exchange(lpfnCallback);
}

HINTERNET InternetConnectA(HINTERNET hInternet, const char* lpszServerName, INTERNET_PORT nServerPort,
                           const char*, const char*, DWORD dwService, DWORD dwFlags, DWORD_PTR dwContext)
{
    CInternetHandle* session = Check(hInternet, CInternetHandle::kSession);
    if (!session)
        return nullptr;
    if (!lpszServerName || !*lpszServerName || dwService != INTERNET_SERVICE_HTTP) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* connection = new CInternetHandle(CInternetHandle::kConnection);
    connection->m_pSession = session->m_pSession;
    connection->m_sHost = lpszServerName;
    connection->m_nPort = nServerPort ? nServerPort : INTERNET_DEFAULT_HTTP_PORT;
    // The default HTTPS port makes the connection secure even without the flag.
    connection->m_bSecure = (dwFlags & INTERNET_FLAG_SECURE) != 0 || nServerPort == INTERNET_DEFAULT_HTTPS_PORT;
    connection->m_nContext = dwContext;
    return connection;
}

HINTERNET HttpOpenRequestA(HINTERNET hConnect, const char* lpszVerb, const char* lpszObjectName, const char*,
                           const char*, const char** lplpszAcceptTypes, DWORD dwFlags, DWORD_PTR dwContext)
{
    CInternetHandle* connection = Check(hConnect, CInternetHandle::kConnection);
    if (!connection)
        return nullptr;
    auto* request = new CInternetHandle(CInternetHandle::kRequest);
    request->m_pSession = connection->m_pSession;
    request->m_sHost = connection->m_sHost;
    request->m_nPort = connection->m_nPort;
    // A request can add security to a plain connection but cannot take it away from a secure one.
    request->m_bSecure = connection->m_bSecure || (dwFlags & INTERNET_FLAG_SECURE) != 0;
    request->m_sVerb = lpszVerb && *lpszVerb ? lpszVerb : "GET";
    request->m_sPath = lpszObjectName ? lpszObjectName : "/";
    // The array ends with a null entry and may itself be null.
    for (const char** accept = lplpszAcceptTypes; accept && *accept; ++accept)
        request->m_AcceptTypes.push_back(*accept);
    request->m_nFlags = dwFlags;
    request->m_nContext = dwContext;
    return request;
}

// Prepares the curl handle without any network traffic: InternetWriteFile then supplies the body
// and HttpEndRequestA starts the transfer. The dwContext given here is the one the callback
// receives.
BOOL HttpSendRequestExA(HINTERNET hRequest, INTERNET_BUFFERSA* lpBuffersIn, INTERNET_BUFFERSA*, DWORD,
                        DWORD_PTR dwContext)
{
    CInternetHandle* request = Check(hRequest, CInternetHandle::kRequest);
    if (!request)
        return FALSE;
    if (request->m_pTransfer)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    auto transfer = std::make_shared<CTransfer>();
    transfer->m_pEasy = Curl().easy_init();
    if (!transfer->m_pEasy)
        return Fail(ERROR_INTERNET_INTERNAL_ERROR);
    transfer->m_pSession = request->m_pSession;
    transfer->m_hRequest = hRequest;
    transfer->m_nContext = dwContext;
    transfer->m_bPost = request->m_sVerb == "POST";
    // The body size the caller promises. InternetWriteFile lets nothing go beyond it and
    // HttpEndRequestA demands exactly this much. Verbs other than POST get zero and so take no
    // body.
    transfer->m_nUploadTotal = lpBuffersIn && transfer->m_bPost ? lpBuffersIn->dwBufferTotal : 0;

    CURL* easy = transfer->m_pEasy;
    std::string url = BuildUrl(*request);
    // curl copies string options, so url may go out of scope. Number options must be passed as
    // long, because a variadic call does not convert them.
    Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Transfers run off the main thread, where curl must not use signals for its timeouts.
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects are not followed; the caller gets the 3xx status itself.
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, request->m_pSession->m_sAgent.c_str());
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_slist* headers = nullptr;
    if (lpBuffersIn && lpBuffersIn->lpcszHeader) {
        size_t length = lpBuffersIn->dwHeadersLength ? lpBuffersIn->dwHeadersLength
                                                     : std::strlen(lpBuffersIn->lpcszHeader);
        headers = AppendHeaderLines(headers, lpBuffersIn->lpcszHeader, length);
    }
    for (const std::string& accept : request->m_AcceptTypes)
        headers = Curl().slist_append(headers, ("Accept: " + accept).c_str());
    if (request->m_nFlags & INTERNET_FLAG_RELOAD)
        headers = Curl().slist_append(headers, "Cache-Control: no-cache");
    // A name without a value makes curl leave that header out. Otherwise it may announce a larger
    // body with Expect: 100-continue and hold it back until the server agrees.
    headers = Curl().slist_append(headers, "Expect:");
    transfer->m_pHeaders = headers;
    Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    ApplyHostOverride(easy, &transfer->m_pConnectTo);
    request->m_pTransfer = std::move(transfer);
    return TRUE;
}

BOOL InternetWriteFile(HINTERNET hFile, const void* lpBuffer, DWORD dwNumberOfBytesToWrite,
                       DWORD* lpdwNumberOfBytesWritten)
{
    CInternetHandle* request = Check(hFile, CInternetHandle::kRequest);
    if (!request)
        return FALSE;
    CTransfer* transfer = request->m_pTransfer.get();
    // Too large a write is refused whole: with a total of 100 and 60 stored, 50 more would make
    // 110. After the start, appending could move the memory curl is sending from.
    if (!transfer || transfer->m_bStarted ||
        transfer->m_Upload.size() + dwNumberOfBytesToWrite > transfer->m_nUploadTotal)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    if (!lpBuffer && dwNumberOfBytesToWrite > 0)
        return Fail(ERROR_INVALID_PARAMETER);
    const uint8_t* bytes = static_cast<const uint8_t*>(lpBuffer);
    transfer->m_Upload.insert(transfer->m_Upload.end(), bytes, bytes + dwNumberOfBytesToWrite);
    if (lpdwNumberOfBytesWritten)
        *lpdwNumberOfBytesWritten = dwNumberOfBytesToWrite;
    return TRUE;
}

BOOL HttpEndRequestA(HINTERNET hRequest, INTERNET_BUFFERSA*, DWORD, DWORD_PTR)
{
    CInternetHandle* request = Check(hRequest, CInternetHandle::kRequest);
    if (!request)
        return FALSE;
    std::shared_ptr<CTransfer> transfer = request->m_pTransfer;
    if (!transfer || transfer->m_bStarted || transfer->m_Upload.size() != transfer->m_nUploadTotal)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    CURL* easy = transfer->m_pEasy;
    if (transfer->m_bPost) {
        Curl().easy_setopt(easy, CURLOPT_POST, 1L);
        // The size is given explicitly because a body may contain zero bytes, and curl would
        // otherwise measure it as a C string.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->m_Upload.size()));
        // curl keeps the pointer and does not copy the body, so m_Upload must stay unchanged from
        // here on; m_bStarted sees to that. data() may be null for an empty vector, hence the
        // literal.
        Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->m_Upload.empty() ? "" : reinterpret_cast<const char*>(transfer->m_Upload.data()));
    } else {
        Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    transfer->m_bStarted = true;
    {
        std::lock_guard<std::mutex> guard(transfer->m_Lock);
        // Set before Start, so that even a transfer that ends at once finds its end-request
        // waiting.
        transfer->m_bEndPending = true;
    }
    CEngine::Get().Start(transfer);
    // The normal outcome: the request is on its way, and its result comes through the callback.
    return Fail(ERROR_IO_PENDING);
}

BOOL InternetReadFileExA(HINTERNET hFile, INTERNET_BUFFERSA* lpBuffersOut, DWORD, DWORD_PTR)
{
    CInternetHandle* request = Check(hFile, CInternetHandle::kRequest);
    if (!request)
        return FALSE;
    std::shared_ptr<CTransfer> transfer = request->m_pTransfer;
    if (!transfer || !transfer->m_bStarted || !lpBuffersOut || (!lpBuffersOut->lpvBuffer && lpBuffersOut->dwBufferLength))
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    bool resume = false;
    {
        std::lock_guard<std::mutex> guard(transfer->m_Lock);
        if (transfer->m_pPendingRead || transfer->m_bEndPending)
            return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        size_t buffered = transfer->Buffered();
        // The test and the registration happen under one lock, so OnBody runs either before the
        // test or after the read is waiting, and no bytes go unnoticed.
        if (buffered == 0 && !transfer->m_bDone) {
            transfer->m_pPendingRead = lpBuffersOut;
            return Fail(ERROR_IO_PENDING);
        }
        // Reached with a result only when nothing is left to hand over. After a good transfer the
        // code goes on and returns TRUE with length zero, the end of the body.
        if (buffered == 0 && transfer->m_nResult != CURLE_OK) {
            lpBuffersOut->dwBufferLength = 0;
            return Fail(CEngine::ErrorOf(transfer->m_nResult));
        }
        size_t n = std::min<size_t>(buffered, lpBuffersOut->dwBufferLength);
        transfer->TakeReceived(lpBuffersOut->lpvBuffer, n);
        lpBuffersOut->dwBufferLength = static_cast<DWORD>(n);
        // m_bPaused stays set, because the engine checks it when it applies the Resume.
        resume = transfer->m_bPaused && transfer->Buffered() < kMaxBuffered / 2;
    }
    if (resume)
        CEngine::Get().Resume(transfer);
    return TRUE;
}

// Records no waiting call, unlike a read. TRUE with zero bytes means that the transfer is over,
// and the next read tells whether it ended well.
BOOL InternetQueryDataAvailable(HINTERNET hFile, DWORD* lpdwNumberOfBytesAvailable, DWORD, DWORD_PTR)
{
    CInternetHandle* request = Check(hFile, CInternetHandle::kRequest);
    if (!request)
        return FALSE;
    std::shared_ptr<CTransfer> transfer = request->m_pTransfer;
    if (!transfer || !transfer->m_bStarted)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    std::lock_guard<std::mutex> guard(transfer->m_Lock);
    size_t buffered = transfer->Buffered();
    if (buffered == 0 && !transfer->m_bDone)
        return Fail(ERROR_IO_PENDING);
    if (lpdwNumberOfBytesAvailable)
        *lpdwNumberOfBytesAvailable = static_cast<DWORD>(std::min<size_t>(buffered, 0xFFFFFFFFu));
    return TRUE;
}

BOOL HttpQueryInfoA(HINTERNET hRequest, DWORD dwInfoLevel, void* lpBuffer, DWORD* lpdwBufferLength, DWORD*)
{
    CInternetHandle* request = Check(hRequest, CInternetHandle::kRequest);
    if (!request)
        return FALSE;
    // The status code as a number is the one question answered here.
    if (dwInfoLevel != (HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER) || !lpBuffer || !lpdwBufferLength ||
        *lpdwBufferLength < sizeof(DWORD))
        return Fail(ERROR_INVALID_PARAMETER);
    std::shared_ptr<CTransfer> transfer = request->m_pTransfer;
    if (!transfer)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    std::lock_guard<std::mutex> guard(transfer->m_Lock);
    // The status is zero until the header block or the transfer ends, so asking too early is an
    // error and not a status of zero.
    if (transfer->m_nHttpStatus <= 0)
        return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    DWORD status = static_cast<DWORD>(transfer->m_nHttpStatus);
    std::memcpy(lpBuffer, &status, sizeof(status));
    *lpdwBufferLength = sizeof(status);
    return TRUE;
}

BOOL InternetCloseHandle(HINTERNET hInternet)
{
    if (!hInternet || hInternet->m_nMagic != kHandleMagic)
        return Fail(ERROR_INVALID_HANDLE);
    // Open children keep the session state alive, so clearing the callback is what silences their
    // later completions.
    if (hInternet->m_nKind == CInternetHandle::kSession)
        hInternet->m_pSession->m_pCallback.store(nullptr);
    if (hInternet->m_pTransfer) {
        // A started transfer may be in use on the engine thread right now, so that thread has to
        // detach it. One that never started is unknown to the engine and simply ends with the
        // reset.
        if (hInternet->m_pTransfer->m_bStarted)
            CEngine::Get().Close(std::move(hInternet->m_pTransfer));
        hInternet->m_pTransfer.reset();
    }
    delete hInternet;
    return TRUE;
}

BOOL InternetCheckConnectionA(const char* lpszUrl, DWORD, DWORD)
{
    return InternetCheckConnectionTimed(lpszUrl, 30, nullptr);
}

// Runs on the calling thread with a multi handle of its own, so it blocks the caller and leaves
// the engine's transfers alone. It only connects and sends no request.
BOOL InternetCheckConnectionTimed(const char* lpszUrl, int nTimeOutSeconds, const std::atomic<bool>* pCancel)
{
    if (!lpszUrl || !*lpszUrl || nTimeOutSeconds < 1)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string url = lpszUrl;
    if (url.find("://") == std::string::npos)
        url = "http://" + url;
    CEngine::Get();
    CURL* easy = Curl().easy_init();
    CURLM* multi = Curl().multi_init();
    curl_slist* connectTo = nullptr;
    if (!easy || !multi) {
        Curl().easy_cleanup(easy);
        Curl().multi_cleanup(multi);
        return Fail(ERROR_INTERNET_INTERNAL_ERROR);
    }
    Curl().easy_setopt(easy, CURLOPT_URL, url.c_str());
    Curl().easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(nTimeOutSeconds));
    ApplyHostOverride(easy, &connectTo);
    Curl().multi_add_handle(multi, easy);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(nTimeOutSeconds);
    CURLcode result = CURLE_OPERATION_TIMEDOUT;
    bool finished = false;
    while (!finished && std::chrono::steady_clock::now() < deadline && !(pCancel && pCancel->load())) {
        int running = 0;
        Curl().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                result = message->data.result;
                finished = true;
            }
        }
        // Sleeps at most 50 ms at a time, which bounds how late a cancel or the deadline is
        // noticed.
        if (!finished)
            Curl().multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    // The handle is detached before it is cleaned up, and the list is freed last because the
    // handle refers to it.
    Curl().multi_remove_handle(multi, easy);
    Curl().easy_cleanup(easy);
    Curl().multi_cleanup(multi);
    Curl().slist_free_all(connectTo);
    // A cancelled check ends here as well and gives the same error as one that ran out of time.
    if (!finished)
        return Fail(ERROR_INTERNET_TIMEOUT);
    return result == CURLE_OK ? TRUE : Fail(CEngine::ErrorOf(result));
}

// Read when a request is sent or a check begins, so requests already prepared keep their target. A
// null address turns the override off.
void InternetSetHostOverride(const char* lpszAddress, int nPort)
{
    SHostOverride& hostOverride = HostOverride();
    std::lock_guard<std::mutex> guard(hostOverride.m_Lock);
    hostOverride.m_sAddress = lpszAddress ? lpszAddress : "";
    hostOverride.m_nPort = nPort;
}

// Sessions, connections and requests all count here, so an open request shows in both totals.
int InternetOpenHandleCount()
{
    return g_nOpenHandles.load();
}

int InternetOpenRequestCount()
{
    return g_nOpenRequests.load();
}
