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
    // Frame 0 is the empty gauge, frame 42 the full one.
    static constexpr int kFrames = 43;
    // Posted to the main window with the meter's type when the gauge shows full.
    static constexpr int kFullCommand = 43036;

    bool Init(int x, int y, int max, int type, float speed);
    void Reset();
    void AddPoints(int points);
    // How many more times the gauge fills once points are added. Fills the
    // value already holds (a full gauge waiting for its drop, or a surplus
    // still to come) were counted with the points that brought them.
    int CountNewFills(int points) const;
    void Update();
    void Draw(bool animate);
    // Places the frame on screen as it stands, for a redraw of the whole
    // screen: a gauge still filling goes on from there at the next update.
    void Redraw() const;
    // Value, target and shown frame, drop time, speed and remainder to 0,
    // marked for redraw; the maximum stays (round over, game over, a finisher).
    void Empty();

    bool Save(CSaveWriter& out) const;
    // A block out of range (type, frames, speed) fails the stream and leaves the meter as it was.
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
    // The fields that Init and Reset clear; the image set, speed and remainder stay.
    void ClearState();
    int HighestFrame() const;
    // The filled share of the gauge in whole percent, 100 only once the maximum is reached.
    int Percent() const;
    int FrameForPercent(int percent) const;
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
