// Starting, watching and closing the game program as a child process.
#include "tests/support/GameProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// Runs a program as a forked child and follows it through waitpid, its log and /proc until it ends
// or is killed. Start keeps the pid and log path; IsRunning reaps the child without blocking and
// sets m_bEnded, which the text wait, the CPU reading, Close and the destructor consult, so that a
// reaped pid is not waited on twice. Close comes last, as it turns the stored status into the
// outcome.
std::string ReadWholeText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

CGameProcess::~CGameProcess()
{
    if (m_nPid > 0 && !m_bEnded) {
        ::kill(m_nPid, SIGKILL);
        ::waitpid(m_nPid, &m_nStatus, 0);
    }
}

bool CGameProcess::Start(const char* program, const char* argument, const char* videoDriver,
                         const std::string& errorLog)
{
    m_sErrorLog = errorLog;
    m_bEnded = false;
    m_nPid = ::fork();
    if (m_nPid == 0) {
        FILE* log = std::freopen(errorLog.c_str(), "w", stderr);
        (void)log;
        if (videoDriver)
            ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
        else
            ::unsetenv("SDL_VIDEODRIVER");
        ::setenv("TAVELORE_DEBUG", "1", 1);
        // exec returns only on failure; the child then leaves by _exit with 127, without running
        // the exit handlers copied from the test.
        if (argument)
            ::execl(program, program, argument, static_cast<char*>(nullptr));
        else
            ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return m_nPid > 0;
}

bool CGameProcess::IsRunning()
{
    if (m_bEnded || m_nPid <= 0)
        return false;
    if (::waitpid(m_nPid, &m_nStatus, WNOHANG) == m_nPid)
        m_bEnded = true;
    return !m_bEnded;
}

bool CGameProcess::WaitForText(const std::string& file, const char* text, int timeoutMs,
                               const std::function<void()>& whilePolling)
{
    // Only the sleeps are counted: a timeout of 250 looks at 0, 100 and 200 ms.
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        if (ReadWholeText(file).find(text) != std::string::npos)
            return true;
        if (!IsRunning())
            return false;
        if (whilePolling)
            whilePolling();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

double CGameProcess::CpuMs() const
{
    // Fields 14 and 15 of /proc/<pid>/stat, after the name in parentheses.
    std::string stat = ReadWholeText("/proc/" + std::to_string(m_nPid) + "/stat");
    // The name may hold parentheses itself, so the last one marks its end; field 3 starts two
    // characters on.
    size_t close = stat.rfind(')');
    if (m_bEnded || close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    for (int field = 3; field < 14; ++field)
        fields >> skip;
    unsigned long long user = 0, system = 0;
    if (!(fields >> user >> system))
        return -1;
    // The kernel counts clock ticks: 250 ticks at 100 a second are 2500 ms.
    return 1000.0 * static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

CGameProcess::COutcome CGameProcess::Close()
{
    COutcome outcome;
    if (IsRunning()) {
        ::kill(m_nPid, SIGTERM);
        constexpr int kExitPolls = 3000;
        // 3000 polls of 10 ms give it about 30 s.
        for (int i = 0; i < kExitPolls && IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (IsRunning()) {
            ::kill(m_nPid, SIGKILL);
            ::waitpid(m_nPid, &m_nStatus, 0);
            m_bEnded = true;
            // A killed program gives the default outcome, with code -1 and no log.
            return outcome;
        }
    }
    outcome.exited = WIFEXITED(m_nStatus);
    outcome.code = outcome.exited ? WEXITSTATUS(m_nStatus) : -1;
    outcome.log = ReadWholeText(m_sErrorLog);
    return outcome;
}
