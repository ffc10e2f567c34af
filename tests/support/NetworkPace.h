// The network answers in real time, while a game run frame by frame on a
// scripted clock can outrun it many times over. While the game waits on the
// network, a frame takes as long as its game time, as in a played game, so
// that a wait measured in game time means what it says however quickly the
// frames run.
#pragma once
#include <chrono>
#include <thread>

#include "game/shell/GameGlobals.h"
#include "libs/net/ZubServerPost.h"
#include "platform/win32/Win32Types.h"
#include "platform/wininet/WinINet.h"

inline void PaceFrameToNetwork(DWORD frameMs)
{
    if (InternetOpenRequestCount() > 0 || g_ServerPost.HasRunningRequests())
        std::this_thread::sleep_for(std::chrono::milliseconds(frameMs));
}
