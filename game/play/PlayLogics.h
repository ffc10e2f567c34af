// The sprite logics of the play screen's buttons, panes, signs and flashes,
// and the small general logics that sprites are made with by name.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CLogicObject;
class CSprite;

// General logics.
void AniCycle(CLogicObject* pObject);
void DoNothing(CLogicObject* pObject);
void AniCycleRemove(CLogicObject* pObject);
void DoNothingRemove(CLogicObject* pObject);
void AlphaCycle(CLogicObject* pObject);
// Plays the animation once while fading out over 75 ms a frame (the word splash).
void AniAlphaForwardLogic(CLogicObject* pObject);
void AttentionFlashLogic(CLogicObject* pObject);
void AttentionContinueFlashLogic(CLogicObject* pObject);
void FlashLogic(CLogicObject* pObject);
// Fades in between the two times in the record's first two words (now and
// now + 750 ms when its creator left them 0), then stays as a display object.
void TileFadeInLogic(CLogicObject* pObject);

// The play screen's sprite buttons.
void FreeWordButtonLogic(CLogicObject* pObject);
void HintButtonLogic(CLogicObject* pObject);
void NextLevelButtonLogic(CLogicObject* pObject);
void BlockerFreezeLogic(CLogicObject* pObject);

// The panes changed at a level start.
void WordPaneResetLogic(CLogicObject* pObject);
void DuelPaneResetLogic(CLogicObject* pObject);
void BonusPlateLogic(CLogicObject* pObject);

// The hint button's picture shows the hints left (its logic enables the
// control while the button is shown and a hint would reveal a letter).
void SetHintButtonImage(CSprite* sprite);
// The play screen's control blinks for totalMs with equal phases, or stops.
void SetControlBlink(DWORD controlId, DWORD totalMs, DWORD phaseMs);
void ClearControlBlink(DWORD controlId);
