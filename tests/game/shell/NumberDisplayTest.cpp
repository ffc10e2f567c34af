// Number displays drawn through the display-object manager and read back
// from the screen as glyphs; the saved record's round trip and a hostile one.
#include "game/shell/NumberDisplay.h"

#include <cstring>
#include <string>
#include <vector>

#include "libs/graphics/ObjectMgr.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// Drives a CNumberDisplay through its public calls, lets it queue glyph objects with the object
// manager, then renders that queue and reads the glyphs back from one row of pixels. Reading back
// works because this function gives each of the frames 0 to 11 its own colour, from 0x0AFA64 for
// frame 0 to 0xE61E64 for frame 11, and none of them is black. The queue is shared through
// g_EngineCore, so it has to be emptied, by Shown or by Clear, before another display's output is
// read.
DWORD GlyphColour(int frame) { return DWORD(10 + frame * 20) << 16 | DWORD(250 - frame * 20) << 8 | 0x64; }

class NumberDisplayTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        // Digits are 10 pixels wide and the comma 4. With the spacing of 2 set in the tests,
        // neighbouring digits start 12 apart, the step used in the alignment sums.
        for (int f = 0; f <= 11; ++f)
            MakeSet("DIGITS", {f}, f == 11 ? 4 : 10, 12, GlyphColour);
        // The glyph colours all have 0x64 as their blue part, so Shown cannot take an eraser pixel
        // for a digit.
        MakeSet("ERASER", {1}, 30, 4, [](int) { return 0x0000FFu; });
    }
    // The glyphs drawn on row y of the back buffer (their hot spot is their
    // centre), left to right, as text (frame 10 as 'S', 11 as ','), with the
    // left edge of the first.
    std::string Shown(int y, int* firstX = nullptr)
    {
        // Black is the background that the scan skips. The queue is cleared after rendering, so a
        // second call needs a new draw first.
        Back()->Fill(0);
        CObjectMgr* objects = GetObjectMgr(g_EngineCore);
        objects->Update(Display()->GetBack(), nullptr);
        objects->Clear();
        std::string text;
        DWORD previous = 0;
        for (int x = 0; x < 800; ++x) {
            const DWORD c = PixelAt(Back(), x, y);
            // A glyph is counted where the colour changes, so equal neighbours need a black gap:
            // without spacing, 00 would read as a single 0.
            if (c != previous && c != 0)
                for (int f = 0; f <= 11; ++f)
                    if (c == GlyphColour(f)) {
                        // Written only at the first glyph; if nothing was drawn, the caller's
                        // value stays as it was.
                        if (text.empty() && firstX)
                            *firstX = x;
                        text += f < 10 ? char('0' + f) : f == 10 ? 'S' : ',';
                    }
            previous = c;
        }
        return text;
    }
};
}  // namespace

TEST_F(NumberDisplayTest, NormalFormsShowTheirGlyphs)
{
    struct Case {
        uint32_t flags;
        int digits, value;
        const char* shown;
    };
    // With zero padding the digit count is a minimum: 42 in 5 gives 00042, but 123456 in 3 keeps
    // its six digits. A negative value shows its digits without a sign.
    const Case cases[] = {
        {0, 0, 0, "0"},
        {NDF_THOUSANDS, 0, 1234567, "1,234,567"},
        {NDF_ZERO_PAD, 5, 42, "00042"},
        {NDF_ZERO_PAD, 3, 123456, "123456"},
        {NDF_SUFFIX, 0, 7, "7S"},
        {0, 0, -15, "15"},
    };
    for (const Case& c : cases) {
        CNumberDisplay number;
        ASSERT_TRUE(number.Init("DIGITS", 100, 50, c.digits, c.flags));
        number.SetSpacing(2);
        number.SetValue(c.value, false);
        EXPECT_EQ(Shown(50), c.shown) << c.value;
    }
}

TEST_F(NumberDisplayTest, AlignmentMovesTheStart)
{
    CNumberDisplay number;
    int left = -1;
    ASSERT_TRUE(number.Init("DIGITS", 400, 10, 0, 0));
    number.SetSpacing(2);
    number.SetValue(123, false);
    EXPECT_EQ(Shown(10, &left), "123");
    EXPECT_EQ(left, 400 - 5);
    number.SetFlags(NDF_RIGHT);
    // The value is unchanged, so the redraw must be forced for the new flags to show.
    number.SetValue(123, true);
    Shown(10, &left);
    // Three digits take 36, which puts the glyph centres at 376, 388 and 400; half a glyph less
    // gives the left edge 371.
    EXPECT_EQ(left, 400 - 36 + 12 - 5) << "the last glyph sits at the position";
    number.SetFlags(NDF_CENTRED);
    number.SetValue(123, true);
    Shown(10, &left);
    // Here the centres are 388, 400 and 412, so the middle glyph sits on the position.
    EXPECT_EQ(left, 400 + 6 - 18 - 5);
}

TEST_F(NumberDisplayTest, FixedWidthFormsPadWithCellsAndOverflowShowsOnlyBlanks)
{
    struct Case {
        uint32_t flags;
        int value;
        const char* shown;
    };
    // The field has four cells, and S marks a blank one. Blanks follow the number, or precede it
    // when right-aligned; a number too long for the field is replaced by blanks, not cut.
    const Case cases[] = {
        {NDF_FIXED_WIDTH, 42, "42SS"},
        {NDF_FIXED_WIDTH | NDF_RIGHT, 42, "SS42"},
        {NDF_FIXED_WIDTH | NDF_RIGHT | NDF_ZERO_PAD, 42, "0042"},
        {NDF_FIXED_WIDTH | NDF_NO_BLANKS, 42, "42"},
        {NDF_FIXED_WIDTH, 123456, "SSSS"},
        {NDF_FIXED_WIDTH | NDF_HIDDEN, 42, ""},
    };
    for (const Case& c : cases) {
        CNumberDisplay number;
        ASSERT_TRUE(number.Init("DIGITS", 100, 80, 4, c.flags));
        number.SetSpacing(2);
        number.SetValue(c.value, false);
        EXPECT_EQ(Shown(80), c.shown) << c.flags << " " << c.value;
    }
}

TEST_F(NumberDisplayTest, TheSameValueDrawsOnceUnlessForced)
{
    CNumberDisplay number;
    EXPECT_FALSE(number.Init("MISSING", 0, 0, 0, 0));
    EXPECT_FALSE(number.Draw());
    ASSERT_TRUE(number.Init("DIGITS", 0, 0, 0, 0));
    CObjectMgr* objects = GetObjectMgr(g_EngineCore);
    number.SetValue(5, false);
    number.SetValue(5, false);
    // One digit is one object, so the count shows how often the value was drawn.
    EXPECT_EQ(objects->GetCount(), 1u);
    number.SetValue(5, true);
    EXPECT_EQ(objects->GetCount(), 2u);
    objects->Clear();
}

TEST_F(NumberDisplayTest, TheRecordRoundTripsWithoutItsEraseImage)
{
    CNumberDisplay number;
    ASSERT_TRUE(number.Init("DIGITS", 120, 30, 6, NDF_ZERO_PAD));
    ASSERT_TRUE(number.SetEraseImage(110, 30, "ERASER", 1));
    number.SetSpacing(2);
    number.SetValue(77, false);
    // Drops what the first display queued, so that the final Shown reads only the loaded one.
    GetObjectMgr(g_EngineCore)->Clear();
    BYTE record[CNumberDisplay::kRecordSize + 4];
    EXPECT_EQ(number.Save(record, CNumberDisplay::kRecordSize - 1), nullptr);
    // The buffer is 4 bytes longer than a record, so the returned pointer must mark the end of the
    // record and not of the buffer.
    ASSERT_EQ(number.Save(record, sizeof record), record + CNumberDisplay::kRecordSize);

    CNumberDisplay loaded;
    EXPECT_EQ(loaded.Load(record, CNumberDisplay::kRecordSize - 1), nullptr) << "a short record is refused";
    ASSERT_EQ(loaded.Load(record, sizeof record), record + CNumberDisplay::kRecordSize);
    EXPECT_EQ(loaded.GetValue(), 77);
    EXPECT_TRUE(loaded.HasImageSet());
    EXPECT_FALSE(loaded.HasEraseImage()) << "the erase image is not saved";
    ASSERT_TRUE(loaded.Draw());
    EXPECT_EQ(Shown(30), "000077");
}

TEST_F(NumberDisplayTest, AHostileRecordIsHeldToItsLimits)
{
    BYTE record[CNumberDisplay::kRecordSize];
    std::memset(record, 'A', sizeof record);  // no terminator in the name
    const int32_t fields[11] = {NDF_FIXED_WIDTH | NDF_RIGHT, 5, 1 << 30, 1 << 30, -(1 << 30), 0x7FFFFFFF,
                                -0x7FFFFFFF, 0, 0, 999999, -5};
    std::memcpy(record, fields, sizeof fields);
    CNumberDisplay number;
    ASSERT_NE(number.Load(record, sizeof record), nullptr);
    EXPECT_EQ(number.GetDigits(), CNumberDisplay::kMaxDigits);
    EXPECT_EQ(number.GetSpacing(), -CNumberDisplay::kMaxSpacing);
    EXPECT_FALSE(number.HasImageSet()) << "no set has the unterminated name";
    EXPECT_FALSE(number.Draw());

    // The eleven fields fill bytes 0 to 43 and the name starts at 44. Copying 7 bytes includes the
    // terminator; the out-of-range fields stay in place.
    std::memcpy(record + 44, "DIGITS", 7);
    ASSERT_NE(number.Load(record, sizeof record), nullptr);
    ASSERT_TRUE(number.Draw());
    EXPECT_LE(GetObjectMgr(g_EngineCore)->GetCount(), size_t(CNumberDisplay::kMaxDigits))
        << "a huge field width draws no more than the limit";
    GetObjectMgr(g_EngineCore)->Clear();
}
