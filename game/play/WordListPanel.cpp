// The main mode's target-word panel: which letter sets make a fair level,
// the words' meter values, hints, the round-end reveal, the two-column
// layout and the small tiles, and the fade of a newly hinted letter's cover.
#include "game/play/WordListPanel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/play/LevelParams.h"
#include "game/play/Meter.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SaveStream.h"
#include "game/play/SoundCues.h"
#include "game/play/WordLists.h"
#include "game/shell/ShellUtil.h"
#include "libs/core/EngineCore.h"
#include "libs/core/RandomRange.h"
#include "libs/core/ShuffleBag.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"

// Keeps the words that can be made from a level's letters, in groups indexed by word length, and
// draws them as rows of small tiles. Build collects and checks the words, gives them meter values
// and leaves the panel empty if the letters make no fair level. MarkFound, RevealHintLetters and
// Update then change single words and redraw them where DrawWord last put them. A panel placed
// below 1 in x or y is temporary: it can test letters but has no values, hints or drawing. Save
// and Load carry the whole state.
CWordListPanel g_WordListPanel;

namespace {
constexpr int kShortest = 3;
// Groups are indexed by word length, so the last index is the longest word a panel can list.
constexpr int kLongest = CWordListPanel::kGroups - 1;
constexpr int kMinWords = 22;
constexpr int kMaxWords = 36;
constexpr int kMaxShortWords = 12;  // of three and of four letters each
constexpr int kMaxHeight = 584;
// Level one accepts only a shorter list than later levels, which rules out some letter sets there.
constexpr int kMaxHeightLevelOne = 464;
constexpr int kRowHeight = 24;
constexpr int kGroupPad = 10;
constexpr int kSeparatorGap = 12;
constexpr int kColumnGap = 89;
constexpr int kTilePitch = 18;
constexpr int kMaxCoordinate = 100000;

constexpr const char* kLayoutSet = "GAME_LAYOUTS_TAV";
constexpr int kSeparatorFrame = 2;
constexpr int kPaneFrame = 4;
constexpr const char* kFoundTiles = "GAME_LETTERTILES_TAVELORE";
constexpr const char* kOpenTiles = "GAME_LETTERTILES_TAVELORERED";
constexpr const char* kHintTiles = "GAME_LETTERTILES_TAVELOREBLUE";
constexpr int kBlankTile = 0;

constexpr uint32_t kHintSpriteId = 1701;
constexpr int kHintSpriteDepth = 10;

// RevealHintLetters turns a hidden letter into a new hint, and DrawWord turns that into a plain
// hint once it has drawn it. The values are written to saved games, and Load takes LETTER_HINTED
// as the highest.
enum ERevealed : uint32_t { LETTER_HIDDEN = 0, LETTER_NEW_HINT = 1, LETTER_HINTED = 2 };
enum EHintLogicParam { PARAM_FADE_START, PARAM_FADE_END };
constexpr int kHintLogicRunning = 1;

// Only words of three and four letters are short enough to stand side by side.
bool UsesTwoColumns(int length, int count) { return length < 5 && count >= 5; }

// Seven words of four letters take 4 rows, 96 high; seven of five letters take 7 rows, 168 high.
// An odd count rounds up.
int GroupHeight(int length, int count)
{
    return (UsesTwoColumns(length, count) ? (count + 1) / 2 : count) * kRowHeight;
}

// Single-column groups of short words move right so that the words sit centred.
int ColumnShift(int length) { return length >= 3 && length <= 7 ? 48 - (length - 3) * 8 : 0; }

CImageSet* FindSet(const char* name)
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    return sets ? sets->FindSet(name) : nullptr;
}

// Places nothing when the set or the frame is missing, so callers need not check frames
// themselves.
void PlaceFrame(const char* setName, int frame, int x, int y)
{
    CImageSet* set = FindSet(setName);
    CObjectMgr* objects = GetObjectMgr(g_EngineCore);
    if (set && objects && frame >= set->GetFirstFrame() && frame <= set->GetLastFrame() && set->GetImage(frame))
        objects->CreateImageObjectFromSet(x, y, set, frame, false);
}

int RevealedCount(const CTargetWord& word, int length)
{
    int count = 0;
    for (int i = 0; i < length; ++i)
        count += word.m_nRevealed[i] != LETTER_HIDDEN;
    return count;
}

// An open word with more than its last letter hidden: a hint may give it one
// (the last hidden letter is never given away).
bool TakesHintLetter(const CTargetWord& word, int length)
{
    // A five-letter word takes hints while fewer than 4 letters are revealed, so at least one
    // stays hidden.
    return !word.m_nFound && RevealedCount(word, length) < length - 1;
}

bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

void CWordListPanel::Clear() { *this = CWordListPanel(); }

// Build still collects and checks the words for such a panel, which lets letters be tested without
// a place on the screen.
bool CWordListPanel::IsTemporary() const { return m_nX < 1 || m_nY < 1; }

// Returns false and leaves the panel empty when the letters are refused. The count and the text
// length are checked before the copy, which keeps it within both buffers.
bool CWordListPanel::Build(const char* letters, int count, int x, int y)
{
    Clear();
    if (!letters || count < kShortest || count > kGroups || std::strlen(letters) < static_cast<size_t>(count))
        return false;
    m_nX = x;
    m_nY = y;
    char rowLetters[kGroups + 1] = {};
    std::memcpy(rowLetters, letters, static_cast<size_t>(count));

    CWordTree collected;
    if (!collected.Init(nullptr, nullptr, true, false, true))
        return false;
    // No found-word list is passed, so every word the letters make is collected. The search must
    // come before PassesLengthLimits, which reads the dictionary's counts per length from it.
    const int found = g_Dictionary.Search(rowLetters, kShortest, count, nullptr, &collected);
    if (found < kMinWords || found > kMaxWords || !PassesLengthLimits(count)) {
        Clear();
        return false;
    }
    CWordTreeIterator words;
    words.Init(&collected);
    for (const char* word = words.First(); word; word = words.Next())
        AddWord(word);
    // The height follows from the filled groups, so it can be tested only after the words are
    // added.
    if (GetHeight() > (g_nLevel == 1 ? kMaxHeightLevelOne : kMaxHeight)) {
        Clear();
        return false;
    }
    AssignValues();
    return true;
}

// Seven letters need at least one word of seven, four each of three and four letters, and two each
// of five and six. Too many short words are refused as well.
bool CWordListPanel::PassesLengthLimits(int count) const
{
    if (g_Dictionary.GetCount(count) < 1)
        return false;  // no word uses every letter
    for (int length = kShortest; length < count; ++length)
        if (g_Dictionary.GetCount(length) < (length < 5 ? 4 : 2))
            return false;
    return g_Dictionary.GetCount(3) <= kMaxShortWords && g_Dictionary.GetCount(4) <= kMaxShortWords;
}

void CWordListPanel::AssignValues()
{
    if (IsTemporary())
        return;
    // A level's percent of the listed letters fills the meter once per piece.
    const int letters = CountLetters();
    const int share = static_cast<int>(letters * (g_LevelParams.m_nPercent * 0.01));
    if (share <= 0)
        return;  // no words, or no share: no values rather than a division by zero
    const double pieces = static_cast<double>(g_LevelParams.m_nPuzzleSize) * g_LevelParams.m_nPuzzleSize;
    // With 120 letters at 50 percent, a puzzle size of 4 and a meter maximum of 1000, 16 * 1000 /
    // 60 rounds to 267 and becomes 268. The 1 added keeps rounding from falling short: 60 letters
    // then bring 16080 for the 16000 needed.
    const int base = static_cast<int>(g_PieceMeter.GetMax() * pieces / share + 0.5) + 1;
    SetValues(std::max(base, 1));
}

// Refuses a null word, a length outside the groups and a word for a full group. Words keep the
// order in which they are added.
bool CWordListPanel::AddWord(const char* word)
{
    const size_t length = word ? std::strlen(word) : 0;
    if (length < kShortest || length > kLongest)
        return false;
    CWordListGroup& group = m_Groups[length];
    if (group.m_nCount >= CWordListGroup::kMaxWords)
        return false;
    CTargetWord& target = group.m_Words[group.m_nCount++];
    target = CTargetWord();
    std::memcpy(target.m_szWord, word, length + 1);
    const int len = static_cast<int>(length);
    // 0 means that no word has been added yet, so the first word sets the shortest length whatever
    // it is.
    m_nShortest = m_nShortest == 0 ? len : std::min(m_nShortest, len);
    m_nLongest = std::max(m_nLongest, len);
    return true;
}

// A word is worth its length times the base, so all words of one group have the same value;
// GetWordValue relies on this. A base of 268 makes a three-letter word worth 804.
void CWordListPanel::SetValues(int base)
{
    for (int length = kShortest; length <= kLongest; ++length)
        for (int i = 0; i < m_Groups[length].m_nCount; ++i)
            m_Groups[length].m_Words[i].m_nValue = static_cast<uint32_t>(length * base);
}

// Compares exactly, case included. The length is written only when the word is found.
CTargetWord* CWordListPanel::Find(const char* word, int* length)
{
    const size_t size = word ? std::strlen(word) : 0;
    if (size < kShortest || size > kLongest)
        return nullptr;
    CWordListGroup& group = m_Groups[size];
    for (int i = 0; i < group.m_nCount; ++i)
        if (std::strcmp(group.m_Words[i].m_szWord, word) == 0) {
            *length = static_cast<int>(size);
            return &group.m_Words[i];
        }
    return nullptr;
}

// Returns false for a word not listed and then leaves the value untouched, so callers should set
// it beforehand.
bool CWordListPanel::MarkFound(const char* word, int how, bool redraw, int* value)
{
    int length = 0;
    CTargetWord* target = Find(word, &length);
    if (!target)
        return false;
    target->m_nFound = 1;
    target->m_nHow = static_cast<uint32_t>(how);
    // A position of 0, 0 means the word has not been drawn yet, so there is no place to redraw it.
    if (redraw && (target->m_nX != 0 || target->m_nY != 0))
        DrawWord(*target, length, static_cast<int>(target->m_nX), static_cast<int>(target->m_nY));
    if (value)
        *value = static_cast<int>(target->m_nValue);
    return true;
}

// Reads the group's first word, so any word of that length gets the value, listed or not. A length
// without listed words is worth 0.
int CWordListPanel::GetWordValue(const char* word) const
{
    const size_t length = word ? std::strlen(word) : 0;
    if (IsTemporary() || length < kShortest || length > kLongest || m_Groups[length].m_nCount == 0)
        return 0;
    return static_cast<int>(m_Groups[length].m_Words[0].m_nValue);
}

bool CWordListPanel::HasHintLetters() const
{
    if (IsTemporary())
        return false;
    for (int length = kShortest; length <= kLongest; ++length)
        for (int i = 0; i < m_Groups[length].m_nCount; ++i)
            if (TakesHintLetter(m_Groups[length].m_Words[i], length))
                return true;
    return false;
}

// Gives one letter to each open word that can still take one, and returns how many were given.
// Without redraw the letters stay new hints, so they get their fading cover at the next drawing.
int CWordListPanel::RevealHintLetters(bool redraw)
{
    if (IsTemporary())
        return 0;
    int revealed = 0;
    for (int length = kShortest; length <= kLongest; ++length)
        for (int i = 0; i < m_Groups[length].m_nCount; ++i) {
            CTargetWord& word = m_Groups[length].m_Words[i];
            if (!TakesHintLetter(word, length))
                continue;
            CShuffleBag positions;
            positions.Init(0, length - 1);
            // TakesHintLetter has made sure that at least two letters are hidden; the draws go on
            // until one of those comes up.
            for (int tries = 0; tries < length; ++tries) {
                const int at = positions.Draw(-1, false);
                if (at >= 0 && word.m_nRevealed[at] == LETTER_HIDDEN) {
                    word.m_nRevealed[at] = LETTER_NEW_HINT;
                    ++revealed;
                    break;
                }
            }
            if (redraw && (word.m_nX != 0 || word.m_nY != 0))
                DrawWord(word, length, static_cast<int>(word.m_nX), static_cast<int>(word.m_nY));
        }
    // One sound serves the whole batch, and none is played when nothing was revealed.
    if (revealed > 0)
        PlayHintLettersSound();
    return revealed;
}

// Only sets the timer; Update reveals the words one by one, the first at the start time.
void CWordListPanel::StartReveal(DWORD start, DWORD interval)
{
    if (IsTemporary())
        return;
    m_bRevealRunning = true;
    m_nNextReveal = start;
    m_nRevealInterval = interval;
}

// Goes through the groups from short to long, which is the order in which the words are revealed
// at the end.
CTargetWord* CWordListPanel::FirstOpenWord(int* length)
{
    for (int len = kShortest; len <= kLongest; ++len)
        for (int i = 0; i < m_Groups[len].m_nCount; ++i)
            if (!m_Groups[len].m_Words[i].m_nFound) {
                *length = len;
                return &m_Groups[len].m_Words[i];
            }
    return nullptr;
}

void CWordListPanel::Update()
{
    // The signed difference keeps the test right when the clock wraps round.
    if (!m_bRevealRunning || static_cast<int>(g_nGameTime - m_nNextReveal) < 0)
        return;
    int length = 0;
    CTargetWord* word = FirstOpenWord(&length);
    if (!word) {
        m_bRevealRunning = false;
        return;
    }
    word->m_nFound = 1;
    // Marks the word as not the player's: DrawWord gives it other tiles and CountFoundByPlayer
    // leaves it out.
    word->m_nHow = kRevealedAtEnd;
    DrawWord(*word, length, static_cast<int>(word->m_nX), static_cast<int>(word->m_nY));
    PlayRevealNotFoundWordSound();
    // Counted from now rather than from the planned time, so a slow frame delays the next word
    // instead of revealing several in a burst.
    m_nNextReveal = g_nGameTime + m_nRevealInterval;
}

// Must add up the same steps as Draw, or Build would test a wrong height. Twelve words of three
// letters and six of five take 154 each, and one separator makes it 320.
int CWordListPanel::GetHeight() const
{
    int height = 0, groups = 0;
    for (int length = kShortest; length <= kLongest; ++length)
        if (m_Groups[length].m_nCount > 0) {
            height += GroupHeight(length, m_Groups[length].m_nCount) + kGroupPad;
            ++groups;
        }
    return groups > 1 ? height + (groups - 1) * kSeparatorGap : height;
}

void CWordListPanel::Draw(bool eraseFirst)
{
    if (IsTemporary())
        return;
    // The pane is painted before the hidden test, so a hidden panel shows an empty pane rather
    // than old words.
    if (eraseFirst)
        PlaceFrame(kLayoutSet, kPaneFrame, m_nX, m_nY);
    if (m_bHidden)
        return;
    int y = m_nY - 286;
    bool first = true;
    for (int length = kShortest; length <= kLongest; ++length) {
        const int count = m_Groups[length].m_nCount;
        if (count == 0)
            continue;
        if (!first) {
            PlaceFrame(kLayoutSet, kSeparatorFrame, m_nX + 40, y);
            y += kSeparatorGap;
        }
        first = false;
        y += kGroupPad;
        DrawGroup(length, m_nX - 30, y);
        y += GroupHeight(length, count);
    }
}

// Fills the first column before the second. Of seven short words four stand on the left; index 5
// then lands in the second column, row 1, so 89 right and 24 down from the first word.
void CWordListPanel::DrawGroup(int length, int x, int y)
{
    CWordListGroup& group = m_Groups[length];
    const bool twoColumns = UsesTwoColumns(length, group.m_nCount);
    const int firstColumn = twoColumns ? (group.m_nCount + 1) / 2 : group.m_nCount;
    const int left = twoColumns ? x : x + ColumnShift(length);
    for (int i = 0; i < group.m_nCount; ++i) {
        const int column = i < firstColumn ? 0 : 1;
        const int row = column == 0 ? i : i - firstColumn;
        DrawWord(group.m_Words[i], length, left + column * kColumnGap, y + row * kRowHeight);
    }
}

// Remembers the place it draws at, which MarkFound, RevealHintLetters and Update use later to
// redraw a single word.
void CWordListPanel::DrawWord(CTargetWord& word, int length, int x, int y)
{
    if (IsTemporary() || m_bHidden)
        return;
    word.m_nX = static_cast<uint32_t>(x);
    word.m_nY = static_cast<uint32_t>(y);
    for (int i = 0; i < length && i < static_cast<int>(sizeof word.m_szWord) - 1; ++i) {
        const char letter = word.m_szWord[i];
        // Letter frames are numbered by character code, so A is frame 65; any other character
        // shows the blank tile.
        const int frame = IsLetter(letter) ? letter : kBlankTile;
        const int tileX = x + i * kTilePitch;
        // The player's own words, words shown at the end and hinted letters each use a tile set or
        // letter that sets them apart; a hidden letter is the blank open tile.
        if (word.m_nFound && word.m_nHow != kRevealedAtEnd)
            PlaceFrame(kFoundTiles, frame, tileX, y);
        else if (word.m_nFound)
            PlaceFrame(kOpenTiles, frame, tileX, y);
        else if (word.m_nRevealed[i] != LETTER_HIDDEN)
            PlaceFrame(kHintTiles, frame, tileX, y);
        else
            PlaceFrame(kOpenTiles, kBlankTile, tileX, y);
        if (!word.m_nFound && word.m_nRevealed[i] == LETTER_NEW_HINT) {
            // Changed as the cover is made, so that later redraws of the word do not start the
            // fade again.
            word.m_nRevealed[i] = LETTER_HINTED;
            CoverNewHint(tileX, y);
        }
    }
}

void CWordListPanel::CoverNewHint(int x, int y)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CSprite* cover = sprites ? sprites->CreateSpriteByLogicName(kHintSpriteId, x, y, kHintSpriteDepth,
                                                                "HintLetterFadeInLogic", 0)
                             : nullptr;
    if (!cover)
        return;
    cover->SetImageSetFirstFrame(kHintTiles);
    // Run once at once, so that the new cover picks its random start time right away.
    cover->RunLogic();
}

// An empty panel has a shortest length of 0, which ends the loop before it starts and gives 0.
int CWordListPanel::CountWords() const
{
    int count = 0;
    for (int length = m_nShortest; length >= kShortest && length <= m_nLongest && length <= kLongest; ++length)
        count += m_Groups[length].m_nCount;
    return count;
}

// Words revealed at the end also have the found mark, so counting the player's own needs the test
// of how they were found.
int CWordListPanel::CountFoundHow(bool byPlayerOnly) const
{
    int count = 0;
    for (int length = kShortest; length <= kLongest; ++length)
        for (int i = 0; i < m_Groups[length].m_nCount; ++i) {
            const CTargetWord& word = m_Groups[length].m_Words[i];
            count += word.m_nFound != 0 && (!byPlayerOnly || word.m_nHow == kFoundByPlayer);
        }
    return count;
}

int CWordListPanel::CountFound() const { return CountFoundHow(false); }

int CWordListPanel::CountFoundByPlayer() const { return CountFoundHow(true); }

// Counts found and open words alike, so the total stays the same throughout a level; the meter
// values and the main level bonus are both based on it.
int CWordListPanel::CountLetters() const
{
    int letters = 0;
    for (int length = kShortest; length <= kLongest; ++length)
        letters += length * m_Groups[length].m_nCount;
    return letters;
}

// Writes every slot of every group, empty ones too, so the block always has the same layout. Load
// must read the fields in exactly this order.
bool CWordListPanel::Save(CSaveWriter& out) const
{
    out.PutInt(m_nShortest);
    out.PutInt(m_nLongest);
    out.PutInt(m_nX);
    out.PutInt(m_nY);
    out.PutFlag(m_bHidden);
    out.PutFlag(m_bRevealRunning);
    out.Put32(m_nNextReveal);
    out.Put32(m_nRevealInterval);
    for (const CWordListGroup& group : m_Groups) {
        out.PutInt(group.m_nCount);
        for (const CTargetWord& word : group.m_Words) {
            out.PutText(word.m_szWord, sizeof word.m_szWord);
            for (uint32_t revealed : word.m_nRevealed)
                out.Put32(revealed);
            out.Put32(word.m_nValue);
            out.Put32(word.m_nFound);
            out.Put32(word.m_nX);
            out.Put32(word.m_nY);
            out.Put32(word.m_nHow);
        }
    }
    return out.Ok();
}

bool CWordListPanel::Load(CSaveReader& in)
{
    // Read into a panel of its own, so that a damaged block changes nothing.
    auto loaded = std::make_unique<CWordListPanel>();
    CWordListPanel& p = *loaded;
    p.m_nShortest = in.GetInt();
    p.m_nLongest = in.GetInt();
    p.m_nX = in.GetInt();
    p.m_nY = in.GetInt();
    p.m_bHidden = in.GetFlag();
    p.m_bRevealRunning = in.GetFlag();
    p.m_nNextReveal = in.Get32();
    p.m_nRevealInterval = in.Get32();
    // Faults are gathered in one flag instead of leaving early, so the panel is judged once the
    // whole block has been read.
    bool sane = std::abs(p.m_nX) <= kMaxCoordinate && std::abs(p.m_nY) <= kMaxCoordinate;
    for (int length = 0; length < kGroups; ++length) {
        CWordListGroup& group = p.m_Groups[length];
        group.m_nCount = in.GetInt();
        // Groups for lengths below three must be empty. A wrong count cannot lead the loop below
        // out of bounds, as that always runs over kMaxWords slots.
        sane = sane && group.m_nCount >= 0 && group.m_nCount <= CWordListGroup::kMaxWords &&
               (group.m_nCount == 0 || length >= kShortest);
        for (int i = 0; i < CWordListGroup::kMaxWords; ++i) {
            CTargetWord& word = group.m_Words[i];
            in.GetText(word.m_szWord, sizeof word.m_szWord, sizeof word.m_szWord);
            for (uint32_t& revealed : word.m_nRevealed) {
                revealed = in.Get32();
                sane = sane && revealed <= LETTER_HINTED;
            }
            word.m_nValue = in.Get32();
            word.m_nFound = in.Get32();
            word.m_nX = in.Get32();
            word.m_nY = in.Get32();
            word.m_nHow = in.Get32();
            // The positions are unsigned, so a negative one would appear as a huge number and be
            // refused by the same test.
            sane = sane && word.m_nFound <= 1 && word.m_nHow <= kRevealedAtEnd && word.m_nX <= kMaxCoordinate &&
                   word.m_nY <= kMaxCoordinate;
            // Only the filled slots must hold a word of their group's length; the slots after them
            // are unused.
            if (i < group.m_nCount)
                sane = sane && std::strlen(word.m_szWord) == static_cast<size_t>(length);
        }
    }
    // A game is saved only while it is played, never while a round's end
    // reveals the words not found.
    sane = sane && !p.m_bRevealRunning && p.m_nShortest == p.LowestFilledGroup() &&
           p.m_nLongest == p.HighestFilledGroup();
    if (!in.Ok() || !sane) {
        // A block can be read in full and still hold bad values, so the reader is marked as failed
        // for that case too.
        in.Fail();
        return false;
    }
    *this = p;
    return true;
}

// Gives 0 when no group is filled, the same value an empty panel keeps, so a saved empty panel
// passes the test in Load.
int CWordListPanel::LowestFilledGroup() const
{
    for (int length = kShortest; length <= kLongest; ++length)
        if (m_Groups[length].m_nCount > 0)
            return length;
    return 0;
}

int CWordListPanel::HighestFilledGroup() const
{
    for (int length = kLongest; length >= kShortest; --length)
        if (m_Groups[length].m_nCount > 0)
            return length;
    return 0;
}

// The first run only picks the times; later runs wait, fade and finally mark the cover for
// deletion.
void HintLetterFadeInLogic(CLogicObject* object)
{
    CLogic* logic = object ? object->m_pLogic.get() : nullptr;
    if (!logic || logic->m_nState == LOGIC_STATE_ENDING)
        return;
    const int now = static_cast<int>(g_nGameTime);
    if (logic->m_nState == LOGIC_STATE_NEW) {
        logic->m_nState = kHintLogicRunning;
        object->SetFlags(object->GetFlags() | SPRITE_NO_COLLIDE);
        // Each cover starts 50 to 1200 after now, so letters hinted together do not all appear at
        // the same moment.
        const int start = now + RandomRange(50, 1200);
        logic->m_anParams[PARAM_FADE_START] = start;
        logic->m_anParams[PARAM_FADE_END] = start + 350;
        return;
    }
    const int start = static_cast<int>(logic->m_anParams[PARAM_FADE_START]);
    const int end = static_cast<int>(logic->m_anParams[PARAM_FADE_END]);
    if (now - end >= 0) {
        object->SetFlags(object->GetFlags() | SPRITE_DELETE);
        return;
    }
    if (now - start >= 0) {
        object->drawFlags |= DRAW_TRANSLUCENT;
        // The alpha rises over 350: with a start of 5000 it is 0 at 5000 and about half of 255 at
        // 5175.
        object->alpha = Interpolate(start, end, 0, 255, now);
    }
}
