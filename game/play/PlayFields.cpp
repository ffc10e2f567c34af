// The play screen's number fields.
#include "game/play/PlayFields.h"

CNumberDisplay g_ScoreDisplay;
CNumberDisplay g_LevelDisplay;
CNumberDisplay g_TurnsDisplay;
