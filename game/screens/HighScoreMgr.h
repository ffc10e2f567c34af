// A high-score table: the local table of the player's best games, kept in
// the settings file and posted to the daily and all-time boards, or one of
// those world boards fetched from the leaderboard server.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "game/screens/HighScoreEntry.h"
#include "game/screens/HighScoreMgrBase.h"

class CZubLeaderBoard;
class CZubServerPost;

// Where a put reports the daily and all-time rank of the last posted game.
struct SPostedRanks {
    int m_nDaily = 0;
    int m_nAllTime = 0;
};

class CHighScoreMgr : public CHighScoreMgrBase {
public:
    static constexpr int kMaxRows = 25;
    // A row is posted to each board at most this many times.
    static constexpr int kMaxPosts = 3;
    // 24 hours in the 100 ns units of the rows' times.
    static constexpr uint64_t kDay = 864000000000ULL;
    // The board rows a get asks for.
    static constexpr int kBoardRows = 20;
    // The rows from here on may give way to a new game.
    static constexpr int kFirstRowToGiveWay = 20;

    CHighScoreMgr();
    ~CHighScoreMgr() override;

    // Makes both clients on the leaderboard server; false when one cannot
    // be made. The capacity is at most kMaxRows.
    bool Init(CZubServerPost* pQueue, const SScoreServerSettings& settings, const char* sBoard, int nCapacity);
    void Term();
    // Empty, no clients, capacity kMaxRows.
    void Reset();
    void Clear();

    // Adds a copy of the row (CHighScoreEntry::Set rules) and sorts; false
    // for a full table, a refused row, or while a put waits for its answer.
    bool AddEntry(const CHighScoreEntry& row);
    // A row from elsewhere into a fetched board: a full board's last row
    // gives way first. False when the row is refused.
    bool AddEntryCopy(const CHighScoreEntry& row);
    bool SwapEntries(int i, int j);
    // Stable on score, then level, both descending.
    void Sort();
    // Before a game goes into a full table, and only when the table would
    // take it: among the rows from the 21st on, the one posted most (daily
    // and all-time posts together; the first on ties) gives way, whatever
    // the game's score; when none of them was ever posted, the lowest row
    // gives way to a game that beats it (score, then level). False when the
    // table stays full or would refuse the game.
    bool MakeRoom(const CHighScoreEntry& newRow);
    // A row AddEntry would take once there is room.
    bool CanTake(const CHighScoreEntry& row) const;

    // The rows with a score above 0 go into [Scores] of the settings file,
    // scrambled; returns the count, 0 on failure.
    int Save(const char* sIniFile);
    // A missing or damaged copy gives an empty table; rows Save would not
    // have written are left out. Returns the count.
    int Load(const char* sIniFile);

    bool BeginPutEntriesToServer() override;
    bool BeginGetEntriesFromServer() override;
    int Update() override;
    void Cancel() override;

    // The put's ranks of the last posted game go here (none: not reported).
    void SetRankOutput(SPostedRanks* pRanks) { m_pRanks = pRanks; }
    // The row of the last posted game, -1 for none.
    void SetLastPosted(int nIndex) { m_nLastPosted = nIndex; }
    int GetLastPosted() const { return m_nLastPosted; }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    bool IsFull() const { return m_nCount >= m_nCapacity; }
    const CHighScoreEntry& GetEntry(int i) const { return m_aRows[static_cast<size_t>(i)]; }
    CHighScoreEntry& GetEntry(int i) { return m_aRows[static_cast<size_t>(i)]; }
    // The first row whose game id is the given one, -1 for none (and for an
    // empty id).
    int FindGame(const char* sGameGuid) const;
    const std::string& GetBoard() const { return m_sBoard; }

private:
    // Which clients a put used; only a client's own success raises its counters.
    enum EPart { PART_DAILY, PART_ALLTIME, PART_COUNT };

    bool BeginPutPart(EPart ePart, uint64_t nNow);
    void EndPutEntriesToServer(const int (&anResults)[PART_COUNT]);
    void EndGetEntriesFromServer(bool bDone);
    bool IsPostable(const CHighScoreEntry& row, EPart ePart, uint64_t nNow) const;
    void AddPostFields(CZubLeaderBoard& client, int nIndex, const CHighScoreEntry& row);
    std::string PartBoard(EPart ePart) const;
    // Row r leaves the table; the rows below move up.
    void DropRow(int r);

    std::unique_ptr<CZubLeaderBoard> m_apClients[PART_COUNT];
    bool m_bPutBusy = false;
    bool m_bGetBusy = false;
    std::string m_sBoard;
    int m_nCount = 0;
    int m_nCapacity = kMaxRows;
    std::array<CHighScoreEntry, kMaxRows> m_aRows;
    int m_nLastPosted = -1;
    // Rows in the put that waits for its answer, per part.
    std::array<bool, kMaxRows> m_abPosted[PART_COUNT] = {};
    // What the clients wrote for the rank of the last posted game.
    int m_anRank[PART_COUNT] = {};
    // Each client's result in the put that runs.
    int m_anPutResult[PART_COUNT] = {};
    SPostedRanks* m_pRanks = nullptr;
};
