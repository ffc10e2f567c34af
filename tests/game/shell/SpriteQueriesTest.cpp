// Sprite queries by type id over the game's engine, and the hit test near
// a sprite.
#include "game/shell/SpriteQueries.h"

#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// This counter is shared by every sprite whose logic is CountingLogic, so a test sees the total of
// runs and not which sprite ran; SetUp zeroes it because a global outlives the single test.
int g_nLogicRuns = 0;
void CountingLogic(CLogicObject*) { ++g_nLogicRuns; }

class SpriteQueriesTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        g_nLogicRuns = 0;
        // Make refers to this logic by name, so it has to be registered before the first sprite is
        // created.
        ASSERT_NE(GetLogicMgr(g_EngineCore)->Register(CountingLogic, "CountingLogic", 0), nullptr);
    }
    CSprite* Make(uint32_t id) { return Sprites()->CreateSpriteByLogicName(id, 100, 100, 10, "CountingLogic", 0); }
    static CSpriteMgr* Sprites() { return GetSpriteMgr(g_EngineCore); }
};
}  // namespace

TEST_F(SpriteQueriesTest, QueriesTouchOnlyTheSpritesOfTheirId)
{
    ASSERT_NE(Make(7), nullptr);
    ASSERT_NE(Make(7), nullptr);
    CSprite* other = Make(8);
    ASSERT_NE(other, nullptr);

    EXPECT_TRUE(SpriteExists(7));
    EXPECT_FALSE(SpriteExists(9));
    // The result is the number of sprites changed: two carry id 7, and the sprite with id 8 must
    // keep state 0.
    EXPECT_EQ(SetSpriteLogicState(7, 12049), 2);
    EXPECT_EQ(other->m_pLogic->m_nState, 0);
    EXPECT_EQ(RunSpriteLogicsById(7), 2);
    EXPECT_EQ(g_nLogicRuns, 2);
    // Two runs by id plus this one make 3; the null sprite adds none.
    RunSpriteLogic(other);
    RunSpriteLogic(nullptr);
    EXPECT_EQ(g_nLogicRuns, 3);

    EXPECT_EQ(RemoveSpritesById(7, false), 2);
    EXPECT_EQ(Sprites()->GetCount(), 3u) << "flagged, not yet deleted";
    // The result counts the matches of id 8, which is 1, while the purge also deletes the two
    // sprites flagged before, taking the count from 3 to 0.
    EXPECT_EQ(RemoveSpritesById(8, true), 1);
    EXPECT_EQ(Sprites()->GetCount(), 0u) << "purging deletes every flagged sprite";
    EXPECT_FALSE(SpriteExists(8));
}

TEST_F(SpriteQueriesTest, NothingIsFoundWithoutARunningEngine)
{
    ASSERT_NE(Make(7), nullptr);
    g_EngineCore.Term();
    EXPECT_FALSE(SpriteExists(7));
    EXPECT_EQ(RemoveSpritesById(7, true), 0);
    EXPECT_EQ(RunSpriteLogicsById(7), 0);
}

TEST_F(SpriteQueriesTest, NearMeansTheHotSpotImageWidenedOnEverySide)
{
    MakeSet("NEAR", {1}, 20, 10, [](int) { return 0x00FF00u; });
    CSprite* sprite = Make(3);
    ASSERT_NE(sprite, nullptr);
    sprite->SetImageSetByName("NEAR", 1);
    ASSERT_NE(sprite->m_pImage, nullptr);
    // The sprite stands at (100, 100) with its hot spot there, so subtracting the hot spot gives
    // the image's top left pixel.
    const int left = 100 - sprite->m_pImage->GetHotspotX(), top = 100 - sprite->m_pImage->GetHotspotY();
    EXPECT_TRUE(IsPointNearSprite(sprite, left, top, 0, 0));
    EXPECT_TRUE(IsPointNearSprite(sprite, left + 19, top + 9, 0, 0));
    // The image is 20 wide, so its columns run from left to left + 19, and left + 20 is the first
    // one outside.
    EXPECT_FALSE(IsPointNearSprite(sprite, left + 20, top, 0, 0));
    // A margin of 3 by 4 moves the last column to 19 + 3 = 22 and the first row to top - 4; on the
    // left it reaches left - 3, so left - 4 misses.
    EXPECT_TRUE(IsPointNearSprite(sprite, left + 22, top - 4, 3, 4));
    EXPECT_FALSE(IsPointNearSprite(sprite, left - 4, top, 3, 4));
    EXPECT_FALSE(IsPointNearSprite(nullptr, 0, 0, 0, 0));
}
