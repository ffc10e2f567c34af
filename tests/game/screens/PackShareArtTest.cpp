// What the pack boxes look up in the game's own archive: their frames, the
// share fields, the counter's digits, the buttons and the texts of the boxes
// that report how sharing and receiving went.
#include <gtest/gtest.h>

#include "game/shell/MessageBoxState.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {

// Tests here read the real MAIN archive instead of pictures made up in code, so a picture or text
// missing from it shows up as a failure.
class PackShareArtTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
        // The prefix and separator build the set names the tests look up, such as GAME_BUTTONS_OK.
        // A result of zero or less stops the test, because the set lookups depend on this tree.
        ASSERT_GT(Sets()->LoadDirTree(g_RezMgr.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
    }
    void TearDown() override
    {
        // g_Info is global, so the texts one test loads would otherwise still be there for the
        // next.
        g_Info.Clear();
        g_RezMgr.Close();
        ShellEngineFixture::TearDown();
    }
};

TEST_F(PackShareArtTest, EveryPictureTheBoxesAskForIsThere)
{
    // These frames are asked for from the archive root on demand; the GAME_IMAGES tree loaded in
    // SetUp does not stand in for them.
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
    // Both bounds are inclusive, so 0 to 9 covers ten digits. A missing set ends the test, since
    // it would be dereferenced next, while missing frames are reported one by one.
    for (const auto& s : sets) {
        CImageSet* set = Sets()->FindSet(s.m_pszSet);
        ASSERT_NE(set, nullptr) << s.m_pszSet;
        for (int frame = s.m_nFirst; frame <= s.m_nLast; ++frame)
            EXPECT_NE(set->GetImage(frame), nullptr) << s.m_pszSet << " frame " << frame;
    }
    // Two digits side by side at 8 pixels apart.
    EXPECT_LE(Sets()->FindSet("GAME_NUMBERS_PICTURESDOWNLOADED")->GetImage(0)->GetWidth(), 8);
}

TEST_F(PackShareArtTest, EveryTextOfTheBoxesIsInTheLanguageFile)
{
    ASSERT_EQ(g_Info.LoadGameFile("lang-english.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    // The fallback is empty, so a key the file lacks comes back empty and is named in the failure.
    for (const char* key : {"GET_PACK_SUCCESS_PREFIX", "GET_PACK_SUCCESS_SUFFIX", "GET_PACK_FAILURE",
                            "SUBMIT_PACK_FAILURE", "SUBMIT_PACK_FAILURE_TO_BIG"})
        EXPECT_FALSE(GetText(key, "").empty()) << key;
}

}  // namespace
