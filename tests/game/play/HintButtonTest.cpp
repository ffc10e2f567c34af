// The hint button and the Insert key through a main level, as a player
// uses them: a hint is spent only in word play, on a button the player
// sees, and only while it has a letter to reveal; what the hints revealed
// is what the level's bonus counts.
#include <gtest/gtest.h>

#include <string>

#include "game/play/LetterGrid.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"
#include "tests/game/play/TargetWords.h"

namespace {
// Where the player sees the button (its middle).
constexpr int kHintX = 166, kHintY = 408;

enum class EHintMoment { InWordPlay, NextRowStillDealt, RoundJustOver, EveryWordFound };
enum class EHintInput { Button, InsertKey };

// The spent flag picks the test's branch: when true, one hint must go and the count of revealed
// letters must rise; when false, hints, letters and bonus must all stay as they were.
struct CHintCase {
    const char* name;
    EHintMoment moment;
    EHintInput input;
    bool spent;
};

class HintButtonTest : public QuitLoadBoxesFixture, public testing::WithParamInterface<CHintCase> {
protected:
    // The wait and the mode check follow the base SetUp, so each case starts from a main level
    // already in word play, and a failed wait ends the case here.
    void SetUp() override
    {
        QuitLoadBoxesFixture::SetUp();
        ASSERT_TRUE(WaitForWordPlay(15000));
        ASSERT_EQ(g_nGameMode, GM_MAIN);
    }
    // Gives false for a missing control as well as for a disabled one. It takes no arguments, so
    // RunUntil can also use it as the condition to wait for.
    static bool IsHintControlEnabled()
    {
        CZubGuiControl* hint = Play()->GetControlList()->FindControl(CONTROL_HINT);
        return hint && !hint->HasState(GUI_DISABLED);
    }
    // A failed ASSERT leaves only this function, so the test calls it inside
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    void ReachTheMoment()
    {
        switch (GetParam().moment) {
        case EHintMoment::InWordPlay:
            // The button has come in over its side panel.
            ASSERT_TRUE(m_Game.RunUntil(IsHintControlEnabled, 5000));
            return;
        case EHintMoment::NextRowStillDealt:
            ASSERT_TRUE(EndLevelByDebugKey());
            // The click that leads to the next level counts only once the click step has turned to
            // PLAYSTEP_NEXT_LEVEL, so this wait must come before it.
            ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 30000));
            m_Player.Click(400, 300);
            // The step already reads as playing at this point; the deal still running is what sets
            // this moment apart from word play.
            ASSERT_TRUE(m_Game.RunUntil(
                [] { return Step() == PLAYSTEP_PLAYING && g_nLevel == 2 && g_LetterGrid.IsDealing(); }, 10000));
            return;
        case EHintMoment::RoundJustOver:
            ASSERT_TRUE(EndLevelByDebugKey());
            m_Game.RunFor(200);
            return;
        case EHintMoment::EveryWordFound:
            // Typing the words leaves the step at playing, which the debug key would not. A word
            // that fails to go in trips the ASSERT, so the loop cannot spin on the same list.
            while (!OpenTargetWords().empty())
                ASSERT_TRUE(TypeNextTargetWord(m_Game, m_Player)) << OpenTargetWords().size() << " words left";
            ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
            ASSERT_LT(g_PuzzleView.GetPercent(PIECE_PLAYER), 100) << "the last pieces are still to come";
            ASSERT_EQ(g_WordArea.GetLevelBonus(), 20000) << "every word without a hint";
            return;
        }
    }
    void AskForAHint()
    {
        if (GetParam().input == EHintInput::Button)
            m_Player.Click(kHintX, kHintY);
        else
            m_Player.PressKey(VK_INSERT);
        m_Game.RunFor(100);
    }
};

TEST_P(HintButtonTest, AHintIsSpentOnlyInWordPlayAndOnlyOnALetterToReveal)
{
    ASSERT_NO_FATAL_FAILURE(ReachTheMoment());
    // Read after the moment is reached, because a new level or the typed words can change these
    // values on the way.
    const int hints = g_nHintsLeft, letters = g_nLevelHintLetters, bonus = g_WordArea.GetLevelBonus();
    // With no hints in stock, the cases that expect none to be spent would pass without proving
    // anything.
    ASSERT_GT(hints, 0);
    AskForAHint();
    if (GetParam().spent) {
        EXPECT_EQ(g_nHintsLeft, hints - 1);
        EXPECT_GT(g_nLevelHintLetters, letters) << "the hint revealed letters";
        return;
    }
    EXPECT_EQ(g_nHintsLeft, hints) << "no hint spent";
    EXPECT_EQ(g_nLevelHintLetters, letters);
    EXPECT_EQ(g_WordArea.GetLevelBonus(), bonus) << "the level's bonus stays as it was";
    if (GetParam().moment == EHintMoment::EveryWordFound) {
        EXPECT_FALSE(IsHintControlEnabled()) << "the button is off with nothing left to reveal";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HintButtonTest,
    testing::Values(CHintCase{"InWordPlayByButton", EHintMoment::InWordPlay, EHintInput::Button, true},
                    CHintCase{"InWordPlayByInsert", EHintMoment::InWordPlay, EHintInput::InsertKey, true},
                    CHintCase{"NextRowStillDealt", EHintMoment::NextRowStillDealt, EHintInput::Button, false},
                    CHintCase{"RoundJustOver", EHintMoment::RoundJustOver, EHintInput::Button, false},
                    CHintCase{"EveryWordFoundByButton", EHintMoment::EveryWordFound, EHintInput::Button, false},
                    CHintCase{"EveryWordFoundByInsert", EHintMoment::EveryWordFound, EHintInput::InsertKey, false}),
    [](const testing::TestParamInfo<CHintCase>& info) { return std::string(info.param.name); });
}  // namespace
