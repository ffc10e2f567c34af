// The finished picture game whose score waits for its name. It is kept in
// the settings file from the moment the game is over until the name box
// stores it in the home table, so that a crash or a kill in between loses no
// score: the next start offers the kept game's name box again.
#pragma once
#include <cstdint>
#include <string>

class CSettingsFile;

// Only a game that scored is a high score: the home table takes no other,
// and none other is kept or asked a name.
constexpr bool IsScoringGame(int score)
{
    return score > 0;
}

struct SKeptGame {
    int m_nLevel = 0;
    int m_nScore = 0;
    float m_fAverageWordLength = 0.0f;
    std::string m_sGameGuid;
    std::string m_sInstallGuid;
    // UTC times in 100 ns units since 1601.
    uint64_t m_nProgramStart = 0;
    uint64_t m_nGameStart = 0;
    uint64_t m_nGameEnd = 0;
};

class CKeptGame {
public:
    // The game replaces whatever was kept; a game of no points leaves
    // nothing kept.
    void Keep(const SKeptGame& game);
    void Forget() { m_bKept = false; }
    bool IsKept() const { return m_bKept; }
    const SKeptGame& Get() const { return m_Game; }

    // [Scores] "kept", scrambled as the home table is. A missing, damaged
    // or pointless copy keeps nothing.
    void Load(const CSettingsFile& file);
    void Save(const CSettingsFile& file) const;

private:
    SKeptGame m_Game;
    bool m_bKept = false;
};

extern CKeptGame g_KeptGame;
