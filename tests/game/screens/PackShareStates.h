// The pack boxes made by their state ids as the game manager makes them,
// for the tests that open them over a plain screen.
#pragma once
#include "game/screens/GetPackState.h"
#include "game/screens/ShareState.h"
#include "game/screens/SubmitPackState.h"
#include "game/screens/SubmitSuccessState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"

inline void RegisterPackShareStatesForTests()
{
    g_StateMgr.RegisterStateMaker(STATE_GETPACK, [] { return static_cast<CState*>(new CGetPackState()); });
    g_StateMgr.RegisterStateMaker(STATE_SHARE, [] { return static_cast<CState*>(new CShareState()); });
    g_StateMgr.RegisterStateMaker(STATE_SUBMITPACK, [] { return static_cast<CState*>(new CSubmitPackState()); });
    g_StateMgr.RegisterStateMaker(STATE_SUBMITSUCCESS, [] { return static_cast<CState*>(new CSubmitSuccessState()); });
}
