// The dictionary updater and the word proposals: the reply parser on normal
// and hostile replies, the six list actions, and whole updates and
// submissions against the game-server stand-in (what is sent, what a failed
// update leaves behind, the password kept out of the log).
#include "game/play/DictUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/play/WordLists.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/net/NetSettings.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/OtherServerSettings.h"

namespace {

// Parses a reply into a fresh vector and checks that the returned count equals the number of
// entries in it, so the cases that go through here, refused ones included, test the return value
// too.
std::vector<CDictUpdateEntry> Parse(const std::string& pairs)
{
    std::vector<CDictUpdateEntry> entries;
    const int count = ParseDictUpdateReply(pairs.c_str(), pairs.size(), entries);
    EXPECT_EQ(count, static_cast<int>(entries.size()));
    return entries;
}

// The number in brackets joins the pairs of one entry. Slots 7 and 2 arrive mixed here, with data
// before id, and slot 2 comes out first: the order is by slot, not by arrival.
TEST(DictUpdateReply, PairsBecomeEntriesInTheOrderOfTheirNumbers)
{
    auto entries = Parse("id[7]=120&action[7]=addwordtobadlist&data[7]=GRRR&data[2]=OLD&id[2]=5&action[2]=x&"
                         "action[2]=addwordtoaddlist");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].m_nId, 5);
    EXPECT_EQ(entries[0].m_sAction, "addwordtoaddlist");  // the later pair wins
    EXPECT_EQ(entries[0].m_sData, "OLD");
    EXPECT_EQ(entries[1].m_nId, 120);
    EXPECT_EQ(entries[1].m_sData, "GRRR");
}

// An entry needs both a usable id and an action under the same slot number. Data may be missing:
// the last two cases have none and still count. A slot may be as large as 9223372036854775807, the
// top of a signed 64-bit number, while the longer run of nines overflows and is dropped.
TEST(DictUpdateReply, IncompleteOrHostilePairsAreSkipped)
{
    const struct {
        const char* m_pszReply;
        size_t m_nEntries;
    } cases[] = {
        {"action[1]=addwordtobadlist&data[1]=GRRR", 0},                        // no id
        {"id[1]=3&data[1]=GRRR", 0},                                           // no action
        {"id[1]=-4&action[1]=addwordtobadlist", 0},                            // negative id
        {"id[1]=99999999999999999999&action[1]=a", 0},                         // id overflows
        {"id[0]=3&action[0]=a", 0},                                            // n must be above 0
        {"id[-1]=3&action[-1]=a", 0},
        {"id[99999999999999999999]=3&action[99999999999999999999]=a", 0},     // n overflows
        {"id[1=3&action[1]=a", 0}, {"[1]=3", 0}, {"id[1]=&action[1]=a", 0},    // malformed
        {"id[x]=3&action[x]=a", 0}, {"id[1]3&action[1]=a", 0}, {"&&&===[[]]", 0}, {"", 0},
        {"id[1]=3&action[1]=a&other[1]=b&plain=c", 1},                         // unknown keys ignored
        {"id[1]=3&action[1]=a&id[9223372036854775807]=4&action[9223372036854775807]=b", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.m_pszReply).size(), c.m_nEntries) << c.m_pszReply;
}

TEST(DictUpdateReply, TheLengthBoundsTheReading)
{
    const std::string reply = "id[1]=3&action[1]=addwordtobadlist";
    std::vector<CDictUpdateEntry> entries;
    // The first 6 characters are "id[1]=", a key without its value, whereas a parser that read on
    // to the terminating zero would find a whole entry. A null reply gives 0 even when it comes
    // with a length of 10.
    EXPECT_EQ(ParseDictUpdateReply(reply.c_str(), 6, entries), 0);
    EXPECT_EQ(ParseDictUpdateReply(nullptr, 10, entries), 0);
}

// The updater, the three word lists and the two update marks are globals, so each test sets up its
// own lists and marks, and the old marks are put back afterwards for the tests that follow.
class DictUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (CWordTree* tree : {&g_AddWords, &g_BadWords, &g_RemoveWords})
            ASSERT_TRUE(tree->Init());
        m_nSavedId = g_nLastUpdateProcessed;
        m_nSavedTime = g_nLastGetUpdatesTime;
        // The tests count from 99: a first request has to say start=99, an edit with id 120 raises
        // the mark and one with id 50 does not.
        g_nLastUpdateProcessed = 99;
        // From zero, any value above it shows that an update has stamped the time.
        g_nLastGetUpdatesTime = 0;
        g_DictUpdate.Init();
    }
    void TearDown() override
    {
        // The updater ends before the lists that its entries change.
        g_DictUpdate.Term();
        for (CWordTree* tree : {&g_AddWords, &g_BadWords, &g_RemoveWords})
            tree->Term();
        g_nLastUpdateProcessed = m_nSavedId;
        g_nLastGetUpdatesTime = m_nSavedTime;
    }
    int64_t m_nSavedId = 0, m_nSavedTime = 0;
};

TEST_F(DictUpdateTest, TheSixActionsChangeTheirLists)
{
    const struct {
        const char* m_pszAction;
        CWordTree* m_pTree;
        bool m_bAdds;
    } cases[] = {
        {"addwordtoaddlist", &g_AddWords, true},       {"removewordfromaddlist", &g_AddWords, false},
        {"addwordtobadlist", &g_BadWords, true},       {"removewordfrombadlist", &g_BadWords, false},
        {"addwordtoremovelist", &g_RemoveWords, true}, {"removewordfromremovelist", &g_RemoveWords, false},
    };
    for (const auto& c : cases) {
        // A removal needs the word on the list first; otherwise the IsWord check below would pass
        // even if nothing had been removed.
        if (!c.m_bAdds) {
            ASSERT_TRUE(c.m_pTree->AddWord("ZEBU"));
        }
        EXPECT_TRUE(CDictUpdate::ApplyEntry(c.m_pszAction, "ZEBU")) << c.m_pszAction;
        EXPECT_EQ(c.m_pTree->IsWord("ZEBU"), c.m_bAdds) << c.m_pszAction;
        // The word must appear on neither of the other two lists, so an action tied to the wrong
        // tree fails here.
        for (CWordTree* other : {&g_AddWords, &g_BadWords, &g_RemoveWords}) {
            if (other != c.m_pTree) {
                EXPECT_FALSE(other->IsWord("ZEBU")) << c.m_pszAction;
            }
        }
        // An add case leaves ZEBU on its list. Emptying the list lets the removal case that
        // follows put the word there itself.
        c.m_pTree->Clear();
    }
    // An unknown action, a null or empty word and a null action are all reported by a false
    // return.
    EXPECT_FALSE(CDictUpdate::ApplyEntry("addwordtodictionary", "ZEBU"));
    EXPECT_FALSE(CDictUpdate::ApplyEntry("addwordtoaddlist", nullptr));
    EXPECT_FALSE(CDictUpdate::ApplyEntry("addwordtoaddlist", ""));
    EXPECT_FALSE(CDictUpdate::ApplyEntry(nullptr, "ZEBU"));
}

// The lists an update changed are on disk before its id is kept, so that a
// game killed afterwards neither loses the words nor skips them: a list
// that cannot be written leaves the id where it was, and the next update
// asks for the same entries again.
TEST_F(DictUpdateTest, TheIdIsKeptOnlyWithTheListsItChangedWritten)
{
    // The two entries go to different lists, 130 to the add list and 131 to the remove list, so
    // that one list can fail to be written while the other succeeds.
    const std::string pairs =
        "id[1]=130&action[1]=addwordtoaddlist&data[1]=ZORBLE&id[2]=131&action[2]=addwordtoremovelist&data[2]=HOUSE";
    // The lists in memory are not emptied between the rounds. In the second round ZORBLE and HOUSE
    // are already there, yet ApplyAll must still count both and write the remove list again.
    for (const bool bWritable : {true, false}) {
        SCOPED_TRACE(bWritable ? "the lists written" : "the add list cannot be written");
        g_nLastUpdateProcessed = 99;
        for (const char* file : {kAddWordsFile, kRemoveWordsFile})
            std::filesystem::remove_all(DataPath(file));
        // A directory under the file's name keeps the list from being written there, even for a
        // user whom file permissions would not stop.
        if (!bWritable)
            std::filesystem::create_directories(DataPath(kAddWordsFile));
        ASSERT_EQ(g_DictUpdate.ParseReply(pairs.c_str(), pairs.size()), 2);
        // The count is of entries applied in memory, so it is 2 in both rounds. A failed write
        // shows in the id alone: it stays at 99 although the list of entry 131 did reach the disk.
        EXPECT_EQ(g_DictUpdate.ApplyAll(), 2);
        EXPECT_EQ(g_nLastUpdateProcessed, bWritable ? 131 : 99);
        CWordTree removed;
        ASSERT_TRUE(removed.Init());
        EXPECT_GT(removed.LoadFromFile(DataPath(kRemoveWordsFile)), 0) << "each list is written on its own";
        EXPECT_TRUE(removed.IsWord("HOUSE"));
        if (bWritable) {
            CWordTree added;
            ASSERT_TRUE(added.Init());
            EXPECT_GT(added.LoadFromFile(DataPath(kAddWordsFile)), 0);
            EXPECT_TRUE(added.IsWord("ZORBLE"));
        }
        // In the second round this path is a directory, which would block later writes of the list
        // if it stayed. remove_all takes away a file and a directory alike.
        std::filesystem::remove_all(DataPath(kAddWordsFile));
        std::filesystem::remove_all(DataPath(kRemoveWordsFile));
    }
}

// The second entry has an unknown action and an id below both 99 and 120. It is not counted, so
// ApplyAll gives 1, but it is dropped along with the applied one and the entry count ends at 0.
TEST_F(DictUpdateTest, ApplyingRaisesTheLastIdAndFreesTheEntries)
{
    const std::string pairs = "id[7]=120&action[7]=addwordtobadlist&data[7]=GRRR&id[8]=50&action[8]=bogus&data[8]=X";
    EXPECT_EQ(g_DictUpdate.ParseReply(pairs.c_str(), pairs.size()), 2);
    EXPECT_EQ(g_DictUpdate.ApplyAll(), 1);
    EXPECT_TRUE(g_BadWords.IsWord("GRRR"));
    EXPECT_EQ(g_nLastUpdateProcessed, 120);  // a lower id never lowers it
    EXPECT_EQ(g_DictUpdate.GetEntryCount(), 0);
}

class DictUpdateServerTest : public DictUpdateTest {
protected:
    void SetUp() override
    {
        DictUpdateTest::SetUp();
        ASSERT_TRUE(m_Server.Start());
        ASSERT_TRUE(g_ServerPost.Init());
    }
    void TearDown() override
    {
        // The updater ends before the posting service, and that before the server. The base
        // TearDown ends the updater once more, so its Term has to bear a second call.
        g_DictUpdate.Term();
        g_ServerPost.Term();
        m_Server.Stop();
        DictUpdateTest::TearDown();
    }
    // Polls for up to 30 seconds and returns the last result. If the time runs out this is still
    // DICT_POLL_BUSY, which no caller accepts, so a hanging update fails the test that started it.
    int Poll()
    {
        int result = DICT_POLL_BUSY;
        PollUntil([&] { return (result = g_DictUpdate.PollUpdate()) != DICT_POLL_BUSY; }, 30000);
        return result;
    }
    std::vector<SReceived> Updates() { return m_Server.ReceivedOn(GetNetServicePath(NET_SERVICE_DICTIONARY)); }

    CGameTestServer m_Server;
};

TEST_F(DictUpdateServerTest, AnUpdateAppliesTheNewEditsAndTheNextStartsAfterThem)
{
    m_Server.AddDictionaryEdit(120, "addwordtobadlist", "GRRR");
    m_Server.AddDictionaryEdit(121, "addwordtoaddlist", "ZUBRANE");
    m_Server.AddDictionaryEdit(122, "addwordtoremovelist", "A&B=C");
    // The first argument is sent as the limit: 0 brings all three edits, while 1 further down
    // brings a single one. With true as the second argument the call returns while the update runs
    // and the test must poll; with false the entries are there on return.
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true));
    EXPECT_FALSE(g_DictUpdate.BeginUpdate(0, true));  // one at a time
    ASSERT_EQ(Poll(), DICT_POLL_ENTRIES);
    EXPECT_GT(g_nLastGetUpdatesTime, 0);
    EXPECT_EQ(g_DictUpdate.ApplyAll(), 2);  // "A&B=C" is no word, yet its id counts
    EXPECT_TRUE(g_BadWords.IsWord("GRRR"));
    EXPECT_TRUE(g_AddWords.IsWord("ZUBRANE"));
    EXPECT_EQ(g_nLastUpdateProcessed, 122);

    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, false));  // the synchronous form
    EXPECT_EQ(g_DictUpdate.GetEntryCount(), 0);
    m_Server.AddDictionaryEdit(123, "addwordtoaddlist", "QUOLL");
    m_Server.AddDictionaryEdit(124, "addwordtoaddlist", "ZEBU");
    // Edits 123 and 124 are both waiting, and a limit of 1 brings just the lower id, so QUOLL is
    // applied and ZEBU is not.
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(1, false));
    EXPECT_EQ(g_DictUpdate.ApplyAll(), 1);
    EXPECT_TRUE(g_AddWords.IsWord("QUOLL"));
    EXPECT_FALSE(g_AddWords.IsWord("ZEBU"));
    auto updates = Updates();
    // Three requests for four calls: the BeginUpdate turned down while another was running sent
    // nothing.
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_EQ(FormField(updates[2].m_Fields, "limit"), "1");
    const FormFields& first = updates[0].m_Fields;
    // With 0 as its position, rfind can match at the very start only, so this checks the leading
    // fields together with their order.
    EXPECT_EQ(updates[0].m_Plain.rfind("action=update&limit=0&start=99&password=", 0), 0u);
    // Counting the keys makes a repeated field fail as well as a missing one.
    for (const char* key : {"installguid", "version", "lastgetquestion", "language", "region"})
        EXPECT_EQ(std::count_if(first.begin(), first.end(), [&](const auto& f) { return f.first == key; }), 1) << key;
    EXPECT_EQ(FormField(first, "region"), "northamerica");
    EXPECT_EQ(FormField(first, "lastquestionupdateindex"), "99");
    // The second request starts from 122, the id that the ApplyAll before it kept; had the entries
    // not been applied first, it would have asked from 99 again.
    EXPECT_EQ(FormField(updates[1].m_Fields, "start"), "122");
}

TEST_F(DictUpdateServerTest, AReplyWithoutEditsOrRefusedAppliesNothing)
{
    // Nothing new: the reply is "retval=ok" alone.
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true));
    EXPECT_EQ(Poll(), DICT_POLL_NONE);
    EXPECT_GT(g_nLastGetUpdatesTime, 0);
    // An accepted reply stamps the time even when it brings no edits. The time goes back to 0 so
    // that the refused update below can be seen to leave it alone.
    g_nLastGetUpdatesTime = 0;

    g_BuildKeys.m_sDictionaryPassword = "wrong!p";
    // An edit is waiting on the server, so the empty result below comes from the refusal and not
    // from a lack of news.
    m_Server.AddDictionaryEdit(120, "addwordtobadlist", "GRRR");
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true));
    EXPECT_EQ(Poll(), DICT_POLL_REFUSED);
    // g_BuildKeys is shared with the other tests, so the default password is put back, taken from
    // a fresh CBuildKeys.
    g_BuildKeys.m_sDictionaryPassword = CBuildKeys().m_sDictionaryPassword;
    EXPECT_EQ(g_DictUpdate.GetEntryCount(), 0);
    EXPECT_EQ(g_nLastGetUpdatesTime, 0);
    EXPECT_EQ(g_nLastUpdateProcessed, 99);
}

TEST_F(DictUpdateServerTest, HostileRepliesCostNoMoreThanTheirPairs)
{
    // There is a zero byte inside this reply. The string is therefore built with a length, sizeof
    // less the literal's own closing zero; from the pointer alone it would end after "id[1]=5".
    static const char kBinary[] = "retval=ok&id[1]=5\0\377&action[1]=\001";
    std::string flood = "retval=ok&";
    // Each round uses a new slot, 4000000000000000000, then the next number and so on, until the
    // text is three times the size of the reply buffer.
    for (int i = 0; flood.size() < 3 * CDictUpdate::kReplySize; ++i)
        flood += "id[" + std::to_string(4000000000000000000LL + i) + "]=100&action[" +
                 std::to_string(4000000000000000000LL + i) + "]=addwordtoaddlist&";
    const struct {
        const char* m_pszName;
        std::string m_sReply;
    } cases[] = {
        {"slots far apart", "retval=ok&id[1]=150&action[1]=addwordtoaddlist&data[1]=QUOLL&"
                            "id[9223372036854775807]=151&action[9223372036854775807]=addwordtoaddlist&"
                            "data[9223372036854775807]=ZEBU"},
        {"a reply larger than the buffer", flood},
        {"retval=ok alone, no separator", "retval=ok"},
        {"binary", std::string(kBinary, sizeof kBinary - 1)},
    };
    for (const auto& c : cases) {
        const std::string reply = c.m_sReply;
        // The route stays on the server after this round of the loop, so its handler keeps its own
        // copy of the reply.
        m_Server.Http().AddRoute(GetNetServicePath(NET_SERVICE_DICTIONARY),
                                 [reply](const SHttpRequest&) { return SHttpResponse{200, reply, "text/plain"}; });
        ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true)) << c.m_pszName;
        const int result = Poll();
        EXPECT_NE(result, DICT_POLL_BUSY) << c.m_pszName;
        // Each entry needs an id pair, and the shortest one with its separator, "id[1]=3&", takes
        // 8 characters. A full buffer therefore cannot hold more than kReplySize / 8 entries,
        // however large the slot numbers are.
        EXPECT_LE(g_DictUpdate.GetEntryCount(), CDictUpdate::kReplySize / 8) << c.m_pszName;
        g_DictUpdate.ApplyAll();
    }
    // Both marks come from the first case and must outlast the others, whose ids, 100 and 5, are
    // lower than 151.
    EXPECT_TRUE(g_AddWords.IsWord("ZEBU"));
    EXPECT_EQ(g_nLastUpdateProcessed, 151);
}

TEST_F(DictUpdateServerTest, AFailedUpdateLetsALaterOneRun)
{
    // With the server down BeginUpdate still succeeds. The failure is told by polling, and told
    // again by a further poll, until a new update begins.
    m_Server.Stop();
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true));
    EXPECT_EQ(Poll(), DICT_POLL_FAILED);
    EXPECT_FALSE(g_DictUpdate.IsBusy());
    EXPECT_EQ(g_DictUpdate.PollUpdate(), DICT_POLL_FAILED);
    ASSERT_TRUE(m_Server.Start());
    m_Server.AddDictionaryEdit(130, "addwordtoaddlist", "QUOLL");
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true));
    EXPECT_EQ(Poll(), DICT_POLL_ENTRIES);
    EXPECT_FALSE(g_DictUpdate.BeginUpdate(-1, true));
}

TEST_F(DictUpdateServerTest, ThePasswordNeverReachesTheLog)
{
    const std::string path = testing::TempDir() + "dictupdate.log";
    std::remove(path.c_str());
    CLogFile log;
    ASSERT_TRUE(log.Open(path.c_str(), true));
    g_ServerPost.m_pLogger = &log;
    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, false));
    EXPECT_TRUE(SubmitWord("QUOLL", "a marsupial"));
    // A submission may still be under way when SubmitWord returns. The posting service ends before
    // the logger is unhooked and closed, so nothing writes to this local log once it is gone.
    g_ServerPost.Term();
    g_ServerPost.m_pLogger = nullptr;
    log.Close();
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Shows that posts were logged at all; without this an empty log would pass the password check
    // below.
    EXPECT_NE(text.find("CZubServerPost::Post"), std::string::npos);
    EXPECT_EQ(text.find(g_BuildKeys.m_sDictionaryPassword), std::string::npos);
}

TEST_F(DictUpdateServerTest, AProposedWordTravelsEscapedAsOneValue)
{
    EXPECT_FALSE(SubmitWord("", "nothing"));
    EXPECT_FALSE(SubmitWord(nullptr, nullptr));
    EXPECT_FALSE(SubmitWord(std::string(1024, 'A').c_str(), nullptr));  // does not escape into 1023
    EXPECT_TRUE(SubmitWord("QUOLL", "a cat&dog=marsupial [sic]"));
    EXPECT_TRUE(SubmitWord("ZEBU", ""));
    const std::string path = GetNetServicePath(NET_SERVICE_WORDS);
    // Submissions travel in the background, so the test waits for them. The two may arrive in
    // either order, hence the sort by word: QUOLL, then ZEBU. The three refused calls above must
    // add no request to the count.
    ASSERT_TRUE(PollUntil([&] { return m_Server.ReceivedOn(path).size() == 2; }, 30000));
    auto words = m_Server.ReceivedOn(path);
    std::sort(words.begin(), words.end(), [](const SReceived& a, const SReceived& b) {
        return FormField(a.m_Fields, "word") < FormField(b.m_Fields, "word");
    });
    const FormFields& quoll = words[0].m_Fields;
    EXPECT_EQ(words[0].m_Plain.rfind("action=submit&word=QUOLL&installguid=", 0), 0u);
    // The received value is compared in its escaped form. A bare & in the definition would have
    // ended the field after "a cat".
    EXPECT_EQ(FormField(quoll, "definition"), EscapeForTest("a cat&dog=marsupial [sic]"));
    EXPECT_EQ(FormField(quoll, "game"), "tavelore");
    EXPECT_EQ(FormField(quoll, "version"), "v1.1");
    EXPECT_EQ(FormField(quoll, "guid").front(), '{');
    // An empty definition leaves the whole field out of the request, name included.
    EXPECT_EQ(words[1].m_Plain.find("definition="), std::string::npos);
}

}  // namespace

namespace {

// Both requests carry the program's own values, as every other request does.
TEST_F(DictUpdateServerTest, BothRequestsSendTheValuesOfTheServerSettings)
{
    const std::string words = GetNetServicePath(NET_SERVICE_WORDS);
    {
        // The other settings hold for this block. The update is synchronous and ends inside it,
        // but the word may travel later, so SubmitWord has to take the values at the time of the
        // call.
        const COtherServerSettings other;
        ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, false));
        EXPECT_TRUE(SubmitWord("QUOLL", ""));
    }
    ASSERT_TRUE(PollUntil([&] { return m_Server.ReceivedOn(words).size() == 1; }, 30000));

    // The two requests give the version differently: the update adds a time in brackets, the
    // proposal sends the short form.
    const struct {
        FormFields m_Fields;
        const char* m_pszVersion;
    } requests[] = {
        {Updates().at(0).m_Fields, "v1.1 (Tue May 17 08:05:09 2005)"},
        {m_Server.ReceivedOn(words).at(0).m_Fields, "v1.1"},
    };
    for (const auto& r : requests) {
        EXPECT_EQ(FormField(r.m_Fields, "version"), EscapeForTest(r.m_pszVersion));
        EXPECT_EQ(FormField(r.m_Fields, "language"), "french");
        EXPECT_EQ(FormField(r.m_Fields, "region"), "europe");
        EXPECT_EQ(FormField(r.m_Fields, "partnerid"), "P7");
        EXPECT_EQ(FormField(r.m_Fields, "channelid"), "C9");
    }
}

// A reply cut by the reply buffer may end in a word cut to another real
// word: none of it is applied.
TEST_F(DictUpdateServerTest, AReplyThatFillsItsBufferIsRefusedWhole)
{
    // The server's answer, written alongside it so that the buffer's end
    // falls right after "CAT" of the last edit's "CATERPILLAR".
    const auto pair = [](int n, long long id, const std::string& action, const std::string& word) {
        // This has to give the text the server writes for an edit, character for character, or the
        // cut would not fall where the test wants it.
        const std::string i = std::to_string(n);
        return "&id[" + i + "]=" + std::to_string(id) + "&action[" + i + "]=" + action + "&data[" + i + "]=" + word;
    };
    const size_t held = CDictUpdate::kReplySize - 1;
    std::string answer = "retval=ok";
    int n = 1;
    // Stops with at most 400 characters to go, which leaves room for the last two edits.
    for (; answer.size() < held - 400; ++n) {
        answer += pair(n, 100 + n, "addwordtobadlist", "ZZZ");
        m_Server.AddDictionaryEdit(100 + n, "addwordtobadlist", "ZZZ");
    }
    // The word of Qs fills the gap, so that the text so far, both edits without their words, the
    // Qs and the 3 letters of CAT add up to held. With 350 characters left and edits of 52 and 60,
    // that is 350 - 52 - 60 - 3 = 235 Qs. The difference is unsigned, so the gap must be larger
    // than the two edits.
    const size_t pad = held - answer.size() - pair(n, 100 + n, "addwordtobadlist", "").size() -
                       pair(n + 1, 101 + n, "removewordfromremovelist", "").size() - 3;
    m_Server.AddDictionaryEdit(100 + n, "addwordtobadlist", std::string(pad, 'Q'));
    m_Server.AddDictionaryEdit(101 + n, "removewordfromremovelist", "CATERPILLAR");
    // CAT stands on the list beforehand, so applying the shortened last edit would take it off and
    // be noticed.
    ASSERT_TRUE(g_RemoveWords.AddWord("CAT"));

    ASSERT_TRUE(g_DictUpdate.BeginUpdate(0, true));
    // The complete ZZZ edits before the cut are not applied either, and the id stays at 99, so the
    // next update asks for all of them again.
    EXPECT_EQ(Poll(), DICT_POLL_FAILED);
    EXPECT_EQ(g_DictUpdate.ApplyAll(), 0);
    EXPECT_TRUE(g_RemoveWords.IsWord("CAT")) << "no word cut short is applied";
    EXPECT_EQ(g_nLastUpdateProcessed, 99);
}

}  // namespace
