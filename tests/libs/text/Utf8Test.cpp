// Strict UTF-8: what decodes and what is refused.
#include "libs/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, DecodesEveryLength)
{
    std::u32string out;
    ASSERT_TRUE(DecodeUtf8Strict("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 10, out));
    EXPECT_EQ(out, (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600}));
}

TEST(Utf8, RefusesIllFormedSequences)
{
    const char* bad[] = {
        "\xC0\x80",          // overlong NUL
        "\xE0\x80\x80",      // overlong three-byte form
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xF5\x80\x80\x80",  // no such lead byte
        "\x80",              // stray continuation
        "\xE2\x82",          // cut short
        "a\xC3",             // cut at the end
        "\xC3\x28",          // bad continuation
    };
    for (const char* s : bad) {
        std::u32string out;
        EXPECT_FALSE(DecodeUtf8Strict(s, std::char_traits<char>::length(s), out)) << s;
    }
}

}  // namespace
