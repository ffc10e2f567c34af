// The piece and blocker meters: points in, an animated 43-frame gauge out,
// and the full-meter command with the drop that keeps the surplus.
#include "game/play/Meter.h"

#include <algorithm>
#include <cmath>

#include "game/play/PlayGlobals.h"
#include "game/play/SaveStream.h"
#include "game/shell/Globals.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/win32/Messages.h"

// Keeps two gauges that collect points and show them as frames of an image set. AddPoints only
// changes the value; Update, called regularly, moves the picture through Draw and PlaceFrame. Once
// the shown frame has caught up with a full value, Update posts the command and sets a drop time,
// and a later Update takes the maximum off and lets any surplus fill again.
CMeter g_PieceMeter;
CMeter g_BlockerMeter;

namespace {
constexpr int kDropDelay = 200;
constexpr int kMaxCoordinate = 100000;

// Null marks a type without pictures; Init and Load then keep the image set already held.
const char* SetNameOf(int type)
{
    switch (type) {
    case CMeter::kPieceMeter:
        return "GAME_METERS_PIECE";
    case CMeter::kBlockerMeter:
        return "GAME_METERS_BLOCK";
    default:
        return nullptr;
    }
}

CImageSet* FindMeterSet(int type)
{
    const char* name = SetNameOf(type);
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    return sets && name ? sets->FindSet(name) : nullptr;
}

// Rejects NaN, infinities and magnitudes from a million up, which would upset the frame arithmetic
// in Draw.
bool IsSaneFloat(float value) { return std::isfinite(value) && std::fabs(value) < 1.0e6f; }
}  // namespace

void CMeter::ClearState()
{
    m_nType = m_nMax = m_nValue = 0;
    m_nTargetFrame = m_nShownFrame = 0;
    m_nX = m_nY = 0;
    m_bDirty = m_bHidden = false;
    m_nDropTime = 0;
}

bool CMeter::Init(int x, int y, int max, int type, float speed)
{
    // Must come first, as it zeroes fields that are set below.
    ClearState();
    m_nX = x;
    m_nY = y;
    m_fSpeed = speed;
    m_nType = type;
    m_nMax = max;
    m_bDirty = true;
    if (SetNameOf(type))
        m_pImageSet = FindMeterSet(type);
    // A hidden meter still counts and animates; only PlaceFrame draws nothing.
    m_bHidden = g_nGameMode == GM_MAIN;
    return m_pImageSet != nullptr;
}

void CMeter::Reset() { ClearState(); }

void CMeter::AddPoints(int points)
{
    m_nValue += points;
    m_bDirty = true;
}

int CMeter::CountNewFills(int points) const
{
    if (m_nMax <= 0)
        return 0;
    // Fills are whole multiples of the maximum crossed. With maximum 100, value 80 and 150 points,
    // 230 / 100 - 80 / 100 = 2. The 64-bit sum cannot overflow.
    const int64_t value = std::max(m_nValue, 0);
    return static_cast<int>((value + std::max(points, 0)) / m_nMax - value / m_nMax);
}

void CMeter::Empty()
{
    m_nValue = 0;
    m_nTargetFrame = m_nShownFrame = 0;
    // Cancels a pending drop, which would otherwise take the maximum off the emptied value and
    // leave it negative.
    m_nDropTime = 0;
    // With no speed an animated Draw does not move the gauge, so SetSpeed or Init must come before
    // it fills again.
    m_fSpeed = 0.0f;
    m_fRemainder = 0.0f;
    m_bDirty = true;
}

int CMeter::HighestFrame() const
{
    return m_pImageSet ? std::clamp(m_pImageSet->GetLastFrame(), 0, kFrames - 1) : 0;
}

void CMeter::PlaceFrame(int frame) const
{
    if (m_bHidden || !m_pImageSet || frame < m_pImageSet->GetFirstFrame() || frame > m_pImageSet->GetLastFrame())
        return;
    if (CObjectMgr* objects = GetObjectMgr(g_EngineCore); objects && m_pImageSet->GetImage(frame))
        objects->CreateImageObjectFromSet(m_nX, m_nY, m_pImageSet, frame, false);
}

int CMeter::Percent() const
{
    // Caps a surplus at the maximum. The maximum must not be 0 here; Draw checks that before
    // calling.
    const int value = std::min(m_nValue, m_nMax);
    const int percent = static_cast<int>(static_cast<double>(value) / m_nMax * 100.0 + 0.5);
    if (percent < 100)
        return percent;
    // Rounding up to a full gauge is kept for a value that has reached the maximum.
    return m_nValue >= m_nMax ? 100 : 99;
}

int CMeter::FrameForPercent(int percent) const
{
    const int highest = HighestFrame();
    if (percent >= 100)
        return highest;
    // With 43 frames, 50 percent gives 21.5 and so frame 21. Both 98 and 99 percent already give
    // frame 42, which is why Update also compares the value with the maximum.
    return std::min(static_cast<int>((highest + 1) * 0.01 * percent), highest);
}

void CMeter::Draw(bool animate)
{
    if (!m_pImageSet)
        return;
    // Cleared before the early returns, so Update does not keep asking for the same redraw.
    m_bDirty = false;
    if (m_nMax <= 0 || m_nValue <= 0) {
        PlaceFrame(0);
        m_nTargetFrame = m_nShownFrame = 0;
        return;
    }
    if (animate && m_fSpeed == 0.0f)
        return;
    const int percent = Percent();
    if (percent <= 0)
        return;
    m_nTargetFrame = FrameForPercent(percent);
    if (animate && m_nShownFrame < m_nTargetFrame) {
        // The remainder carries the rounding error over, and may be negative. At 16 ms and speed
        // 0.04 the step is 0.64, which advances 1 frame and leaves -0.36; the next step is 0.28,
        // which advances none.
        const float step = static_cast<float>(g_nFrameTime) * m_fSpeed + m_fRemainder;
        const int advance = static_cast<int>(step + 0.5f);
        m_fRemainder = step - static_cast<float>(advance);
        m_nShownFrame = std::min(m_nShownFrame + advance, m_nTargetFrame);
        PlaceFrame(m_nShownFrame);
    } else if (!animate || m_nShownFrame > m_nTargetFrame) {
        // Jumps straight to the target when not animating or when the target has fallen.
        m_nShownFrame = m_nTargetFrame;
        PlaceFrame(m_nShownFrame);
    }
}

void CMeter::Redraw() const { PlaceFrame(m_nShownFrame); }

void CMeter::Update()
{
    if (m_nDropTime != 0 && static_cast<int>(g_nGameTime - m_nDropTime) >= 0) {
        // The surplus stays: 130 of 100 leaves 30, which the Draw below starts filling from frame
        // 0.
        m_nValue -= m_nMax;
        PlaceFrame(0);
        m_nShownFrame = m_nTargetFrame = 0;
        m_nDropTime = 0;
        m_bDirty = true;
    }
    if (m_bDirty || m_nShownFrame != m_nTargetFrame)
        Draw(true);
    // The drop time being 0 keeps the command to one post per fill. A value of 250 with maximum
    // 100 posts, drops to 150, fills and posts again, then drops to 50.
    if (m_nMax != 0 && !m_bDirty && g_pPlayState && m_nShownFrame == m_nTargetFrame && m_nValue >= m_nMax &&
        m_nDropTime == 0) {
        PostMessageA(g_hMainWnd, WM_COMMAND, kFullCommand, static_cast<LPARAM>(m_nType));
        // 0 means no drop, so a drop that falls on the clock's 0 moves by 1 ms.
        m_nDropTime = g_nGameTime + kDropDelay;
        if (m_nDropTime == 0)
            m_nDropTime = 1;
    }
}

bool CMeter::Save(CSaveWriter& out) const
{
    // Load reads these thirteen values in the same order, so the two must change together.
    out.PutInt(m_nMax);
    out.PutInt(m_nValue);
    out.PutInt(m_nType);
    out.PutInt(m_nX);
    out.PutInt(m_nY);
    // Holds a place in the layout; Load reads it and throws it away.
    out.Put32(0);
    out.PutFlag(m_bHidden);
    out.Put32(m_nDropTime);
    out.PutFloat(m_fSpeed);
    out.Put32(0);
    out.PutFloat(m_fRemainder);
    out.PutInt(m_nTargetFrame);
    out.PutInt(m_nShownFrame);
    return out.Ok();
}

bool CMeter::Load(CSaveReader& in)
{
    // Reading into a separate meter leaves this one untouched if the block is refused.
    CMeter loaded;
    loaded.m_nMax = in.GetInt();
    loaded.m_nValue = in.GetInt();
    loaded.m_nType = in.GetInt();
    loaded.m_nX = in.GetInt();
    loaded.m_nY = in.GetInt();
    in.Get32();
    loaded.m_bHidden = in.GetFlag();
    loaded.m_nDropTime = in.Get32();
    loaded.m_fSpeed = in.GetFloat();
    in.Get32();
    loaded.m_fRemainder = in.GetFloat();
    loaded.m_nTargetFrame = in.GetInt();
    loaded.m_nShownFrame = in.GetInt();
    if (!in.Ok())
        return false;
    // The block comes from a file: every value that indexes or divides is held to the meter's range.
    const bool sane = loaded.m_nMax >= 0 && loaded.m_nType >= 0 && loaded.m_nType <= kBlockerMeter &&
                      std::abs(loaded.m_nX) <= kMaxCoordinate && std::abs(loaded.m_nY) <= kMaxCoordinate &&
                      loaded.m_nTargetFrame >= 0 && loaded.m_nTargetFrame < kFrames && loaded.m_nShownFrame >= 0 &&
                      loaded.m_nShownFrame < kFrames && IsSaneFloat(loaded.m_fSpeed) && loaded.m_fSpeed >= 0.0f &&
                      IsSaneFloat(loaded.m_fRemainder);
    if (!sane) {
        // Marks the stream as failed too, so the error is not limited to this return value.
        in.Fail();
        return false;
    }
    // The image set is not saved, so it is looked up again from the type before the copy
    // overwrites the one held.
    loaded.m_pImageSet = SetNameOf(loaded.m_nType) ? FindMeterSet(loaded.m_nType) : m_pImageSet;
    loaded.m_bDirty = true;
    *this = loaded;
    return true;
}
