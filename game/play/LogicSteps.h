// The small steps the play screen's sprite logics share: showing, hiding
// and removing a sprite, timed fades on the game clock, and the codes of
// the logic states the game's logics use.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CLogic;
class CLogicObject;
class CSprite;

enum EGameLogicState {
    LOGIC_STATE_HIDDEN = 5,
    LOGIC_STATE_SHOWN = 15,
    LOGIC_STATE_APPEAR = 12041,
    LOGIC_STATE_APPEARING = 12042,
    LOGIC_STATE_LEAVE = 12049,
    LOGIC_STATE_LEAVING = 12050,
    LOGIC_STATE_FADE_IN = 20001,
    LOGIC_STATE_FADE_OUT = 20002,
    LOGIC_STATE_BLINK_ON = 20003,
    LOGIC_STATE_BLINK_OFF = 20004,
    LOGIC_STATE_RESTORED = 90016,
};

// The sprite a logic runs on, or null for another kind of object.
CSprite* AsSprite(CLogicObject* object);
void HideSprite(CLogicObject* object);
void ShowSprite(CLogicObject* object);
void RemoveSprite(CLogicObject* object);
// The first run of every game logic: no collision tests.
void MarkNoCollide(CLogicObject* object);
// True once the game clock has reached the time.
bool IsTimeReached(DWORD time);

// A fade between two game times, kept in the last two words of the logic
// record so that each logic's own words stay free.
void BeginFade(CLogic& logic, DWORD start, DWORD end);
// Advances the fade (in: 255 to 0, out: 0 to 255); true when it is over. A
// fade in shows the sprite from its start and ends opaque.
bool RunFade(CLogicObject* object, bool fadeIn);
// The translucency the fade gives at the game clock's time.
int FadeLevel(const CLogic& logic, bool fadeIn);
