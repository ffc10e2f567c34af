// Sliders (see ZubGuiSlider.h). Positions and values are mapped in 64-bit
// arithmetic so that wide ranges cannot overflow.
#include "libs/gui/ZubGuiSlider.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "platform/win32/Input.h"
#include "platform/win32/Window.h"

namespace {

// The knob's coordinate on one axis for a value.
int KnobOnAxis(int start, int end, int64_t value, int64_t minimum, int64_t maximum)
{
    // An axis along which the track does not run keeps its one coordinate.
    if (start == end)
        return start;
    // The sign makes the span count both end pixels in either direction: 100 to 199 gives 100, and
    // 199 to 100 gives -100.
    const int64_t sign = end > start ? 1 : -1;
    const int64_t span = static_cast<int64_t>(end) - start + sign;
    // Division truncates towards the start of the track. With a track from 100 to 199 and values 0
    // to 9, value 9 lands on 100 + 100 * 9 / 10 = 190. The offset stays below the span, so the
    // knob never passes the end. The divisor is at least 1 because minimum never exceeds maximum.
    return static_cast<int>(start + span * (value - minimum) / (maximum - minimum + 1));
}

}  // namespace

bool CZubGuiSlider::Init(uint32_t id, int left, int top, int right, int bottom, uint32_t pressCommand,
                         uint32_t changeCommand, uint32_t releaseCommand, int startX, int startY, int endX, int endY,
                         int minimum, int maximum, int value, int knobWidth, int knobHeight, HWND clipWindow,
                         int clickSound, uint32_t flags)
{
    // Checked before anything is stored, so a refused call leaves the slider as it was.
    if ((startX == endX && startY == endY) || minimum >= maximum || knobWidth < 1 || knobHeight < 1)
        return false;
    CZubGuiControl::Init(id, left, top, right, bottom, clickSound, flags);
    m_nPressCommand = pressCommand;
    m_nChangeCommand = changeCommand;
    m_nReleaseCommand = releaseCommand;
    m_nStartX = startX;
    m_nStartY = startY;
    m_nEndX = endX;
    m_nEndY = endY;
    m_nMinimum = minimum;
    m_nMaximum = maximum;
    m_nKnobWidth = knobWidth;
    m_nKnobHeight = knobHeight;
    m_nKnobHalfWidth = knobWidth / 2;
    m_nKnobHalfHeight = knobHeight / 2;
    m_hClipWindow = clipWindow;
    m_bDragging = false;
    m_nGrabX = m_nGrabY = 0;
    // Comes last because it reads the track and range stored above.
    SetValue(value);
    return true;
}

void CZubGuiSlider::Reset()
{
    // Must precede the clearing of m_hClipWindow below, without which ReleaseCursorClip would
    // leave the cursor confined.
    if (m_bDragging)
        StopDragging();
    m_nPressCommand = m_nChangeCommand = m_nReleaseCommand = kNoCommand;
    m_nStartX = m_nStartY = m_nEndX = m_nEndY = 0;
    m_nMinimum = m_nMaximum = m_nValue = 0;
    m_nKnobX = m_nKnobY = 0;
    m_nKnobWidth = m_nKnobHeight = m_nKnobHalfWidth = m_nKnobHalfHeight = 0;
    m_bDragging = false;
    m_nGrabX = m_nGrabY = 0;
    m_hClipWindow = nullptr;
    CZubGuiControl::Reset();
}

void CZubGuiSlider::SetValue(int value)
{
    // std::clamp requires minimum <= maximum, which Init ensures. GUI_DIRTY is not set here, so an
    // unforced list Draw shows the new position only once the slider is marked.
    m_nValue = std::clamp(value, m_nMinimum, m_nMaximum);
    m_nKnobX = KnobOnAxis(m_nStartX, m_nEndX, m_nValue, m_nMinimum, m_nMaximum);
    m_nKnobY = KnobOnAxis(m_nStartY, m_nEndY, m_nValue, m_nMinimum, m_nMaximum);
}

void CZubGuiSlider::SetKnobFromPoint(int x, int y)
{
    const bool byX = m_nStartX != m_nEndX;
    const int start = byX ? m_nStartX : m_nStartY;
    const int end = byX ? m_nEndX : m_nEndY;
    const int point = byX ? x : y;
    int& knob = byX ? m_nKnobX : m_nKnobY;
    if (start == end)
        return;  // not initialised
    const int64_t sign = end > start ? 1 : -1;
    // Measured from the start towards the end, so one set of comparisons serves tracks running
    // either way.
    const int64_t distance = (static_cast<int64_t>(point) - start) * sign;
    const int64_t length = std::llabs(static_cast<int64_t>(end) - start);
    if (distance <= 0) {
        m_nValue = m_nMinimum;
        knob = start;
    } else if (distance >= length) {
        m_nValue = m_nMaximum;
        knob = end;
    } else {
        const int64_t range = static_cast<int64_t>(m_nMaximum) - m_nMinimum + 1;
        // The track's pixels are shared out evenly among the values. On a track from 100 to 199
        // with values 0 to 9, point 155 gives 10 * 55 / 100 = 5. The knob stays at 155 and does
        // not snap to the position SetValue would choose.
        m_nValue = static_cast<int>(m_nMinimum + range * distance / (length + 1));
        knob = point;
    }
}

void CZubGuiSlider::PostIfSet(uint32_t command) const
{
    if (command != kNoCommand)
        PostCommand(command);
}

bool CZubGuiSlider::OnLButtonDown(WPARAM, int x, int y)
{
    PostIfSet(m_nPressCommand);
    MarkDirty();
    m_bDragging = true;
    // The list passes coordinates relative to the rectangle, while the track and knob are in the
    // list's coordinates.
    x += m_nLeft;
    y += m_nTop;
    const bool onKnob = std::abs(x - m_nKnobX) <= m_nKnobHalfWidth && std::abs(y - m_nKnobY) <= m_nKnobHalfHeight;
    // A press beside the knob moves it there at once; only the press command is posted for that,
    // not the change command.
    if (!onKnob)
        SetKnobFromPoint(x, y);
    // Remembers where the knob was gripped so that it does not jump under the cursor. With the
    // knob at 150 and a press at 155 the offset is 5, and moving to 165 puts the knob at 160.
    m_nGrabX = x - m_nKnobX;
    m_nGrabY = y - m_nKnobY;
    ClipCursorToTrack();
    return true;
}

bool CZubGuiSlider::OnMouseMove(WPARAM, int x, int y)
{
    if (!m_bDragging)
        return false;
    const int oldX = m_nKnobX, oldY = m_nKnobY;
    SetKnobFromPoint(x + m_nLeft - m_nGrabX, y + m_nTop - m_nGrabY);
    // Compares the knob's position, not the value, so the change command may be posted while
    // GetValue is unchanged: with 10 values on 100 pixels, moving from 150 to 151 keeps value 5.
    if (m_nKnobX != oldX || m_nKnobY != oldY) {
        MarkDirty();
        PostIfSet(m_nChangeCommand);
    }
    return true;
}

void CZubGuiSlider::StopDragging()
{
    m_bDragging = false;
    ReleaseCursorClip();
}

bool CZubGuiSlider::OnButtonUp(WPARAM, int, int)
{
    if (!m_bDragging)
        return false;
    PostIfSet(m_nReleaseCommand);
    MarkDirty();
    StopDragging();
    return true;
}

// Losing the focus mid-drag ends the drag and frees the cursor, but unlike OnButtonUp it posts no
// release command.
void CZubGuiSlider::OnFocus(bool gained)
{
    if (!gained && m_bDragging)
        StopDragging();
    MarkDirty();
}

void CZubGuiSlider::ClipCursorToTrack()
{
    if (!m_hClipWindow)
        return;
    // Knob plus grip offset gives back the point that was pressed, so the clip is laid around the
    // cursor itself.
    const int grabX = m_nKnobX + m_nGrabX;
    const int grabY = m_nKnobY + m_nGrabY;
    // Inclusive bounds; the clip rectangle's right and bottom are exclusive.
    int left = m_nLeft, top = m_nTop, right = m_nRight, bottom = m_nBottom;
    // A horizontal track leaves a band three pixels high: a press at y = 50 allows 49 to 51. Along
    // the track the control's rectangle is the limit, which keeps the cursor over the slider; the
    // list sends moves to the control under the mouse, not to the focused one.
    if (m_nStartY == m_nEndY) {
        top = grabY - 1;
        bottom = grabY + 1;
    } else if (m_nStartX == m_nEndX) {
        left = grabX - 1;
        right = grabX + 1;
    }
    POINT topLeft{left, top};
    POINT bottomRight{right + 1, bottom + 1};
    // ClipCursor takes screen coordinates, so both corners are converted, being read as client
    // coordinates of the clip window.
    ClientToScreen(m_hClipWindow, &topLeft);
    ClientToScreen(m_hClipWindow, &bottomRight);
    const RECT clip{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    ClipCursor(&clip);
}

void CZubGuiSlider::ReleaseCursorClip()
{
    // Without a clip window this slider confined nothing, so a clip set elsewhere is left alone.
    if (m_hClipWindow)
        ClipCursor(nullptr);
}

bool CZubGuiImageSlider::InitFromImageSet(uint32_t id, uint32_t pressCommand, uint32_t changeCommand,
                                          uint32_t releaseCommand, CEngineCore* pCore, CImageSet* pSet, int startX,
                                          int startY, int endX, int endY, int minimum, int maximum, int value,
                                          int trackX, int trackY, bool drawWithImages, HWND clipWindow,
                                          int clickSound, uint32_t flags)
{
    // Flags the knob sprite of an earlier setup while its id is still known, then starts from a
    // cleared state.
    Release();
    if (!m_Face.Bind(pCore, pSet))
        return false;
    // Not null, because Bind succeeds only with a first image.
    const CImage* pKnob = m_Face.FirstImage();
    const int halfWidth = pKnob->GetWidth() / 2, halfHeight = pKnob->GetHeight() / 2;
    // The rectangle is the track widened by half a knob, so the knob can be gripped at both ends:
    // a track from 100 to 199 with a knob 17 wide gives 92 to 207.
    const int left = std::min(startX, endX) - halfWidth, right = std::max(startX, endX) + halfWidth;
    const int top = std::min(startY, endY) - halfHeight, bottom = std::max(startY, endY) + halfHeight;
    if (!CZubGuiSlider::Init(id, left, top, right, bottom, pressCommand, changeCommand, releaseCommand, startX,
                             startY, endX, endY, minimum, maximum, value, pKnob->GetWidth(), pKnob->GetHeight(),
                             clipWindow, clickSound, flags)) {
        m_Face.Clear();
        return false;
    }
    m_nTrackX = trackX;
    m_nTrackY = trackY;
    m_bDrawWithImages = drawWithImages;
    return true;
}

bool CZubGuiImageSlider::InitByName(uint32_t id, uint32_t pressCommand, uint32_t changeCommand,
                                    uint32_t releaseCommand, CEngineCore* pCore, const char* setName, int startX,
                                    int startY, int endX, int endY, int minimum, int maximum, int value, int trackX,
                                    int trackY, bool drawWithImages, HWND clipWindow, int clickSound,
                                    uint32_t flags)
{
    if (!m_Face.BindByName(pCore, setName))
        return false;
    // The set pointer is passed by value, so it outlasts the clearing of m_Face by Release inside
    // the call.
    return InitFromImageSet(id, pressCommand, changeCommand, releaseCommand, pCore, m_Face.m_pSet, startX, startY,
                            endX, endY, minimum, maximum, value, trackX, trackY, drawWithImages, clipWindow,
                            clickSound, flags);
}

CSprite* CZubGuiImageSlider::GetKnobSprite() const
{
    return m_Face.FindSprite(m_nKnobSpriteId);
}

void CZubGuiImageSlider::Release()
{
    // Has to come before Reset, which forgets both the id and the core needed to find the sprite.
    // A second call finds id 0 and flags nothing.
    m_Face.DeleteSprite(m_nKnobSpriteId);
    Reset();
}

// Forgets the knob sprite without flagging it; Release is the way to have it deleted as well.
void CZubGuiImageSlider::Reset()
{
    m_Face.Clear();
    m_nKnobSpriteId = 0;
    m_nTrackX = m_nTrackY = 0;
    m_bDrawWithImages = false;
    CZubGuiSlider::Reset();
}

bool CZubGuiImageSlider::Draw()
{
    if (!m_Face.m_pSet)
        return false;
    if (m_bDrawWithImages) {
        // The track is optional; a set without it draws only the knob.
        if (m_Face.m_pSet->GetImage(GUI_FRAME_PRESSED))
            m_Face.Queue(m_nTrackX, m_nTrackY, GUI_FRAME_PRESSED);
        return m_Face.Queue(m_nKnobX, m_nKnobY, GUI_FRAME_NORMAL);
    }
    CSprite* pKnob = GetKnobSprite();
    // A sprite is made only while no id is recorded. If creation fails the id stays 0 and the next
    // Draw tries again; a sprite that existed and is gone is not replaced, and Draw then returns
    // false.
    if (!pKnob && !m_nKnobSpriteId) {
        m_Face.EnsureIdleLogic(kKnobLogic);
        pKnob = m_Face.CreateSprite(0, m_nKnobX, m_nKnobY, 0, kKnobLogic, GUI_FRAME_NORMAL);
        m_nKnobSpriteId = pKnob ? pKnob->m_nUniqueId : 0;
        return pKnob != nullptr;
    }
    if (!pKnob)
        return false;
    // Later draws only move the existing sprite to the knob's position.
    pKnob->x = m_nKnobX;
    pKnob->y = m_nKnobY;
    return true;
}
