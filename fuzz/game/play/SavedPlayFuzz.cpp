// The play screen's LoadGameState over any play data, with the real play
// objects of a running game: the first byte gives the mode of the file's
// mode byte (odd main, even word duel), the rest is the play data. A refused
// one leaves the game exactly as it was (all it would save is unchanged); an
// accepted one resumes a game of that mode in play. The seeds are the play
// data of a main game and a duel as saved in play, their picture left out
// (the view's shown flag cleared), so that an accepted input does not
// decode and cut a picture each time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzGame.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/SaveStream.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/ScreenPictures.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
CHeadlessGame& Game()
{
    return FuzzGame("fuzz_saved_play", [](CHeadlessGame& game) { return game.RunUntil([] { return g_bPlaying; }, 20000); });
}

// Everything of the game that a save holds.
std::vector<BYTE> Saved(const CPlayState& play)
{
    static std::vector<BYTE> buffer(4 << 20);
    CSaveWriter out(buffer.data(), buffer.size());
    if (!play.SaveGameState(out))
        std::abort();
    return std::vector<BYTE>(buffer.data(), out.Position());
}
}  // namespace

// The game starts before the fuzzing, outside the time limit of one input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game();
    auto* play = dynamic_cast<CPlayState*>(g_StateMgr.GetCurrentState());
    if (!play)
        std::abort();
    if (size < 1)
        return 0;
    // What the game holds; only an accepted load changes it.
    static std::vector<BYTE> held = Saved(*play);
    const int mode = (data[0] & 1) ? GM_MAIN : GM_WORDDUEL;
    const int gameMode = g_nGameMode;
    CSaveReader in(data + 1, size - 1);
    g_nGameMode = mode;
    if (!play->LoadGameState(in)) {
        g_nGameMode = gameMode;
        if (in.Ok() || Saved(*play) != held)
            std::abort();
        return 0;
    }
    if (g_nGameMode != mode || play->GetStep() != PLAYSTEP_PLAYING || play->GetClickStep() != 0 || !g_bPlaying)
        std::abort();
    // The sprites the load replaced go and the fields it drew land, as the next
    // frame would: an input that leaves more allocated than it found makes the
    // fuzzer run it again and search the whole heap for leaks.
    if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
        sprites->PurgeDeleted();
    DrawQueuedObjects();
    held = Saved(*play);
    return 0;
}
