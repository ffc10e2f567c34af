// Builds the 24 built-in racing recordings "Records\LocalN.rec": each plays
// five racing rounds of the game (the racing letter supply, 6 by 6 pieces,
// meter maximum 250) with a simulated player who spots the row's words with
// a skill-dependent chance per length, thinks for a while before each and
// types it at a human pace; every word fills the meter, every overflow wins
// a piece, and a round ends with the 36th piece. Seeds are fixed, so the
// build gives the same bytes every time. Recording 1 is tuned to its known
// figures: 17, 15, 16, 18 and 13 words, 63 letters per minute, 78,803 ms a
// round on average.
// Usage: tl_make_recordings <wordtree.zwt> <output folder>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/play/LetterSupply.h"
#include "game/play/LevelParams.h"
#include "game/play/PlayGlobals.h"
#include "game/play/RecordGame.h"
#include "game/play/WordArea.h"
#include "game/play/WordLists.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/ByteOrder.h"
#include "libs/core/Random.h"
#include "libs/core/SafeWrite.h"

namespace {
constexpr int kRecordings = 24;
constexpr int kRounds = 5;
constexpr int kLongestWord = 8;
// From the last word to the round's end: the last pieces' meter fills and
// fades and the complete picture's fade and flash.
constexpr DWORD kCompletionDelay = 9000;
// Saved 2026-01-01 00:00 UTC (100 ns since 1601), so that the bytes never change.
constexpr uint64_t kSavedAt = 134116128000000000ull;
constexpr size_t kSavedAtOffset = 72;

// How one simulated racer plays.
struct Racer {
    const char* name;
    double skill;     // 0..1: the share of the words of a row the racer ever sees
    int thinkMs;      // time to spot a 3-letter word
    int typingLpm;    // letters per minute while typing
};

// Invented names; speeds from a slow, careful player to a quick expert.
const Racer kRacers[kRecordings] = {
    {"Marlowe Quince", 0.62, 2600, 190},   {"Tibby Ashgrove", 0.55, 3300, 160}, {"Corvin Dale", 0.80, 1700, 260},
    {"Hettie Brambleworth", 0.45, 4200, 130}, {"Juno Pellmoor", 0.70, 2200, 220}, {"Oswin Tarrant", 0.58, 3000, 175},
    {"Linnet Farrow", 0.88, 1400, 300},    {"Bram Hollis", 0.50, 3800, 140},     {"Petra Vane", 0.75, 1900, 240},
    {"Quill Meadowes", 0.66, 2500, 200},  {"Sable Norwick", 0.42, 4600, 120},   {"Ivo Renshaw", 0.84, 1600, 280},
    {"Wren Castellane", 0.60, 2900, 185}, {"Dorian Pike", 0.52, 3500, 150},     {"Elsa Thornbury", 0.78, 1800, 250},
    {"Fitz Garroway", 0.68, 2400, 210},   {"Mab Oakenshaw", 0.47, 4000, 135},   {"Rollo Fenwick", 0.72, 2100, 230},
    {"Tamsin Lark", 0.90, 1300, 320},     {"Gideon Crewe", 0.56, 3200, 165},    {"Posy Whitlow", 0.64, 2700, 195},
    {"Barnaby Sloane", 0.49, 3900, 145},  {"Ottilie Marsh", 0.82, 1500, 270},   {"Cass Underhill", 0.74, 2000, 235},
};

// The chance of spotting a word of each length (3 to 8) for a racer of skill 1.
constexpr double kSpotChance[kLongestWord + 1] = {0, 0, 0, 0.55, 0.85, 0.75, 0.55, 0.35, 0.2};

struct Entry {
    DWORD time;
    std::string word;
    int pieces;
};

struct Round {
    std::string letters;
    std::vector<std::string> words;  // every word the row spells
    std::vector<Entry> entries;
    DWORD time = 0;
};

// Every dictionary word of 3 to 8 letters that the row spells.
std::vector<std::string> WordsOfRow(const std::string& letters)
{
    CWordTree found;
    found.Init(nullptr, nullptr, true, false, true);
    g_Dictionary.Search(letters.c_str(), 3, kLongestWord, nullptr, &found);
    std::vector<std::string> words;
    CWordTreeIterator it;
    it.Init(&found);
    for (const char* word = it.First(); word; word = it.Next())
        words.emplace_back(word);
    return words;
}

double Uniform(CRandom& random) { return random.Next() / 32768.0; }

// The racer's words in the order spotted: shorter ones come to mind a little sooner.
std::vector<std::string> SpottingOrder(const Racer& racer, const std::vector<std::string>& words, CRandom& random)
{
    std::vector<std::pair<double, std::string>> seen, missed;
    for (const std::string& word : words) {
        const double key = 0.3 * word.size() + 6.0 * Uniform(random);
        if (Uniform(random) < racer.skill * kSpotChance[word.size()])
            seen.emplace_back(key, word);
        else
            missed.emplace_back(key + 100.0, word);  // found only late, if ever
    }
    seen.insert(seen.end(), missed.begin(), missed.end());
    std::sort(seen.begin(), seen.end());
    std::vector<std::string> order;
    for (auto& [key, word] : seen)
        order.push_back(word);
    return order;
}

// Plays one round: words until the 36th piece; false when the row runs out first.
bool PlayRound(const Racer& racer, Round& round, uint32_t seed)
{
    CRandom random(seed);
    const std::vector<std::string> order = SpottingOrder(racer, round.words, random);
    const int pieces = g_LevelParams.m_nPuzzleSize * g_LevelParams.m_nPuzzleSize2;
    const int meterMax = g_LevelParams.m_nMeterMax;
    round.entries.clear();
    double clock = 0;
    int meter = 0, won = 0;
    for (const std::string& word : order) {
        const double think = racer.thinkMs * (1.0 + 0.35 * (word.size() - 3)) * (0.5 + Uniform(random));
        const double typing = word.size() * 60000.0 / racer.typingLpm + 250.0;  // and Enter
        clock += think + typing;
        meter += CWordArea::GetLengthScore(word.c_str());
        const int gained = meter / meterMax;
        meter %= meterMax;
        round.entries.push_back({static_cast<DWORD>(clock), word, gained});
        won += gained;
        if (won >= pieces) {
            round.time = round.entries.back().time + kCompletionDelay;
            return true;
        }

    }
    return false;
}

DWORD LastWordTime(const Round& round) { return round.entries.empty() ? 0 : round.entries.back().time; }

int RoundLpm(const Round& round)
{
    int letters = 0;
    for (const Entry& e : round.entries)
        letters += static_cast<int>(e.word.size());
    return LettersPerMinute(letters, LastWordTime(round));
}

// The racing rows of five rounds, dealt as the play screen deals them.
bool DealRows(uint32_t seed, std::vector<Round>& rounds)
{
    GameSrand(seed);
    rounds.assign(kRounds, Round());
    for (int r = 0; r < kRounds; ++r) {
        g_nLevel = r + 1;
        g_LevelParams.SetLevel(g_nLevel);
        g_LetterSupply.Reset();
        char word[CLetterSupply::kWordSize] = {};
        char row[CLetterSupply::kWordSize] = {};
        if (!g_LetterSupply.PickPuzzleWord(g_LevelParams.m_nLetters, word) || !g_LetterSupply.Scramble(word, row))
            return false;
        rounds[r].letters = row;
        rounds[r].words = WordsOfRow(row);
    }
    return true;
}

int AverageLpm(const std::vector<Round>& rounds)
{
    int sum = 0;
    for (const Round& round : rounds)
        sum += RoundLpm(round);
    return sum / static_cast<int>(rounds.size());
}

// The rounds with the racer's pace stretched by scale.
std::vector<Round> Paced(const std::vector<Round>& rounds, double scale)
{
    std::vector<Round> paced = rounds;
    for (Round& round : paced)
        for (Entry& e : round.entries)
            e.time = static_cast<DWORD>(e.time * scale);
    return paced;
}

// Recording 1's known figures.
constexpr int kTunedWords[kRounds] = {17, 15, 16, 18, 13};
constexpr int kTunedLpm = 63;
constexpr DWORD kTunedRoundTime = 78803;

// The racer's pace that gives the known letters per minute, then the
// completion time that gives the known average round, to the millisecond.
bool FitPace(std::vector<Round>& rounds)
{
    // Letters per minute fall as the pace slows: halve the range of scales.
    double fast = 0.05, slow = 20.0;
    std::vector<Round> paced = Paced(rounds, (fast + slow) / 2);
    for (int step = 0; step < 60 && AverageLpm(paced) != kTunedLpm; ++step) {
        if (AverageLpm(paced) > kTunedLpm)
            fast = (fast + slow) / 2;
        else
            slow = (fast + slow) / 2;
        paced = Paced(rounds, (fast + slow) / 2);
    }
    if (AverageLpm(paced) != kTunedLpm)
        return false;
    DWORD words = 0;
    for (const Round& round : paced)
        words += LastWordTime(round);
    const DWORD total = kTunedRoundTime * kRounds;
    if (words + kRounds * 1000 > total)
        return false;  // the figures would need less than a second to finish a picture
    const DWORD delay = (total - words) / kRounds;
    for (Round& round : paced)
        round.time = LastWordTime(round) + delay;
    paced.back().time += total - words - delay * kRounds;
    rounds = paced;
    return true;
}

// Finds, round by round, the racer's plays with the known numbers of words,
// and the pace and completion time that give the known figures.
bool PlayTuned(const Racer& racer, std::vector<Round>& rounds)
{
    for (uint32_t attempt = 0; attempt < 500; ++attempt) {
        bool matched = true;
        for (int r = 0; r < kRounds && matched; ++r) {
            matched = false;
            const uint32_t first = attempt * 7919 + static_cast<uint32_t>(r) * 104729 + 1;
            for (uint32_t seed = first; !matched && seed < first + 4000; ++seed)
                matched = PlayRound(racer, rounds[r], seed) &&
                          static_cast<int>(rounds[r].entries.size()) == kTunedWords[r];
        }
        if (matched && FitPace(rounds))
            return true;
    }
    return false;
}

bool PlayFree(const Racer& racer, std::vector<Round>& rounds, uint32_t seed)
{
    for (int r = 0; r < kRounds; ++r)
        if (!PlayRound(racer, rounds[r], seed * 31 + static_cast<uint32_t>(r)))
            return false;
    return true;
}

bool WriteRecording(const std::string& folder, int number, const Racer& racer, const std::vector<Round>& rounds)
{
    CRecordGame record;
    record.New(racer.name);
    for (const Round& round : rounds) {
        CRecordRound* saved = record.AddRound(round.letters.c_str(), g_LevelParams.m_nPuzzleSize,
                                              g_LevelParams.m_nPuzzleSize2, g_LevelParams.m_nMeterMax);
        if (!saved)
            return false;
        int letters = 0;
        for (const Entry& e : round.entries) {
            saved->AddEntry(e.time, e.word.c_str(), e.pieces);
            letters += static_cast<int>(e.word.size());
        }
        saved->m_nTime = round.time;
        saved->m_fAvgWordLength = static_cast<float>(letters) / static_cast<float>(round.entries.size());
        saved->m_nLpm = static_cast<uint32_t>(RoundLpm(round));
    }
    size_t size = 0;
    const BYTE* image = record.SaveToMemory(&size);
    if (!image || size <= kSavedAtOffset + 8)
        return false;
    std::vector<BYTE> bytes(image, image + size);
    WriteLe32(bytes.data() + kSavedAtOffset, static_cast<uint32_t>(kSavedAt));
    WriteLe32(bytes.data() + kSavedAtOffset + 4, static_cast<uint32_t>(kSavedAt >> 32));
    const std::string path = folder + "/Local" + std::to_string(number) + ".rec";
    return SafeWriteFile(path, bytes.data(), bytes.size());
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <wordtree.zwt> <output folder>\n", argv[0]);
        return 2;
    }
    g_Dictionary.Init(nullptr, nullptr, true, false, true);
    g_UsedPuzzleWords.Init(nullptr, nullptr, false, false, true);
    if (g_Dictionary.LoadFromFile(argv[1]) <= 0) {
        std::fprintf(stderr, "cannot read the dictionary %s\n", argv[1]);
        return 1;
    }
    g_nGameMode = GM_RACING;
    for (int i = 0; i < kRecordings; ++i) {
        const Racer& racer = kRacers[i];
        std::vector<Round> rounds;
        const uint32_t seed = 5000 + static_cast<uint32_t>(i);
        const bool played = DealRows(seed, rounds) && (i == 0 ? PlayTuned(racer, rounds) : PlayFree(racer, rounds, seed));
        if (!played) {
            std::fprintf(stderr, "recording %d (%s) could not be played\n", i + 1, racer.name);
            return 1;
        }
        std::printf("Local%d %s:", i + 1, racer.name);
        for (const Round& round : rounds)
            std::printf(" %zu words in %u ms,", round.entries.size(), static_cast<unsigned>(round.time));
        std::printf(" %d letters per minute\n", AverageLpm(rounds));
        if (!WriteRecording(argv[2], i + 1, racer, rounds)) {
            std::fprintf(stderr, "cannot write recording %d into %s\n", i + 1, argv[2]);
            return 1;
        }
    }
    return 0;
}
