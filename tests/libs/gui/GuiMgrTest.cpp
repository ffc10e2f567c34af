// The control list: its 64 slots, removal and iteration, focus and hover,
// the focus that drops once the primary button has been up for four
// updates, the list origin, and controls that remove themselves (or the
// whole list) while handling their own click.
#include <SDL.h>
#include <gtest/gtest.h>

#include "libs/gui/ZubGuiButton.h"
#include "platform/win32/SdlBridge.h"
#include "tests/libs/gui/GuiFixture.h"

namespace {

using GuiMgrTest = GuiFixture;

// Drives the control list with mouse calls and updates and checks what it keeps, drops or deletes.
// MakeButton allocates a 20 by 20 button whose command is 1000 plus its id; tests add it with the
// owning flag, and the list then deletes it. A press gives a control the focus, Update counts the
// time without the primary button, and a release posts the command that Commands() collects. Tests
// that loop begin each pass with a new Init on the shared m_Gui.
CZubGuiButton* MakeButton(uint32_t id, int left, int top)
{
    auto* button = new CZubGuiButton;
    button->Init(id, left, top, left + 19, top + 19, 1000 + id, 0, 0);
    return button;
}

TEST_F(GuiMgrTest, TheSixtyFifthControlIsRefusedAndTheListIsUnchanged)
{
    for (uint32_t i = 0; i < CZubGuiMgr::kMaxControls; ++i)
        ASSERT_TRUE(m_Gui.AddControl(MakeButton(i, static_cast<int>(i) * 10, 0), true)) << i;
    CZubGuiButton* extra = MakeButton(99, 0, 100);
    // The list is full here, so each of these adds has to fail: a new control, null, and a control
    // already in the list.
    EXPECT_FALSE(m_Gui.AddControl(extra, true));
    EXPECT_FALSE(m_Gui.AddControl(nullptr, false));
    EXPECT_FALSE(m_Gui.AddControl(m_Gui.FindControl(5), true));
    EXPECT_EQ(m_Gui.GetCount(), CZubGuiMgr::kMaxControls);
    EXPECT_EQ(m_Gui.FindControl(99), nullptr);
    // A refused add leaves ownership with the caller, which is why the button is deleted by hand.
    EXPECT_FALSE(extra->HasState(GUI_OWNED));
    delete extra;

    // Iteration follows the order of adding: ids 0 to 63, with seen ending at 64.
    int seen = 0;
    for (CZubGuiControl* c = m_Gui.GetFirst(); c; c = m_Gui.GetNext())
        EXPECT_EQ(c->m_nId, static_cast<uint32_t>(seen++));
    EXPECT_EQ(seen, CZubGuiMgr::kMaxControls);
}

TEST_F(GuiMgrTest, AddedControlsTakeTheListsOwnerAndRemovalClosesTheGap)
{
    // This one lives on the stack and TearDown clears the list after the body has returned, so it
    // is added as not owned and must leave the list before the end.
    CZubGuiButton kept;
    kept.Init(1, 0, 0, 19, 19, 1001, 0, 0);
    ASSERT_TRUE(m_Gui.AddControl(&kept, false));
    ASSERT_TRUE(m_Gui.AddControl(MakeButton(2, 30, 0), true));
    ASSERT_TRUE(m_Gui.AddControl(MakeButton(3, 60, 0), true));
    EXPECT_EQ(kept.m_hOwner, m_hWnd);
    // Button 2 covers x 30 to 49 and y 0 to 19, so (49, 19) is its last pixel and 50 falls in the
    // gap before button 3 at 60.
    EXPECT_EQ(m_Gui.HitTest(49, 19)->m_nId, 2u);  // inclusive edges
    EXPECT_EQ(m_Gui.HitTest(50, 19), nullptr);

    EXPECT_TRUE(m_Gui.RemoveControlById(2));
    EXPECT_FALSE(m_Gui.RemoveControlById(2));
    EXPECT_EQ(m_Gui.GetCount(), 2);
    // GetFirst restarts the iteration; id 3 must now follow directly, with no empty slot where id
    // 2 was.
    EXPECT_EQ(m_Gui.GetFirst(), &kept);
    EXPECT_EQ(m_Gui.GetNext()->m_nId, 3u);
    EXPECT_EQ(m_Gui.GetNext(), nullptr);
    EXPECT_TRUE(m_Gui.RemoveControl(&kept));  // not owned: not deleted
    EXPECT_EQ(kept.m_nId, 1u);
}

TEST_F(GuiMgrTest, ARemovedFocusedControlLeavesNoFocusBehind)
{
    ASSERT_TRUE(m_Gui.AddControl(MakeButton(1, 0, 0), true));
    m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5);
    ASSERT_NE(m_Gui.GetFocus(), nullptr);
    ASSERT_TRUE(m_Gui.RemoveControlById(1));
    EXPECT_EQ(m_Gui.GetFocus(), nullptr);
    // The release finds no focused control, so it is not handled and no command is posted.
    EXPECT_FALSE(m_Gui.OnButtonUp(0, 5, 5));
    EXPECT_EQ(m_Gui.Update(), 0);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(GuiMgrTest, AControlLeavingTheListLosesTheFocusFirst)
{
    // RemoveControl and Clear are separate ways out of the list, and both must undo the press. The
    // control outlives its removal, so its flags can still be read.
    for (const bool clearWholeList : {false, true}) {
        CZubGuiButton kept;
        kept.Init(1, 0, 0, 19, 19, 1001, 0, 0);
        ASSERT_TRUE(m_Gui.Init(m_hWnd, nullptr));
        ASSERT_TRUE(m_Gui.AddControl(&kept, false));
        m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5);
        ASSERT_TRUE(kept.m_bPressed);
        if (clearWholeList)
            m_Gui.Clear();
        else
            ASSERT_TRUE(m_Gui.RemoveControl(&kept));
        EXPECT_FALSE(kept.m_bPressed) << clearWholeList;
        EXPECT_FALSE(kept.HasState(GUI_FOCUS)) << clearWholeList;
    }
}

TEST_F(GuiMgrTest, FocusDropsOnTheFourthUpdateWithThePrimaryButtonUp)
{
    CZubGuiButton* button = MakeButton(1, 0, 0);
    ASSERT_TRUE(m_Gui.AddControl(button, true));
    m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5);
    // The press is only a call to the handler. No physical button is down, so every update counts
    // towards the drop: three keep the focus, the fourth takes it.
    for (int i = 0; i < 3; ++i)
        m_Gui.Update();
    EXPECT_EQ(m_Gui.GetFocus(), button);
    EXPECT_TRUE(button->m_bPressed);
    m_Gui.Update();
    EXPECT_EQ(m_Gui.GetFocus(), nullptr);
    EXPECT_FALSE(button->HasState(GUI_FOCUS));
    EXPECT_FALSE(button->m_bPressed);
}

// Holds or lets go of a physical mouse button, as the window's input sees it.
void PushPhysicalButton(HWND hwnd, Uint8 button, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(GetSdlWindow(hwnd));
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = e.button.y = 5;
    SDL_PushEvent(&e);
    MSG msg;
    // The mouse messages are thrown away, because the tests call the list's handlers themselves.
    while (PeekMessageA(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

TEST_F(GuiMgrTest, FocusStaysOnlyWhileThePrimaryButtonIsHeld)
{
    struct Case {
        bool swapped;
        Uint8 primary, secondary;
    };
    for (const Case c : {Case{false, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}, Case{true, SDL_BUTTON_RIGHT, SDL_BUTTON_LEFT}}) {
        // The swap setting is put back right after Init, so the list must have picked its primary
        // button during Init and not look the setting up later.
        SetSwapMouseButtonsForTests(c.swapped);
        ASSERT_TRUE(m_Gui.Init(m_hWnd, nullptr));
        SetSwapMouseButtonsForTests(false);
        CZubGuiButton* button = MakeButton(1, 0, 0);
        ASSERT_TRUE(m_Gui.AddControl(button, true));

        // The other button held does not keep the focus.
        PushPhysicalButton(m_hWnd, c.secondary, true);
        m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5);
        for (int i = 0; i < 4; ++i)
            m_Gui.Update();
        EXPECT_EQ(m_Gui.GetFocus(), nullptr) << c.swapped;
        PushPhysicalButton(m_hWnd, c.secondary, false);

        PushPhysicalButton(m_hWnd, c.primary, true);
        m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5);
        // Ten updates are well past the limit of four, so only the held button can explain the
        // focus that remains.
        for (int i = 0; i < 10; ++i)
            m_Gui.Update();
        EXPECT_EQ(m_Gui.GetFocus(), button) << c.swapped;
        PushPhysicalButton(m_hWnd, c.primary, false);
        for (int i = 0; i < 4; ++i)
            m_Gui.Update();
        EXPECT_EQ(m_Gui.GetFocus(), nullptr) << c.swapped;
    }
    // g_nGuiLeftButton is global and still holds the swapped choice, so another Init sets it back
    // for later tests.
    ASSERT_TRUE(m_Gui.Init(m_hWnd, nullptr));
    EXPECT_EQ(g_nGuiLeftButton, VK_LBUTTON);
}

TEST_F(GuiMgrTest, TheListOriginIsTakenFromEveryMousePosition)
{
    ASSERT_TRUE(m_Gui.AddControl(MakeButton(1, 0, 0), true));
    m_Gui.SetOrigin(100, 200);
    // The origin is subtracted first: (5, 5) becomes (-95, -195) and misses, while (105, 205)
    // becomes (5, 5) and hits.
    EXPECT_FALSE(m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5));
    m_Gui.OnLButtonDown(MK_LBUTTON, 105, 205);
    m_Gui.OnButtonUp(0, 105, 205);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{1001});
}

// A button whose click takes it (or its whole list) away.
class CSelfRemovingButton : public CZubGuiButton {
public:
    // The counter belongs to the test and is held by reference, so it can be read after the button
    // is gone.
    CSelfRemovingButton(CZubGuiMgr& gui, bool clearAll, int& deleted) : m_Gui(gui), m_bClearAll(clearAll), m_nDeleted(deleted) {}
    ~CSelfRemovingButton() override { ++m_nDeleted; }
    bool OnButtonUp(WPARAM keys, int x, int y) override
    {
        // The base class goes first so that the command is posted before the button leaves the
        // list.
        CZubGuiButton::OnButtonUp(keys, x, y);
        if (m_bClearAll)
            m_Gui.Clear();
        else
            m_Gui.RemoveControl(this);
        EXPECT_EQ(m_nDeleted, 0);  // still alive until the click is over
        // Writes to the object after its removal, which is valid only because the list puts off
        // the delete until its own OnButtonUp has finished with the control.
        m_bPressed = false;
        return true;
    }

private:
    CZubGuiMgr& m_Gui;
    bool m_bClearAll;
    int& m_nDeleted;
};

TEST_F(GuiMgrTest, AControlThatRemovesItselfDuringItsClickIsDeletedAfterIt)
{
    for (bool clearAll : {false, true}) {
        ASSERT_TRUE(m_Gui.Init(m_hWnd, nullptr));
        int deleted = 0;
        auto* button = new CSelfRemovingButton(m_Gui, clearAll, deleted);
        // Hover is enabled so that the list points at the button twice, as focus and as hover, and
        // removal has to clear both.
        button->Init(7, 0, 0, 19, 19, 1007, 0, GUI_CAN_HOVER);
        ASSERT_TRUE(m_Gui.AddControl(button, true));
        m_Gui.OnMouseMove(0, 5, 5);
        ASSERT_EQ(m_Gui.GetHover(), button);
        m_Gui.OnLButtonDown(MK_LBUTTON, 5, 5);
        EXPECT_TRUE(m_Gui.OnButtonUp(0, 5, 5));
        EXPECT_EQ(deleted, 1) << clearAll;
        EXPECT_EQ(m_Gui.GetCount(), 0);
        EXPECT_EQ(m_Gui.GetFocus(), nullptr);
        EXPECT_EQ(m_Gui.GetHover(), nullptr);
        EXPECT_EQ(Commands(), std::vector<WPARAM>{1007});
    }
}

}  // namespace
