// The one registry of the game's logics: 51 names in their numbered order,
// every logic the game has registered under its name, and the level-start
// helpers of the play screen (the deal delays).
#include "game/play/LogicRegistry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/play/PlayState.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// Compares the static table from GetLogicTable with what AddLogics puts into the engine. A table
// entry may have a null function; such a name keeps its number but must not be registered. The
// engine tests therefore derive the expected count and the lookups from the table itself, and a
// separate list names the logics that must be present. The deal delays are plain arithmetic and
// need no engine.
TEST(LogicRegistry, HoldsTheFiftyOneNamesInTheirNumberedOrder)
{
    int count = 0;
    const CLogicEntry* table = GetLogicTable(&count);
    ASSERT_EQ(count, 51);
    std::set<std::string> names;
    for (int i = 0; i < count; ++i) {
        // Numbers start at 1 and have no gaps, which is what lets the landmark check below index
        // with number - 1.
        EXPECT_EQ(table[i].number, i + 1);
        names.insert(table[i].name);
    }
    EXPECT_EQ(names.size(), 51u) << "every name once";
    const std::pair<int, const char*> landmarks[] = {
        {1, "AniCycle"},           {16, "AttentionContinueFlashLogic"}, {23, "WordPaneResetLogic"},
        {27, "BonusPlateLogic"},   {35, "LetterGridTileLogic"},         {41, "LevelEndPieceLogic"},
        {48, "GameOverBodyLogic"}, {50, "WordAreaMessageFadeOutLogic"}, {51, "ExplodeImagePiecesLogic"},
    };
    for (const auto& [number, name] : landmarks)
        EXPECT_STREQ(table[number - 1].name, name);
}

using LogicRegistryEngine = ShellEngineFixture;

TEST_F(LogicRegistryEngine, RegistersEveryLogicTheGameHasUnderItsName)
{
    int count = 0;
    const CLogicEntry* table = GetLogicTable(&count);
    int built = 0;
    // Each comparison adds 1 for an entry with a function and 0 for one without.
    for (int i = 0; i < count; ++i)
        built += table[i].function != nullptr;
    EXPECT_EQ(AddLogics(g_EngineCore), built);
    for (int i = 0; i < count; ++i) {
        const CLogic* logic = FindLogicTemplate(&g_EngineCore, table[i].name);
        // Checked both ways: an entry with a function must be found, and one without must not be.
        EXPECT_EQ(logic != nullptr, table[i].function != nullptr) << table[i].name;
        if (logic) {
            EXPECT_EQ(logic->m_pfnLogic, table[i].function) << table[i].name;
        }
    }
    // The play screen and its panels need these; none may be missing.
    for (const char* needed : {"DoNothing", "AttentionContinueFlashLogic", "HintButtonLogic", "NextLevelButtonLogic",
                               "FreeWordButtonLogic", "BlockerFreezeLogic", "TileFadeInLogic", "WordPaneResetLogic",
                               "DuelPaneResetLogic", "BonusPlateLogic", "LevelEndPieceLogic", "GameOverPieceLogic",
                               "LetterGridTileHoverLogic", "PuzzleViewLogic", "AniAlphaForwardLogic"})
        EXPECT_NE(FindLogicTemplate(&g_EngineCore, needed), nullptr) << needed;
}

TEST(LevelDeal, TileDelaysShrinkByTenMillisecondsATile)
{
    // The gap starts at 300 ms and loses 10 per tile: 2500 + 300 = 2800, then + 290 = 3090, + 280
    // = 3370 and + 270 = 3640.
    const DWORD expected[] = {2500, 2800, 3090, 3370, 3640};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetTileDealDelay(2500, i), expected[i]);
    EXPECT_EQ(GetTileDealDelay(600, 1), 900u);
    // Without a floor the gap from tile 39 to tile 40 would be 300 - 390 = -90, and the later tile
    // would be dealt first.
    EXPECT_GE(GetTileDealDelay(0, 40), GetTileDealDelay(0, 39)) << "gaps never go negative";
}
}  // namespace
