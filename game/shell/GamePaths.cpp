#include "game/shell/GamePaths.h"

#include "libs/core/DataDir.h"

CGamePaths g_Paths;

bool CGamePaths::Resolve()
{
    m_sBaseDir = GetDataDir();
    if (m_sBaseDir.empty())
        return false;
    m_sSettings = m_sBaseDir + "Tavelore.ini";
    m_sRegistry = m_sBaseDir + "Tavelore.reg";
    m_sSavedGame = m_sBaseDir + "Tavelore.sav";
    m_sDatabase = m_sBaseDir + "Tavelore.dat";
    m_sUsedWords = m_sBaseDir + "Tavelore.glw";
    m_sBadWords = m_sBaseDir + "Tavelore.bwl";
    m_sRemoveWords = m_sBaseDir + "Tavelore.rwl";
    m_sAddWords = m_sBaseDir + "Tavelore.awl";
    m_sLog = m_sBaseDir + "tavelore.log";
    m_sFonts = m_sBaseDir + "fonts/";
    return true;
}
