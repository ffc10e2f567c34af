// The difficulty of the level being played: puzzle size, hints, target-word
// share, letters, power-up tile kind, meter size, turns and the duel
// blocker's speed, from the built-in level table and the mode's rules.
#pragma once

class CLevelParams {
public:
    bool Init(int level);
    // Clamps the level to 1..9999 and resolves its values for g_nGameMode,
    // which must be set first.
    void SetLevel(int level);

    int m_nLevel = 0;
    int m_nLabel = 0;
    int m_nPuzzleSize = 0;
    int m_nPuzzleSize2 = 0;
    int m_nHints = 0;
    int m_nPercent = 0;
    int m_nLetters = 0;
    int m_nTileKind = 0;
    int m_nMeterMax = 0;
    int m_nTurns = 0;
    float m_fDuelSpeed = 0.0f;

private:
    void ApplyRules();
};

extern CLevelParams g_LevelParams;
