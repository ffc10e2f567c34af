// Resolves and creates the game's data folder.
#include "libs/core/DataDir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {
std::mutex g_Lock;
std::string g_sDataDir;
bool g_bResolved = false;
// The open lock file of the held folder (-1: none held).
int g_nHeldLock = -1;
std::string g_sHeldDir;

std::string ResolveDataDir()
{
    std::filesystem::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg == '/')
        base = xdg;
    else if (home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return {};
    std::filesystem::path folder = base / "tavelore";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder, error))
        return {};
    return folder.string() + "/";
}
}  // namespace

const std::string& GetDataDir()
{
    std::lock_guard<std::mutex> guard(g_Lock);
    if (!g_bResolved) {
        g_sDataDir = ResolveDataDir();
        g_bResolved = true;
    }
    return g_sDataDir;
}

std::string DataPath(const std::string& name) { return GetDataDir() + name; }

void ResetDataDirForTests()
{
    std::lock_guard<std::mutex> guard(g_Lock);
    g_bResolved = false;
    g_sDataDir.clear();
}

bool HoldDataDir()
{
    const std::string folder = GetDataDir();
    if (folder.empty())
        return true;
    std::lock_guard<std::mutex> guard(g_Lock);
    if (g_nHeldLock >= 0 && g_sHeldDir == folder)
        return true;
    // Tests move the folder; the old one is let go.
    if (g_nHeldLock >= 0)
        ::close(g_nHeldLock);
    g_nHeldLock = -1;
    // Not inherited by the programs the game starts (links, the file chooser).
    const int fd = ::open((folder + "Tavelore.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    g_nHeldLock = fd;
    g_sHeldDir = folder;
    return true;
}
