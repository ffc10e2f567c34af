// The play screen in the whole game, played by the scripted player: the
// first screen, a main level from its start to its end and the next level,
// the duel at level 3 against the blocker, a racing round, the game-over
// panel, the debug keys and the click-armed step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/LevelParams.h"
#include "game/play/Opponent.h"
#include "game/play/Meter.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayState.h"
#include "game/play/PuzzleView.h"
#include "game/play/RaceStandings.h"
#include "game/play/RecordGame.h"
#include "game/play/SaveStream.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/shell/BoxParams.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/SavedGame.h"
#include "game/shell/Options.h"
#include "game/shell/StateIds.h"
#include "libs/core/DataDir.h"
#include "libs/rez/ZubInfo.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "tests/game/play/PlayGameFixture.h"

namespace fs = std::filesystem;

namespace {
constexpr DWORD kLevelBudgetMs = 15 * 60 * 1000;

class PlayFlowTest : public PlayGameFixture {
protected:
    // Plays the level as a person with the keyboard (or the mouse) until its round is over.
    bool PlayLevelToItsEnd(bool byMouse)
    {
        bool ended = m_Player.PlayUntil(
            [] { return Step() != PLAYSTEP_PLAYING && Step() != PLAYSTEP_TIP && Step() != PLAYSTEP_START_LEVEL; },
            kLevelBudgetMs, byMouse);
        return ended || g_GameModeMgr.IsDone();
    }
    // The first duel (level 3), its row dealt and at rest.
    void StartDuelWithItsRowInPlace()
    {
        NewGame(GM_MAIN, 3);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
        ASSERT_EQ(g_nGameMode, GM_WORDDUEL);
        ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
    }
};

TEST_F(PlayFlowTest, OpensOnTheMainGameAtLevelOneAndDealsItsLetters)
{
    ASSERT_NE(Play(), nullptr) << "the first screen is the play screen";
    EXPECT_EQ(g_nGameMode, GM_MAIN);
    EXPECT_EQ(g_nLevel, 1);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    EXPECT_EQ(g_LetterGrid.GetCount(), g_LevelParams.m_nLetters);
    EXPECT_TRUE(g_bPlaying);
    EXPECT_TRUE(g_PuzzleView.IsReady());
    EXPECT_TRUE(g_WordListPanel.HasGroups());
}

TEST_F(PlayFlowTest, AMainLevelPlayedWithTheKeyboardEndsAndTheNextLevelFollows)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    int scoreBefore = g_nScore;
    ASSERT_TRUE(PlayLevelToItsEnd(false)) << "words played: " << m_Player.GetWordsPlayed();
    EXPECT_GT(m_Player.GetWordsPlayed(), 0);
    EXPECT_GT(g_nScore, scoreBefore);
    if (Step() == PLAYSTEP_PLAYING) {
        // The picture is complete with target words missing: the next-level button ends the level.
        ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetControlList() != nullptr; }, 100));
        m_Game.RunFor(3000);
        m_Player.Click(400, 550);
    }
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 20000))
        << "the level-end panel arms the next step";
    m_Game.RunFor(1000);  // the panel read, as it takes no key at first
    m_Player.PressKey('X');
    EXPECT_EQ(Step(), PLAYSTEP_NEXT_LEVEL);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
    EXPECT_EQ(g_nLevel, 2);
    EXPECT_EQ(g_nGameMode, GM_MAIN);
}

TEST_F(PlayFlowTest, ClicksOnTheTilesAndOnSubmitPlayAWord)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
    std::vector<std::string> words = m_Player.FindWords();
    ASSERT_FALSE(words.empty());
    ASSERT_TRUE(m_Player.ClickWord(words.front()));
    m_Game.RunFor(200);
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), 1) << words.front();
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0);
}

TEST_F(PlayFlowTest, ADuelAtLevelThreeIsPlayedAgainstTheBlockerAndAMainLevelFollows)
{
    NewGame(GM_MAIN, 3);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL) << "every third level is a duel";
    EXPECT_FALSE(g_BlockerMeter.IsHidden()) << "the duel pane shows the blocker's meter";
    m_Game.RunFor(2000);
    EXPECT_EQ(g_BlockerMeter.GetValue(), 0) << "the blocker waits for the player's first letter";
    ASSERT_TRUE(PlayLevelToItsEnd(false));
    EXPECT_TRUE(g_GameModeMgr.IsDone() || g_bDuelLost);
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 20000));
    m_Player.Click(400, 300);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
    EXPECT_EQ(g_nLevel, 4);
    EXPECT_EQ(g_nGameMode, GM_MAIN) << "a duel is followed by a main level";
}

TEST_F(PlayFlowTest, ARacingRoundAgainstThreeBuiltInRecordingsLeadsToTheNext)
{
    std::strcpy(g_szRacingName, "#vimbo");
    NewGame(GM_RACING, 1);
    ASSERT_NE(Play(), nullptr) << "the opponents start from the built-in recordings";
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    for (int i = 0; i < COpponentMgr::kOpponents; ++i)
        EXPECT_TRUE(g_OpponentMgr.Get(i).IsInitialized());
    ASSERT_TRUE(m_Player.PlayUntil([] { return Step() != PLAYSTEP_PLAYING; }, kLevelBudgetMs));
    EXPECT_EQ(g_PuzzleView.GetPercent(PIECE_PLAYER), 100);
    EXPECT_TRUE(g_OpponentMgr.AllFinished()) << "the round waits for every racer";
    EXPECT_GE(g_RaceStandings.GetTime(1, 0), 0) << "the player finished round 1";
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 30000));
    m_Player.Click(400, 300);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
    EXPECT_EQ(g_nLevel, 2);
    EXPECT_EQ(g_nGameMode, GM_RACING);
    EXPECT_EQ(g_RecordGame.GetRoundCount(), 2) << "the player's own recording has a round a level";
}

// The row takes seconds to come in, and the player can play no word before
// it has: the racers, the round's time and the player's own recording all
// start from the moment his word play opens, at the first round and later.
TEST_F(PlayFlowTest, ARacingRoundStartsLevelForEveryRacerOnceTheRowIsDealt)
{
    for (int round : {1, 4}) {
        SCOPED_TRACE(round);
        PlayModeFromLevel(GM_RACING, round);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
        ASSERT_TRUE(g_LetterGrid.IsDealing()) << "the round plays while its row comes in";
        ASSERT_TRUE(m_Game.RunUntil([] { return !g_LetterGrid.IsDealing(); }, 10000));
        const DWORD opened = g_nGameTime;
        EXPECT_LE(g_WordArea.GetLevelClock(), CHeadlessGame::kFrameMs) << "the racers' clock ran before the row";
        for (int i = 0; i < COpponentMgr::kOpponents; ++i)
            EXPECT_STREQ(g_OpponentMgr.Get(i).GetLastWord(), "") << "racer " << i << " played first";

        ASSERT_TRUE(m_Player.PlayOneWord(false));
        ASSERT_TRUE(m_Game.RunUntil([] { return g_WordArea.GetWordsAccepted() == 1; }, 2000));
        const CRecordRound* recorded = g_RecordGame.GetLastRound();
        ASSERT_NE(recorded, nullptr);
        ASSERT_EQ(recorded->m_nEntries, 1);
        EXPECT_LE(recorded->m_Entries[0].m_nTime, g_nGameTime - opened + CHeadlessGame::kFrameMs)
            << "the word is recorded on the racers' clock";
    }
}

TEST_F(PlayFlowTest, ASavedDuelComesBackWithItsBlockerFreezeAndFreeWord)
{
    NewGame(GM_MAIN, 3);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_WordArea.GetWordsAccepted() >= 2; }, 120000))
        << g_WordArea.GetWordsAccepted() << " step " << Step();
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    m_Player.PressKey(0x76);  // F7: the blocker frozen 10 s
    m_Player.PressKey(0x73);  // F4: a free word held
    m_Game.RunFor(1000);
    ASSERT_EQ(Step(), PLAYSTEP_PLAYING);
    const DWORD freezeUntil = g_GameModeMgr.GetFreezeUntil();
    const int blockerFrame = g_BlockerMeter.GetShownFrame(), score = g_nScore, level = g_nLevel;

    std::vector<BYTE> saved(4 << 20);
    CSaveWriter out(saved.data(), saved.size());
    ASSERT_TRUE(Play()->SaveGameState(out));
    saved.resize(saved.size() - out.Room());
    // The screen's own block closes the data: the step at 196, the found words' field last.
    CSaveReader tail(saved.data() + saved.size() - CPlayState::kSaveBlockSize, CPlayState::kSaveBlockSize);
    EXPECT_EQ(tail.Get32(), g_nGameTime);
    std::vector<BYTE> scratch(saved.size() - 1);
    CSaveWriter tooSmall(scratch.data(), scratch.size());
    EXPECT_FALSE(Play()->SaveGameState(tooSmall)) << "a buffer a byte short fails";

    CPlayState::SetResumeData(saved.data(), saved.size());
    NewGame(GM_WORDDUEL, 1, true);
    CPlayState::SetResumeData(nullptr, 0);
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING) << "a saved game goes on playing";
    EXPECT_TRUE(g_bPlaying);
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL);
    EXPECT_EQ(g_nLevel, level);
    EXPECT_EQ(g_nScore, score);
    EXPECT_EQ(g_GameModeMgr.GetFreezeUntil(), freezeUntil);
    // The meter's full redraw maps the pinned value back through whole percents, which may cost a frame.
    EXPECT_NEAR(g_BlockerMeter.GetShownFrame(), blockerFrame, 1) << "the frozen blocker holds where it was";
    EXPECT_TRUE(g_GameModeMgr.IsBlockerFrozen());
    EXPECT_EQ(g_nFreeWords, 1);
    m_Game.Frame();
    CZubGuiControl* freeWord = Play()->GetControlList()->FindControl(CONTROL_FREE_WORD);
    ASSERT_NE(freeWord, nullptr);
    EXPECT_FALSE(freeWord->HasState(GUI_DISABLED)) << "the free-word button is enabled at once";
}

// A person typing briskly does not wait for the row: the words typed while the
// tile an extra letter brings slides in (a freeze just set off too) all count,
// and no word's letters are glued onto the next.
TEST_F(PlayFlowTest, WordsTypedBrisklyThroughAnExtraLettersDealAllCount)
{
    constexpr DWORD kBriskMsPerKey = 100;
    ASSERT_NO_FATAL_FAILURE(StartDuelWithItsRowInPlace());
    std::vector<std::string> words = m_Player.FindWords();
    ASSERT_GE(words.size(), 4u);
    // The longest word takes the two power-up tiles (typed letters take those
    // first); the shortest follow while the new tile still slides.
    const std::vector<std::string> typed = {words[0], words[words.size() - 1], words[words.size() - 2],
                                            words[words.size() - 3]};
    for (int i = 0; i < 2; ++i) {
        int index = -1;
        for (int t = 0; t < g_LetterGrid.GetCount() && index < 0; ++t)
            if (g_LetterGrid.GetTile(t)->m_nLetter == static_cast<uint32_t>(typed[0][i]) &&
                g_LetterGrid.GetTile(t)->m_nPowerup == POWERUP_NONE)
                index = t;
        ASSERT_GE(index, 0);
        g_LetterGrid.GetTile(index)->m_nPowerup = i == 0 ? POWERUP_EXTRALETTER : POWERUP_BLOCKERFREEZE;
    }
    const int tiles = g_LetterGrid.GetCount(), accepted = g_WordArea.GetWordsAccepted();
    for (const std::string& word : typed)
        m_Player.TypeWord(word, kBriskMsPerKey);
    m_Game.RunFor(2000);
    EXPECT_GT(g_LetterGrid.GetCount(), tiles) << "the extra letter came";
    EXPECT_TRUE(g_GameModeMgr.IsBlockerFrozen());
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), accepted + 4)
        << typed[0] << " " << typed[1] << " " << typed[2] << " " << typed[3];
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0) << "nothing left glued in the word area";
}

// The free word is spent only on a word spelled: the FREE WORD button and
// Insert while the row slides wait for it to rest, the word is spelled once,
// and an Enter right after them submits it once it has dropped in.
TEST_F(PlayFlowTest, AFreeWordAskedForWhileTheRowSlidesIsKeptOrSpelledOnceItRests)
{
    ASSERT_NO_FATAL_FAILURE(StartDuelWithItsRowInPlace());
    g_nFreeWords = 1;
    m_Player.PressKey(VK_SPACE);
    ASSERT_TRUE(g_LetterGrid.IsAnyTileMoving());
    Command(CMD_PLAY_FREE_WORD, 0);
    EXPECT_EQ(g_nFreeWords, 1) << "mid-slide, the free word is still held";
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0);
    const int accepted = g_WordArea.GetWordsAccepted();
    m_Player.PressKey(VK_INSERT);
    m_Player.PressKey(VK_RETURN);
    m_Game.RunFor(4000);
    EXPECT_EQ(g_nFreeWords, 0);
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), accepted + 1) << "the free word, spelled once the row rested";
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0);
}

// The message of a free word won asks for FREE WORD; it goes once the free
// word is played, though its time on the strip has not run out, and the
// word's value can show in its place.
TEST_F(PlayFlowTest, TheFreeWordMessageGoesOnceTheFreeWordIsPlayed)
{
    ASSERT_NO_FATAL_FAILURE(StartDuelWithItsRowInPlace());
    const std::vector<std::string> words = m_Player.FindWords();
    ASSERT_FALSE(words.empty());
    const std::string word = words.front();
    CLetterTile* carrier = nullptr;
    for (int t = 0; t < g_LetterGrid.GetCount() && !carrier; ++t)
        if (CLetterTile* tile = g_LetterGrid.GetTile(t);
            tile->m_nLetter == static_cast<uint32_t>(word[0]) && tile->m_nPowerup == POWERUP_NONE)
            carrier = tile;
    ASSERT_NE(carrier, nullptr);
    carrier->m_nPowerup = POWERUP_FREEHINT;
    // The duel's welcome holds the strip for its time first.
    ASSERT_TRUE(m_Game.RunUntil([] { return g_WordArea.GetMessage()[0] == '\0'; }, 15000));
    m_Player.TypeWord(word);
    const std::string asks = GetText("ZUS_WAMSG_POWERUP_FREE_WORD");
    ASSERT_FALSE(asks.empty());
    ASSERT_TRUE(m_Game.RunUntil([&] { return g_WordArea.IsMessageShowing() && g_WordArea.GetMessage() == asks; },
                                3000));
    ASSERT_EQ(g_nFreeWords, 1);
    m_Player.PressKey(VK_INSERT);
    ASSERT_TRUE(m_Game.RunUntil([] { return g_nFreeWords == 0; }, 3000)) << "the free word is spelled";
    m_Game.RunFor(300);
    EXPECT_NE(g_WordArea.GetMessage(), asks);
}

// Every input of word play waits its turn while the row is busy (a tile
// slides in, as an extra letter's does): a tile clicked behind a waiting
// submission starts the next word instead of spoiling the one waiting, and
// a right click or the FREE WORD button acts once the row rests.
enum class EWaitingInput { EnterThenTile, SubmitButtonThenTile, RightClick, FreeWordButton };

class WaitingInputTest : public PlayFlowTest, public testing::WithParamInterface<EWaitingInput> {
protected:
    static CLetterTile* FreeTile()
    {
        for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
            if (CLetterTile* tile = g_LetterGrid.GetTile(i); tile && !tile->m_nInWord)
                return tile;
        return nullptr;
    }
    void ClickTile(const CLetterTile& tile)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(g_LetterGrid.GetTilePosition(tile.m_nId, &x, &y));
        m_Player.ClickInOnePump(x, y);
    }
};

TEST_P(WaitingInputTest, AnInputMadeWhileTheRowSlidesActsInItsTurn)
{
    ASSERT_NO_FATAL_FAILURE(StartDuelWithItsRowInPlace());
    const std::vector<std::string> words = m_Player.FindWords();
    ASSERT_FALSE(words.empty());
    const std::string word = words.back();  // the shortest leaves tiles free
    const int accepted = g_WordArea.GetWordsAccepted();
    if (GetParam() == EWaitingInput::FreeWordButton)
        g_nFreeWords = 1;
    else
        for (char letter : word)
            m_Player.PressKey(static_cast<unsigned char>(letter));

    // The row's tiles make room in 200 ms; the new one slides in from the side for 750.
    ASSERT_NE(g_LetterGrid.AddTile('E', 0), nullptr);
    m_Game.RunFor(300);
    ASSERT_TRUE(g_LetterGrid.IsBusy()) << "a tile slides in";
    char next = 0;
    switch (GetParam()) {
    case EWaitingInput::EnterThenTile:
    case EWaitingInput::SubmitButtonThenTile: {
        if (GetParam() == EWaitingInput::EnterThenTile)
            m_Player.PressKey(VK_RETURN);
        else
            m_Player.ClickInOnePump(400, 478);
        CLetterTile* tile = FreeTile();
        ASSERT_NE(tile, nullptr);
        next = static_cast<char>(tile->m_nLetter);
        ASSERT_NO_FATAL_FAILURE(ClickTile(*tile));
        break;
    }
    case EWaitingInput::RightClick: m_Player.RightClickInOnePump(400, 200); break;
    case EWaitingInput::FreeWordButton: Command(CMD_PLAY_FREE_WORD, 0); break;
    }
    ASSERT_TRUE(g_LetterGrid.IsBusy()) << "the input came while the tile still slid";
    m_Game.RunFor(2000);
    char built[CWordArea::kMaxLetters + 1] = {};
    g_WordArea.GetWord(built);
    if (GetParam() == EWaitingInput::FreeWordButton) {
        EXPECT_EQ(g_nFreeWords, 0) << "the free word is spelled once the row rests";
        EXPECT_GT(g_WordArea.GetLetterCount(), 0);
        return;
    }
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), accepted + 1) << word << " is accepted";
    EXPECT_EQ(std::string(built), next ? std::string(1, next) : std::string()) << "the click after it starts the next word";
}

std::string WaitingInputName(const testing::TestParamInfo<EWaitingInput>& info)
{
    static const char* const kNames[] = {"EnterThenTile", "SubmitButtonThenTile", "RightClick", "FreeWordButton"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Inputs, WaitingInputTest,
                         testing::Values(EWaitingInput::EnterThenTile, EWaitingInput::SubmitButtonThenTile,
                                         EWaitingInput::RightClick, EWaitingInput::FreeWordButton),
                         WaitingInputName);

// What the player types before a round's row has been dealt, with the panel
// or the tip before it still in sight, ends there: the round starts with an
// empty word area.
struct CRoundStartCase {
    const char* name;
    int mode;
    int level;
    bool afterPanel;  // else the game's first round
    bool tipsOn;
};

class RoundStartTypingTest : public PlayFlowTest, public testing::WithParamInterface<CRoundStartCase> {
protected:
    void SetUp() override
    {
        m_bStartInSetUp = false;
        PlayFlowTest::SetUp();
        if (GetParam().tipsOn)
            m_Game.KeepTipsOn();
        ASSERT_TRUE(m_Game.Start());
    }
};

TEST_P(RoundStartTypingTest, TheRoundStartsWithAnEmptyWordArea)
{
    const CRoundStartCase& c = GetParam();
    PlayModeFromLevel(c.mode, c.level);
    if (c.tipsOn) {
        ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_GAMEPLAY; }, 5000));
        ASSERT_TRUE(m_Player.CloseTipsIfUp());
    }
    const int level = c.level + (c.afterPanel ? 1 : 0);
    if (c.afterPanel) {
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
        ASSERT_TRUE(EndLevelByDebugKey());
        ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 30000));
        m_Game.RunFor(1000);  // the panel read, as it takes no key at first
        m_Player.PressKey('A');  // the key that takes the panel away
    }
    ASSERT_TRUE(m_Game.RunUntil([level] { return Step() == PLAYSTEP_PLAYING && g_nLevel == level; }, 10000));
    ASSERT_FALSE(CScriptedPlayer::IsRowInPlace()) << "typed before the row is dealt";
    char letters[CLetterGrid::kMaxSlots + 1] = {};
    g_LetterGrid.GetLetters(letters, sizeof letters);
    for (int i = 0; i < 3 && letters[i]; ++i)
        m_Player.PressKey(static_cast<unsigned char>(letters[i]));
    ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0) << "nothing typed before the row glues onto its first word";
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    EXPECT_TRUE(m_Game.RunUntil([] { return g_WordArea.GetWordsAccepted() == 1; }, 2000)) << "its words play";
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, RoundStartTypingTest,
    testing::Values(CRoundStartCase{"FirstLevelAfterItsTip", GM_MAIN, 1, false, true},
                    CRoundStartCase{"NextMainLevel", GM_MAIN, 1, true, false},
                    CRoundStartCase{"DuelLevel", GM_MAIN, 3, false, false},
                    CRoundStartCase{"NextRacingRound", GM_RACING, 1, true, false}),
    [](const testing::TestParamInfo<CRoundStartCase>& info) { return std::string(info.param.name); });

TEST_F(PlayFlowTest, ADamagedSavedGameReturnsToTheTitle)
{
    std::vector<BYTE> damaged(1000, 0xFF);
    CPlayState::SetResumeData(damaged.data(), damaged.size());
    NewGame(GM_MAIN, 1, true);
    CPlayState::SetResumeData(nullptr, 0);
    EXPECT_FALSE(g_bResumeSavedGame);
    m_Game.RunFor(100);
    EXPECT_NE(g_StateMgr.GetCurrentState()->GetId(), STATE_PLAY) << "back to the title, with its message";
}

TEST_F(PlayFlowTest, TheEndConfirmationLeadsToTheGameOverPanelAndTheScoreBox)
{
    ASSERT_TRUE(PlayAndEndGame());
    EXPECT_FALSE(g_bPlaying);
    ASSERT_TRUE(m_Game.RunUntil([] { return g_StateMgr.GetCurrentState()->GetId() == STATE_SCORENAME; }, 5000));
    EXPECT_NE(dynamic_cast<CPlayState*>(g_StateMgr.GetPausedState()), nullptr) << "over the play screen";
}

TEST_F(PlayFlowTest, DebugKeysWorkOnlyWhenSwitchedOn)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    m_Player.PressKey(VK_RIGHT);
    EXPECT_EQ(g_nLevel, 1) << "no debug keys without the typed code";
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    ASSERT_TRUE(g_bDebugKeys);
    m_Player.PressKey(VK_RIGHT);
    EXPECT_EQ(g_nLevel, 2);
    EXPECT_EQ(Step(), PLAYSTEP_START_LEVEL) << "the level starts again";
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    g_nTurns = 3;
    m_Player.PressKey(VK_DOWN);
    m_Player.PressKey(VK_DOWN);
    m_Player.PressKey(VK_DOWN);
    EXPECT_EQ(g_nTurns, 1) << "never below 1";
    int pieces = g_PuzzleView.GetGrid().CountState(PIECE_PLAYER);
    m_Player.PressKey(0x71);  // F2: a piece for the player
    m_Game.Frame();
    EXPECT_EQ(g_PuzzleView.GetGrid().CountState(PIECE_PLAYER), pieces + 1);
    m_Player.PressKey(VK_UP);
    EXPECT_EQ(Step(), PLAYSTEP_ROUND_OVER);
    Command(CMD_PLAY_STEP, PLAYSTEP_ROUND_OVER);
    EXPECT_EQ(Step(), PLAYSTEP_ROUND_OVER) << "a level ends once";
}

TEST_F(PlayFlowTest, AnArmedStepStartsAtAnyKeyButEscapeAndNothingElseHappens)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    Command(CMD_PLAY_DEBUG_KEYS, 0);
    m_Player.PressKey(VK_UP);
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 20000));
    int letters = g_WordArea.GetLetterCount();
    m_Player.PressKey(VK_ESCAPE);
    // Esc does not continue: it opens the menu box, and Esc again resumes.
    auto current = [] { return g_StateMgr.GetCurrentState() ? g_StateMgr.GetCurrentState()->GetId() : -1; };
    ASSERT_TRUE(m_Game.RunUntil([&] { return current() == STATE_MENU; }, 1000));
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(m_Game.RunUntil([&] { return current() == STATE_PLAY; }, 3000));
    EXPECT_EQ(Step(), PLAYSTEP_LEVEL_END) << "Esc does not continue";
    m_Game.RunFor(1000);  // past the panel's first second, which takes no key
    m_Player.PressKey('A');
    EXPECT_EQ(Step(), PLAYSTEP_NEXT_LEVEL);
    EXPECT_EQ(g_WordArea.GetLetterCount(), letters) << "the key only continued";
    EXPECT_EQ(Play()->GetClickStep(), 0);
}
}  // namespace

namespace {
TEST_F(PlayFlowTest, CtrlSConfirmedSavesTheGameAndLeavesForTheTitle)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    m_Player.PlayOneWord(false);
    DeleteSavedGame();
    g_BoxParams.m_bFade = false;
    Command(CMD_ACCEL_SAVE, 0);
    ASSERT_EQ(g_StateMgr.GetCurrentState()->GetId(), STATE_MESSAGEBOX) << "the save is asked first";
    m_Player.PressKey('N');
    m_Game.RunFor(100);
    EXPECT_FALSE(SavedGameExists()) << "No keeps playing";
    EXPECT_EQ(Step(), PLAYSTEP_PLAYING);

    Command(CMD_ACCEL_SAVE, 0);
    m_Player.PressKey('Y');
    m_Game.RunFor(200);
    g_BoxParams.m_bFade = true;
    EXPECT_TRUE(SavedGameExistsForMode(GM_MAIN));
    EXPECT_EQ(g_StateMgr.GetCurrentState()->GetId(), STATE_TITLE);
}
}  // namespace
