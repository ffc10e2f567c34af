// Asks once, without blocking the caller, whether this machine can reach a
// web address: a connect on a thread of its own, bounded by the time-out
// given to Init and ended early by Term (the thread is always joined).
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class CLogFile;

enum ZUBINET_STATUS {
    ZUBINET_STATUS_NOT_INITIALIZED = 0,
    ZUBINET_STATUS_CHECKING = 1,
    ZUBINET_STATUS_CONNECTED = 2,
    ZUBINET_STATUS_NOT_CONNECTED = 3,
};

class CZubCheckINetConn {
public:
    CZubCheckINetConn() = default;
    ~CZubCheckINetConn() { Term(); }
    CZubCheckINetConn(const CZubCheckINetConn&) = delete;
    CZubCheckINetConn& operator=(const CZubCheckINetConn&) = delete;

    bool Init(const char* sUrl, int nTimeOut);
    int GetStatus();
    void Term();

    CLogFile* m_pLogger = nullptr;

private:
    void CheckINetConnThreadProc();

    bool m_bInitialized = false;
    bool m_bThreadRunning = false;
    int64_t m_nStartTime = 0;
    int m_nTimeOut = 0;
    std::mutex m_Lock;
    std::thread m_Thread;
    std::string m_sUrl;
    int m_nStatus = ZUBINET_STATUS_NOT_INITIALIZED;
    bool m_bFinished = false;
    bool m_bResult = false;
    std::atomic<bool> m_bCancel{false};
};
