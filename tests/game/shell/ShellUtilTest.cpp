// The shell's small helpers: interpolation, formatters, checks, the
// clipboard, the input deadline and the resource writer.
#include "game/shell/ShellUtil.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/win32/Clock.h"
#include "platform/win32/Resources.h"

TEST(Interpolate, RunsFromATowardsBAndHoldsTheEnds)
{
    struct Case {
        int t0, t1, a, b, t, expected;
    };
    // The change is cut towards zero before it is added to a. From 0 to 255 halfway gives 127, but
    // from 255 to 0 gives 255 - 127 = 128; from 10 to -10 a third of the way gives 10 - 6 = 4.
    // Equal times give a, with no division by zero. In the last case the difference is 4000000000,
    // which needs more than 32 bits.
    const Case cases[] = {
        {0, 100, 0, 255, 0, 0},     {0, 100, 0, 255, 100, 255}, {0, 100, 0, 255, 50, 127},
        {0, 100, 0, 255, -5, 0},    {0, 100, 0, 255, 500, 255}, {0, 100, 255, 0, 50, 128},
        {0, 3, 10, -10, 1, 4},      {0, 3, -10, 10, 1, -4},     {10, 10, 1, 2, 10, 1},
        {0, 2000000000, -2000000000, 2000000000, 1000000000, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interpolate(c.t0, c.t1, c.a, c.b, c.t), c.expected) << c.a << ".." << c.b << " at " << c.t;

    // The start value is too large for an int, and the result must still fall from it to
    // 2000000000.
    EXPECT_EQ(InterpolateUnsigned(0, 10, 4000000000u, 0, 5), 2000000000u);
    EXPECT_EQ(Interpolate64(0, 250, 255, 0, 125), 128);
    // Multiplying the difference by the elapsed time would overflow 64 bits here, yet the exact
    // half is expected.
    EXPECT_EQ(Interpolate64(0, INT64_MAX, 0, INT64_MAX, INT64_MAX / 2), INT64_MAX / 2);
    EXPECT_DOUBLE_EQ(InterpolateFloat(0.f, 4.f, 1.f, 2.f, 1.f), 1.25);
    // Red goes from 0 to 255 and gives 127, green from 100 to 0 gives 50, and blue stays 255.
    EXPECT_EQ(InterpolateColor(0, 100, 0xFF000000u | RGB(0, 100, 255), RGB(255, 0, 255), 50), RGB(127, 50, 255))
        << "each byte by itself, top byte 0";
}

TEST(Formatters, TimesNumbersAndRates)
{
    char buffer[32];
    struct TimeCase {
        DWORD ms;
        const char* text;
    };
    // Part seconds are dropped, so 59999 ms reads 0:59. Exactly one hour still reads 60:00, while
    // 61 minutes get an hours field. The largest DWORD is 4294967 whole seconds: 1193 hours, 2
    // minutes and 47 seconds.
    for (const TimeCase& c : {TimeCase{0, "0:00"}, TimeCase{59999, "0:59"}, TimeCase{3600000, "60:00"},
                              TimeCase{3660000, "1:01:00"}, TimeCase{4294967295u, "1193:02:47"}}) {
        ASSERT_TRUE(FormatTime(buffer, sizeof buffer, c.ms));
        EXPECT_STREQ(buffer, c.text) << c.ms;
    }
    int minutes = -1, seconds = -1;
    // 125999 ms is 125 whole seconds, or 2 minutes and 5 seconds.
    MsToMinSec(125999, &minutes, &seconds);
    EXPECT_EQ(minutes, 2);
    EXPECT_EQ(seconds, 5);
    // Either result may be left out by passing null.
    MsToMinSec(1000, nullptr, &seconds);
    EXPECT_EQ(seconds, 1);

    struct NumberCase {
        int value;
        const char* text;
    };
    // A negative number is written without separators.
    for (const NumberCase& c : {NumberCase{0, "0"}, NumberCase{999, "999"}, NumberCase{1000, "1,000"},
                                NumberCase{1234567, "1,234,567"}, NumberCase{-5000, "-5000"},
                                NumberCase{2147483647, "2,147,483,647"}}) {
        ASSERT_TRUE(FormatThousands(buffer, sizeof buffer, c.value));
        EXPECT_STREQ(buffer, c.text) << c.value;
    }
    // Room for three characters and the terminator, so "1,000" is cut to "1,0" and still ends
    // properly.
    char small[4];
    EXPECT_FALSE(FormatThousands(small, sizeof small, 1000)) << "a cut text is reported";
    EXPECT_STREQ(small, "1,0");
    EXPECT_FALSE(FormatTime(small, sizeof small, 60000));

    // Under one second the rate is 0, however many letters there are.
    EXPECT_EQ(LettersPerMinute(100, 999), 0);
    // Both rates come out 5 above the plain quotient: 10 letters in one second are 600 a minute
    // and give 605, and 30 in a minute give 35.
    EXPECT_EQ(LettersPerMinute(10, 1000), 605);
    EXPECT_EQ(LettersPerMinute(30, 60000), 35);
}

TEST(Checks, LettersAddressesAndVersions)
{
    // Holds seven letters and the terminator, so the eight letters tried below don't fit.
    char sorted[8];
    ASSERT_TRUE(SortLetters("STONE", sorted, sizeof sorted));
    EXPECT_STREQ(sorted, "ENOST");
    // An anagram of STONE, so it must sort to the same text.
    ASSERT_TRUE(SortLetters("NOTES", sorted, sizeof sorted));
    EXPECT_STREQ(sorted, "ENOST");
    EXPECT_FALSE(SortLetters("", sorted, sizeof sorted));
    EXPECT_FALSE(SortLetters("ABCDEFGH", sorted, sizeof sorted)) << "no room for the terminator";

    struct EmailCase {
        const char* text;
        bool valid;
    };
    // The refused addresses have, in turn, a single letter after the dot, no dot after the @, no
    // @, a space, a comma at the end, and no text at all.
    for (const EmailCase& c : {EmailCase{"a@b.cd", true}, EmailCase{"a@b.c", false}, EmailCase{"ab@cdef", false},
                               EmailCase{"abc.def", false}, EmailCase{"a b@c.de", false},
                               EmailCase{"a@b.de,", false}, EmailCase{nullptr, false}})
        EXPECT_EQ(IsValidEmail(c.text), c.valid) << (c.text ? c.text : "(null)");

    int major = 0, minor = 0;
    ASSERT_TRUE(ParseVersion("v1.1", &major, &minor));
    // Puts both numbers into one check: 1.1 gives 101 and 12.34 gives 1234. The leading v may be
    // absent, but the minor number may not.
    EXPECT_EQ(major * 100 + minor, 101);
    ASSERT_TRUE(ParseVersion("12.34", &major, &minor));
    EXPECT_EQ(major * 100 + minor, 1234);
    EXPECT_FALSE(ParseVersion("v1", &major, &minor));
}

TEST(Formatters, ABuildsDateAndTimeReadWithTheirWeekday)
{
    const struct {
        const char* m_pszDate;
        const char* m_pszTime;
        const char* m_pszStamp;
    } cases[] = {
        {"May 16 2005", "12:31:15", "Mon May 16 12:31:15 2005"},
        {"Feb 29 2024", "00:00:01", "Thu Feb 29 00:00:01 2024"},
        {"Dec  4 2026", "23:59:59", "Fri Dec  4 23:59:59 2026"},
        {"Mxy 16 2005", "12:31:15", ""},
        {"ayM 16 2005", "12:31:15", ""},
        {"May 16 2005", "noon", ""},
    };
    // The inputs have the form of the compiler's __DATE__ and __TIME__, where a day below 10 is
    // padded with a space. The weekday isn't in them and has to be worked out. An unknown month,
    // or a time that can't be read, gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(FormatBuildTimeStamp(c.m_pszDate, c.m_pszTime), c.m_pszStamp) << c.m_pszDate;
}

TEST(Guid, TextFitsItsBoundAndIsNewEachTime)
{
    char first[kGuidTextSize], second[kGuidTextSize];
    ASSERT_TRUE(MakeGuidString(first, sizeof first));
    ASSERT_TRUE(MakeGuidString(second, sizeof second));
    EXPECT_STRNE(first, second);
    EXPECT_LE(std::strlen(first), kGuidTextSize - 1);
    EXPECT_EQ(first[0], '{');
    // Just enough for the usual form, 36 characters in two braces and a terminator. It is refused
    // all the same, so the size needed is that of the longest possible text, not of the one made.
    char tooSmall[39];
    EXPECT_FALSE(MakeGuidString(tooSmall, sizeof tooSmall)) << "a buffer that a long GUID overflows is refused";
}

TEST(Clipboard, LongTextArrivesCutAndTerminated)
{
    ASSERT_TRUE(SetClipboardText("TICKET-123456789"));
    char buffer[8];
    // Filled with x, so that a missing terminator can't be hidden by a byte that happened to be 0.
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(GetClipboardText(buffer, sizeof buffer));
    // Seven characters and the terminator fill the buffer. Unlike in the formatters, a cut text
    // here still counts as success.
    EXPECT_STREQ(buffer, "TICKET-");
    char whole[64];
    ASSERT_TRUE(GetClipboardText(whole, sizeof whole));
    // The cut applied to the copy alone; the clipboard still holds the full text.
    EXPECT_STREQ(whole, "TICKET-123456789");
    EXPECT_FALSE(GetClipboardText(buffer, 0));
    EXPECT_FALSE(GetClipboardText(nullptr, 8));
}

TEST(Geometry, InclusiveRectanglesAndTheInputDeadline)
{
    const RECT rect{10, 20, 30, 40};
    EXPECT_TRUE(PtInRectInclusive(10, 20, rect));
    // The right and bottom edges count as inside, unlike in the Win32 PtInRect.
    EXPECT_TRUE(PtInRectInclusive(30, 40, rect));
    EXPECT_FALSE(PtInRectInclusive(31, 40, rect));
    EXPECT_FALSE(PtInRectInclusive(10, 19, rect));

    CManualClock clock;
    IClock* old = SetClock(&clock);
    clock.Set(0xFFFFFF00u);
    // 0xFFFFFF00 + 0x200 wraps to 0x100, which is a smaller number than the present time, so a
    // plain comparison would call the deadline passed at once. After 0x1FF ms the clock reads
    // 0xFF, and one more brings it to the deadline itself, which counts as passed.
    SetInputDeadline(0x200);
    EXPECT_FALSE(IsInputDeadlinePassed()) << "the deadline lies past the clock's wrap";
    clock.Advance(0x1FF);
    EXPECT_FALSE(IsInputDeadlinePassed());
    clock.Advance(1);
    EXPECT_TRUE(IsInputDeadlinePassed());
    // The scripted clock is a local variable, so the old one must be back before the test returns.
    SetClock(old);
}

TEST(Files, AResourceIsWrittenWholeAndMissingOnesAreRefused)
{
    // The 0 in the middle would end the data after three bytes if it were handled as a string. The
    // arrays are static, so they stay valid for as long as they are registered.
    static const unsigned char bytes[] = {'P', 'I', 'C', 0, 1, 2};
    static const EmbeddedResource table[] = {{"PICDB", "SHELLTEST", bytes, sizeof bytes},
                                             {"PICDB", "SHELLEMPTY", bytes, 0}};
    RegisterEmbeddedResources(table, 2);
    const std::string path = (TestScratchDir() / "tl_shell_resource.bin").string();
    // A file left by an earlier run would make the first check fail.
    std::filesystem::remove(path);

    EXPECT_FALSE(FileExists(path.c_str()));
    ASSERT_TRUE(WriteResourceToFile(nullptr, "SHELLTEST", "PICDB", path.c_str()));
    EXPECT_TRUE(FileExists(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, std::string(reinterpret_cast<const char*>(bytes), sizeof bytes));

    // A registered resource with no bytes is refused just like one that isn't registered.
    EXPECT_FALSE(WriteResourceToFile(nullptr, "SHELLEMPTY", "PICDB", path.c_str()));
    EXPECT_FALSE(WriteResourceToFile(nullptr, "MISSING", "PICDB", path.c_str()));
    EXPECT_FALSE(WriteResourceToFile(nullptr, "SHELLTEST", "PICDB", nullptr));
    EXPECT_FALSE(FileExists(nullptr));
    // The table is shared by the whole test program, so the entries are taken out again for the
    // tests that follow.
    UnregisterEmbeddedResource("SHELLTEST", "PICDB");
    UnregisterEmbeddedResource("SHELLEMPTY", "PICDB");
    std::filesystem::remove(path);
}
