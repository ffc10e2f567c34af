// The racing server's answer with three recorded games: a whole, sound
// answer gives the three games byte for byte; a table of broken and hostile
// answers (cut, padded, sizes that are missing, wrong or wrap round, a header
// too long, an answer that filled its buffer, a game that is no racer's
// recording) is refused and leaves the games as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/play/RacingData.h"
#include "tests/support/RecordingWriter.h"

namespace {
// Default buffer size told to the parser. It is only a number here: no test allocates that many
// bytes. One case below replaces it.
constexpr size_t kBuffer = 102400;

// Sizes are kept as text beside the games, so a case can make the two disagree or write a size
// that is no number.
struct SAnswer {
    std::string m_sHeaderExtra;  // put before "&data="
    std::string m_asSizes[3];
    std::string m_asGames[3];
    std::string Text() const
    {
        // The games are joined without separators, so only the three sizes tell where one ends and
        // the next begins.
        std::string text = "retval=ok";
        for (int i = 0; i < 3; ++i)
            text += "&game" + std::to_string(i + 1) + "datasize=" + m_asSizes[i];
        return text + m_sHeaderExtra + "&data=" + m_asGames[0] + m_asGames[1] + m_asGames[2];
    }
};

// The baseline that the tests copy and then change in one respect. Each recording gets its own
// name and number (2000, 2500, 3000), so games returned in the wrong order show up.
SAnswer SoundAnswer()
{
    SAnswer answer;
    const char* names[] = {"Ada", "Bo", "Cy"};
    for (int i = 0; i < 3; ++i) {
        answer.m_asGames[i] = MakeRacerRecording(names[i], 2000 + 500 * i);
        answer.m_asSizes[i] = std::to_string(answer.m_asGames[i].size());
    }
    return answer;
}

bool Parse(const std::string& text, RacingGames* games, size_t buffer = kBuffer)
{
    // The length is passed explicitly because recordings are binary and may hold zero bytes.
    return ParseRacingData(text.data(), text.size(), buffer, games);
}

// All rounds are identical, so recordings made with 5 and with 4 of them differ in length of race,
// not in kind of round.
std::vector<SRecordedRound> Rounds(int count)
{
    std::vector<SRecordedRound> rounds(static_cast<size_t>(count));
    for (SRecordedRound& round : rounds) {
        round.m_sLetters = "STARLING";
        round.m_nTime = 60000;
        round.m_Words = {{1000, 36, "STARLING"}};
    }
    return rounds;
}
}  // namespace

TEST(RacingData, ASoundAnswerGivesTheThreeGamesByteForByte)
{
    const SAnswer answer = SoundAnswer();
    // "retval=ok" is 9 characters, so substr(9) starts at "&game1datasize=". The second text
    // checks that key and value are accepted in capitals too.
    for (std::string text : {answer.Text(), "RETVAL=OK" + answer.Text().substr(9)}) {
        RacingGames games;
        ASSERT_TRUE(Parse(text, &games)) << text.substr(0, 20);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::string(games[i].begin(), games[i].end()), answer.m_asGames[i]) << i;
    }
    // Any recording of a race's five rounds serves.
    SAnswer written = answer;
    written.m_asGames[2] = WriteRecording("Di", Rounds(5));
    // The size has to follow the replaced game, or the answer would fail for a wrong size instead.
    written.m_asSizes[2] = std::to_string(written.m_asGames[2].size());
    RacingGames five;
    EXPECT_TRUE(Parse(written.Text(), &five));
    // A header of 1023 bytes is the longest taken.
    SAnswer padded = answer;
    padded.m_sHeaderExtra = "&pad=";
    // What remains after taking off the games is the header, with "&pad=" and "&data=" already
    // counted, so the filling below brings it to exactly 1023.
    const size_t header = padded.Text().size() - (answer.m_asGames[0].size() + answer.m_asGames[1].size() +
                                                  answer.m_asGames[2].size());
    padded.m_sHeaderExtra += std::string(1023 - header, 'x');
    RacingGames games;
    EXPECT_TRUE(Parse(padded.Text(), &games));
}

TEST(RacingData, BrokenAndHostileAnswersAreRefusedAndLeaveTheGames)
{
    const SAnswer sound = SoundAnswer();
    // One more than the first game's size, for the case that shifts a boundary between games.
    const std::string total = std::to_string(sound.m_asGames[0].size() + 1);
    struct SCase {
        const char* m_pszWhat;
        std::function<std::string()> m_Make;
        size_t m_nBuffer = kBuffer;
    };
    // Each call works on a fresh copy, so cases cannot affect one another. The change is captured
    // by value because the parameter is gone once edit returns; sound outlives the table.
    auto edit = [&](std::function<void(SAnswer&)> change) {
        return [&sound, change] {
            SAnswer answer = sound;
            change(answer);
            return answer.Text();
        };
    };
    const std::string text = sound.Text();
    const SCase cases[] = {
        {"an error answer", [&] { return "retval=error&reason=busy" + text.substr(9); }},
        {"no retval at all", [&] { return text.substr(9); }},
        {"no data key", [&] {
             // Only the key is renamed: the 6 characters of "&data=" are skipped and the games
             // stay whole.
             const size_t at = text.find("&data=");
             return text.substr(0, at) + "&dat=" + text.substr(at + 6);
         }},
        {"a header of 1024 bytes", edit([](SAnswer& a) { a.m_sHeaderExtra = "&pad=" + std::string(1024, 'x'); })},
        {"the last byte missing", [&] { return text.substr(0, text.size() - 1); }},
        {"one byte too many", [&] { return text + "!"; }},
        {"the third game cut in half", [&] { return text.substr(0, text.size() - sound.m_asGames[2].size() / 2); }},
        {"a size without digits", edit([](SAnswer& a) { a.m_asSizes[1] = ""; })},
        {"a size of 0", edit([](SAnswer& a) { a.m_asSizes[2] = "0"; })},
        {"a negative size", edit([](SAnswer& a) { a.m_asSizes[0] = "-" + a.m_asSizes[0]; })},
        {"a missing size key", [&] {
             std::string cut = text;
             // Searching from at + 1 steps over this key's own '&' and finds the one of "&data=",
             // so key and value go together.
             const size_t at = cut.find("&game3datasize=");
             return cut.erase(at, cut.find('&', at + 1) - at);
         }},
        {"sizes that wrap round 2^64", edit([](SAnswer& a) {
             // Two additions of 2^63 cancel in a 64-bit sum: 1000 and 1200 would still add up to
             // 2200. A check of the total alone would pass, so each size must be checked too.
             a.m_asSizes[0] = std::to_string(std::stoull(a.m_asSizes[0]) + (1ull << 63));
             a.m_asSizes[1] = std::to_string(std::stoull(a.m_asSizes[1]) + (1ull << 63));
         })},
        {"sizes that wrap round 2^32", edit([](SAnswer& a) {
             // Cut to 32 bits, this size would look right again.
             a.m_asSizes[0] = std::to_string(std::stoull(a.m_asSizes[0]) + (1ull << 32));
         })},
        {"a size beyond 64 bits", edit([](SAnswer& a) { a.m_asSizes[0] = "18446744073709551616" + a.m_asSizes[0]; })},
        {"games moved between the sizes", edit([&total](SAnswer& a) {
             // The total stays correct: sizes 1000 and 1200 would become 1001 and 1199. The first
             // game then takes a byte of the second, which only a check of the recordings
             // themselves can notice.
             a.m_asSizes[0] = total;
             a.m_asSizes[1] = std::to_string(std::stoull(a.m_asSizes[1]) - 1);
         })},
        {"an answer that filled its buffer", [&] { return text; }, text.size() + 1},
        {"an older recording version", edit([](SAnswer& a) {
             a.m_asGames[1] = WriteRecording("Old", Rounds(5), 1101);
             a.m_asSizes[1] = std::to_string(a.m_asGames[1].size());
         })},
        {"a recording shorter than a race", edit([](SAnswer& a) {
             // Built like the five-round recording accepted above, with a matching size, so the
             // missing round is what counts.
             a.m_asGames[2] = WriteRecording("Short", Rounds(4));
             a.m_asSizes[2] = std::to_string(a.m_asGames[2].size());
         })},
        {"a recording that claims more words than it holds", edit([](SAnswer& a) {
             // The last round's entry count: 9 words written, 10 claimed.
             a.m_asGames[0][80 + 40 + 4 * (48 + 9 * 14) + 4] = static_cast<char>(10);
         })},
        {"a game larger than a racer takes", edit([](SAnswer& a) {
             // Zero bytes are added behind the recording and the size is updated to match, so the
             // size text is not the reason for refusal.
             a.m_asGames[1].resize(64001, '\0');
             a.m_asSizes[1] = std::to_string(a.m_asGames[1].size());
         })},
    };
    // Three different non-empty games, so clearing, swapping or partly overwriting them before a
    // refusal would be noticed.
    const RacingGames before = {std::vector<BYTE>{1}, std::vector<BYTE>{2}, std::vector<BYTE>{3}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.m_pszWhat);
        RacingGames games = before;
        EXPECT_FALSE(Parse(c.m_Make(), &games, c.m_nBuffer));
        EXPECT_EQ(games, before);
    }
    RacingGames games;
    // A null text is refused even though the length given with it is not zero.
    EXPECT_FALSE(ParseRacingData(nullptr, 10, kBuffer, &games));
    // The size check of the sound answer still passes here, so the refusals above are their own.
    EXPECT_TRUE(Parse(text, &games));
}
