// The desktop's open-file chooser (see FileChooser.h).
#include "platform/win32/FileChooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

extern char** environ;

namespace {
// Enough for the longest usable path and its line break; more is refused.
constexpr size_t kAnswerBytes = kMaxChosenPathChars + 2;
constexpr int kCancelledStatus = 1;

std::function<void()>& ChooserUpHook()
{
    static std::function<void()> hook;
    return hook;
}

std::string JoinPatterns(const std::vector<std::string>& patterns)
{
    std::string joined;
    for (const std::string& pattern : patterns)
        joined += (joined.empty() ? "" : " ") + pattern;
    return joined;
}

std::vector<std::string> ChooserArguments(const std::string& program, const char* title, const char* filterName,
                                          const std::vector<std::string>& patterns)
{
    const std::string base = program.substr(program.find_last_of('/') + 1);
    if (base == "kdialog") {
        const char* home = std::getenv("HOME");
        return {program, "--title", title, "--getopenfilename", home && *home ? home : ".",
                JoinPatterns(patterns) + "|" + filterName};
    }
    return {program, "--file-selection", std::string("--title=") + title,
            std::string("--file-filter=") + filterName + " | " + JoinPatterns(patterns)};
}

// The child's standard output, at most limit + 1 bytes (so that an
// overlong answer shows).
std::string ReadBounded(int fd, size_t limit)
{
    std::string answer;
    char chunk[256];
    while (answer.size() <= limit) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        answer.append(chunk, static_cast<size_t>(got));
    }
    return answer.substr(0, limit + 1);
}

int WaitForExit(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One line, an absolute path, nothing a file name should not hold.
bool TakeAnswer(std::string answer, std::string& path)
{
    if (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    if (answer.empty() || answer.size() > kMaxChosenPathChars || answer[0] != '/')
        return false;
    for (char c : answer)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return false;
    path = answer;
    return true;
}

EFileChoice RunChooser(const std::string& program, const std::vector<std::string>& args, std::string& path)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return EFileChoice::NoChooser;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return EFileChoice::NoChooser;
    }
    if (ChooserUpHook())
        ChooserUpHook()();
    const std::string answer = ReadBounded(fds[0], kAnswerBytes);
    // Closing first ends a chooser that still writes after an overlong answer.
    ::close(fds[0]);
    const int status = WaitForExit(child);
    // An answer past the bound is unusable, however the chooser ended.
    if (answer.size() > kAnswerBytes)
        return EFileChoice::Cancelled;
    if (status == 0)
        return TakeAnswer(answer, path) ? EFileChoice::Chosen : EFileChoice::Cancelled;
    return status == kCancelledStatus ? EFileChoice::Cancelled : EFileChoice::NoChooser;
}
}  // namespace

void SetChooserUpHookForTests(std::function<void()> hook) { ChooserUpHook() = std::move(hook); }

std::string FindProgramOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "";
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

EFileChoice ChooseFileWithDesktop(const char* title, const char* filterName, const std::vector<std::string>& patterns,
                                  std::string& path)
{
    for (const char* name : {"zenity", "kdialog"}) {
        const std::string program = FindProgramOnPath(name);
        if (program.empty())
            continue;
        const EFileChoice choice = RunChooser(program, ChooserArguments(program, title, filterName, patterns), path);
        if (choice != EFileChoice::NoChooser)
            return choice;
    }
    return EFileChoice::NoChooser;
}
