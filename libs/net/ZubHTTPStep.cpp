// The steps of one HTTP request over the asynchronous internet handles.
#include "libs/net/ZubHTTPStep.h"

#include "libs/net/ZubHTTPPost.h"
#include "libs/net/ZubStatusContext.h"

namespace {
// Carries a request through open, connect, request creation, send, body write, end and read, one
// step being current at a time. Advance calls the next step's Begin; when the internet call made
// there succeeds at once, Begin advances again, so several steps can pass within one Poll. A
// pending call sets a waiting status, and later Polls look for its end. A failure puts an error
// code in the owner's m_nStatus without advancing, and the owner then stops polling.
bool IsPending() { return InternetGetLastErrorCode() == ERROR_IO_PENDING; }
}

CZubHTTPStepList::CZubHTTPStepList(CZubHTTPPost* pOwner) : m_pOwner(pOwner)
{
    CZubHTTPPost& post = *pOwner;
    // The array order is the order of execution.
    m_apSteps[0] = new CZubHTTPStepOpen(*this, post);
    m_apSteps[1] = new CZubHTTPStepConnect(*this, post);
    m_apSteps[2] = new CZubHTTPStepOpenRequest(*this, post);
    m_apSteps[3] = new CZubHTTPStepSendRequest(*this, post);
    m_apSteps[4] = new CZubHTTPStepWrite(*this, post);
    m_apSteps[5] = new CZubHTTPStepEndRequest(*this, post);
    m_apSteps[6] = new CZubHTTPStepRead(*this, post);
}

CZubHTTPStepList::~CZubHTTPStepList()
{
    for (CZubHTTPStep* step : m_apSteps)
        delete step;
}

void CZubHTTPStepList::Advance()
{
    if (m_nCurrent >= 0 && m_nCurrent < kCount)
        m_apSteps[m_nCurrent]->End();
    // The index moves before Begin runs because Begin may call Advance itself; the nested call
    // must already see the new step as current.
    ++m_nCurrent;
    if (m_nCurrent < kCount)
        m_apSteps[m_nCurrent]->Begin();
}

void CZubHTTPStepList::Poll()
{
    // A negative index means that no step has begun, so the first Poll after a Post starts the
    // open step.
    if (m_nCurrent < 0) {
        Advance();
        return;
    }
    if (m_nCurrent < kCount)
        m_apSteps[m_nCurrent]->Poll();
}

void CZubHTTPStepOpen::Begin()
{
    // A session left by an earlier Post on the same object is closed here, as the end of a request
    // closes only the connection and request handles.
    if (m_Post.m_hInternet)
        InternetCloseHandle(m_Post.m_hInternet);
    m_Post.m_hInternet = InternetOpenA("ZUB", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_ASYNC);
    if (!m_Post.m_hInternet) {
        m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_NO_INTERNET;
        return;
    }
    // The callback has to be in place before the connect step, whose pending result is learned
    // from a notice.
    m_Post.m_pPreviousCallback = InternetSetStatusCallback(m_Post.m_hInternet, HTTPStatusCallback);
    if (m_Post.m_pPreviousCallback == InternetInvalidStatusCallback()) {
        InternetCloseHandle(m_Post.m_hInternet);
        m_Post.m_hInternet = nullptr;
        m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_STATUS_CALLBACK_FAILED;
        return;
    }
    m_List.Advance();
}

void CZubHTTPStepConnect::Begin()
{
    // Set before the call, because Advance below may run later steps that store their own status,
    // which a later assignment would overwrite.
    m_Post.m_nStatus = ZUBHTTP_STATUS_WAITING_OPEN;
    // Old notices are cleared before the call and not after it, since the new notice can arrive
    // before the call returns.
    m_Post.m_pConnectContext->Clear();
    m_Post.m_hConnect = InternetConnectA(m_Post.m_hInternet, m_Post.m_sUrl, m_Post.m_nPort, nullptr, nullptr,
                                         INTERNET_SERVICE_HTTP, m_Post.m_bSecure ? INTERNET_FLAG_SECURE : 0,
                                         reinterpret_cast<DWORD_PTR>(m_Post.m_pConnectContext));
    if (m_Post.m_hConnect)
        m_List.Advance();
    else if (!IsPending())
        m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_NO_INTERNET;
}

void CZubHTTPStepConnect::Poll()
{
    // The pending connect delivers its handle as the notice's result value. Until the notice is
    // there the status stays at waiting; a zero result means the connect failed.
    CZubStatusContext::SNotices notices = m_Post.m_pConnectContext->Read();
    if (notices.m_nHandleCreated == 0)
        return;
    m_Post.m_hConnect = reinterpret_cast<HINTERNET>(notices.m_nResult);
    if (m_Post.m_hConnect)
        m_List.Advance();
    else
        m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_OPEN_FAILED;
}

void CZubHTTPStepOpenRequest::Begin()
{
    m_Post.m_pRequestContext->Clear();
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | (m_Post.m_bSecure ? INTERNET_FLAG_SECURE : 0);
    m_Post.m_hRequest = HttpOpenRequestA(m_Post.m_hConnect, m_Post.m_sVerb, m_Post.m_sFile, nullptr, nullptr,
                                         m_Post.m_aAcceptTypes, flags,
                                         reinterpret_cast<DWORD_PTR>(m_Post.m_pRequestContext));
    // Stored after the call but still ahead of Advance, so that the status of a later step is not
    // overwritten.
    m_Post.m_nStatus = ZUBHTTP_STATUS_WAITING_CREATE;
    if (m_Post.m_hRequest) {
        m_List.Advance();
    } else if (!IsPending()) {
        m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_CREATE_FAILED;
        // The connection is already open at this point and must be closed along with the failed
        // request.
        m_Post.CloseRequestHandles();
    }
}

void CZubHTTPStepOpenRequest::Poll()
{
    CZubStatusContext::SNotices notices = m_Post.m_pRequestContext->Read();
    if (notices.m_nHandleCreated == 0)
        return;
    m_Post.m_hRequest = reinterpret_cast<HINTERNET>(notices.m_nResult);
    if (m_Post.m_hRequest) {
        m_List.Advance();
    } else {
        m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_CREATE_FAILED;
        m_Post.CloseRequestHandles();
    }
}

// false while the request-complete notice has not arrived, else whether it
// reports success.
static bool RequestCompleted(CZubStatusContext* context, bool* pSucceeded)
{
    CZubStatusContext::SNotices notices = context->Read();
    if (notices.m_nRequestComplete == 0)
        return false;
    *pSucceeded = notices.m_nResult != 0;
    return true;
}

// Common ending of the send, write and end calls. It must directly follow the call, because
// IsPending reads the last error, which another internet call could replace. On success no status
// is set here; the next step sets its own.
void CZubHTTPStep::AfterCall(bool bSucceeded, unsigned nWaitStatus, unsigned nFailStatus)
{
    if (bSucceeded) {
        m_List.Advance();
    } else if (IsPending()) {
        m_Post.m_nStatus = nWaitStatus;
    } else {
        m_Post.m_nStatus = nFailStatus;
        m_Post.CloseRequestHandles();
    }
}

// Counterpart of AfterCall for a call that was pending: no notice yet changes nothing, success
// advances, and failure closes both handles.
void CZubHTTPStep::PollCompletion(unsigned nFailStatus)
{
    bool succeeded = false;
    if (!RequestCompleted(m_Post.m_pRequestContext, &succeeded))
        return;
    if (succeeded) {
        m_List.Advance();
    } else {
        m_Post.m_nStatus = nFailStatus;
        m_Post.CloseRequestHandles();
    }
}

void CZubHTTPStepSendRequest::Begin()
{
    INTERNET_BUFFERSA& buffers = m_Post.m_SendBuffers;
    // The structure is a member, not a local, so it outlives Begin while the send is pending.
    buffers = INTERNET_BUFFERSA{};
    buffers.dwStructSize = sizeof(INTERNET_BUFFERSA);
    buffers.lpcszHeader = m_Post.m_sHeader;
    buffers.dwHeadersLength = static_cast<DWORD>(std::char_traits<char>::length(m_Post.m_sHeader));
    buffers.dwHeadersTotal = buffers.dwHeadersLength;
    // Announces the body length only; the bytes themselves go out in the write step. A request
    // without a body announces 0.
    buffers.dwBufferTotal = static_cast<DWORD>(m_Post.m_nDataLength > 0 ? m_Post.m_nDataLength : 0);
    m_Post.m_pRequestContext->Clear();
    bool sent = HttpSendRequestExA(m_Post.m_hRequest, &buffers, nullptr, 0,
                                   reinterpret_cast<DWORD_PTR>(m_Post.m_pRequestContext));
    AfterCall(sent, ZUBHTTP_STATUS_WAITING_SEND_REQUEST, ZUBHTTP_STATUS_ERROR_SEND_REQUEST_FAILED);
}

void CZubHTTPStepSendRequest::Poll()
{
    PollCompletion(ZUBHTTP_STATUS_ERROR_SEND_REQUEST_FAILED);
}

void CZubHTTPStepWrite::Begin()
{
    m_Post.m_nBytesWritten = 0;
    // With no body there is nothing to wait for, so the request goes straight on to its end step.
    if (m_Post.m_nDataLength <= 0) {
        m_List.Advance();
        return;
    }
    m_Post.m_pRequestContext->Clear();
    DWORD written = 0;
    bool ok = InternetWriteFile(m_Post.m_hRequest, m_Post.m_pData, static_cast<DWORD>(m_Post.m_nDataLength), &written);
    m_Post.m_nBytesWritten = written;
    // Writing has no waiting code of its own and shares the one for sending; only the failure code
    // differs.
    AfterCall(ok, ZUBHTTP_STATUS_WAITING_SEND_REQUEST, ZUBHTTP_STATUS_ERROR_WRITE_FILE_FAILED);
}

void CZubHTTPStepWrite::Poll()
{
    PollCompletion(ZUBHTTP_STATUS_ERROR_WRITE_FILE_FAILED);
}

void CZubHTTPStepEndRequest::Begin()
{
    m_Post.m_pRequestContext->Clear();
    bool ended = HttpEndRequestA(m_Post.m_hRequest, nullptr, HSR_INITIATE,
                                 reinterpret_cast<DWORD_PTR>(m_Post.m_pRequestContext));
    AfterCall(ended, ZUBHTTP_STATUS_WAITING_END_REQUEST, ZUBHTTP_STATUS_ERROR_END_REQUEST_FAILED);
}

void CZubHTTPStepEndRequest::Poll()
{
    PollCompletion(ZUBHTTP_STATUS_ERROR_END_REQUEST_FAILED);
}

// Issues no read yet. It resets the state, and the next Poll makes the first read.
void CZubHTTPStepRead::Begin()
{
    m_Post.m_nBytesRead = 0;
    m_Post.m_nStatus = ZUBHTTP_STATUS_WAITING_READ_FILE;
    m_bReadPending = false;
    m_bCheckingForMore = false;
}

void CZubHTTPStepRead::Poll()
{
    // This state comes first because the buffer is already full and no further read may be
    // started.
    if (m_bCheckingForMore) {
        CheckForMore();
        return;
    }
    if (m_bReadPending) {
        bool succeeded = false;
        if (!RequestCompleted(m_Post.m_pRequestContext, &succeeded))
            return;
        if (!succeeded) {
            m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_READ_FILE_FAILED;
            m_Post.CloseRequestHandles();
            return;
        }
        m_bReadPending = false;
        // For a read that was pending, the length is found in the member structure once the notice
        // has arrived. The next Poll then continues with a new read.
        ReadCompleted(m_Post.m_ReadBuffers.dwBufferLength);
        return;
    }
    // Reads until the answer ends or the buffer (less its NUL) is full.
    for (;;) {
        // Post guarantees a size of at least 1, and no read asks for more than the room left, so
        // this cannot wrap. With a buffer of 100 and 60 bytes read, 39 remain and the last byte is
        // kept for the NUL. A buffer of 1 has no room from the start.
        uint32_t room = m_Post.m_nResponseSize - 1 - m_Post.m_nBytesRead;
        if (room == 0) {
            m_bCheckingForMore = true;
            CheckForMore();
            return;
        }
        m_Post.m_pRequestContext->Clear();
        INTERNET_BUFFERSA& buffers = m_Post.m_ReadBuffers;
        buffers = INTERNET_BUFFERSA{};
        buffers.dwStructSize = sizeof(INTERNET_BUFFERSA);
        // Each read appends directly to the caller's buffer, behind the bytes already there.
        buffers.lpvBuffer = m_Post.m_pResponse + m_Post.m_nBytesRead;
        buffers.dwBufferLength = room;
        if (!InternetReadFileExA(m_Post.m_hRequest, &buffers, 0,
                                 reinterpret_cast<DWORD_PTR>(m_Post.m_pRequestContext))) {
            if (IsPending()) {
                m_bReadPending = true;
            } else {
                m_Post.m_nStatus = ZUBHTTP_STATUS_ERROR_READ_FILE_FAILED;
                m_Post.CloseRequestHandles();
            }
            return;
        }
        // A successful read of zero bytes marks the end of the answer.
        if (buffers.dwBufferLength == 0) {
            Finish(false);
            return;
        }
        m_Post.m_nBytesRead += buffers.dwBufferLength;
    }
}

void CZubHTTPStepRead::ReadCompleted(unsigned long nLength)
{
    m_Post.m_nBytesRead += static_cast<uint32_t>(nLength);
    if (nLength == 0)
        Finish(false);
    else if (m_Post.m_nBytesRead >= m_Post.m_nResponseSize - 1) {
        // Remembered so that later Polls repeat the question if the first one is left pending.
        m_bCheckingForMore = true;
        CheckForMore();
    }
}

// With the buffer full: waits until it is known whether more would have
// come, so that a cut answer is told from one that fit exactly.
void CZubHTTPStepRead::CheckForMore()
{
    DWORD available = 0;
    if (InternetQueryDataAvailable(m_Post.m_hRequest, &available, 0, 0)) {
        Finish(available > 0);
        return;
    }
    // While pending, the flag stays set and the next Poll asks again. Any other failure counts as
    // cut, since the answer cannot be shown to be whole.
    if (!IsPending())
        Finish(true);
}

void CZubHTTPStepRead::Finish(bool bTruncated)
{
    DWORD status = 0;
    DWORD length = sizeof(status);
    // Has to come before the handles are closed. If the query fails, the HTTP status stays at the
    // 0 set by Post, and IsCompleteDownload is then false.
    if (HttpQueryInfoA(m_Post.m_hRequest, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                       nullptr))
        m_Post.m_nHttpStatus = status;
    m_Post.m_bTruncated = bTruncated;
    m_bCheckingForMore = false;
    m_Post.CloseRequestHandles();
    m_Post.m_pResponse[m_Post.m_nBytesRead] = '\0';
    // Completed means that an answer was read, whatever its HTTP status: a 404 page ends here too.
    m_Post.m_nStatus = ZUBHTTP_STATUS_COMPLETED;
}
