// The control list of a screen or box: at most 64 controls, the one with
// the mouse focus and the one hovered. The owner forwards its window's mouse
// messages, calls Update once a frame and Draw when it draws; the controls
// report clicks by posting WM_COMMAND to the owner window.
// Depends on libs/gui (controls) and platform/win32 (key state, metrics).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win32/Win32Types.h"

class CZubGuiControl;
class CZubGuiSoundBank;

// The virtual-key codes of the primary and secondary mouse buttons,
// exchanged at CZubGuiMgr::Init when the system swaps the buttons.
extern int g_nGuiLeftButton;
extern int g_nGuiRightButton;

class CZubGuiMgr {
public:
    static constexpr int kMaxControls = 64;
    // Updates in a row with the primary button up before the focus drops.
    static constexpr int kFocusReleaseUpdates = 4;

    CZubGuiMgr() = default;
    CZubGuiMgr(const CZubGuiMgr&) = delete;
    CZubGuiMgr& operator=(const CZubGuiMgr&) = delete;
    ~CZubGuiMgr() { Clear(); }

    bool Init(HWND owner, CZubGuiSoundBank* pBank);
    // Deletes the owned controls, then Reset.
    void Clear();
    // Forgets every control without deleting any.
    void Reset();

    // False for none, a control already held, or a full list.
    bool AddControl(CZubGuiControl* pControl, bool owned);
    bool RemoveControl(CZubGuiControl* pControl);
    bool RemoveControlById(uint32_t id);
    CZubGuiControl* GetFirst();
    CZubGuiControl* GetNext();
    CZubGuiControl* FindControl(uint32_t id) const;
    bool EnableControl(uint32_t id);
    bool DisableControl(uint32_t id);
    CZubGuiControl* HitTest(int x, int y) const;
    void SetFocus(CZubGuiControl* pControl);

    int Update();
    int Draw(bool force);

    bool OnMouseMove(WPARAM keys, int x, int y);
    bool OnLButtonDown(WPARAM keys, int x, int y);
    bool OnRButtonDown(WPARAM keys, int x, int y);
    bool OnButtonUp(WPARAM keys, int x, int y);

    void SetOrigin(int x, int y) { m_nOriginX = x; m_nOriginY = y; }
    int GetCount() const { return m_nCount; }
    CZubGuiControl* GetFocus() const { return m_pFocus; }
    CZubGuiControl* GetHover() const { return m_pHover; }
    HWND GetOwner() const { return m_hOwner; }

private:
    int IndexOf(const CZubGuiControl* pControl) const;
    bool IsHeld(const CZubGuiControl* pControl) const { return IndexOf(pControl) >= 0; }
    void Unhover();
    // A control's handler may remove or clear controls (its own list's
    // included): deletions wait until the outermost handler has returned.
    template <class Call>
    bool Dispatch(Call call);
    void Dispose(CZubGuiControl* pControl);
    void FlushDisposals();
    bool OnButtonDown(WPARAM keys, int x, int y, bool left);

    HWND m_hOwner = nullptr;
    int m_nCount = 0;
    CZubGuiControl* m_apControls[kMaxControls] = {};
    CZubGuiControl* m_pFocus = nullptr;
    CZubGuiControl* m_pHover = nullptr;
    int m_nIterator = 0;
    int m_nOriginX = 0, m_nOriginY = 0;
    CZubGuiSoundBank* m_pSoundBank = nullptr;
    int m_nButtonUpUpdates = 0;
    int m_nDispatchDepth = 0;
    std::vector<CZubGuiControl*> m_Disposals;
};
