// The one folder the game writes to: $XDG_DATA_HOME/tavelore/ (by default
// ~/.local/share/tavelore/). The settings, registry values, saved game,
// picture database, packs, word lists and log all live here.
#pragma once
#include <string>

// The folder with a trailing '/', created on first use. Empty when it could
// not be made.
const std::string& GetDataDir();

// GetDataDir() + name.
std::string DataPath(const std::string& name);

// Holds the data folder for this process, so that a second copy of the game
// never writes over the first one's files: an exclusive lock on the file
// "Tavelore.lock" in it, which ends with the process however it ends. False
// only when another process holds it; true when this one does (again, or
// newly), and also where no lock can be had (a folder that takes no lock
// file, a file system without locks), which leaves the game as unguarded
// as before rather than unable to start.
bool HoldDataDir();

// Forgets the folder so that the next call reads the environment again
// (tests that point XDG_DATA_HOME elsewhere).
void ResetDataDirForTests();
