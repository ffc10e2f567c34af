// The lookup-miss seam over the archive and the text keys: every miss is
// named once, a hit or a quiet probe is not, and without a hook nothing runs.
#include "libs/core/LookupMiss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/rez/RezMgr.h"
#include "libs/rez/RezType.h"
#include "libs/rez/ZubInfo.h"
#include "tools/rezpack/RezWriter.h"

namespace {
// Compares the list of reported lookup misses with the lookups a test has just made. The fixture
// loads a one-item archive and a one-key text into the shared g_RezMgr and g_Info, then installs
// Record as the hook, which appends a line to g_Seen for each report. The manager, the texts and
// the hook are global, so TearDown has to undo all three before another test runs.
std::vector<std::string> g_Seen;

void Record(ELookupKind kind, std::string_view name)
{
    g_Seen.push_back(std::string(GetLookupKindName(kind)) + " " + std::string(name));
}

class LookupMissTest : public testing::Test {
protected:
    void SetUp() override
    {
        CRezWriter writer;
        ASSERT_TRUE(writer.AddItem("TITLE/SCREENS/BACK.PNG", std::string("png")));
        m_Image = writer.Build();
        ASSERT_TRUE(g_RezMgr.OpenFromMemory(m_Image.data(), m_Image.size()));
        const std::string text = "[string]\nID=HELLO\nval=Hello\n";
        g_Info.Clear();
        g_Info.LoadFromMemory(text.data(), text.size());
        g_Seen.clear();
        // Set last, after g_Seen is emptied, so nothing looked up while the fixture loads can end
        // up in the list.
        SetLookupMissHookForTests(&Record);
    }
    void TearDown() override
    {
        SetLookupMissHookForTests(nullptr);
        g_RezMgr.Close();
        g_Info.Clear();
    }
    // A member rather than a local of SetUp, so the bytes given to OpenFromMemory still exist
    // until TearDown has closed the manager.
    std::vector<uint8_t> m_Image;
};
}  // namespace

TEST_F(LookupMissTest, EachMissIsNamedAndHitsAreNot)
{
    EXPECT_NE(g_RezMgr.FindItem("TITLE/SCREENS/BACK.PNG"), nullptr);
    EXPECT_NE(g_RezMgr.FindDir("TITLE/SCREENS"), nullptr);
    EXPECT_EQ(GetText("HELLO"), "Hello");
    EXPECT_TRUE(g_Seen.empty());

    EXPECT_EQ(g_RezMgr.FindItem("TITLE/SCREENS/GONE.PNG"), nullptr);
    // BACK exists, but only as a PNG: a wrong type counts as a miss, and the report carries the
    // name as passed, without an extension.
    EXPECT_EQ(g_RezMgr.FindItemByType("TITLE/SCREENS/BACK", RezTypeFromExt("JPG")), nullptr);
    EXPECT_EQ(g_RezMgr.FindDir("TITLE/SOUNDS"), nullptr);
    // A search that starts at a folder reports just the name it was given, ANIS and not
    // TITLE/ANIS.
    EXPECT_EQ(g_RezMgr.FindDir("TITLE")->FindDir("ANIS"), nullptr);
    EXPECT_EQ(GetText("NO_SUCH_KEY", "fallback"), "fallback");
    char buffer[16];
    GetText("NOR_THIS", buffer, sizeof buffer, "x");
    EXPECT_EQ(g_Seen, (std::vector<std::string>{
                          "archive item TITLE/SCREENS/GONE.PNG", "archive item TITLE/SCREENS/BACK",
                          "archive folder TITLE/SOUNDS", "archive folder ANIS", "text key NO_SUCH_KEY",
                          "text key NOR_THIS"}));
}

TEST_F(LookupMissTest, AQuietProbeAndAnUnsetHookReportNothing)
{
    {
        CQuietLookups probe;
        EXPECT_EQ(g_RezMgr.FindItem("TITLE/SCREENS/GONE.PNG"), nullptr);
        {
            CQuietLookups nested;
            EXPECT_EQ(GetText("NO_SUCH_KEY"), "");
        }
        // The nested probe has ended here, but the outer one still silences the miss, so the quiet
        // state has to nest.
        EXPECT_EQ(g_RezMgr.FindDir("NOWHERE"), nullptr);
    }
    EXPECT_TRUE(g_Seen.empty());
    EXPECT_EQ(g_RezMgr.FindDir("NOWHERE"), nullptr);
    EXPECT_EQ(g_Seen.size(), 1u) << "reporting is back once the probes end";

    SetLookupMissHookForTests(nullptr);
    EXPECT_EQ(g_RezMgr.FindDir("ELSEWHERE"), nullptr);
    EXPECT_EQ(g_Seen.size(), 1u);
}
