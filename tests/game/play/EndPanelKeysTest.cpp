// Keys typed on at a steady pace through a level's end, as a fast typist
// keeps typing: every end panel (a main level's, a duel's result, a race's
// round, the game over) takes no key for its first second, and what was
// typed over it never reaches the next level.
#include <gtest/gtest.h>

#include <string>

#include "game/play/LetterGrid.h"
#include "game/play/WordArea.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {
constexpr DWORD kKeyGapMs = 150;
constexpr DWORD kPanelDeafMs = 1000;

struct CPanelCase {
    const char* name;
    int mode;
    int level;
    bool gameOver;  // the end confirmed: the game-over panel
};

class EndPanelKeysTest : public PlayGameFixture, public testing::WithParamInterface<CPanelCase> {
protected:
    void EndTheLevel()
    {
        if (GetParam().gameOver) {
            g_BoxParams.m_nPressedButton = CMD_BOX_YES;
            Command(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM);
            return;
        }
        ASSERT_TRUE(EndLevelByDebugKey());
    }
};

TEST_P(EndPanelKeysTest, ThePanelTakesNoKeyInItsFirstSecondAndNothingTypedOverItReachesTheNextLevel)
{
    const CPanelCase& c = GetParam();
    PlayModeFromLevel(c.mode, c.level);
    ASSERT_TRUE(WaitForWordPlay(15000));
    ASSERT_NO_FATAL_FAILURE(EndTheLevel());
    const int armedStep = c.gameOver ? PLAYSTEP_END : PLAYSTEP_NEXT_LEVEL;
    const int panelStep = c.gameOver ? PLAYSTEP_GAME_OVER : PLAYSTEP_LEVEL_END;
    const int level = g_nLevel;

    // Words and Enter, a key every 150 ms, frame by frame from the level's end on.
    const std::string typing = "ARE\rEAR\rTEA\r";
    size_t typed = 0;
    DWORD lastKey = g_nGameTime - kKeyGapMs, armedAt = 0;
    const auto typeOn = [&] {
        if (g_nGameTime - lastKey < kKeyGapMs) {
            m_Game.Frame();
            return;
        }
        lastKey = g_nGameTime;
        const char key = typing[typed++ % typing.size()];
        m_Player.PressKey(key == '\r' ? VK_RETURN : key);
    };
    while (Step() != panelStep) {
        ASSERT_LT(typed, 100u) << "no panel came";
        typeOn();
    }
    while (Step() == panelStep) {
        ASSERT_LT(typed, 200u) << "the panel never took a key";
        typeOn();
        if (armedAt == 0 && Play()->GetClickStep() == armedStep)
            armedAt = g_nGameTime;
    }
    ASSERT_NE(armedAt, 0u);
    // The game's end opens the score box over the play screen.
    const auto* play = Play() ? Play() : dynamic_cast<const CPlayState*>(g_StateMgr.GetPausedState());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetStep(), armedStep) << "a key took the panel away";
    EXPECT_GE(g_nGameTime - armedAt, kPanelDeafMs - CHeadlessGame::kFrameMs) << "keys in its first second went by";
    if (c.gameOver)
        return;

    // The next level's row comes in while the typing goes on; what it shows
    // then was typed for it, not for the panel.
    while (!(Step() == PLAYSTEP_PLAYING && g_nLevel == level + 1)) {
        ASSERT_LT(typed, 400u) << "the next level never came";
        typeOn();
    }
    ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0) << "the next level's word area starts empty";
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), 0) << "no word of the typing over the panel scored";
}

INSTANTIATE_TEST_SUITE_P(
    Panels, EndPanelKeysTest,
    testing::Values(CPanelCase{"MainLevelEnd", GM_MAIN, 1, false}, CPanelCase{"DuelResult", GM_MAIN, 3, false},
                    CPanelCase{"RacingRoundOver", GM_RACING, 1, false}, CPanelCase{"GameOver", GM_MAIN, 1, true}),
    [](const testing::TestParamInfo<CPanelCase>& info) { return std::string(info.param.name); });
}  // namespace
