// The player's files as the whole game keeps them, played as a person plays:
// a data folder that refuses every write is told once in a box and the game
// plays on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/app/GameMgr.h"
#include "game/pictures/PackMgr.h"
#include "game/screens/CreateState.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/Options.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/SafeFile.h"
#include "tests/game/pictures/PictureFixtures.h"
#include "tests/game/play/PlayGameFixture.h"

namespace fs = std::filesystem;

namespace {
fs::path DataFolder()
{
    return fs::path(std::getenv("XDG_DATA_HOME")) / "tavelore";
}

class KeptFilesTest : public PlayGameFixture {
protected:
    KeptFilesTest() { m_bStartInSetUp = false; }
    void TearDown() override
    {
        SetSafeWriteFailureForTests(ESafeWriteStep::None);
        PlayGameFixture::TearDown();
    }
    // The boxes that opened from here on, counted each frame.
    int CountBoxesWhile(const std::function<bool()>& until, DWORD maxMs)
    {
        m_Game.RunUntil([&] {
            const bool up = CHeadlessGame::CurrentStateId() == STATE_MESSAGEBOX;
            if (up && !m_bBoxWasUp) {
                ++m_nBoxes;
                m_sLastBox = g_BoxParams.m_szBody;
            }
            m_bBoxWasUp = up;
            return until();
        }, maxMs);
        return m_nBoxes;
    }

    int m_nBoxes = 0;
    bool m_bBoxWasUp = false;
    std::string m_sLastBox;
};

// Writes are refused as a full disk or a read-only folder refuses them (the
// tests run with rights that a read-only folder would not stop).
TEST_F(KeptFilesTest, AFolderThatRefusesWritesIsToldOnceAndTheGamePlaysOn)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    m_Game.RunFor(600);
    SetSafeWriteFailureForTests(ESafeWriteStep::Rename);

    m_Player.PressAltKey(SDLK_RETURN);  // a kept setting changes
    EXPECT_EQ(CountBoxesWhile([] { return false; }, 500), 1);
    ASSERT_EQ(CHeadlessGame::CurrentStateId(), STATE_MESSAGEBOX);
    EXPECT_NE(m_sLastBox.find("scores and settings could not be written"), std::string::npos) << m_sLastBox;
    EXPECT_NE(m_sLastBox.find(DataFolder().string()), std::string::npos) << "it says where: " << m_sLastBox;
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_TITLE; }, 2000));

    // Later failures in the session, on the title and over a game, open no other box.
    m_Player.PressAltKey(SDLK_RETURN);
    EXPECT_EQ(CountBoxesWhile([] { return false; }, 500), 1);
    ASSERT_TRUE(m_Game.StartMainGameFromTitle());
    EXPECT_EQ(CountBoxesWhile([] { return g_bPlaying; }, 10000), 1);
    EXPECT_TRUE(g_bPlaying) << "the game plays on";
    EXPECT_TRUE(m_Player.PlayOneWord(false));
}

// The pack screen's on/off tick is written to the pack at once: refused, it
// is told in the same box.
TEST_F(KeptFilesTest, APackChoiceThatCannotBeWrittenIsTold)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    const std::string photo = (DataFolder() / "holiday.jpg").string();
    WriteTestPhoto(photo, 320, 240, CXIMAGE_FORMAT_JPG);
    ASSERT_NE(g_PackMgr.CreatePack("Holiday", photo), nullptr);
    Command(CMD_SET_STATE, STATE_CREATE);
    ASSERT_TRUE(m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_CREATE; }, 3000));
    m_Game.RunFor(600);
    SetSafeWriteFailureForTests(ESafeWriteStep::Rename);
    CZubGuiCheckBox* tick = nullptr;
    CZubGuiMgr& controls = CCreateState::Controls();
    for (CZubGuiControl* c = controls.GetFirst(); c; c = controls.GetNext())
        if (auto* box = dynamic_cast<CZubGuiCheckBox*>(c); box && box->m_nOffCommand == CPackMgr::kRowOffCommand)
            tick = box;
    ASSERT_NE(tick, nullptr);
    m_Player.Click(tick->m_nCenterX, tick->m_nCenterY);
    EXPECT_EQ(CountBoxesWhile([] { return false; }, 500), 1);
    EXPECT_NE(m_sLastBox.find(DataFolder().string()), std::string::npos) << m_sLastBox;
    EXPECT_FALSE(g_PackMgr.GetPack(0)->IsEnabled()) << "the choice still counts in this session";
}

}  // namespace
