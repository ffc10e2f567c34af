// The splash of sprites spread over an accepted word.
#pragma once
#include "platform/win32/Win32Types.h"

// One splash sprite (2401) per point of a grid of rows by columns over the
// inclusive rectangle: the first row on its top edge, the last on its
// bottom edge; columns from the left edge, a single one at the centre.
// The number made.
int SplashGrid(const RECT& rect, int rows, int columns);
