// The box screenshots' fixture and saver: the boxes over a plain screen with
// the game's own archive, its images and the faces "Arial" (the default)
// and "Tahoma" from the staged fonts; what was drawn is saved as a PNG in
// the screenshots folder, the one the environment's TL_SHOT_DIR names or
// else the build's (the test's own TL_SHOT_DIR definition).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/screens/SmallBoxes.h"
#include "libs/rez/RezMgr.h"
#include "libs/text/ZubText.h"
#include "tests/game/shell/BoxScreenFixture.h"

inline void SaveBoxShot(CDirSurf* screen, const std::string& fileName)
{
    const char* folder = std::getenv("TL_SHOT_DIR");
    if (!folder)
        folder = TL_SHOT_DIR;
    std::filesystem::create_directories(folder);
    CxImage shot = MakeKitImage(screen->GetWidth(), screen->GetHeight(),
                                [screen](int x, int y) { return PixelAt(screen, x, y); });
    const std::vector<BYTE> png = Encode(shot, CXIMAGE_FORMAT_PNG);
    std::ofstream(std::string(folder) + "/" + fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class BoxShotsFixture : public BoxScreenFixture {
protected:
    void SetUp() override
    {
        BoxScreenFixture::SetUp();
        g_BoxParams.m_bFade = false;
        ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
        ASSERT_GT(Sets()->LoadDirTree(g_RezMgr.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
        g_ZubText.SetFontFolder(TL_FONT_STAGE);
        CZubFont* arial = g_ZubText.LoadFontFromFile("LIBERATIONSANS-REGULAR.TTF", "Arial", 0, false, 1700);
        ASSERT_NE(arial, nullptr);
        ASSERT_NE(g_ZubText.LoadFontFromFile("DEJAVUSANSCONDENSED-BOLD.TTF", "Tahoma", 0, false, 1700), nullptr);
        g_ZubText.SetDefaultFont(arial);
        RegisterSmallBoxStates();
    }
    void TearDown() override
    {
        g_StateMgr.Term();
        g_ZubText.Term();
        g_RezMgr.Close();
        BoxScreenFixture::TearDown();
    }
};
