// The play values shared by the play screen, its objects and their sprite
// logics: one program-wide instance each, set when a game starts and at each
// level start, saved with the game.
#pragma once
#include <cstdint>

#include "game/shell/GameGlobals.h"
#include "game/shell/KeptGame.h"
#include "platform/win32/Win32Types.h"

class CPlayState;

// The steps a game goes through on the play screen; 4 does not exist.
enum EPlayStep {
    PLAYSTEP_NONE = 0,
    PLAYSTEP_START_LEVEL = 1,
    PLAYSTEP_PLAYING = 2,
    PLAYSTEP_TIP = 3,
    PLAYSTEP_IDLE = 5,
    PLAYSTEP_LEVEL_END = 6,
    PLAYSTEP_END = 7,
    PLAYSTEP_ROUND_OVER = 8,
    PLAYSTEP_NEXT_LEVEL = 9,
    PLAYSTEP_GAME_OVER = 10,
    PLAYSTEP_FROZEN = 11,
    PLAYSTEP_RESUME = 12,
};

constexpr int kMaxLevel = 9999;
// A letter race runs this many rounds; every racer's recording holds them.
constexpr int kRacingRounds = 5;

extern int g_nStartLevel;  // the level a game starts at, at least 1
extern int g_nLevel;       // the current level (in racing: the round), 1..9999
extern int g_nPlayStep;    // the play screen's step, refreshed at the start of every frame
extern int g_nScore;
extern int g_nTurns;
extern int g_nHintsLeft;
extern int g_nFreeWords;
extern bool g_bPlaying;  // step 2 is running: the only time a game may be saved
extern bool g_bRacingQuitEarly;
extern bool g_bDuelLost;
extern bool g_bPowerCheat;
extern bool g_bCheated;  // a typed code was used: the score entry refuses the score
extern CPlayState* g_pPlayState;  // the running play screen, or null
extern DWORD g_nPlayTime;         // play-screen time of the game, all steps
extern DWORD g_nMusicTimer;       // time since the last music change
// Input of this frame, for the sprite logics; cleared at the end of each frame.
extern bool g_bClicked;
extern bool g_bRightClicked;
extern bool g_bKeyPressed;
extern bool g_bGameRunning;
extern int g_nTipNumber;
extern int g_nHighestTip;
extern bool g_bResumeSavedGame;  // the play screen resumes the saved game instead of starting one

// Level and game statistics.
extern int g_nLevelPoints;
extern int g_nLevelWords;
extern int g_nLevelLetters;
extern int g_nLevelHintLetters;
extern int g_nLevelLpm;
extern int g_nGamePoints;
extern int g_nGameWords;
extern int g_nGameLetters;
extern int g_nGameHintLetters;
extern int g_nGameLpm;
extern float g_fLevelAvgWordLength;
extern float g_fGameAvgWordLength;

extern int64_t g_GameStartTime;  // system time (100 ns since 1601) when the game started
extern char g_szGameId[64];      // names this game in score posts

// The player's final place in a race (1 to 4), set when the standings are sorted.
extern int g_nRacePlace;

// The figures of the game that ends now, as the score tables take them.
SKeptGame DescribeEndedGame();

// Clears the six level statistics (points, words, letters, hint letters,
// letters per minute, average length).
void ClearLevelStatistics();
// Clears every level and game statistic.
void ClearAllStatistics();
