// Boxes opened over the play screen in the whole game: the screen under the
// box is the play screen as it was, only dimmed (its score, picture, target
// words, duel pane and racers' panels included), and it comes back whole,
// letter tiles too, when the box closes. Screenshots of each case are kept in the build tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/play/LetterGrid.h"
#include "game/play/PuzzleView.h"
#include "game/shell/BoxParams.h"
#include "game/shell/MessageBoxState.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/imagekit/xImage.h"
#include "tests/game/play/PlayGameFixture.h"

namespace {
struct CRegion {
    std::string name;
    RECT rect;
};

// How far the screen in a region is the earlier screen scaled by one
// brightness factor (the dim): the factor and the share of pixels off it.
struct CMatch {
    double factor = 0;
    double mismatch = 1;
    int pixels = 0;
};

bool Outside(int x, int y, const RECT& rect)
{
    return x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom;
}

CMatch MatchDimmed(const CxImage& before, const CxImage& after, const CRegion& region, const RECT& box)
{
    std::vector<std::pair<RGBQUAD, RGBQUAD>> pairs;
    for (int y = region.rect.top; y < region.rect.bottom; ++y)
        for (int x = region.rect.left; x < region.rect.right; ++x)
            if (Outside(x, y, box))
                pairs.emplace_back(before.GetPixelColor(x, y), after.GetPixelColor(x, y));
    CMatch match;
    match.pixels = static_cast<int>(pairs.size());
    if (pairs.empty())
        return match;
    double both = 0, beforeSquared = 0;
    for (const auto& [b, a] : pairs)
        for (auto [vb, va] : {std::pair{b.rgbRed, a.rgbRed}, {b.rgbGreen, a.rgbGreen}, {b.rgbBlue, a.rgbBlue}}) {
            both += double(vb) * va;
            beforeSquared += double(vb) * vb;
        }
    match.factor = beforeSquared > 0 ? both / beforeSquared : 0;
    int off = 0;
    for (const auto& [b, a] : pairs) {
        auto far = [&](BYTE vb, BYTE va) { return std::abs(vb * match.factor - va) > 24; };
        off += far(b.rgbRed, a.rgbRed) || far(b.rgbGreen, a.rgbGreen) || far(b.rgbBlue, a.rgbBlue);
    }
    match.mismatch = double(off) / pairs.size();
    return match;
}

// How a box is opened over the play screen, and how it is closed again.
struct CBoxCase {
    const char* name;
    int mode;
    int level;
    bool byQuitButton;  // else Esc, the game menu
    int state;
};

class BoxCoverTest : public PlayGameFixture, public testing::WithParamInterface<CBoxCase> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(TL_SHOT_DIR);
        PlayGameFixture::SetUp();
    }
    CxImage Shoot(const std::string& name)
    {
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-boxcover-" + name + ".png";
        CxImage shot;
        EXPECT_TRUE(m_Game.SaveScreenshot(path) && shot.Load(path.c_str(), CXIMAGE_FORMAT_PNG)) << path;
        return shot;
    }
    // The parts of the play screen that the game draws over its background:
    // the side panel with the score, the picture, the letter row and the
    // right pane (target words, duel meters or the racers). The duel's
    // blocker gauge, still filling, is a part of its own: a jump to its
    // full value would be too small a share of the pane to show.
    static std::vector<CRegion> ScreenParts()
    {
        std::vector<CRegion> parts{{"side panel", RECT{16, 180, 210, 464}}, {"right pane", RECT{600, 4, 796, 596}}};
        if (g_nGameMode == GM_WORDDUEL)
            parts.push_back({"blocker gauge", RECT{706, 150, 760, 262}});
        const int px = g_PuzzleView.GetX(), py = g_PuzzleView.GetY();
        parts.push_back({"picture", RECT{px - 160, py - 120, px + 160, py + 120}});
        int first = 0, last = 0, y = 0;
        if (g_LetterGrid.GetSlotPosition(0, &first, &y) &&
            g_LetterGrid.GetSlotPosition(g_LetterGrid.GetCount() - 1, &last, nullptr))
            parts.push_back({"letter tiles", RECT{first - 22, y - 22, last + 22, y + 22}});
        return parts;
    }
    // Each part the box leaves in sight is the earlier screen at the given brightness.
    static void ExpectShown(const CxImage& before, const CxImage& after, const RECT& box, double brightness,
                            const char* when)
    {
        for (const CRegion& part : ScreenParts()) {
            const CMatch match = MatchDimmed(before, after, part, box);
            if (match.pixels == 0)
                continue;  // wholly under the box
            EXPECT_NEAR(match.factor, brightness, 0.1) << part.name << " " << when;
            EXPECT_LT(match.mismatch, 0.03) << part.name << " " << when << " (" << match.pixels << " pixels)";
        }
    }
    void OpenBox()
    {
        if (GetParam().byQuitButton) {
            CZubGuiControl* quit = Play()->GetControlList()->FindControl(CONTROL_QUIT);
            ASSERT_NE(quit, nullptr);
            m_Player.Click(quit->m_nCenterX, quit->m_nCenterY);
        } else {
            m_Player.PressKey(VK_ESCAPE);
        }
        m_Game.RunFor(500);
    }
};

TEST_P(BoxCoverTest, TheBoxShowsThePlayScreenDimmedAndItComesBackWhole)
{
    const CBoxCase& c = GetParam();
    PlayModeFromLevel(c.mode, c.level);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 20000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 5000));
    // The word's points have filled the meter and any piece it owed has come.
    ASSERT_TRUE(m_Game.RunUntil(IsMeterAtRest, 10000));
    m_Game.RunFor(2000);
    const CxImage before = Shoot(std::string(c.name) + "-before");
    OpenBox();
    auto* box = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetId(), c.state);
    const double dimmed = 1.0 - g_BoxParams.m_nFadeAlpha / 255.0;
    ExpectShown(before, Shoot(std::string(c.name) + "-box"), box->GetBoxRect(), dimmed, "under the box");
    m_Player.PressKey(VK_ESCAPE);
    m_Game.Frame();
    ASSERT_EQ(g_StateMgr.GetCurrentState(), Play());
    ExpectShown(before, Shoot(std::string(c.name) + "-after"), RECT{0, 0, 0, 0}, 1.0, "after the box");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxCoverTest,
    testing::Values(CBoxCase{"main-menu", GM_MAIN, 1, false, STATE_MENU},
                    CBoxCase{"main-quit", GM_MAIN, 1, true, STATE_QUIT},
                    CBoxCase{"duel-menu", GM_MAIN, 3, false, STATE_MENU},
                    CBoxCase{"racing-menu", GM_RACING, 1, false, STATE_MENU}),
    [](const testing::TestParamInfo<CBoxCase>& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });
}  // namespace
