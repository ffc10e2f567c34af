// What a player sees between two frames, over every screen, in the whole
// game: a screen comes in by its wipe, piece by piece, and a box closing
// over a screen fades out over it without showing the bare screen first.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/TitleState.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/MessageBoxes.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/support/PresentProbe.h"

namespace {
constexpr RECT kWholeScreen{0, 0, 800, 600};

struct CScreenCase {
    const char* name;
    int state;
    // From the title the command to the screen before this one (0: the
    // title itself), then the one to this screen.
    DWORD before;
    DWORD command;
    LPARAM param;
};

class ScreenDrawTest : public PlayGameFixture, public testing::WithParamInterface<CScreenCase> {
protected:
    void SetUp() override
    {
        m_bStartInSetUp = false;
        PlayGameFixture::SetUp();
        ASSERT_TRUE(m_Game.StartAtTitle());
        m_Game.RunFor(600);
    }
    static int Id() { return CHeadlessGame::CurrentStateId(); }
    // The case's screen reached as its way says, its entry's frames kept.
    void EnterScreen()
    {
        const CScreenCase& c = GetParam();
        if (c.before)
            Command(c.before, 0);
        m_Game.RunFor(800);
        m_From = m_Probe.Last();
        m_Probe.Clear();
        Command(c.command, c.param);
        ASSERT_TRUE(m_Game.RunUntil([&c] { return Id() == c.state; }, 5000)) << c.name;
        m_Game.RunFor(1500);
    }

    CPresentProbe m_Probe;
    CPresentProbe::Frame m_From;
};

TEST_P(ScreenDrawTest, TheScreenComesInPieceByPiece)
{
    EnterScreen();
    const std::vector<CPresentProbe::Frame>& frames = m_Probe.Frames();
    ASSERT_FALSE(frames.empty());
    const CPresentProbe::Frame to = m_Probe.Last();
    for (const CPresentProbe::Frame& frame : frames) {
        const double shown = CPresentProbe::ShareShown(frame, m_From, to, kWholeScreen);
        if (shown < 0.05)
            continue;
        // The first frame with something of the new screen is a wipe's first piece.
        EXPECT_LT(shown, 0.5) << GetParam().name << " is shown whole before its wipe";
        break;
    }
}

TEST_P(ScreenDrawTest, ABoxClosingOverTheScreenFadesOutOverItWithoutAFlash)
{
    EnterScreen();
    ASSERT_TRUE(ShowTextOkBox("Over the screen", true, 0));
    ASSERT_TRUE(m_Game.RunUntil([] { return IsBoxUp(); }, 1000));
    m_Game.RunFor(600);
    auto* box = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(box, nullptr);
    const RECT area = box->GetBoxRect();
    const CPresentProbe::Frame withBox = m_Probe.Last();
    m_Probe.Clear();
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(m_Game.RunUntil([] { return !IsBoxUp(); }, 2000));
    m_Game.RunFor(600);
    const CPresentProbe::Frame to = m_Probe.Last();
    bool back = false;
    for (const CPresentProbe::Frame& frame : m_Probe.Frames()) {
        const double shown = CPresentProbe::ShareShown(frame, withBox, to, area);
        if (back) {
            ASSERT_GT(shown, 0.5) << GetParam().name << ": the box came back after the bare screen showed";
        }
        back = back || shown > 0.8;
    }
    EXPECT_TRUE(back);
}

const CScreenCase kScreens[] = {
    {"title", STATE_TITLE, CMD_TITLE_NEW_GAME, CMD_TITLE, 0},
    {"mode_select", STATE_SELECT, 0, CMD_TITLE_NEW_GAME, 0},
    {"pack_creation", STATE_CREATE, 0, CMD_TITLE_PHOTOS, 0},
    {"scores", STATE_SCORES, 0, CMD_SCORES, 0},
    {"play", STATE_PLAY, 0, CMD_NEW_GAME, 0},
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenDrawTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<CScreenCase>& info) { return std::string(info.param.name); });
