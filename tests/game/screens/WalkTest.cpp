// A walk through every screen and box of the game as a player meets them:
// it fails with the names of any archive item, folder, image set, sound,
// animation or text key that a lookup on the way did not find.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "game/play/LetterGrid.h"
#include "game/play/PlayCommands.h"
#include "game/play/PlayGlobals.h"
#include "game/play/PopupHints.h"
#include "game/shell/SpriteQueries.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/GamePlayState.h"
#include "game/screens/LegalAgreeState.h"
#include "game/screens/LevelState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/NoNetState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/RacingNameState.h"
#include "game/screens/ScoresLayout.h"
#include "game/screens/BoxCommands.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/Options.h"
#include "game/shell/WriteFailureNotice.h"
#include "tests/game/screens/WalkGame.h"

namespace {
using WalkTest = WalkGame;

// The tips box carries the id STATE_GAMEPLAY, while the play screen under it is STATE_PLAY, so
// this is true while a tip is up and false during play itself.
bool TipsUp()
{
    return CHeadlessGame::CurrentStateId() == STATE_GAMEPLAY;
}

// A true result says only that the message was queued. The command is handled later, when the
// game's loop takes it, so a box opened this way is not yet up on return, unlike one opened
// through a direct Show call.
bool PostCommand(DWORD command, LPARAM lParam)
{
    return PostMessageA(g_hMainWnd, WM_COMMAND, command, lParam) != 0;
}
}  // namespace

// The order matters: what needs a running level comes first, then the boxes that open over the
// title, then a sweep over the ids not yet seen. Steps that the rest depends on are ASSERTs, while
// the misses are gathered and compared once at the end, so that one missing name does not cut the
// walk short.
TEST_F(WalkTest, EveryScreenAndBoxFindsEveryNameItLooksUp)
{
    // The sweep at the end skips every id in this set. These six are entered at once; the others
    // are added after their own part of the walk.
    std::set<int> visited = {STATE_LOGO, STATE_LOGO2, STATE_LOADING, STATE_TITLE, STATE_SELECT, STATE_PLAY};

    Walking("main game: its first tip");
    // The tip has to be up before CloseBoxes runs. Closing sooner would find nothing to close, and
    // the tip would then open over the steps that follow.
    ASSERT_TRUE(m_Game.RunUntil(TipsUp, 10000));
    CloseBoxes();
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 5000));
    Walking("main game");
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    m_Game.RunFor(1500);
    VisitBox("menu", STATE_MENU, [] { return PostCommand(CMD_PLAY_MENU, 0); });
    VisitBox("options", STATE_OPTIONS, [] { return ShowOptions(true); });
    VisitBox("dictionary word", STATE_DICTIONARY, [] { return ShowDictionary(true); });
    VisitBox("tips from help", STATE_GAMEPLAY, [] { return PostCommand(CMD_HELP, 0); });
    VisitBox("end confirmation", STATE_MESSAGEBOX, [] { return PostCommand(CMD_ACCEL_CTRL_E, 0); });
    VisitBox("quit confirmation", STATE_MESSAGEBOX, [] { return PostCommand(CMD_EXIT, 0); });
    visited.insert({STATE_MENU, STATE_OPTIONS, STATE_DICTIONARY, STATE_GAMEPLAY, STATE_MESSAGEBOX});

    Walking("level-end panel");
    Command(CMD_PLAY_NEXT_LEVEL, 0);
    // Play() is tested before use because it may be null while another state is current. A click
    // step other than 0 shows that the panel is ready for the click sent below.
    ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() != 0; }, 20000));
    m_Game.RunFor(1500);
    Shot("level-end");
    m_Player.Click(400, 300);
    Walking("main game: level 2 and its tip");
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));

    Walking("game-over panel and score name");
    ASSERT_TRUE(PlayAndEndGame());
    // The typed name must reach the name box, so the walk waits for that state before it sends any
    // key.
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_SCORENAME; }, 5000));
    m_Game.RunFor(700);
    Shot("scorename");
    m_Player.TypeText("Walker");
    m_Player.PressKey(VK_RETURN);
    visited.insert(STATE_SCORENAME);
    Walking("scores");
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_SCORES; }, 30000));
    CloseBoxes();
    for (int mode : {GM_MAIN, GM_RACING}) {
        // The mode is set before the state change, so that the scores screen starts with it
        // already in place. Every table is then opened once for each of the two modes.
        g_nGameMode = mode;
        Command(CMD_SET_STATE, STATE_SCORES);
        // This counts through the tab ids, so they have to stay consecutive from the local table
        // to the global racing one.
        for (int tab = SCORES_TAB_LOCAL; tab <= SCORES_TAB_GLOBAL_RACING; ++tab) {
            Walking("scores, table " + std::to_string(tab) + (mode == GM_RACING ? " after a race" : ""));
            const SScoresTabRect& r = GetScoresTabRect(tab);
            // The click goes to the middle of the tab's own rectangle, so it follows the layout: a
            // tab at x = 100 with a width of 60 is clicked at x = 130.
            m_Player.Click(r.x + r.w / 2, r.y + r.h / 2);
            m_Game.RunFor(400);
            Shot("scores-" + std::to_string(mode) + "-" + std::to_string(tab));
        }
    }
    visited.insert(STATE_SCORES);

    Walking("word duel");
    // The game is asked for as GM_MAIN, yet the mode reads GM_WORDDUEL once play has begun: with 3
    // as the second argument the main game turns into a duel.
    StartGame(GM_MAIN, 3);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL);
    m_Game.RunFor(1500);
    Shot("duel");
    VisitBox("menu in a duel", STATE_MENU, [] { return PostCommand(CMD_PLAY_MENU, 0); });

    Walking("race");
    // The name is in place before the race starts. Passing it through "%s" keeps it from being
    // read as a format, and the size keeps it inside the buffer.
    std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "#vimbo");
    StartGame(GM_RACING, 1);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    m_Game.RunFor(1500);
    Shot("racing");
    VisitBox("menu in a race", STATE_MENU, [] { return PostCommand(CMD_PLAY_MENU, 0); });

    // The boxes from here on open over the title, not over a level in play.
    Command(CMD_SET_STATE, STATE_TITLE);
    m_Game.RunFor(600);
    for (int mode : {GM_MAIN, GM_WORDDUEL, GM_RACING}) {
        // No game is started here; the mode is set by hand and the tip number goes back to 1, so
        // each mode's tips open from the same place.
        g_nGameMode = mode;
        SetCurrentGamePlayTip(1);
        VisitBox("tips of mode " + std::to_string(mode), STATE_GAMEPLAY, [] { return ShowGamePlayTips(true); });
    }
    // The loop leaves the racing mode behind, which the boxes below should not open under.
    g_nGameMode = GM_NONE;
    VisitBox("claim ticket", STATE_CLAIMTICKET, [] { return ShowClaimTicket(true); });
    VisitBox("e-mail", STATE_EMAILCAPTURE, [] { return ShowEmailCapture(true); });
    VisitBox("connection check", STATE_NETCHECK, [] { return ShowNetCheck(true); });
    VisitBox("no connection", STATE_NONET, [] { return ShowNoNet(true); });
    VisitBox("no server", STATE_NOCOMM, [] { return OpenSmallBox(STATE_NOCOMM, true); });
    VisitBox("racing name", STATE_RACINGNAME, [] { return ShowRacingName(true); });
    // Both agreements share one state id and differ in the first argument, so each needs a visit
    // of its own.
    VisitBox("agreement to share", STATE_LEGALAGREE, [] { return ShowLegalAgree(0, true); });
    VisitBox("agreement to claim", STATE_LEGALAGREE, [] { return ShowLegalAgree(1, true); });
    VisitBox("start level", STATE_LEVEL, [] { return ShowLevel(true); });
    VisitBox("message box", STATE_MESSAGEBOX, [] { return ShowOkBox("ERROR_LOADGAME", true, BOX_CONTEXT_NOTICE); });
    VisitBox("about", STATE_MESSAGEBOX, [] { return PostCommand(CMD_ABOUT, 0); });
    VisitBox("write failure in a long folder", STATE_MESSAGEBOX, [] {
        ReportFailedWrite("/home/a-player-with-a-rather-long-name/.local/share/tavelore-for-the-whole-family/"
                          "Tavelore.ini");
        // Either this call or the next frame may bring the box up, so the opener returns true
        // regardless and leaves it to the visit to find the box.
        ShowFailedWriteNoticeWhenDue();  // or at the end of the next frame
        return true;
    });
    ResetFailedWriteNotice();
    Walking("mode select");
    Command(CMD_SET_STATE, STATE_SELECT);
    m_Game.RunFor(1000);
    // The same command opened the tips during play; on this screen it opens a message box instead.
    VisitBox("mode select help", STATE_MESSAGEBOX, [] { return PostCommand(CMD_HELP, 0); });
    Command(CMD_SET_STATE, STATE_TITLE);
    m_Game.RunFor(600);
    visited.insert({STATE_CLAIMTICKET, STATE_EMAILCAPTURE, STATE_NETCHECK, STATE_NONET, STATE_NOCOMM,
                    STATE_RACINGNAME, STATE_LEGALAGREE, STATE_LEVEL});

    // Whatever else the game has a class for, as it lands: each box over
    // the title, each screen in its place.
    for (int id = 1; id <= 40; ++id) {
        if (visited.count(id) || !g_StateMgr.HasStateMaker(id))
            continue;
        const std::string name = GetStateNameById(id);
        // A box needs a screen beneath it and opens over the title. A screen replaces the title,
        // so the title is set again afterwards for the next id.
        if (IsBoxState(id)) {
            VisitBox(name, id, [id] { return OpenSmallBox(id, true); }, true);
        } else {
            Walking(name);
            Command(CMD_SET_STATE, id);
            m_Game.RunFor(1500);
            Shot(name);
            CloseBoxes();
            Command(CMD_SET_STATE, STATE_TITLE);
        }
    }
    EXPECT_EQ(Misses(), "") << "names the game looked up and did not find, by the place of the walk";
}

// The play screen where it was crowded, as a player meets it: the hints of
// a fixed place beside what they name, a missing file's box, a duel's row
// grown by two "+" tiles with its free-word hint, and a lost duel's panel.
TEST_F(WalkTest, ThePlayScreenKeepsEveryPartInsideItsFrame)
{
    ASSERT_TRUE(m_Game.RunUntil(TipsUp, 10000));
    CloseBoxes();
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 5000));
    Walking("hints beside what they name");
    for (int frame : {2, 3, 4}) {
        // The place is looked up by the same frame number that picks the hint's picture, so the
        // two stay matched.
        const SHintPlace at = GetStaticHintPlace(frame);
        ASSERT_TRUE(CreatePopupHint(SPRITE_STATIC_HINT, frame, at.x, at.y, 0));
    }
    m_Game.RunFor(1200);
    Shot("hints");
    // The hints are taken away before the next box, or they would stand in its picture too.
    RemoveSpritesById(SPRITE_STATIC_HINT, true);
    VisitBox("missing file", STATE_MESSAGEBOX,
             [] { return ShowOkBox("ZUS_CREATE_PHOTONOTFOUND", true, BOX_CONTEXT_NOTICE); });

    Walking("a duel's long row");
    StartGame(GM_MAIN, 3);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    // This is an ASSERT, unlike the same check in the walk above, because the tiles and the lost
    // panel below make sense only in a duel.
    ASSERT_EQ(g_nGameMode, GM_WORDDUEL);
    for (char letter : {'E', 'S'})
        ASSERT_NE(g_LetterGrid.AddTile(letter, 0), nullptr);
    g_nFreeWords = 1;  // the free-word hint shows while a free word is held
    const SHintPlace freeWord = GetStaticHintPlace(7);
    ASSERT_TRUE(CreatePopupHint(SPRITE_STATIC_HINT, 7, freeWord.x, freeWord.y, 0));
    m_Game.RunFor(1500);
    Shot("duel-long-row");
    RemoveSpritesById(SPRITE_STATIC_HINT, true);

    Walking("a lost duel's panel");
    // The loss is set before the round-over step is commanded, so the panel that the step brings
    // up is the loser's, without a duel being played to its end.
    g_bDuelLost = true;
    Command(CMD_PLAY_STEP, PLAYSTEP_ROUND_OVER);
    ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() != 0; }, 20000));
    m_Game.RunFor(1500);
    Shot("duel-lost");
    EXPECT_EQ(Misses(), "") << "names the game looked up and did not find, by the place of the walk";
}
