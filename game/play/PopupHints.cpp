// The pop-up hint logics and the making of their sprites.
#include "game/play/PopupHints.h"

#include <algorithm>
#include <cstdlib>

#include "game/play/LogicSteps.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/WordListPanel.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// The logic's own words.
enum { PARAM_END = 0, PARAM_CLICKS_FROM = 1, PARAM_START_X = 2, PARAM_START_Y = 3, PARAM_FRAME = 4 };

constexpr DWORD kFadeInMs = 750;
constexpr DWORD kFadeOutMs = 250;
constexpr int kHoverReach = 33;
constexpr int kHoverLift = 30;

DWORD Param(const CLogic& logic, int index)
{
    return static_cast<DWORD>(logic.m_anParams[index]);
}

void StartFade(CLogic& logic, DWORD duration, int state)
{
    BeginFade(logic, g_nGameTime, g_nGameTime + duration);
    logic.m_nState = state;
}

// The leaving part every hint shares: a 250 ms fade out, then removal.
bool RunLeaving(CLogicObject* object)
{
    CLogic& logic = *object->m_pLogic;
    if (logic.m_nState == LOGIC_STATE_LEAVE)
        StartFade(logic, kFadeOutMs, LOGIC_STATE_LEAVING);
    if (logic.m_nState != LOGIC_STATE_LEAVING)
        return false;
    if (RunFade(object, false))
        RemoveSprite(object);
    return true;
}

// What the hint asks for may have been done meanwhile: it then goes.
bool IsStillWanted(const CLogic& logic)
{
    return !g_pPlayState || g_pPlayState->IsHintWanted(static_cast<int>(logic.m_anParams[PARAM_FRAME]));
}

bool IsMouseAwayFrom(const CLogic& logic)
{
    return std::abs(g_ptMouse.x - static_cast<int>(logic.m_anParams[PARAM_START_X])) >= kHoverReach ||
           std::abs(g_ptMouse.y - static_cast<int>(logic.m_anParams[PARAM_START_Y])) >= kHoverReach;
}
}  // namespace

SHintPlace GetStaticHintPlace(int frame)
{
    switch (frame) {
    case 1: return {702, std::min(g_WordListPanel.GetHeight() + 48, 550)};  // under the word list
    case 2: return {116, 343};  // above the hint button, left of the word box
    case 3: return {544, 545};  // under the shuffle button, left of the right pane
    case 4:                     // left of the next-level or free-word button,
    case 7: return {251, 549};  // right of the menu and help buttons
    case 5: return {698, 409};  // under the player's meter
    case 6: return {698, 125};  // above the blocker's meter
    case 10: return {118, 159}; // left of the picture
    default: return {400, 300};
    }
}

void PopupStaticHintLogic(CLogicObject* pObject)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    CLogic& logic = *pObject->m_pLogic;
    bool longHint = logic.m_anParams[PARAM_FRAME] == kLongHintFrame;
    const bool wanted = IsStillWanted(logic);
    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        // Done while the hint waited: it never shows.
        if (!wanted) {
            RemoveSprite(pObject);
            return;
        }
        MarkNoCollide(pObject);
        logic.m_anParams[PARAM_END] = g_nGameTime + (longHint ? 17000 : 12000);
        StartFade(logic, kFadeInMs, LOGIC_STATE_APPEARING);
        RunFade(pObject, true);
        break;
    case LOGIC_STATE_APPEARING:
        if (!wanted) {
            logic.m_nState = LOGIC_STATE_LEAVE;
            break;
        }
        if (!RunFade(pObject, true))
            break;
        logic.m_anParams[PARAM_CLICKS_FROM] = g_nGameTime + (longHint ? 12000 : 5000);
        logic.m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN: {
        bool clickedOn = g_bClicked && IsPointNearSprite(sprite, g_ptMouse.x, g_ptMouse.y, 0, 0);
        bool clickCounts = g_bClicked && IsTimeReached(Param(logic, PARAM_CLICKS_FROM));
        if (IsTimeReached(Param(logic, PARAM_END)) || g_nPlayStep != PLAYSTEP_PLAYING || clickedOn || clickCounts ||
            !wanted)
            logic.m_nState = LOGIC_STATE_LEAVE;
        break;
    }
    default:
        break;
    }
    RunLeaving(pObject);
}

void PopupHintLogic(CLogicObject* pObject)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    CLogic& logic = *pObject->m_pLogic;
    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(pObject);
        logic.m_anParams[PARAM_START_X] = sprite->x;
        logic.m_anParams[PARAM_START_Y] = sprite->y;
        logic.m_anParams[PARAM_END] = g_nGameTime + 16000;
        StartFade(logic, kFadeInMs, LOGIC_STATE_APPEARING);
        // The mouse left the button while the hint waited: it never shows.
        if (IsMouseAwayFrom(logic)) {
            HideSprite(pObject);
            RemoveSprite(pObject);
            return;
        }
        RunFade(pObject, true);
        break;
    case LOGIC_STATE_APPEARING:
        if (RunFade(pObject, true))
            logic.m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN:
        if (IsTimeReached(Param(logic, PARAM_END)) || g_bClicked || g_bRightClicked || g_bKeyPressed ||
            g_nPlayStep != PLAYSTEP_PLAYING || IsMouseAwayFrom(logic))
            logic.m_nState = LOGIC_STATE_LEAVE;
        break;
    default:
        break;
    }
    RunLeaving(pObject);
    sprite->x = g_ptMouse.x;
    sprite->y = g_ptMouse.y - kHoverLift;
}

bool CreatePopupHint(uint32_t spriteId, int frame, int x, int y, int waitMs)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    const char* logic = spriteId == SPRITE_HOVER_HINT ? "PopupHintLogic" : "PopupStaticHintLogic";
    CSprite* sprite = sprites ? sprites->CreateSpriteByLogicName(spriteId, x, y, kPopupHintDepth, logic, 0) : nullptr;
    if (!sprite)
        return false;
    sprite->SetImageSetByName(kPopupHintSet, frame);
    HideSprite(sprite);
    if (sprite->m_pLogic) {
        sprite->m_pLogic->m_nWait = waitMs;
        sprite->m_pLogic->m_anParams[PARAM_FRAME] = frame;
    }
    return true;
}
