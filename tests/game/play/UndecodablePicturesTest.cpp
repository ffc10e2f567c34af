// A picture database whose pictures do not decode, met at a level's start in
// each mode: the game puts the database right from its built-in copy and
// the level plays to its end; when even that cannot be written, the game
// stops at the title and says why, rather than dealing a level that can
// never end.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/pictures/PictureDatabase.h"
#include "game/play/GameModeMgr.h"
#include "game/play/Opponent.h"
#include "game/play/PuzzleView.h"
#include "game/screens/TitleState.h"
#include "game/shell/GamePaths.h"
#include "game/shell/Options.h"
#include "libs/core/SafeWrite.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/LogCapture.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {
namespace fs = std::filesystem;

struct CModeCase {
    const char* name;
    int mode;   // of the new game
    int level;  // it starts at
    int played;  // the mode of that level
};

class UndecodablePicturesTest : public PlayGameFixture, public testing::WithParamInterface<CModeCase> {
protected:
    void SetUp() override
    {
        PlayGameFixture::SetUp();
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
        // Twelve pictures whose bytes are no picture, in the game's database.
        std::vector<FixturePicture> pictures;
        for (int id = 1; id <= 12; ++id)
            pictures.push_back({id});
        WriteFixtureFile(g_Paths.m_sDatabase, false, pictures);
        ASSERT_TRUE(g_PictureMgr.InitFromFile(g_Paths.m_sDatabase));
        fs::remove(g_Paths.m_sDatabase + ".bad");
        g_bShowCustom = false;
        std::strcpy(g_szRacingName, "#vimbo");  // races the built-in recordings
    }
    void TearDown() override
    {
        SetSafeWriteFailureForTests(ESafeWriteStep::None);
        PlayGameFixture::TearDown();
    }
    // A new game of the case's mode, as far as the first frame of its level.
    void StartCase()
    {
        NewGame(GetParam().mode, GetParam().level);
        m_Game.Frame();
    }
};

TEST_P(UndecodablePicturesTest, TheBuiltInPicturesTakeOverAndTheLevelEnds)
{
    CLogCapture log;
    StartCase();
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000)) << "step " << Step();
    EXPECT_EQ(g_nGameMode, GetParam().played);
    ASSERT_TRUE(g_PuzzleView.IsReady()) << "the player's picture loaded";
    if (GetParam().played == GM_RACING) {
        for (int i = 0; i < COpponentMgr::kOpponents; ++i)
            EXPECT_TRUE(g_OpponentMgr.Get(i).GetView().IsReady()) << "racer " << i + 1 << " has its picture";
    }
    EXPECT_TRUE(fs::exists(g_Paths.m_sDatabase + ".bad")) << "the damaged database kept aside";
    EXPECT_NE(log.Text().find("No picture of the database decodes; it is restored"), std::string::npos);

    // The player's picture completes, and with it the level's end condition.
    while (g_PuzzleView.GetPercent(PIECE_PLAYER) < 100)
        ASSERT_TRUE(g_PuzzleView.GivePiece(PIECE_PLAYER));
    ASSERT_TRUE(m_Game.RunUntil([] { return g_GameModeMgr.IsDone(); }, 1000));
    if (GetParam().played != GM_MAIN) {
        // The duel is won and the race's round ends once the racers are in.
        EXPECT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_ROUND_OVER; }, 30000)) << "step " << Step();
    }
}

TEST_P(UndecodablePicturesTest, WithoutAPictureToShowTheGameStopsAtTheTitleAndSaysSo)
{
    SetSafeWriteFailureForTests(ESafeWriteStep::Open);  // the built-in copy cannot be written
    CLogCapture log;
    StartCase();
    SetSafeWriteFailureForTests(ESafeWriteStep::None);
    m_Game.RunFor(300);
    EXPECT_EQ(CHeadlessGame::CurrentStateId(), STATE_MESSAGEBOX) << "the notice";
    EXPECT_NE(dynamic_cast<CTitleState*>(g_StateMgr.GetPausedState()), nullptr) << "over the title";
    EXPECT_NE(log.Text().find("No picture to show; the game ends"), std::string::npos) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Modes, UndecodablePicturesTest,
                         testing::Values(CModeCase{"MainGame", GM_MAIN, 1, GM_MAIN},
                                         CModeCase{"WordDuel", GM_MAIN, 3, GM_WORDDUEL},
                                         CModeCase{"Race", GM_RACING, 1, GM_RACING}),
                         [](const testing::TestParamInfo<CModeCase>& info) { return std::string(info.param.name); });
}  // namespace
