// The connection check's thread and status.
#include "libs/net/ZubCheckINetConn.h"

#include "libs/net/NetClock.h"
#include "libs/net/NetLog.h"
#include "platform/wininet/WinINet.h"

// Runs one blocking connection test on a worker thread while the owner polls for its end. Init
// starts the thread, which leaves its result under the lock, and GetStatus turns that into a final
// status that stays until Term. A second Init is refused until Term has cleared the first check.
bool CZubCheckINetConn::Init(const char* sUrl, int nTimeOut)
{
    if (m_bInitialized || !sUrl || !*sUrl || nTimeOut <= 0)
        return false;
    NetLogPrintf(m_pLogger, "CZubCheckINetConn::Init sUrl=%s nTimeOut=%i\n", sUrl, nTimeOut);
    // The worker reads the address and time-out without the lock, so they must be set before it
    // starts.
    m_sUrl = sUrl;
    m_bFinished = false;
    m_bResult = false;
    m_bCancel = false;
    m_nTimeOut = nTimeOut;
    m_nStartTime = NetTimeSeconds();
    m_bThreadRunning = true;
    try {
        m_Thread = std::thread([this] { CheckINetConnThreadProc(); });
    } catch (...) {
        m_bThreadRunning = false;
        return false;
    }
    m_nStatus = ZUBINET_STATUS_CHECKING;
    m_bInitialized = true;
    return true;
}

void CZubCheckINetConn::CheckINetConnThreadProc()
{
    bool result = InternetCheckConnectionTimed(m_sUrl.c_str(), m_nTimeOut, &m_bCancel) == TRUE;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bResult = result;
    m_bFinished = true;
}

int CZubCheckINetConn::GetStatus()
{
    if (!m_bInitialized)
        return ZUBINET_STATUS_NOT_INITIALIZED;
    if (m_nStatus == ZUBINET_STATUS_CHECKING && m_bThreadRunning) {
        bool finished;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            finished = m_bFinished;
        }
        if (finished) {
            // The worker sets m_bFinished last, so this join is short, and m_bResult needs no lock
            // after it.
            m_Thread.join();
            m_bThreadRunning = false;
            m_nStatus = m_bResult ? ZUBINET_STATUS_CONNECTED : ZUBINET_STATUS_NOT_CONNECTED;
        }
    }
    return m_nStatus;
}

void CZubCheckINetConn::Term()
{
    if (!m_bInitialized)
        return;
    if (m_bThreadRunning) {
        // Must precede the join, which could otherwise last the whole time-out.
        m_bCancel = true;
        m_Thread.join();
        m_bThreadRunning = false;
    }
    m_sUrl.clear();
    m_nStatus = ZUBINET_STATUS_NOT_INITIALIZED;
    m_bInitialized = false;
}
