// What the small boxes look up in the game's own archive, headless: every
// box frame, tip picture, button set and check-box set they ask for by name,
// and every text key they or the play screen read for them; the same for
// the boxes that share and receive picture packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "game/pictures/PackMgr.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/GamePlayState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/MessageBoxState.h"
#include "libs/graphics/Image.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/shell/ShellEngineFixture.h"
#include "tests/support/EngineTestWindow.h"

namespace {

class SmallBoxArtTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
        ASSERT_GT(Sets()->LoadDirTree(g_RezMgr.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
    }
    void TearDown() override
    {
        g_Info.Clear();
        g_RezMgr.Close();
        ShellEngineFixture::TearDown();
    }
};

TEST_F(SmallBoxArtTest, EveryFrameAndButtonTheBoxesAskForIsThere)
{
    for (int frame : {7, 9, 10, 12, 13, 25, 27, 30, 33, 34})
        EXPECT_NE(Sets()->LoadFrameOnDemand(CMessageBoxState::kFrameSet, frame, g_RezMgr.GetRootDir(),
                                            CMessageBoxState::kFrameFolder),
                  nullptr)
            << "box frame " << frame;
    for (int mode : {GM_MAIN, GM_WORDDUEL, GM_RACING})
        for (int tip = 1; tip <= CGamePlayState::GetNumTips(mode); ++tip) {
            SetCurrentGamePlayTip(tip);
            EXPECT_TRUE(GamePlayTipExists(mode)) << "mode " << mode << " tip " << tip;
        }
    SetCurrentGamePlayTip(1);
    const int commands[] = {CMD_BOX_OK, CMD_BOX_CANCEL, CMD_BOX_YES, CMD_BOX_NO, CMD_BOX_SUBMIT, CMD_BOX_NO_THANKS,
                            LEGAL_AGREED};
    for (int command : commands) {
        const char* set = GetBoxButtonImageSet(GetBoxButtonIndex(command));
        ASSERT_NE(set, nullptr) << command;
        EXPECT_NE(Sets()->FindSet(set), nullptr) << set;
    }
    for (const char* set : {"GAME_BUTTONS_TIPSRESUME", "GAME_BUTTONS_TIPSNEXT", "GAME_BUTTONS_TIPSDISABLE",
                            "GAME_CHECKBOXES"})
        EXPECT_NE(Sets()->FindSet(set), nullptr) << set;
}

// The tallest run of rows with no letter in them, between the ribbon under
// the header and the button row; a letter is any near-white or gold pixel.
int TallestEmptyBand(CImage* frame, int top, int bottom)
{
    CDirSurf* surface = frame->GetSurface();
    int tallest = 0, run = 0;
    for (int y = top; y < bottom; ++y) {
        bool letters = false;
        for (int x = 30; x < frame->GetWidth() - 35 && !letters; ++x) {
            const DWORD c = PixelAt(surface, x, y);
            letters = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 500;
        }
        run = letters ? 0 : run + 1;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

TEST_F(SmallBoxArtTest, NoBoxLeavesALargeEmptyAreaBetweenItsTextAndItsButtons)
{
    // Each box and how far its button row is raised above the frame's
    // bottom row (the new-pictures question and its failure box keep their
    // footnote under the buttons).
    const struct {
        int frame, raise;
    } boxes[] = {{7, 0},  {9, 0},  {10, 0}, {12, 0}, {13, 0}, {21, 63}, {23, 43},
                 {25, 0}, {27, 0}, {30, 0}, {33, 0}, {34, 0}, {35, 0}};
    for (const auto& box : boxes) {
        CImage* frame = Sets()->LoadFrameOnDemand(CMessageBoxState::kFrameSet, box.frame, g_RezMgr.GetRootDir(),
                                                  CMessageBoxState::kFrameFolder);
        ASSERT_NE(frame, nullptr) << box.frame;
        EXPECT_LT(TallestEmptyBand(frame, 72, frame->GetHeight() - 60 - box.raise), 60) << "box frame " << box.frame;
    }
}

// The plain box writes its body inside its frame's well with room to
// spare at both ends, as the other panels keep their texts off their frames.
TEST_F(SmallBoxArtTest, ThePlainBoxsBodyKeepsClearOfItsWellsEdges)
{
    const CImage* frame = Sets()->LoadFrameOnDemand(CMessageBoxState::kFrameSet, 1, g_RezMgr.GetRootDir(),
                                                    CMessageBoxState::kFrameFolder);
    ASSERT_NE(frame, nullptr);
    constexpr DWORD kWellFill = 0x0C1A3A;
    const int y = frame->GetHeight() / 2;
    int wellLeft = -1, wellRight = -1;
    for (int x = 0; x < frame->GetWidth(); ++x)
        if (PixelAt(frame->GetSurface(), x, y) == kWellFill) {
            wellRight = x;
            if (wellLeft < 0)
                wellLeft = x;
        }
    ASSERT_GE(wellLeft, 0);
    const RECT body = CMessageBoxState::GetBodyRect(0, 0, frame->GetWidth(), frame->GetHeight());
    EXPECT_GE(body.left - wellLeft, 10);
    EXPECT_GE(wellRight - body.right, 10);
}

// A pack's name, a long one cut to one line with its ellipsis, keeps inside
// the selected row's ring (drawn centred 10 px left of the row's middle).
TEST_F(SmallBoxArtTest, APacksNameKeepsInsideItsRowsRing)
{
    ASSERT_GT(Sets()->LoadDirTree(g_RezMgr.FindDir("CREATE_IMAGES"), "CREATE", "_"), 0);
    const CImage* ring = Sets()->GetImage("CREATE_PREVIEW", 5);
    ASSERT_NE(ring, nullptr);
    constexpr int kRowX = 203, kRowY = 150;
    const int ringLeft = kRowX - 10 - ring->GetWidth() / 2, ringTop = kRowY - ring->GetHeight() / 2;
    // The ring's opening along the row's middle, on the screen.
    int openRight = -1;
    for (int x = ring->GetWidth() / 2; x < ring->GetWidth(); ++x)
        if (PixelAt(ring->GetSurface(), x, kRowY - ringTop) == 0xFF00FF)
            openRight = ringLeft + x;
    ASSERT_GT(openRight, 0);
    const RECT name = CPackMgr::GetRowNameRect(kRowX, kRowY);
    EXPECT_GE(openRight - name.right, 3);
    EXPECT_LE(name.bottom - name.top, 24) << "one line: a long name is cut, never wrapped over the ring";
}

TEST_F(SmallBoxArtTest, EveryTextKeyOfTheBoxesIsInTheLanguageFile)
{
    ASSERT_EQ(g_Info.LoadGameFile("lang-english.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    for (int code : {0, 1, 2, 3, 4, 6, 9})
        EXPECT_FALSE(GetText(GetDictionaryResultKey(code), "").empty()) << GetDictionaryResultKey(code);
    EXPECT_EQ(GetText("ZUS_DEFAULT_RACING_NAME", ""), "Player");
}

TEST_F(SmallBoxArtTest, EveryPictureThePackBoxesAskForIsThere)
{
    for (int frame : {29, 31, 32})
        EXPECT_NE(Sets()->LoadFrameOnDemand(CMessageBoxState::kFrameSet, frame, g_RezMgr.GetRootDir(),
                                            CMessageBoxState::kFrameFolder),
                  nullptr)
            << "box frame " << frame;
    const struct {
        const char* m_pszSet;
        int m_nFirst, m_nLast;
    } sets[] = {
        {"GAME_WORKING", 1, 1},          {"GAME_WORKING_ANIMATION", 1, 5},   {"GAME_SHARE_EDIT", 1, 2},
        {"GAME_NUMBERS_PICTURESDOWNLOADED", 0, 9}, {"GAME_BUTTONS_SEND", 1, 4}, {"GAME_BUTTONS_COPYTOCLIPBOARD", 1, 4},
        {"GAME_BUTTONS_CANCEL", 1, 4},   {"GAME_BUTTONS_OK", 1, 4},          {"GAME_MESSAGEBOXHEADERS_DEFAULT", 1, 1},
    };
    for (const auto& s : sets) {
        CImageSet* set = Sets()->FindSet(s.m_pszSet);
        ASSERT_NE(set, nullptr) << s.m_pszSet;
        for (int frame = s.m_nFirst; frame <= s.m_nLast; ++frame)
            EXPECT_NE(set->GetImage(frame), nullptr) << s.m_pszSet << " frame " << frame;
    }
    // Two digits side by side at 8 pixels apart.
    EXPECT_LE(Sets()->FindSet("GAME_NUMBERS_PICTURESDOWNLOADED")->GetImage(0)->GetWidth(), 8);
}

TEST_F(SmallBoxArtTest, EveryTextOfThePackBoxesIsInTheLanguageFile)
{
    ASSERT_EQ(g_Info.LoadGameFile("lang-english.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    for (const char* key : {"GET_PACK_FAILURE", "SUBMIT_PACK_FAILURE", "SUBMIT_PACK_FAILURE_TO_BIG"})
        EXPECT_FALSE(GetText(key, "").empty()) << key;
    for (const std::string received : {"SUCCESS", "INSTALLED_ALREADY", "UPDATED", "EXTENDED", "BESIDE"})
        for (const char* part : {"_PREFIX", "_SUFFIX"})
            EXPECT_FALSE(GetText(("GET_PACK_" + received + part).c_str(), "").empty()) << received << part;
}

// A text that sends the player to the screen of picture packs calls it by
// the title the screen wears, whichever box says it.
TEST_F(SmallBoxArtTest, EveryTextCallsThePackScreenByItsTitle)
{
    ASSERT_EQ(g_Info.LoadGameFile("lang-english.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    const CZubInfoType* strings = g_Info.FindType("string");
    ASSERT_NE(strings, nullptr);
    int named = 0;
    for (const auto& record : strings->GetRecords()) {
        std::string text = record->GetString("val", "");
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        for (size_t at = text.find(" screen"); at != std::string::npos; at = text.find(" screen", at + 1)) {
            const std::string before = text.substr(0, at);
            const std::string words = before.substr(before.size() > 20 ? before.size() - 20 : 0);
            if (words.find("pack") == std::string::npos)
                continue;
            ++named;
            EXPECT_TRUE(before.size() >= 16 && before.compare(before.size() - 16, 16, "my picture packs") == 0)
                << record->GetString("ID", "") << ": " << record->GetString("val", "");
        }
    }
    EXPECT_GE(named, 2) << "the received and the installed-already pack boxes";
}

}  // namespace
