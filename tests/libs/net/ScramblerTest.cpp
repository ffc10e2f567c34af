// The payload scramblers: round trips, check bytes, answer forms and bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "libs/core/Random.h"
#include "libs/net/ScrambleTables.h"
#include "libs/net/Scrambler.h"

namespace {

// Checks the two payload scramblers and the request and answer forms built on them, using key 0
// and showing that other key numbers are refused. The binary round trips take their bytes from
// generators with fixed seeds. ZubEnc1 turns n bytes into 2(n + 1) letters, the extra pair
// carrying the check, while SimpBin keeps the length. The form tests build a request with its
// prefix, feed it back as if it were an answer, and then try answers that lack the form or do not
// fit.
std::string RandomBytes(CRandom& random, size_t n)
{
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random.Next() & 0xFF);
    return bytes;
}

TEST(ScrambleTables, TablesArePermutationsAndAlphabetsDistinct)
{
    const SScrambleKey* key = GetScrambleKey(0);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(GetScrambleKey(1), nullptr);
    // If 256 entries leave 256 values in the set, none occurs twice; a repeated value could not be
    // turned back when decoding.
    std::set<int> a(key->m_aTableA, key->m_aTableA + 256), b(key->m_aTableB, key->m_aTableB + 256);
    EXPECT_EQ(a.size(), 256u);
    EXPECT_EQ(b.size(), 256u);
    // Two letters stand for one byte, so each alphabet needs sixteen different letters to tell
    // sixteen half-byte values apart.
    EXPECT_EQ(std::set<char>(key->m_szHigh, key->m_szHigh + 16).size(), 16u);
    EXPECT_EQ(std::set<char>(key->m_szLow, key->m_szLow + 16).size(), 16u);
}

TEST(ZubEnc1, RoundTripsBytesOfEveryLength)
{
    CRandom random(7);
    for (size_t n : {1u, 2u, 3u, 17u, 255u, 256u, 4096u}) {
        std::string plain = RandomBytes(random, n);
        // The letters and their NUL fill 2n + 3 bytes, but the encoder asks for 2n + 4: with n = 1
        // that is six bytes for four letters.
        std::vector<char> letters(2 * n + 4);
        ASSERT_TRUE(EncodeZubEnc1Bytes(plain.data(), n, letters.data(), letters.size(), 0));
        EXPECT_EQ(std::strlen(letters.data()), 2 * (n + 1));
        for (size_t i = 0; i < 2 * (n + 1); ++i)
            EXPECT_TRUE(letters[i] >= 'a' && letters[i] <= 'z');
        // The byte decoder adds no NUL, so exactly n bytes are enough here; the text decoder needs
        // one more.
        std::vector<char> back(n);
        size_t count = 0;
        ASSERT_TRUE(DecodeZubEnc1Bytes(letters.data(), back.data(), back.size(), &count, 0));
        EXPECT_EQ(count, n);
        EXPECT_EQ(std::string(back.data(), count), plain);
    }
}

TEST(ZubEnc1, OneCharacterTextIsFourLetters)
{
    char letters[6];
    ASSERT_TRUE(EncodeZubEnc1("Q", letters, sizeof(letters), 0));
    EXPECT_EQ(std::strlen(letters), 4u);
    char text[2];
    ASSERT_TRUE(DecodeZubEnc1(letters, text, sizeof(text), 0));
    EXPECT_STREQ(text, "Q");
    EXPECT_FALSE(EncodeZubEnc1("Q", letters, 5, 0)) << "needs 2n + 4 bytes";
}

TEST(ZubEnc1, RefusesBadInput)
{
    char out[64];
    EXPECT_FALSE(EncodeZubEnc1("", out, sizeof(out), 0));
    EXPECT_FALSE(EncodeZubEnc1("abc", out, sizeof(out), 1));
    EXPECT_FALSE(DecodeZubEnc1("", out, sizeof(out), 0));
    ASSERT_TRUE(EncodeZubEnc1("hello", out, sizeof(out), 0));
    // Input and output are the same buffer, so the unknown key has to be refused before anything
    // is written. Otherwise the last check would no longer start from the letters of "hello".
    EXPECT_FALSE(DecodeZubEnc1(out, out, sizeof(out), 3));
    char small[5];
    EXPECT_FALSE(DecodeZubEnc1(out, small, sizeof(small), 0)) << "five letters and a NUL do not fit in 5";
}

TEST(ZubEnc1, CheckByteCatchesAChangedLetter)
{
    const SScrambleKey* key = GetScrambleKey(0);
    char letters[64];
    ASSERT_TRUE(EncodeZubEnc1("rank=12", letters, sizeof(letters), 0));
    for (size_t i = 0; i < std::strlen(letters); ++i) {
        std::string changed = letters;
        const char* alphabet = (i % 2 == 0) ? key->m_szHigh : key->m_szLow;
        // Moves the letter to its neighbour in the same alphabet, from index 15 round to 0. The
        // text stays well formed, so it is left to the check to refuse it.
        changed[i] = alphabet[(std::strchr(alphabet, changed[i]) - alphabet + 1) % 16];
        char out[64];
        EXPECT_FALSE(DecodeZubEnc1(changed.c_str(), out, sizeof(out), 0)) << "letter " << i;
    }
}

TEST(ZubEnc1, TrailingBlanksAndLineBreaksAreIgnored)
{
    char letters[64];
    ASSERT_TRUE(EncodeZubEnc1("word", letters, sizeof(letters), 0));
    std::string padded = std::string(letters) + " \r\n\t ";
    char out[64];
    ASSERT_TRUE(DecodeZubEnc1(padded.c_str(), out, sizeof(out), 0));
    EXPECT_STREQ(out, "word");
}

TEST(SimpBin, RoundTripsAndKeepsLength)
{
    CRandom random(11);
    std::string plain = RandomBytes(random, 1000);
    std::string scrambled(plain.size(), '\0'), back(plain.size(), '\0');
    ASSERT_TRUE(EncodeSimpBin(plain.data(), scrambled.data(), plain.size(), 0));
    EXPECT_NE(scrambled, plain);
    ASSERT_TRUE(DecodeSimpBin(scrambled.data(), back.data(), back.size(), 0));
    EXPECT_EQ(back, plain);
    // A length of zero and an unknown key are refused, as they are for ZubEnc1.
    EXPECT_FALSE(EncodeSimpBin(plain.data(), scrambled.data(), 0, 0));
    EXPECT_FALSE(EncodeSimpBin(plain.data(), scrambled.data(), 10, 1));
}

TEST(AnswerForms, ZubEnc1ResponseUnwrapsOrCopies)
{
    char form[128];
    ASSERT_TRUE(EncodeZubEnc1Request("retval=ok&rank=3", form, sizeof(form), 0));
    EXPECT_EQ(std::strncmp(form, kZubEnc1Prefix, std::strlen(kZubEnc1Prefix)), 0);
    char out[128];
    ASSERT_TRUE(DecodeZubEnc1Response(form, out, sizeof(out), 0));
    EXPECT_STREQ(out, "retval=ok&rank=3");

    struct { const char* answer; } cases[] = {
        {"retval=ok&rank=3"},                          // plain: neither form
        {"action=decrypt&type=zubenc1&key=0&data="},   // no letters
        {"action=decrypt&type=zubenc1&key=0&data=zz"}, // bad check
        {"ACTION=DECRYPT"},                            // too short
    };
    for (auto& c : cases) {
        // False means that nothing was unwrapped, not that out is unusable: the caller can go on
        // with the copied text.
        EXPECT_FALSE(DecodeZubEnc1Response(c.answer, out, sizeof(out), 0)) << c.answer;
        EXPECT_STREQ(out, c.answer) << "the answer is copied unchanged";
    }
    char tiny[6];
    EXPECT_FALSE(DecodeZubEnc1Response("retval=ok&more", tiny, sizeof(tiny), 0));
    // Six bytes hold five characters and the NUL, so the copy is cut rather than left out.
    EXPECT_STREQ(tiny, "retva");
}

TEST(AnswerForms, SimpBinResponseIsBoundedAndTerminated)
{
    const std::string plain = "retval=ok&rank=7";
    char form[128];
    size_t n = EncodeSimpBinRequest(plain.data(), plain.size(), form, sizeof(form), 0);
    ASSERT_EQ(n, std::strlen(kSimpBinPrefix) + plain.size());
    // The form fills 39 + 16 = 55 bytes, yet a buffer of 16 + 63 = 79 is refused: the encoder
    // wants more room than it uses, and reports failure as length 0.
    EXPECT_EQ(EncodeSimpBinRequest(plain.data(), plain.size(), form, plain.size() + 63, 0), 0u);
    char out[64];
    size_t count = 0;
    ASSERT_TRUE(DecodeSimpBinResponse(form, n, out, sizeof(out), &count, 0));
    EXPECT_EQ(count, plain.size());
    EXPECT_STREQ(out, plain.c_str());
    EXPECT_FALSE(DecodeSimpBinResponse(form, n, out, plain.size(), &count, 0)) << "no room for the NUL";

    // The first '=' is at offset 6, but 15 + 60 puts the second at 75 and the fourth at 79.
    std::string late = "action=decrypt&" + std::string(60, 'x') + "=a=b=c=d";
    EXPECT_FALSE(DecodeSimpBinResponse(late.data(), late.size(), out, sizeof(out), &count, 0))
        << "the fourth '=' lies beyond the first 64 bytes";
    EXPECT_FALSE(DecodeSimpBinResponse("retval=ok&x=1&y=2", 17, out, sizeof(out), &count, 0));
}

}  // namespace
