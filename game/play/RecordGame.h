// A recorded racing game: a player name and, per round, the letters, puzzle
// size and meter, the round's figures and every accepted word with its time
// and pieces; read from and written to the version-1102 memory image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Types.h"

struct CRecordEntry {
    DWORD m_nTime = 0;
    uint32_t m_nPieces = 0;
    char m_szWord[9] = {};
};

struct CRecordRound {
    static constexpr int kMaxEntries = 200;

    bool AddEntry(DWORD time, const char* word, int pieces);

    DWORD m_nTime = 0;
    float m_fAvgWordLength = 0.0f;
    uint32_t m_nLpm = 0;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nMeterMax = 0;
    int m_nEntries = 0;
    char m_szLetters[16] = {};
    CRecordEntry m_Entries[kMaxEntries];
};

class CRecordGame {
public:
    static constexpr int kVersion = 1102;
    static constexpr int kMaxRounds = 10;
    static constexpr size_t kHeaderSize = 80;
    static constexpr size_t kMaxImageSize = 64000;

    void New(const char* playerName);
    void Reset();
    CRecordRound* AddRound(const char* letters, int columns, int rows, int meterMax);
    // The image in the program's upload buffer and its size; none when not initialised.
    const BYTE* SaveToMemory(size_t* size) const;
    // Reads an image from outside; every count, size and text is checked
    // first, and a refused image leaves the recording as it was.
    bool LoadFromMemory(const BYTE* data, size_t size);
    bool InitFromMemory(const BYTE* data, size_t size);
    bool LoadFromResource(const char* itemName);

    bool IsInitialized() const { return m_bInitialized; }
    const char* GetPlayerName() const { return m_szName; }
    int GetRoundCount() const { return m_nRounds; }
    CRecordRound* GetRound(int index);
    const CRecordRound* GetRound(int index) const;
    // The round being recorded (the last), or none.
    CRecordRound* GetLastRound();

private:
    bool m_bInitialized = false;
    char m_szName[32] = {};
    int m_nRounds = 0;
    CRecordRound m_Rounds[kMaxRounds];
    // The image that SaveToMemory hands out, valid until the next call.
    mutable std::vector<BYTE> m_Image;
};

// The player's recording of the running racing game.
extern CRecordGame g_RecordGame;
