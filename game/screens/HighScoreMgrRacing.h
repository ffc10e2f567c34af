// The racing table: the all-time and daily racing rankings side by side,
// fetched from the racing server, which also takes a finished race with
// the get (the race result waits in SRaceResult until then).
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/screens/HighScoreEntry.h"
#include "game/screens/HighScoreMgrBase.h"

class CZubLeaderBoard;
class CZubServerPost;

// A finished race waiting to travel with the next racing get.
struct SRaceResult {
    static constexpr int kBodySize = 65536;
    std::array<char, kBodySize> m_aBody = {};
    int m_nLength = 0;      // 0: no body (none prepared, or it was too large)
    bool m_bWaiting = false;
    // The ranks the server gave the race, 0 for none.
    int m_nRank = 0;
    int m_nDailyRank = 0;
    void Clear();
};

class CHighScoreMgrRacing : public CHighScoreMgrBase {
public:
    static constexpr int kMaxRows = 25;
    static constexpr int kBoardRows = 20;

    CHighScoreMgrRacing();
    ~CHighScoreMgrRacing() override;

    bool Init(CZubServerPost* pQueue, const SScoreServerSettings& settings, const char* sBoard, int nCapacity);
    void Term();
    void Reset();
    void Clear();
    // Rows stay in the server's order; false for a full table or a refused row.
    bool AddEntry(const CRacingScoreEntry& row);

    // Race results travel with the get: a put never starts.
    bool BeginPutEntriesToServer() override { return false; }
    bool BeginGetEntriesFromServer() override;
    int Update() override;
    void Cancel() override;

    // The race result the next get sends (none: plain gets only).
    void SetRaceResult(SRaceResult* pResult) { m_pRaceResult = pResult; }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    const CRacingScoreEntry& GetEntry(int i) const { return m_aRows[static_cast<size_t>(i)]; }
    // The row the scores screen marks.
    int m_nPosition = 0;

private:
    void EndGetEntriesFromServer(bool bDone);

    std::unique_ptr<CZubLeaderBoard> m_pClient;
    bool m_bGetBusy = false;
    // The pending get carries the race result.
    bool m_bSendingRace = false;
    std::string m_sBoard;
    int m_nCount = 0;
    int m_nCapacity = kMaxRows;
    std::array<CRacingScoreEntry, kMaxRows> m_aRows;
    SRaceResult* m_pRaceResult = nullptr;
    int m_nRank = 0, m_nDailyRank = 0;
};
