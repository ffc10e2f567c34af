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
#include "libs/core/Random.h"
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

// The play objects the saved blocks are read into, in their saved order: the
// game's own, or the check's scratch ones, which only read (nothing shown).
struct CPlayObjects {
    CCheatCodes& cheats;
    CNumberDisplay& score;
    CNumberDisplay& level;
    CNumberDisplay& turns;
    CMeter& pieceMeter;
    CMeter& blockerMeter;
    CLetterGrid& letterGrid;
    CWordArea& wordArea;
    CLetterSupply& letterSupply;
    CGameModeMgr& modes;
    CPuzzleView& puzzleView;
    CWordListPanel& wordList;
};

struct CScratchObjects {
    CCheatCodes cheats;
    CNumberDisplay score, level, turns;
    CMeter pieceMeter, blockerMeter;
    CLetterGrid letterGrid;
    CWordArea wordArea;
    CLetterSupply letterSupply;
    CGameModeMgr modes;
    CPuzzleView puzzleView;
    CWordListPanel wordList;

    CPlayObjects Objects()
    {
        return {cheats,   score,        level, turns,      pieceMeter, blockerMeter, letterGrid,
                wordArea, letterSupply, modes, puzzleView, wordList};
    }
};

bool ReadObjects(CSaveReader& in, CPlayObjects& o, bool show)
{
    in.MoveTo(o.cheats.Load(in.Position(), in.Room()));
    return LoadDisplay(in, o.score) && LoadDisplay(in, o.level) && LoadDisplay(in, o.turns) &&
           o.pieceMeter.Load(in) && o.blockerMeter.Load(in) &&
           (show ? o.letterGrid.Load(in) : o.letterGrid.Read(in)) && o.wordArea.Load(in) &&
           o.letterSupply.Load(in) && o.modes.Load(in) && (show ? o.puzzleView.Load(in) : o.puzzleView.Read(in)) &&
           o.wordList.Load(in);
}

// The game's chances drawn from the saved bytes: every resume of one save
// pays the pieces it owes to the same places and goes on the same way.
uint32_t ResumeSeed(const BYTE* begin, const BYTE* end)
{
    uint32_t seed = 2166136261u;
    for (const BYTE* at = begin; at < end; ++at)
        seed = (seed ^ *at) * 16777619u;
    return seed;
}

// Only the main game and the word duel are saved, each under its own mode byte.
bool IsResumableMode(const CGameModeMgr& modes, int mode)
{
    return (mode == GM_MAIN || mode == GM_WORDDUEL) && modes.GetMode() == mode;
}

// The play screen's own block as read, before any of it is used.
struct CSavedScreen {
    DWORD gameTime = 0, playTime = 0;
    int values[17] = {};
    float levelAverage = 0, gameAverage = 0;
    bool flags[7] = {};
    int tipNumber = 0, highestTip = 0;
    uint64_t startLow = 0, startHigh = 0;
    char gameId[sizeof g_szGameId] = {};
    int track = 0, step = 0;
    DWORD stepTime = 0;
    int delayedStep = 0;
    DWORD delayedStepTime = 0, delayedCommand = 0, delayedCommandTime = 0;
    int clickStep = 0;
    DWORD clickCommand = 0, clickParam = 0;
    bool screenFlags[CPlayState::kFlags] = {};
    int playbackHints = 0, lastWordHints = 0;
    bool duelTip = false;
    std::unique_ptr<char[]> words = std::make_unique<char[]>(kFoundWordsBlockSize);
};

// Reads the block and holds it to what a save writes: a game saved while it
// was played (only then can it be saved, and never once its end is armed),
// with no step pending and no click or command armed.
bool ReadScreenBlock(CSaveReader& in, CSavedScreen& s)
{
    if (in.Room() < CPlayState::kSaveBlockSize) {
        in.Fail();
        return false;
    }
    s.gameTime = in.Get32();
    s.playTime = in.Get32();
    for (int& value : s.values)
        value = in.GetInt();
    s.levelAverage = in.GetFloat();
    s.gameAverage = in.GetFloat();
    for (bool& flag : s.flags)
        flag = in.GetFlag();
    s.tipNumber = in.GetInt();
    s.highestTip = in.GetInt();
    s.startLow = in.Get32();
    s.startHigh = in.Get32();
    in.GetText(s.gameId, sizeof s.gameId, sizeof g_szGameId);
    s.track = in.GetInt();
    s.step = in.GetInt();
    s.stepTime = in.Get32();
    s.delayedStep = in.GetInt();
    s.delayedStepTime = in.Get32();
    s.delayedCommand = in.Get32();
    s.delayedCommandTime = in.Get32();
    s.clickStep = in.GetInt();
    s.clickCommand = in.Get32();
    s.clickParam = in.Get32();
    for (bool& flag : s.screenFlags)
        flag = in.GetFlag();
    s.playbackHints = in.GetInt();
    s.lastWordHints = in.GetInt();
    s.duelTip = in.GetFlag();
    in.GetBytes(s.words.get(), kFoundWordsBlockSize);
    const int level = s.values[0], startLevel = s.values[5];
    const bool saved = level >= 1 && level <= kMaxLevel && startLevel >= 1 && startLevel <= kMaxLevel &&
                       s.step == PLAYSTEP_PLAYING &&
                       s.delayedStep == PLAYSTEP_NONE &&
                       s.delayedCommand == 0 && s.clickStep == PLAYSTEP_NONE && s.clickCommand == 0 &&
                       s.track >= kMusicTrackTitle && s.track <= kMusicTrackScores &&
                       s.words[kFoundWordsBlockSize - 1] == '\0';
    if (!in.Ok() || !saved) {
        in.Fail();
        return false;
    }
    return true;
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

bool CPlayState::CheckGameState(CSaveReader& in, int mode)
{
    auto scratch = std::make_unique<CScratchObjects>();
    CPlayObjects objects = scratch->Objects();
    CSavedScreen screen;
    CWordTree words;
    return ReadObjects(in, objects, false) && IsResumableMode(objects.modes, mode) && ReadScreenBlock(in, screen) &&
           words.Init() && LoadFoundWords(screen.words.get(), words) >= 0;
}

bool CPlayState::LoadGameState(CSaveReader& in)
{
    // Checked whole on a copy first: a save that is refused changes nothing.
    CSaveReader check = in;
    if (!CheckGameState(check, g_nGameMode)) {
        in.Fail();
        return false;
    }
    GameSrand(ResumeSeed(in.Position(), check.Position()));
    CPlayObjects objects{g_PlayCheatCodes, g_ScoreDisplay, g_LevelDisplay, g_TurnsDisplay, g_PieceMeter, g_BlockerMeter,
                         g_LetterGrid,     g_WordArea,     g_LetterSupply, g_GameModeMgr,  g_PuzzleView, g_WordListPanel};
    CSavedScreen screen;
    if (!ReadObjects(in, objects, true) || !ReadScreenBlock(in, screen))
        return false;
    const int* values = screen.values;
    g_nGameTime = screen.gameTime;
    g_nPlayTime = screen.playTime;
    g_nLevel = values[0];
    g_nScore = values[1];
    g_nTurns = values[2];
    g_nHintsLeft = values[3] < 0 ? 0 : values[3];
    g_nFreeWords = values[4] < 0 ? 0 : values[4];
    g_nStartLevel = values[5];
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
    g_fLevelAvgWordLength = screen.levelAverage;
    g_fGameAvgWordLength = screen.gameAverage;
    g_bCheated = screen.flags[0] || g_PlayCheatCodes.WasCheatUsed();
    g_bDebugKeys = screen.flags[1];
    g_bGameRunning = screen.flags[3];
    // The saved frame's click and key flags are no input of this frame: a
    // resumed game takes nothing the player did not do in it.
    g_bClicked = g_bRightClicked = g_bKeyPressed = false;
    g_nTipNumber = screen.tipNumber;
    g_nHighestTip = screen.highestTip;
    g_GameStartTime = static_cast<int64_t>(screen.startLow | (screen.startHigh << 32));
    std::memcpy(g_szGameId, screen.gameId, sizeof g_szGameId);
    m_nStep = screen.step;
    m_nStepTime = screen.stepTime;
    m_nDelayedStep = screen.delayedStep;
    m_nDelayedStepTime = screen.delayedStepTime;
    m_nDelayedCommand = 0;
    m_nDelayedCommandTime = 0;
    m_nClickStep = 0;
    m_nClickCommand = 0;
    m_nClickParam = 0;
    std::memcpy(m_abFlags, screen.screenFlags, sizeof m_abFlags);
    m_nPlaybackHoverHints = screen.playbackHints;
    m_nLastWordHoverHints = screen.lastWordHints;
    m_bDuelTipShown = screen.duelTip;
    LoadFoundWords(screen.words.get());
    PlayMusic(screen.track, 1000);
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
    RemoveSpritesById(2501, true);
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
