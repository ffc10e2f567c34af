// Translucency fades on the game clock for the play screen's own sprites.
#include "game/play/SpriteFade.h"

#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/Sprite.h"

bool StepFade(CSprite* sprite, DWORD start, DWORD end, int from, int to)
{
    if (!sprite)
        return true;
    sprite->drawFlags |= DRAW_TRANSLUCENT;
    // Times are compared as distances from the start, so a clock wrap mid-fade cannot stall it.
    const DWORD elapsed = g_nGameTime - start, length = end - start;
    const bool done = elapsed >= length;
    sprite->alpha = done ? to : Interpolate(0, static_cast<int>(length), from, to, static_cast<int>(elapsed));
    return done;
}

void StartTimer(CLogic& logic, int param, DWORD duration)
{
    logic.m_anParams[param] = static_cast<intptr_t>(g_nGameTime);
    logic.m_anParams[param + 1] = static_cast<intptr_t>(static_cast<DWORD>(g_nGameTime + duration));
}

DWORD TimerStart(const CLogic& logic, int param) { return static_cast<DWORD>(logic.m_anParams[param]); }
DWORD TimerEnd(const CLogic& logic, int param) { return static_cast<DWORD>(logic.m_anParams[param + 1]); }

bool StepTimedFade(CSprite* sprite, int param, int from, int to)
{
    if (!sprite || !sprite->m_pLogic)
        return true;
    return StepFade(sprite, TimerStart(*sprite->m_pLogic, param), TimerEnd(*sprite->m_pLogic, param), from, to);
}

void RemoveSprite(CSprite* sprite)
{
    if (sprite)
        sprite->SetFlags(sprite->GetFlags() | SPRITE_DELETE);
}
