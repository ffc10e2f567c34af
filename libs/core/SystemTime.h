// Wall-clock time as the game stores it (UTC, 100 ns units since 1601) and a
// short busy wait over the program's one millisecond clock
// (platform/win32/Clock.h).
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

// The UTC system time as a count of 100 ns units since 1 January 1601;
// 0 when the system time cannot be read.
uint64_t GetSystemFileTime();
// GetSystemFileTime in whole seconds and in milliseconds.
uint64_t GetTimeSeconds();
uint64_t GetTimeMs();

// Waits until timeGetTime has passed the start time plus ms, sleeping until
// the last millisecond and spinning that one; no wait
// when that sum wraps the 32-bit clock or is its last value. The one wait of
// the program: the frame ticker's delay is this one.
void DelayMs(DWORD ms);
