// The score-name box's posting sequence and the merge of the new row.
#include "game/screens/ScorePosting.h"

#include <cstring>

#include "game/screens/HighScoreMgr.h"
#include "game/screens/ScoreTables.h"

// Runs four score managers through one sequence, paced by Begin and repeated calls to Update, and
// puts the new row into the fetched boards. The managers are held in EScoreRequest order, so the
// same index picks a manager, its status and its due time. Update polls the managers, starts at
// most one request per call and turns the statuses into one result. The merge functions work apart
// from the sequence, on boards that are already filled.
CScorePosting::CScorePosting(CHighScoreMgrBase* pLocal, CHighScoreMgrBase* pDaily, CHighScoreMgrBase* pAllTime,
                             CHighScoreMgrBase* pRacing)
    : m_apManagers{pLocal, pDaily, pAllTime, pRacing}
{
}

void CScorePosting::Begin(uint64_t nNowMs)
{
    m_bRunning = true;
    m_nStartMs = nNowMs;
    m_nNextRequest = 0;
}

bool CScorePosting::IsDue(int nRequest, const int (&anStatus)[REQUEST_COUNT], uint64_t nNowMs) const
{
    if (nRequest == 0)
        return true;
    // The clock is measured from Begin, not from the previous start: with Begin at 1000, request 1
    // is due at 1333 and request 3 at 1999, even if the ones before still run.
    const int before = anStatus[nRequest - 1];
    return before == SCORES_DONE || before == SCORES_IDLE ||
           nNowMs >= m_nStartMs + kRequestSpacingMs * static_cast<uint64_t>(nRequest);
}

bool CScorePosting::Start(int nRequest)
{
    CHighScoreMgrBase* manager = m_apManagers[nRequest];
    return nRequest == REQUEST_PUT_LOCAL ? manager->BeginPutEntriesToServer() : manager->BeginGetEntriesFromServer();
}

EPostingResult CScorePosting::Update(uint64_t nNowMs)
{
    if (!m_bRunning)
        return POSTING_DONE;
    int status[REQUEST_COUNT];
    for (int i = 0; i < REQUEST_COUNT; ++i)
        status[i] = m_apManagers[i]->Update();
    // Requests not started yet count as busy.
    for (int i = m_nNextRequest; i < REQUEST_COUNT; ++i)
        status[i] = SCORES_BUSY;
    if (m_nNextRequest < REQUEST_COUNT && IsDue(m_nNextRequest, status, nNowMs)) {
        // A declined start counts as a failure at once, so the same call cancels everything.
        status[m_nNextRequest] = Start(m_nNextRequest) ? SCORES_BUSY : SCORES_FAILED;
        ++m_nNextRequest;
    }
    bool busy = false, failed = false;
    for (int value : status) {
        busy |= value == SCORES_BUSY;
        failed |= value == SCORES_FAILED;
    }
    // A failure outweighs requests that are still busy.
    if (busy && !failed)
        return POSTING_RUNNING;
    // Clearing the flag means POSTING_FAILED is returned once; later calls return POSTING_DONE
    // until Begin runs again.
    m_bRunning = false;
    if (!failed)
        return POSTING_DONE;
    Cancel();
    return POSTING_FAILED;
}

void CScorePosting::Cancel()
{
    for (CHighScoreMgrBase* manager : m_apManagers)
        manager->Cancel();
    m_bRunning = false;
}

bool MergeNewRow(CHighScoreMgr& board, const CHighScoreEntry* pRow, int nRank)
{
    if (!pRow || nRank < 1 || nRank > CHighScoreMgr::kBoardRows)
        return false;
    // Only the row at the reported rank is compared, so rank 3 looks at index 2; an equal row
    // elsewhere does not stop the add.
    if (nRank <= board.GetCount()) {
        const CHighScoreEntry& there = board.GetEntry(nRank - 1);
        if (there.score == pRow->score && there.level == pRow->level &&
            there.averagewordlength == pRow->averagewordlength && std::strcmp(there.name, pRow->name) == 0)
            return false;
    }
    return board.AddEntryCopy(*pRow);
}

void MergeLastPostedGame(const SLastPostedGame& game, CHighScoreMgr& daily, CHighScoreMgr& allTime)
{
    MergeNewRow(daily, game.m_pEntry, game.m_Ranks.m_nDaily);
    MergeNewRow(allTime, game.m_pEntry, game.m_Ranks.m_nAllTime);
}
