// Recorded racing games: recording limits, the version-1102 image written and
// read back byte for byte, its header figures, the refusal of damaged images
// from outside, and loading a recording from the archive.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "game/play/RecordGame.h"
#include "libs/core/ByteOrder.h"
#include "libs/rez/RezMgr.h"
#include "tests/game/play/LogCapture.h"
#include "tools/rezpack/RezWriter.h"

namespace {

// Offsets in the image of a recording with one round and its entries.
constexpr size_t kBody = 80;
// The body opens with 40 bytes: a 32-byte name, then the round count at +32. The first round
// header therefore starts at 80 + 40 = 120.
constexpr size_t kRound = kBody + 40;
// A round header takes 48 bytes, the last 16 of them its letters, which puts the first entry at
// 168. An entry is 14 bytes: a 4-byte time, one byte for AddEntry's last argument and a 9-byte
// word.
constexpr size_t kEntry = kRound + 48;

// The figures are tied to the checks below. The rounds differ in time, speed and the time of their
// second entry, so swapped rounds would show, and both averages come out whole: (60000 + 90000) /
// 2 = 75000 and (50 + 70) / 2 = 60.
std::unique_ptr<CRecordGame> MakeRecording()
{
    auto game = std::make_unique<CRecordGame>();
    game->New("Ada Racer");
    const DWORD times[] = {60000, 90000};
    const uint32_t lpm[] = {50, 70};
    for (int r = 0; r < 2; ++r) {
        CRecordRound* round = game->AddRound("RACINGXY", 6, 6, 250);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_NE(round, nullptr);
        round->AddEntry(0, "", 0);
        round->AddEntry(4000 + r, "RACING", 2);
        round->AddEntry(9000, "CAR", 1);
        round->m_nTime = times[r];
        round->m_nLpm = lpm[r];
        round->m_fAvgWordLength = 4.5f;
    }
    return game;
}

// Copies the bytes out, so the image outlives the game; callers pass a temporary one. A game with
// nothing to save gives an empty vector.
std::vector<BYTE> ImageOf(const CRecordGame& game)
{
    size_t size = 0;
    const BYTE* data = game.SaveToMemory(&size);
    return data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>();
}

}  // namespace

TEST(RecordGameTest, ImageRoundTripsWithItsLayoutAndHeaderFigures)
{
    auto game = MakeRecording();
    const std::vector<BYTE> image = ImageOf(*game);
    // 120 bytes up to the first round, then two rounds of 48 + 42 = 90 bytes, 300 in all. It has
    // to hold before the fixed offsets below are read.
    ASSERT_EQ(image.size(), 80u + 40 + 2 * (48 + 3 * 14));
    EXPECT_EQ(ReadLe32(&image[0]), 1102u);
    EXPECT_EQ(ReadLe32(&image[4]), 2u);
    EXPECT_EQ(ReadLe32(&image[8]), 50u);      // lowest letters per minute
    EXPECT_EQ(ReadLe32(&image[12]), 70u);     // highest
    EXPECT_EQ(ReadLe32(&image[16]), 60u);     // average
    EXPECT_EQ(ReadLe32(&image[20]), 60000u);  // lowest round time
    EXPECT_EQ(ReadLe32(&image[24]), 90000u);
    EXPECT_EQ(ReadLe32(&image[28]), 75000u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[40]), "Ada Racer");
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[kBody]), "Ada Racer");
    EXPECT_EQ(ReadLe32(&image[kBody + 32]), 2u);
    EXPECT_EQ(ReadLe32(&image[kRound + 4]), 3u);
    EXPECT_EQ(ReadLe32(&image[kRound + 20]), 250u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[kRound + 32]), "RACINGXY");
    // The second entry, at 168 + 14 = 182, is read because the first has time 0 and an empty word,
    // which zeroed bytes would match as well.
    EXPECT_EQ(ReadLe32(&image[kEntry + 14]), 4000u);
    EXPECT_EQ(image[kEntry + 14 + 4], 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(&image[kEntry + 14 + 5]), "RACING");

    auto read = std::make_unique<CRecordGame>();
    ASSERT_TRUE(read->InitFromMemory(image.data(), image.size()));
    EXPECT_TRUE(read->IsInitialized());
    EXPECT_STREQ(read->GetPlayerName(), "Ada Racer");
    ASSERT_EQ(read->GetRoundCount(), 2);
    const CRecordRound* second = read->GetRound(1);
    EXPECT_EQ(second->m_nTime, 90000u);
    EXPECT_EQ(second->m_nEntries, 3);
    EXPECT_EQ(second->m_nColumns, 6);
    EXPECT_FLOAT_EQ(second->m_fAvgWordLength, 4.5f);
    EXPECT_EQ(second->m_Entries[1].m_nTime, 4001u);
    EXPECT_STREQ(second->m_Entries[2].m_szWord, "CAR");
    EXPECT_EQ(read->GetRound(2), nullptr);
    // Written again, only the time of saving may differ.
    std::vector<BYTE> again = ImageOf(*read);
    ASSERT_EQ(again.size(), image.size());
    // The time of saving fills the last 8 bytes of the 80-byte header. It is blanked in both
    // copies so that every other byte can be compared.
    std::memset(&again[72], 0, 8);
    std::vector<BYTE> original = image;
    std::memset(&original[72], 0, 8);
    EXPECT_EQ(again, original);
}

TEST(RecordGameTest, RecordingKeepsTheLimitsOfTheImage)
{
    auto game = std::make_unique<CRecordGame>();
    // Starts at a value other than zero, so the check below proves that a refused save writes the
    // size itself.
    size_t size = 1;
    EXPECT_EQ(game->SaveToMemory(&size), nullptr) << "nothing to save before New";
    EXPECT_EQ(size, 0u);
    game->New("A name far longer than thirty-one characters");
    // 31 characters and the terminator fill the 32-byte name field. Letters are likewise cut to 15
    // for 16 bytes, and words to 8 for 9.
    EXPECT_EQ(std::strlen(game->GetPlayerName()), 31u);
    CRecordRound* round = game->AddRound("ABCDEFGHIJKLMNOPQRST", 6, 6, 250);
    EXPECT_STREQ(round->m_szLetters, "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(round->AddEntry(10, "OVERLONGWORD", 3));
    EXPECT_STREQ(round->m_Entries[0].m_szWord, "OVERLONG");
    // Starts at 1 because the overlong word was cut, not refused, and already holds entry 0.
    for (int i = 1; i < CRecordRound::kMaxEntries; ++i)
        EXPECT_TRUE(round->AddEntry(10 + i, "WORD", 1));
    EXPECT_FALSE(round->AddEntry(5000, "LATE", 1)) << "the 201st word is not recorded";
    EXPECT_EQ(round->m_nEntries, 200);
    for (int i = 1; i < CRecordGame::kMaxRounds; ++i)
        EXPECT_NE(game->AddRound("ABC", 6, 6, 250), nullptr);
    EXPECT_EQ(game->AddRound("ABC", 6, 6, 250), nullptr);
    // Round 0 is full already; this fills the others.
    for (int i = 1; i < CRecordGame::kMaxRounds; ++i)
        for (int e = 0; e < CRecordRound::kMaxEntries; ++e)
            game->GetRound(i)->AddEntry(e, "ABCDEFGH", 255);
    // 120 + 10 * (48 + 200 * 14) = 120 + 10 * 2848 = 28600.
    EXPECT_EQ(ImageOf(*game).size(), 28600u) << "the largest image";
}

TEST(RecordGameTest, DamagedImagesAreRefusedAndLeaveTheRecordingAsItWas)
{
    const std::vector<BYTE> good = ImageOf(*MakeRecording());
    struct Case {
        const char* what;
        std::function<void(std::vector<BYTE>&)> damage;
    };
    // Counts are set just past a limit or negative, and text fields are filled to their full width
    // so no terminator remains. The 150 entries are within the limit of 200 but need 2100 bytes,
    // where only 132 follow the first round header.
    const Case cases[] = {
        {"empty", [](std::vector<BYTE>& b) { b.clear(); }},
        {"shorter than the header", [](std::vector<BYTE>& b) { b.resize(79); }},
        {"header only", [](std::vector<BYTE>& b) { b.resize(80); }},
        {"cut in an entry", [](std::vector<BYTE>& b) { b.resize(b.size() - 1); }},
        {"cut in a round header", [](std::vector<BYTE>& b) { b.resize(kRound + 47); }},
        {"11 rounds", [](std::vector<BYTE>& b) { WriteLe32(&b[kBody + 32], 11); }},
        {"negative rounds", [](std::vector<BYTE>& b) { WriteLe32(&b[kBody + 32], 0xFFFFFFFF); }},
        {"201 entries", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 4], 201); }},
        {"negative entries", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 4], 0x80000000); }},
        {"more entries than bytes", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 4], 150); }},
        {"no columns", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 12], 0); }},
        {"11 columns", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 12], 11); }},
        {"negative rows", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 16], 0xFFFFFFFE); }},
        {"huge rows", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 16], 0x7FFFFFFF); }},
        {"negative meter", [](std::vector<BYTE>& b) { WriteLe32(&b[kRound + 20], 0xFFFFFFFF); }},
        {"header name unterminated", [](std::vector<BYTE>& b) { std::memset(&b[40], 'A', 32); }},
        {"body name unterminated", [](std::vector<BYTE>& b) { std::memset(&b[kBody], 'A', 32); }},
        {"letters unterminated", [](std::vector<BYTE>& b) { std::memset(&b[kRound + 32], 'A', 16); }},
        {"word unterminated", [](std::vector<BYTE>& b) { std::memset(&b[kEntry + 14 + 5], 'A', 9); }},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bad = good;
        c.damage(bad);
        // Made anew for each case, since the InitFromMemory call at the end leaves the game
        // uninitialized.
        auto game = MakeRecording();
        // LoadFromMemory comes first because a refusal there must keep the old rounds and name,
        // while a refused InitFromMemory drops the initialized state.
        EXPECT_FALSE(game->LoadFromMemory(bad.data(), bad.size())) << c.what;
        EXPECT_EQ(game->GetRoundCount(), 2) << c.what;
        EXPECT_STREQ(game->GetPlayerName(), "Ada Racer") << c.what;
        EXPECT_FALSE(game->InitFromMemory(bad.data(), bad.size())) << c.what;
        EXPECT_FALSE(game->IsInitialized()) << c.what;
    }
    auto game = std::make_unique<CRecordGame>();
    EXPECT_FALSE(game->LoadFromMemory(nullptr, 100));
    std::vector<BYTE> roundless = good;
    WriteLe32(&roundless[kBody + 32], 0);
    // The length ends the image at 120, exactly where a first round would begin.
    EXPECT_TRUE(game->InitFromMemory(roundless.data(), kRound)) << "a recording of no rounds is whole";
}

TEST(RecordGameTest, AnotherVersionIsRefusedWithTheVersionInTheLog)
{
    std::vector<BYTE> image = ImageOf(*MakeRecording());
    WriteLe32(&image[0], 1101);
    auto game = std::make_unique<CRecordGame>();
    // Has to exist before the load, so that it catches the message.
    CLogCapture log;
    EXPECT_FALSE(game->InitFromMemory(image.data(), image.size()));
    EXPECT_NE(log.Text().find("CRecordGame::LoadFromMemory() - Header version mismatch! (1101)\n"), std::string::npos);
}

TEST(RecordGameTest, RecordingsLoadFromTheArchiveRecordsFolder)
{
    CRezWriter writer;
    ASSERT_TRUE(writer.AddItem("RECORDS/LOCAL7.REC", ImageOf(*MakeRecording())));
    // Longer than a header, but its version reads as 0 instead of 1102.
    ASSERT_TRUE(writer.AddItem("RECORDS/BROKEN.REC", std::vector<uint8_t>(90, 0)));
    const std::vector<uint8_t> archive = writer.Build();
    ASSERT_TRUE(g_RezMgr.OpenFromMemory(archive.data(), archive.size()));
    auto game = std::make_unique<CRecordGame>();
    // The plain name finds RECORDS/LOCAL7.REC: the folder and extension are supplied by the load,
    // and case does not matter.
    EXPECT_TRUE(game->LoadFromResource("Local7"));
    EXPECT_TRUE(game->IsInitialized());
    EXPECT_EQ(game->GetRoundCount(), 2);
    EXPECT_FALSE(game->LoadFromResource("Broken"));
    EXPECT_FALSE(game->IsInitialized());
    EXPECT_FALSE(game->LoadFromResource("Local8"));
    // A missing recording also clears the rounds loaded earlier, unlike a refused LoadFromMemory.
    EXPECT_EQ(game->GetRoundCount(), 0);
    // The manager is global, so the archive is closed before its bytes go out of scope and before
    // another test opens its own.
    g_RezMgr.Close();
}
