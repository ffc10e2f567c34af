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
    // The level's letters when no puzzle word can be picked: exactly length
    // (1..12) letters into out (length + 1 bytes), the first of "RESTLANG"
    // and, beyond its 8, weighted letters, so every tile gets a letter. They
    // are kept as the puzzle word: BuildWordList builds from the letters dealt.
    bool MakeFallbackWord(int length, char* out);

    bool Save(CSaveWriter& out) const;
    // A block that would let a non-letter be drawn, or whose word holds one,
    // fails the stream and leaves the supply as it was.
    bool Load(CSaveReader& in);

    const char* GetPuzzleWord() const { return m_szWord; }

private:
    // How many entries of the draw table the character code holds.
    int DrawShare(int c) const;
    // The tries loop shared by both puzzle-word choices.
    bool PickWord(int length, char* out, bool (CLetterSupply::*passes)(const char*) const);
    // The duel's and racing's test: enough formable words of every length.
    bool SpellsEnoughWords(const char* word) const;
    // The main mode's test: a target-word panel can be built.
    bool BuildsWordList(const char* word) const;
    // The letters are a word, or hold a run of 4 or more that is one.
    static bool ShowsAWord(const char* letters, int length);

    int m_nFlags[kTableSize];
    int m_nReserved1[kTableSize];
    int m_nWeights[kTableSize];
    int m_nReserved2[kTableSize];
    char m_szWord[kWordSize];
};

extern CLetterSupply g_LetterSupply;
