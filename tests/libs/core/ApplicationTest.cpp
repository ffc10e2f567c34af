// The application frame on SDL's dummy driver: the settings block check, the
// window's client size, ticking only while active, the close sequence,
// Quit's first-call rule, command routing and accelerators.
#include "libs/core/Application.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "libs/core/MainWindow.h"
#include "libs/core/Ticker.h"
#include "platform/win32/Module.h"
#include "platform/win32/SdlBridge.h"

namespace {
// Runs the application frame with a scripted ticker and application in place of a game. The ticker
// counts its ticks, records the commands and keys that reach it, and posts a close request at a
// chosen tick so that Run comes to an end. The application hands out that ticker and counts its
// release and the quit callback. Tests start the frame through the fixture, drive it with window
// messages or SDL key events, and read the counters. Window classes and the message queue outlive
// a single test, so the fixture cleans them up.
class CCountingTicker : public CTicker {
public:
    bool Init(CMainWindow* window, const char* commandLine) override
    {
        // When told to fail, it returns before the base class's Init has run.
        return !m_bFailInit && CTicker::Init(window, commandLine);
    }
    bool Tick() override
    {
        ++m_nTicks;
        // Equality makes the request go out once. It is posted, not sent, so this tick finishes
        // before the window closes.
        if (m_nTicks == m_nCloseAt)
            PostMessageA(GetWindow()->GetHandle(), WM_CLOSE, 0, 0);
        return CTicker::Tick();
    }
    bool OnCommand(int, int id, LPARAM) override
    {
        m_Commands.push_back(id);
        // Only command 3 is reported as handled, but each command that arrives is recorded.
        return id == 3;
    }
    bool OnKeyDown(WPARAM key, LPARAM) override
    {
        m_Keys.push_back(static_cast<int>(key));
        return true;
    }
    bool m_bFailInit = false;
    int m_nTicks = 0;
    int m_nCloseAt = 3;
    std::vector<int> m_Commands;
    std::vector<int> m_Keys;
};

class CTestApp : public CApplication {
public:
    CTicker* CreateTicker() override { return &m_Ticker; }
    // The ticker is a member of this object, so releasing it means Term and a count, not delete.
    void DeleteTicker(CTicker* ticker) override
    {
        ++m_nTickerDeletes;
        ticker->Term();
    }
    // Takes command 1 itself, so that one must never reach the ticker.
    bool OnCommand(int, int id, LPARAM) override { return id == 1; }
    void OnQuit() override { ++m_nOnQuit; }
    CCountingTicker m_Ticker;
    int m_nTickerDeletes = 0;
    int m_nOnQuit = 0;
};

constexpr DWORD kGameFlags = APP_WINDOWED | APP_CENTRED | APP_OWN_DC | APP_NO_SIZING;

class Application : public ::testing::Test {
protected:
    // Messages left by an earlier test would otherwise be read by this one.
    void SetUp() override { ResetMessageQueueForTests(); }
    void TearDown() override
    {
        m_App.Term();
        // The class name is the application's name plus "Class"; it is freed so that the next test
        // can register it again.
        UnregisterClassA("TESTAPPClass", nullptr);
        ResetMessageQueueForTests();
    }
    bool Start()
    {
        // Init takes the outer size, so frame, caption and menu heights are added to get a client
        // area of 800 by 600.
        int width = 800 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
        int height = 600 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CYMENU);
        return m_App.Init(GetModuleHandleA(nullptr), "Tave Lore", "TESTAPP", "", kGameFlags, width, height);
    }
    // Key presses on the main window, as the keyboard sends them.
    void PressKeys(std::initializer_list<SDL_Keycode> keys)
    {
        Uint32 id = SDL_GetWindowID(GetSdlWindow(m_App.GetMainWindowHandle()));
        for (SDL_Keycode key : keys) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            // SDL key events name their window by id, which is how the press is delivered to the
            // main window.
            e.key.windowID = id;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
    }
    CTestApp m_App;
};
}  // namespace

TEST_F(Application, ABlockOfTheWrongSizeIsRefusedBeforeAnythingIsRegistered)
{
    AppSettings settings{};
    // Not AppSettings::kSize; the other fields are filled in, so that the size is the reason for
    // the refusal.
    settings.size = 787;
    settings.instance = GetModuleHandleA(nullptr);
    std::snprintf(settings.name, sizeof settings.name, "TESTAPP");
    EXPECT_FALSE(m_App.Create(&settings, nullptr, nullptr));
    WNDCLASSA probe{};
    probe.lpfnWndProc = &DefWindowProcA;
    probe.lpszClassName = "TESTAPPClass";
    // Registering a name twice fails, so success here shows that Create stopped before its own
    // registration.
    EXPECT_TRUE(RegisterClassA(&probe)) << "the class name is still free";
    UnregisterClassA("TESTAPPClass", nullptr);
    // Now the size is right and only the missing instance handle can cause the refusal.
    settings.size = AppSettings::kSize;
    settings.instance = nullptr;
    EXPECT_FALSE(m_App.Create(&settings, nullptr, nullptr)) << "no instance handle";
}

TEST_F(Application, AFailedTickerStartLeavesNoWindowBehind)
{
    m_App.m_Ticker.m_bFailInit = true;
    EXPECT_FALSE(Start());
    // The ticker is released once even though its Init failed.
    EXPECT_EQ(m_App.m_nTickerDeletes, 1);
    EXPECT_EQ(m_App.GetWindowObject(), nullptr);
    EXPECT_EQ(CMainWindow::GetInstance(), nullptr) << "the window object was destroyed with its window";
    MSG msg;
    int windowsLeft = 0;
    // Drains the queue and counts messages whose window still exists; messages for a destroyed
    // window are harmless.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        windowsLeft += msg.hwnd && IsWindow(msg.hwnd);
    EXPECT_EQ(windowsLeft, 0);
}

TEST_F(Application, TheGameWindowHasAnEightHundredBySixHundredClientAreaAndItsTitle)
{
    ASSERT_TRUE(Start());
    HWND hwnd = m_App.GetMainWindowHandle();
    RECT client{};
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    char title[64];
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Tave Lore");
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(m_App.IsActive()) << "a shown window makes the program active";
    EXPECT_FALSE(SDL_GetWindowFlags(GetSdlWindow(hwnd)) & SDL_WINDOW_RESIZABLE);
}

TEST_F(Application, RunTicksUntilTheWindowClosesThenReleasesTheTicker)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_App.Run(), 1);
    // The third tick posts the close request, and the loop handles it before a fourth tick can
    // run.
    EXPECT_EQ(m_App.m_Ticker.m_nTicks, 3);
    EXPECT_FALSE(IsWindow(m_App.GetMainWindowHandle()));
    EXPECT_EQ(m_App.m_nTickerDeletes, 1);
    EXPECT_EQ(m_App.GetTicker(), nullptr);
    EXPECT_EQ(m_App.m_nOnQuit, 0) << "no Quit was asked for";
}

TEST_F(Application, AnInactiveApplicationDoesNotTick)
{
    ASSERT_TRUE(Start());
    HWND hwnd = m_App.GetMainWindowHandle();
    // WM_ACTIVATEAPP with 0 says the program lost activation. It is sent, so the state has changed
    // before Idle runs.
    SendMessageA(hwnd, WM_ACTIVATEAPP, 0, 0);
    m_App.Idle();
    EXPECT_EQ(m_App.m_Ticker.m_nTicks, 0);
    SendMessageA(hwnd, WM_ACTIVATEAPP, 1, 0);
    m_App.Idle();
    EXPECT_EQ(m_App.m_Ticker.m_nTicks, 1);
}

TEST_F(Application, OnlyTheFirstQuitActsAndASecondCloseIsSwallowed)
{
    ASSERT_TRUE(Start());
    HWND hwnd = m_App.GetMainWindowHandle();
    m_App.Quit(4, 5);
    // Ignored: the codes stay 4 and 5, and no second close request is posted.
    m_App.Quit(6, 7);
    EXPECT_EQ(m_App.GetExitCode1(), 4);
    EXPECT_EQ(m_App.GetExitCode2(), 5);
    EXPECT_FALSE(m_App.IsRunning());
    MSG msg;
    // Takes the posted request off the queue, so the close sent below is the one that acts.
    ASSERT_TRUE(PeekMessageA(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, hwnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)) << "one close request";

    CMainWindow* window = m_App.GetWindowObject();
    EXPECT_EQ(SendMessageA(hwnd, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(m_App.m_nOnQuit, 1);
    EXPECT_TRUE(window->OnClose()) << "a second close while closing is swallowed";
    m_App.Idle();
    EXPECT_EQ(m_App.m_Ticker.m_nTicks, 0) << "not running after Quit";
}

TEST_F(Application, AltF4ClosesTheWindowAndEndsTheLoop)
{
    // A fallback: if Alt+F4 did nothing, the ticker would still end the loop at tick 1000, and the
    // last check would fail instead of the test hanging.
    m_App.m_Ticker.m_nCloseAt = 1000;
    ASSERT_TRUE(Start());
    PressKeys({SDLK_LALT, SDLK_F4});
    EXPECT_EQ(m_App.Run(), 1);
    EXPECT_FALSE(IsWindow(m_App.GetMainWindowHandle()));
    EXPECT_LT(m_App.m_Ticker.m_nTicks, 1000);
}

TEST_F(Application, CommandsGoToTheApplicationThenTheWindowThenTheTicker)
{
    ASSERT_TRUE(Start());
    HWND hwnd = m_App.GetMainWindowHandle();
    SendMessageA(hwnd, WM_COMMAND, MAKELONG(1, 0), 0);  // the application takes it
    // Id 3 is taken by neither the application nor the window, so it reaches the ticker. The high
    // word, 1, marks it as coming from an accelerator.
    SendMessageA(hwnd, WM_COMMAND, MAKELONG(3, 1), 0);
    EXPECT_EQ(m_App.m_Ticker.m_Commands, std::vector<int>{3});
}

TEST_F(Application, AnAcceleratorKeyYieldsItsCommandAndTheKeyItself)
{
    const ACCEL table[] = {{FVIRTKEY | FCONTROL, 'X', 40002}};
    // Registered under the application's name and before Start, so that the table is there when
    // the frame looks for it.
    RegisterAcceleratorTable("TESTAPP", table, 1);
    // Leaves 50 ticks for both key presses to be handled before the window closes.
    m_App.m_Ticker.m_nCloseAt = 50;
    ASSERT_TRUE(Start());
    ASSERT_NE(m_App.GetAccelerators(), nullptr);
    PressKeys({SDLK_LCTRL, SDLK_x});
    m_App.Run();
    // The accelerator doesn't swallow the key: the ticker sees Ctrl and X as well as the command.
    EXPECT_EQ(m_App.m_Ticker.m_Keys, (std::vector<int>{VK_CONTROL, 'X'}));
    EXPECT_EQ(m_App.m_Ticker.m_Commands, std::vector<int>{40002});
}
