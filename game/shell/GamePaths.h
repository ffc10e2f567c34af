// Where the game keeps its files. Everything the player's game writes lives
// in the one data folder (libs/core/DataDir.h): settings, registry values,
// saved game, picture database, word lists and the log. The word lists name
// their own files (game/play/WordLists.h).
#pragma once
#include <string>

// The settings file's name in the data folder; the start-up options dialog
// reads and writes it before the paths are resolved.
inline constexpr const char* kSettingsFileName = "Tavelore.ini";

struct CGamePaths {
    std::string m_sBaseDir;     // the data folder, with a trailing '/'
    std::string m_sSettings;    // "Tavelore.ini"
    std::string m_sRegistry;    // the registry stand-in's store
    std::string m_sSavedGame;   // "Tavelore.sav"
    std::string m_sDatabase;    // "Tavelore.dat"
    std::string m_sLog;         // "tavelore.log"
    std::string m_sFonts;       // fonts a player adds, "fonts/"

    // Fills every path from the data folder; false when there is none.
    bool Resolve();
};

extern CGamePaths g_Paths;

// Takes the data folder for this copy of the game (HoldDataDir); when another
// copy holds it, says so in a message box and returns false, with nothing of
// the folder written.
bool HoldDataFolderOrSaySo();
