// The picture list's answer read as a table of answers (refusals, entries
// skipped for their host, path or number, the 99-entry cap, a list cut in
// the middle), the picture number of a path, and the list's query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/PictureList.h"

namespace {

// Runs ParsePictureList over the string's own length, so a NUL inside the answer reaches the
// parser instead of ending it. The entries come back even when the parse fails, which lets a test
// check that a refused answer left none behind.
std::vector<CPictureListEntry> Parse(const std::string& answer, bool* ok = nullptr)
{
    std::vector<CPictureListEntry> entries;
    const bool parsed = ParsePictureList(answer.data(), answer.size(), entries);
    if (ok)
        *ok = parsed;
    return entries;
}

// Keeps the numbers in list order, so one vector comparison checks count, order and values
// together.
std::vector<int> Numbers(const std::vector<CPictureListEntry>& entries)
{
    std::vector<int> numbers;
    for (const CPictureListEntry& entry : entries)
        numbers.push_back(entry.m_nNumber);
    return numbers;
}

TEST(PictureList, AnswersThatAreNoListAreRefused)
{
    // The explicit length 21 carries the text past its NUL; built from the bare literal, the
    // string would end at "ret" and test something else.
    const std::string refused[] = {"", "retval=o", "retval=error&get=a/1.jpg",
                                   std::string("ret\0val=ok&get=a/1.jpg", 21), "<html>retval=ok&get=a/1.jpg"};
    for (const std::string& answer : refused) {
        // Starts as the opposite of what is expected, so a result that was never written fails the
        // check. The loop below starts from false for the same reason.
        bool ok = true;
        EXPECT_TRUE(Parse(answer, &ok).empty()) << answer;
        EXPECT_FALSE(ok) << answer;
    }
    for (const char* empty : {"retval=ok", "RETVAL=OK&"}) {
        bool ok = false;
        EXPECT_TRUE(Parse(empty, &ok).empty()) << empty;
        EXPECT_TRUE(ok) << empty << ": an empty list in any case is a list";
    }
}

TEST(PictureList, EachEntryGivesHostPathAndNumber)
{
    // The blank before the first host is dropped, and "pic0042" reads as 42 without its zeros. In
    // "3.jp2" the number is 3, from the name, not the 2 of the extension.
    const auto entries = Parse("retval=ok&get= pics.example.com:8080/new/pic0042.jpg&get=h.example/7.png x&get=b/3.jp2");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_sHost, "pics.example.com:8080");
    EXPECT_EQ(entries[0].m_sPath, "new/pic0042.jpg");
    EXPECT_EQ(entries[0].m_nNumber, 42);
    EXPECT_EQ(entries[1].m_sPath, "7.png") << "a blank ends the path";
    EXPECT_EQ(Numbers(entries), (std::vector<int>{42, 7, 3}));
}

TEST(PictureList, EntriesWithBadHostsPathsOrNumbersAreSkipped)
{
    // Both texts are one character past their limit, the shortest length that has to be refused.
    const std::string longHost(kMaxPictureHostLength + 1, 'h');
    const std::string longPath(kMaxPicturePathLength + 1, '1');
    const struct {
        std::string entry;
        const char* why;
    } skipped[] = {
        {"h/0.jpg", "number 0"},
        {"h/65535.jpg", "the empty-slot mark"},
        {"h/99999999999999999999999.jpg", "a number that would overflow"},
        {"h/nodigits.jpg", "no number"},
        {"/5.jpg", "no host"},
        {"evil host/5.jpg", "a blank in the host"},
        {"h\x01x/5.jpg", "a control character in the host"},
        {"user@evil/5.jpg", "an address with a user in the host"},
        {longHost + "/5.jpg", "an overlong host"},
        {"h/" + longPath, "an overlong path"},
    };
    // A good entry follows each bad one: the result {9} shows that the bad entry was left out and
    // that reading went on behind it.
    for (const auto& c : skipped)
        EXPECT_EQ(Numbers(Parse("retval=ok&get=" + c.entry + "&get=good/9.jpg")), (std::vector<int>{9})) << c.why;
    // The two ends of the accepted range, 1 and 65534, with leading zeros allowed.
    EXPECT_EQ(Numbers(Parse("retval=ok&get=h/65534.jpg&get=h/00001.jpg")), (std::vector<int>{65534, 1}));
}

TEST(PictureList, AtMostNinetyNineEntriesAreTaken)
{
    std::string answer = "retval=ok";
    // Numbered from 1 in order, so a last number of 99 proves that the first 99 were kept and the
    // later 51 dropped.
    for (int n = 1; n <= 150; ++n)
        answer += "&get=h/" + std::to_string(n) + ".jpg";
    const auto entries = Parse(answer);
    ASSERT_EQ(entries.size(), static_cast<size_t>(kMaxPictureListEntries));
    EXPECT_EQ(entries.back().m_nNumber, 99);
}

TEST(PictureList, ACutListKeepsTheWholeEntriesBeforeTheCut)
{
    // The cut third entry has a host but no path, so it is dropped and the two before it stay.
    EXPECT_EQ(Numbers(Parse("retval=ok&get=h/1.jpg&get=h/2.jpg&get=h")), (std::vector<int>{1, 2}));
    // An entry cut behind its digits still has a host and a number, so it counts: "h/23" gives 23
    // without any extension.
    EXPECT_EQ(Numbers(Parse("retval=ok&get=h/1.jpg&get=h/23")), (std::vector<int>{1, 23}));
    // Only the text within the length counts, whatever follows it.
    const std::string answer = "retval=ok&get=h/1.jpg&get=h/2.jpg";
    std::vector<CPictureListEntry> entries;
    // The answer has 33 characters and its last entry, "&get=h/2.jpg", has 12. The length passed
    // is therefore 21, which ends just behind "1.jpg" while the rest still lies in memory.
    ASSERT_TRUE(ParsePictureList(answer.data(), answer.size() - 12, entries));
    EXPECT_EQ(Numbers(entries), (std::vector<int>{1}));
}

TEST(PictureList, TheQueryCarriesTheNextNumberTimesAndEscapedTexts)
{
    CPictureListQuery query;
    query.m_nNextImage = 106;
    query.m_nLastTime = 0;
    query.m_nThisTime = 1766131200;
    query.m_sInstallGuid = "G-1";
    query.m_sVersion = "v1.1 (Dec 19 2026 08:00:00)";
    query.m_sLanguage = "english";
    query.m_sRegion = "north&america";
    char text[1024];
    // The '&' in the region would start a new field, so it travels as a backslash and its octal
    // code, 046. Blanks, brackets and colons in the version go as they are.
    ASSERT_TRUE(BuildPictureListQuery(query, text, sizeof text));
    EXPECT_STREQ(text, "action=get&limit=0&nextimage=106&lasttime=0&thistime=1766131200&installguid=G-1"
                       "&version=v1.1 (Dec 19 2026 08:00:00)&language=english&region=north\\046america");
    query.m_sChannelId = "ch7";
    ASSERT_TRUE(BuildPictureListQuery(query, text, sizeof text));
    EXPECT_NE(std::string(text).find("&channelid=ch7"), std::string::npos);
    EXPECT_EQ(std::string(text).find("partnerid"), std::string::npos) << "an empty id is left out";
    // The same query fitted 1024 bytes just before; with room for only 40 the builder must report
    // failure.
    EXPECT_FALSE(BuildPictureListQuery(query, text, 40)) << "never sent cut short";
}

}  // namespace
