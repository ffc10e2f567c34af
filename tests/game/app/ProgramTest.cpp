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
#include <sys/wait.h>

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

// A fresh game log, and the settings that ask for it.
void PrepareLoggingStart()
{
    std::filesystem::create_directories(DataFolder());
    std::ofstream(DataFolder() + "/Tavelore.ini") << "[Internal]\nEnableLogging=1\n";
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
}  // namespace

// The display ending under the game (a log-out, a display restart) at any
// moment of the start, the loading screen's last pauses among them, ends
// the game through its ordinary shut-down, which writes the player's files,
// instead of a crash inside the display library.
TEST(Program, ALostDisplayEndsTheGameThroughItsOrdinaryShutDown)
{
    const char* const moments[] = {"VEXOR has been successfully initialized.", "Loading global images...",
                                   "Setting starting state", kReadyLine};
    for (const char* moment : moments) {
        SCOPED_TRACE(moment);
        COwnXServer server;
        std::string display = server.Start();
        ASSERT_FALSE(display.empty()) << "no X server of the test's own";
        ASSERT_TRUE(server.StartWindowManager()) << "no window manager on " << display;
        PrepareLoggingStart();
        CGameProcess program;
        ASSERT_TRUE(StartOnDisplay(program, display, "lost-display"));
        ASSERT_TRUE(WaitForLogLine(program, moment)) << ReadWholeText(GameLog());

        server.Stop();
        ASSERT_TRUE(WaitUntilEnded(program, 30000)) << "the game went on without a display";
        CGameProcess::COutcome outcome = program.Close();
        EXPECT_TRUE(outcome.exited) << outcome.log;
        EXPECT_EQ(outcome.code, 0) << outcome.log;
        EXPECT_NE(ReadWholeText(GameLog()).find("Terminating the log system - END"), std::string::npos)
            << "the ordinary shut-down ran to its end:\n" << ReadWholeText(GameLog());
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
