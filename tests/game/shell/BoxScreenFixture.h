// The engine of ShellEngineFixture with the state manager on a plain screen
// (the title's id) for boxes to open over, the main window set for their
// commands, the box settings fresh, and a reader of the commands they post.
#pragma once
#include "ShellEngineFixture.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/StateIds.h"
#include "platform/win32/Resources.h"

class BoxScreenFixture : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        ResetMessageQueueForTests();
        g_hMainWnd = m_hWnd;
        g_BoxParams = CBoxParams();
        g_StateMgr.Init(nullptr);
        g_StateMgr.RegisterStateMaker(STATE_TITLE, [] { return static_cast<CState*>(new CGameState()); });
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    }
    void TearDown() override
    {
        g_StateMgr.Term();
        g_StateMgr.RegisterStateMaker(STATE_TITLE, nullptr);
        ReleaseBoxStatics(g_EngineCore);
        g_BoxParams = CBoxParams();
        g_hMainWnd = nullptr;
        ShellEngineFixture::TearDown();
    }

    static std::vector<CPostedCommand> TakeCommands() { return TakePostedCommands(); }
    static CMessageBoxState* Box() { return dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState()); }
};
