// Changes that run over time on a voice, stepped by the sound manager once
// per frame: the volume fade.
#pragma once
#include "platform/win32/Win32Types.h"

class CDSndVoice;
class CDSndBuffer;

class CDSndFader {
public:
    static constexpr int kAnyKind = 0xFFFF;

    CDSndFader(int kind, CDSndBuffer* voice) : m_nKind(kind), m_pVoice(voice) {}
    virtual ~CDSndFader() = default;
    // One step; false when done (the manager then deletes it).
    virtual bool Update(DWORD now) = 0;
    // Brings the change to its end at once.
    virtual void Finish() = 0;

    int GetKind() const { return m_nKind; }
    CDSndBuffer* GetVoice() const { return m_pVoice; }

protected:
    int m_nKind;
    CDSndBuffer* m_pVoice;
};

class CDSndVolumeFader : public CDSndFader {
public:
    static constexpr int kKind = 1;

    CDSndVolumeFader(CDSndBuffer* voice, int startPercent, int targetPercent, DWORD ms, DWORD start, bool stopAtEnd)
        : CDSndFader(kKind, voice), m_bStopAtEnd(stopAtEnd), m_nTarget(targetPercent), m_nStart(startPercent),
          m_nDuration(ms), m_nStartTime(start)
    {
    }
    bool Update(DWORD now) override;
    void Finish() override;

private:
    bool m_bStopAtEnd;
    int m_nTarget;
    int m_nStart;
    DWORD m_nDuration;
    DWORD m_nStartTime;
};
