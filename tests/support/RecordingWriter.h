// Our writer of recorded racing games (version-1102 images), kept apart from
// the game's own writer so that a fault in one is not copied into the other;
// the test server sends its images as other players' games.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SRecordedWord {
    uint32_t m_nTime = 0;  // ms into the round
    uint8_t m_nPieces = 0;
    std::string m_sWord;
};

struct SRecordedRound {
    std::string m_sLetters;
    int m_nColumns = 6, m_nRows = 6, m_nMeterMax = 250;
    uint32_t m_nTime = 0;
    uint32_t m_nLpm = 0;
    std::vector<SRecordedWord> m_Words;
};

std::string WriteRecording(const std::string& sName, const std::vector<SRecordedRound>& rounds,
                           uint32_t nVersion = 1102);

// A racer's five rounds of 6 x 6 pieces: in each, nine words of the letters
// "STARLING", one every nWordGapMs, four pieces each, so that the ninth
// completes the picture.
std::string MakeRacerRecording(const std::string& sName, uint32_t nWordGapMs);
// The words of every round of MakeRacerRecording, in their order.
const std::vector<std::string>& RacerWords();
