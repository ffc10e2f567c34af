// What a player sees of the scores screen under a real X server: every tab
// with its rows, the player's lines marked, saved into the build's
// screenshots folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/screens/ScoreTables.h"
#include "game/shell/GameGlobals.h"
#include "tests/game/screens/ScoreTestUtil.h"
#include "tests/game/screens/ScoresScreenGame.h"

namespace {
class ScoresScreenshotTest : public ScoresScreenGame {
protected:
    static std::string ShotPath(const std::string& name)
    {
        const std::filesystem::path folder =
            std::filesystem::path(std::getenv("XDG_DATA_HOME")).parent_path().parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        return (folder / name).string();
    }
};
}  // namespace

TEST_F(ScoresScreenshotTest, SavesEveryTab)
{
    ASSERT_TRUE(Start());
    const struct {
        int mode;
        bool race;
        int tab;
        const char* name;
        bool emptied;  // the tab's table as no server answer leaves it
    } shots[] = {
        {GM_MAIN, false, SCORES_TAB_LOCAL, "shot-scores-local.png", false},
        {GM_MAIN, false, SCORES_TAB_DAILY, "shot-scores-daily.png", false},
        {GM_MAIN, false, SCORES_TAB_ALLTIME, "shot-scores-alltime.png", false},
        {GM_RACING, true, SCORES_TAB_DAILY_RACING, "shot-scores-dailyracing.png", false},
        {GM_RACING, true, SCORES_TAB_GLOBAL_RACING, "shot-scores-globalracing.png", false},
        {GM_WORDDUEL, false, SCORES_TAB_DAILY, "shot-scores-duel.png", false},
        {GM_MAIN, false, SCORES_TAB_ALLTIME, "shot-scores-alltime-no-answer.png", true},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        FillTables(shot.mode, shot.race);
        if (shot.emptied)
            g_aHighScoreTables[shot.tab - 1].Clear();
        // A name too long for its cell, as a server may send one.
        if (shot.tab == SCORES_TAB_LOCAL)
            g_aHighScoreTables[SCORE_TABLE_LOCAL].AddEntry(MakeRow("Wilhelmina Featherstonehaugh-Wyn", 12000, 13));
        CScoresState* scores = OpenScores();
        ASSERT_NE(scores, nullptr);
        if (scores->GetTab() != shot.tab)
            ClickTab(shot.tab);
        ASSERT_EQ(scores->GetTab(), shot.tab);
        for (int i = 0; i < 5; ++i)
            Frame();
        EXPECT_TRUE(SaveScreenshot(ShotPath(shot.name)));
    }
}
