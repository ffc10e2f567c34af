// Translucency fades of the letter row's and the word area's sprites on the
// game clock, and the logic states those sprites share.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CLogic;
class CSprite;

namespace LogicState {
constexpr int kHidden = 5;
constexpr int kShown = 15;
constexpr int kAppearing = 12042;
constexpr int kLeave = 12049;
constexpr int kLeaving = 12050;
}  // namespace LogicState

// Marks the sprite translucent at the fade's value for the game time (from
// 0 opaque to 255 invisible); true once the fade has reached its end.
bool StepFade(CSprite* sprite, DWORD start, DWORD end, int from, int to);
// A timer in two logic words, param and param + 1: now and now + duration.
void StartTimer(CLogic& logic, int param, DWORD duration);
DWORD TimerStart(const CLogic& logic, int param);
DWORD TimerEnd(const CLogic& logic, int param);
// StepFade over the sprite's own logic timer.
bool StepTimedFade(CSprite* sprite, int param, int from, int to);
// Flags the sprite for removal after the frame.
void RemoveSprite(CSprite* sprite);
