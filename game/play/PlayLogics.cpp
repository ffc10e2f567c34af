// The play screen's sprite logics: general ones, the sprite buttons, the
// blocker-freeze indicator and the panes of a level start.
#include "game/play/PlayLogics.h"

#include <cstdio>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/LogicSteps.h"
#include "game/play/Meter.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/ExplodeEffect.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Ani.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"

namespace {
// Drives the play screen's sprites as small state machines: a call looks at the object's m_nState,
// does one step and sets the state for the next call. LOGIC_STATE_NEW does the setup, and in
// several logics LOGIC_STATE_RESTORED puts a loaded sprite straight into a settled state. Fades
// are started by StartFadeFromNow and then driven by RunFade until it returns true. The logics
// share the play globals, the mode manager and the word list panel, and reach the GUI controls
// through the running play screen.
constexpr DWORD kButtonBlinkMs = 7000;
constexpr DWORD kButtonBlinkPhaseMs = 333;
constexpr int kMaxHintSet = 3;

// The logic's own words.
enum { PARAM_TIME0 = 0, PARAM_TIME1 = 1, PARAM_COUNT = 2, PARAM_FLAG = 3 };

// Only borrowed: the object's smart pointer keeps the logic, so the result must not be kept beyond
// the object.
CLogic* LogicOf(CLogicObject* object)
{
    return object->m_pLogic.get();
}

// Gives null when no play screen runs or it has no control list, so callers test the result
// instead of g_pPlayState.
CZubGuiControl* FindPlayControl(DWORD id)
{
    CZubGuiMgr* controls = g_pPlayState ? g_pPlayState->GetControlList() : nullptr;
    return controls ? controls->FindControl(id) : nullptr;
}

void EnablePlayControl(DWORD id, bool enable)
{
    CZubGuiMgr* controls = g_pPlayState ? g_pPlayState->GetControlList() : nullptr;
    if (!controls)
        return;
    if (enable)
        controls->EnableControl(id);
    else
        controls->DisableControl(id);
}

// Sets the fade's window on the game clock and the state that must drive it with RunFade. At game
// time 10000, a delay of 150 and a duration of 750 give a fade from 10150 to 10900.
void StartFadeFromNow(CLogicObject* object, DWORD delay, DWORD duration, int nextState)
{
    BeginFade(*LogicOf(object), g_nGameTime + delay, g_nGameTime + delay + duration);
    LogicOf(object)->m_nState = nextState;
}

// Leaves the sprite's picture behind as an image object, so that it stays on screen when the
// caller removes the sprite afterwards.
void PlaceSpriteImage(CSprite* sprite)
{
    CObjectMgr* objects = GetObjectMgr(g_EngineCore);
    if (objects && sprite->m_pImage)
        objects->CreateImageObjectFromImage(sprite->x, sprite->y, sprite->m_pImage, false);
}

// The first run of a sprite shown later: no collisions, its picture at its place, hidden.
void PlaceHidden(CLogicObject* object, CSprite* sprite, const char* set, int frame, int x, int y)
{
    MarkNoCollide(object);
    sprite->SetImageSetByName(set, frame);
    sprite->x = x;
    sprite->y = y;
    HideSprite(object);
}

bool IsMainPlaying()
{
    return g_nPlayStep == PLAYSTEP_PLAYING && g_nGameMode == GM_MAIN;
}
}  // namespace

void SetControlBlink(DWORD controlId, DWORD totalMs, DWORD phaseMs)
{
    if (CZubGuiControl* control = FindPlayControl(controlId))
        control->StartBlink(totalMs, phaseMs);
}

void ClearControlBlink(DWORD controlId)
{
    if (CZubGuiControl* control = FindPlayControl(controlId))
        control->StopBlink();
}

void AniCycle(CLogicObject* pObject)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    if (LogicOf(pObject)->m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        // An animation the sprite already has is kept; GAME_CYCLE100 is only the fallback.
        if (!sprite->m_AnimPlayer.GetAni())
            sprite->SetAnimationByName("GAME_CYCLE100", false);
        LogicOf(pObject)->m_nState = LOGIC_STATE_HIDDEN;
    }
    // Runs in every state, the setup call included, so the animation moves from the first call on.
    sprite->m_AnimPlayer.Update(g_nSpriteDelta);
}

void DoNothing(CLogicObject*) {}

void AniCycleRemove(CLogicObject* pObject)
{
    // The animation step comes first because the second call may remove the sprite.
    AniCycle(pObject);
    DoNothingRemove(pObject);
}

void DoNothingRemove(CLogicObject* pObject)
{
    // PARAM_TIME1 is the game time at which the sprite goes. It is only read here, so it has to be
    // set before this logic runs.
    if (IsTimeReached(static_cast<DWORD>(LogicOf(pObject)->m_anParams[PARAM_TIME1])))
        RemoveSprite(pObject);
}

void AlphaCycle(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    // PARAM_COUNT may bring the length of one fade in milliseconds; zero or less means 750, which
    // makes a full cycle of out and in 1500 ms.
    DWORD period = logic->m_anParams[PARAM_COUNT] > 0 ? static_cast<DWORD>(logic->m_anParams[PARAM_COUNT]) : 750;
    if (logic->m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        logic->m_anParams[PARAM_COUNT] = period;
        StartFadeFromNow(pObject, 0, period, LOGIC_STATE_FADE_OUT);
    }
    // Read after the setup, so the first call already runs the fade out. When a fade ends, the
    // opposite one starts at once with the same length, and the cycle never ends by itself.
    bool fadeIn = logic->m_nState == LOGIC_STATE_FADE_IN;
    if (RunFade(pObject, fadeIn)) {
        StartFadeFromNow(pObject, 0, period, fadeIn ? LOGIC_STATE_FADE_OUT : LOGIC_STATE_FADE_IN);
        pObject->drawFlags |= DRAW_TRANSLUCENT;
    }
}

void AniAlphaForwardLogic(CLogicObject* pObject)
{
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    CLogic* logic = LogicOf(pObject);
    if (logic->m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        HideSprite(pObject);
        const CAni* ani = sprite->m_AnimPlayer.GetAni();
        // The life is 75 ms for each animation frame: 8 frames give 600 ms. A missing or empty
        // animation counts as 4 frames, 300 ms.
        int frames = ani && ani->GetFrameCount() > 0 ? ani->GetFrameCount() : 4;
        StartFadeFromNow(pObject, 0, static_cast<DWORD>(75 * frames), LOGIC_STATE_FADE_OUT);
        ShowSprite(pObject);
    }
    sprite->m_AnimPlayer.Update(g_nSpriteDelta);
    bool lifeOver = RunFade(pObject, false);
    // Whichever ends first, the fade or the animation, removes the sprite. Without an animation
    // only the fade can end it.
    if (lifeOver || (sprite->m_AnimPlayer.GetAni() && sprite->m_AnimPlayer.IsStopped()))
        RemoveSprite(pObject);
}

namespace {
// Hidden for hiddenMs, shown for shownMs, counted in frame times.
void RunBlink(CLogicObject* pObject, DWORD hiddenMs, DWORD shownMs, bool shownFirst)
{
    CLogic* logic = LogicOf(pObject);
    if (logic->m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        HideSprite(pObject);
        // Shown first: only this frame is hidden, the next shows it.
        logic->m_nState = LOGIC_STATE_BLINK_ON;
        // A count of 0 is used up by the next call's subtraction, whatever the frame time, and
        // that call shows the sprite.
        logic->m_anParams[PARAM_COUNT] = shownFirst ? 0 : hiddenMs;
        return;
    }
    // The cast keeps the subtraction signed, so the count can drop below zero. With 10 ms left and
    // a frame of 16 ms it becomes -6 and the phase flips; the 6 ms are dropped, as the next phase
    // starts with its full length.
    logic->m_anParams[PARAM_COUNT] -= static_cast<intptr_t>(g_nFrameTime);
    if (logic->m_anParams[PARAM_COUNT] > 0)
        return;
    // The state names the switch that comes next, not the present look: in LOGIC_STATE_BLINK_ON
    // the sprite is hidden and waits to be shown.
    if (logic->m_nState == LOGIC_STATE_BLINK_ON) {
        ShowSprite(pObject);
        logic->m_nState = LOGIC_STATE_BLINK_OFF;
        logic->m_anParams[PARAM_COUNT] = shownMs;
    } else {
        HideSprite(pObject);
        logic->m_nState = LOGIC_STATE_BLINK_ON;
        logic->m_anParams[PARAM_COUNT] = hiddenMs;
    }
}
}  // namespace

void AttentionFlashLogic(CLogicObject* pObject)
{
    // Mostly hidden: 750 ms off and 250 ms on, a cycle of one second that begins with the hidden
    // part.
    RunBlink(pObject, 750, 250, false);
}

void AttentionContinueFlashLogic(CLogicObject* pObject)
{
    // Mostly visible: 1250 ms on and 250 ms off, a cycle of 1.5 seconds.
    RunBlink(pObject, 250, 1250, true);
}

void FlashLogic(CLogicObject* pObject)
{
    // The work is done once. The blinking itself is left to the draw flags set below, so later
    // calls have nothing to do.
    if (LogicOf(pObject)->m_nState != LOGIC_STATE_NEW)
        return;
    MarkNoCollide(pObject);
    ShowSprite(pObject);
    pObject->drawFlags |= DRAW_BLINK | DRAW_BLINK_SHORT_HIDDEN;
    LogicOf(pObject)->m_nState = LOGIC_STATE_HIDDEN;
}

void TileFadeInLogic(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    if (logic->m_nState == LOGIC_STATE_NEW) {
        MarkNoCollide(pObject);
        HideSprite(pObject);
        DWORD start = static_cast<DWORD>(logic->m_anParams[PARAM_TIME0]);
        DWORD end = static_cast<DWORD>(logic->m_anParams[PARAM_TIME1]);
        // Two zero times mean that no window was given, and the tile fades in over 750 ms from
        // now. If just one of them is zero, the window is taken as it stands.
        if (start == 0 && end == 0) {
            start = g_nGameTime;
            end = g_nGameTime + 750;
        }
        BeginFade(*logic, start, end);
        logic->m_nState = LOGIC_STATE_FADE_IN;
    }
    if (!RunFade(pObject, true))
        return;
    // The picture is put down before the sprite is removed, so the tile does not vanish when its
    // fade in ends.
    if (CSprite* sprite = AsSprite(pObject))
        PlaceSpriteImage(sprite);
    RemoveSprite(pObject);
}

namespace {
// The two sprite buttons that come and go with a condition: the free-word
// button of the duel and the next-level button of the main mode.
struct CConditionButton {
    DWORD controlId;
    // Asked only while the button is hidden; true starts its way in.
    bool (*shouldAppear)();
    // Asked after the wait before the fade in and again on each call while the button is shown;
    // false sends it back into hiding.
    bool (*shouldStay)();
    // Asked only for a loaded game, where it alone decides between shown and hidden.
    bool (*shownAfterLoad)();
    // May be null. It is called when the condition is first met, before the wait, so it has run
    // even if the button is then dropped.
    void (*onAppear)();
    // True enables the control as the fade in begins, false only once the fade in has ended.
    bool enableOnAppear;
    bool cueOnLeave;
};

// The states run from HIDDEN through APPEAR, APPEARING, SHOWN, LEAVE and LEAVING back to HIDDEN,
// so the button can come again later. No condition is asked during a fade: one that ends while the
// button fades in is noticed only in SHOWN, and the button then leaves again.
void RunConditionButton(CLogicObject* pObject, const CConditionButton& button)
{
    CLogic* logic = LogicOf(pObject);
    switch (logic->m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(pObject);
        HideSprite(pObject);
        EnablePlayControl(button.controlId, false);
        logic->m_nState = LOGIC_STATE_HIDDEN;
        break;
    case LOGIC_STATE_HIDDEN:
        if (!button.shouldAppear())
            break;
        if (button.onAppear)
            button.onAppear();
        // The wait lies between this step and APPEAR, and the condition can change meanwhile,
        // which is why APPEAR asks shouldStay before anything is shown.
        logic->m_nWait = 500;
        logic->m_nState = LOGIC_STATE_APPEAR;
        break;
    case LOGIC_STATE_APPEAR:
        if (!button.shouldStay()) {
            // What called the button ended during its wait: it never shows.
            logic->m_nState = LOGIC_STATE_HIDDEN;
            break;
        }
        PlayButtonInSound();
        if (button.enableOnAppear)
            EnablePlayControl(button.controlId, true);
        StartFadeFromNow(pObject, 0, 750, LOGIC_STATE_APPEARING);
        break;
    case LOGIC_STATE_APPEARING:
        if (!RunFade(pObject, true))
            break;
        // For a button with enableOnAppear this only repeats the enabling; for the other it is the
        // moment the control starts to work.
        EnablePlayControl(button.controlId, true);
        SetControlBlink(button.controlId, kButtonBlinkMs, kButtonBlinkPhaseMs);
        logic->m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN:
        if (button.shouldStay())
            break;
        // The control is disabled before the wait and the fade out, so a button on its way out can
        // no longer be used.
        EnablePlayControl(button.controlId, false);
        ClearControlBlink(button.controlId);
        logic->m_nWait = 500;
        logic->m_nState = LOGIC_STATE_LEAVE;
        break;
    case LOGIC_STATE_LEAVE:
        if (button.cueOnLeave)
            PlayButtonOutSound();
        StartFadeFromNow(pObject, 0, 1000, LOGIC_STATE_LEAVING);
        break;
    case LOGIC_STATE_LEAVING:
        if (!RunFade(pObject, false))
            break;
        HideSprite(pObject);
        logic->m_nState = LOGIC_STATE_HIDDEN;
        break;
    case LOGIC_STATE_RESTORED:
        // A loaded game shows the button at once, without fade or sound.
        pObject->drawFlags &= ~DRAW_TRANSLUCENT;
        if (button.shownAfterLoad()) {
            ShowSprite(pObject);
            EnablePlayControl(button.controlId, true);
            logic->m_nState = LOGIC_STATE_SHOWN;
        } else {
            HideSprite(pObject);
            EnablePlayControl(button.controlId, false);
            ClearControlBlink(button.controlId);
            logic->m_nState = LOGIC_STATE_HIDDEN;
        }
        break;
    default:
        break;
    }
}

bool HoldsFreeWord()
{
    return g_nFreeWords > 0 && g_nGameMode == GM_WORDDUEL;
}

// Unlike HoldsFreeWord this leaves out the game mode, so a shown button stays while free words are
// left, even when the duel mode is over.
bool HasFreeWordLeft()
{
    return g_nFreeWords > 0;
}

bool IsNextLevelOffered()
{
    // Needs a finished mode manager and target words still to be found: with 12 of 20 found the
    // button is offered, with 20 of 20 it is not.
    return IsMainPlaying() && g_GameModeMgr.IsDone() &&
           CPlayState::CountFoundTargetWords() < CPlayState::CountTargetWords();
}

// Asked after a load and looser than IsNextLevelOffered, as neither the step nor the word count
// matters. If the game is not at its playing step, the next call in SHOWN finds IsMainPlaying
// false and sends the button away.
bool IsPictureCompleteInMain()
{
    return g_nGameMode == GM_MAIN && g_GameModeMgr.IsDone();
}

void ShowNextLevelMessage()
{
    g_WordArea.ShowMessage("ZUS_WAMSG_NEXT_LEVEL", 1500, 6000, 500, 500);
}

const CConditionButton kFreeWordButton{CONTROL_FREE_WORD, HoldsFreeWord,        HasFreeWordLeft, HoldsFreeWord,
                                       nullptr,           true,                 true};
// Staying depends on IsMainPlaying alone, so finding the remaining words does not take the button
// away once it has come.
const CConditionButton kNextLevelButton{CONTROL_NEXT_LEVEL,      IsNextLevelOffered, IsMainPlaying, IsPictureCompleteInMain,
                                        ShowNextLevelMessage,    false,              false};
}  // namespace

void FreeWordButtonLogic(CLogicObject* pObject)
{
    RunConditionButton(pObject, kFreeWordButton);
}

void NextLevelButtonLogic(CLogicObject* pObject)
{
    RunConditionButton(pObject, kNextLevelButton);
}

void SetHintButtonImage(CSprite* sprite)
{
    // The set name takes 0 to 3 only: 5 hints use GAME_BUTTONS_HINT3, and -1 uses
    // GAME_BUTTONS_HINT0.
    int hints = g_nHintsLeft < 0 ? 0 : (g_nHintsLeft > kMaxHintSet ? kMaxHintSet : g_nHintsLeft);
    char set[32];
    std::snprintf(set, sizeof set, "GAME_BUTTONS_HINT%i", hints);
    // HintButtonLogic passes the result of AsSprite untested, so null is allowed here and leaves
    // only the GUI button to change.
    if (sprite)
        sprite->SetImageSetByName(set, 3);
    // The cast gives null both when no control is found and when the control is of another kind,
    // so one test covers the two cases.
    if (auto* button = dynamic_cast<CZubGuiSpriteButton*>(FindPlayControl(CONTROL_HINT))) {
        button->m_Face.BindByName(&g_EngineCore, set);
        button->MarkDirty();  // drawn again in its state, from the new set
    }
}

void HintButtonLogic(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    CSprite* sprite = AsSprite(pObject);
    switch (logic->m_nState) {
    case LOGIC_STATE_NEW:
        MarkNoCollide(pObject);
        HideSprite(pObject);
        SetHintButtonImage(sprite);
        // PARAM_COUNT keeps the number the picture was made for, so that SHOWN loads another image
        // set only when g_nHintsLeft differs from it.
        logic->m_anParams[PARAM_COUNT] = g_nHintsLeft;
        // In a duel the button waits in HIDDEN, which sends it back here once the main mode is
        // playing.
        logic->m_nState = g_nGameMode == GM_WORDDUEL ? LOGIC_STATE_HIDDEN : LOGIC_STATE_APPEAR;
        break;
    case LOGIC_STATE_APPEAR:
        // The button comes once the dealt tiles have landed.
        if (!g_LetterGrid.IsAnyTileMoving())
            StartFadeFromNow(pObject, 150, 750, LOGIC_STATE_APPEARING);
        break;
    case LOGIC_STATE_APPEARING:
        if (RunFade(pObject, true))
            logic->m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN:
        if (logic->m_anParams[PARAM_COUNT] != g_nHintsLeft) {
            logic->m_anParams[PARAM_COUNT] = g_nHintsLeft;
            SetHintButtonImage(sprite);
        }
        // Leaving the playing step or the main mode takes the button away; only the LEAVE and
        // LEAVING steps that follow bring it back to HIDDEN.
        if (!IsMainPlaying())
            logic->m_nState = LOGIC_STATE_LEAVE;
        break;
    case LOGIC_STATE_LEAVE:
        StartFadeFromNow(pObject, 0, 1000, LOGIC_STATE_LEAVING);
        break;
    case LOGIC_STATE_LEAVING:
        if (!RunFade(pObject, false))
            break;
        HideSprite(pObject);
        logic->m_nState = LOGIC_STATE_HIDDEN;
        break;
    case LOGIC_STATE_HIDDEN:
        // Going through NEW instead of straight to APPEAR refreshes the picture and the remembered
        // count, which may have changed while the button was away.
        if (IsMainPlaying())
            logic->m_nState = LOGIC_STATE_NEW;
        break;
    case LOGIC_STATE_RESTORED:
        SetHintButtonImage(sprite);
        logic->m_anParams[PARAM_COUNT] = g_nHintsLeft;
        pObject->drawFlags &= ~DRAW_TRANSLUCENT;
        // A restored button takes its settled state at once: hidden in a duel, shown in other
        // modes, without waiting for tiles or fading.
        if (g_nGameMode == GM_WORDDUEL) {
            HideSprite(pObject);
            logic->m_nState = LOGIC_STATE_HIDDEN;
        } else {
            ShowSprite(pObject);
            logic->m_nState = LOGIC_STATE_SHOWN;
        }
        break;
    default:
        break;
    }
    // The button takes a click only while it is shown and a hint would reveal a letter.
    const bool usable = logic->m_nState == LOGIC_STATE_SHOWN && CPlayState::CanUseHint();
    CZubGuiControl* control = FindPlayControl(CONTROL_HINT);
    // The two flags are equal exactly when the control is wrong: disabled though usable, or
    // enabled though not. The control is therefore touched only on a change, not on every call.
    if (control && control->HasState(GUI_DISABLED) == usable)
        EnablePlayControl(CONTROL_HINT, usable);
}

namespace {
// Offsets of the 16 burst pieces, paired with the table below by index: piece 5 lies at 20, 10.
// Both tables must keep as many entries as the count given to ExplodeImagePieces.
const int kFreezePieceX[] = {0, 13, 27, 46, 0, 20, 35, 46, 0, 19, 32, 48, 0, 16, 30, 41};
const int kFreezePieceY[] = {0, 0, 0, 0, 16, 10, 7, 14, 29, 23, 23, 29, 40, 45, 39, 37};

// The step counts as well, so the indicator bursts when play leaves its playing step during a
// freeze, and fades in again when play goes on with the blocker still frozen.
bool IsFreezeShowing()
{
    return g_GameModeMgr.IsBlockerFrozen() && g_nPlayStep == PLAYSTEP_PLAYING;
}

void BurstFreezeIndicator(CSprite* sprite)
{
    SExplodeSettings burst;
    burst.x = sprite->x + 24;
    burst.y = sprite->y;
    burst.depth = sprite->m_nDepth;
    // Without a picture, width and height keep whatever SExplodeSettings starts with.
    if (sprite->m_pImage) {
        burst.width = sprite->m_pImage->GetWidth();
        burst.height = sprite->m_pImage->GetHeight();
    }
    burst.riseMin = 50, burst.riseMax = 100;
    burst.fallMin = 75, burst.fallMax = 150;
    burst.sideMin = 25, burst.sideMax = 100;
    burst.durationMs = 750;
    burst.fadeStartMs = 600;
    burst.spriteTypeId = 3203;
    ExplodeImagePieces("GAME_EXPLOSIONS_BLOCKERFREEZE_EXP", kFreezePieceX, kFreezePieceY, 16, burst);
}
}  // namespace

void BlockerFreezeLogic(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    switch (logic->m_nState) {
    case LOGIC_STATE_NEW:
    case LOGIC_STATE_RESTORED: {
        // Only a loaded sprite may go straight to shown. A new one starts hidden even during a
        // freeze, and its next call plays the sound and begins the fade in.
        bool restoredFrozen = logic->m_nState == LOGIC_STATE_RESTORED && IsFreezeShowing();
        MarkNoCollide(pObject);
        sprite->SetImageSetByName("GAME_METERS_FREEZE", 50);
        sprite->x = 738;
        sprite->y = 214;
        pObject->drawFlags &= ~DRAW_TRANSLUCENT;
        if (restoredFrozen) {
            ShowSprite(pObject);
            logic->m_nState = LOGIC_STATE_SHOWN;
        } else {
            HideSprite(pObject);
            logic->m_nState = LOGIC_STATE_HIDDEN;
        }
        break;
    }
    case LOGIC_STATE_HIDDEN:
        if (!IsFreezeShowing())
            break;
        PlayBlockerFreezeSound();
        StartFadeFromNow(pObject, 0, 750, LOGIC_STATE_FADE_IN);
        break;
    case LOGIC_STATE_FADE_IN:
        // The freeze is not asked about during the fade, so one that ends early is noticed in the
        // next call, in SHOWN.
        if (RunFade(pObject, true))
            logic->m_nState = LOGIC_STATE_SHOWN;
        break;
    case LOGIC_STATE_SHOWN:
        if (IsFreezeShowing())
            break;
        // There is no fade out: the sprite disappears at once and the burst takes its place, using
        // the position and picture the hidden sprite still has.
        HideSprite(pObject);
        logic->m_nState = LOGIC_STATE_HIDDEN;
        PlayBlockerUnfreezeSound();
        BurstFreezeIndicator(sprite);
        break;
    default:
        break;
    }
}

namespace {
// The pane sprites' own steps after their fade in.
enum { PANE_UNCOVER = 1, PANE_FADE_OUT = 2, PANE_SHOW_METERS = 3, PLATE_SHRINK = 6 };

// Asks for step 3, PLAYSTEP_TIP, 250 ms from now. The word pane and the duel pane each call it as
// they finish, so the step follows their animation.
void StepThreeSoon()
{
    if (g_pPlayState)
        g_pPlayState->SetPlayStepDelayed(PLAYSTEP_TIP, 250);
}
}  // namespace

void WordPaneResetLogic(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    switch (logic->m_nState) {
    case LOGIC_STATE_NEW:
        PlaceHidden(pObject, sprite, "GAME_LAYOUTS_TAV", 4, 658, 300);
        // The panel stays hidden while the pane fades in and is drawn again only in PANE_UNCOVER,
        // when the pane is fully visible. The fade out then reveals a list that is already
        // complete.
        g_WordListPanel.SetHidden(true);
        StartFadeFromNow(pObject, 0, 750, LOGIC_STATE_FADE_IN);
        break;
    case LOGIC_STATE_FADE_IN:
        if (!RunFade(pObject, true))
            break;
        logic->m_nWait = 100;
        logic->m_nState = PANE_UNCOVER;
        break;
    case PANE_UNCOVER:
        g_WordListPanel.SetHidden(false);
        g_WordListPanel.Draw(true);
        logic->m_nWait = 250;
        logic->m_nState = PANE_FADE_OUT;
        break;
    case PANE_FADE_OUT:
        StartFadeFromNow(pObject, 0, 750, LOGIC_STATE_FADE_OUT);
        break;
    case LOGIC_STATE_FADE_OUT:
        if (!RunFade(pObject, false))
            break;
        StepThreeSoon();
        RemoveSprite(pObject);
        // This logic has no case for LOGIC_STATE_HIDDEN, so a further call would do nothing and
        // could not ask for the step twice.
        logic->m_nState = LOGIC_STATE_HIDDEN;
        break;
    default:
        break;
    }
}

void DuelPaneResetLogic(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    switch (logic->m_nState) {
    case LOGIC_STATE_NEW:
        PlaceHidden(pObject, sprite, "GAME_LAYOUTS_DUEL", 1, 658, 300);
        StartFadeFromNow(pObject, 250, 750, LOGIC_STATE_FADE_IN);
        break;
    case LOGIC_STATE_FADE_IN:
        if (!RunFade(pObject, true))
            break;
        // The word list is hidden only after the pane has faded in fully, so the switch does not
        // show as a gap.
        g_WordListPanel.SetHidden(true);
        logic->m_nWait = 100;
        logic->m_nState = PANE_SHOW_METERS;
        break;
    case PANE_SHOW_METERS:
        // The pane goes down first: the meters are drawn on it.
        PlaceSpriteImage(sprite);
        for (CMeter* meter : {&g_PieceMeter, &g_BlockerMeter}) {
            meter->SetHidden(false);
            meter->SetDirty();
            meter->Draw(false);
        }
        StepThreeSoon();
        // The placed image stands in for the sprite, so the pane stays visible under the meters
        // after the removal.
        RemoveSprite(pObject);
        logic->m_nState = LOGIC_STATE_HIDDEN;
        break;
    default:
        break;
    }
}

namespace {
constexpr int kPlateX = 100;
constexpr int kPlateY = 97;

void BecomeModePlate(CSprite* sprite)
{
    sprite->x = kPlateX;
    sprite->y = kPlateY;
    sprite->SetImageSetByName("GAME_LAYOUTS_DUEL_MODEPLATE", 1);
    sprite->SetAnimationByName("GAME_CYCLE100", false);
    sprite->drawFlags &= ~DRAW_TRANSLUCENT;
    ShowSprite(sprite);
    // Despite the state's name the plate is visible: here LOGIC_STATE_HIDDEN is its resting state,
    // which animates it until the duel mode ends.
    sprite->m_pLogic->m_nState = LOGIC_STATE_HIDDEN;
}
}  // namespace

// The large plate fades in, stands for a second, shrinks into the small mode plate and rests there
// until the game mode is no longer GM_WORDDUEL; then it fades out and is removed.
void BonusPlateLogic(CLogicObject* pObject)
{
    CLogic* logic = LogicOf(pObject);
    CSprite* sprite = AsSprite(pObject);
    if (!sprite)
        return;
    switch (logic->m_nState) {
    case LOGIC_STATE_NEW:
        PlaceHidden(pObject, sprite, "GAME_LAYOUTS_DUEL_SCALING", 1, 276, 141);
        logic->m_nWait = 100;
        logic->m_nState = LOGIC_STATE_APPEAR;
        break;
    case LOGIC_STATE_APPEAR:
        PlayWordDuelAppearSound();
        StartFadeFromNow(pObject, 0, 750, LOGIC_STATE_FADE_IN);
        break;
    case LOGIC_STATE_FADE_IN:
        if (!RunFade(pObject, true))
            break;
        g_WordListPanel.SetHidden(true);
        // Counted from the end of the fade in: the plate stands at full size for 1000 ms, then has
        // 250 ms to shrink.
        logic->m_anParams[PARAM_TIME0] = g_nGameTime + 1000;
        logic->m_anParams[PARAM_TIME1] = g_nGameTime + 1250;
        logic->m_anParams[PARAM_FLAG] = 0;
        logic->m_nState = PLATE_SHRINK;
        break;
    case PLATE_SHRINK: {
        DWORD start = static_cast<DWORD>(logic->m_anParams[PARAM_TIME0]);
        DWORD end = static_cast<DWORD>(logic->m_anParams[PARAM_TIME1]);
        if (!IsTimeReached(start))
            break;
        // PLATE_SHRINK runs over many calls; the flag lets the sound play only in the first one
        // after the start time.
        if (!logic->m_anParams[PARAM_FLAG]) {
            logic->m_anParams[PARAM_FLAG] = 1;
            PlayWordDuelShrinkSound();
        }
        // Tested before the frame is worked out, so the elapsed time used below stays under the
        // full 250 ms. A late call that is already past the end skips the remaining frames.
        if (IsTimeReached(end)) {
            BecomeModePlate(sprite);
            break;
        }
        // Spreads the elapsed time over frames 1 to 5: at 125 of 250 ms an even spread gives frame
        // 3.
        sprite->ShowFrame(Interpolate(0, static_cast<int>(end - start), 1, 5, static_cast<int>(g_nGameTime - start)));
        break;
    }
    case LOGIC_STATE_HIDDEN:
        sprite->m_AnimPlayer.Update(g_nSpriteDelta);
        if (g_nGameMode != GM_WORDDUEL)
            StartFadeFromNow(pObject, 100, 750, LOGIC_STATE_FADE_OUT);
        break;
    case LOGIC_STATE_FADE_OUT:
        // The animation goes on during the fade out, so the plate does not stand still while it
        // disappears.
        sprite->m_AnimPlayer.Update(g_nSpriteDelta);
        if (RunFade(pObject, false))
            RemoveSprite(pObject);
        break;
    case LOGIC_STATE_RESTORED:
        // A loaded game gets the finished small plate whatever stage was saved, without the
        // scaling or its sounds. If the duel is already over, the resting state starts the fade
        // out on the next call.
        BecomeModePlate(sprite);
        break;
    default:
        break;
    }
}
