// The posting of a finished game: a picture-mode game becomes a row of the
// local table, remembered for the ranks of the next put; a race becomes a
// race-result body, recorded game included, for the next racing get.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct SScoreServerSettings;
struct SRaceResult;

// What the play screen and the game manager know of the finished game.
struct SFinishedGame {
    int m_nMode = 0;  // EGameMode
    int m_nLevel = 0;
    int m_nScore = 0;
    float m_fAverageWordLength = 0.0f;
    std::string m_sGameGuid;
    std::string m_sInstallGuid;
    uint64_t m_nProgramStart = 0;  // 100 ns units since 1601
    uint64_t m_nGameStart = 0;
    uint64_t m_nGameEnd = 0;  // 0: the game ends as it is posted
    // Racing only: the player's place and the race's recorded image
    // (CRecordGame::SaveToMemory), which the play screen fills in.
    int m_nPlaced = 0;
    const uint8_t* m_pRecordedGame = nullptr;
    size_t m_nRecordedGameSize = 0;
};

// True when the game was handled; false for an empty name in a picture
// mode or a mode without a table. A race takes its name from its recording.
bool PostGameScore(const char* sName, const SFinishedGame& game);

// The race-result body for a recorded image at time nNow: the request text
// then the raw image. No image (or one shorter than its header) prepares
// nothing; one that would take the whole past the body's size leaves a
// waiting result of length 0, so the racing get asks for the plain rows.
void BuildRaceResult(const SFinishedGame& game, const SScoreServerSettings& settings, uint64_t nNow,
                     SRaceResult* pResult);
