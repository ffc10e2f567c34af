#include "libs/core/RandomRange.h"

#include <cstdint>

#include "libs/core/Random.h"

int RandomRange(int lo, int hi)
{
    if (hi < lo)
        return lo;
    // The span in unsigned arithmetic: the full range wraps to 0 without
    // overflowing a signed value.
    uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
    uint32_t draw = static_cast<uint32_t>(GameRand());
    if (span == 0)
        return (draw & 1u) ? lo : hi;
    return static_cast<int>(static_cast<uint32_t>(lo) + draw % span);
}

bool RandomChance(int percent) { return GameRand() % 100 < percent; }
