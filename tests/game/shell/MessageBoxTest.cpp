// The modal message box over a plain screen with the real engine, headless:
// its keys, the close command and its context, the clock under a box, a
// Show refused while a box is up, the button row, and what the fades leave
// on the screen.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "BoxScreenFixture.h"
#include "game/shell/AboutBox.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/StateIds.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/rez/ZubInfo.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Resources.h"

namespace {
// Drives message boxes through opening, answering and closing, and checks the posted commands, the
// shared settings in g_BoxParams and the pixels left behind. A key or click does not close a box:
// it posts the button's command, which a test hands back through Answer as the window would, and
// closing then posts CMD_BOX_CLOSED with the opener's context. The pictures are plain colours, so
// one pixel tells whether the screen, the frame or a button is showing. Tests that are not about
// fading switch it off; the others let the clock advance on each read.
constexpr DWORD kScreenColour = 0x406080;
constexpr DWORD kFrameColour = 0x20A040;
constexpr int kFrameWidth = 400, kFrameHeight = 200;
// The frame covers 200 to 599 across and 200 to 399 down, so the tests read (50, 50) for the
// screen outside it and (203, 203) for the frame itself.
constexpr int kFrameLeft = 200, kFrameTop = 200;

using CPosted = CPostedCommand;

class MessageBoxTest : public BoxScreenFixture {
protected:
    void SetUp() override
    {
        BoxScreenFixture::SetUp();
        MakeSet("GAME_MESSAGEBOXES", {1}, kFrameWidth, kFrameHeight, [](int) { return kFrameColour; });
        // Each frame of a button has its own grey, 0x101010 times its number, so a pixel shows
        // which frame is drawn. There is no set for the Yes button, and the layout test relies on
        // that.
        for (const char* name : {"GAME_BUTTONS_OK", "GAME_BUTTONS_NO", "GAME_BUTTONS_CANCEL"})
            MakeSet(name, {1, 2, 3, 4}, 80, 30, [](int f) { return 0x101010u * f; });
        Display()->Clear(kScreenColour);
        Display()->ClearAllBuffers(kScreenColour);
    }
    // The box's answer to a command, as the window hands it on.
    static void Answer(int command)
    {
        ASSERT_NE(Box(), nullptr);
        EXPECT_TRUE(Box()->OnCommand(0, command, 0));
    }
    // The context is handed in by the test, so that it can be recognised again in the posted
    // commands.
    static bool OpenYesNo(LPARAM context)
    {
        return ShowMessageBoxText(context, "Question", "Sure?", CMD_BOX_YES, CMD_BOX_NO, 0, 0, false, 15, true);
    }
};
}  // namespace

TEST_F(MessageBoxTest, KeysPostTheButtonsCommandsWithTheContextAndNeverReachTheScreen)
{
    g_BoxParams.m_bFade = false;
    struct CCase {
        bool yesNo;
        WPARAM key;
        int command;  // 0: nothing posted
    };
    const CCase cases[] = {
        {false, VK_RETURN, CMD_BOX_OK}, {false, VK_SPACE, CMD_BOX_OK}, {false, VK_ESCAPE, CMD_BOX_OK},
        {false, 'Y', 0},                {false, 'N', 0},               {false, 'Q', 0},
        {true, 'Y', CMD_BOX_YES},       {true, 'N', CMD_BOX_NO},       {true, VK_RETURN, CMD_BOX_YES},
        {true, VK_SPACE, CMD_BOX_YES},  {true, VK_ESCAPE, CMD_BOX_NO},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "yes/no " << c.yesNo << " key " << c.key);
        ASSERT_TRUE(c.yesNo ? OpenYesNo(31) : ShowTextOkBox("Hello", false, 31));
        EXPECT_TRUE(Box()->OnKeyDown(c.key, 0)) << "every key is the box's";
        const std::vector<CPosted> posted = TakeCommands();
        // A letter that fits no button is still taken by the box, which keeps it from the screen
        // below, but it posts nothing.
        if (c.command == 0) {
            EXPECT_TRUE(posted.empty());
        } else {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0].command, c.command);
            EXPECT_EQ(posted[0].lParam, 31);
        }
        // The box is popped without an answer, since the key's command was only read and not
        // handed on. Anything the closing posts is then thrown away, so the next case starts with
        // an empty queue.
        ASSERT_TRUE(g_StateMgr.PopState());
        TakeCommands();
    }
}

TEST_F(MessageBoxTest, ClosingPostsTheOpenersContextAndGivesBackTheClock)
{
    g_BoxParams.m_bFade = false;
    g_nGameTime = 5000;
    ASSERT_TRUE(OpenYesNo(42046));
    EXPECT_EQ(g_StateMgr.GetPausedState()->GetId(), STATE_TITLE);
    // The clock stands at 17345 while the box is up and must be back at 5000 once it has closed.
    g_nGameTime += 12345;  // frames run while the box is up

    // The closing command carries the context and not the answer. The answer is found in
    // m_nPressedButton, which therefore has to survive the reset of the other settings.
    Answer(CMD_BOX_NO);
    EXPECT_EQ(g_StateMgr.GetCurrentState()->GetId(), STATE_TITLE);
    EXPECT_EQ(g_StateMgr.GetPausedState(), nullptr);
    const std::vector<CPosted> posted = TakeCommands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].command, CMD_BOX_CLOSED);
    EXPECT_EQ(posted[0].lParam, 42046) << "although the settings were reset on closing";
    EXPECT_EQ(g_BoxParams.m_nContext, 0);
    EXPECT_EQ(g_BoxParams.m_nPressedButton, CMD_BOX_NO);
    EXPECT_EQ(g_nGameTime, 5000u) << "no game time passes under a box";
    // These are the fresh settings: one button in the first place, none in the second, and dimming
    // on. The next box starts from them and not from this one's Yes and No.
    EXPECT_EQ(g_BoxParams.m_nButton[0], 1);
    EXPECT_EQ(g_BoxParams.m_nButton[1], 0);
    EXPECT_TRUE(g_BoxParams.m_bDim);
}

TEST_F(MessageBoxTest, AShowWhileABoxIsUpLeavesTheFirstBox)
{
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(OpenYesNo(7));
    CState* first = g_StateMgr.GetCurrentState();

    // Both calls differ from the open box in context, text, buttons and size. A refusal that came
    // after any setting was written would show in the checks below, because the open box still
    // uses those settings.
    EXPECT_FALSE(ShowOkBox("ANY_KEY", true, 99));
    EXPECT_FALSE(ShowMessageBox(98, "GAME_MESSAGEBOXHEADERS_DEFAULT", "ANY_KEY", CMD_BOX_OK, 0, 0, 0, true, 13, false));
    EXPECT_EQ(g_StateMgr.GetCurrentState(), first);
    EXPECT_EQ(g_BoxParams.m_nContext, 7);
    EXPECT_STREQ(g_BoxParams.m_szBody, "Sure?");
    EXPECT_STREQ(g_BoxParams.m_szHeader, "QUESTION") << "a title text shows in capitals";
    // The settings hold a button's index and not its command, so the command is converted before
    // comparing.
    EXPECT_EQ(g_BoxParams.m_nButton[0], GetBoxButtonIndex(CMD_BOX_YES));
    EXPECT_EQ(g_BoxParams.m_nButton[1], GetBoxButtonIndex(CMD_BOX_NO));
    EXPECT_EQ(g_BoxParams.m_nBodySize, 15);
    EXPECT_TRUE(g_BoxParams.m_bDim);

    Answer(CMD_BOX_YES);
    TakeCommands();
}

// Every way of opening a box writes its body as a sentence, as written
// (only a title text in place of a header picture is in capitals), and a
// text put together with a long folder in it keeps its end.
TEST_F(MessageBoxTest, EveryBoxShowsItsBodyAsWritten)
{
    g_BoxParams.m_bFade = false;
    static const std::string texts = "[string]\nID=MSG_ASKED\nval=Save this game? You can resume it later.\n"
                                     "[string]\nID=MSG_ABOUT\nval=Tave Lore %s - a game of words.\n";
    g_Info.LoadFromMemory(texts.data(), texts.size());
    static const std::string table = "41059 Pick a game: the pictures or a race.\n";
    // The resource only points at the bytes of the table, so the table has to live until the
    // resource is unregistered at the end.
    const EmbeddedResource strings[] = {{kStringTableType, kStringTableName,
                                         reinterpret_cast<const unsigned char*>(table.data()), table.size()}};
    RegisterEmbeddedResources(strings, 1);
    const std::string asked = "Save this game? You can resume it later.";
    // Each row has its own way of opening a box and the command that closes it. That is OK unless
    // the row says otherwise; the boxes that ask a question are closed with No.
    const struct {
        const char* name;
        std::function<bool()> open;
        std::string body;
        int close = CMD_BOX_OK;
    } boxes[] = {
        {"OK box by key", [] { return ShowOkBox("MSG_ASKED", true, 0); }, asked},
        {"yes/no box by key", [] { return ShowYesNoBox("MSG_ASKED", true, 0); }, asked, CMD_BOX_NO},
        {"box by key", [] { return ShowMessageBox(0, "T", "MSG_ASKED", CMD_BOX_OK, 0, 0, 0, false, 15, true); },
         asked},
        {"destructive question", [] { return ShowDestructiveQuestion(0, "H", "MSG_ASKED", true); }, asked,
         CMD_BOX_NO},
        {"OK box of a text", [] { return ShowTextOkBox("Written to /home/Ann/Data.", true, 0); },
         "Written to /home/Ann/Data."},
        {"OK box of a long text, a long folder in it",
         [] { return ShowTextOkBox(("Written to /" + std::string(300, 'F') + ". Is the disk full?").c_str(), true, 0); },
         "Written to /" + std::string(300, 'F') + ". Is the disk full?"},
        {"box of a text", [] { return ShowMessageBoxText(0, "T", "Mixed Case", CMD_BOX_OK, 0, 0, 0, false, 15, true); },
         "Mixed Case"},
        {"mode-select help",
         [] {
             return ShowMessageBoxRes(0, "GAME_MESSAGEBOXHEADERS_DEFAULT", kSelectHelpStringId, CMD_BOX_OK, 0, 0, 0,
                                      true, 15, true);
         },
         "Pick a game: the pictures or a race."},
        {"about", [] { return ShowAbout(); }, "Tave Lore " + g_sLongVersion + " - a game of words."},
    };
    // Each box has to be gone before the next row, since a box asked for while another is up is
    // refused. The long text has 331 characters, 300 of them the folder, and its last sentence
    // must still be there.
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        ASSERT_TRUE(box.open());
        EXPECT_EQ(std::string(g_BoxParams.m_szBody), box.body);
        Answer(box.close);
        TakeCommands();
        ASSERT_FALSE(IsBoxUp());
    }
    // The table and the info store are shared by the whole program, so both are cleared of this
    // test's texts.
    UnregisterEmbeddedResource(kStringTableName, kStringTableType);
    g_Info.Clear();
}

TEST_F(MessageBoxTest, ABoxByStringIdShowsThatStringOfTheTable)
{
    g_BoxParams.m_bFade = false;
    // The first string has 413 characters: the 13 of its opening words and then 400 more.
    static const std::string table = "41059 Pick a game, " + std::string(400, 'x') + "\n41060 Mixed Case\n";
    const EmbeddedResource strings[] = {{kStringTableType, kStringTableName,
                                         reinterpret_cast<const unsigned char*>(table.data()), table.size()}};
    RegisterEmbeddedResources(strings, 1);

    ASSERT_TRUE(ShowMessageBoxRes(42064, "GAME_MESSAGEBOXHEADERS_DEFAULT", kSelectHelpStringId, CMD_BOX_OK, 0, 0, 0,
                                  true, 15, true));
    EXPECT_EQ(std::string(g_BoxParams.m_szBody), "Pick a game, " + std::string(400, 'x'))
        << "longer than a text given by key";
    EXPECT_EQ(g_BoxParams.m_nContext, 42064);
    Answer(CMD_BOX_OK);
    ASSERT_TRUE(ShowMessageBoxRes(0, "T", 41060, CMD_BOX_OK, 0, 0, 0, false, 15, false));
    EXPECT_STREQ(g_BoxParams.m_szBody, "Mixed Case");
    Answer(CMD_BOX_OK);
    // 41061 is not in the table. The box opens all the same, with an empty body, and has to be
    // closed like any other.
    ASSERT_TRUE(ShowMessageBoxRes(0, "T", 41061, CMD_BOX_OK, 0, 0, 0, false, 15, false));
    EXPECT_STREQ(g_BoxParams.m_szBody, "") << "an unknown id";
    Answer(CMD_BOX_OK);
    UnregisterEmbeddedResource(kStringTableName, kStringTableType);
}

TEST_F(MessageBoxTest, ButtonsSitOnTheRowByTheirCount)
{
    // With equal widths each row lies evenly about the frame's middle, at 400. Two buttons stand
    // 138 apart (400 - 69 and 400 + 69) and three stand 116 apart. Four take more room than the
    // 400 pixel frame: the outer ones reach from 162 to 638, 38 past each side.
    const int w[4] = {108, 108, 108, 108};
    const std::array<int, 4> expected[] = {
        {400, 0, 0, 0},
        {331, 469, 0, 0},
        {284, 400, 516, 0},
        {216, 338, 462, 584},
    };
    for (int count = 1; count <= 4; ++count) {
        // The array starts at zero, so the places beyond the count can be compared too and must
        // still be 0.
        std::array<int, 4> centres{};
        LayOutBoxButtons(kFrameLeft, kFrameWidth, w, count, centres.data());
        EXPECT_EQ(centres, expected[count - 1]) << count << " buttons";
    }

    // In a box: Yes has no picture (108 px assumed, and no button made),
    // No is 80 px wide.
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(OpenYesNo(0));
    EXPECT_EQ(Box()->GetFrameLeft(), kFrameLeft);
    EXPECT_EQ(Box()->GetFrameTop(), kFrameTop);
    CZubGuiMgr& controls = Box()->GetControls();
    // Only No becomes a control here, so the first control is No, although it is the second button
    // of the row.
    ASSERT_EQ(controls.GetCount(), 1);
    CZubGuiControl* no = controls.GetFirst();
    // Placed centred on (469, T + H - 36): 80 by 30 from its top-left.
    EXPECT_EQ(no->m_nLeft, 469 - 40);
    // The button's middle is at 200 + 200 - 36 = 364, and half its height of 30 puts the top at
    // 349. In the same way its left edge is 469 - 40 = 429.
    EXPECT_EQ(no->m_nTop, kFrameTop + kFrameHeight - 36 - 15);
    EXPECT_EQ(Box()->GetEnterCommand(), CMD_BOX_YES) << "the keys work without the picture";
    EXPECT_EQ(Box()->GetEscapeCommand(), CMD_BOX_NO);
}

TEST_F(MessageBoxTest, FadesDimTheScreenUnderTheBoxAndGiveItBackOnClosing)
{
    // A fade runs on the clock's time. Moving the clock on at each read lets the fade reach its
    // end inside the call that opens or closes the box.
    m_Clock.SetStepPerRead(1);
    ASSERT_TRUE(ShowOkBox("ANY_KEY", true, 0));
    // The screen's blue part is 0x80, so a dimmed pixel must lie below that and above 0: darker,
    // but not black.
    const DWORD outside = PixelAt(Work(), 50, 50);
    EXPECT_LT(outside & 0xFF, kScreenColour & 0xFF) << "dimmed";
    EXPECT_GT(outside & 0xFF, 0u);
    EXPECT_EQ(PixelAt(Work(), kFrameLeft + 3, kFrameTop + 3), kFrameColour);
    EXPECT_EQ(PixelAt(Front(), kFrameLeft + 3, kFrameTop + 3), kFrameColour) << "presented";

    Answer(CMD_BOX_OK);
    EXPECT_EQ(PixelAt(Work(), 50, 50), kScreenColour);
    EXPECT_EQ(PixelAt(Work(), kFrameLeft + 3, kFrameTop + 3), kScreenColour) << "the box is gone";

    // Without fading the dimmed screen stays dark under the box only.
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(ShowOkBox("ANY_KEY", true, 0));
    EXPECT_EQ(PixelAt(Work(), kFrameLeft + 3, kFrameTop + 3), kFrameColour);
    EXPECT_LT(PixelAt(Work(), 50, 50) & 0xFF, kScreenColour & 0xFF);
}

TEST_F(MessageBoxTest, ABoxSavedForACrossFadeDoesNotFadeOutAndTheNextFadesInFromIt)
{
    m_Clock.SetStepPerRead(1);
    ASSERT_TRUE(ShowOkBox("ANY_KEY", false, 0));
    // The picture is saved while the box is still up. The flag set here must outlast the closing,
    // which resets other settings, because the next box has to find it.
    ASSERT_TRUE(SaveBoxForCrossFade());
    EXPECT_TRUE(g_BoxParams.m_bCrossFade);
    Answer(CMD_BOX_OK);
    // The old box's pixels are left standing on purpose, so the next one can fade in from them
    // without the bare screen flashing between the two.
    EXPECT_EQ(PixelAt(Work(), kFrameLeft + 3, kFrameTop + 3), kFrameColour) << "no fade-out: the box stays";
    EXPECT_TRUE(g_BoxParams.m_bCrossFade);
    ASSERT_TRUE(ShowOkBox("ANY_KEY", false, 0));
    EXPECT_FALSE(g_BoxParams.m_bCrossFade) << "spent by the next box's fade-in";
    EXPECT_EQ(PixelAt(Work(), kFrameLeft + 3, kFrameTop + 3), kFrameColour);
}

TEST_F(MessageBoxTest, AHandOverNoBoxTakesUpEndsWithTheScreensNextFrame)
{
    m_Clock.SetStepPerRead(1);
    ASSERT_TRUE(ShowOkBox("ANY_KEY", false, 0));
    ASSERT_TRUE(SaveBoxForCrossFade());
    Answer(CMD_BOX_OK);  // closed to open another box, which does not come
    // One frame of the screen is enough to drop the saved picture. Without this the next box,
    // opened much later, would fade in from a box long gone.
    g_StateMgr.GetCurrentState()->Update();
    std::vector<DWORD> shown;  // at a point outside the box, frame by frame
    // The hook copies one pixel from every picture presented, so the course of the fade can be
    // checked and not just its end.
    DDrawSetPresentHookForTests(
        [&shown](const IDirectDrawSurface3& primary) { shown.push_back(DDrawSurfacePixel(primary, 50, 50)); });
    const bool opened = ShowOkBox("ANY_KEY", true, 0);
    // The hook holds a reference to a local, so it is taken out before the first ASSERT that could
    // leave the test.
    DDrawSetPresentHookForTests({});
    ASSERT_TRUE(opened);
    // The first frame is the screen as it was; the fade's first step dims it
    // hardly at all, where a fade from the old box's picture starts dimmed.
    ASSERT_GE(shown.size(), 2u);
    // The blue part of the screen is 128 and nine tenths of it is 115, so the fade's first step
    // must still show at least 116.
    EXPECT_GT(shown[1] & 0xFF, (kScreenColour & 0xFF) * 9 / 10);
}

TEST_F(MessageBoxTest, AClickedButtonShowsPressedThroughTheBoxAndClosesIt)
{
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(ShowTextOkBox("Hello", false, 55));
    // This is the middle of a single button: the frame's centre across, and 200 + 200 - 36 = 364
    // down.
    const int x = 400, y = kFrameTop + kFrameHeight - 36;
    EXPECT_EQ(PixelAt(Work(), x, y), 0x101010u) << "frame 1 of the OK button";
    EXPECT_TRUE(Box()->OnLButtonDown(0, x, y));
    // Pressing only changes the button's state; the pressed picture reaches the work surface with
    // the next update.
    Box()->Update();
    EXPECT_EQ(PixelAt(Work(), x, y), 0x202020u) << "frame 2 while pressed";
    // The command comes with the release and not with the press. The box is still open after it
    // and closes once the command is handed back below.
    EXPECT_TRUE(Box()->OnLButtonUp(0, x, y));
    std::vector<CPosted> posted = TakeCommands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].command, CMD_BOX_OK);

    Answer(posted[0].command);
    posted = TakeCommands();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].command, CMD_BOX_CLOSED);
    EXPECT_EQ(posted[0].lParam, 55);
}

TEST_F(MessageBoxTest, ARedrawAfterLostSurfacesPutsTheBoxBack)
{
    // The box is put back in both modes, with and without fading, so each gets its own round.
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "fading" : "not fading");
        m_Clock.SetStepPerRead(1);
        g_BoxParams.m_bFade = fade;
        ASSERT_TRUE(ShowTextOkBox("Hello", false, 0));
        // Blanking the work surface stands for losing its contents, so whatever is read afterwards
        // was drawn by Redraw.
        Work()->Fill(0);
        ASSERT_TRUE(Box()->Redraw(false));
        EXPECT_EQ(PixelAt(Work(), kFrameLeft + 3, kFrameTop + 3), kFrameColour);
        EXPECT_EQ(PixelAt(Work(), 400, kFrameTop + kFrameHeight - 36), 0x101010u) << "with its button";
        Answer(CMD_BOX_OK);
        TakeCommands();
    }
}

TEST_F(MessageBoxTest, WithoutItsFramePictureNoBoxOpensAndNothingIsLeftBehind)
{
    // Without the frame's image set the box cannot start. The attempt has already filled in the
    // settings by then, so they must be reset and the title made current again, as if nothing had
    // been asked for.
    ASSERT_TRUE(Sets()->RemoveSetByName("GAME_MESSAGEBOXES"));
    g_nGameTime = 900;
    EXPECT_FALSE(OpenYesNo(12));
    EXPECT_EQ(g_StateMgr.GetCurrentState()->GetId(), STATE_TITLE);
    EXPECT_EQ(g_StateMgr.GetPausedState(), nullptr);
    EXPECT_EQ(g_BoxParams.m_nContext, 0) << "the refused box's settings do not reach the next one";
    EXPECT_EQ(g_BoxParams.m_nButton[1], 0);
    EXPECT_EQ(g_BoxParams.m_pLayer, nullptr);
    EXPECT_EQ(g_nGameTime, 900u);
    // The opener learns of the refusal from the false result alone; no closing command follows for
    // a box that never opened.
    EXPECT_TRUE(TakeCommands().empty());
}

namespace {
// A screen that draws itself in one colour, which the box over it may change
// (a choice made in the box changes what the screen shows).
class COneColourScreen : public CGameState {
public:
    // The colour is static because the state manager creates the screen, and the test can then
    // change it without holding the object.
    static inline DWORD s_nColour = kScreenColour;
    bool Redraw(bool) override
    {
        CDisplay* display = GetDisplay(g_EngineCore);
        // Both surfaces are filled, since the test reads both after the box has closed.
        return display->GetWork()->GetSurface()->Fill(s_nColour) && display->GetBack()->GetSurface()->Fill(s_nColour);
    }
};

// One way for a box to go: with or without a fade, and through its button or by being popped.
struct CCloseCase {
    const char* name;
    bool fade;
    bool byButton;  // else popped by the box itself, as the start-level box goes
};

class BoxPutBackTest : public MessageBoxTest, public testing::WithParamInterface<CCloseCase> {
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        COneColourScreen::s_nColour = kScreenColour;
        // The base fixture has already put a plain screen up under this id. Registering a new
        // maker does not touch that one, so the state is changed once more to bring in the screen
        // that draws itself.
        g_StateMgr.RegisterStateMaker(STATE_TITLE, [] { return static_cast<CState*>(new COneColourScreen()); });
        ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
        // The colour is drawn before any box opens, so that the picture the box keeps is this
        // screen's.
        dynamic_cast<CGameState*>(g_StateMgr.GetCurrentState())->Redraw(false);
    }
};
}  // namespace

TEST_P(BoxPutBackTest, AClosedBoxLeavesTheScreenAsItNowIsNotThePictureItKept)
{
    constexpr DWORD kChanged = 0x806040;
    m_Clock.SetStepPerRead(1);
    g_BoxParams.m_bFade = GetParam().fade;
    ASSERT_TRUE(ShowOkBox("ANY_KEY", true, 0));
    // The change comes while the box is up, after it has kept its picture of the screen. Putting
    // that picture back on closing would show the old colour, so only a fresh Redraw of the screen
    // passes.
    COneColourScreen::s_nColour = kChanged;
    if (GetParam().byButton)
        Answer(CMD_BOX_OK);
    else
        g_StateMgr.PopState();
    ASSERT_EQ(Box(), nullptr);
    // One point lies outside the frame, where the screen was dimmed, and one inside, where the box
    // stood. Both must show the new colour on both surfaces.
    for (auto [x, y] : {std::pair{50, 50}, std::pair{kFrameLeft + 3, kFrameTop + 3}}) {
        EXPECT_EQ(PixelAt(Work(), x, y), kChanged) << x << "," << y;
        EXPECT_EQ(PixelAt(Back(), x, y), kChanged) << x << "," << y;
    }
}

// Two choices, the fade and the way of closing, give these four cases. Their names become part of
// the test names, so they keep to letters and underscores.
INSTANTIATE_TEST_SUITE_P(EveryWayABoxGoes, BoxPutBackTest,
                         testing::Values(CCloseCase{"faded_by_its_button", true, true},
                                         CCloseCase{"faded_popped", true, false},
                                         CCloseCase{"unfaded_by_its_button", false, true},
                                         CCloseCase{"unfaded_popped", false, false}),
                         [](const testing::TestParamInfo<CCloseCase>& info) { return std::string(info.param.name); });
