// The number fields at the side of the play screen: score, level and the
// turn counter (the last is never given an image set, so it shows nothing).
#pragma once
#include "game/shell/NumberDisplay.h"

extern CNumberDisplay g_ScoreDisplay;
extern CNumberDisplay g_LevelDisplay;
extern CNumberDisplay g_TurnsDisplay;
