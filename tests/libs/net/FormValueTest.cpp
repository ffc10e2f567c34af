// Form values: escapes, lookups and the bounded builder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/net/FormValue.h"

namespace {

// Checks form-value escaping, key lookup and the bounded text builder on fixed strings. Special
// bytes become a backslash and three octal digits, and unescaping reverses that. Escape and
// Unescape wrap the two calls with a 512-byte buffer and report a failure if the text does not
// fit.
std::string Escape(const std::string& text)
{
    char out[512];
    EXPECT_TRUE(EscapeFormValue(text.c_str(), out, sizeof(out)));
    return out;
}

std::string Unescape(const std::string& text)
{
    char out[512];
    EXPECT_TRUE(UnescapeFormValue(text.c_str(), out, sizeof(out)));
    return out;
}

TEST(FormValue, EscapesTheSeparatorsAndHighBytes)
{
    // The ampersand is 38, octal 046. An escape has exactly three digits, so the 1 after \133
    // stays text, and a backslash is doubled.
    EXPECT_EQ(Escape("a&b=c[1]\\"), "a\\046b\\075c\\1331\\135\\\\");
    EXPECT_EQ(Escape("caf\xc3\xa9"), "caf\\303\\251");
    EXPECT_EQ(Escape("a b+c%d\t"), "a b+c%d\t") << "no URL encoding";
}

TEST(FormValue, RoundTripsEveryByte)
{
    std::string all;
    // Starts at 1 because a zero byte would end the C string.
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    char escaped[2048], back[512];
    ASSERT_TRUE(EscapeFormValue(all.c_str(), escaped, sizeof(escaped)));
    EXPECT_EQ(std::strpbrk(escaped, "&=[]"), nullptr);
    ASSERT_TRUE(UnescapeFormValue(escaped, back, sizeof(back)));
    EXPECT_EQ(back, all);
}

TEST(FormValue, OddBackslashesStay)
{
    // Only three octal digits of a nonzero byte form an escape; the rest stays as written. In the
    // last case the doubled backslash is read first, which leaves 046 as plain digits.
    struct { const char* in; const char* out; } cases[] = {
        {"end\\", "end\\"},      {"x\\08", "x\\08"},   {"x\\9aa", "x\\9aa"},
        {"x\\000y", "x\\000y"},  {"x\\04", "x\\04"},   {"\\\\046", "\\046"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Unescape(c.in), c.out) << c.in;
}

TEST(FormValue, RefusesWhatDoesNotFitAndStaysTerminated)
{
    char out[4];
    // One ampersand needs four characters and the terminator, five bytes in all.
    EXPECT_FALSE(EscapeFormValue("&", out, sizeof(out)));
    EXPECT_TRUE(EscapeFormValue("abc", out, sizeof(out)));
    char cut[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(UnescapeFormValue("abcd", cut, sizeof(cut)));
    EXPECT_STREQ(cut, "abc");
    char exact[5];
    EXPECT_TRUE(UnescapeFormValue("abcd", exact, sizeof(exact)));
    EXPECT_STREQ(exact, "abcd");
}

TEST(FormValue, FindsKeysOnlyAtAFieldStart)
{
    // Each longer key stands before the short one it ends with, so a plain substring search would
    // return 4 and Bo.
    const char* answer = "retval=ok&dailyrank=4&rank=9&dailyname[3]=Bo&name[3]=Al\\046Co&empty=&x=1";
    char out[32];
    ASSERT_TRUE(FindFormValue(answer, "rank", out, sizeof(out)));
    EXPECT_STREQ(out, "9");
    ASSERT_TRUE(FindFormValue(answer, "name[3]", out, sizeof(out)));
    EXPECT_STREQ(out, "Al&Co");
    ASSERT_TRUE(FindFormValue(answer, "retval", out, sizeof(out)));
    EXPECT_STREQ(out, "ok");
    // A key with an empty value counts as not found.
    EXPECT_FALSE(FindFormValue(answer, "empty", out, sizeof(out)));
    EXPECT_FALSE(FindFormValue(answer, "missing", out, sizeof(out)));
    EXPECT_FALSE(FindFormValue("onlyrank=3", "rank", out, sizeof(out)));
    ASSERT_TRUE(FindFormValue("v=ab\x01zz", "v", out, sizeof(out)));
    EXPECT_STREQ(out, "ab") << "a control byte ends the value";
}

TEST(FormValue, DupUnescapes)
{
    char* copy = UnescapeFormValueDup("GR\\133R\\135");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "GR[R]");
    // The copy belongs to the caller and is an array.
    delete[] copy;
    EXPECT_EQ(UnescapeFormValueDup(nullptr), nullptr);
}

TEST(BoundedText, NeverCutsAnAppend)
{
    char buffer[16];
    CBoundedText text(buffer, sizeof(buffer));
    EXPECT_TRUE(text.Append("action=%s", "get"));
    EXPECT_TRUE(text.AppendIfSet("id", ""));
    // The field needs 18 characters, but only 5 are left after the first 10 and the terminator.
    EXPECT_FALSE(text.Append("&name=%s", "toolongvalue"));
    EXPECT_STREQ(buffer, "action=get");
    EXPECT_TRUE(text.Failed());
    EXPECT_FALSE(text.Append("x")) << "a failed text stays failed";
}

}  // namespace
