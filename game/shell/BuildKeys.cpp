// The [BUILD] keys and the registry routines of the shell.
#include "game/shell/BuildKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/rez/ZubInfo.h"
#include "platform/win32/Registry.h"

// Fills one global record of build settings in layers: the defaults in the struct, then the info
// files through Load, then a few registry values through ApplyRegistryOverrides. Each layer passes
// on the present value when it has no entry of its own. Load has to run before the overrides,
// because it may change the registry folder they are read from. The registry routines below also
// serve as general helpers for text and whole numbers, with numbers stored as decimal text.
CBuildKeys g_BuildKeys;

namespace {
constexpr const char* kBuild = "BUILD";
constexpr size_t kTextSize = 1024;

void ReadText(const CZubInfo& info, const char* key, std::string& value)
{
    // The present value goes in as the default, which is how a missing key leaves it unchanged. A
    // null result becomes an empty string.
    const char* text = info.GetString(kBuild, nullptr, nullptr, key, value.c_str(), true);
    value.assign(text ? text : "");
    // Keeps at most 1023 characters, the room of a 1024-byte buffer with its terminator.
    if (value.size() >= kTextSize)
        value.resize(kTextSize - 1);
}

void ReadFlag(const CZubInfo& info, const char* key, bool& value)
{
    value = info.GetBool(kBuild, nullptr, nullptr, key, value, true);
}

void ReadInt(const CZubInfo& info, const char* key, int& value)
{
    value = info.GetInt(kBuild, nullptr, nullptr, key, value, true);
}

// A registry flag: non-zero text is true; an absent value leaves the flag.
void OverrideFlag(const char* value, const std::string& folder, bool& flag)
{
    char text[60];
    // Text that does not start with a number counts as 0, so "1" sets the flag while "0" and "yes"
    // both clear it.
    if (RegReadString(value, folder.c_str(), text, sizeof text))
        flag = std::atoi(text) != 0;
}
}  // namespace

void CBuildKeys::Load(const CZubInfo& info)
{
    ReadText(info, "MORE_GAMES_URL", m_sMoreGamesUrl);
    ReadFlag(info, "MORE_GAMES_BUTTON", m_bMoreGamesButton);
    ReadInt(info, "MORE_GAMES_BUTTON_X", m_nMoreGamesButtonX);
    ReadInt(info, "MORE_GAMES_BUTTON_Y", m_nMoreGamesButtonY);
    ReadFlag(info, "ZUBRANE_BUTTON", m_bZubraneButton);
    ReadFlag(info, "SUPPORT_BUTTON", m_bSupportButton);
    ReadText(info, "ONLINE_SUPPORT", m_sOnlineSupport);
    ReadFlag(info, "DO_EMAIL_CAPTURE", m_bDoEmailCapture);
    ReadFlag(info, "REDUNDANT_EMAIL_POST", m_bRedundantEmailPost);
    ReadText(info, "EMAIL_SERVER", m_sEmailServer);
    ReadText(info, "EMAIL_FILE", m_sEmailFile);
    ReadText(info, "EMAIL_POST_STRING", m_sEmailPostString);
    ReadFlag(info, "SKIP_LOGO_1", m_bSkipLogo1);
    ReadFlag(info, "DO_LOGO_2", m_bDoLogo2);
    ReadFlag(info, "DO_ZUBRANE_LOGO_URL", m_bDoZubraneLogoUrl);
    ReadText(info, "REGISTRY_FOLDER", m_sRegistryFolder);
    ReadText(info, "VERSION_SUFFIX", m_sVersionSuffix);
    ReadFlag(info, "SKIP_EMAIL_SHARE_DIALOG", m_bSkipEmailShareDialog);
    ReadFlag(info, "DISABLE_PACK_SHARING", m_bDisablePackSharing);
    ReadFlag(info, "DISABLE_CLAIM_TICKETS", m_bDisableClaimTickets);
    ReadText(info, "CHANNEL_ID", m_sChannelId);
    ReadText(info, "DICTIONARY_PASSWORD", m_sDictionaryPassword);
}

void CBuildKeys::ApplyRegistryOverrides()
{
    char channel[129];
    // At most 128 characters of the id are taken; a present but empty value replaces the build's
    // id too.
    if (RegReadString("ChannelID", m_sRegistryFolder.c_str(), channel, sizeof channel))
        m_sChannelId = channel;
    OverrideFlag("SkipEmailShareDialog", m_sRegistryFolder, m_bSkipEmailShareDialog);
    OverrideFlag("DisablePackSharing", m_sRegistryFolder, m_bDisablePackSharing);
    OverrideFlag("DisableClaimTickets", m_sRegistryFolder, m_bDisableClaimTickets);
}

bool RegWriteString(const char* value, const char* keyPath, const char* text)
{
    // A key path may have up to 255 characters; a longer one is refused before the registry is
    // touched.
    if (!value || !keyPath || !text || std::strlen(keyPath) > 255)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, keyPath, &key) != ERROR_SUCCESS)
        return false;
    // The length passed leaves out the terminator, so a reader has to supply its own, as
    // RegReadString does.
    bool ok = RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                             static_cast<DWORD>(std::strlen(text))) == ERROR_SUCCESS;
    // Flushing makes the value reach the disk before the call returns, at the price of a slower
    // write.
    RegFlushKey(key);
    RegCloseKey(key);
    return ok;
}

bool RegReadString(const char* value, const char* keyPath, char* buffer, size_t size)
{
    if (!value || !keyPath || !buffer || size == 0 || std::strlen(keyPath) > 255)
        return false;
    HKEY key = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, keyPath, &key) != ERROR_SUCCESS)
        return false;
    // The whole value is read, then cut to the caller's buffer.
    DWORD type = 0;
    DWORD needed = 0;
    // The first query passes no buffer and so yields just the type and the size in bytes. A value
    // that is not REG_SZ counts as absent.
    bool ok = RegQueryValueExA(key, value, nullptr, &type, nullptr, &needed) == ERROR_SUCCESS && type == REG_SZ;
    if (ok) {
        // The string brings its own terminator after the bytes read, so text stored without one
        // still ends properly.
        std::string text(needed, '\0');
        ok = RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &needed) ==
             ERROR_SUCCESS;
        // The caller's buffer is written on success only; after a false result it holds whatever
        // it held before. Formatting stops at the first zero byte and cuts to size - 1 characters.
        if (ok)
            std::snprintf(buffer, size, "%s", text.c_str());
    }
    RegCloseKey(key);
    return ok;
}

bool RegWriteInt(const char* value, const char* keyPath, int number)
{
    char text[16];
    // The longest result, -2147483648, has 11 characters and fits with its terminator.
    std::snprintf(text, sizeof text, "%i", number);
    return RegWriteString(value, keyPath, text);
}

int RegReadInt(const char* value, const char* keyPath, int defaultValue)
{
    char text[60];
    // The default stands in for a value that cannot be read, not for one that is no number: a
    // stored "abc" yields 0.
    if (!RegReadString(value, keyPath, text, sizeof text))
        return defaultValue;
    return std::atoi(text);
}
