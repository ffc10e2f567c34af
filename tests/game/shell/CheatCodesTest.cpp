// The typed codes: each code's command, the pause that starts typing over,
// the codes that do not count as cheating, and the saved flag.
#include "game/shell/CheatCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"

namespace {
class CheatCodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetMessageQueueForTests();
        m_pOldClock = SetClock(&m_Clock);
        m_Clock.Set(100000);
        m_Codes.Init(nullptr);
    }
    void TearDown() override
    {
        SetClock(m_pOldClock);
        ResetMessageQueueForTests();
    }
    // Each key 100 ms after the one before.
    void Type(const std::string& keys)
    {
        for (char key : keys) {
            m_Clock.Advance(100);
            m_Codes.OnKey(static_cast<WPARAM>(key));
        }
    }
    std::vector<int> PostedCommands()
    {
        std::vector<int> commands;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            commands.push_back(LOWORD(msg.wParam));
        return commands;
    }

    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
    CCheatCodes m_Codes;
};
}  // namespace

TEST_F(CheatCodesTest, EachCodePostsItsCommandAndMarksCheatingUnlessFlagged)
{
    struct CCase {
        const char* code;
        int command;
        bool cheat;
    };
    const CCase cases[] = {
        {"WANDREK", 40001, false},  {"BOLTARN", 40001, false},  {"MURKQUESTA", 42039, true},
        {"DROVELANT", 43019, true}, {"YESTRUMBO", 43020, true}, {"CALMFIZZ", 42192, true},
    };
    EXPECT_EQ(m_Codes.GetCodeCount(), 6);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.code);
        m_Codes.Init(nullptr);
        Type(c.code);
        EXPECT_EQ(PostedCommands(), std::vector<int>{c.command});
        EXPECT_EQ(m_Codes.WasCheatUsed(), c.cheat);
        Type(c.code);
        EXPECT_EQ(PostedCommands(), std::vector<int>{c.command}) << "the buffer was emptied after the match";
    }
}

TEST_F(CheatCodesTest, TypingStartsOverAfterAPauseOrAKeyOutsideTheCodes)
{
    // A pause of more than 1.5 s inside a code breaks it.
    Type("WAND");
    m_Clock.Advance(1500);
    Type("REK");
    EXPECT_TRUE(PostedCommands().empty());

    // Letters before a pause are forgotten; the code after it counts.
    Type("QX");
    m_Clock.Advance(2000);
    Type("BOLTARN");
    EXPECT_EQ(PostedCommands(), std::vector<int>{40001});

    // Stray letters stay in front of a code typed at once after them...
    Type("QBOLTARN");
    EXPECT_TRUE(PostedCommands().empty());
    // ...until a key outside digits and letters empties the buffer.
    m_Codes.OnKey(0x20);
    Type("BOLTARN");
    EXPECT_EQ(PostedCommands(), std::vector<int>{40001});
    EXPECT_FALSE(m_Codes.WasCheatUsed());

    // A long run of letters never overflows and a code still works after it.
    Type(std::string(600, 'Z'));
    m_Codes.OnKey(0x0D);
    Type("CALMFIZZ");
    EXPECT_EQ(PostedCommands(), std::vector<int>{42192});
}

TEST_F(CheatCodesTest, AddedCodesAreCutAndCapped)
{
    m_Codes.Reset();
    m_Codes.Add(std::string(40, 'A').c_str(), 50001, 0);
    m_Codes.Add("NOCMD", 0, 0);
    for (int i = 2; i < 40; ++i)
        m_Codes.Add("ABCDEFG", 50000 + i, 0);
    EXPECT_EQ(m_Codes.GetCodeCount(), CCheatCodes::kMaxCodes);
    Type(std::string(31, 'A'));
    EXPECT_EQ(PostedCommands(), std::vector<int>{50001}) << "kept as its first 31 letters";
    Type("NOCMD");
    EXPECT_TRUE(PostedCommands().empty()) << "a code without a command posts nothing";
}

TEST_F(CheatCodesTest, TheCheatFlagIsSavedAndLoadedBounded)
{
    Type("MURKQUESTA");
    uint8_t block[8] = {};
    uint8_t* end = m_Codes.Save(block, sizeof block);
    ASSERT_EQ(end, block + 4);
    EXPECT_EQ(block[0], 1);

    CCheatCodes loaded;
    loaded.Init(nullptr);
    EXPECT_EQ(loaded.Load(block, 3), nullptr) << "three bytes are too few";
    EXPECT_FALSE(loaded.WasCheatUsed());
    EXPECT_EQ(loaded.Load(block, sizeof block), block + 4);
    EXPECT_TRUE(loaded.WasCheatUsed());
    EXPECT_EQ(loaded.Save(nullptr, 8), nullptr);
    EXPECT_EQ(loaded.Load(nullptr, 8), nullptr);
}
