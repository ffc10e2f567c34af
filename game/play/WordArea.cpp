// The word area's word: tiles taken from the letter row and given back, the
// counts over its tiles, the points by length and the save block.
#include "game/play/WordArea.h"

#include <algorithm>
#include <cstring>

#include "game/play/LetterGrid.h"
#include "game/play/SaveStream.h"
#include "game/play/SoundCues.h"
#include "game/play/WordLists.h"
#include "game/shell/GameGlobals.h"

// Holds the word being built as an ordered list of tile ids, while the tiles themselves stay in
// g_LetterGrid and are looked up by id whenever needed. Adding and removing keep the list and the
// tiles' in-word marks in step, and both ask for a redraw. The spelled word, the power-up counts
// and the multiplier are worked out from the list on each call, not stored. Init must come before
// the area is filled, since it resets everything. Save and Load carry the state through a stream
// in one fixed order.
CWordArea g_WordArea;

namespace {
constexpr int kShortestWord = 3;
// Indexed by length minus 3: the first entry is for three letters, the last for twelve.
constexpr int kLengthPoints[] = {300, 450, 750, 1200, 1850, 2500, 3500, 5000, 7500, 15000};
// 3 + 10 - 1 = 12; it follows the table when entries are added or taken away.
constexpr int kLongestScored = kShortestWord + static_cast<int>(std::size(kLengthPoints)) - 1;
}  // namespace

bool CWordArea::Init(int maxLetters, int x, int y)
{
    // Tested before the reset, so a refused size leaves the current word untouched.
    if (maxLetters > kMaxLetters)
        return false;
    Reset();
    m_nMaxLetters = maxLetters;
    m_nX = x;
    m_nY = y;
    m_bInitialized = true;
    return true;
}

// Clears only the area's own fields. Tiles marked as in the word keep their mark; Clear(true) is
// what gives them back.
void CWordArea::Reset() { *this = CWordArea(); }

// Walks from the first tile because a missing one ends the word there: with ids 4, 7, 9 and tile 7
// gone, index 0 gives a tile, while 1 and 2 give null. Loops over the word can thus stop at the
// first null.
CLetterTile* CWordArea::WordTile(int index) const
{
    for (int i = 0; i <= index && i < m_nLetterCount; ++i) {
        CLetterTile* tile = g_LetterGrid.FindTileById(m_nTileIds[i]);
        if (!tile)
            return nullptr;
        if (i == index)
            return tile;
    }
    return nullptr;
}

void CWordArea::GetWord(char* out) const
{
    if (!out)
        return;
    int length = 0;
    // At most 20 letters are written before the terminator, which is why out needs 21 bytes.
    for (const CLetterTile* tile = WordTile(0); tile; tile = WordTile(length))
        out[length++] = static_cast<char>(tile->m_nLetter);
    out[length] = '\0';
}

bool CWordArea::IsNewValidWord() const
{
    char word[kMaxLetters + 1];
    GetWord(word);
    return std::strlen(word) >= kShortestWord && g_Dictionary.IsWord(word) && !g_FoundWords.IsWord(word);
}

bool CWordArea::HoldsTile(uint32_t id) const
{
    return std::find(m_nTileIds, m_nTileIds + m_nLetterCount, id) != m_nTileIds + m_nLetterCount;
}

bool CWordArea::AddTile(CLetterTile* tile, bool mark, bool cue)
{
    // A tile stands in the word once: a second copy would spell a letter the row holds once.
    if (!tile || !tile->m_bUsed || m_nLetterCount >= kMaxLetters || HoldsTile(tile->m_nId))
        return false;
    m_nTileIds[m_nLetterCount++] = tile->m_nId;
    ++m_nLettersAdded;
    if (mark)
        tile->m_nInWord = 1;
    if (cue)
        PlayAddLetterSound();
    // At least 1, so a clock reading of 0 cannot look like the cleared value of the hide time.
    if (m_bHideAtNextLetter)
        m_nHideTime = std::max<DWORD>(g_nGameTime, 1);
    m_bRedraw = true;
    return true;
}

bool CWordArea::AddTypedLetter(int letter)
{
    int index = 0;
    // The plain search runs only when no power-up tile has the letter; AddTile then makes the
    // final checks on the tile found.
    if (!g_LetterGrid.FindPowerupTile(letter, false, &index) && !g_LetterGrid.FindTile(letter, false, false, &index))
        return false;
    return AddTile(g_LetterGrid.GetTile(index), true, true);
}

bool CWordArea::RemoveLastTile(bool unmark, bool cue)
{
    if (m_nLetterCount <= 0)
        return false;
    // The count drops before the lookup result is known, so a tile gone from the row still leaves
    // the word.
    CLetterTile* tile = g_LetterGrid.FindTileById(m_nTileIds[--m_nLetterCount]);
    m_nTileIds[m_nLetterCount] = 0;
    m_bRedraw = true;
    if (!tile)
        return false;
    if (unmark)
        tile->m_nInWord = 0;
    if (cue)
        PlayRemoveLetterSound();
    return true;
}

void CWordArea::Clear(bool unmark)
{
    // Ends even when tiles are gone, because RemoveLastTile shortens the word whenever it is not
    // empty.
    while (m_nLetterCount > 0)
        RemoveLastTile(unmark, false);
}

void CWordArea::SpellWord(const char* word)
{
    for (int i = 0; word && word[i]; ++i) {
        int index = 0;
        // A letter with no free tile is skipped, so the word can come out shorter. Marking each
        // added tile keeps a repeated letter from finding the same tile again.
        if (g_LetterGrid.FindTile(static_cast<unsigned char>(word[i]), false, false, &index))
            AddTile(g_LetterGrid.GetTile(index), true, i == 0);
    }
}

bool CWordArea::RecallLastWord()
{
    if (!m_szLastWord[0])
        return false;
    // The current tiles must be given back first, or the last word could not use them.
    Clear(true);
    SpellWord(m_szLastWord);
    return true;
}

int CWordArea::GetLengthScore(const char* word)
{
    // Reads no more than 13 characters, enough to tell that a word is past the table.
    const int length = word ? static_cast<int>(strnlen(word, kLongestScored + 1)) : 0;
    if (length < kShortestWord)
        return 0;
    // Five letters give index 2 and 750 points; twelve or more give 15000.
    return kLengthPoints[std::min(length, kLongestScored) - kShortestWord];
}

int CWordArea::CountWordKind(int kind) const
{
    int count = 0;
    for (int i = 0; const CLetterTile* tile = WordTile(i); ++i)
        count += tile->m_nPowerup == static_cast<uint32_t>(kind) ? 1 : 0;
    return count;
}

int CWordArea::GetMultiplier() const
{
    int multiplier = 1;
    // Factors multiply: two doubles and a triple give 2 * 2 * 3 = 12.
    for (int i = 0; const CLetterTile* tile = WordTile(i); ++i)
        multiplier *= tile->m_nPowerup == POWERUP_DOUBLE ? 2 : tile->m_nPowerup == POWERUP_TRIPLE ? 3 : 1;
    return multiplier;
}

int CWordArea::CountExtraTurns() const
{
    // One tile of each kind gives 1 + 2 + 3 = 6 extra turns.
    return CountWordKind(POWERUP_EXTRATURN) + 2 * CountWordKind(POWERUP_2EXTRATURNS) +
           3 * CountWordKind(POWERUP_3EXTRATURNS);
}

int CWordArea::CountExtraLetters() const { return CountWordKind(POWERUP_EXTRALETTER); }
int CWordArea::CountFreeWords() const { return CountWordKind(POWERUP_FREEHINT); }
int CWordArea::CountBlockerFreezes() const { return CountWordKind(POWERUP_BLOCKERFREEZE); }

// Load reads the same fields in the same order, so a change here needs the same change there.
bool CWordArea::Save(CSaveWriter& out) const
{
    for (bool flag : {m_bInitialized, m_bRedraw, m_bHideAtNextWord, m_bHideAtNextLetter, m_bFirstExtraLetter,
                      m_bSecondExtraLetter})
        out.PutFlag(flag);
    for (int value : {m_nMaxLetters, m_nX, m_nY, m_nLetterCount, m_nWordsAccepted, m_nLettersAdded, m_nLongestWord})
        out.PutInt(value);
    for (DWORD time : {m_nLevelClock, m_nTimeSinceLastWord, m_nFadeIn, m_nFadeOut, m_nShowTime, m_nHideTime})
        out.Put32(time);
    // Unused slots are written too, so the block has the same number of ids for any word length.
    for (uint32_t id : m_nTileIds)
        out.Put32(id);
    out.PutText(m_szMessage, kMessageSize);
    out.PutText(m_szLastWord, kLastWordSize);
    return out.Ok();
}

bool CWordArea::Load(CSaveReader& in)
{
    // Everything is read into a temporary area and copied over only after the checks, so a failed
    // load changes nothing here.
    CWordArea read;
    for (bool* flag : {&read.m_bInitialized, &read.m_bRedraw, &read.m_bHideAtNextWord, &read.m_bHideAtNextLetter,
                       &read.m_bFirstExtraLetter, &read.m_bSecondExtraLetter})
        *flag = in.GetFlag();
    for (int* value : {&read.m_nMaxLetters, &read.m_nX, &read.m_nY, &read.m_nLetterCount, &read.m_nWordsAccepted,
                       &read.m_nLettersAdded, &read.m_nLongestWord})
        *value = in.GetInt();
    for (DWORD* time : {&read.m_nLevelClock, &read.m_nTimeSinceLastWord, &read.m_nFadeIn, &read.m_nFadeOut,
                        &read.m_nShowTime, &read.m_nHideTime})
        *time = in.Get32();
    for (uint32_t& id : read.m_nTileIds)
        id = in.Get32();
    in.GetText(read.m_szMessage, kMessageSize, kMessageSize);
    in.GetText(read.m_szLastWord, kLastWordSize, kLastWordSize);
    if (!in.Ok())
        return false;
    const auto inRange = [](int value) { return value >= 0 && value <= kMaxLetters; };
    // The letter count must fit the id array, since later lookups index by it.
    if (!inRange(read.m_nMaxLetters) || !inRange(read.m_nLetterCount) || read.m_nWordsAccepted < 0 ||
        read.m_nLettersAdded < 0 || !inRange(read.m_nLongestWord)) {
        in.Fail();
        return false;
    }
    *this = read;
    // Set whatever flag was saved, so the loaded word gets drawn.
    m_bRedraw = true;
    return true;
}
