// The racing standings: places and times of each round and the final ranking.
#include "game/play/RaceStandings.h"

#include <cstring>
#include <utility>

#include "game/play/Opponent.h"
#include "game/play/PlayGlobals.h"
#include "game/shell/Options.h"
#include "libs/rez/ZubInfo.h"

// Records who finished each round, in order and with times, and derives wins, best places, total
// times and the final ranking. Finishers must be added in the order they arrive, because a place
// is simply the first free slot and times are not compared. Places count from 0 and -1 marks an
// empty one; racer 0 is the player. Sort has to run before the ordered getters are of use, and
// again after new finishes.
CRaceStandings g_RaceStandings;

namespace {

bool IsRound(int round)
{
    return round >= 0 && round < CRaceStandings::kRounds;
}

bool IsRacer(int racer)
{
    return racer >= 0 && racer < CRaceStandings::kRacers;
}

}  // namespace

void CRaceStandings::Clear()
{
    for (int r = 0; r < kRounds; ++r)
        for (int p = 0; p < kRacers; ++p) {
            m_nPlaces[r][p] = -1;
            m_nTimes[r][p] = static_cast<DWORD>(-1);
        }
    for (int& racer : m_nFinal)
        racer = -1;
}

void CRaceStandings::AddFinisher(int round, int racer, DWORD time)
{
    // A racer who already has a time in this round is ignored, so the first finish stands.
    if (!IsRound(round) || !IsRacer(racer) || GetTime(round, racer) >= 0)
        return;
    for (int p = 0; p < kRacers; ++p)
        if (m_nPlaces[round][p] < 0) {
            m_nPlaces[round][p] = racer;
            m_nTimes[round][p] = time;
            return;
        }
}

int CRaceStandings::GetRacerAt(int round, int place) const
{
    return IsRound(round) && IsRacer(place) ? m_nPlaces[round][place] : -1;
}

// Times are stored by place, so the racer's place is searched first. -1 means not finished or out
// of range.
int CRaceStandings::GetTime(int round, int racer) const
{
    if (!IsRound(round) || !IsRacer(racer))
        return -1;
    for (int p = 0; p < kRacers; ++p)
        if (m_nPlaces[round][p] == racer)
            return static_cast<int>(m_nTimes[round][p]);
    return -1;
}

int CRaceStandings::CountWins(int racer) const
{
    int wins = 0;
    for (int r = 0; r < kRounds; ++r)
        wins += IsRacer(racer) && m_nPlaces[r][0] == racer;
    return wins;
}

int CRaceStandings::GetBestPlace(int racer) const
{
    if (!IsRacer(racer))
        return -1;
    // Places form the outer loop, so the first hit is the best: third in one round and second in
    // another gives 1.
    for (int place = 0; place < kRacers; ++place)
        for (int r = 0; r < kRounds; ++r)
            if (m_nPlaces[r][place] == racer)
                return place;
    return -1;
}

std::string CRaceStandings::GetRacerName(int racer) const
{
    // The player goes by the racing name the header shows.
    if (racer == 0)
        return g_szRacingName[0] ? std::string(g_szRacingName, strnlen(g_szRacingName, sizeof g_szRacingName))
                                 : GetText("ZUS_DEFAULT_RACING_NAME", "Player");
    // The opponents count from 0 in their own manager, so racer 1 is entry 0.
    return IsRacer(racer) ? g_OpponentMgr.Get(racer - 1).GetRecord().GetPlayerName() : "";
}

std::string CRaceStandings::GetPlaceName(int place)
{
    static const char* const kKeys[kRacers] = {"ZUF_PLACE_FIRST", "ZUF_PLACE_SECOND", "ZUF_PLACE_THIRD",
                                                "ZUF_PLACE_FOURTH"};
    static const char* const kDefaults[kRacers] = {"1st", "2nd", "3rd", "4th"};
    if (!IsRacer(place))
        return "";
    return GetText(kKeys[place], kDefaults[place]).substr(0, 62);
}

DWORD CRaceStandings::GetTotalTime(int racer) const
{
    // Every round someone finished counts; a round the racer did not finish
    // counts as the longest time, so fewer finishes never add up to less.
    DWORD total = 0;
    bool any = false;
    for (int r = 0; r < kRounds; ++r) {
        // An empty first place means that nobody finished the round, so it adds nothing for
        // anyone.
        if (m_nPlaces[r][0] < 0)
            continue;
        const int time = GetTime(r, racer);
        total += time >= 0 ? static_cast<DWORD>(time) : kNoTime;
        any = any || time >= 0;
    }
    return any ? total : kNoTime * kRounds;
}

// Compares wins, then best place, then total time. Equal racers give false both ways, so Sort
// leaves them unswapped.
bool CRaceStandings::RanksHigher(int a, int b) const
{
    const int winsA = CountWins(a), winsB = CountWins(b);
    if (winsA != winsB)
        return winsA > winsB;
    // Never finished (-1) comes after every real place.
    const int placeA = GetBestPlace(a) < 0 ? kRacers : GetBestPlace(a);
    const int placeB = GetBestPlace(b) < 0 ? kRacers : GetBestPlace(b);
    if (placeA != placeB)
        return placeA < placeB;
    return GetTotalTime(a) < GetTotalTime(b);
}

void CRaceStandings::Sort()
{
    for (int i = 0; i < kRacers; ++i)
        m_nFinal[i] = i;
    // After each outer pass the best remaining racer stands at i.
    for (int i = 0; i < kRacers - 1; ++i)
        for (int j = i + 1; j < kRacers; ++j)
            if (RanksHigher(m_nFinal[j], m_nFinal[i]))
                std::swap(m_nFinal[i], m_nFinal[j]);
    // The player's place is published counting from 1.
    for (int i = 0; i < kRacers; ++i)
        if (m_nFinal[i] == 0)
            g_nRacePlace = i + 1;
}

int CRaceStandings::GetOrderedRacer(int place) const
{
    return IsRacer(place) ? m_nFinal[place] : -1;
}

std::string CRaceStandings::GetOrderedRacerName(int place) const
{
    // An invalid place, or one still cleared, gives -1 and so an empty name.
    const int racer = GetOrderedRacer(place);
    return racer >= 0 ? GetRacerName(racer) : "";
}
