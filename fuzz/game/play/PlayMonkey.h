// A monkey on the play screen: one input of the whole-game fuzz target,
// played in the game that the target (or a test that replays its seeds)
// started headless.
#pragma once
#include <cstddef>
#include <cstdint>

// What an input took the game to, seen after each of its steps.
struct SMonkeyReach {
    bool m_bWordAccepted = false;
    bool m_bLevelEnd = false;
    bool m_bGameOver = false;
};

// Starts the game, once; the first input starts it otherwise.
void StartMonkeyGame();
// Plays the input from a new game whose row has been dealt; aborts when a
// value leaves the game's ranges or the input runs past its frames.
SMonkeyReach PlayMonkeyInput(const uint8_t* data, size_t size);
