// The portal builds' channel-id look-ups (see ChannelId.h).
#include "game/shell/ChannelId.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "game/shell/BuildKeys.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/LogFile.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Registry.h"

namespace {
constexpr const char kGamequayKey[] = "Software\\Quillmoor\\Gamequay\\1.2\\Preferences\\MainApp";
constexpr const char kPlaymarshKey[] = "SOFTWARE\\Playmarsh\\300";

// A registry text that fits in size - 1 bytes, terminated; a longer one is
// refused rather than cut, as a cut path or number would be wrong.
bool ReadRegistryText(HKEY root, const char* keyPath, const char* valueName, char* buffer, DWORD size)
{
    HKEY key = nullptr;
    // Read only: a look-up never makes the key it looks for.
    if (RegOpenKeyExA(root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD length = size - 1;
    const bool ok = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &length) ==
                        ERROR_SUCCESS &&
                    type == REG_SZ;
    RegCloseKey(key);
    if (!ok)
        buffer[0] = '\0';
    buffer[size - 1] = '\0';
    return ok;
}

// The folder part of a program's path with its trailing separator, in the
// file system's own separators (the portal writes backslashes).
std::string FolderOf(std::string path)
{
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// A 32-bit unsigned number written in decimal digits only.
bool ParseDword(const char* text, unsigned long* value)
{
    if (!*text)
        return false;
    for (const char* p = text; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    errno = 0;
    const unsigned long long number = std::strtoull(text, nullptr, 10);
    if (errno != 0 || number > 0xFFFFFFFFull)
        return false;
    *value = static_cast<unsigned long>(number);
    return true;
}
}  // namespace

bool LookUpChannelId(std::string& channelId)
{
    const char* suffix = g_BuildKeys.m_sVersionSuffix.c_str();
    if (strcasecmp(suffix, "qzv") == 0)
        return GetGamequayChannelId(channelId);
    if (strcasecmp(suffix, "xjq") == 0)
        return GetPlaymarshChannelId(channelId);
    return false;
}

bool GetGamequayChannelId(std::string& channelId)
{
    LogPrintf("Looking for QZV channel id...\n");
    char program[511];
    if (!ReadRegistryText(HKEY_CLASSES_ROOT, kGamequayKey, nullptr, program, sizeof program))
        return false;
    const std::string folder = FolderOf(program);
    if (folder.empty())
        return false;
    const std::string config = folder + "catalog/coreinfo.cfg";
    if (!FileExists(config.c_str()))
        return false;
    char id[256];
    GetPrivateProfileStringA("TPS", "TPS", "", id, sizeof id, config.c_str());
    if (!id[0])
        return false;
    channelId = id;
    LogPrintf("Qzv channel id = %s\n", id);
    return true;
}

bool GetPlaymarshChannelId(std::string& channelId)
{
    LogPrintf("Looking for XJQ channel id...\n");
    char text[16];
    unsigned long number = 0;
    if (!ReadRegistryText(HKEY_LOCAL_MACHINE, kPlaymarshKey, "ChannelID", text, sizeof text) ||
        !ParseDword(text, &number))
        return false;
    char id[16];
    std::snprintf(id, sizeof id, "%lu", number);
    channelId = id;
    LogPrintf("Xjq channel id = %s\n", id);
    return true;
}
