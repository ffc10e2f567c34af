// The play screen's blocks inside the saved-game frame: the frame asks the
// play screen (current, or paused under a box) to write them, and hands a
// loaded file's blocks, checked whole while the title is still up, to the
// play screen, which restores from them when it starts.
#pragma once
#include "game/shell/SavedGame.h"

class CPlaySavedGame : public ISavedGameContent {
public:
    size_t WriteBlocks(uint8_t* buffer, size_t size) override;
    bool CheckBlocks(const uint8_t* data, size_t size, int mode) override;
    void ResumeFrom(const uint8_t* data, size_t size) override;
};

extern CPlaySavedGame g_PlaySavedGame;
