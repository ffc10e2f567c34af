// The play screen's part of the saved game: every play object's block in
// turn, then the screen's own block, and the rebuild after loading.
#include <cstring>
#include <memory>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/LetterSupply.h"
#include "game/play/LevelParams.h"
#include "game/play/LogicSteps.h"
#include "game/play/Meter.h"
#include "game/play/Music.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayFields.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/SaveStream.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/play/WordLists.h"
#include "game/shell/CheatCodes.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiMgr.h"

namespace {
const BYTE* g_pResumeData = nullptr;
size_t g_nResumeSize = 0;

bool SaveDisplay(CSaveWriter& out, const CNumberDisplay& display)
{
    BYTE* end = display.Save(out.Position(), out.Room());
    out.MoveTo(end);
    return out.Ok();
}

bool LoadDisplay(CSaveReader& in, CNumberDisplay& display)
{
    const BYTE* end = display.Load(in.Position(), in.Room());
    in.MoveTo(end);
    return in.Ok();
}

bool IsStepNumber(int step)
{
    return step >= PLAYSTEP_NONE && step <= PLAYSTEP_RESUME && step != 4;
}
}  // namespace

void CPlayState::SetResumeData(const BYTE* data, size_t size)
{
    g_pResumeData = data;
    g_nResumeSize = data ? size : 0;
}

bool CPlayState::SaveGameState(CSaveWriter& out) const
{
    out.MoveTo(g_PlayCheatCodes.Save(out.Position(), out.Room()));
    SaveDisplay(out, g_ScoreDisplay);
    SaveDisplay(out, g_LevelDisplay);
    SaveDisplay(out, g_TurnsDisplay);
    if (!out.Ok() || !g_PieceMeter.Save(out) || !g_BlockerMeter.Save(out) || !g_LetterGrid.Save(out) ||
        !g_WordArea.Save(out) || !g_LetterSupply.Save(out) || !g_GameModeMgr.Save(out) || !g_PuzzleView.Save(out) ||
        !g_WordListPanel.Save(out))
        return false;

    out.Put32(g_nGameTime);
    out.Put32(g_nPlayTime);
    for (int value : {g_nLevel, g_nScore, g_nTurns, g_nHintsLeft, g_nFreeWords, g_nStartLevel, 1, g_nLevelPoints,
                      g_nLevelWords, g_nLevelLetters, g_nLevelHintLetters, g_nLevelLpm, g_nGamePoints, g_nGameWords,
                      g_nGameLetters, g_nGameHintLetters, g_nGameLpm})
        out.PutInt(value);
    out.PutFloat(g_fLevelAvgWordLength);
    out.PutFloat(g_fGameAvgWordLength);
    for (bool flag : {g_bCheated, g_bDebugKeys, false, g_bGameRunning, g_bClicked, g_bRightClicked, g_bKeyPressed})
        out.PutFlag(flag);
    out.PutInt(g_nTipNumber);
    out.PutInt(g_nHighestTip);
    out.Put32(static_cast<uint32_t>(static_cast<uint64_t>(g_GameStartTime)));
    out.Put32(static_cast<uint32_t>(static_cast<uint64_t>(g_GameStartTime) >> 32));
    out.PutText(g_szGameId, sizeof g_szGameId);
    out.PutInt(GetMusicTrack());
    out.PutInt(m_nStep);
    out.Put32(m_nStepTime);
    out.PutInt(m_nDelayedStep);
    out.Put32(m_nDelayedStepTime);
    out.Put32(m_nDelayedCommand);
    out.Put32(m_nDelayedCommandTime);
    out.PutInt(m_nClickStep);
    out.Put32(m_nClickCommand);
    out.Put32(m_nClickParam);
    for (bool flag : m_abFlags)
        out.PutFlag(flag);
    out.PutInt(m_nPlaybackHoverHints);
    out.PutInt(m_nLastWordHoverHints);
    out.PutFlag(m_bDuelTipShown);
    auto words = std::make_unique<char[]>(kFoundWordsBlockSize);
    if (!SaveFoundWords(words.get()))
        return false;
    out.PutBytes(words.get(), kFoundWordsBlockSize);
    return out.Ok();
}

bool CPlayState::LoadGameState(CSaveReader& in)
{
    in.MoveTo(g_PlayCheatCodes.Load(in.Position(), in.Room()));
    const bool codeUsed = g_PlayCheatCodes.WasCheatUsed();
    if (!LoadDisplay(in, g_ScoreDisplay) || !LoadDisplay(in, g_LevelDisplay) || !LoadDisplay(in, g_TurnsDisplay))
        return false;
    if (!g_PieceMeter.Load(in) || !g_BlockerMeter.Load(in) || !g_LetterGrid.Load(in) || !g_WordArea.Load(in) ||
        !g_LetterSupply.Load(in) || !g_GameModeMgr.Load(in) || !g_PuzzleView.Load(in) || !g_WordListPanel.Load(in))
        return false;
    if (in.Room() < kSaveBlockSize) {
        in.Fail();
        return false;
    }
    DWORD gameTime = in.Get32();
    DWORD playTime = in.Get32();
    int values[17];
    for (int& value : values)
        value = in.GetInt();
    float levelAverage = in.GetFloat();
    float gameAverage = in.GetFloat();
    bool flags[7];
    for (bool& flag : flags)
        flag = in.GetFlag();
    int tipNumber = in.GetInt();
    int highestTip = in.GetInt();
    uint64_t startLow = in.Get32();
    uint64_t startHigh = in.Get32();
    char gameId[sizeof g_szGameId];
    in.GetText(gameId, sizeof gameId, sizeof g_szGameId);
    int track = in.GetInt();
    int step = in.GetInt();
    DWORD stepTime = in.Get32();
    int delayedStep = in.GetInt();
    DWORD delayedStepTime = in.Get32();
    DWORD delayedCommand = in.Get32();
    DWORD delayedCommandTime = in.Get32();
    int clickStep = in.GetInt();
    DWORD clickCommand = in.Get32();
    DWORD clickParam = in.Get32();
    bool screenFlags[kFlags];
    for (bool& flag : screenFlags)
        flag = in.GetFlag();
    int playbackHints = in.GetInt();
    int lastWordHints = in.GetInt();
    bool duelTip = in.GetFlag();
    auto words = std::make_unique<char[]>(kFoundWordsBlockSize);
    in.GetBytes(words.get(), kFoundWordsBlockSize);
    // A saved game comes from outside: levels, steps and the track must be ones the game makes.
    int level = values[0];
    int startLevel = values[5];
    if (!in.Ok() || level < 1 || level > kMaxLevel || startLevel < 1 || startLevel > kMaxLevel ||
        !IsStepNumber(step) || !IsStepNumber(delayedStep) || !IsStepNumber(clickStep) || track < kMusicTrackTitle ||
        track > kMusicTrackScores || (delayedCommand != 0 && delayedCommand < 40000)) {
        in.Fail();
        return false;
    }

    g_nGameTime = gameTime;
    g_nPlayTime = playTime;
    g_nLevel = level;
    g_nScore = values[1];
    g_nTurns = values[2];
    g_nHintsLeft = values[3] < 0 ? 0 : values[3];
    g_nFreeWords = values[4] < 0 ? 0 : values[4];
    g_nStartLevel = startLevel;
    g_nLevelPoints = values[7];
    g_nLevelWords = values[8];
    g_nLevelLetters = values[9];
    g_nLevelHintLetters = values[10];
    g_nLevelLpm = values[11];
    g_nGamePoints = values[12];
    g_nGameWords = values[13];
    g_nGameLetters = values[14];
    g_nGameHintLetters = values[15];
    g_nGameLpm = values[16];
    g_fLevelAvgWordLength = levelAverage;
    g_fGameAvgWordLength = gameAverage;
    g_bCheated = flags[0] || codeUsed;
    g_bDebugKeys = flags[1];
    g_bGameRunning = flags[3];
    g_bClicked = flags[4];
    g_bRightClicked = flags[5];
    g_bKeyPressed = flags[6];
    g_nTipNumber = tipNumber;
    g_nHighestTip = highestTip;
    g_GameStartTime = static_cast<int64_t>(startLow | (startHigh << 32));
    std::memcpy(g_szGameId, gameId, sizeof g_szGameId);
    m_nStep = step;
    m_nStepTime = stepTime;
    m_nDelayedStep = delayedStep;
    m_nDelayedStepTime = delayedStepTime;
    m_nDelayedCommand = delayedCommand;
    m_nDelayedCommandTime = delayedCommandTime;
    m_nClickStep = clickStep;
    m_nClickCommand = clickCommand;
    m_nClickParam = clickParam;
    std::memcpy(m_abFlags, screenFlags, sizeof m_abFlags);
    m_nPlaybackHoverHints = playbackHints;
    m_nLastWordHoverHints = lastWordHints;
    m_bDuelTipShown = duelTip;
    // The field was written zero-padded; its last byte ends the text in any case.
    words[kFoundWordsBlockSize - 1] = '\0';
    LoadFoundWords(words.get());
    PlayMusic(track, 1000);
    g_nGameMode = g_GameModeMgr.GetMode();
    // The level goes on by its own rules, not by those of the level the screen started with.
    g_LevelParams.SetLevel(g_nLevel);
    RebuildAfterLoad();
    return true;
}

void CPlayState::RebuildAfterLoad()
{
    // The fields erase their old digits as in a game begun here.
    SetScoreErase();
    g_GameModeMgr.RestoreLevelField();
    if (g_nGameMode == GM_MAIN || g_nGameMode == GM_WORDDUEL)
        CreateLevelButton(g_nGameMode == GM_WORDDUEL);
    if (g_nGameMode == GM_WORDDUEL) {
        if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
            sprites->CreateSpriteByLogicName(2501, 100, 97, 1500, "BonusPlateLogic", 0);
    }
    // The buttons, the plate and the freeze indicator take the state the restored values call for.
    for (uint32_t id : {uint32_t{CONTROL_NEXT_LEVEL}, uint32_t{CONTROL_FREE_WORD}, uint32_t{CONTROL_HINT}, 2501u, 3201u})
        SetSpriteLogicState(id, LOGIC_STATE_RESTORED);
    GetControlList()->Update();
    g_bPlaying = true;
}

bool CPlayState::ResumeSavedGame()
{
    if (!g_pResumeData)
        return false;
    CSaveReader in(g_pResumeData, g_nResumeSize);
    return LoadGameState(in);
}
