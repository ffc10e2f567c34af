// The desktop's open-file chooser (see FileChooser.h).
#include "platform/win32/FileChooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <utility>

extern char** environ;

namespace {
// Enough for the longest usable path and its line break; more is refused.
constexpr size_t kAnswerBytes = kMaxChosenPathChars + 2;
// Poll takes this exit status as the player's own cancel; another nonzero status sends it on to
// the next program.
constexpr int kCancelledStatus = 1;

// The hook lives inside a function so that it is built on first use and can be set whatever the
// order of static initialisation.
std::function<void()>& ChooserUpHook()
{
    static std::function<void()> hook;
    return hook;
}

// {"*.jpg", "*.png"} becomes "*.jpg *.png"; an empty list gives an empty string.
std::string JoinPatterns(const std::vector<std::string>& patterns)
{
    std::string joined;
    for (const std::string& pattern : patterns)
        joined += (joined.empty() ? "" : " ") + pattern;
    return joined;
}

// The two programs take different options, so the base name of the path picks the form. The first
// element is the program itself, as argv[0] must be.
std::vector<std::string> ChooserArguments(const std::string& program, const char* title, const char* filterName,
                                          const std::vector<std::string>& patterns)
{
    // For a name without a slash, npos + 1 wraps to 0 and the whole string is kept.
    const std::string base = program.substr(program.find_last_of('/') + 1);
    if (base == "kdialog") {
        const char* home = std::getenv("HOME");
        // kdialog takes a start folder ahead of the filter, so one has to be given even when HOME
        // is unset or empty.
        return {program, "--title", title, "--getopenfilename", home && *home ? home : ".",
                JoinPatterns(patterns) + "|" + filterName};
    }
    return {program, "--file-selection", std::string("--title=") + title,
            std::string("--file-filter=") + filterName + " | " + JoinPatterns(patterns)};
}

// One line, an absolute path, nothing a file name should not hold.
bool TakeAnswer(std::string answer, std::string& path)
{
    // Drops a single line break; a second one fails the control character test below.
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    if (answer.empty() || answer.size() > kMaxChosenPathChars || answer[0] != '/')
        return false;
    // The cast matters: where char is signed, the UTF-8 bytes from 0x80 up would be negative and
    // count as below 32.
    for (char c : answer)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    path = answer;
    return true;
}

// In order of preference; m_nNextProgram is an index into this list.
constexpr const char* kPrograms[] = {"zenity", "kdialog"};
std::atomic<int> g_nChoosersUp{0};

// The child, its standard output on the pipe's write end; -1 when it did not start.
pid_t Spawn(const std::string& program, const std::vector<std::string>& args, int output)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 loses the close-on-exec flag, so the child keeps its standard output
    // while both of the pipe's own descriptors close in it.
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // argv borrows the strings' storage, so args must stay unchanged until the spawn has returned.
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : -1;
}
}  // namespace

void SetChooserUpHookForTests(std::function<void()> hook) { ChooserUpHook() = std::move(hook); }

std::string FindProgramOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
    // The <= lets the last folder end the loop: "/a:/b" has size 5, so start goes 0, 3, 6 and
    // stops.
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

bool CDesktopChooser::IsAvailable()
{
    for (const char* name : kPrograms)
        if (!FindProgramOnPath(name).empty())
            return true;
    return false;
}

bool CDesktopChooser::Start(const char* title, const char* filterName, const std::vector<std::string>& patterns)
{
    // An object holds one child at a time, so one still up is ended before its fields are
    // overwritten.
    End();
    // Copies are kept because Poll may start the next program long after the caller's strings are
    // gone.
    m_sTitle = title;
    m_sFilterName = filterName;
    m_Patterns = patterns;
    return StartFrom(0);
}

bool CDesktopChooser::StartFrom(size_t program)
{
    // The index moves on before the attempt, so a program that fails is not tried again when Poll
    // resumes from m_nNextProgram.
    for (m_nNextProgram = program; m_nNextProgram < std::size(kPrograms);) {
        const std::string path = FindProgramOnPath(kPrograms[m_nNextProgram++]);
        if (path.empty())
            continue;
        int fds[2];
        // Close-on-exec keeps the write end out of other programs the game starts; a copy held
        // there would keep the pipe open after the chooser has gone.
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        const pid_t child = Spawn(path, ChooserArguments(path, m_sTitle.c_str(), m_sFilterName.c_str(), m_Patterns),
                                  fds[1]);
        ::close(fds[1]);
        if (child < 0) {
            ::close(fds[0]);
            continue;
        }
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
        m_nChild = child;
        ++g_nChoosersUp;
        m_nPipe = fds[0];
        m_sAnswer.clear();
        // Called once the fields are set, so a hook already finds the chooser up.
        if (ChooserUpHook())
            ChooserUpHook()();
        return true;
    }
    return false;
}

// Reads what is there without waiting. Past the bound the answer is
// unusable: the pipe is closed, which also ends a chooser that keeps writing.
void CDesktopChooser::ReadAvailable()
{
    char chunk[256];
    // The size is tested before a read, so the answer can overshoot 501 bytes by up to 256; Poll
    // then sees that it is too long.
    while (m_nPipe >= 0 && m_sAnswer.size() <= kAnswerBytes) {
        const ssize_t got = ::read(m_nPipe, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        // Either the end of the pipe (0) or nothing there yet (-1); Poll closes the pipe once the
        // child has ended.
        if (got <= 0)
            return;
        m_sAnswer.append(chunk, static_cast<size_t>(got));
    }
    ClosePipe();
}

void CDesktopChooser::ClosePipe()
{
    if (m_nPipe >= 0)
        ::close(m_nPipe);
    m_nPipe = -1;
}

bool CDesktopChooser::Poll(EFileChoice& choice, std::string& path)
{
    choice = EFileChoice::NoChooser;
    if (!IsUp())
        return true;
    ReadAvailable();
    int status = 0;
    pid_t ended = ::waitpid(m_nChild, &status, WNOHANG);
    while (ended < 0 && errno == EINTR)
        ended = ::waitpid(m_nChild, &status, WNOHANG);
    if (ended == 0)
        return false;
    // The child may have written between the first read and its exit; this read picks up that
    // rest.
    ReadAvailable();
    ClosePipe();
    // The process is reaped, so its number may be reused; forgetting it here keeps End from
    // signalling a stranger.
    m_nChild = -1;
    --g_nChoosersUp;
    const int code = ended > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // An answer past the bound is unusable, however the chooser ended.
    if (m_sAnswer.size() > kAnswerBytes || code == kCancelledStatus) {
        choice = EFileChoice::Cancelled;
        return true;
    }
    if (code == 0) {
        choice = TakeAnswer(m_sAnswer, path) ? EFileChoice::Chosen : EFileChoice::Cancelled;
        return true;
    }
    // It could not show itself: the next chooser on PATH, if any.
    return !StartFrom(m_nNextProgram);
}

void CDesktopChooser::End()
{
    ClosePipe();
    if (!IsUp())
        return;
    ::kill(m_nChild, SIGTERM);
    // Reaps the child so that no zombie stays behind, waiting again when a signal interrupts the
    // call.
    int status = 0;
    while (::waitpid(m_nChild, &status, 0) < 0 && errno == EINTR) {
    }
    m_nChild = -1;
    --g_nChoosersUp;
}

int CDesktopChooser::CountUp()
{
    return g_nChoosersUp;
}
