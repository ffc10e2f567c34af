// What the small boxes look up in the game's own archive, headless: every
// box frame, tip picture, button set and check-box set they ask for by name,
// and every text key they or the play screen read for them.
#include <gtest/gtest.h>

#include "game/screens/BoxCommands.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/GamePlayState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/MessageBoxState.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {

class SmallBoxArtTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
        ASSERT_GT(Sets()->LoadDirTree(g_RezMgr.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
    }
    void TearDown() override
    {
        g_Info.Clear();
        g_RezMgr.Close();
        ShellEngineFixture::TearDown();
    }
};

TEST_F(SmallBoxArtTest, EveryFrameAndButtonTheBoxesAskForIsThere)
{
    for (int frame : {7, 9, 10, 12, 25, 27, 30, 33, 34})
        EXPECT_NE(Sets()->LoadFrameOnDemand(CMessageBoxState::kFrameSet, frame, g_RezMgr.GetRootDir(),
                                            CMessageBoxState::kFrameFolder),
                  nullptr)
            << "box frame " << frame;
    for (int mode : {GM_MAIN, GM_WORDDUEL, GM_RACING})
        for (int tip = 1; tip <= CGamePlayState::GetNumTips(mode); ++tip) {
            SetCurrentGamePlayTip(tip);
            EXPECT_TRUE(GamePlayTipExists(mode)) << "mode " << mode << " tip " << tip;
        }
    SetCurrentGamePlayTip(1);
    const int commands[] = {CMD_BOX_OK, CMD_BOX_CANCEL, CMD_BOX_YES, CMD_BOX_NO, CMD_BOX_SUBMIT, CMD_BOX_NO_THANKS,
                            LEGAL_AGREED};
    for (int command : commands) {
        const char* set = GetBoxButtonImageSet(GetBoxButtonIndex(command));
        ASSERT_NE(set, nullptr) << command;
        EXPECT_NE(Sets()->FindSet(set), nullptr) << set;
    }
    for (const char* set : {"GAME_BUTTONS_TIPSRESUME", "GAME_BUTTONS_TIPSNEXT", "GAME_BUTTONS_TIPSDISABLE",
                            "GAME_CHECKBOXES"})
        EXPECT_NE(Sets()->FindSet(set), nullptr) << set;
}

TEST_F(SmallBoxArtTest, EveryTextKeyOfTheBoxesIsInTheLanguageFile)
{
    ASSERT_EQ(g_Info.LoadGameFile("lang-english.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    for (int code : {0, 1, 2, 3, 4, 6, 9})
        EXPECT_FALSE(GetText(GetDictionaryResultKey(code), "").empty()) << GetDictionaryResultKey(code);
    EXPECT_EQ(GetText("ZUS_DEFAULT_RACING_NAME", ""), "Player");
}

}  // namespace
