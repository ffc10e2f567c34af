// The safe file writer for the engine and the game: every rewrite of a
// player's file goes through SafeWriteFile. The implementation lives in the
// platform layer so that its ini writer shares it.
#pragma once
#include "platform/win32/SafeFile.h"
