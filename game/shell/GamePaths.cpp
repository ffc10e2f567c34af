#include "game/shell/GamePaths.h"

#include "libs/core/DataDir.h"

CGamePaths g_Paths;

bool CGamePaths::Resolve()
{
    m_sBaseDir = GetDataDir();
    if (m_sBaseDir.empty())
        return false;
    m_sSettings = m_sBaseDir + kSettingsFileName;
    m_sRegistry = m_sBaseDir + "Tavelore.reg";
    m_sSavedGame = m_sBaseDir + "Tavelore.sav";
    m_sDatabase = m_sBaseDir + "Tavelore.dat";
    m_sLog = m_sBaseDir + "tavelore.log";
    m_sFonts = m_sBaseDir + "fonts/";
    return true;
}
