// The leaderboard client: bodies, polling, row lookup and the offline copy.
#include "libs/net/ZubLeaderBoard.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <vector>

#include "libs/net/FormAnswer.h"
#include "libs/net/FormValue.h"
#include "libs/net/Scrambler.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Profile.h"

namespace {

constexpr int kQueryLength = 1024;
constexpr int kMaxNameLength = 256;
// The limit holds for the unescaped value. A value that passes it may still be refused by AddParam
// when its escaped form no longer fits in what is left of the kParamSize buffer.
constexpr int kMaxValueLength = 98304;
// Seconds, as the queue counts them. With 10 seconds between starts, three attempts begin at 0, 10
// and 20 seconds while the earlier ones are still alive, and sooner when none is; the whole
// request ends after 90.
constexpr int kTimeOut = 90;
constexpr int kAttempts = 3;
constexpr int kRetryInterval = 10;

void CopyField(char* out, const char* value)
{
    // Null becomes an empty field, and a value longer than 255 characters is cut to fit with its
    // terminator.
    std::snprintf(out, CZubLeaderBoard::kFieldSize, "%s", value ? value : "");
}

}  // namespace

CZubLeaderBoard::CZubLeaderBoard()
    : m_pGetAnswer(MakeZeroedBuffer(kAnswerSize)),
      m_pParams(MakeZeroedBuffer(kParamSize)),
      m_pOffline(MakeZeroedBuffer(kOfflineSize)),
      m_pPutAnswer(MakeZeroedBuffer(kAnswerSize))
{
}

CZubLeaderBoard::~CZubLeaderBoard()
{
    // Cancels a pending request through m_pQueue, so the queue must still exist when a client with
    // a request in flight is destroyed.
    Term();
}

bool CZubLeaderBoard::Init(CZubServerPost* pQueue, const char* sHost, const char* sPath, const char* sGame,
                           const char* sVersion, const char* sLanguage, const char* sRegion, uint32_t nFlags,
                           const char* sPartnerId, const char* sChannelId)
{
    if (!pQueue || !sHost || !sPath || !sGame || !sVersion)
        return false;
    // A second Init first cancels the old request, while m_pQueue still points to the queue that
    // owns it.
    if (m_bInitialized)
        Term();
    m_pQueue = pQueue;
    CopyField(m_sHost, sHost);
    CopyField(m_sPath, sPath);
    CopyField(m_sGame, sGame);
    CopyField(m_sVersion, sVersion);
    CopyField(m_sLanguage, sLanguage ? sLanguage : "english");
    CopyField(m_sRegion, sRegion ? sRegion : "northamerica");
    CopyField(m_sPartnerId, sPartnerId);
    CopyField(m_sChannelId, sChannelId);
    m_nFlags = nFlags;
    m_hRequest = nullptr;
    ClearParams();
    m_pGetAnswer[0] = m_pPutAnswer[0] = m_pOffline[0] = '\0';
    m_bInitialized = true;
    return true;
}

void CZubLeaderBoard::Term()
{
    if (!m_bInitialized)
        return;
    // Cancel refuses to work once m_bInitialized is false, so the flag is cleared only afterwards.
    Cancel();
    m_bInitialized = false;
}

void CZubLeaderBoard::ClearParams()
{
    m_nParamLength = 0;
    m_pParams[0] = '\0';
}

uint32_t CZubLeaderBoard::QueueFlags() const
{
    // Plain wins when both flags are set: flags of 3 give a plain request and response. With
    // neither flag the result is 0, which the queue's BuildPayload treats as zubenc1.
    if (m_nFlags & ZUBLB_FLAG_PLAIN)
        return SPF_PLAIN_REQUEST | SPF_PLAIN_RESPONSE;
    if (m_nFlags & ZUBLB_FLAG_SIMPBIN)
        return SPF_SIMPBIN;
    return 0;
}

bool CZubLeaderBoard::AppendClientFields(CBoundedText& text) const
{
    return text.AppendValue("version", m_sVersion) && text.AppendValue("region", m_sRegion) &&
           text.AppendValue("language", m_sLanguage);
}

bool CZubLeaderBoard::AppendIds(CBoundedText& text) const
{
    return text.AppendIfSet("partnerid", m_sPartnerId) && text.AppendIfSet("channelid", m_sChannelId);
}

bool CZubLeaderBoard::AddParam(int nIndex, const char* sName, const char* sValue)
{
    // Rows count from 1. The name is written as it stands while the value is escaped, so the name
    // must already be fit for a form key.
    if (!m_bInitialized || nIndex < 1 || !sName || !*sName || std::strlen(sName) > kMaxNameLength || !sValue)
        return false;
    size_t valueLength = std::strlen(sValue);
    if (valueLength > kMaxValueLength)
        return false;
    // Leaves four bytes for each byte of the value plus the terminator, so a value of 10 bytes
    // gets a buffer of 41.
    std::vector<char> escaped(4 * valueLength + 1);
    if (!EscapeFormValue(sValue, escaped.data(), escaped.size()))
        return false;
    // Writing starts on the terminator of the text collected so far and is bounded by the rest of
    // the buffer, so rows join up without a gap.
    CBoundedText text(m_pParams.get() + m_nParamLength, static_cast<size_t>(kParamSize - m_nParamLength));
    // Index 1, name "score" and value "50" add the 12 characters "score[1]=50&". The closing "&"
    // lets the next row, or the tail of PutScores or SaveOffline, follow directly.
    if (!text.Append("%s[%i]=%s&", sName, nIndex, escaped.data())) {
        // A row that did not fit may have been written in part; ending the text at the old length
        // drops it and keeps the earlier rows.
        m_pParams[m_nParamLength] = '\0';
        return false;
    }
    m_nParamLength += static_cast<int>(text.Length());
    return true;
}

bool CZubLeaderBoard::AddParamInt(int nIndex, const char* sName, int nValue)
{
    char value[32];
    std::snprintf(value, sizeof(value), "%i", nValue);
    return AddParam(nIndex, sName, value);
}

bool CZubLeaderBoard::AddParamInt64(int nIndex, const char* sName, int64_t nValue)
{
    char value[32];
    std::snprintf(value, sizeof(value), "%" PRId64, nValue);
    return AddParam(nIndex, sName, value);
}

bool CZubLeaderBoard::AddParamBool(int nIndex, const char* sName, bool bValue)
{
    return AddParam(nIndex, sName, bValue ? "true" : "false");
}

int CZubLeaderBoard::PutScores(const char* sBoard, int nRankIndex, int* pnRank, int nDailyIndex, int* pnDailyRank)
{
    if (!m_bInitialized)
        return ZUBLB_NOT_INITIALIZED;
    // One handle serves gets and puts alike, so a second call is refused until Poll finishes the
    // first or Cancel drops it.
    if (m_hRequest)
        return ZUBLB_BUSY;
    if (!sBoard || !*sBoard)
        return ZUBLB_BAD_ARGUMENTS;
    if (m_nParamLength == 0)
        return ZUBLB_NOTHING_TO_SEND;
    // Poll writes the ranks through these pointers later, so the caller's integers must live until
    // the request is done or cancelled.
    m_nRankIndex = nRankIndex;
    m_pnRank = pnRank;
    m_nDailyIndex = nDailyIndex;
    m_pnDailyRank = pnDailyRank;
    // The tail goes behind the rows without moving m_nParamLength. Until the queue accepts the
    // body, putting a terminator at that length is enough to get the bare rows back for another
    // try.
    CBoundedText text(m_pParams.get() + m_nParamLength, static_cast<size_t>(kParamSize - m_nParamLength));
    if (!text.Append("action=%s&game=%s&board=%s", "addscores", m_sGame, sBoard) || !AppendClientFields(text) ||
        !AppendIds(text)) {
        m_pParams[m_nParamLength] = '\0';
        return ZUBLB_BAD_ARGUMENTS;
    }
    int bodyLength = m_nParamLength + static_cast<int>(text.Length());
    m_pPutAnswer[0] = '\0';
    // Post builds its own payload before it returns, but the worker fills m_pPutAnswer later, so
    // that buffer belongs to the request until it ends.
    if (!m_pQueue->Post(m_sHost, m_sPath, m_pParams.get(), bodyLength, QueueFlags(), m_pPutAnswer.get(),
                        kAnswerSize, &m_hRequest, kTimeOut, kAttempts, kRetryInterval)) {
        m_pParams[m_nParamLength] = '\0';
        m_hRequest = nullptr;
        return ZUBLB_QUEUE_REFUSED;
    }
    m_nParamLength = bodyLength;
    m_bPendingIsGet = false;
    return ZUBLB_STARTED;
}

int CZubLeaderBoard::GetScores(const char* sBoard, int nStart, int nEnd, int* pnRank, int nRankIndex,
                               const void* pBody, int nBodyLength, int* pnDailyRank, int nDailyIndex)
{
    if (!m_bInitialized)
        return ZUBLB_NOT_INITIALIZED;
    // A start of 0 is refused, but a negative one passes as long as the end is not below it: -5 to
    // 5 is accepted, 5 to 4 is not.
    if (!sBoard || !*sBoard || nStart == 0 || nEnd < nStart)
        return ZUBLB_BAD_ARGUMENTS;
    if (m_hRequest)
        return ZUBLB_BUSY;
    m_nRankIndex = nRankIndex;
    m_pnRank = pnRank;
    m_nDailyIndex = nDailyIndex;
    m_pnDailyRank = pnDailyRank;
    // Emptied before the request starts, so GetValue cannot return rows of an earlier answer while
    // this one is pending.
    m_pGetAnswer[0] = '\0';
    char query[kQueryLength];
    CBoundedText text(query, sizeof(query));
    if (!text.Append("action=getscores&board=%s&game=%s", sBoard, m_sGame) || !AppendClientFields(text) ||
        !text.Append("&start=%i&end=%i", nStart, nEnd) || !AppendIds(text))
        return ZUBLB_BAD_ARGUMENTS;
    // A caller's body is sent in place of the query text built above. Either way the queue has
    // made its payload on return, so the query may live on the stack.
    bool queued = (pBody && nBodyLength > 0)
                      ? m_pQueue->Post(m_sHost, m_sPath, pBody, nBodyLength, QueueFlags(), m_pGetAnswer.get(),
                                       kAnswerSize, &m_hRequest, kTimeOut, kAttempts, kRetryInterval)
                      : m_pQueue->PostText(m_sHost, m_sPath, query, QueueFlags(), m_pGetAnswer.get(), kAnswerSize,
                                           &m_hRequest, kTimeOut, kAttempts, kRetryInterval);
    if (!queued) {
        m_hRequest = nullptr;
        return ZUBLB_QUEUE_REFUSED;
    }
    m_bPendingIsGet = true;
    return ZUBLB_STARTED;
}

void CZubLeaderBoard::ReadRank(const char* sAnswer, const char* sName, int nIndex, int* pnOut)
{
    // Index 0 or a null pointer means the caller does not want this rank. Otherwise the present
    // value of *pnOut is passed as the default for a key that is missing.
    if (nIndex == 0 || !pnOut)
        return;
    // -1 asks for the plain key.
    *pnOut = CFormAnswer(sAnswer).GetInt(nIndex > 0 ? nIndex : 0, sName, *pnOut);
}

int CZubLeaderBoard::Poll()
{
    if (!m_bInitialized)
        return ZUBLB_NOT_INITIALIZED;
    if (!m_hRequest)
        return ZUBLB_NOTHING_PENDING;
    int state = m_pQueue->GetRequestStatus(m_hRequest);
    // These states reach the caller unconverted. The handle is kept, also after a failure, so new
    // calls get ZUBLB_BUSY until Cancel releases it.
    if (state == SPR_RUNNING || state == SPR_ENDED || state == SPR_NO_ANSWER || state == SPR_NO_ANSWER_AT_ONCE)
        return state;
    if (state != SPR_DONE)
        return ZUBLB_FAILED;
    char* answer = m_bPendingIsGet ? m_pGetAnswer.get() : m_pPutAnswer.get();
    // An answer that filled the whole buffer was cut: its last row or rank
    // cannot be trusted, so none of it is read.
    if (m_pQueue->GetResponseSize(m_hRequest) >= kAnswerSize - 1) {
        // With the text emptied, later GetValue calls cannot pick up rows of the cut answer. The
        // limit here is 131071 bytes, all that fits beside the terminator.
        answer[0] = '\0';
        return ZUBLB_FAILED;
    }
    ReadRank(answer, "rank", m_nRankIndex, m_pnRank);
    ReadRank(answer, "dailyrank", m_nDailyIndex, m_pnDailyRank);
    // Comes after the last question about the request: once released, the worker may recycle the
    // record for another post, and the handle must not be used again.
    m_pQueue->ReleaseRequest(m_hRequest);
    m_hRequest = nullptr;
    // Reached after a get as well as a put, so collected rows last only until the next answer that
    // succeeds.
    ClearParams();
    return ZUBLB_DONE;
}

int CZubLeaderBoard::Cancel()
{
    if (!m_bInitialized)
        return ZUBLB_NOT_INITIALIZED;
    if (!m_hRequest)
        return ZUBLB_NOTHING_PENDING;
    // Once the cancel flag is set, the worker's StepRequest copies nothing more into the answer
    // buffer, so a new request may use it. Releasing then lets the worker recycle the record.
    m_pQueue->CancelRequest(m_hRequest);
    m_pQueue->ReleaseRequest(m_hRequest);
    m_hRequest = nullptr;
    return ZUBLB_CANCELLED;
}

bool CZubLeaderBoard::GetValue(int nIndex, const char* sName, char* sOut, int nOutSize)
{
    if (!m_bInitialized || nIndex < 1 || nOutSize < 1)
        return false;
    return CFormAnswer(m_pGetAnswer.get()).GetText(nIndex, sName, sOut, static_cast<size_t>(nOutSize));
}

int CZubLeaderBoard::GetValueInt(int nIndex, const char* sName, int nDefault)
{
    // Before Init the result is 0, not nDefault; the default serves an index below 1 or a key the
    // answer lacks.
    if (!m_bInitialized)
        return 0;
    return nIndex < 1 ? nDefault : CFormAnswer(m_pGetAnswer.get()).GetInt(nIndex, sName, nDefault);
}

int64_t CZubLeaderBoard::GetValueInt64(int nIndex, const char* sName, int64_t nDefault)
{
    if (!m_bInitialized)
        return 0;
    return nIndex < 1 ? nDefault : CFormAnswer(m_pGetAnswer.get()).GetInt64(nIndex, sName, nDefault);
}

bool CZubLeaderBoard::GetValueBool(int nIndex, const char* sName, bool bDefault)
{
    if (!m_bInitialized)
        return false;
    return nIndex < 1 ? bDefault : CFormAnswer(m_pGetAnswer.get()).GetBool(nIndex, sName, bDefault);
}

bool CZubLeaderBoard::SaveOffline(const char* sBoard, const char* sIniFile, const char* sSection)
{
    if (!m_bInitialized || !sBoard || !sIniFile || !sSection)
        return false;
    // Builds the tail without an action field. The chain stops at the first part that does not
    // fit, so the encoder only sees a complete text.
    CBoundedText text(m_pParams.get() + m_nParamLength, static_cast<size_t>(kParamSize - m_nParamLength));
    bool built = text.Append("game=%s&board=%s", m_sGame, sBoard) && AppendClientFields(text) && AppendIds(text) &&
                 EncodeZubEnc1Request(m_pParams.get(), m_pOffline.get(), kOfflineSize, 0);
    // The rows stay for the next save; the tail is not kept.
    m_pParams[m_nParamLength] = '\0';
    // The board name is the key within the section, so each board keeps one copy and a new save
    // replaces it. When building failed nothing is written and the old entry stays.
    return built && WritePrivateProfileStringA(sSection, sBoard, m_pOffline.get(), sIniFile);
}

bool CZubLeaderBoard::LoadOffline(const char* sKey, const char* sIniFile, const char* sSection)
{
    if (!m_bInitialized || !sKey || !sIniFile || !sSection)
        return false;
    m_pOffline[0] = '\0';
    m_pGetAnswer[0] = '\0';
    // The call returns the number of characters read, so a missing key and an empty value both end
    // here.
    if (GetPrivateProfileStringA(sSection, sKey, "", m_pOffline.get(), kOfflineSize, sIniFile) == 0)
        return false;
    if (!DecodeZubEnc1Response(m_pOffline.get(), m_pGetAnswer.get(), kAnswerSize, 0)) {
        // A failed decode may have left partial text, which GetValue would otherwise read as rows.
        m_pGetAnswer[0] = '\0';
        return false;
    }
    return true;
}
