// Points the game's data folder at a scratch folder of the fuzz target's own,
// so that the packs it stores never land among the player's files.
#pragma once
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzFiles.h"
#include "libs/core/DataDir.h"

inline const std::string& FuzzDataFolder(const char* name)
{
    static const std::string folder = [name] {
        setenv("XDG_DATA_HOME", FuzzScratchFolder(name).c_str(), 1);
        ResetDataDirForTests();
        return GetDataDir();
    }();
    return folder;
}
