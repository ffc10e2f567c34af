// The main mode's target words: every word the level's letters spell, shown
// on the right as rows of small tiles grouped by length, with their values
// for the piece meter, hints and the round-end reveal.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CLogicObject;
class CSaveReader;
class CSaveWriter;

struct CTargetWord {
    char m_szWord[17] = {};
    uint32_t m_nRevealed[16] = {};  // per letter: 0 hidden, 1 revealed and not yet shown, 2 revealed
    uint32_t m_nValue = 0;
    uint32_t m_nFound = 0;
    uint32_t m_nX = 0;
    uint32_t m_nY = 0;
    uint32_t m_nHow = 0;  // 1 found by the player, 2 revealed at the round's end
};

struct CWordListGroup {
    static constexpr int kMaxWords = 20;
    int m_nCount = 0;
    CTargetWord m_Words[kMaxWords];
};

class CWordListPanel {
public:
    static constexpr int kGroups = 16;
    static constexpr int kSaveSize = 32416;
    // How a word came to be found (CTargetWord::m_nHow).
    static constexpr uint32_t kFoundByPlayer = 1;
    static constexpr uint32_t kRevealedAtEnd = 2;

    // Fails for letter sets that make no fair level: 22 to 36 words, a word
    // of every letter, at least 4 words of 3 and of 4 letters (at most 12
    // each) and 2 of every longer length short of the whole, and a panel
    // that fits its pane. A panel at x or y below 1 is a trial one: it gets
    // no values, draws and reveals nothing.

    bool Build(const char* letters, int count, int x, int y);
    void Clear();
    bool AddWord(const char* word);
    // Every word's value = its length x base.
    void SetValues(int base);
    // True when the word is listed: marked found, redrawn when asked, its value in *value.
    bool MarkFound(const char* word, int how, bool redraw, int* value);
    int GetWordValue(const char* word) const;
    // Reveals one more letter of every open word; the number revealed.
    int RevealHintLetters(bool redraw);
    // A hint would reveal a letter: an open word has more than one hidden.
    bool HasHintLetters() const;
    void StartReveal(DWORD start, DWORD interval);
    void Update();
    void Draw(bool eraseFirst);
    int GetHeight() const;

    // Target words over the length groups shortest..longest, found or not.
    int CountWords() const;
    int CountFound() const;
    // Those the player found, not those the round's end revealed.
    int CountFoundByPlayer() const;
    // The round's reveal of the words not found has begun or is due and has
    // not shown its last word yet.
    bool IsRevealing() const { return m_bRevealRunning; }
    // Letters of all listed words.
    int CountLetters() const;
    bool HasGroups() const { return m_nShortest > 0; }
    bool IsHidden() const { return m_bHidden; }
    void SetHidden(bool hidden) { m_bHidden = hidden; }
    const CWordListGroup& GetGroup(int length) const { return m_Groups[length]; }
    int GetShortest() const { return m_nShortest; }
    int GetLongest() const { return m_nLongest; }

    bool Save(CSaveWriter& out) const;
    // A block with counts, lengths, flags or places out of range, or with the
    // round's reveal running, fails the stream and leaves the panel as it was.
    bool Load(CSaveReader& in);

private:
    int CountFoundHow(bool byPlayerOnly) const;
    bool IsTemporary() const;
    // The per-length limits of the last dictionary search of count letters.
    bool PassesLengthLimits(int count) const;
    // The base value that lets the level's share of the listed letters fill
    // the meter once per piece; a panel without letters gets no values.
    void AssignValues();
    CTargetWord* Find(const char* word, int* length);
    CTargetWord* FirstOpenWord(int* length);
    void DrawGroup(int length, int x, int y);
    void DrawWord(CTargetWord& word, int length, int x, int y);
    // The fading cover over a letter a hint has just revealed.
    void CoverNewHint(int x, int y);
    int LowestFilledGroup() const;
    int HighestFilledGroup() const;

    CWordListGroup m_Groups[kGroups];
    int m_nShortest = 0;
    int m_nLongest = 0;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bHidden = false;
    bool m_bRevealRunning = false;
    DWORD m_nNextReveal = 0;
    DWORD m_nRevealInterval = 0;
};

extern CWordListPanel g_WordListPanel;

// The logic of a hint letter's cover: after 50 to 1200 ms it fades out over
// 350 ms and is removed, so that the letter under it shows.
void HintLetterFadeInLogic(CLogicObject* object);
