// Chooses each level's hidden puzzle word, never dealing a letter set twice
// until the supply runs dry, scrambles it so that no word shows in the row,
// and picks the letters of the extra tiles of the word duel.
#pragma once

class CSaveReader;
class CSaveWriter;

class CLetterSupply {
public:
    static constexpr int kTableSize = 512;
    static constexpr int kWordSize = 64;
    static constexpr int kSaveSize = 8260;

    CLetterSupply() { Clear(); }

    void Clear();
    bool Reset();
    // A character code drawn by weight, or 0 when no letter has a weight.
    int PickWeightedLetter() const;
    // The letter for a new tile of a row that holds rowLetters (the caller
    // passes the letter row's letters, so the supply needs no row).
    int PickNewLetter(const char* rowLetters) const;
    // Words of 3 to min(length, 12) letters that the letters spell.
    int CountFormableWords(const char* letters) const;
    // A puzzle word of length 3..12 into out (at least length + 1 bytes).
    bool PickPuzzleWord(int length, char* out);
    // The same for the main mode: a target-word panel must build from it;
    // the word is kept for BuildWordList.
    bool PickPuzzleWordForList(int length, char* out);
    // The target-word panel of the kept word at (658, 300).
    bool BuildWordList();
    // The word's letters (1 to 60) in an order that shows no word, into out.
    bool Scramble(const char* word, char* out) const;

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);

    const char* GetPuzzleWord() const { return m_szWord; }

private:
    int m_nFlags[kTableSize];
    int m_nReserved1[kTableSize];
    int m_nWeights[kTableSize];
    int m_nReserved2[kTableSize];
    char m_szWord[kWordSize];
};

extern CLetterSupply g_LetterSupply;
