// The three computer racers of letter racing: each replays a recorded game
// on the player's level clock and earns pieces of its own small picture.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/play/PuzzleView.h"
#include "game/play/RecordGame.h"

class COpponent {
public:
    // playerClock: the player's level clock (ms since the round began); the
    // opponent's pieces are paced on it too.
    bool InitFromResource(int index, const char* recordingName);
    bool Init(int index, const BYTE* data, size_t size);
    // False when the round is not recorded or its picture does not load; the
    // racer then races without a picture and still finishes the round.
    bool StartRound(int round);
    void Update(DWORD playerClock);
    void Draw();
    void CompletePicture();
    void Release();
    bool Restore();

    // One without a recording has nothing to race: it counts as finished.
    bool IsFinished() const { return m_bFinished || !IsInitialized(); }
    bool IsInitialized() const { return m_Record.IsInitialized(); }
    CPuzzleView& GetView() { return m_View; }
    const CPuzzleView& GetView() const { return m_View; }
    const CRecordGame& GetRecord() const { return m_Record; }
    const char* GetLastWord() const { return m_szLastWord; }

private:
    bool InitView(int index);
    // The racer has run its round: its picture is all its own, or, when no
    // picture could be loaded, its recorded round time has come or the player is done.
    bool IsRoundRun(const CRecordRound* round, DWORD clock, bool playerDone) const;
    // Takes the recorded words whose time has come.
    void TakeEntriesUpTo(const CRecordRound& round, DWORD clock);
    void Finish(const CRecordRound* round);

    int m_nIndex = 0;
    int m_nRound = 0;
    int m_nNextEntry = 0;
    CPuzzleView m_View;
    CRecordGame m_Record;
    int m_nX = 704;
    int m_nY = 96;
    bool m_bRedraw = false;
    bool m_bFinished = false;
    int m_nPiecesWaiting = 0;
    int m_nPieceTimer = 0;
    DWORD m_nLastClock = 0;  // the player's clock at the last update
    char m_szLastWord[9] = {};
};

class COpponentMgr {
public:
    static constexpr int kOpponents = 3;
    static constexpr size_t kMaxDataSize = 64000;

    bool InitLocal(const char* name0, const char* name1, const char* name2);
    bool Init(const BYTE* data0, size_t size0, const BYTE* data1, size_t size1, const BYTE* data2, size_t size2);
    bool StartRound(int round);
    void Update(DWORD playerClock);
    void Draw();
    bool AllFinished() const;
    void CoverAll(DWORD delay);
    void Restore();
    int GetBestPercent() const;
    void CompletePictures();
    void Release();

    bool IsInitialized() const { return m_bInitialized; }
    COpponent& Get(int index) { return m_Opponents[index]; }
    const COpponent& Get(int index) const { return m_Opponents[index]; }

private:
    COpponent m_Opponents[kOpponents];
    bool m_bInitialized = false;
};

extern COpponentMgr g_OpponentMgr;
