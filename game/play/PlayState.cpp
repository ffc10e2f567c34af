// The play screen's start, end, frame, redraw and controls.
#include "game/play/PlayState.h"

#include <cstdio>
#include <cstring>

#include "game/pictures/PackMgr.h"
#include "game/pictures/PictureDatabase.h"
#include "game/play/GameModeMgr.h"
#include "game/play/EndPanels.h"
#include "game/play/LetterGrid.h"
#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/Music.h"
#include "game/play/Opponent.h"
#include "game/play/RacingData.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayFields.h"
#include "game/play/PuzzleView.h"
#include "game/play/RaceStandings.h"
#include "game/play/RecordGame.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/play/WordLists.h"
#include "game/shell/CheatCodes.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Globals.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/core/ShuffleBag.h"
#include "libs/core/SystemTime.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"

namespace {
// Shared by the functions here and handed out through GetControlList. CreateButtons empties and
// refills it at the start of a game and Term empties it again, so a control pointer taken from it
// must not be kept past either.
CZubGuiMgr g_PlayControls;

constexpr uint32_t kButtonFlags = 128;
// Compared with the sum of frame times in g_nMusicTimer, so a track change comes due after two
// minutes of frames that Update ran in full.
constexpr DWORD kMusicChangeMs = 120000;
constexpr DWORD kMusicFadeMs = 3000;
const char* const kLocalRacingNames[] = {"#vimbo", "#pruv"};
constexpr int kBuiltInRecordings = 24;

struct CButtonRow {
    DWORD id;
    const char* set;
    int x, y;
    DWORD command;
};
// The play screen's image buttons.
const CButtonRow kImageButtons[] = {
    {CONTROL_SHUFFLE, "GAME_BUTTONS_SHUFFLE", 505, 478, CMD_PLAY_SHUFFLE},
    {CONTROL_LAST_WORD, "GAME_BUTTONS_LASTWORD", 563, 478, CMD_PLAY_LAST_WORD},
    {CONTROL_SUBMIT, "GAME_BUTTONS_SUBMIT", 400, 478, CMD_PLAY_SUBMIT},
    {CONTROL_BACKSPACE, "GAME_BUTTONS_PLAYBACK", 240, 478, CMD_PLAY_BACKSPACE},
    {CONTROL_CLEAR, "GAME_BUTTONS_CLEAR", 298, 478, CMD_PLAY_CLEAR},
    {CONTROL_QUIT, "GAME_BUTTONS_QUIT", 132, 488, CMD_PLAY_QUIT},
    {CONTROL_MENU, "GAME_BUTTONS_MENU", 132, 532, CMD_PLAY_MENU},
    {CONTROL_HELP, "GAME_BUTTONS_HELP", 132, 576, 42060},
};

// The button is deleted here when it cannot be set up or added; once added, it is left to the
// manager. CreateButtons ignores the result, so one failed button does not stop the rest of the
// row from being made.
bool AddImageButton(const CButtonRow& row)
{
    auto* button = new CZubGuiImageButton();
    if (!button->InitByName(row.id, row.x, row.y, row.command, &g_EngineCore, row.set, 0, kButtonFlags) ||
        !g_PlayControls.AddControl(button, true)) {
        delete button;
        return false;
    }
    return true;
}

// A null logic takes the InitByName route, which names no sprite logic; the window buttons use it.
// A null return means the button was deleted and is not in the manager, so later lookups by id
// must allow for its absence.
CZubGuiSpriteButton* AddSpriteButton(DWORD id, const char* set, int x, int y, int depth, DWORD command,
                                     const char* logic)
{
    auto* button = new CZubGuiSpriteButton();
    bool made = logic ? button->InitByNames(id, x, y, depth, command, &g_EngineCore, set, logic, kButtonFlags)
                      : button->InitByName(id, x, y, depth, command, &g_EngineCore, set, kButtonFlags);
    if (!made || !g_PlayControls.AddControl(button, true)) {
        delete button;
        return nullptr;
    }
    return button;
}

// Gives null when the engine has no sprite manager. Init ignores the result, so the screen still
// starts without these sprites.
CSprite* CreatePlaySprite(uint32_t id, int x, int y, int depth, const char* logic, uint32_t flags)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    return sprites ? sprites->CreateSpriteByLogicName(id, x, y, depth, logic, flags) : nullptr;
}
}  // namespace

bool IsLocalRacingName(const char* name)
{
    for (const char* local : kLocalRacingNames)
        if (std::strcmp(name, local) == 0)
            return true;
    return false;
}

void CPlayState::SetScoreErase()
{
    g_ScoreDisplay.SetEraseImage(112, 218, "GAME_ERASE_SCORE", 1);
}

int CPlayState::CountTargetWords()
{
    return g_WordListPanel.HasGroups() ? g_WordListPanel.CountWords() : 0;
}

int CPlayState::CountFoundTargetWords()
{
    return g_WordListPanel.HasGroups() ? g_WordListPanel.CountFoundByPlayer() : 0;
}

bool CPlayState::AreAllTargetWordsFound()
{
    // The count must be above zero first: with no groups both counts are 0, and 0 >= 0 alone would
    // report an empty panel as fully found.
    return CountTargetWords() > 0 && CountFoundTargetWords() >= CountTargetWords();
}

CZubGuiMgr* CPlayState::GetControlList()
{
    return &g_PlayControls;
}

// Zero in the step, delayed and click fields means that nothing is pending. Term runs this last
// among its own clean-up of the object, so no delayed step or held input of one game reaches the
// next.
void CPlayState::Reset()
{
    CGameState::Reset();
    m_nStep = 0;
    m_nDelayedStep = 0;
    m_nDelayedStepTime = 0;
    m_nDelayedCommand = 0;
    m_nDelayedCommandTime = 0;
    m_nClickStep = 0;
    m_nClickCommand = 0;
    m_nClickParam = 0;
    m_nClickArmedTime = 0;
    m_nStepTime = 0;
    m_bGameEnding = false;
    m_bEndKept = false;
    m_bLevelBonusPaid = false;
    for (bool& flag : m_abFlags)
        flag = false;
    m_nPlaybackHoverHints = 0;
    m_nLastWordHoverHints = 0;
    m_bDuelTipShown = false;
    m_bShuffled = false;
    m_HeldInputs.clear();
}

void CPlayState::ResetGameValues()
{
    // A start level of 0 or below becomes 1 before it is copied to g_nLevel; Init later passes the
    // same corrected value to the level parameters.
    if (g_nStartLevel < 1)
        g_nStartLevel = 1;
    g_bCheated = false;
    g_bDebugKeys = false;
    g_pPlayState = this;
    g_GameStartTime = static_cast<int64_t>(GetSystemFileTime());
    MakeGuidString(g_szGameId, sizeof g_szGameId);
    g_nLevel = g_nStartLevel;
    // Delayed steps and commands fall due by this clock, so it restarts together with the game.
    g_nGameTime = 0;
    g_bGameRunning = true;
    // Clicks and keys noted before this screen began must not count as input to its first frame.
    g_bClicked = g_bRightClicked = g_bKeyPressed = false;
    // The dead time after an end confirmed belongs to that game alone.
    SetInputDeadline(0);
    g_nTurns = 20;
    g_nScore = 0;
    g_nTipNumber = g_nHighestTip = 1;
    ClearAllStatistics();
    g_nMusicTimer = 0;
    g_nPlayTime = 0;
    g_bPowerCheat = g_bRacingQuitEarly = g_bDuelLost = false;
}

bool CPlayState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    LogPrintf("CPlayState::Init() - Enter\n");
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    ResetGameValues();
    g_PlayCheatCodes.Init(g_hMainWnd);
    if (g_nGameMode == GM_RACING)
        g_RecordGame.New(g_szRacingName);
    g_PictureMgr.CapUseCounts();
    g_FoundWords.Clear();
    g_FoundWords.Init();
    LoadBackground("Play01", 2, false);
    LoadBackground("Play01", 1, false);
    CreateButtons();
    // Without a round begun the packs would give no picture at all.
    g_PackMgr.BeginRandomPictures();
    // The pack use counts are left as they are for a resumed game, while the picture counts above
    // are capped in both cases.
    if (!g_bResumeSavedGame)
        g_PackMgr.CapUseCounts();

    g_ScoreDisplay.Reset();
    g_ScoreDisplay.Init("GAME_NUMBERS_SCORELEVEL", 112, 219, 8, 40);
    SetScoreErase();
    g_ScoreDisplay.SetValue(0, true);
    // A race shows no score. The flag is added to those the display already has, so its other
    // flags stay set.
    if (g_nGameMode == GM_RACING)
        g_ScoreDisplay.SetFlags(g_ScoreDisplay.GetFlags() | NDF_HIDDEN);
    m_bScoreToDraw = true;
    g_WordArea.Init(8, 400, 309);
    g_PuzzleView.Init(397, 148, CPuzzleView::kPlayerVariant);
    CreatePlaySprite(SPRITE_TILE_HOVER, 0, 0, 0, "LetterGridTileHoverLogic", 0);
    if (g_nGameMode != GM_RACING)
        CreatePlaySprite(3201, 738, 214, 10, "BlockerFreezeLogic", 0);

    // Init still returns true here: the way out is the pair of messages LeaveForTitle posts, and
    // the screen stays set up until they are handled. No step has been started by then.
    if (g_nGameMode == GM_RACING && !StartOpponents()) {
        LeaveForTitle(CMD_OPPONENTS_FAILED, "Unable to initialize the opponent manager...\n");
        return true;
    }
    g_LevelParams.Init(g_nStartLevel);
    if (!g_bResumeSavedGame) {
        SetPlayStep(PLAYSTEP_START_LEVEL);
    } else if (!ResumeSavedGame()) {
        // A load that fails part way must leave no step behind, and the resume flag is dropped so
        // that nothing later takes this for a resumed game.
        m_nStep = 0;
        g_bResumeSavedGame = false;
        LeaveForTitle(CMD_LOAD_FAILED, "Load game data failure...\n");
        return true;
    }
    DrawScreenParts();
    WipeIn(500);
    LogPrintf("CPlayState::Init() - Exit\n");
    return true;
}

// The messages are posted, not sent, because Init is still running when this is called. The order
// matters: the state change is queued before the notice, so the notice arrives after the switch to
// the title has been asked for.
void CPlayState::LeaveForTitle(DWORD noticeCommand, const char* logLine)
{
    PostMessageA(g_hMainWnd, WM_COMMAND, CMD_SET_STATE, STATE_TITLE);
    PostMessageA(g_hMainWnd, WM_COMMAND, noticeCommand, 0);
    LogPrintf("%s", logLine);
}

// A debug racing name takes three built-in recordings whose names are made from drawn numbers, a
// draw of 7 giving "Local7". Any other name uses the three data blocks in g_OpponentData. A false
// result makes Init leave for the title.
bool CPlayState::StartOpponents()
{
    g_RaceStandings.Clear();
    bool ok = false;
    if (IsLocalRacingName(g_szRacingName)) {
        CShuffleBag numbers;
        numbers.Init(1, kBuiltInRecordings);
        char names[COpponentMgr::kOpponents][16];
        for (auto& name : names)
            std::snprintf(name, sizeof name, "Local%i", numbers.Draw(1, true));
        ok = g_OpponentMgr.InitLocal(names[0], names[1], names[2]);
    } else {
        // The racing download's games serve one race.
        const COpponentData& data = g_OpponentData;
        ok = g_OpponentMgr.Init(data.GetData(0), data.GetSize(0), data.GetData(1), data.GetSize(1), data.GetData(2),
                                data.GetSize(2));
        // Cleared whether or not the opponents could be started, so another race needs its data
        // filled in again.
        g_OpponentData.Clear();
    }
    g_RaceStandings.Clear();
    return ok;
}

// The manager is emptied first, so a second call does not double the buttons. The hint button is
// left out of a race, and code that looks it up there must expect null.
void CPlayState::CreateButtons()
{
    g_PlayControls.Clear();
    g_PlayControls.Init(g_hMainWnd, nullptr);
    for (const CButtonRow& row : kImageButtons)
        AddImageButton(row);
    // The submit button starts disabled. It is looked up first because AddImageButton may have
    // failed to make it.
    if (CZubGuiControl* submit = g_PlayControls.FindControl(CONTROL_SUBMIT)) {
        g_PlayControls.DisableControl(CONTROL_SUBMIT);
        submit->MarkDirty();
    }
    if (g_nGameMode != GM_RACING)
        AddSpriteButton(CONTROL_HINT, "GAME_BUTTONS_HINT1", 166, 408, 10, CMD_PLAY_HINT, "HintButtonLogic");
    // The window buttons take the free corner above the picture frame, left
    // of the right pane, where the word list's first row cannot crowd them.
    AddSpriteButton(CONTROL_MINIMIZE, "GAME_BUTTONS_PLAYMINIMIZE", 556, 9, 999, CMD_PLAY_MINIMIZE, nullptr);
    AddSpriteButton(CONTROL_CLOSE, "GAME_BUTTONS_PLAYCLOSE", 583, 9, 999, CMD_PLAY_CLOSE, nullptr);
    UpdateWindowButtons();
}

// Both buttons share one place and depth, so both ids are removed before one is made. This keeps
// the two from lying over each other and lets the function be called again at each level.
void CPlayState::CreateLevelButton(bool duel)
{
    g_PlayControls.RemoveControlById(CONTROL_FREE_WORD);
    g_PlayControls.RemoveControlById(CONTROL_NEXT_LEVEL);
    if (duel)
        AddSpriteButton(CONTROL_FREE_WORD, "GAME_BUTTONS_FREEWORD", 400, 550, 10, CMD_PLAY_FREE_WORD,
                        "FreeWordButtonLogic");
    else
        AddSpriteButton(CONTROL_NEXT_LEVEL, "GAME_BUTTONS_NEXTLEVEL", 400, 550, 10, CMD_PLAY_NEXT_LEVEL,
                        "NextLevelButtonLogic");
}

// In a window the two buttons are hidden and also disabled; on the full screen both are undone.
// Hiding changes just the sprite's flag and disabling just the control, so the two must change
// together. RecreateImageSets calls this again to match the current display mode.
void CPlayState::UpdateWindowButtons()
{
    bool windowed = g_EngineCore.IsWindowed();
    for (DWORD id : {CONTROL_MINIMIZE, CONTROL_CLOSE}) {
        auto* button = dynamic_cast<CZubGuiSpriteButton*>(g_PlayControls.FindControl(id));
        // The lookup gives null when the button could not be made, and the loop goes on to the
        // other one.
        if (!button)
            continue;
        if (CSprite* sprite = button->GetSprite()) {
            if (windowed)
                sprite->drawFlags |= DRAW_HIDDEN;
            else
                sprite->drawFlags &= ~DRAW_HIDDEN;
        }
        if (windowed)
            g_PlayControls.DisableControl(id);
        else
            g_PlayControls.EnableControl(id);
    }
}

// Order matters here: the cheat codes are asked before their reset, and the mode is tested to
// release the opponents that a race alone started. The globals set at the end return the next game
// to a fresh start at level 1, unless something sets them again before its Init.
void CPlayState::Term()
{
    LogPrintf("CPlayState::Term() - Enter\n");
    // Sounds and sprites are touched only while the engine is ready; the rest of the clean-up runs
    // either way.
    if (g_EngineCore.IsReady()) {
        // A cue of this screen does not play on into the next; the music goes on.
        StopSoundEffects();
        if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
            sprites->DeleteAll();
    }
    CGameState::Term();
    if (g_PlayCheatCodes.WasCheatUsed())
        g_bCheated = true;
    g_PlayCheatCodes.Reset();
    g_PlayControls.Clear();
    g_PuzzleView.Release();
    g_LetterGrid.Release();
    g_WordArea.Reset();
    if (g_nGameMode == GM_RACING)
        g_OpponentMgr.Release();
    g_FoundWords.Clear();
    g_bResumeSavedGame = false;
    Reset();
    g_pPlayState = nullptr;
    g_nPlayStep = 0;
    g_nStartLevel = 1;
    LogPrintf("CPlayState::Term() - Exit\n");
}

void CPlayState::DrawScreenParts()
{
    // The mode's panels first: the score, the meters and the word lists sit on them.
    g_GameModeMgr.Draw();
    g_ScoreDisplay.SetValue(g_nScore, true);
    g_PieceMeter.SetDirty();
    g_PieceMeter.Draw(false);
    g_WordArea.RequestRedraw();
    g_WordArea.Draw();
    g_PlayControls.Draw(true);
}

// Input is handled before the word area and puzzle view update, so its effects can show in the
// same frame. The controls are drawn just before Present, and due timers are posted after it. The
// click and key flags are cleared last, so everything run earlier in the frame can still see them.
bool CPlayState::Update()
{
    // A frozen screen does nothing at all: no clock adds up, nothing is presented and no delayed
    // step is posted. Resume sets this step after the score name box.
    if (m_nStep == PLAYSTEP_FROZEN)
        return true;
    // Published once at the top, so a step changed later in the frame shows in g_nPlayStep from
    // the next frame on.
    g_nPlayStep = m_nStep;
    g_ScoreDisplay.SetValue(g_nScore, m_bScoreToDraw);
    m_bScoreToDraw = false;
    g_PieceMeter.Update();
    g_GameModeMgr.Update();
    g_nPlayTime += g_nFrameTime;
    m_nStepTime += g_nFrameTime;
    HandleHeldInputs();
    UpdateWordAreaMessages();
    UpdatePopupHints();
    DrawDebugLineWhenAsked();
    g_WordArea.Update();
    g_PuzzleView.Update();
    UpdateMusic();
    g_PlayControls.Update();
    g_PlayControls.Draw(false);
    CGameState::Present();
    PostDueTimers();
    g_bClicked = g_bRightClicked = g_bKeyPressed = false;
    return true;
}

void CPlayState::UpdateMusic()
{
    g_nMusicTimer += g_nFrameTime;
    // In word duel the timer keeps counting but the track is not changed from here.
    if (g_nMusicTimer < kMusicChangeMs || g_nGameMode == GM_WORDDUEL)
        return;
    if (g_nGameMode == GM_RACING)
        PlayNextMusic(kMusicFadeMs);
    else
        PlayMusic(GetMusicTrack() == 1 ? 2 : 1, kMusicFadeMs);
    g_nMusicTimer = 0;
}

void CPlayState::PostDueTimers()
{
    // The signed difference keeps the test right when the clock wraps past 32 bits. With a due
    // time of 0x10 and a clock of 0xFFFFFFF0 the difference is -32, so it is not yet due, where a
    // plain comparison would fire at once.
    if (m_nDelayedStep != 0 && static_cast<int32_t>(g_nGameTime - m_nDelayedStepTime) >= 0) {
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_SET_STEP, m_nDelayedStep);
        m_nDelayedStep = 0;
        m_nDelayedStepTime = 0;
    }
    // Tested apart from the step, so both may be posted in one frame, the step first. Each is
    // cleared once posted and fires a single time.
    if (m_nDelayedCommand != 0 && static_cast<int32_t>(g_nGameTime - m_nDelayedCommandTime) >= 0) {
        PostMessageA(g_hMainWnd, WM_COMMAND, m_nDelayedCommand, 0);
        m_nDelayedCommand = 0;
        m_nDelayedCommandTime = 0;
    }
}

bool CPlayState::Pause(int modalId)
{
    // A typed code used in this game keeps its score out of the tables.
    if (modalId == STATE_SCORENAME && g_PlayCheatCodes.WasCheatUsed())
        g_bCheated = true;
    // The click or key that opened the box was the box's: no tile or sign
    // under the pointer takes it once the box has gone.
    g_bClicked = g_bRightClicked = g_bKeyPressed = false;
    return CGameState::Pause(modalId);
}

bool CPlayState::Resume(int modalId)
{
    CGameState::Resume(modalId);
    if (modalId == STATE_SCORENAME) {
        // Freezing stops Update at its first test, so the ended game does not run on while the
        // posted scores command waits in the queue.
        m_nStep = PLAYSTEP_FROZEN;
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_SCORES, 0);
        return true;
    }
    ShowAfterBox();
    return true;
}

// The parameter is ignored and the whole screen is drawn each time: both background layers first,
// since the parts are drawn over them.
bool CPlayState::Redraw(bool)
{
    LoadBackground("Play01", 2, false);
    LoadBackground("Play01", 1, false);
    DrawScreenParts();
    FinishRedraw();
    return true;
}

// The base class goes first, and its failure ends the work before the play objects are touched.
// The level-end texts and the game-over body are drawn again afterwards, as in RestoreImageSets.
// Unlike there, the window buttons are also set again.
bool CPlayState::RecreateImageSets()
{
    if (!CGameState::RecreateImageSets())
        return false;
    g_PuzzleView.Recreate();
    if (g_nGameMode == GM_RACING)
        g_OpponentMgr.Restore();
    RedrawLevelEndTexts();
    DrawGameOverBody();
    UpdateWindowButtons();
    return true;
}

bool CPlayState::RestoreImageSets()
{
    if (!CGameState::RestoreImageSets())
        return false;
    g_PuzzleView.Restore();
    if (g_nGameMode == GM_RACING)
        g_OpponentMgr.Restore();
    RedrawLevelEndTexts();
    DrawGameOverBody();
    return true;
}
