/*
 * Gives the shared values a defined state before start-up fills them in: English, version v1.1, a
 * running clock at zero and no game mode.
 */
#include "game/shell/GameGlobals.h"

int64_t g_nProgramStartTime = 0;
bool g_bInitialized = false;
std::string g_sLanguage = "english";
std::string g_sShortVersion = "v1.1";
std::string g_sLongVersion = "v1.1";
SScoreServerSettings g_ScoreServerSettings;
DWORD g_nGameTime = 0;
DWORD g_nFrameTime = 0;
bool g_bGameTimeFrozen = false;
POINT g_ptMouse = {0, 0};
int g_nFramesPerSecond = 0;
bool g_bDebugKeys = false;
bool g_bPaused = false;
int g_nGameMode = GM_NONE;
CZubServerPost g_ServerPost;
