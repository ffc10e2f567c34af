// Recorded racing games written byte by byte (see RecordingWriter.h).
#include "tests/support/RecordingWriter.h"

#include <algorithm>
#include <cstring>

namespace {
// Writes a recorded game as a string of little-endian fields: an 80-byte header, then the name and
// the rounds with their words. The body is built first, because the header's lowest, highest and
// mean figures are gathered while the rounds are written. The racer's recording is made from a
// fixed word list and goes through the same writer.
constexpr size_t kHeaderSize = 80;
constexpr size_t kNameSize = 32;

void Put32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& text, size_t size)
{
    std::string field(size, '\0');
    // Text is cut to one byte less than the field, so a zero always ends it: "STARLING" just fits
    // in 9 bytes.
    std::memcpy(field.data(), text.data(), std::min(text.size(), size - 1));
    out += field;
}

void PutFloat(std::string& out, float value)
{
    uint32_t bits = 0;
    // Copies the float's bit pattern, so that it gets the same byte order as the integers.
    std::memcpy(&bits, &value, sizeof bits);
    Put32(out, bits);
}
}  // namespace

std::string WriteRecording(const std::string& sName, const std::vector<SRecordedRound>& rounds, uint32_t nVersion)
{
    std::string body;
    PutText(body, sName, kNameSize);
    Put32(body, static_cast<uint32_t>(rounds.size()));
    Put32(body, 0);
    // The lows start at the top so that the first round replaces them. The sums are 64-bit so that
    // many long rounds do not overflow.
    uint32_t lowLpm = UINT32_MAX, highLpm = 0, lowTime = UINT32_MAX, highTime = 0;
    uint64_t lpmSum = 0, timeSum = 0;
    for (const SRecordedRound& round : rounds) {
        size_t letters = 0;
        for (const SRecordedWord& word : round.m_Words)
            letters += word.m_sWord.size();
        Put32(body, round.m_nTime);
        Put32(body, static_cast<uint32_t>(round.m_Words.size()));
        Put32(body, round.m_nLpm);
        Put32(body, static_cast<uint32_t>(round.m_nColumns));
        Put32(body, static_cast<uint32_t>(round.m_nRows));
        Put32(body, static_cast<uint32_t>(round.m_nMeterMax));
        Put32(body, 0);
        // The mean word length, with 0 for a round without words to avoid dividing by zero. The
        // racer's nine words have 48 letters, so about 5.33.
        PutFloat(body, round.m_Words.empty() ? 0.0f : static_cast<float>(letters) / round.m_Words.size());
        PutText(body, round.m_sLetters, 16);
        for (const SRecordedWord& word : round.m_Words) {
            // A word takes 14 bytes: four for its time, one for its pieces and nine for its text.
            Put32(body, word.m_nTime);
            body += static_cast<char>(word.m_nPieces);
            PutText(body, word.m_sWord, 9);
        }
        lowLpm = std::min(lowLpm, round.m_nLpm);
        highLpm = std::max(highLpm, round.m_nLpm);
        lowTime = std::min(lowTime, round.m_nTime);
        highTime = std::max(highTime, round.m_nTime);
        lpmSum += round.m_nLpm;
        timeSum += round.m_nTime;
    }
    const uint32_t count = static_cast<uint32_t>(rounds.size());
    std::string header;
    Put32(header, nVersion);
    Put32(header, count);
    // Without rounds the lows would still be UINT32_MAX and the means would divide by zero, so
    // these become 0.
    for (uint32_t value : {count ? lowLpm : 0u, highLpm, count ? static_cast<uint32_t>(lpmSum / count) : 0u,
                           count ? lowTime : 0u, highTime, count ? static_cast<uint32_t>(timeSum / count) : 0u})
        Put32(header, value);
    header.append(8, '\0');
    PutText(header, sName, kNameSize);
    // 72 bytes are filled by now, so this adds the last eight.
    header.append(kHeaderSize - header.size(), '\0');  // the time of saving: never
    return header + body;
}

const std::vector<std::string>& RacerWords()
{
    static const std::vector<std::string> words = {"STAR", "RAIN", "SNARL", "GRAIN", "TRAIL",
                                                   "SLING", "GIANT", "RATINGS", "STARLING"};
    return words;
}

std::string MakeRacerRecording(const std::string& sName, uint32_t nWordGapMs)
{
    std::vector<SRecordedRound> rounds(5);
    for (SRecordedRound& round : rounds) {
        round.m_sLetters = "STARLING";
        uint32_t time = 0;
        for (const std::string& word : RacerWords()) {
            // The time adds up over the round: a gap of 2000 puts the words at 2000 to 18000 and
            // the round's end at 27000.
            time += nWordGapMs;
            round.m_Words.push_back({time, 4, word});
        }
        round.m_nTime = time + 9000;
        round.m_nLpm = 60;
    }
    return WriteRecording(sName, rounds);
}
