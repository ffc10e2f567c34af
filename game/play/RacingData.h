// The racing server's answer with three other players' recorded games, and
// the three games it leaves for the next race. An answer is taken only whole:
// "retval=ok", a short header with the three sizes, then exactly the games'
// bytes; each game must be a recording a racer can play through a race.
#pragma once
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/win32/Win32Types.h"

constexpr int kRacingOpponents = 3;
// The header up to and including "&data=" stays below this many bytes.
constexpr size_t kRacingHeaderLimit = 1024;

using RacingGames = std::array<std::vector<BYTE>, kRacingOpponents>;

// A recorded game that loads and holds every round of a race, no larger
// than an opponent takes.
bool IsRaceableRecording(const BYTE* data, size_t size);

// Splits an answer of size bytes, received into a buffer of bufferSize
// bytes, into the three games. Refused (false, games untouched): an answer
// that fills its buffer (it may have been cut), a missing "retval=ok" or
// "&data=", a header of kRacingHeaderLimit bytes or more, a size that is
// missing, 0 or not a number that fits, sizes that do not add up to the
// answer exactly, and any game that is not a raceable recording.
bool ParseRacingData(const char* answer, size_t size, size_t bufferSize, RacingGames* games);

// The recorded games of the next race's opponents, as the racing download
// left them; empty when there are none.
class COpponentData {
public:
    void Set(RacingGames&& games) { m_Games = std::move(games); }
    void Clear();
    bool IsComplete() const;
    const BYTE* GetData(int index) const;
    size_t GetSize(int index) const;

private:
    RacingGames m_Games;
};

extern COpponentData g_OpponentData;
