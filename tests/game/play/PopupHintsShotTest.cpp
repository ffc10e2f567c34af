// The first game's word-list hint on the X server (run under Xvfb): its
// picture shown beside the target-word panel, kept as a screenshot in the
// build tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/play/PopupHints.h"
#include "game/play/WordArea.h"
#include "game/shell/Options.h"
#include "game/shell/SpriteQueries.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {
using PopupHintsShotTest = PlayGameFixture;

TEST_F(PopupHintsShotTest, TheWordListHintShowsAfterTheFirstWord)
{
    std::filesystem::create_directories(TL_SHOT_DIR);
    g_nNumModeRuns[GM_MAIN] = 0;
    g_bNeverDoGameHints = false;
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
    ASSERT_TRUE(m_Player.PlayUntil([] { return SpriteExists(SPRITE_STATIC_HINT); }, 20000, true));
    CSprite* hint = GetSpriteMgr(g_EngineCore)->FindByTypeId(SPRITE_STATIC_HINT);
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(m_Game.RunUntil([hint] { return hint->m_pLogic->m_nState == 15; }, 3000)) << "faded in";
    ASSERT_NE(hint->m_pImage, nullptr) << "the hint pictures are in the game's data";
    std::string path = std::string(TL_SHOT_DIR) + "/shot-hint.png";
    ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}
}  // namespace
