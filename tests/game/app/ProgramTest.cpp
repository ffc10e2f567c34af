// The real program, started headless (or, built as the x11 variant, on the
// X server that the test runs under): it ticks until the desktop asks it to
// close (SIGTERM arrives as the close request) and exits cleanly; with -ADV
// the options dialog comes first, and closing it ends the program before
// any main window runs. A second copy on the same data folder refuses to
// start while the first runs, writing nothing there, and starts once the
// first has been killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <thread>

#include "tests/support/GameProcess.h"

#ifdef TL_PROGRAM_FOCUS_X11
#include <signal.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "tests/game/app/X11Focus.h"
#include "tests/support/OwnXServer.h"
#endif

#ifndef TL_PROGRAM_VIDEO_DRIVER
#define TL_PROGRAM_VIDEO_DRIVER "dummy"
#endif

namespace {
struct Outcome {
    bool stillRunning = false;  // it ran until asked to close
    CGameProcess::COutcome closed;
};

// Gives the program's windows the keyboard focus. A window without focus
// runs no frame, and a bare X server with no window manager hands focus to
// no one for certain.
void FocusTheProgram([[maybe_unused]] pid_t pid)
{
#ifdef TL_PROGRAM_FOCUS_X11
    static CX11Focus focus;
    focus.FocusWindowsOf(pid);
#endif
}

constexpr const char* kReadyLine = "CGameMgr::Init() - Exit";

std::string DataFolder()
{
    return std::string(std::getenv("XDG_DATA_HOME")) + "/tavelore";
}

std::string GameLog()
{
    return DataFolder() + "/tavelore.log";
}

// A fresh game log, and the settings that ask for it (with more of them
// when given, as the settings file holds them).
void PrepareLoggingStart(const char* moreSettings = "")
{
    std::filesystem::create_directories(DataFolder());
    std::ofstream(DataFolder() + "/Tavelore.ini") << "[Internal]\nEnableLogging=1\n" << moreSettings;
    std::filesystem::remove(GameLog());
}

bool StartProgram(CGameProcess& program, const char* argument, const std::string& name,
                  const char* videoDriver = TL_PROGRAM_VIDEO_DRIVER)
{
    return program.Start(TAVELORE_PATH, argument, videoDriver,
                         std::string(std::getenv("XDG_DATA_HOME")) + "/" + name + "-" + std::to_string(::getpid()) +
                             ".log");
}

// Starts the program with logging on; once its log holds readyLine (when
// given; a slow machine or a sanitizer build may take seconds to start)
// lets it run for runMs, asks it to close and waits.
Outcome RunAndClose(const char* argument, const char* readyLine, int runMs)
{
    PrepareLoggingStart();
    CGameProcess program;
    Outcome outcome;
    if (!StartProgram(program, argument, "program"))
        return outcome;
    auto focus = [&program] { FocusTheProgram(program.GetPid()); };
    if (readyLine)
        program.WaitForText(GameLog(), readyLine, 60000, focus);
    for (int waited = 0; waited < runMs; waited += 50) {
        focus();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    outcome.stillRunning = program.IsRunning();
    outcome.closed = program.Close();
    return outcome;
}
// Each file of the data folder with its inode and change time: what a
// rewrite, a replacement or a deletion changes.
std::map<std::string, std::pair<ino_t, long long>> FolderState()
{
    std::map<std::string, std::pair<ino_t, long long>> state;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0)
            state[entry.path().filename().string()] = {info.st_ino, info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
    }
    return state;
}

bool WaitUntilEnded(CGameProcess& program, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs && program.IsRunning(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return !program.IsRunning();
}
}  // namespace

TEST(Program, StartsTicksAndExitsCleanlyWhenAskedToClose)
{
    Outcome outcome = RunAndClose(nullptr, kReadyLine, 500);
    EXPECT_TRUE(outcome.stillRunning) << "it ran until asked to close";
    EXPECT_TRUE(outcome.closed.exited);
    EXPECT_EQ(outcome.closed.code, 0);
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(outcome.closed.log, frames, std::regex("Ran (\\d+) frames"))) << outcome.closed.log;
    EXPECT_GT(std::stoi(frames[1]), 0) << "frames ran between the start and the close";
}

TEST(Program, ClosingTheOptionsDialogEndsWithoutAMainWindow)
{
    Outcome outcome = RunAndClose("-ADV", nullptr, 600);
    EXPECT_TRUE(outcome.stillRunning) << "the dialog waits for an answer";
    EXPECT_TRUE(outcome.closed.exited);
    EXPECT_EQ(outcome.closed.code, 0);
    EXPECT_EQ(outcome.closed.log.find("Ran "), std::string::npos) << "no frame ran: " << outcome.closed.log;
}

TEST(Program, ASecondCopyRefusesWhileTheFirstRunsAndStartsOnceTheFirstIsKilled)
{
    PrepareLoggingStart();
    CGameProcess first;
    ASSERT_TRUE(StartProgram(first, nullptr, "first"));
    auto focus = [&first] { FocusTheProgram(first.GetPid()); };
    ASSERT_TRUE(first.WaitForText(GameLog(), kReadyLine, 60000, focus));

    // The first copy's own log grows as it runs; only its inode must stay.
    auto withoutLogTimes = [] {
        auto state = FolderState();
        state["tavelore.log"].second = 0;
        return state;
    };
    const auto before = withoutLogTimes();
    // Headless, its message box answers itself and its text goes to the error log.
    CGameProcess second;
    ASSERT_TRUE(StartProgram(second, nullptr, "second", "dummy"));
    ASSERT_TRUE(WaitUntilEnded(second, 30000)) << "the second copy ends by itself";
    const CGameProcess::COutcome refused = second.Close();
    EXPECT_TRUE(refused.exited);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.log.find("already running"), std::string::npos) << "it says why: " << refused.log;
    EXPECT_EQ(withoutLogTimes(), before) << "it wrote nothing in the data folder";
    EXPECT_TRUE(first.IsRunning());

    ASSERT_EQ(::kill(first.GetPid(), SIGKILL), 0);
    ASSERT_TRUE(WaitUntilEnded(first, 10000));
    std::filesystem::remove(GameLog());
    CGameProcess again;
    ASSERT_TRUE(StartProgram(again, nullptr, "again"));
    EXPECT_TRUE(again.WaitForText(GameLog(), kReadyLine, 60000, [&again] { FocusTheProgram(again.GetPid()); }))
        << "the folder is free once the first copy is gone: " << ReadWholeText(GameLog());
    const CGameProcess::COutcome closed = again.Close();
    EXPECT_TRUE(closed.exited);
    EXPECT_EQ(closed.code, 0);
}

#ifdef TL_PROGRAM_FOCUS_X11
namespace {
// The game's window on a display, seen and clicked as a player would: points
// are in the game's 800 by 600 screen, scaled to the window as it shows it.
class CGameWindowSeen {
public:
    explicit CGameWindowSeen(const std::string& display) : m_pDisplay(XOpenDisplay(display.c_str()))
    {
        // Windows come and go between a listing and a question about one:
        // the question then fails, which Xlib's default handler would make
        // the end of the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }
    ~CGameWindowSeen()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    CGameWindowSeen(const CGameWindowSeen&) = delete;
    CGameWindowSeen& operator=(const CGameWindowSeen&) = delete;

    // The colour shown at a point as 0xRRGGBB; -1 while the game shows no
    // window there.
    long ColourAt(pid_t pid, int x, int y)
    {
        if (!Find(pid))
            return -1;
        XImage* image = XGetImage(m_pDisplay, m_nWindow, Scaled(x, m_nWidth, 800), Scaled(y, m_nHeight, 600), 1, 1,
                                  AllPlanes, ZPixmap);
        if (!image)
            return -1;
        const long colour = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
        XDestroyImage(image);
        return colour;
    }
    // The window's pixels on the line at y from fromX to toX, as the window
    // shows them, that are of the colour counted.
    int CountAlong(pid_t pid, int y, int fromX, int toX, const std::function<bool(long)>& counted)
    {
        if (!Find(pid))
            return 0;
        const int left = Scaled(fromX, m_nWidth, 800);
        const int width = Scaled(toX, m_nWidth, 800) - left;
        XImage* image = width > 0 ? XGetImage(m_pDisplay, m_nWindow, left, Scaled(y, m_nHeight, 600),
                                              static_cast<unsigned>(width), 1, AllPlanes, ZPixmap)
                                  : nullptr;
        if (!image)
            return 0;
        int count = 0;
        for (int x = 0; x < width; ++x)
            count += counted(static_cast<long>(XGetPixel(image, x, 0) & 0xFFFFFF));
        XDestroyImage(image);
        return count;
    }
    // The pointer moves to the point and the left button goes down and up.
    void Click(int x, int y)
    {
        const int wx = Scaled(x, m_nWidth, 800), wy = Scaled(y, m_nHeight, 600);
        XWarpPointer(m_pDisplay, None, m_nWindow, 0, 0, 0, 0, wx, wy);
        XSync(m_pDisplay, False);
        for (int type : {ButtonPress, ButtonRelease}) {
            XEvent event{};
            event.xbutton.type = type;
            event.xbutton.window = m_nWindow;
            event.xbutton.root = DefaultRootWindow(m_pDisplay);
            event.xbutton.x = wx;
            event.xbutton.y = wy;
            event.xbutton.button = Button1;
            event.xbutton.same_screen = True;
            event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            XSendEvent(m_pDisplay, m_nWindow, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
            XSync(m_pDisplay, False);
        }
    }

private:
    // The picture keeps its shape in the window, centred.
    int Scaled(int at, int windowSize, int screenSize) const
    {
        const double scale = std::min(m_nWidth / 800.0, m_nHeight / 600.0);
        return static_cast<int>((windowSize - screenSize * scale) / 2 + (at + 0.5) * scale);
    }
    bool Find(pid_t pid)
    {
        if (!m_pDisplay)
            return false;
        if (!m_nWindow)
            m_nWindow = WindowOf(DefaultRootWindow(m_pDisplay), pid);
        XWindowAttributes attributes{};
        if (!m_nWindow || !XGetWindowAttributes(m_pDisplay, m_nWindow, &attributes) ||
            attributes.map_state != IsViewable)
            return false;
        m_nWidth = attributes.width;
        m_nHeight = attributes.height;
        return true;
    }
    // The window below parent (a frame of the manager's may lie between)
    // that SDL marked as pid's.
    Window WindowOf(Window parent, pid_t pid)
    {
        Window root = 0, up = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(m_pDisplay, parent, &root, &up, &children, &count))
            return 0;
        const Atom pidAtom = XInternAtom(m_pDisplay, "_NET_WM_PID", False);
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XGetWindowProperty(m_pDisplay, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                   &after, &data) == Success &&
                data && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
                found = children[i];
            if (data)
                XFree(data);
            if (!found)
                found = WindowOf(children[i], pid);
        }
        if (children)
            XFree(children);
        return found;
    }

    Display* m_pDisplay;
    Window m_nWindow = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Starts the program on display, as a desktop would, under the video
// driver the program picks itself unless one is given.
bool StartOnDisplay(CGameProcess& program, const std::string& display, const char* name,
                    const char* videoDriver = TL_PROGRAM_VIDEO_DRIVER)
{
    std::string ownDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", display.c_str(), 1);
    bool started = StartProgram(program, nullptr, name, videoDriver);
    ::setenv("DISPLAY", ownDisplay.c_str(), 1);
    return started;
}

// Polls the game log closely, so that a moment of a few hundred
// milliseconds is caught while it lasts.
bool WaitForLogLine(CGameProcess& program, const char* line)
{
    for (int waited = 0; waited < 60000; waited += 2) {
        if (ReadWholeText(GameLog()).find(line) != std::string::npos)
            return true;
        if (!program.IsRunning())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A display number that no X server holds.
std::string FreeDisplayName()
{
    for (int number = 150 + ::getpid() % 100;; ++number) {
        const std::string n = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock"))
            return ":" + n;
    }
}


// A window manager that loses map requests, as one starting with the game
// can: it holds the screen's redirection, so no window maps by itself, and
// maps a window only at its answerAt-th request (never, for 0).
class CForgetfulManager {
public:
    CForgetfulManager(const std::string& display, int answerAt)
        : m_pDisplay(XOpenDisplay(display.c_str())), m_nAnswerAt(answerAt)
    {
        if (!m_pDisplay)
            return;
        XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureRedirectMask);
        XSync(m_pDisplay, False);
        m_Thread = std::thread([this] { Run(); });
    }
    ~CForgetfulManager()
    {
        m_bStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    CForgetfulManager(const CForgetfulManager&) = delete;
    CForgetfulManager& operator=(const CForgetfulManager&) = delete;
    bool Manages() const { return m_pDisplay != nullptr; }

private:
    void Run()
    {
        std::map<Window, int> requests;
        while (!m_bStop) {
            while (XPending(m_pDisplay)) {
                XEvent event;
                XNextEvent(m_pDisplay, &event);
                if (event.type == MapRequest && ++requests[event.xmaprequest.window] == m_nAnswerAt)
                    XMapWindow(m_pDisplay, event.xmaprequest.window);
                if (event.type == ConfigureRequest) {
                    const XConfigureRequestEvent& asked = event.xconfigurerequest;
                    XWindowChanges changes{asked.x, asked.y, asked.width, asked.height, asked.border_width,
                                           asked.above, asked.detail};
                    XConfigureWindow(m_pDisplay, asked.window, static_cast<unsigned>(asked.value_mask), &changes);
                }
            }
            XFlush(m_pDisplay);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Display* m_pDisplay;
    int m_nAnswerAt;
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
};

// A moment of the game on display: reached when true.
using ReachMoment = std::function<bool(CGameProcess& program, const std::string& display)>;

ReachMoment AtLogLine(const char* line)
{
    return [line](CGameProcess& program, const std::string&) { return WaitForLogLine(program, line); };
}

// Points of the title's button row that the next screen covers in its dark
// background.
constexpr int kTitleButtonRowY = 458;
constexpr int kTitleExitX = 720;
constexpr int kTitleOptionsX = 230;
constexpr int kTitleNewGameX = 400;
// The mode select's two buttons: the picture game's and, in green, the racing's.
constexpr int kPictureGameX = 220;
constexpr int kLetterRacingX = 620;
constexpr int kModeButtonY = 405;
// The play screen's red QUIT button, and the line of the word area where
// the level's welcome shows in white once play has begun.
constexpr int kPlayQuitX = 132;
constexpr int kPlayQuitY = 488;
constexpr int kPlayQuitFaceX = 160;
constexpr int kPlayQuitFaceY = 480;
constexpr int kWelcomeY = 357;
constexpr int kWelcomeFromX = 234;
constexpr int kWelcomeToX = 563;
// More white on that line than the screens before it show there.
constexpr int kWelcomeWhites = 40;
// The quit box's green Save & Quit button.
constexpr int kSaveAndQuitX = 440;
constexpr int kSaveAndQuitY = 397;

int Red(long colour) { return static_cast<int>((colour >> 16) & 0xFF); }
int Green(long colour) { return static_cast<int>((colour >> 8) & 0xFF); }
int Blue(long colour) { return static_cast<int>(colour & 0xFF); }

bool IsDark(long colour)
{
    return colour >= 0 && Red(colour) < 70 && Green(colour) < 70 && Blue(colour) < 70;
}
bool IsRedButton(long colour)
{
    return colour >= 0 && Red(colour) > 150 && Green(colour) < 140 && Blue(colour) < 140;
}
bool IsBlueButton(long colour)
{
    return colour >= 0 && Blue(colour) > 130 && Red(colour) < 60;
}
bool IsGreenButton(long colour)
{
    return colour >= 0 && Green(colour) > 150 && Green(colour) - Red(colour) > 40 && Green(colour) - Blue(colour) > 40;
}
bool IsWhite(long colour)
{
    return colour >= 0 && Red(colour) > 220 && Green(colour) > 220 && Blue(colour) > 220;
}

bool ShowsTheTitlesExit(CGameWindowSeen& window, pid_t pid)
{
    const long colour = window.ColourAt(pid, kTitleExitX, kTitleButtonRowY);
    return IsRedButton(colour) && Green(colour) < 110;
}
bool ShowsTheTitlesOptions(CGameWindowSeen& window, pid_t pid)
{
    return IsBlueButton(window.ColourAt(pid, kTitleOptionsX, kTitleButtonRowY));
}

// The title shows its red EXIT and blue OPTIONS buttons.
bool ShowsTheTitle(CGameWindowSeen& window, pid_t pid)
{
    return ShowsTheTitlesExit(window, pid) && ShowsTheTitlesOptions(window, pid);
}

// Polls what the window shows closely, so that a screen wipe of a few
// hundred milliseconds is caught while it runs; false once the game has
// ended or a minute has gone by without it.
bool WaitUntilSeen(CGameProcess& program, const std::function<bool()>& seen)
{
    for (int waited = 0; waited < 60000; waited += 2) {
        if (seen())
            return true;
        if (!program.IsRunning())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// NEW GAME clicked once the title stands.
bool ClickNewGameOnTheTitle(CGameProcess& program, CGameWindowSeen& window)
{
    const pid_t pid = program.GetPid();
    if (!WaitUntilSeen(program, [&] { return ShowsTheTitle(window, pid); }))
        return false;
    window.Click(kTitleNewGameX, kTitleButtonRowY);
    return true;
}

// NEW GAME clicked on the title, and the screen wipe to the next screen
// begun: part of the button row already shows the next screen.
bool InTheWipeAfterNewGame(CGameProcess& program, const std::string& display)
{
    CGameWindowSeen window(display);
    const pid_t pid = program.GetPid();
    if (!ClickNewGameOnTheTitle(program, window))
        return false;
    return WaitUntilSeen(program, [&] {
        return IsDark(window.ColourAt(pid, kTitleExitX, kTitleButtonRowY)) ||
               IsDark(window.ColourAt(pid, kTitleOptionsX, kTitleButtonRowY));
    });
}

// A picture game started from the title and its letters dealt, Save & Quit
// chosen in the box that QUIT opens, and the screen wipe back to the title
// begun: part of the title's button row already shows.
bool InTheWipeAfterSaveAndQuit(CGameProcess& program, const std::string& display)
{
    CGameWindowSeen window(display);
    const pid_t pid = program.GetPid();
    if (!ClickNewGameOnTheTitle(program, window))
        return false;
    if (!WaitUntilSeen(program, [&] { return IsGreenButton(window.ColourAt(pid, kLetterRacingX, kModeButtonY)); }))
        return false;
    window.Click(kPictureGameX, kModeButtonY);
    // QUIT asks to end a game that is not yet being played instead: the
    // welcome comes once the letters are in play.
    if (!WaitUntilSeen(program, [&] {
            return IsRedButton(window.ColourAt(pid, kPlayQuitFaceX, kPlayQuitFaceY)) &&
                   window.CountAlong(pid, kWelcomeY, kWelcomeFromX, kWelcomeToX, IsWhite) >= kWelcomeWhites;
        }))
        return false;
    window.Click(kPlayQuitX, kPlayQuitY);
    if (!WaitUntilSeen(program, [&] { return IsGreenButton(window.ColourAt(pid, kSaveAndQuitX, kSaveAndQuitY)); }))
        return false;
    window.Click(kSaveAndQuitX, kSaveAndQuitY);
    return WaitUntilSeen(program, [&] { return ShowsTheTitlesExit(window, pid) || ShowsTheTitlesOptions(window, pid); });
}
}  // namespace

// The display ending under the game (a log-out, a display restart) at any
// moment, the loading screen's last pauses and the screen wipes after NEW
// GAME and after a game's Save & Quit among them, ends the game through its
// ordinary shut-down, which writes the player's files, instead of a crash
// inside the display library.
TEST(Program, ALostDisplayEndsTheGameThroughItsOrdinaryShutDown)
{
    const std::pair<const char*, ReachMoment> moments[] = {
        {"VEXOR has been successfully initialized.", AtLogLine("VEXOR has been successfully initialized.")},
        {"Loading global images...", AtLogLine("Loading global images...")},
        {"Setting starting state", AtLogLine("Setting starting state")},
        {kReadyLine, AtLogLine(kReadyLine)},
        {"a click on NEW GAME, then the server ends", InTheWipeAfterNewGame},
        {"Save & Quit, then the server ends", InTheWipeAfterSaveAndQuit},
    };
    for (const auto& [moment, reach] : moments) {
        SCOPED_TRACE(moment);
        COwnXServer server;
        std::string display = server.Start();
        ASSERT_FALSE(display.empty()) << "no X server of the test's own";
        ASSERT_TRUE(server.StartWindowManager()) << "no window manager on " << display;
        // A player who has turned the game-play tips off: a level goes straight to play.
        PrepareLoggingStart("[Misc]\nNeverDoGameHints=1\n");
        CGameProcess program;
        ASSERT_TRUE(StartOnDisplay(program, display, "lost-display"));
        ASSERT_TRUE(reach(program, display)) << ReadWholeText(GameLog());

        server.Stop();
        ASSERT_TRUE(WaitUntilEnded(program, 30000)) << "the game went on without a display";
        CGameProcess::COutcome outcome = program.Close();
        EXPECT_TRUE(outcome.exited) << outcome.log;
        EXPECT_EQ(outcome.code, 0) << outcome.log;
        EXPECT_NE(ReadWholeText(GameLog()).find("Terminating the log system - END"), std::string::npos)
            << "the ordinary shut-down ran to its end:\n" << ReadWholeText(GameLog());
    }
}

// A desktop that does not answer the game's first request to show its
// window is asked again, and the game starts; one that never shows it ends
// the start with 1, saying why on standard error and in the log, instead of
// a game waiting for ever where no one sees it.
TEST(Program, AWindowTheDesktopDoesNotShowIsAskedForAgainOrEndsTheStartWithOne)
{
    const std::pair<const char*, int> managers[] = {{"the second request answered", 2}, {"no request answered", 0}};
    for (const auto& [name, answerAt] : managers) {
        SCOPED_TRACE(name);
        COwnXServer server;
        const std::string display = server.Start();
        ASSERT_FALSE(display.empty());
        CForgetfulManager manager(display, answerAt);
        ASSERT_TRUE(manager.Manages());
        PrepareLoggingStart();
        CGameProcess program;
        ASSERT_TRUE(StartOnDisplay(program, display, "forgetful-manager"));
        if (answerAt) {
            ASSERT_TRUE(program.WaitForText(GameLog(), kReadyLine, 60000)) << ReadWholeText(GameLog());
            const CGameProcess::COutcome closed = program.Close();
            EXPECT_TRUE(closed.exited) << closed.log;
            EXPECT_EQ(closed.code, 0) << closed.log;
            continue;
        }
        ASSERT_TRUE(WaitUntilEnded(program, 60000)) << "the game waited for a window no one sees";
        const CGameProcess::COutcome outcome = program.Close();
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.log.find("No display to open a window on (the desktop did not show the window)"),
                  std::string::npos)
            << outcome.log;
        EXPECT_NE(ReadWholeText(GameLog()).find("ERROR - No window can be shown: "), std::string::npos)
            << ReadWholeText(GameLog());
    }
}

// Started on an X desktop, the game uses that desktop's display: one that
// answers a moment late is waited for, and one that never answers ends the
// start with 1 and says why, where no other video driver runs the game on
// unseen.
TEST(Program, AStartUsesItsDesktopsDisplayOrEndsWithOneSayingWhy)
{
    const std::string absent = FreeDisplayName();
    PrepareLoggingStart();
    CGameProcess refused;
    ASSERT_TRUE(StartOnDisplay(refused, absent, "no-display", nullptr));
    ASSERT_TRUE(WaitUntilEnded(refused, 30000)) << "the game went on without a window";
    const CGameProcess::COutcome outcome = refused.Close();
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(outcome.log.find("No display to open a window on"), std::string::npos) << outcome.log;
    EXPECT_NE(ReadWholeText(GameLog()).find("ERROR - No window can be shown: "), std::string::npos)
        << ReadWholeText(GameLog());

    PrepareLoggingStart();
    const std::string late = FreeDisplayName();
    CGameProcess program;
    ASSERT_TRUE(StartOnDisplay(program, late, "late-display", nullptr));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    COwnXServer server;
    ASSERT_EQ(server.Start(late), late);
    ASSERT_TRUE(program.WaitForText(GameLog(), kReadyLine, 60000)) << ReadWholeText(GameLog());
    const CGameProcess::COutcome closed = program.Close();
    EXPECT_TRUE(closed.exited) << closed.log;
    EXPECT_EQ(closed.code, 0) << closed.log;
}
#endif
