// Points the game's data folder at a scratch folder of the fuzz target's own,
// so that the packs it stores never land among the player's files.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "libs/core/DataDir.h"

inline const std::string& FuzzDataFolder(const char* name)
{
    static const std::string folder = [name] {
        std::string path = (std::filesystem::temp_directory_path() / name).string();
        setenv("XDG_DATA_HOME", path.c_str(), 1);
        ResetDataDirForTests();
        return GetDataDir();
    }();
    return folder;
}
