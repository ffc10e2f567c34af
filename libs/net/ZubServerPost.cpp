// The request queue and its worker. A pass pumps every running attempt and
// judges (and descrambles) finished answers without the lock, then takes the
// lock for the bookkeeping: states, the copy into the caller's buffer, new
// attempts and recycling.
#include "libs/net/ZubServerPost.h"

#include <strings.h>

#include <cstring>

#include "libs/net/NetClock.h"
#include "libs/net/NetLog.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ServerAnswer.h"
#include "libs/net/ZubServerNameProvider.h"
#include "platform/wininet/WinINet.h"

namespace {

// The pause between worker passes, and so roughly how late a state change or a due attempt may be
// noticed.
constexpr int kWorkerPollMs = 50;

const char* SplitScheme(const char* sHost, std::string* pScheme)
{
    for (const char* scheme : {"https://", "http://"}) {
        size_t n = std::strlen(scheme);
        if (strncasecmp(sHost, scheme, n) == 0) {
            *pScheme = std::strcmp(scheme, "https://") == 0 ? "https://" : "";
            return sHost + n;
        }
    }
    pScheme->clear();
    return sHost;
}

// The payload that goes on the wire for the flags; false when it cannot be
// built.
bool BuildPayload(const void* pData, int nLength, uint32_t nFlags, std::vector<char>* pOut)
{
    const char* data = static_cast<const char*>(pData);
    // Tested first, so it wins over SPF_SIMPBIN. The bytes go out as given, including the
    // terminator that PostText counts in.
    if (nFlags & SPF_PLAIN_REQUEST) {
        pOut->assign(data, data + nLength);
        return true;
    }
    if (nFlags & SPF_SIMPBIN) {
        // Room for the data plus 64 bytes; the encoder returns the size it really used, and 0
        // means it failed.
        pOut->resize(static_cast<size_t>(nLength) + 64);
        size_t n = EncodeSimpBinRequest(data, static_cast<size_t>(nLength), pOut->data(), pOut->size(), 0);
        pOut->resize(n);
        return n > 0;
    }
    // This format carries text, so the data ends at its first zero byte, or at nLength if there is
    // none. The strnlen bound keeps the read inside the caller's data.
    size_t textLength = strnlen(data, static_cast<size_t>(nLength));
    // Two characters per byte plus 64: 100 bytes of text get a buffer of 264, cut below to the
    // length of the encoded text.
    pOut->resize(2 * textLength + 64);
    if (!EncodeZubEnc1RequestBytes(data, textLength, pOut->data(), pOut->size(), 0))
        return false;
    pOut->resize(std::strlen(pOut->data()));
    return true;
}

}  // namespace

CZubServerPost::~CZubServerPost()
{
    Term();
}

bool CZubServerPost::Init()
{
    if (m_bInitialized)
        return false;
    NetLogPrintf(m_pLogger, "CZubServerPost::Init\n");
    // Reset before the thread starts, because Term leaves m_bStop set and a new worker would
    // otherwise quit at once.
    m_bStop = m_bFinished = false;
    // The std::thread constructor throws when no thread can be started. m_bInitialized then stays
    // false, and Init may be tried again.
    try {
        m_Worker = std::thread([this] { ThreadProc(); });
    } catch (...) {
        return false;
    }
    m_bWorkerRunning = true;
    m_bInitialized = true;
    return true;
}

bool CZubServerPost::PostText(const char* sURLSuffix, const char* sFileName, const char* sText, uint32_t nFlags,
                              char* sAnswer, int nAnswerSize, CZubServerRequest** phRequest, int nTimeOut,
                              int nAttempts, int nRetryInterval)
{
    if (!sText)
        return false;
    // Counts the terminator, so an empty text has length 1 and is turned away by Post's test of
    // the first byte instead.
    size_t length = std::strlen(sText) + 1;
    if (length > 0x7FFFFFFF)
        return false;
    return Post(sURLSuffix, sFileName, sText, static_cast<int>(length), nFlags, sAnswer, nAnswerSize, phRequest,
                nTimeOut, nAttempts, nRetryInterval);
}

bool CZubServerPost::Post(const char* sURLSuffix, const char* sFileName, const void* sData, int nLength,
                          uint32_t nFlags, char* sAnswer, int nAnswerSize, CZubServerRequest** phRequest,
                          int nTimeOut, int nAttempts, int nRetryInterval)
{
    // Cleared before any check, so every refusal leaves the caller with a null handle.
    if (phRequest)
        *phRequest = nullptr;
    // The first byte must not be zero, which holds for binary data too. The time-out, attempt
    // count and interval must each be at least 1.
    if (!m_bInitialized || !sURLSuffix || !*sURLSuffix || !sFileName || !*sFileName || !sData || nLength < 1 ||
        *static_cast<const char*>(sData) == '\0' || nTimeOut < 1 || nAttempts < 1 || nRetryInterval < 1)
        return false;
    std::string scheme;
    const char* host = SplitScheme(sURLSuffix, &scheme);
    if (!*host)
        return false;
    char payload[64];
    NetLogPrintf(m_pLogger, "CZubServerPost::Post sURLSuffix=%s sFileName=%s, sData=%s flags=%i\n", sURLSuffix,
                 sFileName, DescribePayload(sData, static_cast<size_t>(nLength), payload, sizeof(payload)),
                 static_cast<int>(nFlags));
    // Encoding happens before the lock is taken, so a large body does not hold up the worker or
    // other callers, and the caller's data is not needed after this call.
    std::vector<char> wire;
    if (!BuildPayload(sData, nLength, nFlags, &wire) || wire.size() > 0x7FFFFFFF)
        return false;

    std::lock_guard<std::mutex> guard(m_Lock);
    // Recycled records come first; a new one is allocated only when the free list is empty.
    CZubServerRequest* request = m_pFree;
    if (request) {
        Unlink(m_pFree, request);
    } else {
        request = new (std::nothrow) CZubServerRequest;
        if (!request)
            return false;
    }
    request->m_pProvider = FindProvider(host, (nFlags & SPF_FIXED_HOST) != 0);
    if (!request->m_pProvider) {
        // The record is in neither list at this point, so it must go to the free list or it would
        // be lost.
        PushFront(m_pFree, request);
        return false;
    }
    request->m_sPath = sFileName;
    request->m_sScheme = scheme;
    request->m_Payload = std::move(wire);
    // A recycled record with the same attempt count keeps its posts and answer buffers; any other
    // count replaces both.
    if (request->m_nPostCount != nAttempts) {
        request->m_pPosts.reset(new CZubHTTPPost[static_cast<size_t>(nAttempts)]);
        request->m_nPostCount = nAttempts;
        request->m_AttemptAnswers.assign(static_cast<size_t>(nAttempts), {});
    }
    // Reset for each request, since a recycled record still carries the marks of its last use. Its
    // leftover ended flags would make the worker skip the new attempts.
    request->m_Verdicts.assign(static_cast<size_t>(nAttempts), kUnchecked);
    request->m_AttemptEnded.assign(static_cast<size_t>(nAttempts), 0);
    request->m_AttemptStarting.assign(static_cast<size_t>(nAttempts), 0);
    request->m_DecodedSizes.assign(static_cast<size_t>(nAttempts), 0);
    // A null m_pAnswer means the caller only wants the state. Otherwise the worker writes here
    // later, so the buffer must live until the request has finished or been cancelled.
    request->m_pAnswer = nAnswerSize > 0 ? sAnswer : nullptr;
    request->m_nAnswerSize = sAnswer ? nAnswerSize : 0;
    request->m_nTimeOut = nTimeOut;
    request->m_nAttempts = nAttempts;
    request->m_nRetryInterval = nRetryInterval;
    request->m_nFlags = nFlags;
    request->m_bHeld = request->m_bCancel = request->m_bBadAnswer = false;
    request->m_nState = SPR_RUNNING;
    request->m_nAttemptsStarted = 0;
    request->m_sCurrentHost.clear();
    request->m_sPreviousHost.clear();
    request->m_nAnswerBytes = 0;
    int64_t now = NetTimeSeconds();
    // The first attempt is due at once, so the worker starts it in its next pass. The deadline
    // covers all attempts together, not each one.
    request->m_nStartTime = request->m_nNextAttemptTime = now;
    request->m_nDeadline = now + nTimeOut;
    PushFront(m_pPending, request);
    if (phRequest) {
        // A held record stays in the pending list after it finishes, so its state and size can be
        // read until ReleaseRequest. Without a handle nobody can ask, and the worker recycles it
        // as soon as it ends.
        request->m_bHeld = true;
        *phRequest = request;
    }
    m_Wake.notify_all();
    return true;
}

// Needs m_Lock held, as Post does, because it searches and extends m_Providers. Requests for the
// same host and kind share one provider and so learn from each other's good and bad hosts.
CZubServerNameProvider* CZubServerPost::FindProvider(const std::string& sName, bool bFixed)
{
    CZubServerNameProvider::Kind kind = bFixed ? CZubServerNameProvider::kFixed : CZubServerNameProvider::kRotating;
    for (auto& provider : m_Providers)
        if (provider->GetKind() == kind && strcasecmp(provider->GetName().c_str(), sName.c_str()) == 0)
            return provider.get();
    std::unique_ptr<CZubServerNameProvider> provider;
    if (bFixed)
        provider = std::make_unique<CZubServerNameFixed>();
    else
        provider = std::make_unique<CZubServerNameRotator>();
    if (!provider->Init(sName.c_str()))
        return nullptr;
    // Inserting moves only the owning pointers, not the providers, so the m_pProvider of earlier
    // requests stays valid. Providers live until Term.
    m_Providers.insert(m_Providers.begin(), std::move(provider));
    return m_Providers.front().get();
}

int CZubServerPost::GetRequestStatus(CZubServerRequest* hRequest)
{
    // Tested before the handle is touched, so a handle kept past Term gives SPR_FREE without
    // reading the deleted record.
    if (!hRequest || !m_bInitialized)
        return SPR_FREE;
    std::lock_guard<std::mutex> guard(m_Lock);
    return hRequest->m_nState;
}

bool CZubServerPost::HasRunningRequests()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // The pending list also holds finished requests that callers have not released, so being
    // listed is not enough.
    for (const CZubServerRequest* r = m_pPending; r; r = r->m_pNext)
        if (r->m_nState == SPR_RUNNING)
            return true;
    return false;
}

int CZubServerPost::GetResponseSize(CZubServerRequest* hRequest)
{
    if (!hRequest || !m_bInitialized)
        return 0;
    std::lock_guard<std::mutex> guard(m_Lock);
    // Counts the bytes copied into the caller's buffer without the terminator; for a buffer of 100
    // it is at most 99 for a plain answer.
    return hRequest->m_nAnswerBytes;
}

bool CZubServerPost::CancelRequest(CZubServerRequest* hRequest)
{
    if (!hRequest || !m_bInitialized)
        return false;
    std::lock_guard<std::mutex> guard(m_Lock);
    // Only leaves a mark. The worker ends the attempts in its next pass, and until then the state
    // still reads SPR_RUNNING.
    hRequest->m_bCancel = true;
    return true;
}

bool CZubServerPost::ReleaseRequest(CZubServerRequest* hRequest)
{
    if (!hRequest || !m_bInitialized)
        return false;
    std::lock_guard<std::mutex> guard(m_Lock);
    // Does not stop a running request; it goes on and is recycled once finished. The handle must
    // not be used from here on, because the record may soon serve another post.
    hRequest->m_bHeld = false;
    return true;
}

void CZubServerPost::ThreadProc()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> guard(m_Lock);
            if (m_bStop)
                break;
        }
        // Must be called without m_Lock: the pass takes it several times itself, and std::mutex
        // cannot be locked twice by one thread.
        DoUpdateThread(false);
        std::unique_lock<std::mutex> guard(m_Lock);
        // Only the stop flag ends the wait early, so Term need not sit out the pause.
        m_Wake.wait_for(guard, std::chrono::milliseconds(kWorkerPollMs), [this] { return m_bStop; });
    }
    // A last pass after the stop turns requests still running into SPR_ENDED and closes their
    // connections on this thread.
    DoUpdateThread(true);
    std::lock_guard<std::mutex> guard(m_Lock);
    m_bFinished = true;
}

// The lock is taken three times: to list the running requests, to step them, and to recycle.
// Pumping, opening and closing run between these without it. The collected pointers stay good
// meanwhile because only this thread unlinks pending requests, and Term deletes them after joining
// it.
void CZubServerPost::DoUpdateThread(bool bStopping)
{
    // Running requests are only changed by this thread once queued, so their
    // attempts can be pumped and judged while callers keep the lock.
    std::vector<CZubServerRequest*> running;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (CZubServerRequest* r = m_pPending; r; r = r->m_pNext)
            if (r->m_nState == SPR_RUNNING)
                running.push_back(r);
    }
    for (CZubServerRequest* request : running)
        PumpAttempts(*request);

    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Collected anew, so a request posted while the others were pumped gets its first attempt
        // in this same pass.
        running.clear();
        int64_t now = NetTimeSeconds();
        for (CZubServerRequest* r = m_pPending; r; r = r->m_pNext) {
            // Noted before the step, because a request that finishes in it still needs
            // OpenAndCloseAttempts once to close its connections.
            bool wasRunning = r->m_nState == SPR_RUNNING;
            StepRequest(*r, now, bStopping);
            if (wasRunning)
                running.push_back(r);
        }
    }
    for (CZubServerRequest* request : running)
        OpenAndCloseAttempts(*request);

    std::lock_guard<std::mutex> guard(m_Lock);
    for (CZubServerRequest* r = m_pPending; r;) {
        // Read before the record moves, since PushFront points m_pNext into the free list.
        CZubServerRequest* next = r->m_pNext;
        // Recycling comes last in the pass, after the attempts of a request that just finished
        // were closed.
        if (r->m_nState != SPR_FREE && r->m_nState != SPR_RUNNING && !r->m_bHeld) {
            Unlink(m_pPending, r);
            ClearRequest(*r);
            PushFront(m_pFree, r);
        }
        r = next;
    }
}

void CZubServerPost::PumpAttempts(CZubServerRequest& request)
{
    for (int k = 0; k < request.m_nAttemptsStarted; ++k) {
        CZubHTTPPost& post = request.m_pPosts[k];
        if (!post.IsInitialized() || request.m_AttemptEnded[k])
            continue;
        // The verdict starts as kUnchecked and is set once, so a completed answer is not judged
        // again on later passes.
        if (post.Update() == ZUBHTTP_STATUS_COMPLETED && request.m_Verdicts[k] == kUnchecked) {
            JudgeAnswer(request, k);
            // The first good answer wins; judging a later one now would
            // descramble it over the winner's bytes in the shared buffer.
            const int verdict = request.m_Verdicts[k];
            if (verdict == ANSWER_PLAIN || verdict == ANSWER_DECODED)
                break;
        }
    }
}

// Judges one finished answer; a scrambled one is descrambled into the
// request's scratch buffer, bounded by the caller's buffer.
void CZubServerPost::JudgeAnswer(CZubServerRequest& request, int nAttempt)
{
    CZubHTTPPost& post = request.m_pPosts[nAttempt];
    const char* answer = request.m_AttemptAnswers[nAttempt].data();
    size_t received = post.GetBytesRead();
    // Sized to the caller's buffer, so the decoder is told no more room than the caller has. The
    // attempts of a request share this one buffer; without a caller buffer it is empty and null is
    // passed below.
    request.m_Decoded.resize(request.m_pAnswer ? static_cast<size_t>(request.m_nAnswerSize) : 0);
    size_t count = 0;
    EAnswerVerdict verdict = JudgeServerAnswer(answer, received, request.m_nFlags, post.GetHttpStatus(),
                                               request.m_pAnswer ? request.m_Decoded.data() : nullptr,
                                               request.m_Decoded.size(), &count);
    request.m_Verdicts[nAttempt] = verdict;
    request.m_DecodedSizes[nAttempt] = count;
    if (verdict == ANSWER_BAD) {
        char prefix[64];
        NetLogPrintf(m_pLogger,
                     "CZubServerPost::DoUpdateThread : Failed response check. sUrl=%s response=%s flags=%i post=%p\n",
                     post.GetHost(), DescribePayload(answer, received, prefix, sizeof(prefix)),
                     static_cast<int>(request.m_nFlags), static_cast<void*>(&post));
    } else if (verdict == ANSWER_DECODE_FAILED) {
        NetLogPrintf(m_pLogger, "CZubServerPost::DoUpdateThread : Decryption failed. sUrl=%s flags=%i post=%p\n",
                     post.GetHost(), static_cast<int>(request.m_nFlags), static_cast<void*>(&post));
    }
}

bool CZubServerPost::IsAttemptAlive(CZubServerRequest& request, int nAttempt)
{
    if (request.m_AttemptStarting[nAttempt])
        return true;
    CZubHTTPPost& post = request.m_pPosts[nAttempt];
    if (!post.IsInitialized() || request.m_AttemptEnded[nAttempt])
        return false;
    uint32_t status = post.GetStatus();
    // A completed answer without a verdict still counts as alive, so the request is not given up
    // before PumpAttempts has judged it.
    return IsZubHTTPInProgress(status) || (status & 0xFFFF0000u) == 0x30000u ||
           (status == ZUBHTTP_STATUS_COMPLETED && request.m_Verdicts[nAttempt] == kUnchecked);
}

// Runs under m_Lock and makes no network calls: it reads the statuses, marks attempts as ended or
// starting, and leaves the opening and closing to OpenAndCloseAttempts.
void CZubServerPost::StepRequest(CZubServerRequest& request, int64_t nNow, bool bStopping)
{
    // On a stop or cancel the answers are not looked at, so nothing more is written to the
    // caller's buffer.
    if (request.m_nState == SPR_RUNNING && !bStopping && !request.m_bCancel) {
        for (int k = 0; k < request.m_nAttemptsStarted; ++k) {
            CZubHTTPPost& post = request.m_pPosts[k];
            if (!post.IsInitialized() || request.m_AttemptEnded[k])
                continue;
            uint32_t status = post.GetStatus();
            int verdict = request.m_Verdicts[k];
            bool good = status == ZUBHTTP_STATUS_COMPLETED && (verdict == ANSWER_PLAIN || verdict == ANSWER_DECODED);
            if (good) {
                if (request.m_pAnswer && verdict == ANSWER_PLAIN) {
                    // Keeps one byte for the terminator: 250 bytes read for a buffer of 100 give
                    // 99 copied and the terminator at index 99.
                    size_t n = std::min<size_t>(post.GetBytesRead(), static_cast<size_t>(request.m_nAnswerSize) - 1);
                    std::memcpy(request.m_pAnswer, request.m_AttemptAnswers[k].data(), n);
                    request.m_pAnswer[n] = '\0';
                    request.m_nAnswerBytes = static_cast<int>(n);
                } else if (request.m_pAnswer) {
                    size_t n = request.m_DecodedSizes[k];
                    std::memcpy(request.m_pAnswer, request.m_Decoded.data(), n);
                    request.m_pAnswer[n] = '\0';
                    request.m_nAnswerBytes = static_cast<int>(n);
                }
                // Set after the copy and under the same lock, so a caller that sees SPR_DONE finds
                // the whole answer and its size in place.
                request.m_nState = SPR_DONE;
                request.m_pProvider->OnSuccess(post.GetHost());
                EndAttempts(request);
                break;
            }
            bool failed = IsZubHTTPFailed(status) || verdict == ANSWER_BAD || verdict == ANSWER_DECODE_FAILED;
            if (failed) {
                // Remembered for the whole request: if no later attempt succeeds, the end state is
                // SPR_BAD_ANSWER even when the last attempt failed in another way.
                if (verdict == ANSWER_BAD || verdict == ANSWER_DECODE_FAILED)
                    request.m_bBadAnswer = true;
                // Tells the shared provider now, so that the attempt started further down, or
                // another request, can already avoid this host.
                request.m_pProvider->OnFailure(post.GetHost());
                EndAttempt(request, k);
            }
        }
    }
    if (request.m_nState != SPR_RUNNING)
        return;
    bool anyAlive = false;
    for (int k = 0; k < request.m_nAttemptsStarted; ++k)
        anyAlive = anyAlive || IsAttemptAlive(request, k);
    // Comes before the test for cancel and deadline, so a request whose attempts are all used up
    // reports how they failed, not SPR_ENDED.
    if (request.m_nAttemptsStarted >= request.m_nAttempts && !anyAlive) {
        // Times are whole seconds. For a request started at 100, running out of attempts at 101 is
        // still "at once"; from 102 on it is SPR_NO_ANSWER.
        request.m_nState = request.m_bBadAnswer ? SPR_BAD_ANSWER
                           : nNow > request.m_nStartTime + 1 ? SPR_NO_ANSWER
                                                             : SPR_NO_ANSWER_AT_ONCE;
        EndAttempts(request);
        return;
    }
    if (bStopping || request.m_bCancel || nNow > request.m_nDeadline) {
        EndAttempts(request);
        request.m_nState = SPR_ENDED;
        return;
    }
    // With nothing left in flight there is no reason to wait out the interval. With a start at 100
    // and an interval of 10, a failure at 103 starts the second attempt at 103 and makes the third
    // due at 113.
    if (!anyAlive)
        request.m_nNextAttemptTime = nNow;
    if (nNow >= request.m_nNextAttemptTime && request.m_nAttemptsStarted < request.m_nAttempts) {
        StartAttempt(request);
        request.m_nNextAttemptTime += request.m_nRetryInterval;
    }
}

// Chooses the attempt's host; the connection opens after the lock.
void CZubServerPost::StartAttempt(CZubServerRequest& request)
{
    // Counted even if no host is found below, so such an attempt is used up and the request still
    // comes to an end.
    int k = request.m_nAttemptsStarted++;
    const char* current = request.m_sCurrentHost.empty() ? nullptr : request.m_sCurrentHost.c_str();
    const char* previous = request.m_sPreviousHost.empty() ? nullptr : request.m_sPreviousHost.c_str();
    const char* host = request.m_pProvider->GetHost(current, previous);
    if (!host)
        return;
    // Copied because the provider returns a pointer into its own strings, which a later call for
    // any request may change.
    std::string chosen = host;
    // The old current host moves down before it is overwritten; GetHost uses the pair to avoid the
    // last two tries.
    request.m_sPreviousHost = request.m_sCurrentHost;
    request.m_sCurrentHost = chosen;
    request.m_Verdicts[static_cast<size_t>(k)] = kUnchecked;
    request.m_AttemptEnded[static_cast<size_t>(k)] = 0;
    request.m_AttemptStarting[static_cast<size_t>(k)] = 1;
}

void CZubServerPost::OpenAndCloseAttempts(CZubServerRequest& request)
{
    // Runs without the lock and covers every post, since EndAttempts marks them all. Ended ones
    // are closed here, and an attempt marked as starting is opened.
    for (int k = 0; k < request.m_nPostCount; ++k) {
        CZubHTTPPost& post = request.m_pPosts[k];
        if (request.m_AttemptEnded[k] && post.IsInitialized())
            post.Term();
        if (!request.m_AttemptStarting[k])
            continue;
        request.m_AttemptStarting[k] = 0;
        size_t size = static_cast<size_t>(request.m_nAnswerSize);
        // A scrambled answer is longer than its text, so it gets twice the caller's size plus 50:
        // 131072 becomes 262194.
        if (!(request.m_nFlags & SPF_PLAIN_RESPONSE))
            size = 2 * size + 50;
        // Keeps a small buffer even when the caller gave none, so that a plain answer can still be
        // received and judged.
        if (size < 16)
            size = 64;
        std::vector<char>& buffer = request.m_AttemptAnswers[static_cast<size_t>(k)];
        if (buffer.size() != size)
            std::vector<char>(size).swap(buffer);
        buffer[0] = '\0';
        post.Term();
        post.m_pLogger = m_pLogger;
        // m_sCurrentHost is the right host here because StepRequest starts at most one attempt per
        // pass. Starting several would need a host kept for each.
        if (post.Init((request.m_sScheme + request.m_sCurrentHost).c_str(), request.m_sPath.c_str(),
                      CZubHTTPPost::kModePolled, request.m_nTimeOut + 1, nullptr) != ZUBHTTP_STATUS_INITIALIZED) {
            // Counts as no longer alive, so the next StepRequest starts another attempt at once
            // or, if none is left, ends the request.
            request.m_AttemptEnded[k] = 1;
            continue;
        }
        // Payload and buffer are members of the request and must stay unchanged while the post
        // runs; ClearRequest frees the payload only after the attempts have been closed.
        post.Post(request.m_Payload.data(), static_cast<int>(request.m_Payload.size()), buffer.data(),
                  static_cast<uint32_t>(buffer.size()));
    }
}

void CZubServerPost::EndAttempt(CZubServerRequest& request, int nAttempt)
{
    // Only sets flags, because this runs under the lock; the connection itself is closed later by
    // OpenAndCloseAttempts.
    request.m_AttemptEnded[nAttempt] = 1;
    request.m_AttemptStarting[nAttempt] = 0;
}

void CZubServerPost::EndAttempts(CZubServerRequest& request)
{
    for (int k = 0; k < request.m_nPostCount; ++k)
        EndAttempt(request, k);
}

void CZubServerPost::ClearRequest(CZubServerRequest& request)
{
    request.m_sPath.clear();
    request.m_sScheme.clear();
    // Swapping with an empty vector gives the memory back, which clear() would not do. The posts
    // and their answer buffers are kept for the next request.
    std::vector<char>().swap(request.m_Payload);
    std::vector<char>().swap(request.m_Decoded);
    request.m_sCurrentHost.clear();
    request.m_sPreviousHost.clear();
    request.m_pAnswer = nullptr;
    request.m_nState = SPR_FREE;
}

void CZubServerPost::PushFront(CZubServerRequest*& pHead, CZubServerRequest* pRequest)
{
    pRequest->m_pPrevious = nullptr;
    pRequest->m_pNext = pHead;
    if (pHead)
        pHead->m_pPrevious = pRequest;
    pHead = pRequest;
}

void CZubServerPost::Unlink(CZubServerRequest*& pHead, CZubServerRequest* pRequest)
{
    // No previous record means this one is the head, so pHead must be the head of the very list
    // that holds it.
    if (pRequest->m_pPrevious)
        pRequest->m_pPrevious->m_pNext = pRequest->m_pNext;
    else
        pHead = pRequest->m_pNext;
    if (pRequest->m_pNext)
        pRequest->m_pNext->m_pPrevious = pRequest->m_pPrevious;
    pRequest->m_pNext = pRequest->m_pPrevious = nullptr;
}

void CZubServerPost::Term()
{
    if (!m_bInitialized)
        return;
    NetLogPrintf(m_pLogger, "CZubServerPost::Term start\n");
    if (m_bWorkerRunning) {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            // Set under the lock so the worker cannot miss it between testing the flag and
            // starting to wait.
            m_bStop = true;
        }
        m_Wake.notify_all();
        // The worker takes its last pass before this returns, so m_Lock must not be held here.
        // Afterwards no other thread touches the lists, and they are emptied without locking.
        m_Worker.join();
        m_bWorkerRunning = false;
    }
    for (auto& provider : m_Providers)
        provider->Term();
    m_Providers.clear();
    for (CZubServerRequest** list : {&m_pPending, &m_pFree}) {
        while (CZubServerRequest* request = *list) {
            Unlink(*list, request);
            // Deletes held requests too, so every handle given out is dead after Term, released or
            // not.
            delete request;
        }
    }
    m_bInitialized = false;
    NetLogPrintf(m_pLogger, "CZubServerPost::Term end\n");
}
