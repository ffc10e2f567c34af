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
    bool AddTile(CLetterTile* tile, bool mark, bool cue);
    bool RemoveLastTile(bool unmark, bool cue);
    void Clear(bool unmark);
    void Update();
    void Draw();
    void Erase();
    bool SubmitWord();
    void PlayFreeWord();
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
    // The timed messages of the play screen hide a message at the next
    // accepted word or at the next added letter.
    void SetHideAtNextWord(bool hide) { m_bHideAtNextWord = hide; }
    void SetHideAtNextLetter(bool hide) { m_bHideAtNextLetter = hide; }
    bool IsMessageShowing() const;

    bool IsInitialized() const { return m_bInitialized; }
    int GetLetterCount() const { return m_nLetterCount; }
    uint32_t GetTileId(int index) const { return m_nTileIds[index]; }
    int GetWordsAccepted() const { return m_nWordsAccepted; }
    int GetLettersAdded() const { return m_nLettersAdded; }
    int GetLongestWord() const { return m_nLongestWord; }
    DWORD GetLevelClock() const { return m_nLevelClock; }
    DWORD GetTimeSinceLastWord() const { return m_nTimeSinceLastWord; }
    const char* GetLastWord() const { return m_szLastWord; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    void RequestRedraw() { m_bRedraw = true; }

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);

private:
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
};

extern CWordArea g_WordArea;

// Message-strip fade sprites (id 3202).
void WordAreaMessageFadeInLogic(class CLogicObject* pObject);
void WordAreaMessageFadeOutLogic(class CLogicObject* pObject);
