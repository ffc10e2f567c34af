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

// Forgets the folder so that the next call reads the environment again
// (tests that point XDG_DATA_HOME elsewhere).
void ResetDataDirForTests();
