// One row of a high-score table and one row of the racing table, with the
// rules a row must meet to be kept and their reading out of a board answer
// or the stored copy in the settings file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/shell/KeptGame.h"

class CFormAnswer;

// The tables' rule for a name: not empty, and not starting with the digit
// '0'. The name boxes (score name, racing name) judge a typed name by it
// before the table does, and say why with the reason below.
bool IsAcceptedName(const char* name);
std::string GetNameRefusedText();

struct CHighScoreEntry {
    static constexpr size_t kNameSize = 32;
    static constexpr size_t kDetailsSize = 65536;
    static constexpr size_t kGuidSize = 64;

    // Every text empty, every number 0, demo set.
    void Clear();
    // Takes the row's fields, texts cut to their fields. False (and the row
    // left as it was) for a row that is not acceptable.
    bool Set(const CHighScoreEntry& row);
    // False for a name IsAcceptedName refuses or a negative score.
    static bool IsAcceptable(const CHighScoreEntry& row);
    // Only a game that scored is a high score: the home table's stored copy
    // keeps no other row, so the table takes none and its name is not asked.
    static bool IsHighScore(int score) { return IsScoringGame(score); }

    char name[kNameSize] = {};
    std::string details;  // at most kDetailsSize - 1 characters
    int score = 0;
    int level = 0;
    int averagewordlength = 0;  // the average word length x 1000
    char gameguid[kGuidSize] = {};
    char installguid[kGuidSize] = {};
    // UTC times in 100 ns units since 1601.
    uint64_t progstart = 0, gamestart = 0, gameend = 0;
    bool demo = true;
    int successfulpostsdaily = 0;
    int successfulpostsalltime = 0;
};

struct CRacingScoreEntry {
    static constexpr size_t kNameSize = 32;

    void Clear();
    // False (and the row left as it was) for a name IsAcceptedName refuses.
    bool Set(const CRacingScoreEntry& row);

    // Row i carries the i-th player of both rankings.
    char name[kNameSize] = {};
    int rank = 0, gamesplayed = 0, averagetime = 0, averagelpm = 0;
    int num1st = 0, num2nd = 0, num3rd = 0, num4th = 0;
    char dailyname[kNameSize] = {};
    int dailyrank = 0, dailygamesplayed = 0, dailyaveragetime = 0, dailyaveragelpm = 0;
    int dailynum1st = 0, dailynum2nd = 0, dailynum3rd = 0, dailynum4th = 0;
};

// The fields of a row as a board answer and the stored copy hold them.
enum class ERowSource {
    Board,   // a world board: with its details, without posting counters
    Stored,  // the settings file: posting counters, no details
};

// Reads row nIndex (from 1) of an answer. False when the row is absent or
// fails a check: a name missing, too long or starting with '0', a text too
// long for its field, or a score, level, word length, time or counter below
// zero. Such a row is never shown.
bool ReadHighScoreRow(const CFormAnswer& answer, int nIndex, ERowSource eSource, CHighScoreEntry* pRow);
// The racing row nIndex: the all-time name is needed, ranks run from 1, and
// no count is negative. A daily half that fails its checks is left empty.
bool ReadRacingRow(const CFormAnswer& answer, int nIndex, CRacingScoreEntry* pRow);
