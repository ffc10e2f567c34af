// The shared steps of the play screen's sprite logics.
#include "game/play/LogicSteps.h"

#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Sprite.h"

namespace {
// Gives sprite logics their flag changes and a timed fade that lives in the logic's own record.
// BeginFade stores the two times, then RunFade is called on each run until it returns true, taking
// the alpha from FadeLevel. All timing compares against g_nGameTime.
constexpr int kFadeStartParam = CLogic::kParams - 2;
constexpr int kFadeEndParam = CLogic::kParams - 1;
}  // namespace

CSprite* AsSprite(CLogicObject* object)
{
    // The type must match exactly; null goes in and comes out as null.
    return object && object->Type() == CSprite::kType ? static_cast<CSprite*>(object) : nullptr;
}

void HideSprite(CLogicObject* object)
{
    object->drawFlags |= DRAW_HIDDEN;
}

void ShowSprite(CLogicObject* object)
{
    object->drawFlags &= ~DRAW_HIDDEN;
}

void RemoveSprite(CLogicObject* object)
{
    object->SetFlags(object->GetFlags() | SPRITE_DELETE);
}

void MarkNoCollide(CLogicObject* object)
{
    object->SetFlags(object->GetFlags() | SPRITE_NO_COLLIDE);
}

bool IsTimeReached(DWORD time)
{
    // The signed difference survives a clock wrap: time 0xFFFFFFF0 and clock 0x10 give 32, so the
    // time is reached.
    return static_cast<int32_t>(g_nGameTime - time) >= 0;
}

void BeginFade(CLogic& logic, DWORD start, DWORD end)
{
    logic.m_anParams[kFadeStartParam] = static_cast<intptr_t>(start);
    logic.m_anParams[kFadeEndParam] = static_cast<intptr_t>(end);
}

int FadeLevel(const CLogic& logic, bool fadeIn)
{
    DWORD start = static_cast<DWORD>(logic.m_anParams[kFadeStartParam]);
    DWORD end = static_cast<DWORD>(logic.m_anParams[kFadeEndParam]);
    // Times relative to the start keep the line exact across a clock wrap.
    int span = static_cast<int32_t>(end - start);
    int at = static_cast<int32_t>(g_nGameTime - start);
    return fadeIn ? Interpolate(0, span, 255, 0, at) : Interpolate(0, span, 0, 255, at);
}

bool RunFade(CLogicObject* object, bool fadeIn)
{
    // The object must have a logic whose fade BeginFade has set.
    CLogic& logic = *object->m_pLogic;
    DWORD start = static_cast<DWORD>(logic.m_anParams[kFadeStartParam]);
    DWORD end = static_cast<DWORD>(logic.m_anParams[kFadeEndParam]);
    object->drawFlags |= DRAW_TRANSLUCENT;
    object->alpha = FadeLevel(logic, fadeIn);
    if (fadeIn && IsTimeReached(start))
        ShowSprite(object);
    if (!IsTimeReached(end))
        return false;
    // A finished fade out stays translucent and is not hidden here; the caller hides or removes
    // it.
    if (fadeIn)
        object->drawFlags &= ~DRAW_TRANSLUCENT;
    return true;
}
