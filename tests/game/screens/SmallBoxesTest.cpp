// The nine small boxes over a plain screen with the real engine, headless:
// each opened through its Show function (or the factory), fed keys, typed
// text, pastes and button commands, and checked for the command it posts
// after closing and the settings it leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/play/WordLists.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/GamePlayState.h"
#include "game/screens/LegalAgreeState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/NoCommState.h"
#include "game/screens/NoNetState.h"
#include "game/screens/RacingNameState.h"
#include "game/screens/SmallBoxes.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Options.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/net/NetSettings.h"
#include "platform/win32/Messages.h"
#include "tests/game/shell/BoxScreenFixture.h"
#include "tests/libs/net/NetTestUtil.h"
#include "tests/support/GameTestServer.h"

namespace {

using CPosted = CPostedCommand;

// Drives the small message boxes without a window: it builds stand-alone image sets, opens a box
// over the title state, feeds it characters, keys and commands, and compares the commands it posts
// with the expected ones. Posted commands pile up until TakeCommands drains them, so a test reads
// them after each step it wants to judge alone. The boxes write their answers into global
// settings, which the fixture saves and puts back. Keys and commands are two separate stages:
// Enter only posts a command, and the box acts when a test hands that command over through Answer.
class SmallBoxesTest : public BoxScreenFixture {
protected:
    void SetUp() override
    {
        BoxScreenFixture::SetUp();
        // Boxes here open and close without fading; the one test of fading turns it on again for
        // itself before it opens its box.
        g_BoxParams.m_bFade = false;
        // The same ten frame numbers are looked up in the real archive by SmallBoxArtTest, so a
        // box given a new frame number needs it in both lists.
        MakeSet("GAME_MESSAGEBOXES", {7, 9, 10, 12, 13, 25, 27, 30, 33, 34}, 480, 320, [](int) { return 0x20A040u; });
        // Each button set has four frames of different greys: frame 3, for example, is filled with
        // 0x303030.
        for (const char* name : {"GAME_BUTTONS_OK", "GAME_BUTTONS_CANCEL", "GAME_BUTTONS_YES", "GAME_BUTTONS_NO",
                                 "GAME_BUTTONS_DLGSUBMIT", "GAME_BUTTONS_DLGNOTHANKS", "GAME_BUTTONS_AGREE",
                                 "GAME_BUTTONS_TIPSRESUME", "GAME_BUTTONS_TIPSNEXT", "GAME_BUTTONS_TIPSDISABLE"})
            MakeSet(name, {1, 2, 3, 4}, 100, 30, [](int f) { return 0x101010u * f; });
        MakeSet("GAME_CHECKBOXES", {1, 2, 3, 4}, 22, 22, [](int f) { return 0x202020u * f; });
        // Five pictures here and one for the word duel agree with the tip counts the tests below
        // walk through.
        MakeSet("GAME_TIPS_TAVELORE", {1, 2, 3, 4, 5}, 480, 300, [](int f) { return 0x300000u * f; });
        MakeSet("GAME_TIPS_WORDDUEL", {1}, 480, 300, [](int) { return 0x003000u; });
        RegisterSmallBoxStates();
        // The values are matched to the struct's fields by position. Five of them are bools, so
        // two swapped entries would still compile and put the wrong settings back.
        m_Saved = {g_bAlwaysConnected, g_bDisableWorldRecords, g_bNeverDoGameHints, g_bSkipShareAgree,
                   g_bSkipClaimAgree, g_nGameMode};
        g_nGameTime = 5000;
    }
    // These settings are globals that outlive the test object, so a box ticked in one test would
    // otherwise change how boxes behave in the next one run in this process.
    void TearDown() override
    {
        g_bAlwaysConnected = m_Saved.m_bAlwaysConnected;
        g_bDisableWorldRecords = m_Saved.m_bDisableWorldRecords;
        g_bNeverDoGameHints = m_Saved.m_bNeverDoGameHints;
        g_bSkipShareAgree = m_Saved.m_bSkipShareAgree;
        g_bSkipClaimAgree = m_Saved.m_bSkipClaimAgree;
        g_nGameMode = m_Saved.m_nGameMode;
        BoxScreenFixture::TearDown();
    }

    // Gives null when the state on top is not a Box. The helpers below use the result unchecked,
    // so a test must have a box open, of the right class, before it calls them.
    template <class Box = CMessageBoxState>
    static Box* Current()
    {
        return dynamic_cast<Box*>(g_StateMgr.GetCurrentState());
    }
    // Gives 0 when there is no state at all, so it can be compared at any moment, also after the
    // box has closed.
    static int CurrentId() { return g_StateMgr.GetCurrentState() ? g_StateMgr.GetCurrentState()->GetId() : 0; }
    // Hands a command straight to the box, as a pressed button's would arrive. True means the box
    // handled it, not that it accepted the input: a refused e-mail address also gives true and
    // leaves the box open. After a command that closes the box, Current() no longer finds it.
    static bool Answer(int command) { return Current()->OnCommand(0, command, 0); }
    // A '\b' in the text acts as the backspace key, so one string can type and correct. The cast
    // keeps a character above 0x7F from being widened to a negative number.
    static void Type(const std::string& text)
    {
        for (char c : text)
            Current()->OnChar(static_cast<unsigned char>(c), 0);
    }
    // Returns what is in the command queue after the key and empties it, so the next Key call is
    // judged on its own. The key's command is only posted, not carried out.
    static std::vector<CPosted> Key(WPARAM key)
    {
        Current()->OnKeyDown(key, 0);
        return TakeCommands();
    }
    template <class Box>
    static std::string FieldText(int index = 0)
    {
        return Current<Box>()->GetField(index).GetText();
    }

    struct {
        bool m_bAlwaysConnected, m_bDisableWorldRecords, m_bNeverDoGameHints, m_bSkipShareAgree, m_bSkipClaimAgree;
        int m_nGameMode;
    } m_Saved{};
};

TEST_F(SmallBoxesTest, TheFactoryMakesEveryBoxByItsId)
{
    for (int id : {STATE_CLAIMTICKET, STATE_DICTIONARY, STATE_EMAILCAPTURE, STATE_GAMEPLAY, STATE_NETCHECK,
                   STATE_NONET, STATE_NOCOMM, STATE_RACINGNAME, STATE_LEGALAGREE}) {
        // The tips box chooses its tips by the game mode, and GM_NONE has none, so a mode with
        // tips is set before each opening.
        g_nGameMode = GM_MAIN;
        ASSERT_TRUE(OpenSmallBox(id, true)) << id;
        EXPECT_EQ(CurrentId(), id);
        // Only one small box may be open at a time, and that holds for a second STATE_NOCOMM over
        // the first too. The single PopState that follows must land on the title, which shows that
        // the refused box left nothing on the stack.
        EXPECT_FALSE(OpenSmallBox(STATE_NOCOMM, true)) << "a second box over " << id;
        g_StateMgr.PopState();
        EXPECT_EQ(CurrentId(), STATE_TITLE);
    }
}

// The connection check is not in this table; its own test presses Esc and finds the box still
// open. The tips and STATE_NOCOMM boxes answer both keys with the same command.
TEST_F(SmallBoxesTest, EnterAndEscPostTheBoxCommandsWithItsContext)
{
    const struct {
        int m_nState;
        int m_nEnter, m_nEscape;
    } cases[] = {
        {STATE_CLAIMTICKET, CMD_BOX_SUBMIT, CMD_BOX_CANCEL}, {STATE_DICTIONARY, CMD_BOX_OK, CMD_BOX_CANCEL},
        {STATE_EMAILCAPTURE, CMD_BOX_SUBMIT, CMD_BOX_NO_THANKS}, {STATE_GAMEPLAY, CMD_BOX_OK, CMD_BOX_OK},
        {STATE_NONET, CMD_BOX_YES, CMD_BOX_NO}, {STATE_NOCOMM, CMD_BOX_OK, CMD_BOX_OK},
        {STATE_RACINGNAME, CMD_BOX_OK, CMD_BOX_CANCEL}, {STATE_LEGALAGREE, LEGAL_AGREED, CMD_BOX_CANCEL},
    };
    for (const auto& c : cases) {
        g_nGameMode = GM_MAIN;
        ASSERT_TRUE(OpenSmallBox(c.m_nState, true)) << c.m_nState;
        // Set after the box is open, so 77 can reach the posted commands only if the box reads the
        // context when the key is pressed.
        g_BoxParams.m_nContext = 77;
        EXPECT_EQ(Key(VK_RETURN), (std::vector<CPosted>{{c.m_nEnter, 77}})) << c.m_nState;
        // The same box can still answer Esc, because Enter merely posted its command and closed
        // nothing.
        EXPECT_EQ(Key(VK_ESCAPE), (std::vector<CPosted>{{c.m_nEscape, 77}})) << c.m_nState;
        // Letters are typed, never taken as a command.
        EXPECT_TRUE(Key('Y').empty()) << c.m_nState;
        g_StateMgr.PopState();
    }
}

TEST_F(SmallBoxesTest, AClaimTicketIsTypedInCapitalsAndKeptOnlyAfterOk)
{
    ASSERT_TRUE(ShowClaimTicket(true));
    // The backspace takes the last letter of "zx-12ab", and each typed letter is turned into a
    // capital, which leaves "ZX-12A".
    Type(std::string("zx-12ab") + '\b');
    EXPECT_EQ(FieldText<CClaimTicketState>(), "ZX-12A");
    ASSERT_TRUE(Answer(CMD_BOX_SUBMIT));
    EXPECT_EQ(CurrentId(), STATE_TITLE);
    EXPECT_STREQ(GetClaimTicket(), "ZX-12A");
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_TICKET_ENTERED, 0}}));

    ASSERT_TRUE(ShowClaimTicket(true));
    ASSERT_TRUE(SetClipboardText("pasted-ticket-longer-than-the-field"));
    ASSERT_TRUE(Answer(CMD_PASTE));
    // The paste is cut to the 21 characters the field holds. Unlike typed letters, pasted ones
    // keep their case in the field.
    EXPECT_EQ(FieldText<CClaimTicketState>(), "pasted-ticket-longer-");
    ASSERT_TRUE(Answer(CMD_BOX_CANCEL));
    EXPECT_STREQ(GetClaimTicket(), "");
    // Cancelling a claim ticket posts nothing, while cancelling the dictionary box below posts a
    // result code of its own.
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(SmallBoxesTest, AFadingBoxFadesOutWithItsTypedText)
{
    g_BoxParams.m_bFade = true;
    ASSERT_TRUE(ShowClaimTicket(true));
    ASSERT_NE(g_pBoxStatic, nullptr);
    Type("abc");
    // The fade is over by the time this returns: the title is current again and the command is
    // already posted, with no frames run in between.
    ASSERT_TRUE(Answer(CMD_BOX_SUBMIT));
    EXPECT_EQ(CurrentId(), STATE_TITLE);
    EXPECT_STREQ(GetClaimTicket(), "ABC");
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_TICKET_ENTERED, 0}}));
}

TEST_F(SmallBoxesTest, AProposedWordIsCheckedBeforeItIsSent)
{
    ASSERT_TRUE(g_Dictionary.Init(nullptr, nullptr, true, false, true));
    ASSERT_TRUE(g_Dictionary.AddWord("CAT"));
    // The cases follow the checks: "ab" is too short with two letters, "cat" is long enough but
    // known, and both spellings match the stored "CAT", so case does not count. "zebu" passes
    // these checks and gets as far as sending.
    const struct {
        const char* m_pszWord;
        int m_nCode;
    } cases[] = {{"", DICT_RESULT_NO_WORD},  {"ab", DICT_RESULT_TOO_SHORT}, {"cat", DICT_RESULT_IN_DICTIONARY},
                 {"Cat", DICT_RESULT_IN_DICTIONARY},
                 // The request queue is not running here, so the proposal cannot go.
                 {"zebu", DICT_RESULT_SEND_FAILED}};
    for (const auto& c : cases) {
        // Each word needs a box of its own, since submitting closes the box whatever the result;
        // the result code travels with the posted command.
        ASSERT_TRUE(ShowDictionary(true));
        Type(c.m_pszWord);
        ASSERT_TRUE(Answer(CMD_BOX_SUBMIT));
        EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_DICTIONARY_RESULT, c.m_nCode}})) << c.m_pszWord;
    }
    ASSERT_TRUE(ShowDictionary(true));
    Type("zebu");
    // Cancel wins over the typed word: "zebu" would have given the send failure of the last case,
    // but it is not tried.
    ASSERT_TRUE(Answer(CMD_BOX_CANCEL));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_DICTIONARY_RESULT, DICT_RESULT_CANCELLED}}));
    EXPECT_STREQ(GetDictionaryResultKey(DICT_RESULT_SENT), "ZUF_SUBMIT_DICT_WORD_OK");
    // A code without a text key of its own, such as 5, still gets a usable key, the general error.
    EXPECT_STREQ(GetDictionaryResultKey(5), "ZUF_SUBMIT_DICT_WORD_GENERIC_ERROR");
    g_Dictionary.Term();
}

TEST_F(SmallBoxesTest, TheDefinitionTakesTheFocusByTabOrClickAndTravelsWithTheWord)
{
    CGameTestServer server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(g_ServerPost.Init());
    ASSERT_TRUE(ShowDictionary(true));
    Type("quoll");
    Current()->OnKeyDown(VK_TAB, 0);
    EXPECT_EQ(Current<CDictionaryState>()->GetFocus(), 1);
    Type("a marsupial & more");
    // The field's rectangle is kept relative to the box frame, so the frame's left and top are
    // needed to get the point to click on the screen.
    const RECT word = Current<CDictionaryState>()->GetField(0).ScreenRect(Current()->GetFrameLeft(),
                                                                         Current()->GetFrameTop());
    Current()->OnLButtonDown(0, word.left + 5, word.top + 5);
    EXPECT_EQ(Current<CDictionaryState>()->GetFocus(), 0);
    // The click falls 5 pixels inside the left edge, yet the "s" goes to the end of "quoll": a
    // click moves the focus and does not place the caret within the word.
    Type("s");
    EXPECT_EQ(FieldText<CDictionaryState>(0), "quolls");
    EXPECT_EQ(FieldText<CDictionaryState>(1), "a marsupial & more");
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    // The box closes before the outcome is known, so its command can carry only
    // DICT_RESULT_SENDING; the final result is fetched from g_WordProposal.
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_DICTIONARY_RESULT, DICT_RESULT_SENDING}}))
        << "nothing is said before the post ends";
    int result = 0;
    // The post goes on in the background. Poll gives 0 until there is an outcome, hence the
    // repeated asking, with the value kept for the check below.
    ASSERT_TRUE(PollUntil([&] { return (result = g_WordProposal.Poll()) != 0; }));
    EXPECT_EQ(result, DICT_RESULT_SENT) << "the service took the word";
    EXPECT_EQ(g_WordProposal.Poll(), 0) << "told once";
    const std::string path = GetNetServicePath(NET_SERVICE_WORDS);
    ASSERT_TRUE(PollUntil([&] { return server.ReceivedOn(path).size() == 1; }));
    const FormFields fields = server.ReceivedOn(path)[0].m_Fields;
    EXPECT_EQ(FormField(fields, "word"), "quolls");
    // A bare '&' would end the field in a form body, so the definition has to travel escaped. The
    // received value is compared in its escaped form.
    EXPECT_EQ(FormField(fields, "definition"), EscapeForTest("a marsupial & more"));
    g_ServerPost.Term();
}

// With the queue running, the word is accepted for sending even though no server is there, unlike
// in the word check test, where the queue was not started and the failure came at once.
TEST_F(SmallBoxesTest, AProposedWordThatNeverReachesTheServiceIsToldAsNotSent)
{
    // No server answers: the queue waits to try again, and stops first.
    ASSERT_TRUE(g_ServerPost.Init());
    ASSERT_TRUE(ShowDictionary(true));
    Type("quoll");
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_DICTIONARY_RESULT, DICT_RESULT_SENDING}}));
    EXPECT_EQ(g_WordProposal.Poll(), 0) << "still trying";
    // Stopping the queue with the word still undelivered settles its fate: Poll goes from 0 to the
    // failure code, so the player can be told.
    g_ServerPost.Term();
    EXPECT_EQ(g_WordProposal.Poll(), DICT_RESULT_SEND_FAILED);
    EXPECT_STREQ(GetDictionaryResultKey(DICT_RESULT_SEND_FAILED), "ZUF_SUBMIT_DICT_WORD_SEND_FAILED");
}

TEST_F(SmallBoxesTest, AnInvalidAddressEmptiesTheFieldAndKeepsTheBoxOpen)
{
    ASSERT_TRUE(ShowEmailCapture(true));
    for (const char* bad : {"a@b.c", "player.example.org", "player@example", "play er@example.org",
                            "player@example,org"}) {
        Type(bad);
        ASSERT_TRUE(Answer(CMD_BOX_SUBMIT));
        EXPECT_EQ(CurrentId(), STATE_EMAILCAPTURE) << bad;
        // The next address is typed into the same open box, so without the emptying it would be
        // added to the refused one.
        EXPECT_EQ(FieldText<CEmailCaptureState>(), "") << bad;
    }
    EXPECT_TRUE(TakeCommands().empty());
    Type("player@example.org");
    ASSERT_TRUE(Answer(CMD_BOX_SUBMIT));
    EXPECT_STREQ(g_szEmail, "player@example.org");
    // The second number tells which button closed the box, so the receiver of CMD_EMAIL can tell
    // an address from a refusal to give one.
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_EMAIL, CMD_BOX_SUBMIT}}));
    ASSERT_TRUE(ShowEmailCapture(true));
    ASSERT_TRUE(Answer(CMD_BOX_NO_THANKS));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_EMAIL, CMD_BOX_NO_THANKS}}));
}

TEST_F(SmallBoxesTest, TipsAdvanceOnEveryCloseAndTheNextButtonGoesOnTheLastTip)
{
    g_nGameMode = GM_MAIN;
    g_bNeverDoGameHints = false;
    SetCurrentGamePlayTip(1);
    ASSERT_TRUE(ShowGamePlayTips(true));
    CGamePlayState* tips = Current<CGamePlayState>();
    EXPECT_EQ(tips->GetShownTip(), 1);
    // Control 1008 is the button for the next tip and 1007 the one that turns tips off; each is
    // left out when it has nothing to do, as the checks further down show.
    EXPECT_NE(tips->GetControls().FindControl(1008), nullptr);
    EXPECT_NE(tips->GetControls().FindControl(1007), nullptr);
    // Four presses go from tip 1 to tip 5 inside the open box, and none of them posts a command.
    for (int tip = 2; tip <= 5; ++tip) {
        ASSERT_TRUE(Answer(CMD_TIPS_NEXT));
        EXPECT_EQ(Current<CGamePlayState>()->GetShownTip(), tip);
    }
    EXPECT_FALSE(Current<CGamePlayState>()->HasMoreTips());
    EXPECT_EQ(Current()->GetControls().FindControl(1008), nullptr);
    EXPECT_TRUE(TakeCommands().empty());
    // Popping the state goes round the box's own commands, so the next opening starts from this 3.
    // Closing that one with OK moves on to 4, a single step for a single close.
    SetCurrentGamePlayTip(3);
    g_StateMgr.PopState();
    ASSERT_TRUE(ShowGamePlayTips(true));
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_TIPS_CLOSED, CMD_BOX_OK}}));
    EXPECT_EQ(GetCurrentGamePlayTip(), 4);
    // The highest tip reached is kept apart from the current one: it stays at 5 though the current
    // tip was set back to 3.
    EXPECT_EQ(GetHighestGamePlayTip(), 5);

    ASSERT_TRUE(ShowGamePlayTips(true));
    ASSERT_TRUE(Answer(CMD_TIPS_DISABLE));
    EXPECT_TRUE(g_bNeverDoGameHints);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_TIPS_CLOSED, CMD_TIPS_DISABLE}}));
    // The setting does not stop the box from being opened by a direct call; it only takes away the
    // button that would set it again.
    ASSERT_TRUE(ShowGamePlayTips(true));
    EXPECT_EQ(Current()->GetControls().FindControl(1007), nullptr);
}

TEST_F(SmallBoxesTest, TheWordDuelAlwaysShowsItsOneTip)
{
    g_nGameMode = GM_WORDDUEL;
    // The stored tip number belongs to a mode with several tips. The word duel shows tip 1
    // regardless, and closing it leaves the 3 untouched for the other mode.
    SetCurrentGamePlayTip(3);
    ASSERT_TRUE(ShowGamePlayTips(true));
    EXPECT_EQ(Current<CGamePlayState>()->GetShownTip(), 1);
    EXPECT_EQ(Current()->GetControls().FindControl(1008), nullptr);
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_EQ(GetCurrentGamePlayTip(), 3);
    // A mode without tips has to be answered too: the count is 0, so a loop from 1 to the count
    // does nothing.
    EXPECT_EQ(CGamePlayState::GetNumTips(GM_NONE), 0);
    EXPECT_EQ(CGamePlayState::GetTipImageName("GAME_TIPS", GM_RACING), "GAME_TIPS_RACING");
    EXPECT_EQ(CGamePlayState::GetTipImageName("GAME_TIPS", 7), "");
}

TEST_F(SmallBoxesTest, CheckBoxesSetTheirSettings)
{
    // Both boxes send the same pair of on and off commands, and the open box decides which setting
    // they change.
    const struct {
        int m_nState;
        bool* m_pSetting;
        int m_nOff, m_nOn;
    } cases[] = {
        {STATE_NONET, &g_bAlwaysConnected, CMD_ALWAYS_CONNECTED_OFF, CMD_ALWAYS_CONNECTED_ON},
        {STATE_NOCOMM, &g_bDisableWorldRecords, CMD_ALWAYS_CONNECTED_OFF, CMD_ALWAYS_CONNECTED_ON},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(OpenSmallBox(c.m_nState, true));
        ASSERT_NE(Current()->GetControls().FindControl(2), nullptr) << c.m_nState;
        // On comes before off, so both changes are seen whatever the setting was at first. The
        // setting changes at once, with no OK needed, and the box stays open, so it has to be
        // popped.
        ASSERT_TRUE(Answer(c.m_nOn));
        EXPECT_TRUE(*c.m_pSetting) << c.m_nState;
        ASSERT_TRUE(Answer(c.m_nOff));
        EXPECT_FALSE(*c.m_pSetting) << c.m_nState;
        g_StateMgr.PopState();
    }
    ASSERT_TRUE(ShowNoNet(false));
    ASSERT_TRUE(Answer(CMD_BOX_NO));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_NONET_ANSWER, CMD_BOX_NO}}));
    ASSERT_TRUE(OpenSmallBox(STATE_NOCOMM, true));
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_NOCOMM_CLOSED, CMD_BOX_OK}}));
}

TEST_F(SmallBoxesTest, AnAgreementIsRecordedOnlyWithItsBoxTicked)
{
    g_bSkipShareAgree = g_bSkipClaimAgree = false;
    ASSERT_TRUE(ShowLegalAgree(LEGAL_SHARE, true));
    // Agreeing without the tick still lets the player go on, as the posted LEGAL_AGREED shows; it
    // only means that the question will be asked again.
    ASSERT_TRUE(Answer(LEGAL_AGREED));
    EXPECT_FALSE(g_bSkipShareAgree);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_AGREED_SHARE, LEGAL_AGREED}}));

    ASSERT_TRUE(ShowLegalAgree(LEGAL_CLAIM, true));
    // The tick is only remembered while the box is open. LEGAL_AGREED then writes it to the
    // setting of the kind that was shown, so a tick for LEGAL_CLAIM leaves the share setting
    // alone.
    ASSERT_TRUE(Answer(CMD_LEGAL_AGREED_ON));
    ASSERT_TRUE(Answer(LEGAL_AGREED));
    EXPECT_TRUE(g_bSkipClaimAgree);
    EXPECT_FALSE(g_bSkipShareAgree);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_AGREED_CLAIM, LEGAL_AGREED}}));

    ASSERT_TRUE(ShowLegalAgree(LEGAL_SHARE, true));
    EXPECT_FALSE(IsLegalAgreed());  // each opening starts unticked
    ASSERT_TRUE(Answer(CMD_LEGAL_AGREED_ON));
    // The tick alone records nothing: with Cancel it is dropped, and the posted command carries
    // CMD_BOX_CANCEL.
    ASSERT_TRUE(Answer(CMD_BOX_CANCEL));
    EXPECT_FALSE(g_bSkipShareAgree);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_AGREED_SHARE, CMD_BOX_CANCEL}}));
}

TEST_F(SmallBoxesTest, AnEmptiedRacingNameBecomesTheDefaultAndCancelKeepsTheOld)
{
    std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "Speedy");
    // Starting from GM_MAIN makes the switch visible: OK sets the racing mode itself before its
    // command is taken, while Cancel leaves the mode as it was.
    g_nGameMode = GM_MAIN;
    ASSERT_TRUE(ShowRacingName(true));
    EXPECT_EQ(FieldText<CRacingNameState>(), "Speedy");
    // Seven backspaces for the six letters of "Speedy": one too many on an empty field must do no
    // harm.
    Type("\b\b\b\b\b\b\b");
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_STREQ(g_szRacingName, "Player");
    EXPECT_EQ(g_nGameMode, GM_RACING);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_RACING_NAME_DONE, 0}}));

    g_nGameMode = GM_MAIN;
    ASSERT_TRUE(ShowRacingName(true));
    Type("Zed");
    ASSERT_TRUE(Answer(CMD_BOX_CANCEL));
    EXPECT_STREQ(g_szRacingName, "Player");
    EXPECT_EQ(g_nGameMode, GM_MAIN);
    EXPECT_TRUE(TakeCommands().empty());
    // A full name still has its caret's room.
    std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "NineteenCharacters!");
    // The name has 19 characters and the caret's underscore makes the shown text 20 long, so the
    // field's display needs room for one more than the name.
    ASSERT_TRUE(ShowRacingName(true));
    EXPECT_STREQ(Current<CRacingNameState>()->GetField(0).GetDisplayText(), "NineteenCharacters!_");
}

// The racing table drops a name that begins with '0', so the box refuses it
// first, with its reason, whether it was kept from before or typed: OK stays
// grey, Enter races under no name, and the kept name stays as it was.
TEST_F(SmallBoxesTest, ARacingNameTheRacingTableWouldDropKeepsOkGreyAndIsNeverKept)
{
    // False for a missing button as well as for a grey one, so a check for true also proves that
    // the button is there.
    const auto okEnabled = [] {
        const CZubGuiControl* ok = Current()->GetControls().FindControl(1);
        return ok && !ok->HasState(GUI_DISABLED);
    };
    std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "007");
    g_nGameMode = GM_MAIN;
    ASSERT_TRUE(ShowRacingName(true));
    // The kept name is judged without any typing, after a redraw. In the steps below the button is
    // read right after the typing, with no redraw.
    Current()->Redraw(true);
    EXPECT_TRUE(Current<CRacingNameState>()->IsNameRefused()) << "the kept name is judged too";
    EXPECT_FALSE(okEnabled());
    // Enter posts its command even while OK is grey. The refusal comes when the box handles the
    // command: it stays open and posts nothing further.
    EXPECT_EQ(Key(VK_RETURN), (std::vector<CPosted>{{CMD_BOX_OK, 0}}));
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_EQ(CurrentId(), STATE_RACINGNAME) << "the box still asks for a name";
    EXPECT_TRUE(TakeCommands().empty());

    const struct {
        const char* m_pszTyped;
        // Each step goes on from the last one's text. "0" replaces the selected "007"; the
        // backspace empties the field, and empty is not refused; "Bond0" is fine because its zero
        // is not first; five backspaces and "0B" put a zero first again; two more empty the field.
        bool m_bRefused;
    } steps[] = {{"0", true}, {"\b", false}, {"Bond0", false}, {"\b\b\b\b\b0B", true}, {"\b\b", false}};
    for (const auto& step : steps) {
        Type(step.m_pszTyped);
        EXPECT_EQ(Current<CRacingNameState>()->IsNameRefused(), step.m_bRefused) << FieldText<CRacingNameState>();
        EXPECT_EQ(okEnabled(), !step.m_bRefused) << FieldText<CRacingNameState>();
    }
    Type("0wen");
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_STREQ(g_szRacingName, "007");
    EXPECT_EQ(g_nGameMode, GM_MAIN) << "no race starts";
    // Four backspaces remove "0wen", and the new name begins with the letter O instead of the
    // digit, so it is kept and the race can start.
    Type("\b\b\b\bOwen");
    ASSERT_TRUE(Answer(CMD_BOX_OK));
    EXPECT_STREQ(g_szRacingName, "Owen");
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_RACING_NAME_DONE, 0}}));
}

TEST_F(SmallBoxesTest, TheOfferedRacingNameIsSelectedSoThatTypingReplacesIt)
{
    const struct {
        const char* m_pszTyped;
        bool m_bByEnter;  // else the OK button
        const char* m_pszRaced;
    } cases[] = {
        {"#vimbo", true, "#vimbo"}, {"#vimbo", false, "#vimbo"}, {"", true, "alice"},
        {"\b", false, "Player"},    {"\bbob", true, "bob"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed \"" << c.m_pszTyped << "\"");
        std::snprintf(g_szRacingName, sizeof g_szRacingName, "%s", "alice");
        ASSERT_TRUE(ShowRacingName(true));
        EXPECT_TRUE(Current<CRacingNameState>()->GetField(0).IsSelected());
        Type(c.m_pszTyped);
        if (c.m_bByEnter) {
            EXPECT_EQ(Key(VK_RETURN), (std::vector<CPosted>{{CMD_BOX_OK, 0}}));
        }
        // Needed for both ways: Enter has only posted CMD_BOX_OK, and this call stands for the
        // game delivering it.
        ASSERT_TRUE(Answer(CMD_BOX_OK));
        EXPECT_STREQ(g_szRacingName, c.m_pszRaced);
        EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_RACING_NAME_DONE, 0}}));
    }
}

TEST_F(SmallBoxesTest, TheConnectionCheckShowsAtLeastThreeQuartersOfASecond)
{
    SetNetCheckUrl("");  // a check that cannot start ends as not connected
    ASSERT_TRUE(ShowNetCheck(true));
    Current()->OnKeyDown(VK_ESCAPE, 0);
    // The box stays up through this update because no time has passed on the scripted clock yet;
    // Esc does not cut the wait short either.
    Current()->Update();
    EXPECT_EQ(CurrentId(), STATE_NETCHECK);
    m_Clock.Advance(CNetCheckState::kShortestMs);
    Current()->Update();
    EXPECT_EQ(CurrentId(), STATE_TITLE);
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_NETCHECK_DONE, CMD_BOX_CANCEL}}));

    CGameTestServer server;
    ASSERT_TRUE(server.Start());
    SetNetCheckUrl("http://tavelore.localhost/");
    ASSERT_TRUE(ShowNetCheck(true));
    // With the shortest time already over, the only thing left to wait for is the server's answer.
    m_Clock.Advance(CNetCheckState::kShortestMs);
    ASSERT_TRUE(PollUntil([&] {
        // The box closes itself from Update, so each poll must call it. Polling ends as soon as
        // the title is back, since Current() expects an open box.
        Current()->Update();
        return CurrentId() == STATE_TITLE;
    }));
    EXPECT_EQ(TakeCommands(), (std::vector<CPosted>{{CMD_NETCHECK_DONE, CMD_BOX_OK}}));
}

}  // namespace
