// The control list (see ZubGuiMgr.h).
#include "libs/gui/ZubGuiMgr.h"

#include <utility>

#include "libs/gui/ZubGuiControl.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

// Keeps an ordered array of controls and routes mouse input, updates and drawing to them. Presses
// give the hit control the focus, and a release reaches a control only if it lands on that same
// one. Calls into control handlers run inside Dispatch, which counts nesting so that owned
// controls removed by a handler are deleted after the outermost one returns. After a handler has
// run, IsHeld tells whether a control is still in the list.
int g_nGuiLeftButton = VK_LBUTTON;
int g_nGuiRightButton = VK_RBUTTON;

bool CZubGuiMgr::Init(HWND owner, CZubGuiSoundBank* pBank)
{
    Clear();
    m_hOwner = owner;
    m_pSoundBank = pBank;
    // GetAsyncKeyState reports physical buttons, so Update needs the code of whichever one the
    // system treats as primary.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    g_nGuiLeftButton = swapped ? VK_RBUTTON : VK_LBUTTON;
    g_nGuiRightButton = swapped ? VK_LBUTTON : VK_RBUTTON;
    return true;
}

void CZubGuiMgr::Clear()
{
    // Losing the focus lets a pressed control undo what it holds (a slider's cursor clip).
    SetFocus(nullptr);
    for (int i = 0; i < m_nCount; ++i)
        if (m_apControls[i]->HasState(GUI_OWNED))
            Dispose(m_apControls[i]);
    // Setting the count to 0 also ends an Update or Draw loop whose handler called Clear. Reset
    // leaves the dispatch depth and pending deletions alone, because the outer Dispatch still has
    // to unwind them.
    Reset();
    if (m_nDispatchDepth == 0)
        FlushDisposals();
}

void CZubGuiMgr::Reset()
{
    m_hOwner = nullptr;
    m_nCount = 0;
    for (CZubGuiControl*& pSlot : m_apControls)
        pSlot = nullptr;
    m_pFocus = m_pHover = nullptr;
    m_nIterator = 0;
    m_nOriginX = m_nOriginY = 0;
    m_pSoundBank = nullptr;
    m_nButtonUpUpdates = 0;
}

void CZubGuiMgr::Dispose(CZubGuiControl* pControl)
{
    if (m_nDispatchDepth > 0)
        m_Disposals.push_back(pControl);
    else
        delete pControl;
}

void CZubGuiMgr::FlushDisposals()
{
    std::vector<CZubGuiControl*> disposals;
    // Swapping first keeps the loop on a private list, so a destructor that reaches Dispose cannot
    // disturb the iteration.
    disposals.swap(m_Disposals);
    for (CZubGuiControl* pControl : disposals)
        delete pControl;
}

template <class Call>
bool CZubGuiMgr::Dispatch(Call call)
{
    ++m_nDispatchDepth;
    const bool result = call();
    if (--m_nDispatchDepth == 0)
        FlushDisposals();
    return result;
}

int CZubGuiMgr::IndexOf(const CZubGuiControl* pControl) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_apControls[i] == pControl)
            return i;
    return -1;
}

bool CZubGuiMgr::AddControl(CZubGuiControl* pControl, bool owned)
{
    if (!pControl || m_nCount >= kMaxControls || IsHeld(pControl))
        return false;
    if (owned)
        pControl->SetState(GUI_OWNED);
    else
        pControl->ClearState(GUI_OWNED);
    // An owner window set beforehand is kept, while the sound bank is always replaced by the
    // list's.
    if (!pControl->m_hOwner)
        pControl->m_hOwner = m_hOwner;
    pControl->m_pSoundBank = m_pSoundBank;
    m_apControls[m_nCount++] = pControl;
    return true;
}

bool CZubGuiMgr::RemoveControl(CZubGuiControl* pControl)
{
    const int index = IndexOf(pControl);
    if (index < 0)
        return false;
    // Done while the control is still in the list, so its OnFocus(false) runs before the slot
    // goes.
    if (m_pFocus == pControl)
        SetFocus(nullptr);
    if (m_pHover == pControl)
        m_pHover = nullptr;
    for (int i = index; i + 1 < m_nCount; ++i)
        m_apControls[i] = m_apControls[i + 1];
    m_apControls[--m_nCount] = nullptr;
    // Keeps a GetFirst/GetNext walk in step. If GetNext has just returned slot 2, the iterator is
    // 3; removing that control moves it back to 2, where the former slot 3 now sits.
    if (m_nIterator > index)
        --m_nIterator;
    if (pControl->HasState(GUI_OWNED))
        Dispose(pControl);
    return true;
}

bool CZubGuiMgr::RemoveControlById(uint32_t id)
{
    // An unknown id gives null, which no used slot holds, so RemoveControl returns false.
    return RemoveControl(FindControl(id));
}

CZubGuiControl* CZubGuiMgr::GetFirst()
{
    m_nIterator = 0;
    return GetNext();
}

CZubGuiControl* CZubGuiMgr::GetNext()
{
    return m_nIterator < m_nCount ? m_apControls[m_nIterator++] : nullptr;
}

CZubGuiControl* CZubGuiMgr::FindControl(uint32_t id) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_apControls[i]->m_nId == id)
            return m_apControls[i];
    return nullptr;
}

bool CZubGuiMgr::EnableControl(uint32_t id)
{
    CZubGuiControl* pControl = FindControl(id);
    if (!pControl)
        return false;
    pControl->ClearState(GUI_DISABLED);
    pControl->MarkDirty();
    return true;
}

bool CZubGuiMgr::DisableControl(uint32_t id)
{
    CZubGuiControl* pControl = FindControl(id);
    if (!pControl)
        return false;
    pControl->SetState(GUI_DISABLED | GUI_DIRTY);
    return true;
}

// Where rectangles overlap, the control added first wins. Disabled controls are hit too, which
// lets them swallow the mouse.
CZubGuiControl* CZubGuiMgr::HitTest(int x, int y) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (m_apControls[i]->Contains(x, y))
            return m_apControls[i];
    return nullptr;
}

void CZubGuiMgr::SetFocus(CZubGuiControl* pControl)
{
    // Asking for a disabled control leaves the current focus in place.
    if (pControl == m_pFocus || (pControl && pControl->HasState(GUI_DISABLED)))
        return;
    Dispatch([&] {
        // The focus is emptied before the handler runs, so a nested SetFocus(nullptr) returns at
        // once instead of notifying the old control twice.
        if (CZubGuiControl* pOld = std::exchange(m_pFocus, nullptr)) {
            pOld->OnFocus(false);
            pOld->ClearState(GUI_FOCUS);
        }
        // The old control's handler may have removed the new one, which must then not receive the
        // focus.
        if (pControl && IsHeld(pControl)) {
            m_pFocus = pControl;
            pControl->OnFocus(true);
            pControl->SetState(GUI_FOCUS);
        }
        return true;
    });
}

int CZubGuiMgr::Update()
{
    int updated = 0;
    Dispatch([&] {
        for (int i = 0; i < m_nCount; ++i)
            if (m_apControls[i]->Update())
                ++updated;
        return true;
    });
    const bool buttonUp = (GetAsyncKeyState(g_nGuiLeftButton) & 0x8000) == 0;
    if (!m_pFocus || !buttonUp) {
        // The focus drops on the fourth update in a row with the primary button up. This ends a
        // press whose release never reached OnButtonUp; a single update with the button down
        // restarts the count.
        m_nButtonUpUpdates = 0;
    } else if (++m_nButtonUpUpdates >= kFocusReleaseUpdates) {
        m_nButtonUpUpdates = 0;
        SetFocus(nullptr);
    }
    return updated;
}

int CZubGuiMgr::Draw(bool force)
{
    int drawn = 0;
    Dispatch([&] {
        for (int i = 0; i < m_nCount; ++i) {
            CZubGuiControl* pControl = m_apControls[i];
            if (force)
                pControl->MarkDirty();
            if (!pControl->HasState(GUI_DIRTY))
                continue;
            if (pControl->Draw())
                ++drawn;
            // Cleared even when Draw returned false, so a control that drew nothing is not retried
            // until it is marked again.
            pControl->ClearState(GUI_DIRTY);
        }
        return true;
    });
    return drawn;
}

void CZubGuiMgr::Unhover()
{
    m_pHover->ClearState(GUI_HOVERED);
    m_pHover->MarkDirty();
    m_pHover = nullptr;
}

bool CZubGuiMgr::OnMouseMove(WPARAM keys, int x, int y)
{
    x -= m_nOriginX;
    y -= m_nOriginY;
    return Dispatch([&] {
        CZubGuiControl* pHit = HitTest(x, y);
        if (m_pHover && m_pHover->HasState(GUI_CAN_HOVER) && m_pHover != pHit)
            Unhover();
        if (!pHit)
            return false;
        if (pHit->HasState(GUI_DISABLED))
            return true;
        // The control's own handler decides about hovering by setting GUI_HOVERED; the list only
        // records it, and only if the control survived the call.
        if (pHit->OnMouseMove(keys, x - pHit->m_nLeft, y - pHit->m_nTop) && IsHeld(pHit)
            && pHit->HasState(GUI_HOVERED))
            m_pHover = pHit;
        return true;
    });
}

bool CZubGuiMgr::OnButtonDown(WPARAM keys, int x, int y, bool left)
{
    x -= m_nOriginX;
    y -= m_nOriginY;
    return Dispatch([&] {
        // Dropping the focus before the hit test means a press on empty space or a disabled
        // control also ends the old focus, and a second press on the same control sends it a loss
        // and then a gain.
        SetFocus(nullptr);
        CZubGuiControl* pHit = HitTest(x, y);
        if (!pHit)
            return false;
        if (pHit->HasState(GUI_DISABLED))
            return true;
        SetFocus(pHit);
        // Gaining the focus runs the control's handler, which may have removed it.
        if (!IsHeld(pHit))
            return true;
        const int relX = x - pHit->m_nLeft, relY = y - pHit->m_nTop;
        return left ? pHit->OnLButtonDown(keys, relX, relY) : pHit->OnRButtonDown(keys, relX, relY);
    });
}

bool CZubGuiMgr::OnLButtonDown(WPARAM keys, int x, int y)
{
    return OnButtonDown(keys, x, y, true);
}

bool CZubGuiMgr::OnRButtonDown(WPARAM keys, int x, int y)
{
    return OnButtonDown(keys, x, y, false);
}

bool CZubGuiMgr::OnButtonUp(WPARAM keys, int x, int y)
{
    if (!m_pFocus)
        return false;
    x -= m_nOriginX;
    y -= m_nOriginY;
    return Dispatch([&] {
        CZubGuiControl* pFocus = m_pFocus;
        // Releasing away from the pressed control cancels the click: it loses the focus and never
        // sees the button-up.
        if (HitTest(x, y) != pFocus) {
            SetFocus(nullptr);
            return false;
        }
        if (pFocus->HasState(GUI_DISABLED))
            return true;
        const bool handled = pFocus->OnButtonUp(keys, x - pFocus->m_nLeft, y - pFocus->m_nTop);
        // The handler may have removed the control; it is then no longer held.
        if (IsHeld(pFocus) && m_pHover == pFocus && m_pFocus == pFocus)
            Unhover();
        return handled;
    });
}
