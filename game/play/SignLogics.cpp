// The signs: fade in, hold until the player answers, fade out and go; and
// the flying object that follows its motion.
#include "game/play/SignLogics.h"

#include "game/play/LogicSteps.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SoundCues.h"
#include "game/shell/GameGlobals.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Logic.h"
#include "libs/graphics/Motion.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// Each sign is a small state machine that RunSign moves along, one call at a time: set up, fade
// in, hold, start the fade out, and remove the sprite. What differs between signs sits in constant
// CSignKind records, and the public logics hand one of these to RunSign. State lives in the
// sprite's logic record, so the creator's words must be filled in before the logic first acts on
// them. The game-over sign and its shadow find each other by unique id, and the flying object runs
// on its own, outside RunSign.
constexpr DWORD kSignFadeInMs = 750;
constexpr DWORD kSignFadeOutMs = 250;
constexpr DWORD kLevelUpHoldMs = 3500;
constexpr int kShadowSpriteId = 906;
// On the alpha scale 0 is opaque and 255 invisible, so the settled shadow is more than half
// see-through.
constexpr int kShadowAlpha = 150;
constexpr int kShadowOffset = 5;
constexpr int kFlightFloor = 650;
// The level-up sign remembers when it began to hold.
constexpr int kParamShownAt = 8;

bool IsInput()
{
    return g_bClicked || g_bRightClicked || g_bKeyPressed;
}

DWORD Word(const CLogic& logic, int index)
{
    return static_cast<DWORD>(logic.m_anParams[index]);
}

// How one kind of sign differs: its picture, its fade in, how long it
// holds and what it does as it leaves.
struct CSignKind {
    const char* set;  // null: the creator's picture
    int frame;
    bool creatorsFade;  // fades in between the creator's two times, and out as long
    bool (*leavesNow)(CLogicObject*);
    void (*onLeave)(CLogicObject*);
};

// A new sign takes its first fade step in the same call, by falling through. The hold is tested
// from the next call on, so input during the fade in does not cut it short.
void RunSign(CLogicObject* object, const CSignKind& kind)
{
    CSprite* sprite = AsSprite(object);
    if (!sprite)
        return;
    CLogic& logic = *object->m_pLogic;
    switch (logic.m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(object);
        HideSprite(object);
        if (kind.set)
            sprite->SetImageSetByName(kind.set, kind.frame);
        // These two words hold absolute game times, not durations, so the creator decides when the
        // fade starts.
        if (kind.creatorsFade)
            BeginFade(logic, Word(logic, SIGN_PARAM_FADE_START), Word(logic, SIGN_PARAM_FADE_END));
        else
            BeginFade(logic, g_nGameTime, g_nGameTime + kSignFadeInMs);
        logic.m_nState = LOGIC_STATE_FADE_IN;
        [[fallthrough]];
    case LOGIC_STATE_FADE_IN:
        if (!RunFade(object, true))
            break;
        logic.m_anParams[kParamShownAt] = g_nGameTime;
        logic.m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN:
        if (!kind.leavesNow(object))
            break;
        // Runs once, because the state moves on right after it; commands posted here are therefore
        // not repeated during the fade out.
        if (kind.onLeave)
            kind.onLeave(object);
        logic.m_nState = LOGIC_STATE_LEAVE;
        [[fallthrough]];
    case LOGIC_STATE_LEAVE: {
        // Only the length of the creator's fade is reused: times 1000 and 1600 give a fade out of
        // 600 ms counted from now.
        DWORD span = kind.creatorsFade ? Word(logic, SIGN_PARAM_FADE_END) - Word(logic, SIGN_PARAM_FADE_START)
                                     : kSignFadeOutMs;
        BeginFade(logic, g_nGameTime, g_nGameTime + span);
        logic.m_nState = LOGIC_STATE_FADE_OUT;
        break;
    }
    case LOGIC_STATE_FADE_OUT:
        if (RunFade(object, false))
            RemoveSprite(object);
        break;
    default:
        break;
    }
}

bool LeavesAtInput(CLogicObject*)
{
    return IsInput();
}

void PostOwnCommand(CLogicObject* object)
{
    const CLogic& logic = *object->m_pLogic;
    // A command word of 0 means the sign leaves without posting anything.
    if (logic.m_anParams[SIGN_PARAM_COMMAND] > 0)
        PostPlayCommand(Word(logic, SIGN_PARAM_COMMAND), static_cast<LPARAM>(logic.m_anParams[SIGN_PARAM_LPARAM]));
}

bool LevelUpLeaves(CLogicObject* object)
{
    // When play has already moved on, the sign leaves without waiting for input or for its hold
    // time.
    if (g_nPlayStep != PLAYSTEP_ROUND_OVER)
        return true;
    // A sign fully shown at 10000 leaves at 13500 at the latest, or earlier on input.
    return IsInput() || IsTimeReached(Word(*object->m_pLogic, kParamShownAt) + kLevelUpHoldMs);
}

void LevelUpOnLeave(CLogicObject*)
{
    // Checked again so that a sign leaving because the step changed does not push play on to the
    // next level.
    if (g_nPlayStep == PLAYSTEP_ROUND_OVER)
        PostPlayCommand(CMD_PLAY_SET_STEP, PLAYSTEP_NEXT_LEVEL);
}

CSpriteMgr* Sprites()
{
    return GetSpriteMgr(g_EngineCore);
}

void MakeShadow(CLogicObject* object)
{
    // The shadow starts off screen at -999 and one depth below the sign; its own logic moves it
    // into place.
    CSpriteMgr* sprites = Sprites();
    CSprite* shadow = sprites ? sprites->CreateSpriteByLogicName(kShadowSpriteId, -999, -999, object->m_nDepth - 1,
                                                                "GameOverSignShadowLogic", 0)
                              : nullptr;
    if (shadow && shadow->m_pLogic)
        shadow->m_pLogic->m_anParams[SIGN_PARAM_LINKED] = static_cast<intptr_t>(object->m_nUniqueId);
    // Stores 0 when no shadow could be made. Ids are kept instead of pointers, so either sprite
    // can go first without leaving the other a dangling pointer.
    object->m_pLogic->m_anParams[SIGN_PARAM_LINKED] = shadow ? static_cast<intptr_t>(shadow->m_nUniqueId) : 0;
}

bool GameOverLeaves(CLogicObject*)
{
    return g_nPlayStep != PLAYSTEP_GAME_OVER || IsInput();
}

void GameOverOnLeave(CLogicObject* object)
{
    if (g_nPlayStep != PLAYSTEP_END)
        PostPlayCommand(CMD_PLAY_STEP_LATER, PLAYSTEP_END);
    CSpriteMgr* sprites = Sprites();
    // The shadow goes as the sign begins to fade out, so the sign fades alone.
    if (CSprite* shadow = sprites ? sprites->FindById(Word(*object->m_pLogic, SIGN_PARAM_LINKED)) : nullptr)
        RemoveSprite(shadow);
}

const CSignKind kPlainSign{nullptr, 0, false, LeavesAtInput, PostOwnCommand};
const CSignKind kFadeInOutSign{nullptr, 0, true, LeavesAtInput, nullptr};
const CSignKind kLevelUpSign{"GAME_SIGNS_LEVELUP", 1, false, LevelUpLeaves, LevelUpOnLeave};
const CSignKind kGameOverSign{"GAME_SIGNS_GAMEOVER", 0, false, GameOverLeaves, GameOverOnLeave};
}  // namespace

void SignLogic(CLogicObject* pObject)
{
    RunSign(pObject, kPlainSign);
}

void FadeInOutSignLogic(CLogicObject* pObject)
{
    RunSign(pObject, kFadeInOutSign);
}

void LevelUpSignLogic(CLogicObject* pObject)
{
    RunSign(pObject, kLevelUpSign);
}

void GameOverSignLogic(CLogicObject* pObject)
{
    // Must come before RunSign, which moves the state on from NEW; afterwards this block would not
    // run.
    if (pObject->m_pLogic->m_nState == LOGIC_STATE_NEW) {
        MakeShadow(pObject);
        PlayGameOverSound();
    }
    RunSign(pObject, kGameOverSign);
}

void GameOverSignShadowLogic(CLogicObject* pObject)
{
    CSprite* shadow = AsSprite(pObject);
    if (!shadow)
        return;
    CLogic& logic = *pObject->m_pLogic;
    if (logic.m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        shadow->SetImageSetByName("GAME_SIGNS_GAMEOVER_DROPSHADOW", 0);
        shadow->clip = RECT{0, 0, 799, 453};
        logic.m_nState = LOGIC_STATE_SHOWN;
    }
    CSpriteMgr* sprites = Sprites();
    CSprite* sign = sprites ? sprites->FindById(Word(logic, SIGN_PARAM_LINKED)) : nullptr;
    // The sign is looked up afresh on each call, and one already flagged for deletion counts as
    // gone, so the shadow does not outlast it.
    if (!sign || (sign->GetFlags() & SPRITE_DELETE)) {
        HideSprite(pObject);
        RemoveSprite(pObject);
        return;
    }
    shadow->x = sign->x + kShadowOffset;
    shadow->y = sign->y + kShadowOffset;
    pObject->drawFlags |= DRAW_TRANSLUCENT;
    bool signFadingIn = sign->m_pLogic && sign->m_pLogic->m_nState == LOGIC_STATE_FADE_IN;
    // While the sign fades in, the shadow takes the fainter of the two values: a sign at 200 gives
    // 200, a sign at 100 gives 150. In other states it stays at 150.
    shadow->alpha = signFadingIn && sign->alpha > kShadowAlpha ? sign->alpha : kShadowAlpha;
    if (sign->drawFlags & DRAW_HIDDEN)
        HideSprite(pObject);
    else
        ShowSprite(pObject);
}

// Moves the object along its motion until the time is up or it drops below the floor. Only running
// out of time posts the creator's command.
void FlyingObjectLogic(CLogicObject* pObject)
{
    CLogic& logic = *pObject->m_pLogic;
    auto* motion = reinterpret_cast<CMotion*>(logic.m_anParams[FLY_PARAM_MOTION]);
    if (logic.m_nState == LOGIC_STATE_ENDING) {
        // Freed once: the word is cleared with it.
        delete motion;
        logic.m_anParams[FLY_PARAM_MOTION] = 0;
        return;
    }
    if (logic.m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        pObject->SetFlags(pObject->GetFlags() | SPRITE_ENDING_CALL);
        logic.m_nState = LOGIC_STATE_SHOWN;
    }
    // An object already flagged for removal stops here, so its command cannot be posted a second
    // time.
    if (pObject->GetFlags() & SPRITE_DELETE)
        return;
    DWORD start = Word(logic, FLY_PARAM_START);
    if (IsTimeReached(start + Word(logic, FLY_PARAM_DURATION))) {
        RemoveSprite(pObject);
        PostOwnCommand(pObject);
        return;
    }
    // Starts from the present position; when there is no motion or GetPos returns false, the
    // object stays where it is.
    int x = pObject->x, y = pObject->y;
    if (motion && motion->GetPos(static_cast<int>(g_nGameTime), &x, &y)) {
        pObject->x = x;
        pObject->y = y;
    }
    if (pObject->y > kFlightFloor)
        RemoveSprite(pObject);
}
