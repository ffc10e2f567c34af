// Builds the scrambler's key 0 at compile time: two fixed permutations of the
// byte values (a seeded shuffle, so the tables are constants of the program)
// and two alphabets of sixteen distinct letters.
#include "libs/net/ScrambleTables.h"

namespace {

constexpr const char kHighLetters[] = "kvbxqmtdnhzgcpsj";
constexpr const char kLowLetters[] = "aoeuiywrlfbnkmtd";

constexpr void Shuffle(uint8_t* table, uint32_t seed)
{
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(i);
    uint32_t state = seed;
    for (int i = 255; i > 0; --i) {
        state = state * 214013u + 2531011u;
        int j = static_cast<int>((state >> 16) & 0x7FFF) % (i + 1);
        uint8_t t = table[i];
        table[i] = table[j];
        table[j] = t;
    }
}

constexpr SScrambleKey MakeKey()
{
    SScrambleKey key{};
    Shuffle(key.m_aTableA, 0x5A17C0DEu);
    Shuffle(key.m_aTableB, 0x0B57AC1Eu);
    for (int i = 0; i < 256; ++i) {
        key.m_aPosA[key.m_aTableA[i]] = static_cast<uint8_t>(i);
        key.m_aPosB[key.m_aTableB[i]] = static_cast<uint8_t>(i);
    }
    for (int i = 0; i < 26; ++i)
        key.m_aHighPos[i] = key.m_aLowPos[i] = -1;
    for (int i = 0; i < 16; ++i) {
        key.m_szHigh[i] = kHighLetters[i];
        key.m_szLow[i] = kLowLetters[i];
        key.m_aHighPos[kHighLetters[i] - 'a'] = static_cast<int8_t>(i);
        key.m_aLowPos[kLowLetters[i] - 'a'] = static_cast<int8_t>(i);
    }
    return key;
}

constexpr SScrambleKey kKey0 = MakeKey();

}  // namespace

const SScrambleKey* GetScrambleKey(int nKey)
{
    return nKey == 0 ? &kKey0 : nullptr;
}
