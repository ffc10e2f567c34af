// The high-score tables: rows, rules, the stored copy and the world boards.
#include "game/screens/HighScoreMgr.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "libs/core/LogFile.h"
#include "libs/core/SystemTime.h"
#include "libs/net/FormAnswer.h"
#include "libs/net/NetSettings.h"
#include "libs/net/ZubLeaderBoard.h"

namespace {

// Keeps a table of high-score rows sorted by score and level, stores it in the settings file and
// trades it with the leaderboard server. A put runs as up to two requests, one per client, for the
// daily and all-time boards; a get and the stored copy use the daily client alone. The Begin calls
// only start the work: Update, called each frame, polls the clients and applies the results once
// they end. Puts and gets exclude each other, and no row is added while a put runs, because the
// marks of its posted rows go by row index.
constexpr const char kGameId[] = "tl";
constexpr const char kSection[] = "Scores";
// The house account's rows stay off the world boards.
constexpr const char kHouseName[] = "Zubrane";

// A counter that keeps growing with every put, never past the int range.
void Raise(int& counter)
{
    if (counter < INT_MAX)
        ++counter;
}

// With equal score and level neither row beats the other, as std::stable_sort needs of its order.
// In MakeRoom a new game must therefore be strictly better: 500 at level 4 beats 500 at level 3,
// but another 500 at level 3 does not.
bool Beats(const CHighScoreEntry& a, const CHighScoreEntry& b)
{
    return a.score > b.score || (a.score == b.score && a.level > b.level);
}

// Nothing pending counts as success because a board with no rows to post starts no request: a put
// whose daily part is done and whose all-time part had no rows ends as SCORES_DONE.
bool IsSuccess(int result)
{
    return result == ZUBLB_DONE || result == ZUBLB_NOTHING_PENDING;
}

}  // namespace

CHighScoreMgr::CHighScoreMgr()
{
    Reset();
}

CHighScoreMgr::~CHighScoreMgr()
{
    Term();
}

bool CHighScoreMgr::Init(CZubServerPost* pQueue, const SScoreServerSettings& settings, const char* sBoard,
                         int nCapacity)
{
    Term();
    for (auto& client : m_apClients) {
        client = std::make_unique<CZubLeaderBoard>();
        if (!client->Init(pQueue, GetNetServer(NET_SERVICE_LEADERBOARD), GetNetServicePath(NET_SERVICE_LEADERBOARD),
                          kGameId, settings.m_sVersion.c_str(), settings.m_sLanguage.c_str(),
                          settings.m_sRegion.c_str(), 0, settings.m_sPartnerId.c_str(),
                          settings.m_sChannelId.c_str())) {
            // Both clients or neither: a put needs the pair, and BeginPutEntriesToServer tests
            // only the daily client before using both.
            Term();
            return false;
        }
    }
    m_nCount = 0;
    // The rows live in an array of kMaxRows, so a larger capacity would let AddEntry write past
    // its end; a negative one becomes 0, a table that takes nothing.
    m_nCapacity = std::clamp(nCapacity, 0, kMaxRows);
    m_sBoard = sBoard ? sBoard : "";
    return true;
}

void CHighScoreMgr::Term()
{
    for (auto& row : m_aRows)
        row.Clear();
    m_nCount = 0;
    for (auto& client : m_apClients)
        client.reset();  // ends a pending request
    m_bPutBusy = m_bGetBusy = false;
}

void CHighScoreMgr::Reset()
{
    Term();
    m_nCapacity = kMaxRows;
    m_sBoard.clear();
    m_nLastPosted = -1;
}

void CHighScoreMgr::Clear()
{
    for (int i = 0; i < m_nCapacity; ++i)
        m_aRows[static_cast<size_t>(i)].Clear();
    m_nCount = 0;
    m_nLastPosted = -1;
}

bool CHighScoreMgr::CanTake(const CHighScoreEntry& row) const
{
    // The rows of a put in flight keep their places until its answer.
    return !m_bPutBusy && CHighScoreEntry::IsAcceptable(row);
}

bool CHighScoreMgr::AddEntry(const CHighScoreEntry& row)
{
    if (IsFull() || !CanTake(row) || !m_aRows[static_cast<size_t>(m_nCount)].Set(row))
        return false;
    ++m_nCount;
    Sort();
    return true;
}

bool CHighScoreMgr::AddEntryCopy(const CHighScoreEntry& row)
{
    CHighScoreEntry copy;
    // The checks come before the last row gives way, so a refused row costs the board nothing.
    // Capacity 0 is ruled out because such a table counts as full and m_nCount would drop to -1.
    if (m_bPutBusy || m_nCapacity <= 0 || !copy.Set(row))
        return false;
    if (IsFull())
        --m_nCount;
    return AddEntry(copy);
}

bool CHighScoreMgr::SwapEntries(int i, int j)
{
    if (i < 0 || j < 0 || i >= m_nCount || j >= m_nCount)
        return false;
    std::swap(m_aRows[static_cast<size_t>(i)], m_aRows[static_cast<size_t>(j)]);
    return true;
}

// Moves rows without adjusting m_nLastPosted, so an index taken before an add may name another
// game afterwards; FindGame finds a row again by its game id.
void CHighScoreMgr::Sort()
{
    std::stable_sort(m_aRows.begin(), m_aRows.begin() + m_nCount, Beats);
}

bool CHighScoreMgr::MakeRoom(const CHighScoreEntry& newRow)
{
    if (!IsFull())
        return true;
    if (m_nCount == 0 || !CanTake(newRow))
        return false;
    // Starting from 0 posts with a strict comparison passes over rows never posted and keeps the
    // first on ties: posts of 2, 6, 6, 0 and 1 in rows 20 to 24 pick row 21. In a table of 20 rows
    // or fewer the loop never runs, and only the lowest row can give way.
    int mostPosted = -1;
    long long mostPosts = 0;
    for (int r = kFirstRowToGiveWay; r < m_nCount; ++r) {
        const CHighScoreEntry& row = m_aRows[static_cast<size_t>(r)];
        // Summed as long long, since each counter may stand as high as INT_MAX.
        const long long posts = static_cast<long long>(row.successfulpostsdaily) + row.successfulpostsalltime;
        if (posts > mostPosts) {
            mostPosted = r;
            mostPosts = posts;
        }
    }
    // A table whose lowest rows never reached a board keeps its best games.
    if (mostPosted < 0) {
        if (!Beats(newRow, m_aRows[static_cast<size_t>(m_nCount - 1)]))
            return false;
        mostPosted = m_nCount - 1;
    }
    DropRow(mostPosted);
    return true;
}

// With 25 rows and r = 21, rows 22 to 24 move to 21 to 23, slot 24 is cleared and the count
// becomes 24. The last posted index follows its game: 23 becomes 22, while 21 becomes -1 because
// that game is gone.
void CHighScoreMgr::DropRow(int r)
{
    std::move(m_aRows.begin() + r + 1, m_aRows.begin() + m_nCount, m_aRows.begin() + r);
    m_aRows[static_cast<size_t>(--m_nCount)].Clear();
    if (m_nLastPosted == r)
        m_nLastPosted = -1;
    else if (m_nLastPosted > r)
        --m_nLastPosted;
}

int CHighScoreMgr::FindGame(const char* sGameGuid) const
{
    // A game without an id is no game to find: it would match every other one.
    if (!sGameGuid || !*sGameGuid)
        return -1;
    for (int i = 0; i < m_nCount; ++i)
        if (std::strcmp(m_aRows[static_cast<size_t>(i)].gameguid, sGameGuid) == 0)
            return i;
    return -1;
}

int CHighScoreMgr::Save(const char* sIniFile)
{
    CZubLeaderBoard* builder = m_apClients[PART_DAILY].get();
    if (!builder || !sIniFile)
        return 0;
    // The daily client doubles as the builder of the stored copy; its parameters are cleared
    // before and after, so the stored fields do not mix with those of a put.
    builder->ClearParams();
    for (int r = 0; r < m_nCount; ++r) {
        const CHighScoreEntry& row = m_aRows[static_cast<size_t>(r)];
        if (!CHighScoreEntry::IsHighScore(row.score))
            continue;
        // The index is the row's place, so a skipped row leaves a gap in the numbering. Load copes
        // because it tries every index up to the capacity instead of stopping at the first missing
        // row.
        int index = r + 1;
        bool added = builder->AddParam(index, "name", row.name) && builder->AddParamInt(index, "score", row.score) &&
                     builder->AddParamInt(index, "level", row.level) &&
                     builder->AddParamInt(index, "averagewordlength", row.averagewordlength) &&
                     builder->AddParam(index, "gameguid", row.gameguid) &&
                     builder->AddParam(index, "installguid", row.installguid) &&
                     builder->AddParamInt64(index, "progstart", static_cast<int64_t>(row.progstart)) &&
                     builder->AddParamInt64(index, "gamestart", static_cast<int64_t>(row.gamestart)) &&
                     builder->AddParamInt64(index, "gameend", static_cast<int64_t>(row.gameend)) &&
                     builder->AddParamBool(index, "demo", row.demo) &&
                     builder->AddParamInt(index, "successfulpostsdaily", row.successfulpostsdaily) &&
                     builder->AddParamInt(index, "successfulpostsalltime", row.successfulpostsalltime);
        if (!added) {
            builder->ClearParams();
            return 0;
        }
    }
    const char* key = m_sBoard.empty() ? "scores" : m_sBoard.c_str();
    bool saved = builder->SaveOffline(key, sIniFile, kSection);
    builder->ClearParams();
    return saved ? m_nCount : 0;
}

int CHighScoreMgr::Load(const char* sIniFile)
{
    Clear();
    CZubLeaderBoard* reader = m_apClients[PART_DAILY].get();
    const char* key = m_sBoard.empty() ? "scores" : m_sBoard.c_str();
    if (!reader || !sIniFile || !reader->LoadOffline(key, sIniFile, kSection))
        return 0;
    CFormAnswer answer(reader->GetAnswer());
    for (int i = 1; i <= m_nCapacity; ++i) {
        CHighScoreEntry row;
        if (ReadHighScoreRow(answer, i, ERowSource::Stored, &row) && CHighScoreEntry::IsHighScore(row.score))
            AddEntry(row);
    }
    return m_nCount;
}

// A game that ended exactly 24 hours ago still passes for the daily board, which does not look at
// the score; the all-time board ignores age but wants at least 1 point. A row whose counter for a
// board has reached 3 is no longer sent there.
bool CHighScoreMgr::IsPostable(const CHighScoreEntry& row, EPart ePart, uint64_t nNow) const
{
    if (strcasecmp(row.name, kHouseName) == 0)
        return false;
    if (ePart == PART_DAILY)
        return row.gameend + kDay >= nNow && row.successfulpostsdaily < kMaxPosts;
    return row.score >= 1 && row.successfulpostsalltime < kMaxPosts;
}

void CHighScoreMgr::AddPostFields(CZubLeaderBoard& client, int nIndex, const CHighScoreEntry& row)
{
    client.AddParam(nIndex, "name", row.name);
    client.AddParamInt(nIndex, "score", row.score);
    client.AddParamInt(nIndex, "level", row.level);
    client.AddParamInt(nIndex, "averagewordlength", row.averagewordlength);
    client.AddParam(nIndex, "details", "none");
    client.AddParam(nIndex, "gameguid", row.gameguid);
    client.AddParam(nIndex, "installguid", row.installguid);
    client.AddParamInt64(nIndex, "progstart", static_cast<int64_t>(row.progstart));
    client.AddParamInt64(nIndex, "gamestart", static_cast<int64_t>(row.gamestart));
    client.AddParamInt64(nIndex, "gameend", static_cast<int64_t>(row.gameend));
    client.AddParamBool(nIndex, "demo", row.demo);
}

std::string CHighScoreMgr::PartBoard(EPart ePart) const
{
    const char* suffix = ePart == PART_DAILY ? "daily" : "alltime";
    return m_sBoard.empty() ? suffix : m_sBoard + "_" + suffix;
}

// Collects one board's rows and starts its put; true when there was nothing
// to post or the put started.
bool CHighScoreMgr::BeginPutPart(EPart ePart, uint64_t nNow)
{
    CZubLeaderBoard& client = *m_apClients[ePart];
    client.ClearParams();
    m_abPosted[ePart].fill(false);
    m_anRank[ePart] = 0;
    m_anPutResult[ePart] = ZUBLB_NOTHING_PENDING;
    const char* lastGame =
        m_nLastPosted >= 0 && m_nLastPosted < m_nCount ? m_aRows[static_cast<size_t>(m_nLastPosted)].gameguid : "";
    int posted = 0, rankIndex = 0;
    for (int r = 0; r < m_nCount; ++r) {
        CHighScoreEntry& row = m_aRows[static_cast<size_t>(r)];
        // Each further put raises an old row's counter again, even past kMaxPosts. MakeRoom adds
        // these in, so games past their day become likelier to give way.
        if (ePart == PART_DAILY && row.gameend + kDay < nNow) {
            // Too old for today's board: counted as done with it.
            Raise(row.successfulpostsdaily);
            continue;
        }
        if (!IsPostable(row, ePart, nNow))
            continue;
        ++posted;
        int counter = ePart == PART_DAILY ? row.successfulpostsdaily : row.successfulpostsalltime;
        // The number counts from 1 and leaves out rows that are not sent: if only row 1 of rows 0
        // to 4 is held back, the game in row 4 is number 4. It is set only on a game's first post
        // to this board; otherwise rankIndex stays 0.
        if (lastGame[0] && counter == 0 && std::strcmp(row.gameguid, lastGame) == 0)
            rankIndex = posted;
        AddPostFields(client, posted, row);
        m_abPosted[ePart][static_cast<size_t>(r)] = true;
    }
    // No request starts, so the busy flag stays as it was; when neither board has rows, the whole
    // put returns true and Update answers SCORES_IDLE.
    if (posted == 0)
        return true;
    std::string board = PartBoard(ePart);
    if (client.PutScores(board.c_str(), rankIndex, &m_anRank[ePart], 0, nullptr) != ZUBLB_STARTED) {
        m_abPosted[ePart].fill(false);
        return false;
    }
    m_anPutResult[ePart] = ZUBLB_STARTED;
    m_bPutBusy = true;
    return true;
}

bool CHighScoreMgr::BeginPutEntriesToServer()
{
    if (m_bPutBusy || m_bGetBusy || !m_apClients[PART_DAILY])
        return false;
    LogPrintf("CHighScoreMgr::BeginPutEntriesToServer : m_sBoard = %s\n", m_sBoard.c_str());
    uint64_t now = GetSystemFileTime();
    if (!BeginPutPart(PART_DAILY, now))
        return false;
    if (!BeginPutPart(PART_ALLTIME, now)) {
        // The daily request already runs and has set m_bPutBusy. Left alone, Update would wait for
        // it and raise counters for a put that was reported as not started.
        m_apClients[PART_DAILY]->Cancel();
        m_abPosted[PART_DAILY].fill(false);
        m_bPutBusy = false;
        return false;
    }
    return true;
}

void CHighScoreMgr::EndPutEntriesToServer(const int (&anResults)[PART_COUNT])
{
    LogPrintf("CHighScoreMgr::EndPutEntriesToServer : m_sBoard = %s\n", m_sBoard.c_str());
    // Each board counts by itself: if daily is done and all-time failed, only the daily counters
    // rise, and the all-time rows stay due for the next put.
    for (int part = 0; part < PART_COUNT; ++part) {
        bool done = anResults[part] == ZUBLB_DONE;
        for (int r = 0; r < m_nCount; ++r) {
            if (!done || !m_abPosted[part][static_cast<size_t>(r)])
                continue;
            CHighScoreEntry& row = m_aRows[static_cast<size_t>(r)];
            Raise(part == PART_DAILY ? row.successfulpostsdaily : row.successfulpostsalltime);
        }
        m_abPosted[part].fill(false);
        // A request that ended badly is let go here, so the next put can start.
        if (!done)
            m_apClients[part]->Cancel();
    }
    if (m_pRanks) {
        // A rank that is not a place on the board is no rank.
        m_pRanks->m_nDaily = anResults[PART_DAILY] == ZUBLB_DONE && m_anRank[PART_DAILY] >= 1 ? m_anRank[PART_DAILY] : 0;
        m_pRanks->m_nAllTime =
            anResults[PART_ALLTIME] == ZUBLB_DONE && m_anRank[PART_ALLTIME] >= 1 ? m_anRank[PART_ALLTIME] : 0;
    }
    m_bPutBusy = false;
}

bool CHighScoreMgr::BeginGetEntriesFromServer()
{
    if (m_bPutBusy || m_bGetBusy || !m_apClients[PART_DAILY])
        return false;
    LogPrintf("CHighScoreMgr::BeginGetEntriesFromServer : m_sBoard = %s\n", m_sBoard.c_str());
    if (m_apClients[PART_DAILY]->GetScores(m_sBoard.c_str(), 1, kBoardRows, nullptr, 0, nullptr, 0, nullptr, 0) !=
        ZUBLB_STARTED) {
        LogPrintf("CHighScoreMgr::BeginGetEntriesFromServer : BeginGetFromServer failed!\n");
        return false;
    }
    m_bGetBusy = true;
    return true;
}

void CHighScoreMgr::EndGetEntriesFromServer(bool bDone)
{
    LogPrintf("CHighScoreMgr::EndGetEntriesFromServer : m_sBoard = %s\n", m_sBoard.c_str());
    m_bGetBusy = false;
    NoteServerAnswer(bDone);
    Clear();
    // A failed get leaves an empty table, never the rows of an error page.
    if (!bDone) {
        m_apClients[PART_DAILY]->Cancel();
        return;
    }
    CFormAnswer answer(m_apClients[PART_DAILY]->GetAnswer());
    for (int i = 1; i <= m_nCapacity; ++i) {
        CHighScoreEntry row;
        if (ReadHighScoreRow(answer, i, ERowSource::Board, &row))
            AddEntry(row);
    }
}

int CHighScoreMgr::Update()
{
    if (m_bPutBusy) {
        // A client's end is polled once: after it, the client has nothing pending.
        for (int part = 0; part < PART_COUNT; ++part)
            if (m_anPutResult[part] == ZUBLB_STARTED)
                m_anPutResult[part] = m_apClients[part]->Poll();
        // Both parts must end before any counter changes; the part that finishes first keeps its
        // result in m_anPutResult meanwhile.
        if (m_anPutResult[PART_DAILY] == ZUBLB_STARTED || m_anPutResult[PART_ALLTIME] == ZUBLB_STARTED)
            return SCORES_BUSY;
        EndPutEntriesToServer(m_anPutResult);
        return IsSuccess(m_anPutResult[PART_DAILY]) && IsSuccess(m_anPutResult[PART_ALLTIME]) ? SCORES_DONE
                                                                                              : SCORES_FAILED;
    }
    if (m_bGetBusy) {
        int result = m_apClients[PART_DAILY]->Poll();
        if (result == ZUBLB_STARTED)
            return SCORES_BUSY;
        EndGetEntriesFromServer(result == ZUBLB_DONE);
        return IsSuccess(result) ? SCORES_DONE : SCORES_FAILED;
    }
    return SCORES_IDLE;
}

// Rows and their counters stay as they are and no ranks are reported, so a later put can offer the
// same rows again.
void CHighScoreMgr::Cancel()
{
    for (auto& client : m_apClients)
        if (client)
            client->Cancel();
    for (auto& posted : m_abPosted)
        posted.fill(false);
    m_bPutBusy = m_bGetBusy = false;
}
