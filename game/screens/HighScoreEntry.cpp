// The high-score rows: clearing, setting, and reading them out of answers.
#include "game/screens/HighScoreEntry.h"

#include "libs/net/FormAnswer.h"
#include "libs/rez/ZubInfo.h"

// Turns answers into rows that can be shown or kept, and holds the name rule both kinds of row
// share. A reader fills a local row field by field, checks it as it goes and copies it to the
// caller's row only at the end, so a refused row leaves the caller's as it was. The Set methods
// check a row again when a table takes it, then make sure its texts fit their fields.
bool IsAcceptedName(const char* name)
{
    return name && name[0] && name[0] != '0';
}

std::string GetNameRefusedText()
{
    return GetText("ZUS_SCORE_NAME_REFUSED", "A name cannot begin with the digit 0.");
}

namespace {

// The counts of the racing row, all-time and daily.
struct SRacingCount {
    const char* m_sKey;
    int CRacingScoreEntry::*m_pAllTime;
    int CRacingScoreEntry::*m_pDaily;
};
// Each key serves twice: as it stands for the all-time half and with "daily" in front for the
// daily half, so num1st and dailynum1st come from one entry. A count missing here is not read by
// ReadRacingRow.
constexpr SRacingCount kRacingCounts[] = {
    {"gamesplayed", &CRacingScoreEntry::gamesplayed, &CRacingScoreEntry::dailygamesplayed},
    {"averagetime", &CRacingScoreEntry::averagetime, &CRacingScoreEntry::dailyaveragetime},
    {"averagelpm", &CRacingScoreEntry::averagelpm, &CRacingScoreEntry::dailyaveragelpm},
    {"num1st", &CRacingScoreEntry::num1st, &CRacingScoreEntry::dailynum1st},
    {"num2nd", &CRacingScoreEntry::num2nd, &CRacingScoreEntry::dailynum2nd},
    {"num3rd", &CRacingScoreEntry::num3rd, &CRacingScoreEntry::dailynum3rd},
    {"num4th", &CRacingScoreEntry::num4th, &CRacingScoreEntry::dailynum4th},
};

// A text field: absent reads as empty; one too long for its field is cut
// (a name shows its first 31 characters).
template <size_t N>
void ReadText(const CFormAnswer& answer, int index, const char* key, char (&out)[N])
{
    answer.GetText(index, key, out, N);
}

// An absent key reads as 0 and passes; only a negative number fails. The number is stored before
// the check, so after a false result *out holds the negative value and the caller must drop or
// reset it.
bool ReadCount(const CFormAnswer& answer, int index, const char* key, int* out)
{
    *out = answer.GetInt(index, key, 0);
    return *out >= 0;
}

}  // namespace

void CHighScoreEntry::Clear()
{
    *this = CHighScoreEntry();
}

bool CHighScoreEntry::IsAcceptable(const CHighScoreEntry& row)
{
    return IsAcceptedName(row.name) && row.score >= 0;
}

bool CHighScoreEntry::Set(const CHighScoreEntry& row)
{
    if (!IsAcceptable(row))
        return false;
    if (&row == this)
        return true;
    *this = row;
    // The fixed fields arrive terminated by construction; the details are cut here.
    name[kNameSize - 1] = gameguid[kGuidSize - 1] = installguid[kGuidSize - 1] = '\0';
    // The limit leaves room for a terminator within kDetailsSize: a text of 70000 characters is
    // cut to 65535.
    if (details.size() > kDetailsSize - 1)
        details.resize(kDetailsSize - 1);
    return true;
}

void CRacingScoreEntry::Clear()
{
    *this = CRacingScoreEntry();
}

bool CRacingScoreEntry::Set(const CRacingScoreEntry& row)
{
    if (!IsAcceptedName(row.name))
        return false;
    *this = row;
    name[kNameSize - 1] = dailyname[kNameSize - 1] = '\0';
    return true;
}

bool ReadHighScoreRow(const CFormAnswer& answer, int nIndex, ERowSource eSource, CHighScoreEntry* pRow)
{
    CHighScoreEntry row;
    ReadText(answer, nIndex, "name", row.name);
    if (!IsAcceptedName(row.name))
        return false;
    ReadText(answer, nIndex, "gameguid", row.gameguid);
    ReadText(answer, nIndex, "installguid", row.installguid);
    row.score = answer.GetInt(nIndex, "score", 0);
    row.level = answer.GetInt(nIndex, "level", 0);
    row.averagewordlength = answer.GetInt(nIndex, "averagewordlength", 0);
    // Read signed so that a negative time is caught below; cast straight to uint64_t, -1 would
    // become the largest possible time and a game's end would lie far in the future.
    int64_t times[3] = {answer.GetInt64(nIndex, "progstart", 0), answer.GetInt64(nIndex, "gamestart", 0),
                        answer.GetInt64(nIndex, "gameend", 0)};
    if (row.score < 0 || row.level < 0 || row.averagewordlength < 0 || times[0] < 0 || times[1] < 0 || times[2] < 0)
        return false;
    row.progstart = static_cast<uint64_t>(times[0]);
    row.gamestart = static_cast<uint64_t>(times[1]);
    row.gameend = static_cast<uint64_t>(times[2]);
    row.demo = answer.GetBool(nIndex, "demo", true);
    if (eSource == ERowSource::Stored) {
        if (!ReadCount(answer, nIndex, "successfulpostsdaily", &row.successfulpostsdaily) ||
            !ReadCount(answer, nIndex, "successfulpostsalltime", &row.successfulpostsalltime))
            return false;
    } else {
        // Details are only shown: a long text is cut, not refused.
        std::string details(CHighScoreEntry::kDetailsSize, '\0');
        answer.GetText(nIndex, "details", details.data(), details.size());
        // Assigning through c_str() stops at the first terminator, so the row keeps just the text
        // and not the whole 65536-character buffer.
        row.details.assign(details.c_str());
    }
    *pRow = row;
    return true;
}

bool ReadRacingRow(const CFormAnswer& answer, int nIndex, CRacingScoreEntry* pRow)
{
    CRacingScoreEntry row;
    ReadText(answer, nIndex, "name", row.name);
    // A row without a rank stands unranked (0).
    if (!IsAcceptedName(row.name) || !ReadCount(answer, nIndex, "rank", &row.rank))
        return false;
    for (const SRacingCount& count : kRacingCounts)
        if (!ReadCount(answer, nIndex, count.m_sKey, &(row.*count.m_pAllTime)))
            return false;

    ReadText(answer, nIndex, "dailyname", row.dailyname);
    bool dailyOk = row.dailyname[0] && ReadCount(answer, nIndex, "dailyrank", &row.dailyrank);
    for (const SRacingCount& count : kRacingCounts) {
        std::string key = std::string("daily") + count.m_sKey;
        dailyOk = dailyOk && ReadCount(answer, nIndex, key.c_str(), &(row.*count.m_pDaily));
    }
    // One bad count empties the whole daily half, since counts read before it are already in the
    // row. With dailynum2nd at -1, the daily games played and averages go back to 0 while the
    // all-time half stays as read.
    if (!dailyOk) {
        row.dailyname[0] = '\0';
        row.dailyrank = 0;
        for (const SRacingCount& count : kRacingCounts)
            row.*count.m_pDaily = 0;
    }
    *pRow = row;
    return true;
}
