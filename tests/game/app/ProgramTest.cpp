// The real program, started headless (or, built as the x11 variant, on the
// X server that the test runs under): it ticks until the desktop asks it to
// close (SIGTERM arrives as the close request) and exits cleanly; with -ADV
// the options dialog comes first, and closing it ends the program before
// any main window runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#ifndef TL_PROGRAM_VIDEO_DRIVER
#define TL_PROGRAM_VIDEO_DRIVER "dummy"
#endif

namespace {
struct Outcome {
    bool exited = false;
    int code = -1;
    std::string log;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the program with logging on; once its log holds readyLine (when
// given; a slow machine or a sanitizer build may take seconds to start)
// lets it run for runMs, asks it to close and waits.
Outcome RunAndClose(const char* argument, const char* readyLine, int runMs, bool* stillRunning)
{
    std::string folder = std::getenv("XDG_DATA_HOME");
    std::filesystem::create_directories(folder + "/tavelore");
    std::ofstream(folder + "/tavelore/Tavelore.ini") << "[Internal]\nEnableLogging=1\n";
    std::string gameLog = folder + "/tavelore/tavelore.log";
    std::filesystem::remove(gameLog);
    std::string logPath = folder + "/program-" + std::to_string(::getpid()) + ".log";
    pid_t pid = ::fork();
    if (pid == 0) {
        FILE* log = std::freopen(logPath.c_str(), "w", stderr);
        (void)log;
        ::setenv("SDL_VIDEODRIVER", TL_PROGRAM_VIDEO_DRIVER, 1);
        ::setenv("TAVELORE_DEBUG", "1", 1);
        if (argument)
            ::execl(TAVELORE_PATH, TAVELORE_PATH, argument, static_cast<char*>(nullptr));
        else
            ::execl(TAVELORE_PATH, TAVELORE_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Outcome outcome;
    for (int i = 0; readyLine && i < 600 && ReadText(gameLog).find(readyLine) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(runMs));
    int status = 0;
    *stillRunning = ::waitpid(pid, &status, WNOHANG) == 0;
    if (*stillRunning)
        ::kill(pid, SIGTERM);
    // A loaded machine (or a sanitizer's exit checks) may take seconds to end it.
    constexpr int kExitPolls = 3000;
    for (int i = 0; i < kExitPolls && *stillRunning; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (i == kExitPolls - 1) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return outcome;
        }
    }
    outcome.exited = WIFEXITED(status);
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.log = ReadText(logPath);
    return outcome;
}
}  // namespace

TEST(Program, StartsTicksAndExitsCleanlyWhenAskedToClose)
{
    bool running = false;
    Outcome outcome = RunAndClose(nullptr, "CGameMgr::Init() - Exit", 500, &running);
    EXPECT_TRUE(running) << "it ran until asked to close";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(outcome.log, frames, std::regex("Ran (\\d+) frames"))) << outcome.log;
    EXPECT_GT(std::stoi(frames[1]), 0) << "frames ran between the start and the close";
}

TEST(Program, ClosingTheOptionsDialogEndsWithoutAMainWindow)
{
    bool running = false;
    Outcome outcome = RunAndClose("-ADV", nullptr, 600, &running);
    EXPECT_TRUE(running) << "the dialog waits for an answer";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_EQ(outcome.log.find("Ran "), std::string::npos) << "no frame ran: " << outcome.log;
}
