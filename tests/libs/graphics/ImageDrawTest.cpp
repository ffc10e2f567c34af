// Drawing images for display objects: position, hotspot and offsets (also
// mirrored), clipping to the buffer and to a clip rectangle, hiding and
// blinking, refused blits, and the system-memory name marks.
#include "tests/libs/graphics/EngineFixture.h"
#include "tests/support/PaletteImageWriters.h"

namespace {

// Draws a small white image through SDrawState objects and reads the outcome back from them:
// drawnMarker is 0 after a draw and -1 when nothing was drawn, and drawnRect holds the inclusive
// rectangle that was reached. SetUp starts the engine at 32 bits and makes the shared 5 by 4
// image; the header test loads images of its own. Where the outcome alone proves too little, a
// pixel of the back buffer is read too. The name test at the end needs no engine.
class ImageDrawTest : public EngineFixture {
protected:
    void SetUp() override
    {
        Start(32);
        ASSERT_TRUE(m_image.Create(5, 4, false, false));
        m_image.GetSurface()->Fill(0xFFFFFF);
    }
    // Built after m_core, which belongs to the base class, and destroyed after TearDown has
    // already ended the engine.
    CImage m_image{&m_core, 1};
};

TEST_F(ImageDrawTest, PlacementAndClipping)
{
    // The hotspot is half the size, 5 / 2 and 4 / 2, so an image at 100, 50 covers columns 98 to
    // 102 and rows 48 to 51.
    EXPECT_EQ(m_image.GetHotspotX(), 2);
    EXPECT_EQ(m_image.GetHotspotY(), 2);
    // An unset clip.left means no clip rectangle. In the two far cases a 32-bit sum would wrap
    // into view: 0x7FFFFFFF twice gives -2, covering columns -4 to 0, and the mirrored one gives
    // 1, covering -1 to 3.
    const struct {
        const char* name;
        LONG x, y, offsetX;
        DWORD flags;
        RECT clip;
        RECT drawn;  // inclusive; left unset: not drawn
    } cases[] = {
        {"plain", 100, 50, 0, 0, {UNSET_POSITION, 0, 0, 0}, {98, 48, 102, 51}},
        {"draw offset", 100, 50, 10, 0, {UNSET_POSITION, 0, 0, 0}, {108, 48, 112, 51}},
        {"mirrored offset goes left", 100, 50, 10, DRAW_MIRROR_LR, {UNSET_POSITION, 0, 0, 0}, {88, 48, 92, 51}},
        {"left edge", 1, 50, 0, 0, {UNSET_POSITION, 0, 0, 0}, {0, 48, 3, 51}},
        {"right edge", 799, 50, 0, 0, {UNSET_POSITION, 0, 0, 0}, {797, 48, 799, 51}},
        {"top edge", 100, 0, 0, 0, {UNSET_POSITION, 0, 0, 0}, {98, 0, 102, 1}},
        {"bottom edge", 100, 599, 0, 0, {UNSET_POSITION, 0, 0, 0}, {98, 597, 102, 599}},
        {"clip rectangle", 100, 50, 0, 0, {100, 0, 200, 49}, {100, 48, 102, 49}},
        {"outside", -50, 50, 0, 0, {UNSET_POSITION, 0, 0, 0}, {UNSET_POSITION, 0, 0, 0}},
        {"hidden", 100, 50, 0, DRAW_HIDDEN, {UNSET_POSITION, 0, 0, 0}, {UNSET_POSITION, 0, 0, 0}},
        // Sums past 32 bits stay far off the buffer rather than wrapping onto it.
        {"far right", 0x7FFFFFFF, 50, 0x7FFFFFFF, 0, {UNSET_POSITION, 0, 0, 0}, {UNSET_POSITION, 0, 0, 0}},
        {"far left mirrored", -0x7FFFFFFF - 1, 50, 0x7FFFFFFF, DRAW_MIRROR_LR, {UNSET_POSITION, 0, 0, 0},
         {UNSET_POSITION, 0, 0, 0}},
        {"clip beyond the buffer", 799, 50, 0, 0, {0, 0, 0x7FFFFFFF, 0x7FFFFFFF}, {797, 48, 799, 51}},
    };
    for (const auto& c : cases) {
        // A new state for each case keeps the marker and rectangle of the previous draw out of the
        // checks.
        SDrawState object;
        object.x = c.x;
        object.y = c.y;
        object.drawOffsetX = c.offsetX;
        object.drawFlags = c.flags;
        object.clip = c.clip;
        m_image.Draw(object, Display()->GetBack(), 16);
        if (c.drawn.left == UNSET_POSITION) {
            EXPECT_EQ(object.drawnMarker, -1) << c.name;
            continue;
        }
        ASSERT_EQ(object.drawnMarker, 0) << c.name;
        EXPECT_EQ(object.drawnRect.left, c.drawn.left) << c.name;
        EXPECT_EQ(object.drawnRect.top, c.drawn.top) << c.name;
        EXPECT_EQ(object.drawnRect.right, c.drawn.right) << c.name;
        EXPECT_EQ(object.drawnRect.bottom, c.drawn.bottom) << c.name;
        // The right and bottom edges are inclusive, so this corner is the last pixel the draw must
        // have painted.
        EXPECT_EQ(PixelAt(Display()->GetBack()->GetSurface(), c.drawn.right, c.drawn.bottom), 0xFFFFFFu) << c.name;
    }
}

// An image's own offsets come from its header: beyond the drawable range the
// image is refused; within it they move the image.
TEST_F(ImageDrawTest, HeaderOffsetsOutsideTheDrawableRangeAreRefused)
{
    // The limit itself is still accepted, with either sign; one more is refused.
    const struct { int32_t x, y; bool loads; } cases[] = {
        {0x7FFFFFF0, 0, false}, {0, -0x7FFFFFF0, false}, {kMaxDrawOffset + 1, 0, false},
        {kMaxDrawOffset, -kMaxDrawOffset, true}, {12, -3, true},
    };
    for (const auto& c : cases) {
        SRlePidImage pid;
        pid.width = 4;
        pid.height = 1;
        pid.pixels = {1, 2, 3, 4};
        pid.palette = MakeTestPalette();
        pid.offsetX = c.x;
        pid.offsetY = c.y;
        const std::vector<uint8_t> data = WriteRlePid(pid);
        CImage image(&m_core, 2);
        ASSERT_EQ(image.LoadFromMemory(data.data(), IMAGE_FORMAT_PID, static_cast<DWORD>(data.size()), true, false),
                  c.loads) << c.x << "," << c.y;
        if (!c.loads)
            continue;
        SDrawState object;
        // Takes the header offset off again, so both accepted cases land in the same place: for
        // 12, -3 the image is drawn at 88, 53, and 88 + 12 less the hotspot 2 is 98.
        object.x = 100 - c.x;
        object.y = 50 - c.y;
        image.Draw(object, Display()->GetBack(), 16);
        ASSERT_EQ(object.drawnMarker, 0) << c.x;
        EXPECT_EQ(object.drawnRect.left, 98) << c.x;
        EXPECT_EQ(object.drawnRect.top, 50) << c.x;
    }
}

TEST_F(ImageDrawTest, BlinkingWithAShortHiddenPhase)
{
    // The blink state lives in this object and is carried from draw to draw, so it must stay
    // outside the loop. It starts at the beginning of a visible phase; the totals match two rounds
    // of 400 ms shown and 200 ms hidden.
    SDrawState object;
    object.x = 100;
    object.y = 100;
    object.drawFlags = DRAW_BLINK | DRAW_BLINK_SHORT_HIDDEN | DRAW_BLINK_VISIBLE;
    object.blinkPeriod = 400;
    object.blinkCountdown = 400;
    int shown = 0, hidden = 0;
    for (int frame = 0; frame < 60; ++frame) {  // 1200 ms in 20 ms steps
        m_image.Draw(object, Display()->GetBack(), 20);
        (object.drawnMarker == 0 ? shown : hidden) += 20;
    }
    EXPECT_EQ(shown, 800);
    EXPECT_EQ(hidden, 400);
}

TEST_F(ImageDrawTest, AnOwnBlitThatIsRefusedIsNotRecordedAsDrawn)
{
    SDrawState object;
    object.x = 100;
    object.y = 50;
    object.drawFlags = DRAW_OWN_BLIT;
    object.blitFlags = DDBLT_KEYSRC;
    m_image.Draw(object, Display()->GetBack(), 16);
    EXPECT_EQ(object.drawnMarker, 0) << "a known form is drawn";

    // Clears the white left by the first draw, otherwise the pixel check below could not tell a
    // refused blit from a done one.
    Display()->GetBack()->GetSurface()->Fill(0);
    object.blitFlags = DDBLT_COLORFILL;  // a form this engine does not do
    m_image.Draw(object, Display()->GetBack(), 16);
    EXPECT_EQ(object.drawnMarker, -1);
    EXPECT_EQ(PixelAt(Display()->GetBack()->GetSurface(), 100, 50), 0u);
}

TEST(ImageNames, SystemMemoryMarks)
{
    // The mark is SM right after an underscore or a hyphen, in upper or lower case, and more
    // characters may follow, so SMALL_SMOKE counts through its _SM.
    for (const char* name : {"BACK_SM", "X-SM2", "SMALL_SMOKE", "a_sm"})
        EXPECT_TRUE(CImage::NameWantsSystemMemory(name)) << name;
    for (const char* name : {"SMALL", "BACKSM"})
        EXPECT_FALSE(CImage::NameWantsSystemMemory(name)) << name;
}

}  // namespace
