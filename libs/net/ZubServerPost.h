// The request queue: the one way the game talks to its servers. A caller
// queues a form request and polls its handle once per frame; a worker thread
// runs the attempts as polled CZubHTTPPost objects, scrambles the payload,
// checks and descrambles the answer, spreads attempts over rotating host
// names and copies the first good answer into the caller's buffer. Calls from
// the main thread only ever wait for the worker's short bookkeeping: the
// network is pumped outside the queue's lock.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libs/net/ZubHTTPPost.h"

class CLogFile;
#include "libs/net/ZubServerNameProvider.h"

// Request flags (SPF_FLAGS).
enum : uint32_t {
    SPF_FIXED_HOST = 1,      // the host as given, not a suffix for rotating names
    SPF_PLAIN_REQUEST = 2,   // send the payload as given
    SPF_PLAIN_RESPONSE = 4,  // the answer is not scrambled
    SPF_NO_CHECK = 8,        // with 4: take any answer
    SPF_SIMPBIN = 16,        // "simpbin" instead of "zubenc1"
};

// Request states (SPR_STATE).
enum : int {
    SPR_FREE = 0,
    SPR_RUNNING = 1,
    SPR_DONE = 2,
    SPR_ENDED = 3,        // cancelled, deadline passed, or the queue stopping
    SPR_BAD_ANSWER = 4,
    SPR_NO_ANSWER = 5,
    SPR_NO_ANSWER_AT_ONCE = 6,
};

// One queued request; the caller's handle. Recycled, freed only by Term.
struct CZubServerRequest {
    CZubServerRequest* m_pNext = nullptr;
    CZubServerRequest* m_pPrevious = nullptr;
    std::string m_sPath;
    std::string m_sScheme;  // "https://" when the server setting asked for it
    std::vector<char> m_Payload;
    char* m_pAnswer = nullptr;
    int m_nAnswerSize = 0;
    int m_nTimeOut = 0, m_nAttempts = 0, m_nRetryInterval = 0;
    uint32_t m_nFlags = 0;
    bool m_bHeld = false, m_bCancel = false, m_bBadAnswer = false;
    CZubServerNameProvider* m_pProvider = nullptr;
    int m_nState = SPR_FREE;
    int64_t m_nStartTime = 0, m_nNextAttemptTime = 0, m_nDeadline = 0;
    int m_nAttemptsStarted = 0;
    std::string m_sCurrentHost, m_sPreviousHost;
    std::unique_ptr<CZubHTTPPost[]> m_pPosts;
    int m_nPostCount = 0;
    std::vector<std::vector<char>> m_AttemptAnswers;
    // The worker's verdict on each attempt's answer, made outside the lock.
    std::vector<int> m_Verdicts;
    std::vector<size_t> m_DecodedSizes;
    // Attempts ended or started under the lock; the worker closes and opens
    // their connections after releasing it.
    std::vector<uint8_t> m_AttemptEnded;
    std::vector<uint8_t> m_AttemptStarting;
    std::vector<char> m_Decoded;
    int m_nAnswerBytes = 0;  // bytes placed in the caller's buffer
};

class CZubServerPost {
public:
    CZubServerPost() = default;
    ~CZubServerPost();
    CZubServerPost(const CZubServerPost&) = delete;
    CZubServerPost& operator=(const CZubServerPost&) = delete;

    bool Init();
    void Term();
    bool IsInitialized() const { return m_bInitialized; }

    bool Post(const char* sURLSuffix, const char* sFileName, const void* sData, int nLength, uint32_t nFlags,
              char* sAnswer, int nAnswerSize, CZubServerRequest** phRequest, int nTimeOut, int nAttempts,
              int nRetryInterval);
    // Post with the text's NUL sent too (when it is sent as given).
    bool PostText(const char* sURLSuffix, const char* sFileName, const char* sText, uint32_t nFlags,
                  char* sAnswer, int nAnswerSize, CZubServerRequest** phRequest, int nTimeOut, int nAttempts,
                  int nRetryInterval);
    int GetRequestStatus(CZubServerRequest* hRequest);
    // The bytes of the answer placed in the caller's buffer (after
    // descrambling, without the NUL).
    int GetResponseSize(CZubServerRequest* hRequest);
    bool CancelRequest(CZubServerRequest* hRequest);
    bool ReleaseRequest(CZubServerRequest* hRequest);
    // Whether a request is still running: in flight or waiting for its next attempt.
    bool HasRunningRequests();

    CLogFile* m_pLogger = nullptr;

private:
    static constexpr int kUnchecked = 0;  // no EAnswerVerdict yet

    void ThreadProc();
    void DoUpdateThread(bool bStopping);
    void PumpAttempts(CZubServerRequest& request);
    void JudgeAnswer(CZubServerRequest& request, int nAttempt);
    void StepRequest(CZubServerRequest& request, int64_t nNow, bool bStopping);
    void StartAttempt(CZubServerRequest& request);
    void EndAttempt(CZubServerRequest& request, int nAttempt);
    void EndAttempts(CZubServerRequest& request);
    // The connection work that the bookkeeping left for after the lock.
    void OpenAndCloseAttempts(CZubServerRequest& request);
    bool IsAttemptAlive(CZubServerRequest& request, int nAttempt);
    CZubServerNameProvider* FindProvider(const std::string& sName, bool bFixed);
    void ClearRequest(CZubServerRequest& request);
    static void PushFront(CZubServerRequest*& pHead, CZubServerRequest* pRequest);
    static void Unlink(CZubServerRequest*& pHead, CZubServerRequest* pRequest);

    bool m_bInitialized = false;
    bool m_bWorkerRunning = false;
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    std::thread m_Worker;
    std::vector<std::unique_ptr<CZubServerNameProvider>> m_Providers;
    CZubServerRequest* m_pPending = nullptr;
    CZubServerRequest* m_pFree = nullptr;
    bool m_bStop = false;
    bool m_bFinished = false;
};
