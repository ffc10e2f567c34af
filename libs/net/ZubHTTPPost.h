// One HTTP request to one host: a form body (or nothing) goes out and the
// answer comes back NUL-terminated into the caller's buffer, in seven steps
// over the asynchronous internet handles. Polled by its owner (mode 2) or by
// a thread of its own (mode 3); neither ever blocks the caller. Keeps the
// HTTP status and whether the answer was cut, for callers that download
// files.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "libs/net/ZubHTTPStep.h"
#include "platform/wininet/WinINet.h"

class CLogFile;
struct CZubStatusContext;

// The ZUBHTTP_STATUS codes: 1 done, 0x1xxxx in progress, 0x2xxxx failed,
// 0x3xxxx ready.
enum : uint32_t {
    ZUBHTTP_STATUS_COMPLETED = 1,
    ZUBHTTP_STATUS_WAITING_OPEN = 0x10001,
    ZUBHTTP_STATUS_WAITING_CREATE = 0x10002,
    ZUBHTTP_STATUS_WAITING_SEND_REQUEST = 0x10003,
    ZUBHTTP_STATUS_WAITING_END_REQUEST = 0x10004,
    ZUBHTTP_STATUS_WAITING_READ_FILE = 0x10005,
    ZUBHTTP_STATUS_ERROR_UNKNOWN = 0x20001,
    ZUBHTTP_STATUS_ERROR_INVALID_PARAMETERS = 0x20002,
    ZUBHTTP_STATUS_ERROR_NO_MEMORY = 0x20003,
    ZUBHTTP_STATUS_ERROR_NO_INTERNET = 0x20005,
    ZUBHTTP_STATUS_ERROR_STATUS_CALLBACK_FAILED = 0x20006,
    ZUBHTTP_STATUS_ERROR_SEND_REQUEST_FAILED = 0x20007,
    ZUBHTTP_STATUS_ERROR_END_REQUEST_FAILED = 0x20008,
    ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED = 0x20009,
    ZUBHTTP_STATUS_ERROR_CREATE_FAILED = 0x2000a,
    ZUBHTTP_STATUS_ERROR_OPEN_FAILED = 0x2000b,
    ZUBHTTP_STATUS_ERROR_BUSY = 0x2000c,
    ZUBHTTP_STATUS_ERROR_THREAD_CREATE_FAILED = 0x2000d,
    ZUBHTTP_STATUS_ERROR_ALREADY_INITIALIZED = 0x2000e,
    ZUBHTTP_STATUS_ERROR_READ_FILE_FAILED = 0x2000f,
    ZUBHTTP_STATUS_ERROR_TIMEOUT = 0x20011,
    ZUBHTTP_STATUS_ERROR_NO_CALLBACK_CONTEXT = 0x20012,
    ZUBHTTP_STATUS_ERROR_WRITE_FILE_FAILED = 0x20013,
    ZUBHTTP_STATUS_INITIALIZED = 0x30001,
    ZUBHTTP_STATUS_STARTING_POST = 0x30002,
};

inline bool IsZubHTTPInProgress(uint32_t nStatus) { return (nStatus & 0xFFFF0000u) == 0x10000u; }
inline bool IsZubHTTPFailed(uint32_t nStatus) { return (nStatus & 0xFFFF0000u) == 0x20000u; }

class CZubHTTPPost {
public:
    enum { kModeBlocking = 1, kModePolled = 2, kModeThread = 3 };

    CZubHTTPPost() = default;
    ~CZubHTTPPost();
    CZubHTTPPost(const CZubHTTPPost&) = delete;
    CZubHTTPPost& operator=(const CZubHTTPPost&) = delete;

    // sUrl is a bare host, or "https://host" for a secure request.
    uint32_t Init(const char* sUrl, const char* sFile, int nMode, int64_t nTimeOut, const char* sVerb);
    uint32_t Post(const void* sData, int nLength, char* sResponse, uint32_t dwResponseSize);
    uint32_t PostText(const char* sData, char* sResponse, uint32_t dwResponseSize);
    uint32_t Update();
    uint32_t GetStatus();
    void Term();

    bool IsInitialized() const { return m_bInitialized; }
    const char* GetHost() const { return m_sUrl; }
    uint32_t GetBytesRead() const { return m_nBytesRead; }
    // The answer's HTTP status (0 before the headers arrived).
    uint32_t GetHttpStatus() const { return m_nHttpStatus; }
    // True when the answer did not fit the buffer and was cut.
    bool WasTruncated() const { return m_bTruncated; }
    // Done with a 2xx status and an answer that fit: a file that may be used.
    bool IsCompleteDownload() const;

    CLogFile* m_pLogger = nullptr;

private:
    friend class CZubHTTPStep;
    friend class CZubHTTPStepOpen;
    friend class CZubHTTPStepConnect;
    friend class CZubHTTPStepOpenRequest;
    friend class CZubHTTPStepSendRequest;
    friend class CZubHTTPStepWrite;
    friend class CZubHTTPStepEndRequest;
    friend class CZubHTTPStepRead;

    bool IsTimedOut() const;
    void CloseRequestHandles();
    void FreeCopies();
    void StopThread();
    void ThreadProc();
    // Takes the object's lock while its thread runs; whoever sees the thread
    // finished joins it and uses the object unlocked from then on.
    std::unique_lock<std::mutex> LockIfThreaded();

    bool m_bInitialized = false;
    bool m_bThreadRunning = false;
    int m_nMode = 0;
    CZubHTTPStepList m_Steps{this};
    char* m_sUrl = nullptr;
    char* m_sFile = nullptr;
    char* m_sVerb = nullptr;
    char* m_sHeader = nullptr;
    const char* m_aAcceptTypes[2] = {nullptr, nullptr};
    char* m_sAccept = nullptr;
    INTERNET_PORT m_nPort = INTERNET_DEFAULT_HTTP_PORT;
    bool m_bSecure = false;
    int64_t m_nTimeOut = 0;
    HINTERNET m_hInternet = nullptr;
    INTERNET_STATUS_CALLBACK m_pPreviousCallback = nullptr;
    HINTERNET m_hConnect = nullptr;
    HINTERNET m_hRequest = nullptr;
    int64_t m_nStartTime = 0;
    const void* m_pData = nullptr;
    int m_nDataLength = 0;
    char* m_pResponse = nullptr;
    uint32_t m_nResponseSize = 0;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::thread m_Thread;
    CZubStatusContext* m_pConnectContext = nullptr;
    CZubStatusContext* m_pRequestContext = nullptr;
    uint32_t m_nStatus = ZUBHTTP_STATUS_ERROR_NOT_INITIALIZED;
    bool m_bStop = false;
    bool m_bFinished = false;
    INTERNET_BUFFERSA m_SendBuffers{};
    INTERNET_BUFFERSA m_ReadBuffers{};
    uint32_t m_nBytesWritten = 0;
    uint32_t m_nBytesRead = 0;
    uint32_t m_nHttpStatus = 0;
    bool m_bTruncated = false;
};
