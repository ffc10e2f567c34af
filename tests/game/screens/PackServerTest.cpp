// The pack server's texts on their own: the pack list answer read within its
// limits, the submission answer refused unless every value is there and
// fits, the queries with every user text escaped, and the header names a
// received pack may carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/pictures/PictureFile.h"
#include "game/screens/PackServer.h"
#include "tests/support/GameTestServer.h"
#include "tests/support/OtherServerSettings.h"

namespace {

// Gives hand-written replies and user texts straight to the pack server's parsers and query
// builders, with no server running. Replies are passed with an explicit length: List counts the
// closing null in, while other tests leave it out or stop midway, and the parsers must cope with
// each. Built queries are taken apart again with the test server's own form reader, so an
// unescaped character would show up as a changed or extra field. Refusal is checked by the return
// value and, for a submission, by what is left in the answer.
std::vector<SPackListEntry> List(const std::string& reply, bool* ok = nullptr)
{
    std::vector<SPackListEntry> entries;
    const bool parsed = ParsePackList(reply.c_str(), reply.size() + 1, entries);
    if (ok)
        *ok = parsed;
    return entries;
}

TEST(PackList, EntriesAreHostsAndPathsAfterTheOk)
{
    // The first slash divides an entry, and the path keeps it. Leading spaces are skipped, a port
    // stays with the host, and a space ends the path, so "y.tlp more" gives "/y.tlp". A bad entry
    // is dropped without failing the list, whereas a wrong retval fails it and yields no entries.
    const struct {
        std::string m_sReply;
        bool m_bOk;
        std::vector<std::pair<std::string, std::string>> m_Entries;
    } cases[] = {
        {"retval=ok", true, {}},
        {"RETVAL=OK&get=a.example/p/1.tlp", true, {{"a.example", "/p/1.tlp"}}},
        {"retval=ok&get=  a.example:81/x.tlp&get=b.example/y.tlp more", true,
         {{"a.example:81", "/x.tlp"}, {"b.example", "/y.tlp"}}},
        // A host that is no host name, or an entry without a path, is dropped.
        {"retval=ok&get=bad host/x.tlp&get=c.example/&get=d\x01.example/z", true, {}},
        {"retval=ok&get=nohostslash", true, {}},
        {"retval=error&get=a.example/x.tlp", false, {}},
        {"retval=o", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const std::vector<SPackListEntry> entries = List(c.m_sReply, &ok);
        EXPECT_EQ(ok, c.m_bOk) << c.m_sReply;
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(entries.size(), c.m_Entries.size()) << c.m_sReply;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].m_sHost, c.m_Entries[i].first) << c.m_sReply;
            EXPECT_EQ(entries[i].m_sPath, c.m_Entries[i].second) << c.m_sReply;
        }
    }
}

TEST(PackList, AListKeepsItsFirstNinetyNineEntriesAndStopsAtItsLength)
{
    std::string reply = "retval=ok";
    for (int i = 0; i < 150; ++i)
        reply += "&get=h.example/" + std::to_string(i) + ".tlp";
    EXPECT_EQ(List(reply).size(), 99u);
    // Bytes behind the given length are never read.
    std::vector<SPackListEntry> entries;
    const std::string cut = "retval=ok&get=h.example/a.tlp&get=h.example/b.tlp";
    // The length ends right before the second "&get=", at 29 bytes, where the string has no null.
    // A parser looking for a terminator would run on and find b.tlp too.
    ASSERT_TRUE(ParsePackList(cut.data(), cut.find("&get=h.example/b"), entries));
    EXPECT_EQ(entries.size(), 1u);
}

TEST(SubmitAnswer, TakesTicketLinkAndTextOnlyWhenAllAreThereAndFit)
{
    // The doubled backslash puts the four characters \046 into the reply, the octal escape for an
    // ampersand. A bare ampersand would have ended the ticket at T1.
    const std::string good = "retval=ok&claimticket=T1\\046X&downloadgameurl=http://x/y&clipboardtext=Get it";
    SSubmitAnswer answer;
    ASSERT_TRUE(ParseSubmitAnswer(good.c_str(), good.size(), answer));
    EXPECT_EQ(answer.m_sClaimTicket, "T1&X");
    EXPECT_EQ(answer.m_sDownloadLink, "http://x/y");
    EXPECT_EQ(answer.m_sClipboardText, "Get it");

    // In order: the text is absent, the ticket is empty, the retval is wrong, the ticket is too
    // long, the link is too long. A value with as many characters as its limit is already refused.
    const std::string refused[] = {
        "retval=ok&claimticket=T1&downloadgameurl=http://x/y",
        "retval=ok&claimticket=&downloadgameurl=http://x/y&clipboardtext=a",
        "retval=error&claimticket=T1&downloadgameurl=http://x/y&clipboardtext=a",
        "retval=ok&claimticket=" + std::string(PackServer::kTicketBytes, 'T') + "&downloadgameurl=x&clipboardtext=a",
        "retval=ok&claimticket=T&downloadgameurl=" + std::string(PackServer::kLinkBytes, 'h') + "&clipboardtext=a",
    };
    for (const std::string& reply : refused) {
        // An old value is planted before each reply, so that an answer left untouched by a refusal
        // would be noticed.
        answer.m_sClaimTicket = "old";
        EXPECT_FALSE(ParseSubmitAnswer(reply.c_str(), reply.size(), answer)) << reply.substr(0, 80);
        EXPECT_TRUE(answer.m_sClaimTicket.empty()) << "nothing of a refused answer is kept";
    }
}

// The clipboard text is shown and copied, never used to claim: a text of
// several lines arrives whole, one too long for the box arrives cut, and
// neither turns a stored submission into a failure.
TEST(SubmitAnswer, TheClipboardTextRunsToTheNextAmpersandAndIsCutNotRefused)
{
    // Has to stay longer than kClipboardBytes, or nothing would be cut. The text taken is one
    // character shorter than that limit.
    const std::string longText(3000, 'c');
    const struct {
        std::string m_sText;
        std::string m_sTaken;
    } cases[] = {
        {"Line one\nLine two\r\nLine three", "Line one\nLine two\r\nLine three"},
        {"Tab\there and caf\351", "Tab\there and caf\351"},
        {longText, longText.substr(0, PackServer::kClipboardBytes - 1)},
    };
    for (const auto& c : cases) {
        // A further field follows the text, which shows that the text stops at the ampersand and
        // does not swallow the rest of the reply.
        const std::string reply = "retval=ok&claimticket=T1&downloadgameurl=http://x/y&clipboardtext=" +
                                  EscapeForTest(c.m_sText) + "&extra=1";
        SSubmitAnswer answer;
        ASSERT_TRUE(ParseSubmitAnswer(reply.c_str(), reply.size(), answer)) << c.m_sText.substr(0, 40);
        EXPECT_EQ(answer.m_sClipboardText, c.m_sTaken);
        EXPECT_EQ(answer.m_sClaimTicket, "T1");
    }
}

TEST(GetPackQuery, TheTicketIsEscapedAsAFormValue)
{
    std::string query;
    // Sent as it is, this ticket would end at AB and add a second claimticket field, so the fields
    // are counted below as well as compared.
    ASSERT_TRUE(BuildGetPackQuery("AB&claimticket=EVIL", query));
    const FormFields fields = ParseFormFields(query);
    EXPECT_EQ(FormField(fields, "action"), "getpack");
    // The form reader leaves values escaped, so the expected ticket is escaped too.
    EXPECT_EQ(FormField(fields, "claimticket"), EscapeForTest("AB&claimticket=EVIL"));
    int tickets = 0;
    for (const auto& [key, value] : fields)
        tickets += key == "claimticket";
    EXPECT_EQ(tickets, 1);
    // The ticket alone is as long as the whole query may be, leaving no room for the other fields.
    EXPECT_FALSE(BuildGetPackQuery(std::string(PackServer::kQueryBytes, 'A').c_str(), query)) << "too long to send";
}

// The pack server is sent the short version and the settings' values, the
// channel before the partner.
TEST(GetPackQuery, TheClientValuesComeFromTheServerSettings)
{
    std::string query;
    {
        // The other settings are in force only within this block, so the query has to be built
        // before it ends.
        const COtherServerSettings other;
        ASSERT_TRUE(BuildGetPackQuery("T1", query));
    }
    // One unbroken piece is searched for, so the order of the fields is checked along with their
    // values.
    EXPECT_NE(query.find("&version=v1.1.qzv&language=french&region=europe&claimticket=T1&channelid=C9&partnerid=P7"),
              std::string::npos)
        << query;
}

TEST(ReceivedPackNames, OnlyPlainFileNamesPass)
{
    // Holds a header and no pictures, which is enough because only the header's names are
    // examined.
    std::vector<uint8_t> bytes(PictureFile::kHeaderSize);
    PictureFile::SHeader header;
    header.nCount = 1;
    header.bPack = true;
    const struct {
        const char* m_pszFile;
        const char* m_pszUnique;
        bool m_bPlain;
    } cases[] = {
        {"Tavelore_00001_ABC.tlp", "ABC", true}, {"../x.tlp", "ABC", false},    {"a.tlp", "../../x", false},
        {"/tmp/x.tlp", "ABC", false},           {"a.tlp", "C:\\x", false},     {"a\\b.tlp", "ABC", false},
        {"a.tlp", "tab\there", false},
    };
    // The header is reused with new names each time. One bad name is enough to refuse it, whether
    // it is the file name or the unique name: a parent folder, an absolute path, a backslash or a
    // control character.
    for (const auto& c : cases) {
        header.sFileName = c.m_pszFile;
        header.sUniqueName = c.m_pszUnique;
        PictureFile::WriteHeader(header, bytes.data());
        EXPECT_EQ(HasPlainHeaderNames(bytes.data(), bytes.size()), c.m_bPlain) << c.m_pszFile << " " << c.m_pszUnique;
    }
    EXPECT_FALSE(HasPlainHeaderNames(bytes.data(), 100)) << "no whole header";
}

}  // namespace
