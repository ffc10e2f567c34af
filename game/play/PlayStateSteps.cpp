// The play steps: a level dealt, played, its round over, the level-end
// panel, the next level, and the game-over panel and the game's end.
#include <algorithm>
#include <cstring>

#include "game/play/EndPanels.h"
#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/LetterSupply.h"
#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/Music.h"
#include "game/play/Opponent.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayFields.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/RecordGame.h"
#include "game/play/SoundCues.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/play/WordLists.h"
#include "game/shell/CheatCodes.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Globals.h"
#include "game/shell/KeptGame.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/core/RandomRange.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"

namespace {
constexpr int kMaxDealtLetters = 12;
constexpr DWORD kTileGapMs = 300;
constexpr DWORD kTileGapShrinkMs = 10;
constexpr int kDuelMusicTrack = 3;

CSprite* CreateStepSprite(uint32_t id, int x, int y, int depth, const char* logic, uint32_t flags)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    return sprites ? sprites->CreateSpriteByLogicName(id, x, y, depth, logic, flags) : nullptr;
}

// The mode of the level: every third level of a main game is a duel, and a
// duel is always followed by a main level.
void ChooseLevelMode()
{
    // The choice is written back into g_nGameMode, so it must run once per level start. At level 3
    // a main game turns into a duel, and a second call would turn it straight back. Racing matches
    // neither test and stays as it is.
    if (g_nGameMode == GM_MAIN && g_nLevel % 3 == 0)
        g_nGameMode = GM_WORDDUEL;
    else if (g_nGameMode == GM_WORDDUEL)
        g_nGameMode = GM_MAIN;
}

DWORD FirstTileDelay()
{
    switch (g_nGameMode) {
    case GM_RACING: return 600;
    case GM_WORDDUEL: return 1500;
    default: return 2500;
    }
}

// The reveal of the words not found: faster when many are missing.
DWORD RevealInterval()
{
    // Five missing words give 300 ms between words, six to ten give 200, and eleven or more give
    // 150, so a long list does not hold up the end of the level.
    int missing = CPlayState::CountTargetWords() - CPlayState::CountFoundTargetWords();
    if (missing < 6)
        return 300;
    return missing < 11 ? 200 : 150;
}

// The game over and what follows it: the only steps of a game that is ending.
bool IsEndingStep(int step)
{
    return step == PLAYSTEP_GAME_OVER || step == PLAYSTEP_END || step == PLAYSTEP_FROZEN;
}
}  // namespace

// Each gap is 10 ms shorter than the one before, so the deal speeds up. With first = 2500, tile 0
// lands at 2500, tile 1 at 2800, tile 2 at 3090, and the twelfth (index 11) at 5250.
DWORD GetTileDealDelay(DWORD first, int index)
{
    DWORD delay = first;
    // The comparison comes before the subtraction because DWORD is unsigned: from i = 31 on, the
    // difference would wrap to a huge delay instead of going below zero.
    for (int i = 0; i < index; ++i)
        delay += kTileGapMs > i * kTileGapShrinkMs ? kTileGapMs - i * kTileGapShrinkMs : 0;
    return delay;
}

// Asking for the game over sets the flag at once, even when the step itself is delayed. From then
// on a late request for the next level or the round's end is turned down, and only the ending
// steps get through.
bool CPlayState::MayTakeStep(int step)
{
    if (step == PLAYSTEP_GAME_OVER)
        m_bGameEnding = true;
    return !m_bGameEnding || IsEndingStep(step);
}

// A refused step leaves the current one running, while a step that was accepted and then failed
// resets m_nStep to 0. Both return false, so a caller cannot tell them apart by the result.
bool CPlayState::SetPlayStep(int step)
{
    if (!MayTakeStep(step))
        return false;
    // The step is stored before it runs because a step may itself call SetPlayStep.
    // PLAYSTEP_RESUME does so, and the inner PLAYSTEP_PLAYING must be the value that remains.
    m_nStep = step;
    m_nStepTime = 0;
    if (RunStep(step))
        return true;
    m_nStep = 0;
    return false;
}

// There is one slot for a waiting step, so a newer accepted request replaces the older one. The
// stored time is absolute game time, not a countdown, and a refused request leaves the slot
// untouched.
void CPlayState::SetPlayStepDelayed(int step, DWORD ms)
{
    if (!MayTakeStep(step))
        return;
    m_nDelayedStep = step;
    m_nDelayedStepTime = g_nGameTime + ms;
}

bool CPlayState::RunStep(int step)
{
    switch (step) {
    case PLAYSTEP_START_LEVEL: return StartLevel();
    case PLAYSTEP_PLAYING: return StepPlaying();
    case PLAYSTEP_TIP: return StepTipCheck();
    case PLAYSTEP_IDLE:
    case PLAYSTEP_FROZEN: return true;
    case PLAYSTEP_LEVEL_END: return StepLevelEnd();
    case PLAYSTEP_END: return StepEnd();
    case PLAYSTEP_ROUND_OVER: return StepRoundOver();
    case PLAYSTEP_NEXT_LEVEL: return StepWaitNextLevel();
    case PLAYSTEP_GAME_OVER: return StepGameOver();
    // Resume is a way into play rather than a state to stay in: the nested call replaces it, and
    // m_nStep ends as PLAYSTEP_PLAYING.
    case PLAYSTEP_RESUME: return SetPlayStep(PLAYSTEP_PLAYING);
    default: return false;
    }
}

bool CPlayState::StartLevel()
{
    // The mode comes first, since the music, meter, word choice, tile row and timings below all
    // depend on it.
    ChooseLevelMode();
    for (int i = 0; i < kMessageFlags; ++i)
        m_abFlags[i] = false;
    ClearLevelStatistics();
    g_nHintsLeft = 0;
    g_nFreeWords = 0;
    g_FoundWords.Clear();
    g_bPlaying = false;
    g_bDuelLost = false;
    // Clearing this lets PayLevelBonus pay once more for the new level.
    m_bLevelBonusPaid = false;
    // A race scores each round by itself; in the other modes the score carries over from level to
    // level.
    if (g_nGameMode == GM_RACING)
        g_nScore = 0;

    // The hints, meter size, letter count and picture size read further down come from this
    // object, so the level must be set before them.
    g_LevelParams.SetLevel(g_nLevel);
    if (g_nGameMode == GM_WORDDUEL) {
        // Music changes only on the way into or out of a duel. Between two main levels the current
        // track plays on.
        PlayMusic(kDuelMusicTrack, 3000);
    } else if (GetMusicTrack() == kDuelMusicTrack) {
        PlayMusic(RandomPlayTrack(), 3000);
        g_nMusicTimer = 0;
    }
    if (g_nGameMode != GM_RACING)
        CreateLevelButton(g_nGameMode == GM_WORDDUEL);
    if (g_nGameMode == GM_WORDDUEL)
        CreateStepSprite(2501, 276, 141, 1500, "BonusPlateLogic", 0);
    if (g_nGameMode == GM_MAIN || g_nGameMode == GM_WORDDUEL) {
        // Progress is kept per mode. A duel at level 3 is recorded in the duel's entry, and the
        // main entry still holds 2 until level 4 starts.
        g_nLastLevel[g_nGameMode] = g_nLevel;
        if (g_nMaxLevel[g_nGameMode] < g_nLevel)
            g_nMaxLevel[g_nGameMode] = g_nLevel;
        MarkSettingsChanged();
    }
    // Duels and races keep the zero set above, so they start without hints.
    if (g_nGameMode == GM_MAIN)
        g_nHintsLeft = g_LevelParams.m_nHints;

    g_PieceMeter.Init(g_nGameMode == GM_RACING ? 113 : 733, 312, g_LevelParams.m_nMeterMax, CMeter::kPieceMeter, 0.08f);
    // A racer that cannot start the round races without a picture and still
    // finishes it, so the level goes on; the log says which part failed.
    if (!g_GameModeMgr.Init(g_nGameMode))
        LogPrintf("CPlayState::StartLevel() - Level %i (mode %i) starts without every part\n", g_nLevel, g_nGameMode);
    g_LevelDisplay.SetValue(g_nLevel, true);
    g_FoundWords.Init();
    g_WordArea.Init(8, 400, 313);
    g_LetterSupply.Reset();

    // The count is held between 1 and 12, the number of slots the letter grid is set up with
    // below.
    int letters = g_LevelParams.m_nLetters;
    if (letters < 1)
        letters = 1;
    if (letters > kMaxDealtLetters)
        letters = kMaxDealtLetters;
    char word[CLetterSupply::kWordSize] = {};
    bool picked = g_nGameMode == GM_MAIN ? g_LetterSupply.PickPuzzleWordForList(letters, word)
                                         : g_LetterSupply.PickPuzzleWord(letters, word);
    // A word shorter than the count is treated like no word at all, because the deal needs one
    // character for each tile.
    if (!picked || static_cast<int>(std::strlen(word)) < letters)
        g_LetterSupply.MakeFallbackWord(letters, word);
    if (g_nGameMode == GM_RACING)
        g_LetterGrid.Init(12, CLetterGrid::kRacingRowX, CLetterGrid::kRowY, CLetterGrid::kRacingRowWidth);
    else
        g_LetterGrid.Init(12, CLetterGrid::kRowX, CLetterGrid::kRowY);
    char scrambled[CLetterSupply::kWordSize] = {};
    // If scrambling fails, the word is dealt in its own order. Both buffers have the same size, so
    // the copy takes the terminator along.
    if (!g_LetterSupply.Scramble(word, scrambled))
        std::memcpy(scrambled, word, sizeof scrambled);
    DWORD first = FirstTileDelay();
    // The cast to unsigned char keeps letters above 127 from turning into negative codes where
    // char is signed.
    for (int i = 0; i < letters && scrambled[i]; ++i)
        g_LetterGrid.AddTile(static_cast<unsigned char>(scrambled[i]), static_cast<int>(GetTileDealDelay(first, i)));

    // Without a picture no level could end: the game stops here and says so.
    if (!g_PuzzleView.LoadPicture(g_LevelParams.m_nPuzzleSize, g_LevelParams.m_nPuzzleSize)) {
        LeaveForTitle(CMD_PICTURE_FAILED, "CPlayState::StartLevel() - No picture to show; the game ends\n");
        return false;
    }
    g_PuzzleView.Update();
    if (g_nGameMode == GM_RACING) {
        // The record takes the letters as the grid holds them, along with the picture and meter
        // sizes. StepRoundOver later adds the time and word statistics to this same round.
        char row[CLetterGrid::kMaxSlots + 1] = {};
        g_LetterGrid.GetLetters(row, sizeof row);
        g_RecordGame.AddRound(row, g_LevelParams.m_nPuzzleSize, g_LevelParams.m_nPuzzleSize,
                              g_LevelParams.m_nMeterMax);
        // Only a race schedules its own next step here; the other modes go on to create the pane
        // sprite and return.
        SetPlayStepDelayed(PLAYSTEP_TIP, 101);
        return true;
    }
    if (g_nGameMode == GM_MAIN)
        g_LetterSupply.BuildWordList();
    CreateStepSprite(1701, 658, 300, 1000, g_nGameMode == GM_MAIN ? "WordPaneResetLogic" : "DuelPaneResetLogic",
                     SPRITE_RUN_AT_CREATION);
    return true;
}

bool CPlayState::StepTipCheck()
{
    // Tips teach a new player, so only a game begun at level 1 shows them.
    if (g_bNeverDoGameHints || g_nStartLevel >= 2)
        return SetPlayStep(PLAYSTEP_RESUME);
    // The tip number is only ever raised here, so tips up to the highest one already reached are
    // not counted back.
    g_nTipNumber = std::max(g_nTipNumber, g_nHighestTip);
    // When a tip is requested the step stays at PLAYSTEP_TIP; when there is none, play starts at
    // once.
    return CheckGameplayTip() || SetPlayStep(PLAYSTEP_RESUME);
}

bool CPlayState::CheckGameplayTip()
{
    // The duel has one tip, offered once a game.
    if (g_nGameMode == GM_WORDDUEL) {
        if (m_bDuelTipShown)
            return false;
        m_bDuelTipShown = true;
    }
    // The game manager opens the box when this tip has a picture; the step
    // stays here until it answers with the tips-closed command.
    PostPlayCommand(CMD_SHOW_GAMEPLAY_TIP, 0);
    return true;
}

bool CPlayState::StepPlaying()
{
    g_bPlaying = true;
    PlayIntroLettersSound();
    return true;
}

void CPlayState::EmptyMeters()
{
    g_PieceMeter.Empty();
    g_BlockerMeter.Empty();
}

// Round over and game over switch these controls off, and StepWaitNextLevel switches the same list
// back on. Sharing one list keeps the two sides matched.
void CPlayState::EnableRoundControls(bool enable)
{
    for (DWORD id : {CONTROL_SUBMIT, CONTROL_CLEAR, CONTROL_BACKSPACE, CONTROL_LAST_WORD, CONTROL_SHUFFLE,
                     CONTROL_MENU, CONTROL_HELP, CONTROL_QUIT}) {
        if (enable)
            GetControlList()->EnableControl(id);
        else
            GetControlList()->DisableControl(id);
    }
}

// The start is an absolute game time. Outside the main mode the call does nothing, so callers need
// not check the mode.
void CPlayState::StartWordReveal(DWORD start)
{
    if (g_nGameMode == GM_MAIN)
        g_WordListPanel.StartReveal(start, RevealInterval());
}

bool CPlayState::StepRoundOver()
{
    g_bPlaying = false;
    EmptyMeters();
    g_nFreeWords = 0;
    if (g_nGameMode == GM_RACING) {
        // The round was added by StartLevel; with no round recorded, the statistics are skipped.
        if (CRecordRound* round = g_RecordGame.GetLastRound()) {
            round->m_nTime = g_WordArea.GetLevelClock();
            round->m_fAvgWordLength = g_fLevelAvgWordLength;
            round->m_nLpm = static_cast<uint32_t>(g_nLevelLpm);
        }
    }
    RemoveSpritesById(1301, false);
    RemoveSpritesById(1302, false);
    EnableRoundControls(false);
    SetSpriteLogicState(SPRITE_LETTER_TILE, 12049);
    g_WordArea.Clear(true);
    // A message still to come spoke of the round that has just ended.
    g_WordArea.ClearMessage();

    // The delay moves everything after it. With all target words found, the fade starts at 1600
    // ms, the reveal at 2600 and the level end at 2850; with words missing these are 350, 1350 and
    // 1600. A race keeps 0 and ends at 1250.
    DWORD delay = 0;
    if (g_nGameMode != GM_RACING && !g_bDuelLost) {
        // A duel that was not lost counts as perfect without looking at the target words.
        bool perfect = g_nGameMode == GM_WORDDUEL || AreAllTargetWordsFound();
        delay = perfect ? 1600 : 350;
        g_PuzzleView.StartFade(g_nGameTime + delay, 750);
        if (perfect)
            PlayPuzzleCompletedSound();
    }
    StartWordReveal(g_nGameTime + delay + 1000);
    // A lost duel has no picture fade, so a short 300 ms delay is enough and the level end follows
    // at 1550 ms.
    if (g_bDuelLost) {
        PlayWordDuelFailedSound();
        delay = 300;
    }
    SetPlayStepDelayed(PLAYSTEP_LEVEL_END, delay + 1250);
    return true;
}

bool CPlayState::StepLevelEnd()
{
    g_bPlaying = false;
    g_WordArea.Erase();
    g_WordArea.ClearMessage();
    // The four pieces start at the same spot with the same id and logic; the number in
    // m_anParams[0] is what tells them apart.
    for (int piece = 1; piece <= 4; ++piece)
        if (CSprite* sprite = CreateStepSprite(kPanelSpriteId, -150, -150, 2000, "LevelEndPieceLogic", 0))
            sprite->m_pLogic->m_anParams[0] = piece;
    return true;
}

bool CPlayState::IsLevelComplete() const
{
    switch (m_nStep) {
    case PLAYSTEP_ROUND_OVER:
    case PLAYSTEP_LEVEL_END:
    case PLAYSTEP_NEXT_LEVEL: return true;
    // In play: the picture is complete, or every target word is found and
    // the meter still owes the last pieces.
    case PLAYSTEP_PLAYING: return g_GameModeMgr.IsDone() || (g_nGameMode == GM_MAIN && AreAllTargetWordsFound());
    default: return false;
    }
}

void CPlayState::PayLevelBonus()
{
    // The flag makes repeated calls harmless: the bonus is added once, until StartLevel clears the
    // flag.
    if (m_bLevelBonusPaid)
        return;
    m_bLevelBonusPaid = true;
    g_nScore += g_WordArea.GetLevelBonus();
}

void CPlayState::TakeDownLevelEndPanel()
{
    m_nClickStep = 0;
    RemoveSpritesById(kPanelPromptSpriteId, false);
    SetSpriteLogicState(kPanelSpriteId, 12049);
}

// This step does not raise the level itself. OnPanelGone does that, and it acts only while this
// step is current.
bool CPlayState::StepWaitNextLevel()
{
    TakeDownLevelEndPanel();
    EnableRoundControls(true);
    if (GetMusicTrack() == kMusicTrackTitle) {
        StopMusic(2000);
        g_nMusicTimer = 0;
    }
    return true;
}

// Call it once per panel: the step stays PLAYSTEP_NEXT_LEVEL for the 1250 ms until the delayed
// step runs, and each call raises the level.
void CPlayState::OnPanelGone()
{
    if (m_nStep != PLAYSTEP_NEXT_LEVEL)
        return;
    // g_nLevel is still the level just finished here. After the last racing round no new picture
    // follows, so the finished ones stay uncovered.
    if (g_nGameMode != GM_RACING || g_nLevel < kRacingRounds) {
        g_PuzzleView.CoverAll(400);
        if (g_nGameMode == GM_RACING)
            g_OpponentMgr.CoverAll(400);
    }
    // At kMaxLevel the number stops rising, and that level is played again.
    g_nLevel = g_nLevel >= kMaxLevel ? kMaxLevel : g_nLevel + 1;
    g_LevelDisplay.SetValue(g_nLevel, true);
    // The level has already been raised, so this is true just before the last round. The sign's
    // two times, 700 and 1100 ms from now, both fall before the round starts at 1250.
    if (g_nGameMode == GM_RACING && g_nLevel == kRacingRounds) {
        if (CSprite* sign = CreateStepSprite(2601, 111, 164, 10, "TileFadeInLogic", 0)) {
            sign->SetImageSetByName("GAME_LAYOUTS_RACING", 5);
            sign->m_pLogic->m_anParams[0] = g_nGameTime + 700;
            sign->m_pLogic->m_anParams[1] = g_nGameTime + 1100;
        }
    }
    // Finishing the last round pushes the level one past kRacingRounds; it is set back so that the
    // display and the ending steps see the real last round.
    if (g_nGameMode == GM_RACING && g_nLevel > kRacingRounds) {
        g_nLevel = kRacingRounds;
        g_LevelDisplay.SetValue(g_nLevel, true);
        SetPlayStepDelayed(PLAYSTEP_GAME_OVER, 1250);
    } else {
        SetPlayStepDelayed(PLAYSTEP_START_LEVEL, 1250);
    }
}

bool CPlayState::StepGameOver()
{
    g_bPlaying = false;
    EmptyMeters();
    g_WordArea.Erase();
    g_WordArea.ClearMessage();
    StartWordReveal(g_nGameTime + 500);
    KeepEndedGame();
    EnableRoundControls(false);
    for (int piece = 1; piece <= 2; ++piece)
        if (CSprite* sprite = CreateStepSprite(kPanelSpriteId, -150, 435, 2000, "GameOverPieceLogic", 0))
            sprite->m_pLogic->m_anParams[0] = piece;
    return true;
}

void CPlayState::KeepEndedGame()
{
    const bool cheated = g_bCheated || g_PlayCheatCodes.WasCheatUsed();
    // Races and games in which a cheat was used are not kept.
    if ((g_nGameMode == GM_MAIN || g_nGameMode == GM_WORDDUEL) && !cheated)
        g_KeptGame.Keep(DescribeEndedGame());
    // A score that cannot be written keeps the save it came from.
    m_bEndKept = !g_KeptGame.IsKept() || WriteSettingsNow();
    ForgetResumedGame();
}

// It runs at the game over and again in StepEnd, so a deletion that failed gets a second try. The
// resume flag is cleared only after a successful deletion, which makes the second call do nothing.
void CPlayState::ForgetResumedGame()
{
    // A resumed game that has ended takes its save with it: it cannot be played and scored again.
    if (m_bEndKept && g_bResumeSavedGame && DeleteSavedGame())
        g_bResumeSavedGame = false;
}

bool CPlayState::StepEnd()
{
    g_bPlaying = false;
    m_nClickStep = 0;
    ForgetResumedGame();
    if (g_nGameMode == GM_MAIN || g_nGameMode == GM_WORDDUEL) {
        // This must come before the duel is turned back into the main mode below, or a duel's
        // level would be stored in the main entry.
        g_nLastLevel[g_nGameMode] = g_nLevel;
        MarkSettingsChanged();
    }
    // A race given up early goes back to the title and skips both the ended message and the score
    // entry.
    if (g_nGameMode == GM_RACING && g_bRacingQuitEarly) {
        PostMessageA(g_hMainWnd, WM_COMMAND, CMD_TITLE, 0);
        return true;
    }
    if (g_nGameMode == GM_WORDDUEL)
        g_nGameMode = GM_MAIN;
    // SendMessageA returns only once the message has been handled, while the score entry is posted
    // to the queue. The game's end is therefore dealt with before the score box is asked for.
    SendMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_GAME_ENDED, 0);
    // The score box opens over this screen; its closing freezes it (Resume).
    PostMessageA(g_hMainWnd, WM_COMMAND, CMD_PLAY_SCORE_ENTRY, 0);
    return true;
}
