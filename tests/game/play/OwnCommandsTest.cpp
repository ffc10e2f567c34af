// What the play screen posts to itself in the frame a box opens over it or a
// save is asked for: the full meter's piece, the duel's and the race's end,
// a new player's tip step at a level's start. Each opener a player has (Esc,
// Help, Ctrl+S, the menu's save, Save & Quit, the dictionary word), its
// clicks quick as the window system delivers them, meets each of them, and
// the game goes on as if no box had come: the piece is given (in the saved
// game too), the level ends, the level starts, the word being built stays
// as it was. And input the player makes while a box fades out (its button
// clicked again, a letter typed) is the box's: none of it reaches the game
// once the box has gone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/Meter.h"
#include "game/play/Opponent.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/screens/MenuState.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/Input.h"
#include "platform/win32/Window.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"

namespace {
enum class EOpener { Escape, Help, CtrlS, MenuSave, SaveAndQuit, Dictionary };
enum class ESituation { MeterTopsUp, DuelLastPiece, RaceLastPiece, TipStepDue, InputInTheFades };

struct COwnCommandCase {
    EOpener opener;
    ESituation situation;
};

int PlayerPieces() { return g_PuzzleView.GetGrid().CountState(PIECE_PLAYER); }

class OwnCommandsTest : public QuitLoadBoxesFixture, public testing::WithParamInterface<COwnCommandCase> {
protected:
    void SetUp() override
    {
        const ESituation situation = GetParam().situation;
        const bool halfBuiltWord = situation == ESituation::MeterTopsUp || situation == ESituation::InputInTheFades;
        m_bStartInSetUp = halfBuiltWord;
        m_bClickInOnePump = true;
        QuitLoadBoxesFixture::SetUp();
        if (situation == ESituation::TipStepDue) {
            // A new player's first level, its tip step armed and not yet due.
            m_Game.KeepTipsOn();
            ASSERT_TRUE(m_Game.Start());
            DeleteSavedGame();
            ASSERT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_START_LEVEL && Play()->HasDelayedStep(); },
                                        2000));
            return;
        }
        if (!m_bStartInSetUp) {
            ASSERT_TRUE(m_Game.Start());
            if (situation == ESituation::RaceLastPiece) {
                std::strcpy(g_szRacingName, "#vimbo");
                NewGame(GM_RACING, 1);
            } else {
                NewGame(GM_MAIN, 3);
            }
        }
        DeleteSavedGame();
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
        ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 8000));
        if (halfBuiltWord) {
            // A word half built: two letters of the row, typed.
            char letters[CLetterGrid::kMaxSlots + 1] = {};
            g_LetterGrid.GetLetters(letters, sizeof letters);
            m_Player.PressKey(letters[0]);
            m_Player.PressKey(letters[1]);
            ASSERT_EQ(WordBeingBuilt().size(), 2u);
        }
        if (situation == ESituation::InputInTheFades)
            MakeInputInEachFade();
    }
    void TearDown() override
    {
        DDrawSetPresentHookForTests({});
        QuitLoadBoxesFixture::TearDown();
    }

    // At the first step of each box's fade-out, the player clicks again where
    // the pointer is (a double click's second click) and types a free
    // letter of the row, as the window system then holds them for the game.
    void MakeInputInEachFade()
    {
        DDrawSetPresentHookForTests([this](const IDirectDrawSurface3&) {
            const bool boxClosing = !g_StateMgr.GetCurrentState() && g_StateMgr.GetPausedState();
            if (!boxClosing) {
                m_bInputInThisFade = false;
                return;
            }
            if (m_bInputInThisFade)
                return;
            m_bInputInThisFade = true;
            ++m_nFadesWithInput;
            POINT pointer{};
            GetCursorPos(&pointer);
            ScreenToClient(m_Game.Window(), &pointer);
            m_Player.QueueClick(pointer.x, pointer.y);
            for (int i = 0; i < g_LetterGrid.GetCount(); ++i)
                if (const CLetterTile* tile = g_LetterGrid.GetTile(i); !tile->m_nInWord) {
                    m_Player.QueueKey(SDLK_a + static_cast<int>(tile->m_nLetter) - 'A');
                    break;
                }
        });
    }
    bool m_bInputInThisFade = false;
    int m_nFadesWithInput = 0;

    // The play screen's next frame posts the situation's command.
    static void Arrange()
    {
        switch (GetParam().situation) {
        case ESituation::MeterTopsUp:
            g_PieceMeter.SetValue(g_PieceMeter.GetMax());
            g_PieceMeter.Draw(false);
            break;
        case ESituation::DuelLastPiece:
        case ESituation::RaceLastPiece:
            while (g_PuzzleView.GetPercent(PIECE_PLAYER) < 100 && g_PuzzleView.GivePiece(PIECE_PLAYER)) {
            }
            if (g_nGameMode == GM_RACING)
                g_OpponentMgr.CompletePictures();
            break;
        case ESituation::TipStepDue:
            g_pPlayState->SetPlayStepDelayed(PLAYSTEP_TIP, 0);
            break;
        case ESituation::InputInTheFades:
            break;
        }
    }

    void Press(int key)
    {
        m_Player.PressKey(key);
        m_Game.RunFor(300);
    }

    // The opener lands in the frame the play screen posts; its box is then
    // answered as a player would. Arrange runs just before the frame in which
    // the play screen runs again.
    void Open()
    {
        switch (GetParam().opener) {
        case EOpener::Escape:
            Arrange();
            Press(VK_ESCAPE);
            ASSERT_EQ(StateId(), STATE_MENU);
            Press(VK_ESCAPE);
            break;
        case EOpener::Help:
            // The help button's command, as its click sends it.
            Arrange();
            Command(CMD_HELP, 0);
            ASSERT_TRUE(m_Player.CloseTipsIfUp()) << StateId() << " step " << Step();
            break;
        case EOpener::CtrlS:
            Arrange();
            Command(CMD_ACCEL_SAVE, 0);
            ASSERT_NE(StateId(), STATE_PLAY);
            Press(VK_ESCAPE);
            break;
        case EOpener::MenuSave:
            Press(VK_ESCAPE);
            // A race's menu has no save.
            if (FindBoxButton(MENU_CMD_SAVE)) {
                ASSERT_TRUE(ClickBoxButton(MENU_CMD_SAVE));
            }
            Arrange();
            Press(StateId() == STATE_MESSAGEBOX && g_nGameMode != GM_RACING ? 'Y' : VK_ESCAPE);
            break;
        case EOpener::SaveAndQuit:
            ASSERT_TRUE(ClickQuit());
            Arrange();
            if (StateId() == STATE_QUIT)
                ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
            else
                Press(VK_ESCAPE);  // a race cannot be saved: its end is not confirmed
            break;
        case EOpener::Dictionary:
            Press(VK_ESCAPE);
            Arrange();
            ASSERT_TRUE(ClickBoxButton(MENU_CMD_SUBMIT_WORD));
            ASSERT_EQ(StateId(), STATE_DICTIONARY);
            Press(VK_ESCAPE);
            break;
        }
    }

    // Any box still up (a save refused because the level has ended) is
    // closed; a saved game is resumed from the title as a player does.
    void ComeBackToPlay(int savedMode)
    {
        for (int i = 0; i < 5 && StateId() != STATE_PLAY && StateId() != STATE_TITLE; ++i)
            Press(VK_ESCAPE);
        if (StateId() == STATE_TITLE) {
            ASSERT_TRUE(SavedGameExistsForMode(savedMode));
            Command(CMD_LOAD_GAME, savedMode);
            m_Game.RunFor(1000);
        }
        ASSERT_EQ(StateId(), STATE_PLAY);
    }
};

TEST_P(OwnCommandsTest, WhatThePlayScreenPostedInTheOpenersFrameStillHappens)
{
    const int piecesBefore = PlayerPieces();
    const int mode = g_nGameMode;
    const std::string word = WordBeingBuilt();
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(ComeBackToPlay(mode));
    if (GetParam().situation == ESituation::MeterTopsUp) {
        EXPECT_EQ(WordBeingBuilt(), word) << "the box's clicks took no letter";
        m_Game.RunFor(1000);
        EXPECT_EQ(PlayerPieces(), piecesBefore + 1) << "the full meter gives its piece, once";
        EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
        EXPECT_EQ(WordBeingBuilt(), word);
    } else if (GetParam().situation == ESituation::InputInTheFades) {
        EXPECT_GT(m_nFadesWithInput, 0) << "a box faded out";
        EXPECT_EQ(WordBeingBuilt(), word) << "the input made while a box faded out took no letter";
        m_Game.RunFor(1000);
        EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
        EXPECT_EQ(WordBeingBuilt(), word);
    } else if (GetParam().situation == ESituation::TipStepDue) {
        EXPECT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 5000)) << "the level starts; step " << Step();
        EXPECT_TRUE(m_Player.PlayOneWord(true) && m_Game.RunUntil([] { return g_WordArea.GetWordsAccepted() == 1; },
                                                                   2000))
            << "and is played";
    } else {
        EXPECT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 20000))
            << "the level ends; step " << Step();
    }
}

std::string CaseName(const testing::TestParamInfo<COwnCommandCase>& info)
{
    static const char* const kOpeners[] = {"Escape", "Help", "CtrlS", "MenuSave", "SaveAndQuit", "Dictionary"};
    static const char* const kSituations[] = {"MeterTopsUp", "DuelLastPiece", "RaceLastPiece", "TipStepDue",
                                              "InputInTheFades"};
    return std::string(kOpeners[static_cast<int>(info.param.opener)]) +
           kSituations[static_cast<int>(info.param.situation)];
}

std::vector<COwnCommandCase> AllCases()
{
    std::vector<COwnCommandCase> cases;
    for (EOpener opener : {EOpener::Escape, EOpener::Help, EOpener::CtrlS, EOpener::MenuSave, EOpener::SaveAndQuit,
                           EOpener::Dictionary})
        for (ESituation situation : {ESituation::MeterTopsUp, ESituation::DuelLastPiece, ESituation::RaceLastPiece,
                                     ESituation::TipStepDue, ESituation::InputInTheFades})
            cases.push_back({opener, situation});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OpenersBySituations, OwnCommandsTest, testing::ValuesIn(AllCases()), CaseName);

// Each answer to the play screen's own requests reaches it though a box has
// come over it before the answer: the tip it asked for and could not get
// lets the level go on, the end confirmation ends the game, the save
// confirmation saves it; a box-closed answer of the game manager's own goes
// on to the manager, and play goes on.
enum class EAnswer { TipRefused, EndConfirmed, SaveConfirmed, ManagersNotice };

class AnswerUnderABoxTest : public QuitLoadBoxesFixture, public testing::WithParamInterface<EAnswer> {
protected:
    void SetUp() override
    {
        m_Game.KeepTipsOn();
        QuitLoadBoxesFixture::SetUp();
        DeleteSavedGame();
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
    }
    static void Answer(DWORD command, LPARAM lParam, int pressed)
    {
        g_BoxParams.m_nPressedButton = pressed;
        PostMessageA(g_hMainWnd, WM_COMMAND, command, lParam);
    }
};

TEST_P(AnswerUnderABoxTest, ReachesThePlayScreen)
{
    // The request made, and a notice box up before its answer is read.
    switch (GetParam()) {
    case EAnswer::TipRefused:
        g_nTipNumber = g_nHighestTip = 2;
        Play()->SetPlayStep(PLAYSTEP_TIP);
        break;
    case EAnswer::EndConfirmed: Answer(CMD_BOX_CLOSED, BOX_CONTEXT_END_CONFIRM, CMD_BOX_YES); break;
    case EAnswer::SaveConfirmed: Answer(CMD_BOX_CLOSED, BOX_CONTEXT_SAVE_CONFIRM, CMD_BOX_YES); break;
    case EAnswer::ManagersNotice: Answer(CMD_BOX_CLOSED, BOX_CONTEXT_NOTICE, CMD_BOX_OK); break;
    }
    ASSERT_TRUE(ShowOkBox("CANTSAVERIGHTNOW", true, BOX_CONTEXT_NOTICE));
    m_Game.RunFor(300);
    for (int i = 0; i < 3 && StateId() != STATE_PLAY && StateId() != STATE_TITLE; ++i) {
        m_Player.PressKey(VK_ESCAPE);
        m_Game.RunFor(300);
    }
    switch (GetParam()) {
    case EAnswer::TipRefused:
    case EAnswer::ManagersNotice:
        EXPECT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_PLAYING; }, 2000)) << "step " << Step();
        EXPECT_TRUE(m_Player.PlayOneWord(false) &&
                    m_Game.RunUntil([] { return g_WordArea.GetWordsAccepted() == 1; }, 2000))
            << "play goes on";
        break;
    case EAnswer::EndConfirmed:
        EXPECT_TRUE(m_Game.RunUntil([] { return Step() == PLAYSTEP_GAME_OVER; }, 2000)) << "step " << Step();
        break;
    case EAnswer::SaveConfirmed:
        EXPECT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_TITLE; }, 3000)) << "state " << StateId();
        EXPECT_TRUE(SavedGameExistsForMode(GM_MAIN));
        break;
    }
}

std::string AnswerName(const testing::TestParamInfo<EAnswer>& info)
{
    static const char* const kNames[] = {"TipRefused", "EndConfirmed", "SaveConfirmed", "ManagersNotice"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Answers, AnswerUnderABoxTest,
                         testing::Values(EAnswer::TipRefused, EAnswer::EndConfirmed, EAnswer::SaveConfirmed,
                                         EAnswer::ManagersNotice),
                         AnswerName);
}  // namespace
