// One input of word play as the player made it, and the way a click in the
// letter row or the word box reaches the play screen's queue of them.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

// A key (the word's buttons are their keys), or a click on a tile or the word
// box, a right click, the last-word, the free-word or the hint button.
struct CWordPlayInput {
    enum EKind { KEY, TILE, WORD_BOX, SUBMIT, LAST_WORD, FREE_WORD, HINT };
    EKind kind = KEY;
    WPARAM key = 0;       // KEY: the virtual key
    uint32_t tileId = 0;  // TILE: the tile clicked
};

// A click the row's tiles or the word box took: it waits its turn behind the
// running play screen's inputs; the row and the word area on their own (no
// play screen) take it at once.
void TakeWordPlayClick(const CWordPlayInput& input);
// What a click on a tile or the word box does to the word.
void HandleWordAreaClick(const CWordPlayInput& input);
