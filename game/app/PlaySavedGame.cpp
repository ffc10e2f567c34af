// The play screen's side of the saved game (see PlaySavedGame.h).
#include "game/app/PlaySavedGame.h"

#include "game/play/PlayGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/SaveStream.h"
#include "game/shell/GameStateMgr.h"

CPlaySavedGame g_PlaySavedGame;

namespace {
// The current state goes first, then the paused one, so a save still works with a box on top. Null
// when neither is a play screen.
CPlayState* FindPlayScreen()
{
    if (auto* play = dynamic_cast<CPlayState*>(g_StateMgr.GetCurrentState()))
        return play;
    return dynamic_cast<CPlayState*>(g_StateMgr.GetPausedState());
}
}  // namespace

size_t CPlaySavedGame::WriteBlocks(uint8_t* buffer, size_t size)
{
    const CPlayState* play = FindPlayScreen();
    if (!play)
        return 0;
    CSaveWriter out(buffer, size);
    // A refused save and a null write position both give 0, and the subtraction below needs a real
    // position.
    if (!play->SaveGameState(out) || !out.Position())
        return 0;
    return static_cast<size_t>(out.Position() - buffer);
}

bool CPlaySavedGame::CheckBlocks(const uint8_t* data, size_t size, int mode)
{
    CSaveReader in(data, size);
    return CPlayState::CheckGameState(in, mode);
}

void CPlaySavedGame::ResumeFrom(const uint8_t* data, size_t size)
{
    // The flag is raised only once the data is in place.
    CPlayState::SetResumeData(data, size);
    g_bResumeSavedGame = true;
}
