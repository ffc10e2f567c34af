// The queue's order and the window plumbing: posted before input, input in
// arrival order, SendMessage at once, filters, quit and paint, the close
// paths (close button, Alt+F4) and the window's client size.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/win32/WindowPlacement.h"

using MessageQueue = WindowFixture;

// Feeds the queue from both ends, with PostMessageA and with SDL events pushed by the fixture's
// helpers, and checks what comes out. Drain returns the messages taken from the queue, while Log
// holds what the window procedure received; the two differ for SendMessageA, which reaches the
// procedure without passing through the queue. Tests that care about a single step call
// PeekMessageA themselves. The fixture opens a new window and clears the log before each test, so
// indexes into Log start at the test's own first message.
TEST_F(MessageQueue, PostedMessagesComeBeforeInputAndEachKeepsItsOrder)
{
    // Pushed first but taken third: the order out is 101, 102, motion, button.
    PushMotion(5, 6);
    PostMessageA(m_hWnd, WM_COMMAND, 101, 0);
    PushButton(SDL_BUTTON_LEFT, true, 7, 8);
    PostMessageA(m_hWnd, WM_COMMAND, 102, 0);
    std::vector<MSG> taken = Drain();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].message, WM_COMMAND);
    EXPECT_EQ(taken[0].wParam, 101u);
    EXPECT_EQ(taken[1].wParam, 102u);
    EXPECT_EQ(taken[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(taken[3].message, WM_LBUTTONDOWN);
}

TEST_F(MessageQueue, SendRunsAtOncePostWaitsForTheLoop)
{
    SendMessageA(m_hWnd, WM_COMMAND, 7, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].wParam, 7u);
    PostMessageA(m_hWnd, WM_COMMAND, 8, 0);
    EXPECT_EQ(Log().size(), 1u) << "posted: not yet delivered";
    Drain();
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[1].wParam, 8u);
}

TEST_F(MessageQueue, PeekFiltersByRangeAndCanLeaveTheMessage)
{
    PostMessageA(m_hWnd, WM_COMMAND, 1, 0);
    PostMessageA(m_hWnd, WM_USER + 5, 2, 0);
    PostMessageA(m_hWnd, WM_USER + 5, 3, 0);
    MSG msg;
    // PM_NOREMOVE leaves the message queued, so the next peek returns wParam 2 again and only the
    // one after it reaches 3.
    ASSERT_TRUE(PeekMessageA(&msg, m_hWnd, WM_USER + 5, WM_USER + 5, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, m_hWnd, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, m_hWnd, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, m_hWnd, WM_USER + 5, WM_USER + 5, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND) << "the filtered pass left the other message in place";
}

TEST_F(MessageQueue, QuitComesAfterPostedMessagesAndPaintLast)
{
    // Requested in the reverse of the order expected below, so arrival order alone cannot make the
    // test pass.
    InvalidateRect(m_hWnd, nullptr, FALSE);
    PostQuitMessage(3);
    PostMessageA(m_hWnd, WM_COMMAND, 1, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_COMMAND);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "paint stays pending until validated";
    DispatchMessageA(&msg);  // DefWindowProcA validates
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, ExposeAsksForOnePaint)
{
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    // Drain ends only because dispatching WM_PAINT validates the window; a paint left pending
    // would be returned by every peek.
    EXPECT_EQ(Numbers(Drain()), std::vector<UINT>{WM_PAINT});
}

TEST_F(MessageQueue, CloseButtonAndAltF4BothEndInDestroy)
{
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    Drain();
    EXPECT_FALSE(IsWindow(m_hWnd));
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[0].message, WM_CLOSE);
    EXPECT_EQ(Log()[1].message, WM_DESTROY);

    // The first window is gone, so a second one is opened; this also empties the log, and PushKey
    // looks up the new window's ID by itself.
    Open(0);
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_F4, true);
    Drain();
    EXPECT_FALSE(IsWindow(m_hWnd));
    std::vector<UINT> seen;
    for (const RecordedMessage& m : Log())
        seen.push_back(m.message);
    // One WM_SYSKEYDOWN is for Alt, the other for F4. The rest comes from default handling, as the
    // recording procedure passes everything on to DefWindowProcA.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(MessageQueue, MessagesForADestroyedWindowAreDroppedAndPostingToItFails)
{
    PostMessageA(m_hWnd, WM_COMMAND, 1, 0);
    HWND old = m_hWnd;
    DestroyWindow(m_hWnd);
    MSG msg;
    // The pending WM_COMMAND went with its window, and destroying the window did not post a
    // WM_QUIT either.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PostMessageA(old, WM_COMMAND, 1, 0));
    EXPECT_TRUE(PostMessageA(nullptr, WM_USER, 1, 0)) << "thread messages need no window";
}

TEST_F(MessageQueue, ClientAreaIsTheOuterSizeLessTheFrame)
{
    // The fixture asks for 800 + 2 frames by 600 + caption + 2 frames.
    RECT client{};
    ASSERT_TRUE(GetClientRect(m_hWnd, &client));
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    // 806 less 800 leaves 6, so a side frame is 3 wide; in height, the caption, two frames and the
    // menu metric must add up to 25.
    EXPECT_EQ(806, 800 + 2 * GetSystemMetrics(SM_CXFIXEDFRAME));
    EXPECT_EQ(625, 600 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYMENU));
}

TEST_F(MessageQueue, ShowingTheWindowActivatesAndFocusEventsToggle)
{
    // Already active because Open showed the window; the messages from that were drained and
    // cleared in SetUp.
    EXPECT_TRUE(IsApplicationActive());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    std::vector<MSG> taken = Drain();
    ASSERT_EQ(Numbers(taken), std::vector<UINT>{WM_ACTIVATEAPP});
    EXPECT_EQ(taken[0].wParam, 0u);
    EXPECT_FALSE(IsApplicationActive());
    // The first event changes the state from inactive to active; the second finds it active and
    // adds no message.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    taken = Drain();
    ASSERT_EQ(Numbers(taken), std::vector<UINT>{WM_ACTIVATEAPP}) << "only a change is reported";
    EXPECT_EQ(taken[0].wParam, 1u);
}

TEST_F(MessageQueue, ACaptionlessPopupAtTheCornerIsFullScreenAndTheOldPlacementComesBack)
{
    LONG style = GetWindowLongA(m_hWnd, GWL_STYLE);
    RECT saved{};
    ASSERT_TRUE(GetWindowRect(m_hWnd, &saved));
    EXPECT_EQ(saved.right - saved.left, 806);
    EXPECT_EQ(saved.bottom - saved.top, 625);

    // WS_CAPTION is left out here. Under Win32 rules a frame style set this way takes effect with
    // the SWP_FRAMECHANGED of the following SetWindowPos.
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(WS_VISIBLE | WS_SYSMENU | WS_POPUP));
    ASSERT_TRUE(SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 800, 600, SWP_SHOWWINDOW | SWP_FRAMECHANGED));
    EXPECT_TRUE(IsFullScreenWindow(m_hWnd));
    EXPECT_TRUE(GetWindowLongA(m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);

    // The style goes back before the size, so that the outer 806 by 625 again includes a caption
    // and frame and leaves a client area of 800 by 600.
    SetWindowLongA(m_hWnd, GWL_STYLE, style);
    ASSERT_TRUE(SetWindowPos(m_hWnd, HWND_NOTOPMOST, saved.left, saved.top, saved.right - saved.left,
                             saved.bottom - saved.top, SWP_SHOWWINDOW | SWP_FRAMECHANGED));
    EXPECT_FALSE(IsFullScreenWindow(m_hWnd));
    RECT client{};
    GetClientRect(m_hWnd, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
    RECT back{};
    GetWindowRect(m_hWnd, &back);
    EXPECT_EQ(back.left, saved.left);
    EXPECT_EQ(back.top, saved.top);
}
