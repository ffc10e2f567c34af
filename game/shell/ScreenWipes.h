// Screen wipes: the caller has drawn the new screen into the back buffer,
// and a wipe reveals it on the 800 by 600 screen piece by piece over the
// given time, blocking until done. Time is the game's one clock
// (platform/win32/Clock.h); the sound fades keep stepping throughout. A
// duration of 0 does nothing: the caller then presents the back buffer. A
// display that goes away ends a wipe at once, so that the game goes on to
// its close.
#pragma once

// One of the seven wipes at random.
void DoScreenWipe(int ms);
// Tiles of tileW by tileH in random order, each shown once.
void WipeTiles(int tileW, int tileH, int ms);
// A box growing from the centre to the edges, or shrinking from them.
void WipeBoxOut(int ms);
void WipeBoxIn(int ms);
// Columns from the centre outwards, or from both edges inwards.
void WipeColumnsOut(int ms);
void WipeColumnsIn(int ms);
// Rows from both edges inwards, or from the centre outwards.
void WipeRowsIn(int ms);
void WipeRowsOut(int ms);
// Paces a line wipe: waits out what is left of step ms since the last call
// (at most 60 ms are counted as gone) and steps the sound fades; false, at
// once, when the display has gone.
bool WipeWait(int step);
