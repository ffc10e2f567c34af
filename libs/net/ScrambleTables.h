// The substitution tables and letter alphabets of the payload scramblers.
// The game's servers (and the loopback test server) descramble with these
// same tables, and the saved game and stored scores depend on them: never
// change them. Only key index 0 exists.
#pragma once
#include <cstdint>

struct SScrambleKey {
    uint8_t m_aTableA[256];
    uint8_t m_aTableB[256];
    uint8_t m_aPosA[256];     // position of each byte value in table A
    uint8_t m_aPosB[256];     // position of each byte value in table B
    char m_szHigh[17];        // letters for the high nibble
    char m_szLow[17];         // letters for the low nibble
    int8_t m_aHighPos[26];    // letter -> nibble, -1 when not in the alphabet
    int8_t m_aLowPos[26];
};

// The key of an index, or null for every index but 0.
const SScrambleKey* GetScrambleKey(int nKey);
