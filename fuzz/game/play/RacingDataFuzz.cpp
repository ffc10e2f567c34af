// Racing answers come from the network: any bytes must be taken or refused
// without a fault, and an answer that is taken must consist exactly of its
// header and three games, each a recording a racer can play through a race.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/play/RacingData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t kBuffer = 102400;
    RacingGames games;
    if (!ParseRacingData(reinterpret_cast<const char*>(data), size, kBuffer, &games))
        return 0;
    size_t total = 0;
    for (const auto& game : games) {
        if (game.empty() || !IsRaceableRecording(game.data(), game.size()))
            std::abort();
        total += game.size();
    }
    if (total >= size || size - total >= kRacingHeaderLimit)
        std::abort();
    // The games are the answer's last bytes, in order.
    const uint8_t* next = data + (size - total);
    for (const auto& game : games) {
        if (std::memcmp(next, game.data(), game.size()) != 0)
            std::abort();
        next += game.size();
    }
    return 0;
}
