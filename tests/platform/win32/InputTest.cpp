// SDL input as window messages: virtual-key codes and lParam flags, text as
// ANSI characters after their key, mouse coordinates and key flags, the key
// states, accelerators that post their command and pass the key on, and
// the minimised state from our calls and from the desktop.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/win32/Accelerators.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Input.h"

using Input = WindowFixture;

TEST_F(Input, KeysBecomeVirtualKeyCodes)
{
    // Letters and digits use their capital ASCII code. Several SDL keys share one code: both Enter
    // keys give VK_RETURN, and left or right makes no difference to Shift and Ctrl.
    const std::pair<SDL_Keycode, WPARAM> table[] = {
        {SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'}, {SDLK_F1, VK_F1}, {SDLK_F5, VK_F5},
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_BACKSPACE, VK_BACK}, {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE}, {SDLK_PAUSE, VK_PAUSE}, {SDLK_HOME, VK_HOME}, {SDLK_DELETE, VK_DELETE},
        {SDLK_LEFT, VK_LEFT}, {SDLK_DOWN, VK_DOWN}, {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RCTRL, VK_CONTROL},
        {SDLK_KP_5, VK_NUMPAD0 + 5}, {SDLK_MINUS, VK_OEM_MINUS},
    };
    for (const auto& [sdl, vk] : table) {
        PushKey(sdl, true);
        PushKey(sdl, false);
        // Return, Backspace and the like also yield a WM_CHAR between press and release, so only
        // the first and last messages are compared and the count is a minimum.
        std::vector<MSG> taken = Drain();
        ASSERT_GE(taken.size(), 2u) << sdl;
        EXPECT_EQ(taken[0].message, WM_KEYDOWN) << sdl;
        EXPECT_EQ(taken[0].wParam, vk) << sdl;
        EXPECT_EQ(taken.back().message, WM_KEYUP) << sdl;
        EXPECT_EQ(taken.back().wParam, vk) << sdl;
    }
}

TEST_F(Input, KeyFlagsMarkRepeatReleaseExtendedAndAlt)
{
    PushKey(SDLK_LEFT, true);
    // A second press with no release between stands for a key held down, and must carry the repeat
    // flag.
    PushKey(SDLK_LEFT, true);
    PushKey(SDLK_LEFT, false);
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_x, true);
    std::vector<MSG> t = Drain();
    // The exact count also says that Alt+X produces no character message.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0].lParam, 1 | KF_EXTENDED_BIT);
    EXPECT_EQ(t[1].lParam, 1 | KF_EXTENDED_BIT | KF_REPEAT_BIT);
    // A release has the repeat flag as well, since it means that the key was down before this
    // message. The low word remains a count of 1.
    EXPECT_EQ(t[2].lParam, 1 | KF_EXTENDED_BIT | KF_REPEAT_BIT | KF_UP_BIT);
    EXPECT_EQ(t[3].message, WM_SYSKEYDOWN);
    EXPECT_EQ(t[4].message, WM_SYSKEYDOWN);
    EXPECT_EQ(t[4].lParam, 1 | KF_ALTDOWN_BIT);
}

TEST_F(Input, TextFollowsItsKeyAsAnsiCharacters)
{
    PushKey(SDLK_e, true);
    PushText("\xC3\xA9");  // e acute
    PushKey(SDLK_e, false);
    // No text is pushed for Backspace and Return, yet both must give their control characters 8
    // and 13 on translation.
    PushKey(SDLK_BACKSPACE, true);
    PushKey(SDLK_RETURN, true);
    std::vector<MSG> t = Drain();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const MSG& m : t)
        seen.push_back({m.message, m.wParam});
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'E'}, {WM_CHAR, 0xE9}, {WM_KEYUP, 'E'},
        {WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}, {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}};
    // The whole sequence is compared because the order matters: the two UTF-8 bytes become the
    // single character 0xE9, which comes after its key press and before the release.
    EXPECT_EQ(seen, expected);
}

TEST_F(Input, WithoutTranslateMessageNoCharacterAppears)
{
    PushKey(SDLK_q, true);
    PushText("q");
    MSG msg;
    std::vector<UINT> seen;
    // This loop takes the messages itself and leaves out TranslateMessage. Text that belongs to a
    // key must then stay out of the queue altogether, not turn up later as a WM_CHAR.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        seen.push_back(msg.message);
    EXPECT_EQ(seen, std::vector<UINT>{WM_KEYDOWN});
}

// A character the code page lacks still arrives, as its code point, so
// that the field it was typed into can say it cannot take it.
TEST_F(Input, TextWithoutAKeyComesAsCharacters)
{
    // Eight bytes make four characters and so four messages. The euro sign has the ANSI code 0x80,
    // while the last character comes as 0x4E2D; a receiver that cut it to one byte would see 0x2D,
    // a hyphen.
    PushText("ab\xE2\x82\xAC\xE4\xB8\xAD");  // a, b, euro sign, a character with no ANSI code
    std::vector<MSG> t = Drain();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(t[1].wParam, static_cast<WPARAM>('b'));
    EXPECT_EQ(t[2].wParam, 0x80u);
    EXPECT_EQ(t[3].wParam, 0x4E2Du);
}

TEST(CodePage, MapsLatinAndWesternSpecialsBothWaysAndDropsTheRest)
{
    bool dropped = false;
    EXPECT_EQ(Utf8ToAnsi("Az\xC3\xBC\xE2\x80\x94\xF0\x9F\x98\x80", &dropped), std::string("Az\xFC\x97"));
    EXPECT_TRUE(dropped) << "the emoji";
    // The flag is still true from the call before, so this also checks that a conversion without
    // loss sets it back to false.
    EXPECT_EQ(Utf8ToAnsi("Zo\xC3\xAB", &dropped), "Zo\xEB");
    EXPECT_FALSE(dropped);
    EXPECT_EQ(Utf8ToAnsi("\xC3"), "") << "a cut sequence is dropped";
    EXPECT_EQ(Utf8ToAnsi("\x80x"), "x") << "a stray continuation byte is dropped";
    // Every character of the page goes to UTF-8 and back to itself.
    for (int c = 1; c < 256; ++c) {
        // The loop starts at 1 because a zero byte would end the string.
        const std::string one(1, static_cast<char>(c));
        const std::string utf8 = AnsiToUtf8(one);
        // A code point of 0 marks a byte the page leaves unassigned, which must convert to
        // nothing. The cast keeps bytes from 128 up from turning negative. In the other direction
        // the sign for no match is -1.
        if (AnsiToCodePoint(static_cast<unsigned char>(c)) == 0) {
            EXPECT_EQ(utf8, "") << c << " is no character of the page";
            continue;
        }
        EXPECT_EQ(Utf8ToAnsi(utf8.c_str()), one) << c;
    }
    EXPECT_EQ(AnsiToUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(CodePointToAnsi(0x4E2D), -1);
}

TEST_F(Input, MouseMessagesCarryClientCoordinatesAndKeyFlags)
{
    PushKey(SDLK_LSHIFT, true);
    PushMotion(120, 340);
    PushButton(SDL_BUTTON_LEFT, true, 121, 341);
    PushButton(SDL_BUTTON_RIGHT, true, 122, 342);
    PushButton(SDL_BUTTON_LEFT, false, 123, 343);
    std::vector<MSG> t = Drain();
    // The first message is the Shift press, so the mouse messages start at index 1.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[1].message, WM_MOUSEMOVE);
    EXPECT_EQ(t[1].wParam, MK_SHIFT);
    EXPECT_EQ(LOWORD(t[1].lParam), 120);
    EXPECT_EQ(HIWORD(t[1].lParam), 340);
    EXPECT_EQ(t[2].message, WM_LBUTTONDOWN);
    // The flags describe the state after the event: a press includes its own button, and the
    // release of the left button below no longer does, while Shift and the right button stay.
    EXPECT_EQ(t[2].wParam, MK_SHIFT | MK_LBUTTON);
    EXPECT_EQ(t[3].message, WM_RBUTTONDOWN);
    EXPECT_EQ(t[3].wParam, MK_SHIFT | MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(t[4].message, WM_LBUTTONUP);
    EXPECT_EQ(t[4].wParam, MK_SHIFT | MK_RBUTTON);

    // The cursor is reported in screen coordinates and has to be turned back. It must be at the
    // last button event, not at the last plain motion.
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    ASSERT_TRUE(ScreenToClient(m_hWnd, &p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 343);
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) & 0x8000);
    EXPECT_TRUE(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem)
{
    PushButton(SDL_BUTTON_LEFT, true, 1, 1, 2);
    EXPECT_EQ(Drain()[0].message, WM_LBUTTONDOWN);
    // Both presses are sent as the second click of a pair. Whether that counts as a double click
    // is a style of the window class, so the window has to be opened again with CS_DBLCLKS.
    TearDown();
    Open(CS_DBLCLKS);
    PushButton(SDL_BUTTON_LEFT, true, 1, 1, 2);
    EXPECT_EQ(Drain()[0].message, WM_LBUTTONDBLCLK);
}

// A window drawn through a scaled renderer leaves nothing behind that
// rescales the mouse of the windows made after it (a new window often gets
// the freed one's memory).
TEST_F(Input, AGoneWindowsRendererNoLongerScalesTheMouse)
{
    // Whether the new window lands on the old one's memory is up to the allocator, so several
    // rounds give it the chance.
    for (int round = 0; round < 8; ++round) {
        SDL_Renderer* renderer = SDL_CreateRenderer(GetSdlWindow(m_hWnd), -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr);
        SDL_RenderSetLogicalSize(renderer, 400, 300);
        // The renderer is not destroyed here: closing the window must be enough to end its
        // scaling, and the motion below must arrive as 200, 100 unchanged.
        TearDown();
        Open(0);
        PushMotion(200, 100);
        std::vector<MSG> t = Drain();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(LOWORD(t[0].lParam), 200) << "round " << round;
        EXPECT_EQ(HIWORD(t[0].lParam), 100) << "round " << round;
    }
}

class Accelerators : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        const ACCEL table[] = {
            {FVIRTKEY | FCONTROL, 'O', 40014},
            {FVIRTKEY, VK_F5, 42059},
            {FVIRTKEY | FALT, VK_RETURN, 40009},
        };
        RegisterAcceleratorTable("TESTKEYS", table, 3);
        // The table was registered in capitals, so this also relies on names being matched without
        // regard to case.
        m_hAccel = LoadAcceleratorsA(nullptr, "testkeys");
        ASSERT_NE(m_hAccel, nullptr);
    }
    void TearDown() override
    {
        DestroyAcceleratorTable(m_hAccel);
        WindowFixture::TearDown();
    }

    // The application's loop: accelerators first, then the key goes on.
    std::vector<std::pair<UINT, WPARAM>> RunLoop()
    {
        std::vector<std::pair<UINT, WPARAM>> seen;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The accelerator has to see the message before it is translated and dispatched. Its
            // result is not used, so a key that matched still goes on to the window, and the
            // posted command comes round this loop as a message of its own.
            TranslateAcceleratorA(m_hWnd, m_hAccel, &msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            // The high word of a WM_COMMAND tells where it came from; only the low word is the
            // command's number.
            seen.push_back({msg.message, msg.message == WM_COMMAND ? LOWORD(msg.wParam) : msg.wParam});
        }
        return seen;
    }

    HACCEL m_hAccel = nullptr;
};

TEST_F(Accelerators, AMatchPostsItsCommandAndTheKeyIsStillDelivered)
{
    PushKey(SDLK_LCTRL, true);
    PushKey(SDLK_o, true);
    // The command comes before the character because the accelerator posts it before
    // TranslateMessage runs. Ctrl+O gives character 15, as O is the fifteenth letter.
    std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'O'}, {WM_COMMAND, 40014}, {WM_CHAR, 15}};
    EXPECT_EQ(RunLoop(), expected);
    // The list above shows only what left the queue; the log shows that the window procedure
    // received the key too.
    bool dispatched = false;
    for (const RecordedMessage& m : Log())
        dispatched |= m.message == WM_KEYDOWN && m.wParam == 'O';
    EXPECT_TRUE(dispatched);
}

TEST_F(Accelerators, ModifiersMustMatchExactly)
{
    PushKey(SDLK_o, true);  // no Ctrl
    PushKey(SDLK_o, false);
    PushKey(SDLK_LSHIFT, true);
    PushKey(SDLK_F5, true);  // Shift+F5 is not F5
    PushKey(SDLK_F5, false);
    PushKey(SDLK_LSHIFT, false);
    PushKey(SDLK_LALT, true);
    PushKey(SDLK_RETURN, true);  // Alt+Enter arrives as a system key
    PushKey(SDLK_RETURN, false);
    PushKey(SDLK_LALT, false);
    std::vector<WPARAM> commands;
    for (const auto& [message, id] : RunLoop()) {
        if (message == WM_COMMAND)
            commands.push_back(id);
    }
    // Of the three tries only Alt+Enter matches: O lacks its Ctrl, and F5 has a Shift too many.
    EXPECT_EQ(commands, std::vector<WPARAM>{40009});
    // This message never went through the queue, so the modifiers can only come from the current
    // key state, which has every key up after the loop above.
    MSG msg{};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    EXPECT_TRUE(TranslateAcceleratorA(m_hWnd, m_hAccel, &msg)) << "plain F5 once Shift is up";
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "NOSUCHTABLE"), nullptr);
}

TEST_F(Input, TheWindowIsIconicFromMinimisingUntilItIsShownAgain)
{
    EXPECT_FALSE(IsIconic(m_hWnd));
    ShowWindow(m_hWnd, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(m_hWnd));
    ShowWindow(m_hWnd, SW_RESTORE);
    EXPECT_FALSE(IsIconic(m_hWnd));
    EXPECT_TRUE(IsWindowVisible(m_hWnd));
    // The desktop's own minimise and restore count as well.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The desktop's events change the state only once they are taken from the queue, whereas
    // ShowWindow above takes effect at once.
    Drain();
    EXPECT_TRUE(IsIconic(m_hWnd));
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    Drain();
    EXPECT_FALSE(IsIconic(m_hWnd));
    EXPECT_FALSE(IsIconic(nullptr));
}
