// The state table and the screen base's folder handling.
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"

#include <gtest/gtest.h>

#include <memory>

#include "libs/rez/RezMgr.h"
#include "tools/rezpack/RezWriter.h"

TEST(StateTable, EveryIdOfTheTableHasAStateAndTheGapsHaveNone)
{
    for (int id = 0; id <= 38; ++id) {
        std::unique_ptr<CState> state(g_StateMgr.CreateState(id));
        EXPECT_EQ(state != nullptr, IsStateId(id)) << id;
    }
    for (int gap : {0, 11, 14, 15, 17, 20, 22, 38})
        EXPECT_STREQ(GetStateNameById(gap), "Unknown") << gap;
    EXPECT_STREQ(GetStateNameById(STATE_TITLE), "TITLE");
    EXPECT_STREQ(GetStateNameById(STATE_LEGALAGREE), "LEGALAGREE");
    EXPECT_TRUE(IsBoxState(STATE_QUIT));
    EXPECT_FALSE(IsBoxState(STATE_PLAY));
}

TEST(StateTable, AStateFindsItsFolderWhetherOrNotItLoadsIt)
{
    CRezWriter writer;
    ASSERT_TRUE(writer.AddItem("TITLE/SCREENS/BACK.PNG", std::string("png")));
    std::vector<uint8_t> image = writer.Build();
    ASSERT_TRUE(g_RezMgr.OpenFromMemory(image.data(), image.size()));

    CGameState title;
    ASSERT_TRUE(title.Init(STATE_TITLE, 0, 0, GSF_KEEP_RESOURCES_UNLOADED));
    EXPECT_NE(title.GetFolder(), nullptr) << "the folder is found even when nothing is loaded";
    EXPECT_STREQ(title.GetStateName(), "TITLE");

    CGameState play;
    ASSERT_TRUE(play.Init(STATE_PLAY, 0, 0, 0));
    EXPECT_EQ(play.GetFolder(), nullptr) << "a state without a folder still runs";
    g_RezMgr.Close();
}
