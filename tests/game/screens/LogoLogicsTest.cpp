// The logo's sprite logics: where each puts its sprite and how its frames run.
#include "game/screens/LogoState.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/shell/GameStateMgr.h"
#include "game/shell/SpriteQueries.h"
#include "game/shell/StateIds.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "tests/game/screens/ScreensGame.h"

namespace {
class LogoLogicsTest : public ScreensGame {
protected:
    void SetUp() override
    {
        ScreensGame::SetUp();
        // On the logo screen its image sets are loaded; the steps are left
        // waiting so that only the test's sprite runs.
        SetBuildKeys("SKIP_LOGO_1=true\n");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_LOGO, 0, 0, 0));
    }
    static CSpriteMgr* Sprites() { return GetSpriteMgr(g_EngineCore); }
    // Runs the sprite's logic once its wait is over; the frame it shows and
    // the wait it set.
    static std::pair<int, int> Step(CSprite* sprite)
    {
        sprite->m_pLogic->m_nWait = 0;
        RunSpriteLogic(sprite);
        return {sprite->m_nFrame, sprite->m_pLogic->m_nWait};
    }
};
}  // namespace

TEST_F(LogoLogicsTest, EachLogicPlacesItsSpriteAndRunsItsFrames)
{
    struct CCase {
        ELogoSprite type;
        const char* logic;
        POINT at;
        std::pair<int, int> first;                 // frame and wait after placing
        std::vector<std::pair<int, int>> then;     // the runs after it
    };
    const CCase cases[] = {
        {LOGO_SPRITE_STAR, "LogoStarLogic", {280, 201}, {0, 0}, {{2, 1}, {1, 2}, {3, 3}, {0, 4}, {2, 5}, {1, 6}}},
        {LOGO_SPRITE_URL, "LogoUrlLogic", {400, 432}, {1, 80},
         {{2, 80}, {3, 80}, {4, 80}, {5, 80}, {6, 80}, {7, 80}, {8, 80}, {8, 80}, {8, 80}}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.logic);
        CSprite* sprite = Sprites()->CreateSpriteByLogicName(c.type, 0, 0, 100, c.logic, 0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(Step(sprite), c.first);
        EXPECT_EQ(sprite->x, c.at.x);
        EXPECT_EQ(sprite->y, c.at.y);
        ASSERT_NE(sprite->m_pImage, nullptr) << "the logo's set holds the first frame";
        std::vector<std::pair<int, int>> runs;
        for (size_t i = 0; i < c.then.size(); ++i)
            runs.push_back(Step(sprite));
        EXPECT_EQ(runs, c.then);
    }
}

TEST_F(LogoLogicsTest, TheBallFlickersThroughItsFourLitFrames)
{
    CSprite* ball = Sprites()->CreateSpriteByLogicName(LOGO_SPRITE_BALL, 0, 0, 100, "LogoBallLogic", 0);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(Step(ball), std::make_pair(5, 20)) << "it starts on the flash";
    EXPECT_EQ(ball->x, 424);
    EXPECT_EQ(ball->y, 314);
    int repeats = 0, previous = 5;
    bool seen[5] = {};
    for (int i = 0; i < 400; ++i) {
        auto [frame, wait] = Step(ball);
        ASSERT_GE(frame, 1);
        ASSERT_LE(frame, 4);
        EXPECT_EQ(wait, 20);
        seen[frame] = true;
        repeats += frame == previous;
        previous = frame;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
    // A repeat needs three draws in a row of the shown frame: 1 in 64.
    EXPECT_LT(repeats, 25);
}

TEST_F(LogoLogicsTest, AMissingImageSetShowsNothingAndBreaksNothing)
{
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    for (const char* logic : {"LogoBallLogic", "LogoStarLogic", "LogoUrlLogic"}) {
        SCOPED_TRACE(logic);
        CSprite* sprite = Sprites()->CreateSpriteByLogicName(LOGO_SPRITE_BALL, 0, 0, 100, logic, 0);
        ASSERT_NE(sprite, nullptr);
        for (int i = 0; i < 5; ++i)
            Step(sprite);
        EXPECT_EQ(sprite->m_pImage, nullptr);
    }
}
