// The play values shared by the play screen, its objects and their logics.
#include "game/play/PlayGlobals.h"

#include "game/shell/Options.h"
#include "libs/core/SystemTime.h"

// Holds the shared play values with their start values, resets the statistics and gathers an ended
// game's figures into one record. ClearAllStatistics goes through ClearLevelStatistics, while a
// level reset alone leaves the game totals standing. DescribeEndedGame copies what the globals
// hold at the call, so it has to run before they are reset for another game.
int g_nStartLevel = 1;
int g_nLevel = 1;
int g_nPlayStep = 0;
int g_nScore = 0;
int g_nTurns = 20;
int g_nHintsLeft = 0;
int g_nFreeWords = 0;
bool g_bPlaying = false;
bool g_bRacingQuitEarly = false;
bool g_bDuelLost = false;
bool g_bPowerCheat = false;
bool g_bCheated = false;
CPlayState* g_pPlayState = nullptr;
DWORD g_nPlayTime = 0;
DWORD g_nMusicTimer = 0;
bool g_bClicked = false;
bool g_bRightClicked = false;
bool g_bKeyPressed = false;
bool g_bGameRunning = false;
int g_nTipNumber = 1;
int g_nHighestTip = 1;
bool g_bResumeSavedGame = false;

int g_nLevelPoints = 0;
int g_nLevelWords = 0;
int g_nLevelLetters = 0;
int g_nLevelHintLetters = 0;
int g_nLevelLpm = 0;
int g_nGamePoints = 0;
int g_nGameWords = 0;
int g_nGameLetters = 0;
int g_nGameHintLetters = 0;
int g_nGameLpm = 0;
float g_fLevelAvgWordLength = 0.0f;
float g_fGameAvgWordLength = 0.0f;

int64_t g_GameStartTime = 0;
char g_szGameId[64] = {};
int g_nRacePlace = 0;

void ClearLevelStatistics()
{
    g_nLevelPoints = g_nLevelWords = g_nLevelLetters = g_nLevelHintLetters = g_nLevelLpm = 0;
    g_fLevelAvgWordLength = 0.0f;
}

void ClearAllStatistics()
{
    ClearLevelStatistics();
    g_nGamePoints = g_nGameWords = g_nGameLetters = g_nGameHintLetters = g_nGameLpm = 0;
    g_fGameAvgWordLength = 0.0f;
}

SKeptGame DescribeEndedGame()
{
    SKeptGame game;
    game.m_nLevel = g_nLevel;
    game.m_nScore = g_nScore;
    game.m_fAverageWordLength = g_fGameAvgWordLength;
    game.m_sGameGuid = g_szGameId;
    game.m_sInstallGuid = g_szAppGuid;
    game.m_nProgramStart = static_cast<uint64_t>(g_nProgramStartTime);
    game.m_nGameStart = static_cast<uint64_t>(g_GameStartTime);
    // The end is the moment of the call, not a stored time, so a second call for the same game can
    // give a later end.
    game.m_nGameEnd = GetSystemFileTime();
    return game;
}
