// The real program, started headless (or, built as the x11 variant, on the
// X server that the test runs under): it ticks until the desktop asks it to
// close (SIGTERM arrives as the close request) and exits cleanly; with -ADV
// the options dialog comes first, and closing it ends the program before
// any main window runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "tests/support/GameProcess.h"

#ifdef TL_PROGRAM_FOCUS_X11
#include <signal.h>
#include <sys/wait.h>

#include "tests/game/app/X11Focus.h"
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

// Starts the program with logging on; once its log holds readyLine (when
// given; a slow machine or a sanitizer build may take seconds to start)
// lets it run for runMs, asks it to close and waits.
Outcome RunAndClose(const char* argument, const char* readyLine, int runMs)
{
    std::string folder = std::getenv("XDG_DATA_HOME");
    std::filesystem::create_directories(folder + "/tavelore");
    std::ofstream(folder + "/tavelore/Tavelore.ini") << "[Internal]\nEnableLogging=1\n";
    std::string gameLog = folder + "/tavelore/tavelore.log";
    std::filesystem::remove(gameLog);
    CGameProcess program;
    Outcome outcome;
    if (!program.Start(TAVELORE_PATH, argument, TL_PROGRAM_VIDEO_DRIVER,
                       folder + "/program-" + std::to_string(::getpid()) + ".log"))
        return outcome;
    auto focus = [&program] { FocusTheProgram(program.GetPid()); };
    if (readyLine)
        program.WaitForText(gameLog, readyLine, 60000, focus);
    for (int waited = 0; waited < runMs; waited += 50) {
        focus();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    outcome.stillRunning = program.IsRunning();
    outcome.closed = program.Close();
    return outcome;
}
}  // namespace

TEST(Program, StartsTicksAndExitsCleanlyWhenAskedToClose)
{
    Outcome outcome = RunAndClose(nullptr, "CGameMgr::Init() - Exit", 500);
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

#ifdef TL_PROGRAM_FOCUS_X11
namespace {
// An X server of the test's own, so that ending it takes no other test's
// windows with it.
class COwnXServer {
public:
    ~COwnXServer() { Stop(); }
    // The display name (":N"), or empty when no server started.
    std::string Start()
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            return {};
        m_nPid = ::fork();
        if (m_nPid == 0) {
            ::close(pipeFds[0]);
            std::string fd = std::to_string(pipeFds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::string number;
        char c = 0;
        while (m_nPid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(pipeFds[0]);
        return number.empty() ? std::string() : ":" + number;
    }
    void Stop()
    {
        if (m_nPid <= 0)
            return;
        ::kill(m_nPid, SIGTERM);
        ::waitpid(m_nPid, nullptr, 0);
        m_nPid = -1;
    }

private:
    pid_t m_nPid = -1;
};
}  // namespace

// The display ending under the game (a log-out, a display restart) ends the
// game through its ordinary shut-down, which writes the player's files,
// instead of the display library's exit from the middle of a frame.
TEST(Program, ALostDisplayEndsTheGameThroughItsOrdinaryShutDown)
{
    COwnXServer server;
    std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "no X server of the test's own";
    std::string folder = std::getenv("XDG_DATA_HOME");
    std::filesystem::create_directories(folder + "/tavelore");
    std::ofstream(folder + "/tavelore/Tavelore.ini") << "[Internal]\nEnableLogging=1\n";
    std::string gameLog = folder + "/tavelore/tavelore.log";
    std::filesystem::remove(gameLog);

    std::string ownDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", display.c_str(), 1);
    CGameProcess program;
    bool started = program.Start(TAVELORE_PATH, nullptr, TL_PROGRAM_VIDEO_DRIVER, folder + "/lost-display.log");
    ::setenv("DISPLAY", ownDisplay.c_str(), 1);
    ASSERT_TRUE(started);
    ASSERT_TRUE(program.WaitForText(gameLog, "CGameMgr::Init() - Exit", 60000)) << ReadWholeText(gameLog);

    server.Stop();
    for (int waited = 0; waited < 30000 && program.IsRunning(); waited += 50)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_FALSE(program.IsRunning()) << "the game went on without a display";
    CGameProcess::COutcome outcome = program.Close();
    EXPECT_TRUE(outcome.exited) << outcome.log;
    EXPECT_EQ(outcome.code, 0) << outcome.log;
    EXPECT_NE(ReadWholeText(gameLog).find("Terminating the log system - END"), std::string::npos)
        << "the ordinary shut-down ran to its end:\n" << ReadWholeText(gameLog);
}
#endif
