// Random integers in a range and percent chances over the game's generator
// (GameRand in libs/core/Random.h, values 0 to 32767).
#pragma once

// A value from lo to hi inclusive: lo + GameRand() mod (hi - lo + 1). The
// full 32-bit range gives one of its two bounds; an empty range (hi < lo)
// gives lo. Ranges wider than 32768 values reach only their first 32768.
int RandomRange(int lo, int hi);

// True with the given chance in percent.
bool RandomChance(int percent);
