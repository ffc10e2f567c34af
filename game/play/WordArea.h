// The word being built, in its box above the letter row, with the message
// strip under it: takes tiles from the row and gives them back, colours the
// word by its standing, and checks, scores and records submitted words,
// feeding the piece meter and applying the power-ups of the word duel.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CSaveReader;
class CSaveWriter;
struct CLetterTile;

class CWordArea {
public:
    static constexpr int kMaxLetters = 20;
    static constexpr int kSaveSize = 432;
    static constexpr int kMessageSize = 256;
    static constexpr int kLastWordSize = 20;

    bool Init(int maxLetters, int x, int y);
    void Reset();
    // The word's letters into out (at least kMaxLetters + 1 bytes).
    void GetWord(char* out) const;
    bool IsNewValidWord() const;
    // False for no tile, a tile not in use or already in the word, or 20 letters.
    bool AddTile(CLetterTile* tile, bool mark, bool cue);
    // A typed letter: a free row tile of it, one with a power-up first, with the cue.
    bool AddTypedLetter(int letter);
    // A last tile that is gone from the row is dropped all the same (so the
    // word never sticks), but counts as nothing taken back: false.
    bool RemoveLastTile(bool unmark, bool cue);
    void Clear(bool unmark);
    void Update();
    void Draw();
    void Erase();
    bool SubmitWord();
    // Spells the longest word not yet found into the area; false, leaving
    // the area as it was, when there is none or the row cannot arrange it now.
    bool PlayFreeWord();
    bool RecallLastWord();
    void PlayHintWord();
    static int GetLengthScore(const char* word);
    int GetMultiplier() const;
    int CountExtraTurns() const;
    int CountExtraLetters() const;
    int CountFreeWords() const;
    int CountBlockerFreezes() const;
    int DrawPowerupKind() const;
    bool IsExtraLetterDue() const;
    int GetLevelBonus() const;
    void ShowMessage(const char* key, DWORD showDelay, DWORD hideDelay, DWORD fadeIn, DWORD fadeOut);
    void ShowMessageText(const char* text, DWORD showDelay, DWORD hideDelay, DWORD fadeIn, DWORD fadeOut);
    void ClearMessage();
    // The message of the key leaves the strip (or never comes) once what it
    // asks the player for is done; another message stays.
    void WithdrawMessage(const char* key);
    // The timed messages of the play screen hide a message at the next
    // accepted word or at the next added letter.
    void SetHideAtNextWord(bool hide) { m_bHideAtNextWord = hide; }
    void SetHideAtNextLetter(bool hide) { m_bHideAtNextLetter = hide; }
    bool IsMessageShowing() const;
    // Where the strip writes a message, and where a text would lie when
    // written there unclipped (empty when it cannot be laid out).
    RECT GetMessageRect() const;
    RECT MeasureMessage(const char* text) const;

    bool IsInitialized() const { return m_bInitialized; }
    int GetLetterCount() const { return m_nLetterCount; }
    // 0 outside the word's letters.
    uint32_t GetTileId(int index) const { return index >= 0 && index < m_nLetterCount ? m_nTileIds[index] : 0; }
    bool IsLastTile(uint32_t id) const { return m_nLetterCount > 0 && m_nTileIds[m_nLetterCount - 1] == id; }
    int GetWordsAccepted() const { return m_nWordsAccepted; }
    int GetLettersAdded() const { return m_nLettersAdded; }
    int GetLongestWord() const { return m_nLongestWord; }
    DWORD GetLevelClock() const { return m_nLevelClock; }
    DWORD GetTimeSinceLastWord() const { return m_nTimeSinceLastWord; }
    const char* GetLastWord() const { return m_szLastWord; }
    const char* GetMessage() const { return m_szMessage; }
    DWORD GetFadeInTime() const { return m_nFadeIn; }
    DWORD GetFadeOutTime() const { return m_nFadeOut; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void RequestRedraw() { m_bRedraw = true; }

    bool Save(CSaveWriter& out) const;
    // Counts outside the word's 20 letters or negative figures fail the
    // stream and leave the area as it was.
    bool Load(CSaveReader& in);

private:
    // The word's tile at index, or none from the first tile gone from the row on.
    CLetterTile* WordTile(int index) const;
    int CountWordKind(int kind) const;
    bool HoldsTile(uint32_t id) const;
    // Spells the word from free row tiles, the cue only for the first letter.
    void SpellWord(const char* word);
    // Submission steps after the checks.
    void AcceptWord(const char* word, int length);
    void RecordRacingEntry(const char* word, int points) const;
    int FeedMeter(const char* word, int points) const;
    void ApplyPowerups(int extraLetters);
    void AddStatistics(int length, int points) const;
    void FinishWord(int length, int extraLetters);
    void OfferNewPowerup(int length);
    void UpdateSubmitControl() const;
    // The message strip.
    void UpdateMessage();
    void ShowWordValue();
    void DrawWordBox() const;
    void DrawMessageStrip() const;
    void StartMessageFade(const char* logicName) const;

    bool m_bInitialized = false;
    int m_nMaxLetters = 0;
    int m_nX = 0;
    int m_nY = 0;
    int m_nLetterCount = 0;
    uint32_t m_nTileIds[kMaxLetters] = {};
    bool m_bRedraw = false;
    int m_nWordsAccepted = 0;
    int m_nLettersAdded = 0;
    int m_nLongestWord = 0;
    DWORD m_nLevelClock = 0;
    DWORD m_nTimeSinceLastWord = 0;
    bool m_bFirstExtraLetter = false;
    bool m_bSecondExtraLetter = false;
    char m_szLastWord[kLastWordSize] = {};
    char m_szMessage[kMessageSize] = {};
    DWORD m_nFadeIn = 0;
    DWORD m_nFadeOut = 0;
    DWORD m_nShowTime = 0;
    DWORD m_nHideTime = 0;
    bool m_bHideAtNextWord = false;
    bool m_bHideAtNextLetter = false;
    bool m_bFadingOut = false;  // the cover is closing over the message
};

extern CWordArea g_WordArea;

// Message-strip fade sprites (id 3202).
void WordAreaMessageFadeInLogic(class CLogicObject* pObject);
void WordAreaMessageFadeOutLogic(class CLogicObject* pObject);
