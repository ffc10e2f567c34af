// The main mode's target words: every word the level's letters spell, shown
// on the right as rows of small tiles grouped by length, with their values
// for the piece meter, hints and the round-end reveal.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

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

    bool Build(const char* letters, int count, int x, int y);
    void Clear();
    bool AddWord(const char* word);
    void SetValues(int base);
    // True when the word is listed: marked found, redrawn when asked, its value in *value.
    bool MarkFound(const char* word, int how, bool redraw, int* value);
    int GetWordValue(const char* word) const;
    // Reveals one more letter of every open word; the number revealed.
    int RevealHintLetters(bool redraw);
    void StartReveal(DWORD start, DWORD interval);
    void Update();
    void Draw(bool eraseFirst);
    int GetHeight() const;

    // Target words over the length groups shortest..longest, found or not.
    int CountWords() const;
    int CountFound() const;
    // Letters of all listed words.
    int CountLetters() const;
    bool HasGroups() const { return m_nShortest > 0; }
    bool IsHidden() const { return m_bHidden; }
    void SetHidden(bool hidden) { m_bHidden = hidden; }
    const CWordListGroup& GetGroup(int length) const { return m_Groups[length]; }
    int GetShortest() const { return m_nShortest; }
    int GetLongest() const { return m_nLongest; }

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);

private:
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
