// The in-process game for the screens' tests.
#include "tests/game/screens/ScreensGame.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/screens/LogoState.h"
#include "game/play/PlayGlobals.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "game/shell/GameStateMgr.h"
#include "libs/core/DataDir.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/ddraw/DDraw.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/SafeFile.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/NetworkPace.h"

// Runs the whole game inside the test process on a clock the test controls. SetUp empties the data
// folder and installs the clock, Start writes the settings files and starts the game, and TearDown
// ends it and puts the old clock back. Time then moves mainly through Frame, which RunFor,
// RunWhileChoosing and RunUntilState repeat.
void ScreensGame::SetUp()
{
    // XDG_DATA_HOME must be set and point to a place kept for tests, since the whole folder below
    // it is deleted next.
    m_Folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "tavelore";
    std::filesystem::remove_all(m_Folder);
    ResetDataDirForTests();
    ResetMessageQueueForTests();
    m_pOldClock = SetClock(&m_Clock);
    m_Clock.Set(100000);
    // Busy waits (the wipe, the loading screen's pauses) end because every
    // read moves the clock on.
    m_Clock.SetStepPerRead(1);
}

void ScreensGame::TearDown()
{
    // The game ends while the test clock is still installed. The clock is a member of this
    // fixture, so the old one must be back before the fixture goes.
    g_GameApp.Term();
    SetClock(m_pOldClock);
    ResetDataDirForTests();
}

bool ScreensGame::Start()
{
    std::filesystem::create_directories(m_Folder);
    // Each unnamed stream closes at the end of its statement, so both files are complete on disk
    // before Init runs.
    std::ofstream(m_Folder / "build.zuf") << "[BUILD]\n" << m_sBuildKeys;
    std::ofstream(m_Folder / "Tavelore.ini") << m_sSettings;
    if (!g_GameApp.Init(GetModuleHandleA(nullptr), "Tave Lore", "TAVELORE", "", kGameWindowFlags, 800, 600))
        return false;
    // This player has seen the game-play tips and turned them off, so a
    // level starts at once.
    if (!m_bTipsOn)
        g_bNeverDoGameHints = true;
    if (CLogicMgr* logics = GetLogicMgr(g_EngineCore)) {
        logics->Register(&LogoBallLogic, "LogoBallLogic", 0);
        logics->Register(&LogoStarLogic, "LogoStarLogic", 0);
        logics->Register(&LogoUrlLogic, "LogoUrlLogic", 0);
    }
    return true;
}

bool ScreensGame::ChangeToMainGame()
{
    g_nGameMode = GM_MAIN;
    g_nStartLevel = 1;
    return g_StateMgr.ChangeState(STATE_PLAY, 0, 0, 0);
}

void ScreensGame::PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped, so the test can keep running frames after it.
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void ScreensGame::Frame(DWORD ms)
{
    // Waiting messages are handled first, so their effects are in place when the tick runs on the
    // advanced clock.
    PumpMessages();
    PaceFrameToNetwork(ms);
    m_Clock.Advance(ms);
    g_GameMgr.Tick();
}

void ScreensGame::RunFor(DWORD ms)
{
    // Rounds up to whole frames: if a frame were 20 ms, 50 ms would take three.
    for (DWORD spent = 0; spent < ms; spent += kFrameMs)
        Frame();
}

void ScreensGame::RunWhileChoosing()
{
    RunFramesWhileChoosing([this] { Frame(); });
}

int ScreensGame::RunUntilState(int id, DWORD maxMs)
{
    // The limit counts game time, not frames. Already being in the state gives 0; with a limit of
    // 1000, -1 comes once 1001 ms have passed.
    const DWORD start = g_nGameTime;
    while (CurrentStateId() != id) {
        if (g_nGameTime - start > maxMs)
            return -1;
        Frame();
    }
    return static_cast<int>(g_nGameTime - start);
}

int ScreensGame::CurrentStateId()
{
    CState* state = g_StateMgr.GetCurrentState();
    return state ? state->GetId() : -1;
}

bool ScreensGame::SaveScreenshot(const std::string& path)
{
    std::vector<DWORD> frame;
    DWORD width = 0, height = 0;
    if (!DDrawReadPresentedFrame(frame, width, height))
        return false;
    CxImage image;
    image.Create(width, height, 24);
    for (DWORD y = 0; y < height; ++y)
        for (DWORD x = 0; x < width; ++x) {
            // Rows follow each other without gaps: in a frame 800 wide, x 3 on row 2 is index
            // 1603.
            const DWORD p = frame[static_cast<size_t>(y) * width + x];
            // RGBQUAD takes blue, green, red, and blue is the lowest byte: 0xFF8000 gives blue 0,
            // green 0x80, red 0xFF.
            image.SetPixelColor(static_cast<long>(x), static_cast<long>(y),
                                RGBQUAD{static_cast<BYTE>(p), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p >> 16), 0});
        }
    std::vector<BYTE> png;
    // The file is written only when the encoding succeeded.
    return image.Encode(png, CXIMAGE_FORMAT_PNG) && SafeWriteFile(path, png.data(), png.size());
}
