// The posting sequence of the score-name box: the local table's rows put to
// the world boards, then the daily, all-time and racing boards fetched,
// each request started when the one before it ended or, at the latest,
// 333 ms after the one before it was due; then the new row merged into the
// fetched boards at the ranks the put reported.
#pragma once
#include <cstdint>

#include "game/screens/HighScoreMgrBase.h"

class CHighScoreMgr;
struct CHighScoreEntry;
struct SLastPostedGame;

enum EScoreRequest { REQUEST_PUT_LOCAL, REQUEST_GET_DAILY, REQUEST_GET_ALLTIME, REQUEST_GET_RACING, REQUEST_COUNT };

enum EPostingResult { POSTING_RUNNING, POSTING_DONE, POSTING_FAILED };

class CScorePosting {
public:
    static constexpr uint64_t kRequestSpacingMs = 333;

    // The four managers in request order; none may be null.
    CScorePosting(CHighScoreMgrBase* pLocal, CHighScoreMgrBase* pDaily, CHighScoreMgrBase* pAllTime,
                  CHighScoreMgrBase* pRacing);
    void Begin(uint64_t nNowMs);
    // Once a frame while running: starts due requests and polls them. A
    // request declined or failed ends the sequence (every request cancelled).
    EPostingResult Update(uint64_t nNowMs);
    // Every manager cancelled; the sequence stops.
    void Cancel();
    bool IsRunning() const { return m_bRunning; }

private:
    bool IsDue(int nRequest, const int (&anStatus)[REQUEST_COUNT], uint64_t nNowMs) const;
    bool Start(int nRequest);
    CHighScoreMgrBase* m_apManagers[REQUEST_COUNT];
    bool m_bRunning = false;
    uint64_t m_nStartMs = 0;
    int m_nNextRequest = 0;
};

// The new row into a fetched board at its rank (1..board rows): added
// unless the board already holds it there, the board's last row giving way
// when the board is full. False when nothing was added.
bool MergeNewRow(CHighScoreMgr& board, const CHighScoreEntry* pRow, int nRank);
// The last posted game's row into the fetched daily and all-time boards at
// the ranks its put reported.
void MergeLastPostedGame(const SLastPostedGame& game, CHighScoreMgr& daily, CHighScoreMgr& allTime);
