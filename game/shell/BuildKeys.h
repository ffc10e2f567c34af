// The build's own configuration: the [BUILD] record of the info files
// ("build.zuf"), with a few values that the registry folder may override.
#pragma once
#include <string>

class CZubInfo;

struct CBuildKeys {
    std::string m_sMoreGamesUrl = "https://tavelore.example.org/more-games";
    bool m_bMoreGamesButton = false;
    int m_nMoreGamesButtonX = 0;
    int m_nMoreGamesButtonY = 0;
    bool m_bZubraneButton = false;
    bool m_bSupportButton = true;
    std::string m_sOnlineSupport = "https://tavelore.example.org/support";
    bool m_bDoEmailCapture = false;
    bool m_bRedundantEmailPost = false;
    std::string m_sEmailServer;
    std::string m_sEmailFile;
    std::string m_sEmailPostString;
    bool m_bSkipLogo1 = false;
    bool m_bDoLogo2 = false;
    bool m_bDoZubraneLogoUrl = false;
    std::string m_sRegistryFolder = "Software\\Zubrane\\Tave Lore";
    std::string m_sVersionSuffix = "lnx";
    bool m_bSkipEmailShareDialog = false;
    bool m_bDisablePackSharing = false;
    bool m_bDisableClaimTickets = false;
    std::string m_sChannelId;
    // The dictionary update service's password (DICTIONARY_PASSWORD); it
    // travels in the request body only and is never logged.
    std::string m_sDictionaryPassword = "zub!key";

    // Reads every key of the [BUILD] record; a missing key keeps its value.
    void Load(const CZubInfo& info);
    // The registry values ChannelID, SkipEmailShareDialog,
    // DisablePackSharing and DisableClaimTickets replace the build's when
    // present.
    void ApplyRegistryOverrides();
};

extern CBuildKeys g_BuildKeys;

// Registry text and integer values in a folder below HKEY_LOCAL_MACHINE.
// Reads are cut to the buffer and terminated; true only for a present value.
bool RegWriteString(const char* value, const char* keyPath, const char* text);
bool RegReadString(const char* value, const char* keyPath, char* buffer, size_t size);
bool RegWriteInt(const char* value, const char* keyPath, int number);
int RegReadInt(const char* value, const char* keyPath, int defaultValue);
