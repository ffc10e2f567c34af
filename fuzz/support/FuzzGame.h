// The whole game for the fuzz targets that play it: started headless once,
// in a data folder of the target's own (the game holds its data folder, so
// two targets that run side by side must not share one, and neither may
// touch the player's), and stopped at exit before the platform's statics go.
#pragma once
#include <cstdlib>

#include "fuzz/support/FuzzFiles.h"
#include "platform/win32/MessageBox.h"
#include "tests/support/ScriptedPlayer.h"

// ready (when given) is run on the started game; false aborts the target.
inline CHeadlessGame& FuzzGame(const char* name, bool (*ready)(CHeadlessGame& game) = nullptr)
{
    static CHeadlessGame* game = [name, ready] {
        ::setenv("XDG_DATA_HOME", FuzzScratchFolder(name).c_str(), 1);
        // Headless unless asked otherwise, as on a machine without a desktop.
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
        auto* started = new CHeadlessGame();
        if (!started->Start() || (ready && !ready(*started)))
            std::abort();
        // The fuzzer ends with exit(): the game stops before the platform's statics go.
        std::atexit([] { game->Stop(); });
        return started;
    }();
    return *game;
}
