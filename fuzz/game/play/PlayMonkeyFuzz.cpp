// The whole-game fuzz target: the play monkey, an input at a time.
#include <cstddef>
#include <cstdint>

#include "fuzz/game/play/PlayMonkey.h"

// The game starts before the first input, so that no input's time is its start's.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartMonkeyGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlayMonkeyInput(data, size);
    return 0;
}
