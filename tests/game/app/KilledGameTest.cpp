// What the player earns is kept the moment it is made: child processes of
// this test each start the whole game, one enters a score after a game, one
// moves the music volume in the options box and presses OK; each reports
// what it did and is killed with SIGKILL at once, with no shut-down. The
// next start, in this process, finds both.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/app/GameMgr.h"
#include "game/screens/OptionsState.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoreTables.h"
#include "game/screens/TitleState.h"
#include "game/shell/BoxControls.h"
#include "game/shell/Options.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/GameProcess.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kChildOut = "TL_CHILD_OUT";
constexpr int kChildTimeoutMs = 180000;
constexpr const char* kName = "Kim";

int LocalRowOf(const char* name)
{
    const CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
    for (int i = 0; i < local.GetCount(); ++i)
        if (std::string(local.GetEntry(i).name) == name)
            return i;
    return -1;
}

// ---- The children: run only when the parent starts them. ----------------

class KilledGameChild : public PlayGameFixture {
protected:
    void SetUp() override
    {
        // The parent's data folder, kept from one child to the next.
        ResetDataDirForTests();
        ResetMessageQueueForTests();
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    }
    // Tells the parent what was done, then waits for the kill.
    [[noreturn]] static void ReportAndWait(const std::string& line)
    {
        std::ofstream(std::getenv(kChildOut)) << line << "\n";
        for (;;)
            ::pause();
    }
};

TEST_F(KilledGameChild, DISABLED_EntersAScore)
{
    ASSERT_TRUE(m_Game.Start());
    g_bDisableWorldRecords = true;  // no server here: the score stays at home
    ASSERT_TRUE(PlayAndEndGame());
    ASSERT_TRUE(m_Game.RunUntil([] { return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurrentState()); }, 5000));
    m_Player.TypeText(kName);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return LocalRowOf(kName) >= 0; }, 2000));
    ReportAndWait("score " + std::to_string(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(LocalRowOf(kName)).score));
}

TEST_F(KilledGameChild, DISABLED_MovesTheMusicVolumeAndPressesOk)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    m_Game.RunFor(600);  // the title takes no input at first
    const CZubGuiControl* options = nullptr;
    CZubGuiMgr& title = CTitleState::Controls();
    for (CZubGuiControl* c = title.GetFirst(); c; c = title.GetNext())
        if (auto* button = dynamic_cast<CZubGuiButton*>(c); button && button->m_nCommand == CMD_OPTIONS)
            options = c;
    ASSERT_NE(options, nullptr);
    m_Player.Click(options->m_nCenterX, options->m_nCenterY);
    auto box = [] { return dynamic_cast<COptionsState*>(g_StateMgr.GetCurrentState()); };
    ASSERT_TRUE(m_Game.RunUntil([&] { return box() != nullptr; }, 2000));
    m_Game.RunFor(600);
    const CMessageBoxSlider* music = box()->GetSlider(COptionsState::SLIDER_MUSIC);
    ASSERT_NE(music, nullptr);
    m_Player.Drag(music->m_nKnobX, music->m_nKnobY, box()->GetFrameLeft() + 61 + 252 / 4, music->m_nKnobY);
    const int volume = music->GetValue();
    ASSERT_LT(volume, 50);
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));
    m_Game.RunFor(100);  // the box's closing command reaches the game manager
    ASSERT_EQ(g_nMusicVolume, volume);
    ReportAndWait("music " + std::to_string(volume));
}

// ---- The parent. ----------------------------------------------------------

class KilledGame : public testing::Test {
protected:
    void SetUp() override
    {
        m_sOldData = std::getenv("XDG_DATA_HOME");
        m_Folder = fs::path(m_sOldData) / "killed";
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        ::setenv("XDG_DATA_HOME", m_Folder.c_str(), 1);
        ::setenv("GTEST_ALSO_RUN_DISABLED_TESTS", "1", 1);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        ResetDataDirForTests();
    }
    void TearDown() override
    {
        ::setenv("XDG_DATA_HOME", m_sOldData.c_str(), 1);
        ::unsetenv("GTEST_ALSO_RUN_DISABLED_TESTS");
        ::unsetenv(kChildOut);
        ResetDataDirForTests();
    }
    // Runs the child until it reports, kills it with SIGKILL and returns
    // the number it reported after the tag.
    int RunAndKill(const char* test, const std::string& tag)
    {
        const std::string out = (m_Folder / (std::string(test) + ".txt")).string();
        ::setenv(kChildOut, out.c_str(), 1);
        const std::string filter = std::string("--gtest_filter=KilledGameChild.DISABLED_") + test;
        CGameProcess child;
        EXPECT_TRUE(child.Start(fs::read_symlink("/proc/self/exe").c_str(), filter.c_str(), "dummy", out + ".log"));
        const bool reported = child.WaitForText(out, "\n", kChildTimeoutMs);
        ::kill(child.GetPid(), SIGKILL);
        child.Close();
        EXPECT_TRUE(reported) << test << ":\n" << ReadWholeText(out + ".log").substr(0, 6000);
        const std::string report = ReadWholeText(out);
        EXPECT_EQ(report.rfind(tag + " ", 0), 0u) << report;
        return reported ? std::atoi(report.c_str() + tag.size() + 1) : -1;
    }

    fs::path m_Folder;
    std::string m_sOldData;
};

TEST_F(KilledGame, AScoreAndTheOptionsSavedWithOkAreFoundAtTheNextStart)
{
    const int score = RunAndKill("EntersAScore", "score");
    const int volume = RunAndKill("MovesTheMusicVolumeAndPressesOk", "music");
    ASSERT_GE(score, 0);
    ASSERT_GE(volume, 0);

    SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
    CHeadlessGame game;
    ASSERT_TRUE(game.StartAtTitle());
    const int row = LocalRowOf(kName);
    EXPECT_GE(row, 0) << "the score is in the home table";
    if (row >= 0)
        EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_LOCAL].GetEntry(row).score, score);
    EXPECT_STREQ(g_GameMgr.GetHighScoreDefaultName(), kName) << "and the name is offered again";
    EXPECT_EQ(g_nMusicVolume, volume);
    game.Stop();
    SetMessageBoxHookForTests({});
}
}  // namespace
