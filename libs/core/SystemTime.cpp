#include "libs/core/SystemTime.h"

#include <chrono>

#include "platform/win32/Clock.h"

namespace {
// Seconds from 1601-01-01 to 1970-01-01.
constexpr uint64_t kEpochGapSeconds = 11644473600ull;
constexpr uint64_t kUnitsPerSecond = 10000000ull;
}  // namespace

uint64_t GetSystemFileTime()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    auto units = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceEpoch).count();
    int64_t total = units + static_cast<int64_t>(kEpochGapSeconds * kUnitsPerSecond);
    return total > 0 ? static_cast<uint64_t>(total) : 0;
}

uint64_t GetTimeSeconds() { return GetSystemFileTime() / kUnitsPerSecond; }

uint64_t GetTimeMs() { return GetSystemFileTime() / 10000ull; }

void DelayMs(DWORD ms)
{
    timeBeginPeriod(1);
    DWORD start = timeGetTime();
    DWORD end = start + ms;
    // A sum that wraps, or lands on the last value, which no reading passes,
    // means no wait.
    if (end >= start && end != 0xFFFFFFFFu)
        SleepPastMs(start, end);
    timeEndPeriod(1);
}
