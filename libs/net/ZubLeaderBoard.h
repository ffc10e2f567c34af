// A client of one leaderboard servlet over a request queue: collects rows as
// indexed form parameters ("name[1]=..."), posts them to a board, asks a
// board for a range of rows, reads rows and ranks out of the answer, and
// keeps a scrambled offline copy of its parameters in the settings file.
// Large (its buffers): owners allocate it on the heap.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/win32/ZeroedBuffer.h"

class CZubServerPost;
struct CZubServerRequest;

// ZUBLB_RESULT codes.
enum {
    ZUBLB_STARTED = 1,
    ZUBLB_DONE = 2,
    ZUBLB_CANCELLED = 3,
    ZUBLB_FAILED = 4,
    ZUBLB_NO_ANSWER = 5,
    ZUBLB_NO_ANSWER_AT_ONCE = 6,
    ZUBLB_NOT_INITIALIZED = 7,
    ZUBLB_BAD_ARGUMENTS = 8,
    ZUBLB_QUEUE_REFUSED = 11,
    ZUBLB_BUSY = 12,
    ZUBLB_NOTHING_TO_SEND = 13,
    ZUBLB_NOTHING_PENDING = 14,
};

// Client flags: 0 zubenc1 both ways, 1 plain text, 2 simpbin both ways.
enum { ZUBLB_FLAG_PLAIN = 1, ZUBLB_FLAG_SIMPBIN = 2 };

class CZubLeaderBoard {
public:
    static constexpr int kAnswerSize = 131072;
    static constexpr int kParamSize = 131072;
    static constexpr int kOfflineSize = 393216;
    static constexpr int kFieldSize = 256;

    CZubLeaderBoard();
    ~CZubLeaderBoard();

    bool Init(CZubServerPost* pQueue, const char* sHost, const char* sPath, const char* sGame, const char* sVersion,
              const char* sLanguage, const char* sRegion, uint32_t nFlags, const char* sPartnerId,
              const char* sChannelId);
    void Term();

    bool AddParam(int nIndex, const char* sName, const char* sValue);
    bool AddParamInt(int nIndex, const char* sName, int nValue);
    bool AddParamInt64(int nIndex, const char* sName, int64_t nValue);
    bool AddParamBool(int nIndex, const char* sName, bool bValue);
    void ClearParams();
    int GetParamLength() const { return m_nParamLength; }
    const char* GetParams() const { return m_pParams.get(); }

    int PutScores(const char* sBoard, int nRankIndex, int* pnRank, int nDailyIndex, int* pnDailyRank);
    int GetScores(const char* sBoard, int nStart, int nEnd, int* pnRank, int nRankIndex, const void* pBody,
                  int nBodyLength, int* pnDailyRank, int nDailyIndex);
    int Poll();
    int Cancel();

    bool GetValue(int nIndex, const char* sName, char* sOut, int nOutSize);
    int GetValueInt(int nIndex, const char* sName, int nDefault);
    int64_t GetValueInt64(int nIndex, const char* sName, int64_t nDefault);
    bool GetValueBool(int nIndex, const char* sName, bool bDefault);
    // The answer of the last get (or the loaded offline copy).
    const char* GetAnswer() const { return m_pGetAnswer.get(); }

    bool SaveOffline(const char* sBoard, const char* sIniFile, const char* sSection);
    bool LoadOffline(const char* sKey, const char* sIniFile, const char* sSection);

private:
    uint32_t QueueFlags() const;
    // Appends "&version=..&region=..&language=..", the values escaped.
    bool AppendClientFields(class CBoundedText& text) const;
    // Appends "&partnerid=..&channelid=.." when set, the values escaped.
    bool AppendIds(class CBoundedText& text) const;
    void ReadRank(const char* sAnswer, const char* sName, int nIndex, int* pnOut);

    int m_nRankIndex = 0, m_nDailyIndex = 0;
    int* m_pnRank = nullptr;
    int* m_pnDailyRank = nullptr;
    CZeroedBuffer m_pGetAnswer;
    CZeroedBuffer m_pParams;
    int m_nParamLength = 0;
    CZeroedBuffer m_pOffline;
    CZeroedBuffer m_pPutAnswer;
    char m_sHost[kFieldSize] = {}, m_sPath[kFieldSize] = {}, m_sGame[kFieldSize] = {}, m_sVersion[kFieldSize] = {};
    char m_sLanguage[kFieldSize] = {}, m_sRegion[kFieldSize] = {}, m_sChannelId[kFieldSize] = {};
    char m_sPartnerId[kFieldSize] = {};
    CZubServerPost* m_pQueue = nullptr;
    CZubServerRequest* m_hRequest = nullptr;
    bool m_bPendingIsGet = false;
    uint32_t m_nFlags = 0;
    bool m_bInitialized = false;
};
