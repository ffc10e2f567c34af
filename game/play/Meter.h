// A fill gauge drawn with the 43 frames of an image set: points are added,
// the picture follows at a fixed number of frames per millisecond, and a
// full gauge posts its command and drops by its maximum 200 ms later.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CImageSet;
class CSaveReader;
class CSaveWriter;

class CMeter {
public:
    static constexpr int kPieceMeter = 1;
    static constexpr int kBlockerMeter = 2;
    static constexpr int kSaveSize = 52;

    bool Init(int x, int y, int max, int type, float speed);
    void Reset();
    void AddPoints(int points);
    void Update();
    void Draw(bool animate);
    // Value, target and shown frame, drop time, speed and remainder to 0,
    // marked for redraw; the maximum stays (round over, game over, a finisher).
    void Empty();

    bool Save(CSaveWriter& out) const;
    bool Load(CSaveReader& in);

    int GetValue() const { return m_nValue; }
    void SetValue(int value) { m_nValue = value; }
    int GetMax() const { return m_nMax; }
    int GetShownFrame() const { return m_nShownFrame; }
    int GetTargetFrame() const { return m_nTargetFrame; }
    void SetTargetFrame(int frame) { m_nTargetFrame = frame; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float speed) { m_fSpeed = speed; }
    DWORD GetDropTime() const { return m_nDropTime; }
    void SetDropTime(DWORD time) { m_nDropTime = time; }
    bool IsHidden() const { return m_bHidden; }
    void SetHidden(bool hidden) { m_bHidden = hidden; }
    void SetDirty() { m_bDirty = true; }

private:
    void PlaceFrame(int frame) const;

    int m_nType = 0;
    int m_nMax = 0;
    int m_nValue = 0;
    int m_nTargetFrame = 0;
    int m_nShownFrame = 0;
    int m_nX = 0;
    int m_nY = 0;
    CImageSet* m_pImageSet = nullptr;
    bool m_bDirty = false;
    bool m_bHidden = false;
    DWORD m_nDropTime = 0;
    float m_fSpeed = 0.0f;
    float m_fRemainder = 0.0f;
};

extern CMeter g_PieceMeter;
extern CMeter g_BlockerMeter;
