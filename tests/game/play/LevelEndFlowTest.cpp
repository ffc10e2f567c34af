// The level's end against the player's, in the whole game: the end of the
// game confirmed while the level-end panel is up or leaving or while a level
// is dealt, over a level that is complete, then a save or a second
// confirmation asked, and a game after one whose end was confirmed; the
// panel's count of the player's own finds after the missed words were
// revealed, a game resumed at a later level playing by that level's rules;
// and the play screen's start and end: picture use counts capped, its sounds
// stopped when it ends, its debug line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <SDL.h>

#include "game/pictures/PictureDatabase.h"
#include "game/play/EndPanels.h"
#include "game/play/LevelParams.h"
#include "game/play/PlayFields.h"
#include "game/play/SoundCues.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/screens/MenuState.h"
#include "game/screens/SelectState.h"
#include "game/shell/SavedGame.h"
#include "game/shell/ShellUtil.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"
#include "tests/support/EngineTestWindow.h"
#include "tests/game/play/TargetWords.h"

namespace {
// A part of the level-end panel is on the screen.
bool LevelEndPanelShows()
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    for (CSprite* sprite = sprites ? sprites->GetFirstSprite() : nullptr; sprite; sprite = sprites->GetNextSprite())
        if (sprite->m_pImageSet && sprite->m_pImageSet->GetName().rfind("GAME_ENDLEVEL", 0) == 0 &&
            !(sprite->GetFlags() & SPRITE_DELETE))
            return true;
    return false;
}

class LevelEndFlowTest : public QuitLoadBoxesFixture {
protected:
    void SetUp() override
    {
        QuitLoadBoxesFixture::SetUp();
        DeleteSavedGame();
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    }
    // The level ended at once with the debug key, as a tester ends one.
    void EndLevelByKey()
    {
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        m_Player.PressKey(VK_UP);
        ASSERT_EQ(Step(), PLAYSTEP_ROUND_OVER);
    }
    bool WaitForPanelClick()
    {
        return m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 30000);
    }
    // Through the menu's End game and the confirmation's Yes; a person
    // reads each box for pauseMs, a tester who knows the way does not.
    void ConfirmEndFromMenu(DWORD pauseMs = 0)
    {
        m_Player.PressKey(VK_ESCAPE);
        ASSERT_EQ(StateId(), STATE_MENU);
        m_Game.RunFor(pauseMs);
        CZubGuiButton* end = FindBoxButton(MENU_CMD_END_GAME);
        ASSERT_NE(end, nullptr);
        m_Player.Click(end->m_nCenterX, end->m_nCenterY);
        ASSERT_EQ(StateId(), STATE_MESSAGEBOX);
        m_Game.RunFor(pauseMs);
        m_Player.PressKey('Y');
    }
    // The level-end panel clicked away, then the next level's start.
    void ClickOnToTheNextLevel()
    {
        ASSERT_NO_FATAL_FAILURE(EndLevelByKey());
        ASSERT_TRUE(WaitForPanelClick());
        m_Player.Click(400, 300);
        ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_START_LEVEL; }, 5000)) << "step " << Step();
    }
    // The game over comes and stays: no level-end panel, no next level, no
    // play under the game-over panel.
    void ExpectTheGameOverAlone(int level)
    {
        // A quick click once the confirmation's dead time is over.
        m_Game.RunFor(800);
        m_Player.Click(400, 300);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 3000)) << "step " << Step();
        ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000))
            << "step " << Step();
        m_Game.RunFor(1000);
        EXPECT_EQ(Step(), PLAYSTEP_GAME_OVER);
        EXPECT_FALSE(g_bPlaying) << "no play under the game-over panel";
        // A panel that has gone counts the next level, but none is dealt.
        EXPECT_EQ(g_LevelParams.m_nLevel, level) << "no next level after the game over";
        EXPECT_FALSE(LevelEndPanelShows()) << "the game-over panel stands alone";
    }
};

// Where the player confirms the end: over the level-end panel, or while a
// level's letters come in and its word pane is still being shown (the pane
// then arms the level's next step).
enum class EEndMoment { PanelWaiting, PanelLeaving, FirstLevelStart, NextLevelStart, DuelLevelStart };

struct CEndCase {
    const char* name;
    EEndMoment moment;
    DWORD afterLevelStartMs;  // the level-start moments: Esc this long after the deal
    DWORD boxPauseMs;         // 0: a tester's speed; about 700: a person's pace
};

class EndConfirmedTest : public LevelEndFlowTest, public testing::WithParamInterface<CEndCase> {
protected:
    // The moment's level dealt and the game clock at its time, or the
    // panel up; level is the level the game ends at.
    void ReachTheMoment(int* level)
    {
        switch (GetParam().moment) {
        case EEndMoment::PanelWaiting:
        case EEndMoment::PanelLeaving:
            ASSERT_NO_FATAL_FAILURE(EndLevelByKey());
            ASSERT_TRUE(WaitForPanelClick());
            *level = g_nLevel;
            if (GetParam().moment == EEndMoment::PanelLeaving) {
                m_Player.Click(400, 300);
                ASSERT_EQ(Step(), PLAYSTEP_NEXT_LEVEL);
            }
            return;
        case EEndMoment::FirstLevelStart: NewGame(GM_MAIN, 1); break;
        case EEndMoment::NextLevelStart: ASSERT_NO_FATAL_FAILURE(ClickOnToTheNextLevel()); break;
        case EEndMoment::DuelLevelStart:
            ASSERT_TRUE(JumpToLevel(2));
            ASSERT_NO_FATAL_FAILURE(ClickOnToTheNextLevel());
            ASSERT_EQ(g_nGameMode, GM_WORDDUEL);
            break;
        }
        ASSERT_EQ(Step(), PLAYSTEP_START_LEVEL);
        const DWORD dealt = g_nGameTime;
        m_Game.RunUntil([dealt] { return g_nGameTime - dealt >= GetParam().afterLevelStartMs; }, 5000);
        ASSERT_EQ(Step(), PLAYSTEP_START_LEVEL) << "the moment lies in the level's start";
        *level = g_nLevel;
    }
};

TEST_P(EndConfirmedTest, TheGameOverWinsAndNothingOfTheLevelFollows)
{
    int level = 0;
    ASSERT_NO_FATAL_FAILURE(ReachTheMoment(&level));
    ASSERT_NO_FATAL_FAILURE(ConfirmEndFromMenu(GetParam().boxPauseMs));
    ExpectTheGameOverAlone(level);
}

// The word pane of a main level arms the next step about 1.9 s after the
// deal, a duel's about 1.1 s: early, the game over would show first; late,
// the pane's step would come after the confirmation.
INSTANTIATE_TEST_SUITE_P(
    Moments, EndConfirmedTest,
    testing::Values(CEndCase{"PanelWaitingForItsClick", EEndMoment::PanelWaiting, 0, 0},
                    CEndCase{"PanelLeaving", EEndMoment::PanelLeaving, 0, 0},
                    CEndCase{"FirstLevelEarly", EEndMoment::FirstLevelStart, 100, 0},
                    CEndCase{"FirstLevelLate", EEndMoment::FirstLevelStart, 1600, 0},
                    CEndCase{"FirstLevelAtAPersonsPace", EEndMoment::FirstLevelStart, 1000, 700},
                    CEndCase{"NextLevelEarly", EEndMoment::NextLevelStart, 100, 0},
                    CEndCase{"NextLevelLate", EEndMoment::NextLevelStart, 1600, 0},
                    CEndCase{"NextLevelAtAPersonsPace", EEndMoment::NextLevelStart, 1000, 700},
                    CEndCase{"DuelLevelEarly", EEndMoment::DuelLevelStart, 100, 0},
                    CEndCase{"DuelLevelLate", EEndMoment::DuelLevelStart, 850, 0},
                    CEndCase{"DuelLevelAtAPersonsPace", EEndMoment::DuelLevelStart, 500, 700}),
    [](const testing::TestParamInfo<CEndCase>& info) { return std::string(info.param.name); });

// How far the level has come when the end is confirmed, all its target
// words found without a hint but in the first case.
enum class ELevelProgress { WordsMissing, AllWordsFoundPiecesToCome, RoundOver, BonusPaidOnItsPanel };

struct CCompleteCase {
    const char* name;
    ELevelProgress progress;
    bool bonusDue;  // the confirmation pays it
};

class EndConfirmedOverACompleteLevelTest : public LevelEndFlowTest,
                                           public testing::WithParamInterface<CCompleteCase> {};

TEST_P(EndConfirmedOverACompleteLevelTest, TheLevelPaysWhatItEarnedBeforeTheGameOver)
{
    ASSERT_EQ(g_nGameMode, GM_MAIN);
    const ELevelProgress progress = GetParam().progress;
    do {
        ASSERT_TRUE(TypeNextTargetWord(m_Game, m_Player)) << OpenTargetWords().size() << " words left";
    } while (progress != ELevelProgress::WordsMissing && !OpenTargetWords().empty());
    switch (progress) {
    case ELevelProgress::WordsMissing: break;
    case ELevelProgress::AllWordsFoundPiecesToCome:
        ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
        ASSERT_LT(g_PuzzleView.GetPercent(PIECE_PLAYER), 100) << "the meter still owes pieces";
        break;
    case ELevelProgress::RoundOver:
        ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_ROUND_OVER; }, 60000)) << "step " << Step();
        break;
    case ELevelProgress::BonusPaidOnItsPanel: ASSERT_TRUE(WaitForPanelClick()); break;
    }
    if (progress != ELevelProgress::WordsMissing) {
        ASSERT_EQ(g_WordArea.GetLevelBonus(), 20000) << "every word without a hint";
    }
    const int score = g_nScore;
    ASSERT_NO_FATAL_FAILURE(ConfirmEndFromMenu());
    ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 3000)) << "step " << Step();
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
    EXPECT_EQ(g_nScore, score + (GetParam().bonusDue ? 20000 : 0)) << "the bonus is paid once, if earned";
}

INSTANTIATE_TEST_SUITE_P(
    Progress, EndConfirmedOverACompleteLevelTest,
    testing::Values(CCompleteCase{"WordsMissing", ELevelProgress::WordsMissing, false},
                    CCompleteCase{"AllWordsFoundPiecesToCome", ELevelProgress::AllWordsFoundPiecesToCome, true},
                    CCompleteCase{"RoundOver", ELevelProgress::RoundOver, true},
                    CCompleteCase{"BonusPaidOnItsPanel", ELevelProgress::BonusPaidOnItsPanel, false}),
    [](const testing::TestParamInfo<CCompleteCase>& info) { return std::string(info.param.name); });

TEST_F(LevelEndFlowTest, AGameWhoseEndIsConfirmedIsNotSavedInItsLastMoments)
{
    ASSERT_NO_FATAL_FAILURE(ConfirmEndFromMenu());
    ASSERT_EQ(Step(), PLAYSTEP_PLAYING) << "the game over comes in a moment";
    Command(CMD_ACCEL_SAVE, 0);
    ASSERT_EQ(StateId(), STATE_MESSAGEBOX);
    EXPECT_EQ(g_BoxParams.m_nContext, BOX_CONTEXT_NOTICE) << "no save offered";
    m_Player.PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 3000)) << "step " << Step();
    EXPECT_FALSE(SavedGameExists());
}

TEST_F(LevelEndFlowTest, TheEndConfirmedAgainOverTheGameOverPanelChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(ConfirmEndFromMenu());
    ASSERT_TRUE(WaitForStep(PLAYSTEP_GAME_OVER, 3000));
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
    ASSERT_NO_FATAL_FAILURE(ConfirmEndFromMenu());
    EXPECT_EQ(Play()->GetClickStep(), PLAYSTEP_END) << "the panel still waits for its click";
    m_Game.RunFor(1000);
    EXPECT_EQ(Step(), PLAYSTEP_GAME_OVER);
    m_Player.Click(400, 300);
    EXPECT_NE(Step(), PLAYSTEP_GAME_OVER) << "and the click ends the game";
}

TEST_F(LevelEndFlowTest, TheEndConfirmationsDeadTimeEndsWithItsGame)
{
    // A dead time left by an earlier game, on a clock that has begun again
    // since, as each run of the game here begins its clock anew.
    SetInputDeadline(10 * 60 * 1000);
    NewGame(GM_MAIN, 1);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_NO_FATAL_FAILURE(EndLevelByKey());
    ASSERT_TRUE(WaitForPanelClick());
    m_Player.Click(400, 300);
    EXPECT_EQ(Step(), PLAYSTEP_NEXT_LEVEL) << "the new game takes the panel's click";
}

TEST_F(LevelEndFlowTest, ThePanelCountsThePlayersFindsAndComesAfterTheLastMissedWord)
{
    ASSERT_TRUE(m_Player.PlayUntil([] { return CPlayState::CountFoundTargetWords() >= 1; }, 120000));
    const int found = CPlayState::CountFoundTargetWords();
    ASSERT_LT(found, CPlayState::CountTargetWords());
    ASSERT_NO_FATAL_FAILURE(EndLevelByKey());
    ASSERT_TRUE(m_Game.RunUntil([] { return LevelEndPanelShows(); }, 30000));
    EXPECT_FALSE(g_WordListPanel.IsRevealing()) << "every missed word was shown before the panel came";
    EXPECT_EQ(g_WordListPanel.CountFound(), g_WordListPanel.CountWords()) << "the reveal marks the missed words";
    EXPECT_EQ(CPlayState::CountFoundTargetWords(), found) << "the panel's figure is the player's own finds";
}

TEST_F(LevelEndFlowTest, ThePerfectHeadlineComesOnlyWithThePerfectBonus)
{
    for (bool hintUsed : {true, false}) {
        SCOPED_TRACE(hintUsed ? "every word found after a hint" : "every word found alone");
        NewGame(GM_MAIN, 1);
        ASSERT_TRUE(WaitForWordPlay(15000));
        if (hintUsed)
            m_Player.PressKey(VK_INSERT);
        // Every listed word typed and sent, as a player who reads the list.
        for (int length = g_WordListPanel.GetShortest(); length <= g_WordListPanel.GetLongest(); ++length) {
            const CWordListGroup& group = g_WordListPanel.GetGroup(length);
            for (int i = 0; i < group.m_nCount && Step() == PLAYSTEP_PLAYING; ++i) {
                const std::string word = group.m_Words[i].m_szWord;
                const int found = CPlayState::CountFoundTargetWords();
                m_Player.TypeWord(word);
                ASSERT_TRUE(m_Game.RunUntil([found] { return CPlayState::CountFoundTargetWords() > found; }, 5000))
                    << word;
            }
        }
        ASSERT_EQ(CPlayState::CountFoundTargetWords(), CPlayState::CountTargetWords());
        if (Step() == PLAYSTEP_PLAYING) {
            ASSERT_NO_FATAL_FAILURE(EndLevelByKey());
        }
        ASSERT_TRUE(WaitForPanelClick());
        int size = 0;
        const bool perfectHeadline = ChooseLevelEndHeadline(&size) == GetText("ZUS_EOL_MAX_CONGRATS");
        EXPECT_EQ(perfectHeadline, !hintUsed);
        EXPECT_EQ(g_WordArea.GetLevelBonus() == 20000, !hintUsed) << "the bonus line says the same";
    }
}

// How far the middle of what was drawn into a panel's frame (every column
// unlike its blank copy) lies right of the frame's middle.
int InkOffCentre(const char* set, const char* blankSet, int frame)
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    CImage* drawn = sets->FindSet(set)->GetImage(frame);
    CImage* blank = sets->FindSet(blankSet)->GetImage(frame);
    int left = -1, right = -1;
    for (int x = 0; x < drawn->GetWidth(); ++x)
        for (int y = 0; y < drawn->GetHeight(); ++y)
            if (PixelAt(drawn->GetSurface(), x, y) != PixelAt(blank->GetSurface(), x, y)) {
                right = x;
                if (left < 0)
                    left = x;
                break;
            }
    EXPECT_GE(left, 0) << set << " frame " << frame << " has a text";
    return (left + right + 1) / 2 - drawn->GetWidth() / 2;
}

// Each centred line of the end panels (the level-end headline, the no-bonus
// line of a lost duel, the body of a race ended early) is centred on its
// panel, give or take its shadow and the halves of a pixel.
TEST_F(LevelEndFlowTest, TheEndPanelsCentredLinesAreCentredOnTheirPanels)
{
    ASSERT_NO_FATAL_FAILURE(EndLevelByKey());
    ASSERT_TRUE(WaitForPanelClick());
    const struct {
        const char* name;
        std::function<void()> draw;
        const char *set, *blankSet;
        int frame;
    } lines[] = {
        {"the headline", [] { DrawLevelEndHeader(); }, "GAME_ENDLEVEL", "GAME_ENDLEVEL_DUMMY", 5},
        {"a lost duel's no-bonus line",
         [] {
             g_bDuelLost = true;
             DrawLevelEndBonus();
             g_bDuelLost = false;
         },
         "GAME_ENDLEVEL", "GAME_ENDLEVEL_DUMMY", 7},
        {"a race ended early",
         [] {
             const int mode = g_nGameMode;
             g_nGameMode = GM_RACING;
             g_bRacingQuitEarly = true;
             DrawGameOverBody();
             g_bRacingQuitEarly = false;
             g_nGameMode = mode;
         },
         "GAME_GAMEOVER", "GAME_GAMEOVER_DUMMY", 9},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.name);
        line.draw();
        const int off = InkOffCentre(line.set, line.blankSet, line.frame);
        EXPECT_LE(std::abs(off), 2) << off << " px right of the middle";
    }
}

TEST_F(LevelEndFlowTest, AGameResumedAtALaterLevelPlaysByThatLevelsRules)
{
    // Level 31 of a game begun at level 1, one word played, then saved and resumed.
    ASSERT_TRUE(JumpToLevel(31));
    const int hints = g_LevelParams.m_nHints;
    const std::string saved = PlayAndSaveThroughQuitBox(1);
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(ClickResume());
    ASSERT_TRUE(ClickBoxButton(CMD_SELECT_MAIN));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    EXPECT_EQ(g_nLevel, 31);
    EXPECT_EQ(g_LevelParams.m_nLevel, 31) << "the level's own rules, not those of the level the game began at";
    EXPECT_EQ(g_LevelParams.m_nHints, hints);
    EXPECT_TRUE(g_ScoreDisplay.HasEraseImage()) << "the score field erases its old digits";
    EXPECT_TRUE(g_LevelDisplay.HasEraseImage()) << "so does the level field";
}

TEST_F(LevelEndFlowTest, ANewGameCapsThePictureDatabasesUseCountsAsThePacks)
{
    // A picture shown many times, as a freshly downloaded one is not.
    CPicture* slot = g_PictureMgr.GetSlot(0);
    ASSERT_NE(slot, nullptr);
    const CPicture kept = *slot;
    slot->m_nId = 1;
    slot->m_nOffset = 1;
    slot->m_nSize = 1;
    slot->m_nUseCount = 7;
    ASSERT_TRUE(slot->IsValid());
    NewGame(GM_MAIN, 1);
    const uint32_t count = g_PictureMgr.GetSlot(0)->m_nUseCount;
    *g_PictureMgr.GetSlot(0) = kept;
    EXPECT_LE(count, 2u) << "capped at the start (and perhaps shown once since)";
}

TEST_F(LevelEndFlowTest, LeavingThePlayScreenStopsItsSoundEffects)
{
    CSoundSetMgr* sounds = GetSoundSetMgr(g_EngineCore);
    ASSERT_NE(sounds, nullptr);
    CSoundItem* cue = sounds->GetItem("GAME_GAMEOVER");
    ASSERT_TRUE(cue && cue->GetSound());
    const auto playing = [cue] {
        int count = 0;
        for (CDSndVoice* voice : cue->GetSound()->GetVoices())
            count += voice->IsPlaying() ? 1 : 0;
        return count;
    };
    g_bSoundOn = true;
    PlayGameOverSound();
    ASSERT_GT(playing(), 0);
    Command(CMD_SET_STATE, STATE_TITLE);
    EXPECT_EQ(playing(), 0) << "the cue does not play on into the title";
}

TEST_F(LevelEndFlowTest, TheDebugLineShowsOnThePlayScreenWhileShiftIsHeld)
{
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    const auto redPixels = [this] {
        return CountScreenPixels(RECT{4, 2, 300, 20}, [](const RGBQUAD& p) {
            return p.rgbRed > 200 && p.rgbGreen < 80 && p.rgbBlue < 80;
        });
    };
    m_Game.RunFor(200);
    EXPECT_EQ(redPixels(), 0) << "no line without Shift";
    m_Player.HoldKey(SDLK_LSHIFT, true);
    m_Game.RunFor(200);
    EXPECT_GT(redPixels(), 50) << "the state's name and rate in red";
    m_Player.HoldKey(SDLK_LSHIFT, false);
    m_Game.RunFor(100);
}
}  // namespace
