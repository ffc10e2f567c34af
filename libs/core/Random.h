// The game's random generator: the classic 0..32767 linear congruential
// sequence (seed * 214013 + 2531011, bits 16 to 30), so that shuffles, picks
// and host rotation behave the same on every platform. The network layer
// keeps an instance of its own so it never reseeds the game's.
#pragma once
#include <cstdint>

class CRandom {
public:
    static constexpr int kMax = 32767;
    explicit CRandom(uint32_t seed = 1) : m_nState(seed) {}
    void Seed(uint32_t seed) { m_nState = seed; }
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return static_cast<int>((m_nState >> 16) & 0x7FFF);
    }

private:
    uint32_t m_nState;
};

// The game's generator, seeded once at start-up.
extern CRandom g_Random;
inline int GameRand() { return g_Random.Next(); }
inline void GameSrand(uint32_t seed) { g_Random.Seed(seed); }
