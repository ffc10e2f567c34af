// The letter supply: weighted letter draws, the choice of each level's
// puzzle word among the letter sets not dealt yet, the scramble that hides
// it, the fallback when the dictionary offers none, and the saved block.
#include "game/play/LetterSupply.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "game/play/SaveStream.h"
#include "game/play/WordListPanel.h"
#include "game/play/WordLists.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/RandomRange.h"
#include "libs/core/ShuffleBag.h"

// Supplies the letters and hidden words of a level from one shared object. Reset sets the weights
// behind PickWeightedLetter, which feeds new tiles and long fallback words. PickWord filters
// random dictionary words and notes their sorted letters in g_UsedPuzzleWords, which both
// puzzle-word choices share. The main mode's pick and the fallback also keep their word in
// m_szWord, and one of them, or Load, has to run before BuildWordList. Save and Load carry the
// tables and the kept word, but not the used letter sets.
CLetterSupply g_LetterSupply;

namespace {
// Draw entries for A to Z, 307 in all: Z comes up once in 307 draws, Q and X never.
constexpr int kStartWeights[26] = {14, 14, 14, 14, 14, 14, 14, 14, 14, 2,  11, 15, 14,
                                   15, 14, 14, 0,  15, 15, 15, 14, 11, 12, 0,  13, 1};
constexpr const char* kDoubleFlagLetters = "BDEGLMNPRST";
constexpr int kMaxDrawEntries = 32;  // one letter's share of the draw table
constexpr int kNewLetterTries = 50;
constexpr int kNewLetterGain = 25;
constexpr int kPuzzleTries = 2000;
constexpr int kForgetUsedAt = 500;  // tries left when every letter set may come again
constexpr int kScrambleTries = 250;
constexpr int kMaxScrambleLength = 60;
constexpr int kShortestFormable = 3;
constexpr int kLongestFormable = 12;
constexpr const char* kNeverInPuzzles = "ZQX";
constexpr const char* kFallbackWord = "RESTLANG";
constexpr int kWordListX = 658;
constexpr int kWordListY = 300;

bool IsLetter(int c) { return c >= 'A' && c <= 'Z'; }

// strchr also finds the terminator, so without the c > 0 test a code of 0 would count as held.
bool HoldsLetter(const char* letters, int c) { return letters && c > 0 && std::strchr(letters, c) != nullptr; }

// Minimum counts of formable words a duel or racing puzzle word must give.
struct PuzzleRule {
    int total;
    int atLength[9];  // index 3..8
};

// A six-letter word must spell at least 30 words, among them 12 of three letters, 7 of four and
// one each of five and six. A 0 sets no minimum.
const PuzzleRule& RuleFor(int length)
{
    static const PuzzleRule kShort{30, {0, 0, 0, 12, 7, 1, 1, 0, 0}};
    static const PuzzleRule kSeven{50, {0, 0, 0, 15, 10, 5, 0, 1, 0}};
    static const PuzzleRule kLong{75, {0, 0, 0, 25, 25, 10, 4, 1, 1}};
    return length < 7 ? kShort : length == 7 ? kSeven : kLong;
}
}  // namespace

// Reset rewrites only A to Z, so it relies on the zeros set here to keep other codes out of the
// draw.
void CLetterSupply::Clear()
{
    std::memset(m_nFlags, 0, sizeof m_nFlags);
    std::memset(m_nReserved1, 0, sizeof m_nReserved1);
    std::memset(m_nWeights, 0, sizeof m_nWeights);
    std::memset(m_nReserved2, 0, sizeof m_nReserved2);
    std::memset(m_szWord, 0, sizeof m_szWord);
    for (int c = 'A'; c <= 'Z'; ++c)
        m_nFlags[c] = m_nWeights[c] = 1;
}

bool CLetterSupply::Reset()
{
    for (int c = 'A'; c <= 'Z'; ++c) {
        m_nFlags[c] = std::strchr(kDoubleFlagLetters, c) ? 2 : 1;
        m_nWeights[c] = kStartWeights[c - 'A'];
    }
    return true;
}

// The flag only opens or closes a code: 2 gives no more entries than 1. A weight of 40 counts as
// 32.
int CLetterSupply::DrawShare(int c) const
{
    return m_nFlags[c] != 0 && m_nWeights[c] >= 1 ? std::min(m_nWeights[c], kMaxDrawEntries) : 0;
}

// Walks the codes as if their entries lay end to end. With the Reset weights a draw of 14 falls to
// 0 at A, which is not below 0, then to -14 at B, so B is returned.
int CLetterSupply::PickWeightedLetter() const
{
    int entries = 0;
    for (int c = 0; c < kTableSize; ++c)
        entries += DrawShare(c);
    if (entries == 0)
        return 0;
    int draw = RandomRange(0, entries - 1);
    for (int c = 0; c < kTableSize; ++c) {
        draw -= DrawShare(c);
        if (draw < 0)
            return c;
    }
    return 0;
}

// Prefers a letter that opens up many words: if the row spells 40, the new count must reach 65.
// Failing that it takes a letter the row lacks, and at last a plain draw, which may repeat one or
// be 0.
int CLetterSupply::PickNewLetter(const char* rowLetters) const
{
    char row[kWordSize] = {};
    // At most 62 characters are copied, which leaves room for the trial letter and the terminator.
    if (rowLetters)
        std::strncpy(row, rowLetters, kWordSize - 2);
    const int length = static_cast<int>(std::strlen(row));
    const int before = g_Dictionary.Search(row, kShortestFormable, length);
    for (int tries = 0; tries < kNewLetterTries; ++tries) {
        const int c = PickWeightedLetter();
        if (c == 0 || HoldsLetter(row, c))
            continue;
        row[length] = static_cast<char>(c);
        const int after = g_Dictionary.Search(row, kShortestFormable, length + 1);
        row[length] = 0;
        if (after - before >= kNewLetterGain)
            return c;
    }
    for (int tries = 0; tries < kNewLetterTries; ++tries) {
        const int c = PickWeightedLetter();
        if (c != 0 && !HoldsLetter(row, c))
            return c;
    }
    return PickWeightedLetter();
}

int CLetterSupply::CountFormableWords(const char* letters) const
{
    // Letters with no terminator in the first 64 bytes come out as length 64 and are turned away.
    const int length = letters ? static_cast<int>(strnlen(letters, kWordSize)) : 0;
    if (length < kShortestFormable || length >= kWordSize)
        return 0;
    return g_Dictionary.Search(letters, kShortestFormable, std::min(length, kLongestFormable));
}

// The count must come first, because GetCount reads the per-length results of that search. Letters
// too few to search give 0 and fail on the total, before older counts could be read.
bool CLetterSupply::SpellsEnoughWords(const char* word) const
{
    const int length = static_cast<int>(std::strlen(word));
    const PuzzleRule& rule = RuleFor(length);
    if (CountFormableWords(word) < rule.total)
        return false;
    for (int k = kShortestFormable; k <= 8; ++k)
        if (g_Dictionary.GetCount(k) < rule.atLength[k])
            return false;
    return true;
}

bool CLetterSupply::BuildsWordList(const char* word) const
{
    auto trial = std::make_unique<CWordListPanel>();
    return trial->Build(word, static_cast<int>(std::strlen(word)), 0, 0);
}

bool CLetterSupply::PickWord(int length, char* out, bool (CLetterSupply::*passes)(const char*) const)
{
    if (!out || length < kShortestFormable || length > kLongestFormable)
        return false;
    const int count = g_Dictionary.CountWordsOfLength(length, kNeverInPuzzles);
    if (count <= 0)
        return false;
    char word[CWordTree::kWordBufferSize];
    char key[CWordTree::kWordBufferSize];
    for (int left = kPuzzleTries; left > 0; --left) {
        // Reached after 1500 failed tries. The clearing covers every length and both puzzle-word
        // choices, not just this call.
        if (left == kForgetUsedAt)
            g_UsedPuzzleWords.Clear();
        if (!g_Dictionary.PickRandomWord(word, length, kNeverInPuzzles, count))
            continue;
        for (char* c = word; *c; ++c)
            *c = static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c);
        // Sorting makes anagrams equal: LISTEN and SILENT both give EILNST, so one bars the other.
        // The costly mode test comes last.
        if (static_cast<int>(std::strlen(word)) != length || !SortLetters(word, key, sizeof key) ||
            g_UsedPuzzleWords.IsWord(key) || !(this->*passes)(word))
            continue;
        // Noted only on acceptance, so a word that fails one mode's test stays open to the
        // other's.
        g_UsedPuzzleWords.AddWord(key);
        std::memcpy(out, word, static_cast<size_t>(length) + 1);
        return true;
    }
    return false;
}

bool CLetterSupply::PickPuzzleWord(int length, char* out)
{
    return PickWord(length, out, &CLetterSupply::SpellsEnoughWords);
}

bool CLetterSupply::PickPuzzleWordForList(int length, char* out)
{
    if (!PickWord(length, out, &CLetterSupply::BuildsWordList))
        return false;
    std::memcpy(m_szWord, out, static_cast<size_t>(length) + 1);
    return true;
}

bool CLetterSupply::MakeFallbackWord(int length, char* out)
{
    if (!out || length < 1 || length > kLongestFormable)
        return false;
    const int fixed = static_cast<int>(std::strlen(kFallbackWord));
    for (int i = 0; i < length; ++i) {
        // Length 10 gives RESTLANG and two drawn letters. If the draws return 0, places 8 and 9
        // become R and E through i % fixed, so no terminator lands inside the word.
        int c = i < fixed ? kFallbackWord[i] : PickWeightedLetter();
        if (!IsLetter(c))
            c = kFallbackWord[i % fixed];
        out[i] = static_cast<char>(c);
    }
    out[length] = 0;
    std::memcpy(m_szWord, out, static_cast<size_t>(length) + 1);
    return true;
}

bool CLetterSupply::BuildWordList()
{
    return g_WordListPanel.Build(m_szWord, static_cast<int>(std::strlen(m_szWord)), kWordListX, kWordListY);
}

// For 7 letters the loops test four runs of 4, three of 5 and two of 6. Three-letter words inside
// a longer row are let through.
bool CLetterSupply::ShowsAWord(const char* letters, int length)
{
    if (g_Dictionary.IsWord(letters))
        return true;
    if (length <= 4)
        return false;
    char run[kMaxScrambleLength + 1];
    for (int runLength = 4; runLength < length; ++runLength)
        for (int start = 0; start + runLength <= length; ++start) {
            std::memcpy(run, letters + start, static_cast<size_t>(runLength));
            run[runLength] = 0;
            if (g_Dictionary.IsWord(run))
                return true;
        }
    return false;
}

bool CLetterSupply::Scramble(const char* word, char* out) const
{
    const size_t size = word ? strnlen(word, kMaxScrambleLength + 1) : 0;
    if (!out || size < 1 || size > static_cast<size_t>(kMaxScrambleLength))
        return false;
    const int length = static_cast<int>(size);
    // The plain word is the result for one or two letters, and also when all 250 shuffles show a
    // word; both return true. The buffers must not overlap.
    std::memcpy(out, word, size + 1);
    if (length <= 2)
        return true;
    char candidate[kMaxScrambleLength + 1];
    for (int tries = 0; tries < kScrambleTries; ++tries) {
        CShuffleBag positions;
        positions.Init(0, length - 1);
        for (int i = 0; i < length; ++i)
            candidate[i] = word[positions.Draw(0, false)];
        candidate[length] = 0;
        if (!ShowsAWord(candidate, length)) {
            std::memcpy(out, candidate, size + 1);
            return true;
        }
    }
    return true;
}

// The block is 4 bytes, four tables of 512 four-byte integers and the 64-byte word: 4 + 8192 + 64
// = 8260, or kSaveSize. Load must read in the same order.
bool CLetterSupply::Save(CSaveWriter& out) const
{
    out.Put32(0);
    for (const int* table : {m_nFlags, m_nReserved1, m_nWeights, m_nReserved2})
        for (int i = 0; i < kTableSize; ++i)
            out.PutInt(table[i]);
    out.PutBytes(m_szWord, sizeof m_szWord);
    return out.Ok();
}

bool CLetterSupply::Load(CSaveReader& in)
{
    auto loaded = std::make_unique<CLetterSupply>();
    in.Get32();
    for (int* table : {loaded->m_nFlags, loaded->m_nReserved1, loaded->m_nWeights, loaded->m_nReserved2})
        for (int i = 0; i < kTableSize; ++i)
            table[i] = in.GetInt();
    // The check below tests the last byte for zero before it calls strlen, which therefore stays
    // inside the buffer. An empty word passes.
    in.GetBytes(loaded->m_szWord, sizeof loaded->m_szWord);
    // Only letters may be drawn for tiles, and the puzzle word is a word of letters.
    bool sane = in.Ok() && loaded->m_szWord[kWordSize - 1] == 0 &&
                std::all_of(loaded->m_szWord, loaded->m_szWord + std::strlen(loaded->m_szWord),
                            [](char c) { return IsLetter(c); });
    // Tests the share, not the weight: a non-letter may carry a weight while its flag is 0.
    for (int c = 0; c < kTableSize && sane; ++c)
        sane = IsLetter(c) || loaded->DrawShare(c) == 0;
    if (!sane) {
        in.Fail();
        return false;
    }
    *this = *loaded;
    return true;
}
