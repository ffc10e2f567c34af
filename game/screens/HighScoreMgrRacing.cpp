// The racing table and the sending of a finished race.
#include "game/screens/HighScoreMgrRacing.h"

#include <algorithm>

#include "libs/core/LogFile.h"
#include "libs/net/FormAnswer.h"
#include "libs/net/NetSettings.h"
#include "libs/net/ZubLeaderBoard.h"

// Fetches the racing board into a table, and sends a finished race along with the same request
// when one is waiting. BeginGetEntriesFromServer decides whether a race goes with the get, Update
// polls until the client ends, and the end step refills the rows and, on success, marks a sent
// race delivered and stores its ranks. The race lives in an SRaceResult that the table reaches
// through a pointer; a length of 0 there means nothing to send.
void SRaceResult::Clear()
{
    m_nLength = 0;
    m_bWaiting = false;
    m_nRank = m_nDailyRank = 0;
}

CHighScoreMgrRacing::CHighScoreMgrRacing()
{
    Reset();
}

CHighScoreMgrRacing::~CHighScoreMgrRacing()
{
    Term();
}

bool CHighScoreMgrRacing::Init(CZubServerPost* pQueue, const SScoreServerSettings& settings, const char* sBoard,
                               int nCapacity)
{
    Term();
    m_pClient = std::make_unique<CZubLeaderBoard>();
    if (!m_pClient->Init(pQueue, GetNetServer(NET_SERVICE_RACING), GetNetServicePath(NET_SERVICE_RACING), "tl",
                         settings.m_sVersion.c_str(), settings.m_sLanguage.c_str(), settings.m_sRegion.c_str(),
                         ZUBLB_FLAG_SIMPBIN, settings.m_sPartnerId.c_str(), settings.m_sChannelId.c_str())) {
        m_pClient.reset();
        return false;
    }
    m_nCount = 0;
    m_nCapacity = std::clamp(nCapacity, 0, kMaxRows);
    m_sBoard = sBoard ? sBoard : "";
    return true;
}

// The race result is left alone, so a waiting race outlives the client.
void CHighScoreMgrRacing::Term()
{
    Clear();
    m_pClient.reset();
    m_bGetBusy = m_bSendingRace = false;
}

void CHighScoreMgrRacing::Reset()
{
    Term();
    m_nCapacity = kMaxRows;
    m_sBoard.clear();
    m_nPosition = 0;
}

void CHighScoreMgrRacing::Clear()
{
    for (auto& row : m_aRows)
        row.Clear();
    m_nCount = 0;
}

// Rows stay in the order they arrive. Row i carries one player of each ranking, so sorting by one
// half would put the other out of order.
bool CHighScoreMgrRacing::AddEntry(const CRacingScoreEntry& row)
{
    if (m_nCount >= m_nCapacity || !m_aRows[static_cast<size_t>(m_nCount)].Set(row))
        return false;
    ++m_nCount;
    return true;
}

bool CHighScoreMgrRacing::BeginGetEntriesFromServer()
{
    if (m_bGetBusy || !m_pClient)
        return false;
    LogPrintf("CHighScoreMgrRacing::BeginGetEntriesFromServer : m_sBoard = %s\n", m_sBoard.c_str());
    // Remembered until the get ends, because only a get that carried the race may mark it
    // delivered.
    m_bSendingRace = m_pRaceResult && m_pRaceResult->m_nLength > 0;
    m_nRank = m_nDailyRank = 0;
    int result = m_bSendingRace
                     ? m_pClient->GetScores(m_sBoard.c_str(), 1, kBoardRows, &m_nRank, -1, m_pRaceResult->m_aBody.data(),
                                            m_pRaceResult->m_nLength, &m_nDailyRank, -1)
                     : m_pClient->GetScores(m_sBoard.c_str(), 1, kBoardRows, nullptr, 0, nullptr, 0, nullptr, 0);
    if (result != ZUBLB_STARTED) {
        LogPrintf("CHighScoreMgrRacing::BeginGetEntriesFromServer : BeginGetFromServer failed!\n");
        m_bSendingRace = false;
        return false;
    }
    m_bGetBusy = true;
    return true;
}

void CHighScoreMgrRacing::EndGetEntriesFromServer(bool bDone)
{
    LogPrintf("CHighScoreMgrRacing::EndGetEntriesFromServer : m_sBoard = %s\n", m_sBoard.c_str());
    m_bGetBusy = false;
    NoteServerAnswer(bDone);
    // The old rows go before the result is looked at, so a failed get leaves an empty table.
    Clear();
    bool sentRace = m_bSendingRace;
    m_bSendingRace = false;
    if (!bDone) {
        // The race stays waiting, so a later get can still deliver it.
        m_pClient->Cancel();
        return;
    }
    if (sentRace) {
        // Delivered: it is never sent twice.
        m_pRaceResult->m_nLength = 0;
        m_pRaceResult->m_bWaiting = false;
        // Negative ranks are raised to 0: an answer of -1 is stored as 0, while 7 stays 7.
        m_pRaceResult->m_nRank = std::max(m_nRank, 0);
        m_pRaceResult->m_nDailyRank = std::max(m_nDailyRank, 0);
    }
    CFormAnswer answer(m_pClient->GetAnswer());
    // A row that fails its checks is skipped and the next good one takes its slot, so a table
    // index can lag behind the answer's row number.
    for (int i = 1; i <= m_nCapacity; ++i) {
        CRacingScoreEntry row;
        if (ReadRacingRow(answer, i, &row))
            AddEntry(row);
    }
}

int CHighScoreMgrRacing::Update()
{
    if (!m_bGetBusy)
        return SCORES_IDLE;
    int result = m_pClient->Poll();
    if (result == ZUBLB_STARTED)
        return SCORES_BUSY;
    EndGetEntriesFromServer(result == ZUBLB_DONE);
    return result == ZUBLB_DONE || result == ZUBLB_NOTHING_PENDING ? SCORES_DONE : SCORES_FAILED;
}

// The race keeps its length, so the next get started with it sends it again.
void CHighScoreMgrRacing::Cancel()
{
    if (m_pClient)
        m_pClient->Cancel();
    m_bGetBusy = m_bSendingRace = false;
}
