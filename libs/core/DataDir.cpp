// Resolves and creates the game's data folder.
#include "libs/core/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace {
std::mutex g_Lock;
std::string g_sDataDir;
bool g_bResolved = false;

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
