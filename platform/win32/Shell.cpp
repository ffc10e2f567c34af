// Web links handed to xdg-open by posix_spawn (see Shell.h).
#include "platform/win32/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <mutex>
#include <string>
#include <thread>

// Opens a web link by checking it, starting the launcher program with it and returning without
// waiting for the browser. ShellExecuteA relies on IsOpenableWebLink to refuse everything but http
// and https links. The launcher's name is shared state, copied under a lock for each launch.
extern char** environ;

namespace {
std::mutex g_Lock;
std::string g_sLauncher = "xdg-open";

std::string Launcher()
{
    std::lock_guard<std::mutex> guard(g_Lock);
    return g_sLauncher;
}

// prefix must be given in lower case, as only text is folded. A shorter text stops at its NUL,
// which matches no prefix character.
bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix)
            return false;
    return true;
}

HINSTANCE Result(intptr_t value)
{
    return reinterpret_cast<HINSTANCE>(value);
}
}  // namespace

bool IsOpenableWebLink(const char* link)
{
    if (!link)
        return false;
    size_t scheme = StartsWithNoCase(link, "https://") ? 8 : StartsWithNoCase(link, "http://") ? 7 : 0;
    if (scheme == 0 || link[scheme] == '\0' || link[scheme] == '/')
        return false;
    for (const char* p = link; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c <= ' ' || c == 127)
            return false;
    }
    return true;
}

HINSTANCE ShellExecuteA(HWND, const char*, const char* file, const char*, const char*, int)
{
    if (!IsOpenableWebLink(file))
        return Result(SE_ERR_ACCESSDENIED);
    const std::string launcher = Launcher();
    std::string link = file;
    char* argv[] = {const_cast<char*>(launcher.c_str()), link.data(), nullptr};
    pid_t child = 0;
    // Returns an error number rather than setting errno, and looks the launcher up in PATH.
    // Success means that the program started, not that it opened the link.
    if (::posix_spawnp(&child, launcher.c_str(), nullptr, nullptr, argv, environ) != 0)
        return Result(SE_ERR_NOASSOC);
    // The browser may run for long; its launcher is reaped aside so that no
    // zombie stays behind.
    std::thread([child] {
        // child is captured by value because this thread outlives the call.
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // The smallest value that callers take as success.
    return Result(33);
}

void SetWebLinkLauncherForTests(const char* program)
{
    std::lock_guard<std::mutex> guard(g_Lock);
    g_sLauncher = program ? program : "xdg-open";
}
