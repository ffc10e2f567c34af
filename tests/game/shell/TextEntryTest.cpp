// The text box's settings as the renderer gets them, a drawn text, and the
// text field's caret and length limit on a scripted clock.
#include "game/shell/TextBox.h"
#include "game/shell/TextEntry.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/DDrawMgr/DirSurf.h"
#include "libs/text/TextLayout.h"
#include "platform/win32/Clock.h"

namespace {
// Gives a test a clock that moves only when told to, so blink times can be checked to the
// millisecond.
class ClockTest : public testing::Test {
protected:
    void SetUp() override { m_pOld = SetClock(&m_Clock), m_Clock.Set(1000); }
    // The manual clock is a member and dies with the fixture, so the former clock has to be put
    // back before that.
    void TearDown() override { SetClock(m_pOld); }
    CManualClock m_Clock;
    IClock* m_pOld = nullptr;
};

// A surface of the display's format without a display.
struct MemorySurface {
    // Creates a 32 bit off-screen surface in system memory, so the tests can draw and read pixels
    // without a window. If a step fails nothing is attached, which is what the IsValid check of
    // the first test is for.
    MemorySurface(int width, int height)
    {
        IDirectDraw2* dd = nullptr;
        DirectDrawCreate(nullptr, &dd, nullptr);
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddpfPixelFormat = DDrawPixelFormat(32);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface3* raw = nullptr;
        if (dd && SUCCEEDED(dd->CreateSurface(&desc, &raw, nullptr)))
            surface.Attach(raw);
        if (dd)
            dd->Release();
    }
    CDirSurf surface;
};
}  // namespace

TEST(TextBox, DefaultsCentreHorizontallyAndIgnoreTheVerticalBits)
{
    MemorySurface target(200, 100);
    ASSERT_TRUE(target.surface.IsValid());
    CZubText renderer;
    CTextBox box;
    // A null surface is refused and leaves the box uninitialised, yet the same box can be
    // initialised properly afterwards.
    EXPECT_FALSE(box.Init(nullptr, &renderer));
    EXPECT_FALSE(box.Draw("x")) << "a box that is not initialised draws nothing";
    ASSERT_TRUE(box.Init(&target.surface, &renderer));

    RECT rect;
    CTextStyle style;
    // The pass gets an offset and a colour, and fills in the rectangle and style that the renderer
    // would receive. The default rectangle is the whole surface with inclusive edges, so 200 by
    // 100 ends at 199 and 99.
    box.MakePass(0, 0, RGB(255, 255, 255), rect, style);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 199);
    EXPECT_EQ(rect.bottom, 99);
    EXPECT_EQ(style.m_dwFlags, 0u) << "centred, vertical bits not passed on, tight bounds, no clip";
    EXPECT_EQ(style.m_sFont, "Arial");
    // The height is passed on in 64ths, so the default size of 10 becomes 640.
    EXPECT_EQ(style.m_nHeight, 10 * 64);
    EXPECT_EQ(style.m_nShadowOpacity, 63);

    struct Case {
        // Alignment bits to set; what they turn into also depends on the three switches that
        // follow.
        int align;
        bool vcentre, tight, clip;
        DWORD flags;
    };
    // The first two cases pass both directions on, since vertical centring is off. In the third,
    // centre and middle add no flag of their own, and loose bounds add ZTF_FONT_HEIGHTS. In the
    // last, 3 gives no horizontal flag and vertical centring drops the bottom bit, so 0 remains.
    for (const Case& c : {Case{TBA_LEFT | TBA_BOTTOM, false, true, false, DWORD(ZTF_LEFT | ZTF_BOTTOM)},
                          Case{TBA_RIGHT | TBA_TOP, false, true, false, DWORD(ZTF_RIGHT | ZTF_TOP)},
                          Case{TBA_CENTRE | TBA_MIDDLE | TBA_NO_WRAP, false, false, true,
                               DWORD(ZTF_NO_WRAP | ZTF_FONT_HEIGHTS | ZTF_CLIP)},
                          Case{3 | TBA_BOTTOM, true, true, false, 0u}}) {
        // The box is reused from case to case, so all four settings are written every time.
        box.SetAlign(c.align);
        box.SetVCentre(c.vcentre);
        box.SetTightBounds(c.tight);
        box.SetClip(c.clip);
        box.MakePass(0, 0, 0, rect, style);
        EXPECT_EQ(style.m_dwFlags, c.flags) << c.align;
    }
}

TEST(TextBox, RectanglesPastTheSurfaceAndShadowsAreClamped)
{
    MemorySurface target(200, 100);
    CZubText renderer;
    CTextBox box;
    ASSERT_TRUE(box.Init(&target.surface, &renderer));
    // The left edge of -20 is pulled in to 0 and the bottom of 140 to 99, while 50 and 199 already
    // fit and stay.
    box.SetRect(-20, 50, 199, 140);
    box.SetShadowOffset(1, 1);
    box.SetColor(10, 20, 30);
    box.SetFace(std::string(300, 'F').c_str());

    RECT rect;
    CTextStyle style;
    box.MakePass(0, 0, RGB(10, 20, 30), rect, style);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.bottom, 99);
    // Red sits in the lowest byte: 10 + 5120 + 1966080 = 1971210.
    EXPECT_EQ(style.m_Colour, 10u + 20u * 256 + 30u * 65536);
    EXPECT_EQ(style.m_nShadowDx, 1) << "the renderer gets the offset too";
    EXPECT_EQ(style.m_sFont.size(), CTextBox::kMaxFace);

    // This is the shadow's pass, moved by (1, 1). The right edge would be 200 and is held at 199,
    // whereas the top may move from 50 to 51.
    box.MakePass(1, 1, 0, rect, style);
    EXPECT_EQ(rect.right, 199) << "the shadow at the right edge stays on the surface";
    EXPECT_EQ(rect.top, 51);
}

TEST(TextBox, DrawsTheTextWithItsFace)
{
    MemorySurface target(200, 60);
    target.surface.Fill(0);
    CZubText renderer;
    renderer.SetFontFolder(TL_FONT_STAGE);
    // The font is loaded under the face name "Arial" because that is the box's default face, so
    // the box needs no SetFace here.
    CZubFont* font = renderer.LoadFontFromFile("LIBERATIONSANS-REGULAR.TTF", "Arial", 0, false, 1000);
    ASSERT_NE(font, nullptr);
    renderer.SetDefaultFont(font);
    CTextBox box;
    ASSERT_TRUE(box.Init(&target.surface, &renderer));
    box.SetSize(20);
    ASSERT_TRUE(box.Draw("WWW"));

    BYTE* bits = target.surface.Lock(nullptr);
    ASSERT_NE(bits, nullptr);
    // The bounds start crossed over, so if no pixel is lit right stays below left and the check
    // after the loop fails.
    int left = 200, right = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (bits[y * target.surface.GetPitch() + x * 4 + 1] > 128)
                left = std::min(left, x), right = std::max(right, x);
    // The pixel pointer is used only between Lock and Unlock. Rows are stepped by the pitch, as a
    // row may take more than 200 * 4 bytes.
    target.surface.Unlock();
    ASSERT_GE(right, left) << "white text was drawn";
    EXPECT_NEAR((left + right) / 2, 100, 3) << "centred horizontally";
}

TEST_F(ClockTest, TheCaretBlinksOnlyWhenEnabled)
{
    CTextEntry entry;
    // The 8 is the length limit and 500 the blink period in milliseconds.
    entry.Init(1, 10, 20, 8, 500);
    ASSERT_TRUE(entry.AddChar('A'));
    EXPECT_STREQ(entry.GetDisplayText(), "A") << "a field without the caret enabled never shows it";
    entry.EnableCaret(true);
    EXPECT_STREQ(entry.GetDisplayText(), "A_");

    // The caret must last through 499 ms and vanish at exactly 500, so the two advances test both
    // sides of the limit.
    m_Clock.Advance(499);
    entry.Update();
    EXPECT_TRUE(entry.IsCaretShown());
    m_Clock.Advance(1);
    entry.Update();
    EXPECT_STREQ(entry.GetDisplayText(), "A");
    // The clock now reads 1800. Without a restart the next change would be due at 2000; typing
    // moves it to 2300, so the caret is still on at 2299.
    m_Clock.Advance(300);
    ASSERT_TRUE(entry.AddChar('B'));
    EXPECT_STREQ(entry.GetDisplayText(), "AB_") << "typing shows the caret at once";
    m_Clock.Advance(499);
    entry.Update();
    EXPECT_TRUE(entry.IsCaretShown()) << "and restarts its blink period";
    // Cleared first so that the flag seen below can come only from the blink, which has to cause a
    // redraw though the text is the same.
    entry.ClearDirty();
    m_Clock.Advance(1);
    entry.Update();
    EXPECT_FALSE(entry.IsCaretShown());
    EXPECT_TRUE(entry.IsDirty());
}

TEST_F(ClockTest, TheFieldKeepsItsLengthLimit)
{
    CTextEntry entry;
    entry.Init(1, 0, 0, 3, 500);
    entry.EnableCaret(true);
    // With nothing to delete, the call reports false.
    EXPECT_FALSE(entry.Backspace());
    for (char c : std::string("ABC"))
        ASSERT_TRUE(entry.AddChar(c));
    // The caret is blinked off first, because only then can the test tell a refused key, which
    // leaves it off, from the successful Backspace, which turns it on.
    m_Clock.Advance(500);
    entry.Update();
    ASSERT_FALSE(entry.IsCaretShown());
    EXPECT_FALSE(entry.AddChar('D'));
    EXPECT_FALSE(entry.IsCaretShown()) << "a refused character keeps the caret state";
    EXPECT_STREQ(entry.GetText(), "ABC");
    ASSERT_TRUE(entry.Backspace());
    EXPECT_STREQ(entry.GetDisplayText(), "AB_");

    CTextEntry huge;
    // The limit asked for is far larger than the buffer, so Init must cap it at kMaxLength.
    huge.Init(2, 0, 0, 100000, 500);
    huge.EnableCaret(true);
    huge.ShowCaret();
    int added = 0;
    // The loop ends only when AddChar refuses a character, so the cap is also what stops it.
    while (huge.AddChar('x'))
        ++added;
    EXPECT_EQ(added, CTextEntry::kMaxLength) << "the field never runs past its buffer";
    // The extra character is the caret, which must still fit behind a full text.
    EXPECT_EQ(std::string(huge.GetDisplayText()).size(), size_t(CTextEntry::kMaxLength) + 1);
    // SetText cuts an overlong string to the same limit instead of refusing it.
    huge.SetText(std::string(600, 'y').c_str());
    EXPECT_EQ(huge.GetLength(), CTextEntry::kMaxLength);
}
