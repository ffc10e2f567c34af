// The game's own buttons, check box and slider knob as the build packs them
// into the MAIN archive: every set a box or screen makes a control from is
// there with the frames the controls draw, and makes a working control.
#include <gtest/gtest.h>

#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiSlider.h"
#include "libs/rez/RezMgr.h"
#include "tests/libs/gui/GuiFixture.h"

namespace {

const char* const kButtonSets[] = {
    "OK", "CANCEL", "YES", "NO", "NEXT", "BACK", "MOREGAMES", "DLGNOTHANKS", "DLGSUBMIT", "ONLINESUPPORT", "SEND",
    "AGREE", "SHUFFLE", "LASTWORD", "SUBMIT", "PLAYBACK", "CLEAR", "QUIT", "MENU", "HELP", "HINT0", "HINT1",
    "HINT2", "HINT3", "PLAYMINIMIZE", "PLAYCLOSE", "NEXTLEVEL", "FREEWORD", "QUITSAVEGAME", "RESUMEGAME",
    "SAVEGAME", "SUBMITDICTIONARY", "OPTIONS", "ENDGAME", "EXITTODESKTOP", "CLEARHIGHSCORES", "TIPSRESUME",
    "TIPSNEXT", "TIPSDISABLE", "COPYTOCLIPBOARD", "YESDESTRUCTIVE",
};

class GameButtonsTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        ASSERT_TRUE(m_Rez.OpenFromResource(nullptr, "MAIN"));
        ASSERT_GT(Sets()->LoadDirTree(m_Rez.FindDir("GAME_IMAGES"), "GAME", "_"), 0);
    }
    void ExpectFrames(const std::string& name, int frames)
    {
        CImageSet* set = Sets()->FindSet(name);
        ASSERT_NE(set, nullptr) << name;
        const CImage* first = set->GetImage(1);
        ASSERT_NE(first, nullptr) << name;
        for (int f = 1; f <= frames; ++f) {
            const CImage* image = set->GetImage(f);
            ASSERT_NE(image, nullptr) << name << " frame " << f;
            EXPECT_EQ(image->GetWidth(), first->GetWidth()) << name << " frame " << f;
            EXPECT_EQ(image->GetHeight(), first->GetHeight()) << name << " frame " << f;
        }
    }
    CRezMgr m_Rez;
};

TEST_F(GameButtonsTest, EveryButtonSetHasItsFourFramesAndMakesAWorkingButton)
{
    uint32_t command = 42000;
    for (const char* name : kButtonSets) {
        const std::string set = std::string("GAME_BUTTONS_") + name;
        ExpectFrames(set, 4);
        auto* button = new CZubGuiImageButton;
        ASSERT_TRUE(button->InitByName(command, 400, 300, command, &m_core, set.c_str(), 0, 0)) << name;
        ASSERT_TRUE(m_Gui.AddControl(button, true));
        Click(400, 300);
        EXPECT_EQ(Commands(), std::vector<WPARAM>{command}) << name;
        m_Gui.RemoveControl(button);
        ++command;
    }
    // The box row: buttons of the standard width, low enough for the menu column.
    EXPECT_EQ(Sets()->GetImage("GAME_BUTTONS_OK", 1)->GetWidth(), 108);
    EXPECT_LE(Sets()->GetImage("GAME_BUTTONS_EXITTODESKTOP", 1)->GetHeight(), 40);
}

// A box button's colour says what it does, alike in every box: green for a
// harmless confirm, blue for the way back, red only for the choice that
// quits, ends, replaces or deletes.
TEST_F(GameButtonsTest, BoxButtonsAreColouredByWhatTheyDo)
{
    enum EColour { OTHER, GREEN, BLUE, RED };
    const auto colourOf = [this](const std::string& set) {
        const CImage* image = Sets()->GetImage(set.c_str(), 1);
        if (!image)
            return OTHER;
        // The face left of the label, half-way down.
        const DWORD pixel = PixelAt(image->GetSurface(), 8, image->GetHeight() / 2);
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        if (r > g + 60 && r > b + 60)
            return RED;
        if (g > r + 40 && g > b + 40)
            return GREEN;
        if (b > r + 60 && b > g + 30)
            return BLUE;
        return OTHER;
    };
    const std::pair<const char*, EColour> kLooks[] = {
        {"OK", GREEN},           {"YES", GREEN},          {"SEND", GREEN},          {"AGREE", GREEN},
        {"DLGSUBMIT", GREEN},    {"QUITSAVEGAME", GREEN}, {"CANCEL", BLUE},         {"NO", BLUE},
        {"DLGNOTHANKS", BLUE},   {"TIPSDISABLE", BLUE},   {"YESDESTRUCTIVE", RED},  {"ENDGAME", RED},
        {"EXITTODESKTOP", RED},  {"CLEARHIGHSCORES", RED},
    };
    for (const auto& [name, colour] : kLooks)
        EXPECT_EQ(colourOf(std::string("GAME_BUTTONS_") + name), colour) << name;
}

TEST_F(GameButtonsTest, CheckBoxAndSliderKnobSetsMakeTheirControls)
{
    ExpectFrames("GAME_CHECKBOXES", 4);
    ExpectFrames("GAME_SLIDERKNOB", 1);
    CZubGuiImageCheckBox box;
    EXPECT_TRUE(box.InitByName(1, 100, 100, 2, 3, &m_core, "GAME_CHECKBOXES", 0, 0));
    CZubGuiImageSlider slider;
    EXPECT_TRUE(slider.InitByName(4, 5, 6, 7, &m_core, "GAME_SLIDERKNOB", 100, 300, 352, 300, 0, 100, 50, 0, 0, true,
                                  nullptr, 0, 0));
    EXPECT_EQ(slider.m_nKnobHeight, Sets()->GetImage("GAME_SLIDERKNOB", 1)->GetHeight());
}

}  // namespace
