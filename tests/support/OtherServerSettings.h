// Server settings unlike the defaults in every value, in force for the
// object's life: a test sees which request takes which value from them.
#pragma once
#include "game/shell/GameGlobals.h"

class COtherServerSettings {
public:
    COtherServerSettings() : m_Saved(g_ScoreServerSettings)
    {
        g_ScoreServerSettings.m_sVersion = "v1.1.qzv";
        g_ScoreServerSettings.m_sDatedVersion = "v1.1 (Tue May 17 08:05:09 2005)";
        g_ScoreServerSettings.m_sLanguage = "french";
        g_ScoreServerSettings.m_sRegion = "europe";
        g_ScoreServerSettings.m_sPartnerId = "P7";
        g_ScoreServerSettings.m_sChannelId = "C9";
    }
    ~COtherServerSettings() { g_ScoreServerSettings = m_Saved; }
    COtherServerSettings(const COtherServerSettings&) = delete;
    COtherServerSettings& operator=(const COtherServerSettings&) = delete;

private:
    SScoreServerSettings m_Saved;
};
