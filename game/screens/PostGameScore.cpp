// Posting a finished game into the score tables.
#include "game/screens/PostGameScore.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/screens/ScoreTables.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/ByteOrder.h"
#include "libs/core/SystemTime.h"
#include "libs/net/FormValue.h"

namespace {

// The recorded game's header: version, then the seven figures, then the
// player's name at 40 and the saving time at 72.
constexpr size_t kHeaderSize = 80;
// The version and seven figures are 4 bytes each and fill offsets 0 to 31. The name takes 40 to 71
// and the 8-byte time 72 to 79, which ends the header at 80.
constexpr size_t kFigures = 8;
constexpr size_t kNameOffset = 40;
constexpr size_t kNameSize = 32;
constexpr size_t kTimeOffset = 72;

uint64_t ReadLe64(const uint8_t* p)
{
    return static_cast<uint64_t>(ReadLe32(p)) | (static_cast<uint64_t>(ReadLe32(p + 4)) << 32);
}

// Keeps three decimals as an integer, cutting the rest: 4.5678 becomes 4567.
int AverageTimesThousand(float average)
{
    double scaled = std::floor(static_cast<double>(average) * 1000.0);
    if (!(scaled >= 0.0))  // also NaN
        return 0;
    // Casting a double beyond the int range is undefined, so larger values stop at the int
    // maximum.
    return scaled > 2147483647.0 ? 2147483647 : static_cast<int>(scaled);
}

// The checks come before any change, so a false return leaves the table and g_LastPostedGame as
// they were.
bool PostPictureGame(const char* sName, const SFinishedGame& game)
{
    CHighScoreMgr* table = GetScoreTable(game.m_nMode, game.m_nLevel);
    if (!sName || !*sName || !table)
        return false;
    CHighScoreEntry row;
    std::snprintf(row.name, sizeof(row.name), "%s", sName);
    row.score = game.m_nScore;
    row.level = game.m_nLevel;
    row.averagewordlength = AverageTimesThousand(game.m_fAverageWordLength);
    row.details = "none";
    std::snprintf(row.gameguid, sizeof(row.gameguid), "%s", game.m_sGameGuid.c_str());
    std::snprintf(row.installguid, sizeof(row.installguid), "%s", game.m_sInstallGuid.c_str());
    row.progstart = game.m_nProgramStart;
    row.gamestart = game.m_nGameStart;
    row.gameend = game.m_nGameEnd ? game.m_nGameEnd : GetSystemFileTime();
    row.demo = false;
    // A refused row (a game of no points, a full table with no room for it,
    // a name the table refuses) is not reported; it never costs another row
    // its place.
    if (CHighScoreEntry::IsHighScore(row.score) && table->MakeRoom(row))
        table->AddEntry(row);
    g_LastPostedGame.Clear();
    // Looks the row up again by its guid, since it may have been refused above. The row's own copy
    // is used because snprintf may have cut the guid to the field's size. A negative index is
    // passed on to SetLastPosted too, and g_LastPostedGame then stays cleared.
    int index = table->FindGame(row.gameguid);
    table->SetLastPosted(index);
    if (index >= 0)
        g_LastPostedGame.m_pEntry = &table->GetEntry(index);
    return true;
}

}  // namespace

// Fills pResult in one of three ways: cleared and not waiting, waiting without a body, or waiting
// with text and image. m_nLength is set last, so a body that failed halfway is never given a
// length.
void BuildRaceResult(const SFinishedGame& game, const SScoreServerSettings& settings, uint64_t nNow,
                     SRaceResult* pResult)
{
    pResult->Clear();
    const uint8_t* image = game.m_pRecordedGame;
    size_t size = game.m_nRecordedGameSize;
    if (!image || size < kHeaderSize)
        return;
    // From here a result is waiting, even one dropped for its size.
    pResult->m_bWaiting = true;
    if (size >= SRaceResult::kBodySize)
        return;
    uint32_t figures[kFigures];
    for (size_t i = 0; i < kFigures; ++i)
        figures[i] = ReadLe32(image + 4 * i);
    // The extra zero byte ends the name even when all 32 recorded bytes are in use.
    char name[kNameSize + 1] = {};
    std::memcpy(name, image + kNameOffset, kNameSize);

    char* body = pResult->m_aBody.data();
    CBoundedText text(body, SRaceResult::kBodySize);
    // The chain stops at the first append that fails and leaves built false. "data=" has to come
    // last because the raw image follows it directly. The game's end is sent as nNow, not
    // m_nGameEnd, and the name comes from the recording.
    bool built = text.Append("action=addscores") && text.AppendValue("version", "v1.1") &&
                 text.AppendValue("region", settings.m_sRegion.c_str()) &&
                 text.AppendValue("language", settings.m_sLanguage.c_str()) && text.Append("&start=1&end=20") &&
                 text.AppendValue("gameguid", game.m_sGameGuid.c_str()) &&
                 text.AppendValue("installguid", game.m_sInstallGuid.c_str()) &&
                 text.Append("&programstart=%" PRId64 "&gamestart=%" PRId64 "&gameend=%" PRId64 "&demo=false",
                             static_cast<int64_t>(game.m_nProgramStart), static_cast<int64_t>(game.m_nGameStart),
                             static_cast<int64_t>(nNow)) &&
                 text.Append("&fileversion=%u&numlevels=%u&lowlpm=%u&highlpm=%u&averagelpm=%u&lowtime=%u&hightime=%u"
                             "&averagetime=%u",
                             figures[0], figures[1], figures[2], figures[3], figures[4], figures[5], figures[6],
                             figures[7]) &&
                 text.AppendValue("name", name) &&
                 text.Append("&gametime=%" PRId64 "&placed=%i", static_cast<int64_t>(ReadLe64(image + kTimeOffset)),
                             game.m_nPlaced) &&
                 text.AppendIfSet("partnerid", settings.m_sPartnerId.c_str()) &&
                 text.AppendIfSet("channelid", settings.m_sChannelId.c_str()) && text.Append("&data=");
    // Text and image together must stay at least one byte below kBodySize. The image alone was
    // held to that limit above, before any text was built.
    if (!built || text.Length() + size >= SRaceResult::kBodySize)
        return;
    // The image is copied into the result, so the caller's buffer is not needed after this call.
    // It may contain zero bytes, so the body's end must be taken from m_nLength and not from a
    // string length.
    std::memcpy(body + text.Length(), image, size);
    pResult->m_nLength = static_cast<int>(text.Length() + size);
}

// A race ignores sName and returns true whatever BuildRaceResult made of the recording;
// g_RaceResult shows whether a body is waiting.
bool PostGameScore(const char* sName, const SFinishedGame& game)
{
    if (game.m_nMode == GM_RACING) {
        BuildRaceResult(game, g_ScoreServerSettings, GetSystemFileTime(), &g_RaceResult);
        return true;
    }
    return PostPictureGame(sName, game);
}
