// The play screen's mouse, keys and commands.
#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/Music.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/QuitBox.h"
#include "game/play/Opponent.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/CheatCodes.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Globals.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/SavedGame.h"
#include "game/shell/StateIds.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"

namespace {
constexpr int kVkF2 = 0x71;
constexpr int kVkF3 = 0x72;
constexpr int kVkF4 = 0x73;
constexpr int kVkF6 = 0x75;
constexpr int kVkF7 = 0x76;
constexpr int kVkF8 = 0x77;
constexpr int kVkF9 = 0x78;
constexpr DWORD kDebugFreezeMs = 10000;
constexpr int kMaxDebugPieces = 999;
// More inputs than a person makes while the row slides.
constexpr size_t kMaxHeldInputs = 64;
// How long an armed click (an end panel waiting) takes no key.
constexpr DWORD kClickKeyDeadMs = 1000;

// Inputs whose action the row refuses while a tile moves, or that would cut
// into a free word still dropping into the word area.
bool NeedsRowAtRest(const CWordPlayInput& input)
{
    switch (input.kind) {
    case CWordPlayInput::KEY: return input.key == VK_RETURN || input.key == VK_SPACE || input.key == VK_INSERT;
    case CWordPlayInput::SUBMIT:
    case CWordPlayInput::FREE_WORD: return true;
    default: return false;
    }
}

bool IsHeld(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

int ClampLevel(int level)
{
    return level < 1 ? 1 : (level > kMaxLevel ? kMaxLevel : level);
}
}  // namespace

bool CPlayState::OnLButtonDown(WPARAM keys, int x, int y)
{
    g_bClicked = true;
    if (!IsClickArmed() && GetControlList()->OnLButtonDown(keys, x, y))
        return true;
    if (!IsInputDeadlinePassed())
        return true;
    if (m_nClickCommand != 0) {
        PostMessageA(g_hMainWnd, WM_COMMAND, m_nClickCommand, m_nClickParam);
        m_nClickCommand = m_nClickParam = 0;
    }
    if (m_nClickStep != 0) {
        int step = m_nClickStep;
        m_nClickStep = 0;
        SetPlayStep(step);
    }
    return true;
}

void CPlayState::SetClickStep(int step)
{
    m_nClickStep = step;
    m_nClickArmedTime = g_nGameTime;
}

bool CPlayState::DoesClickTakeKeys() const
{
    return static_cast<int32_t>(g_nGameTime - m_nClickArmedTime) >= static_cast<int32_t>(kClickKeyDeadMs);
}

bool CPlayState::OnLButtonUp(WPARAM keys, int x, int y)
{
    if (m_nStep == PLAYSTEP_FROZEN || IsClickArmed())
        return true;
    return GetControlList()->OnButtonUp(keys, x, y);
}

bool CPlayState::OnMouseMove(WPARAM keys, int x, int y)
{
    if (m_nStep == PLAYSTEP_FROZEN)
        return true;
    return GetControlList()->OnMouseMove(keys, x, y);
}

bool CPlayState::OnRButtonDown(WPARAM keys, int x, int y)
{
    g_bRightClicked = true;
    if (m_nStep == PLAYSTEP_FROZEN || GetControlList()->OnRButtonDown(keys, x, y))
        return true;
    if (ArePlayKeysAllowed())
        TakeWordPlayInput({CWordPlayInput::SUBMIT, 0, 0});
    return true;
}

bool CPlayState::OnChar(WPARAM, LPARAM)
{
    return false;
}

bool CPlayState::IsWordPlayOpen() const
{
    // Until the level's row is dealt the player sees no letters to play:
    // what he types then was meant for the panel or the tip before.
    return m_nStep == PLAYSTEP_PLAYING && (g_nGameMode == GM_MAIN || !g_GameModeMgr.IsDone()) &&
           !g_LetterGrid.IsDealing();
}

bool CPlayState::ArePlayKeysAllowed() const
{
    return IsWordPlayOpen() && !IsHeld(VK_CONTROL) && !IsHeld(VK_MENU);
}

void TakeWordPlayClick(const CWordPlayInput& input)
{
    if (g_pPlayState)
        g_pPlayState->TakeWordPlayInput(input);
    else
        HandleWordAreaClick(input);
}

void HandleWordAreaClick(const CWordPlayInput& input)
{
    if (input.kind == CWordPlayInput::WORD_BOX) {
        g_WordArea.RemoveLastTile(true, true);
        return;
    }
    // A free tile joins the word, the word's last one leaves it; a tile that
    // left the row since the click takes nothing.
    CLetterTile* tile = g_LetterGrid.FindTileById(input.tileId);
    if (!tile)
        return;
    if (!tile->m_nInWord)
        g_WordArea.AddTile(tile, true, true);
    else if (g_WordArea.IsLastTile(tile->m_nId))
        g_WordArea.RemoveLastTile(true, true);
}

void CPlayState::TakeWordPlayInput(const CWordPlayInput& input)
{
    // Behind an input still waiting, this one waits too, for the next frame:
    // a tile's logic then never runs a waiting submission in mid-frame.
    const bool waiting = !m_HeldInputs.empty();
    if (m_HeldInputs.size() < kMaxHeldInputs)
        m_HeldInputs.push_back(input);
    if (!waiting)
        HandleHeldInputs();
}

void CPlayState::HandleHeldInputs()
{
    if (!IsWordPlayOpen()) {
        m_HeldInputs.clear();
        return;
    }
    while (!m_HeldInputs.empty()) {
        const CWordPlayInput input = m_HeldInputs.front();
        if (NeedsRowAtRest(input) && g_LetterGrid.IsBusy())
            return;
        m_HeldInputs.pop_front();
        HandleWordPlayInput(input);
    }
}

void CPlayState::HandleWordPlayInput(const CWordPlayInput& input)
{
    switch (input.kind) {
    case CWordPlayInput::KEY: HandlePlayKey(input.key); break;
    case CWordPlayInput::TILE:
    case CWordPlayInput::WORD_BOX: HandleWordAreaClick(input); break;
    case CWordPlayInput::SUBMIT: g_WordArea.SubmitWord(); break;
    case CWordPlayInput::LAST_WORD: g_WordArea.RecallLastWord(); break;
    case CWordPlayInput::FREE_WORD: UseFreeWord(); break;
    case CWordPlayInput::HINT: UseHint(); break;
    }
}

bool CPlayState::OnKeyDown(WPARAM key, LPARAM flags)
{
    if (m_nStep == PLAYSTEP_FROZEN)
        return true;
    g_bKeyPressed = true;
    g_PlayCheatCodes.OnKey(key);
    bool escape = key == static_cast<WPARAM>(VK_ESCAPE) || key == static_cast<WPARAM>(VK_PAUSE);
    if (IsClickArmed() && !escape)
        return DoesClickTakeKeys() ? OnLButtonDown(0, g_ptMouse.x, g_ptMouse.y) : true;
    if (escape) {
        g_bKeyPressed = false;
        if (key == static_cast<WPARAM>(VK_PAUSE) && g_bDebugKeys)
            return false;
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_MENU, 0);
        return true;
    }
    if (ArePlayKeysAllowed())
        TypePlayKey(key);
    if (g_bDebugKeys)
        HandleDebugKey(key);
    (void)flags;
    return true;
}

bool CPlayState::HandlePlayKey(WPARAM key)
{
    if (key >= 'A' && key <= 'Z') {
        g_WordArea.AddTypedLetter(static_cast<int>(key));
        return true;
    }
    switch (key) {
    case VK_BACK: g_WordArea.RemoveLastTile(true, true); return true;
    case VK_RETURN: SubmitOrRecall(); return true;
    case VK_SPACE: Shuffle(); return true;
    case VK_HOME:
    case VK_DELETE: g_WordArea.Clear(true); return true;
    case VK_INSERT:
        if (g_nGameMode == GM_WORDDUEL)
            UseFreeWord();
        else if (g_nGameMode == GM_MAIN)
            UseHint();
        return true;
    default: return false;
    }
}

void CPlayState::SubmitOrRecall()
{
    if (g_WordArea.GetLetterCount() == 0)
        g_WordArea.RecallLastWord();
    else
        g_WordArea.SubmitWord();
}

void CPlayState::Shuffle()
{
    g_LetterGrid.Shuffle();
    m_abFlags[FLAG_HINT_3] = true;
    m_bShuffled = true;
}

void CPlayState::UseFreeWord()
{
    // Spent only on a word spelled: refused mid-slide, it is kept.
    if (g_nFreeWords > 0 && g_WordArea.PlayFreeWord())
        g_nFreeWords = 0;
}

bool CPlayState::CanUseHint()
{
    return g_nGameMode == GM_MAIN && g_nHintsLeft > 0 && g_WordListPanel.HasHintLetters();
}

void CPlayState::UseHint()
{
    m_abFlags[FLAG_HINT_2] = true;
    // A hint with nothing to reveal is kept.
    if (!CanUseHint())
        return;
    --g_nHintsLeft;
    int revealed = g_WordListPanel.RevealHintLetters(true);
    g_nLevelHintLetters += revealed;
    g_nGameHintLetters += revealed;
}

bool CPlayState::HandleDebugKey(WPARAM key)
{
    bool shift = IsHeld(VK_SHIFT);
    switch (key) {
    case VK_UP:
        if (shift)
            g_nLevel = ClampLevel(g_nLevel + 3);
        return SetPlayStep(PLAYSTEP_ROUND_OVER);
    case VK_RIGHT:
        g_nLevel = ClampLevel(g_nLevel + (shift ? 3 : 1));
        return SetPlayStep(PLAYSTEP_START_LEVEL);
    case VK_DOWN:
        g_nTurns -= shift ? 5 : 1;
        if (g_nTurns < 1)
            g_nTurns = 1;
        return true;
    case VK_LEFT:
        return m_nStep == PLAYSTEP_PLAYING && SetPlayStep(PLAYSTEP_GAME_OVER);
    case kVkF2:
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_METER_FULL, 1);
        return true;
    case kVkF3:
        if (g_nGameMode == GM_WORDDUEL)
            PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_METER_FULL, 2);
        return true;
    case kVkF4:
        if (g_nGameMode != GM_RACING)
            g_nFreeWords = 1;
        return true;
    case kVkF6:
        if (g_nGameMode != GM_RACING)
            g_WordArea.PlayFreeWord();
        return true;
    case kVkF7:
        if (g_nGameMode == GM_WORDDUEL) {
            DWORD from = g_GameModeMgr.IsBlockerFrozen() ? g_GameModeMgr.GetFreezeUntil() : g_nGameTime;
            g_GameModeMgr.SetFreezeUntil(from + kDebugFreezeMs);
        }
        return true;
    case kVkF8:
        g_WordArea.PlayHintWord();
        return true;
    case kVkF9:
        if (g_nGameMode == GM_RACING && m_nStep == PLAYSTEP_PLAYING) {
            for (int i = 0; i < kMaxDebugPieces && g_PuzzleView.GetPercent(PIECE_PLAYER) < 100; ++i)
                if (!g_PuzzleView.GivePiece(PIECE_PLAYER))
                    break;
            g_OpponentMgr.CompletePictures();
        }
        return true;
    default:
        return false;
    }
}

void CPlayState::TwoUpdates()
{
    // Under a box the play screen stands still; its frames would draw over the box.
    if (g_StateMgr.GetCurrentState() != this)
        return;
    Update();
    Update();
}

void CPlayState::ShowEndConfirmation()
{
    ShowDestructiveQuestion(BOX_CONTEXT_END_CONFIRM, "GAME_MESSAGEBOXHEADERS_ENDCONFIRMATION", "MSG_ENDCONFIRMATION",
                            true);
}

void CPlayState::ShowExitConfirmation()
{
    ShowDestructiveQuestion(BOX_CONTEXT_QUIT_CONFIRM, "GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION", "MSG_QUITCONFIRMATION",
                            true);
}

void CPlayState::GivePiece(int side)
{
    if (m_nStep != PLAYSTEP_PLAYING || !g_PuzzleView.GivePiece(side))
        return;
    if (side == PIECE_PLAYER)
        PlayPieceAppearSound();
    else
        PlayBlockerAppearSound();
}

bool CPlayState::IsSavingAllowed() const
{
    // A game whose end was confirmed is over, whatever the level still shows.
    return g_bPlaying && g_nGameMode != GM_RACING && !m_bGameEnding;
}

void CPlayState::RequestSave()
{
    if (!IsSavingAllowed()) {
        ShowOkBox("CANTSAVERIGHTNOW", true, BOX_CONTEXT_NOTICE);
        return;
    }
    // A saved game already there is overwritten: the question says so, and its Yes is destructive.
    if (SavedGameExists())
        ShowDestructiveQuestion(BOX_CONTEXT_SAVE_CONFIRM, "GAME_MESSAGEBOXHEADERS_DEFAULT", "MSG_SAVECONFIRM2", true);
    else
        ShowYesNoBox("MSG_SAVECONFIRM", true, BOX_CONTEXT_SAVE_CONFIRM);
}

bool CPlayState::SettleBeforeSave(LPARAM lParam)
{
    if (lParam != kSaveSettled) {
        // What these frames post (a full meter's piece, a level's end) is
        // queued ahead of the save, so the saved game holds it.
        TwoUpdates();
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_SAVE_NOW, kSaveSettled);
        return true;
    }
    if (IsSavingAllowed())
        return false;  // the game manager writes the saved game
    ShowOkBox("CANTSAVERIGHTNOW", true, BOX_CONTEXT_NOTICE);
    return true;
}

void CPlayState::EndGameNow()
{
    // A game already on its way to the game over ends once.
    if (m_bGameEnding)
        return;
    if (g_nGameMode == GM_RACING)
        g_bRacingQuitEarly = true;
    // A level that has met its end keeps what it earned.
    if (IsLevelComplete())
        PayLevelBonus();
    // The player's end wins over the level's flow: the level-end panel goes,
    // and neither its click nor its next level comes after the game over.
    if (m_nStep == PLAYSTEP_LEVEL_END || m_nStep == PLAYSTEP_NEXT_LEVEL) {
        TakeDownLevelEndPanel();
        SetPlayStep(PLAYSTEP_IDLE);
    }
    m_nClickStep = 0;
    m_nClickCommand = m_nClickParam = 0;
    m_nDelayedCommand = m_nDelayedCommandTime = 0;
    SetPlayStepDelayed(PLAYSTEP_GAME_OVER, 500);
    SetInputDeadline(750);
    KeepEndedGame();
}

bool CPlayState::OnBoxClosed(LPARAM context)
{
    int pressed = g_BoxParams.m_nPressedButton;
    switch (context) {
    case BOX_CONTEXT_END_CONFIRM:
        if (pressed == CMD_BOX_YES)
            EndGameNow();
        return true;
    case BOX_CONTEXT_SAVE_CONFIRM:
        if (pressed == CMD_BOX_YES || pressed == BOX_BUTTON_QUIT_AND_SAVE)
            SendMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_SAVE_NOW, 0);
        return true;
    case BOX_CONTEXT_DICTIONARY:
        SendMessageA(g_hMainWnd, WM_COMMAND, 42131, 0);
        return true;
    default:
        return false;
    }
}

bool CPlayState::OnMenuClosed(LPARAM choice)
{
    switch (choice) {
    case MENU_END_GAME: ShowEndConfirmation(); break;
    case MENU_EXIT: ShowExitConfirmation(); break;
    case MENU_SAVE: RequestSave(); break;
    case MENU_HELP: SendMessageA(g_hMainWnd, WM_COMMAND, CMD_HELP, 0); break;
    case MENU_OPTIONS: PostMessageA(g_hMainWnd, WM_COMMAND, CMD_OPTIONS, 0); break;
    case MENU_DICTIONARY: SendMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_DICTIONARY, 0); break;
    default: break;
    }
    return true;
}

bool CPlayState::OnCommand(int notifyCode, int commandId, LPARAM lParam)
{
    (void)notifyCode;
    switch (static_cast<DWORD>(commandId)) {
    case CMD_PLAY_ADD_SCORE: g_nScore += static_cast<int>(lParam); return true;
    case CMD_PLAY_QUIT:
        // A race cannot be saved: its quit button asks to end it.
        if (IsSavingAllowed())
            ShowQuitBox(true);
        else
            ShowEndConfirmation();
        return true;
    case CMD_ACCEL_CTRL_E: ShowEndConfirmation(); return true;
    case CMD_PLAY_MENU:
        TwoUpdates();
        g_StateMgr.PushState(STATE_MENU, 0, 0, 0);
        return true;
    case CMD_PLAY_STEP:
        // A level ends once: a second request for its round over (the mode
        // and a debug key at once) is dropped.
        if (lParam == PLAYSTEP_ROUND_OVER && m_nStep != PLAYSTEP_PLAYING)
            return true;
        SetPlayStep(static_cast<int>(lParam));
        return true;
    case CMD_PLAY_SET_STEP: SetPlayStep(static_cast<int>(lParam)); return true;
    case CMD_PLAY_DEBUG_KEYS:
        g_bDebugKeys = !g_bDebugKeys;
        PlayCheatSound();
        return true;
    case CMD_BOX_CLOSED: return OnBoxClosed(lParam);
    case CMD_PLAY_MENU_CLOSED: return OnMenuClosed(lParam);
    case CMD_HELP:
        if (IsClickArmed() || m_nStep == PLAYSTEP_FROZEN)
            return true;
        TwoUpdates();
        g_nTipNumber = 1;
        return false;  // the game manager opens the tips box
    case CMD_PLAY_POWER_CHEAT:
        g_bPowerCheat = !g_bPowerCheat;
        PlayCheatSound();
        return true;
    case CMD_PLAY_TIPS_CLOSED:
        // However the box closed (or when none opened: lParam 0), the level
        // waiting for it goes on, so play never stays stuck behind a tip.
        if (m_nStep == PLAYSTEP_TIP) {
            if (lParam == 0)
                SetPlayStep(PLAYSTEP_RESUME);
            else
                SetPlayStepDelayed(PLAYSTEP_RESUME, 500);
        }
        return true;
    case CMD_PLAY_CHEAT_SOUND: PlayCheatSound(); return true;
    case CMD_PLAY_CHEAT_GAME_OVER:
        PlayCheatSound();
        SetPlayStep(PLAYSTEP_GAME_OVER);
        return true;
    case CMD_PLAY_IDLE: SetPlayStep(PLAYSTEP_IDLE); return true;
    case CMD_PLAY_METER_FULL:
        GivePiece(lParam == 2 ? PIECE_OPPONENT : PIECE_PLAYER);
        return true;
    case CMD_ACCEL_SAVE:
        TwoUpdates();
        if (g_nGameMode == GM_RACING)
            ShowOkBox("ZUS_ERROR_NORACINGSAVE", false, BOX_CONTEXT_NOTICE);
        else
            RequestSave();
        return true;
    case CMD_PLAY_SAVE_NOW: return SettleBeforeSave(lParam);
    case CMD_ACCEL_NEW: PlayNextMusic(3000); return true;
    case CMD_PLAY_STEP_LATER:
        if (!HasDelayedStep())
            SetPlayStepDelayed(static_cast<int>(lParam), 500);
        return true;
    case CMD_PLAY_MINIMIZE: PostMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0); return true;
    case CMD_PLAY_CLOSE: ShowExitConfirmation(); return true;
    case CMD_PLAY_SUBMIT:
        // The Submit control is the Enter key in the mouse's reach.
        if (ArePlayKeysAllowed())
            TypePlayKey(VK_RETURN);
        return true;
    case CMD_PLAY_CLEAR:
        if (ArePlayKeysAllowed())
            TypePlayKey(VK_HOME);
        return true;
    case CMD_PLAY_SHUFFLE:
        if (ArePlayKeysAllowed())
            TypePlayKey(VK_SPACE);
        return true;
    case CMD_PLAY_HINT:
        if (ArePlayKeysAllowed())
            TakeWordPlayInput({CWordPlayInput::HINT, 0, 0});
        return true;
    case CMD_PLAY_PANEL_GONE: OnPanelGone(); return true;
    case CMD_PLAY_NEXT_LEVEL:
        if (g_nGameMode == GM_MAIN && m_nStep == PLAYSTEP_PLAYING)
            SetPlayStep(PLAYSTEP_ROUND_OVER);
        return true;
    case CMD_PLAY_FREE_WORD:
        if (ArePlayKeysAllowed())
            TakeWordPlayInput({CWordPlayInput::FREE_WORD, 0, 0});
        return true;
    case CMD_PLAY_BACKSPACE:
        if (ArePlayKeysAllowed())
            TypePlayKey(VK_BACK);
        return true;
    case CMD_PLAY_LAST_WORD:
        if (ArePlayKeysAllowed())
            TakeWordPlayInput({CWordPlayInput::LAST_WORD, 0, 0});
        return true;
    default: return false;
    }
}
