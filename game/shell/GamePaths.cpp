// The data folder's file paths and its hold by one copy of the game.
#include "game/shell/GamePaths.h"

#include "libs/core/DataDir.h"
#include "platform/win32/MessageBox.h"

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

bool HoldDataFolderOrSaySo()
{
    if (HoldDataDir())
        return true;
    // Before the language file is read: the text cannot come from it.
    MessageBoxA(nullptr,
                "Tave Lore is already running for this player. Finish the game that is open, or close it, "
                "before you start another.",
                "Tave Lore", MB_ICONEXCLAMATION);
    return false;
}
