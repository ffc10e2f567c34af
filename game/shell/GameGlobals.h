// Program-wide values of the game: set at start-up or advanced once per
// frame by the game manager, read by the screens, boxes and sprite logics.
#pragma once
#include <cstdint>
#include <string>

#include "game/shell/Globals.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Win32Types.h"

// UTC start-up time in 100 ns units.
extern int64_t g_nProgramStartTime;
// Set as the last step of a successful start-up.
extern bool g_bInitialized;
// The language name ("english") and the version strings ("v1.1.lnx" and
// the same with the build's time stamp).
extern std::string g_sLanguage;
extern std::string g_sShortVersion;
extern std::string g_sLongVersion;

// The values the game's requests carry, one source for every request: the
// short version (score, racing and pack requests), the version with the
// build's date ("v1.1 (Mon May 16 12:31:15 2005)": the picture list and the
// dictionary update), language, region, partner id and channel id. Set by
// the game manager at start-up.
struct SScoreServerSettings {
    std::string m_sVersion = "v1.1";
    std::string m_sDatedVersion = "v1.1";
    std::string m_sLanguage = "english";
    std::string m_sRegion = "northamerica";
    std::string m_sPartnerId;
    std::string m_sChannelId;
};
extern SScoreServerSettings g_ScoreServerSettings;

// The program-wide request queue.
extern CZubServerPost g_ServerPost;

// The game clock in milliseconds, advanced once per frame by the capped
// frame time; boxes save and restore it so no game time passes under them.
extern DWORD g_nGameTime;
extern DWORD g_nFrameTime;
extern bool g_bGameTimeFrozen;
// The ticker's measured frames per second, copied once per frame.
extern int g_nFramesPerSecond;
// The cursor in client coordinates, read once per frame.
extern POINT g_ptMouse;
// The debug switch (a typed code) and the Pause key under it.
extern bool g_bDebugKeys;
extern bool g_bPaused;

// The current game mode, shared by the menus, the play screen and the saved
// game.
enum EGameMode { GM_NONE = 0, GM_MAIN = 1, GM_WORDDUEL = 2, GM_RACING = 3 };
extern int g_nGameMode;
