// Who finished each racing round in which place and time, and the final
// ranking of the four racers (0 the player, 1 to 3 the opponents).
#pragma once
#include <cstdint>
#include <string>

#include "platform/win32/Win32Types.h"

// Rounds are indexed by the level number (racing rounds count from 1).
class CRaceStandings {
public:
    CRaceStandings() { Clear(); }

    static constexpr int kRounds = 20;
    static constexpr int kRacers = 4;
    static constexpr DWORD kNoTime = 1999999;

    void Clear();
    // A racer already placed in the round keeps that place.
    void AddFinisher(int round, int racer, DWORD time);
    int GetRacerAt(int round, int place) const;
    // The racer's time in the round, or -1.
    int GetTime(int round, int racer) const;
    int CountWins(int racer) const;
    int GetBestPlace(int racer) const;
    std::string GetRacerName(int racer) const;
    static std::string GetPlaceName(int place);
    void Sort();
    int GetOrderedRacer(int place) const;
    std::string GetOrderedRacerName(int place) const;

private:
    DWORD GetTotalTime(int racer) const;
    // More first places, then a better best place, then a lower total time.
    bool RanksHigher(int a, int b) const;

    int m_nPlaces[kRounds][kRacers];
    DWORD m_nTimes[kRounds][kRacers];
    int m_nFinal[kRacers];
};

extern CRaceStandings g_RaceStandings;
