// Rows, times and polling for the score-table tests.
#pragma once
#include <cstdio>
#include <string>

#include "game/screens/HighScoreEntry.h"
#include "game/screens/HighScoreMgrBase.h"
#include "libs/core/SystemTime.h"
#include "tests/libs/net/NetTestUtil.h"

constexpr uint64_t kHour = 36000000000ULL;  // in 100 ns units

// A row of a game that ended nAgeHours ago.
inline CHighScoreEntry MakeRow(const char* name, int score, int level = 1, double ageHours = 1.0, int daily = 0,
                               int alltime = 0, const std::string& guid = "")
{
    CHighScoreEntry row;
    std::snprintf(row.name, sizeof(row.name), "%s", name);
    row.score = score;
    row.level = level;
    row.averagewordlength = 4500;
    std::snprintf(row.gameguid, sizeof(row.gameguid), "%s", guid.empty() ? (std::string("{") + name + "}").c_str() : guid.c_str());
    std::snprintf(row.installguid, sizeof(row.installguid), "{install}");
    row.gameend = GetSystemFileTime() - static_cast<uint64_t>(ageHours * static_cast<double>(kHour));
    row.gamestart = row.gameend - kHour / 4;
    row.progstart = row.gamestart - kHour / 4;
    row.demo = false;
    row.successfulpostsdaily = daily;
    row.successfulpostsalltime = alltime;
    return row;
}

// Polls a table until its request ends; its last Update result.
inline int RunToEnd(CHighScoreMgrBase& table)
{
    int result = SCORES_BUSY;
    PollUntil([&] { return (result = table.Update()) != SCORES_BUSY; }, 30000);
    return result;
}
