// The whole game with the scripted player reaching the quick-quit box, the
// load box and the title's resume button as a person does: by clicking the
// buttons on the screen.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "game/play/Meter.h"
#include "game/play/PlayCommands.h"
#include "game/screens/TitleState.h"
#include "game/shell/BoxParams.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxState.h"
#include "game/shell/StateIds.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/imagekit/xImage.h"
#include "tests/game/play/PlayGameFixture.h"
#include "tests/game/play/PlaySnapshot.h"

class QuitLoadBoxesFixture : public PlayGameFixture {
protected:
    static int StateId() { return CHeadlessGame::CurrentStateId(); }

    static CZubGuiButton* FindButton(CZubGuiMgr* controls, uint32_t command)
    {
        if (!controls)
            return nullptr;
        for (CZubGuiControl* control = controls->GetFirst(); control; control = controls->GetNext())
            if (auto* button = dynamic_cast<CZubGuiButton*>(control); button && button->m_nCommand == command)
                return button;
        return nullptr;
    }
    static CZubGuiButton* FindBoxButton(uint32_t command)
    {
        auto* box = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
        return box ? FindButton(&box->GetControls(), command) : nullptr;
    }
    // A click on the point, in one pump of messages when m_bClickInOnePump
    // says so, then 100 ms.
    void ClickAt(int x, int y)
    {
        if (m_bClickInOnePump)
            m_Player.ClickInOnePump(x, y);
        else
            m_Player.Click(x, y);
        m_Game.RunFor(100);
    }
    // A click on the button's middle; false when it is not on the screen.
    bool ClickButton(CZubGuiButton* button)
    {
        if (!button)
            return false;
        ClickAt(button->m_nCenterX, button->m_nCenterY);
        return true;
    }
    bool ClickBoxButton(uint32_t command) { return ClickButton(FindBoxButton(command)); }
    bool ClickQuit()
    {
        CZubGuiControl* quit = Play() ? Play()->GetControlList()->FindControl(CONTROL_QUIT) : nullptr;
        if (!quit)
            return false;
        ClickAt(quit->m_nCenterX, quit->m_nCenterY);
        return true;
    }
    // The title's resume button, once the title stands.
    bool ClickResume()
    {
        if (!m_Game.RunUntil([] { return StateId() == STATE_TITLE; }, 3000))
            return false;
        m_Game.RunFor(600);
        return ClickButton(FindButton(&CTitleState::Controls(), CMD_TITLE_RESUME));
    }
    // Pixels of the shown screen in the rectangle that are of the colour
    // looked for; -1 without a screenshot.
    int CountScreenPixels(const RECT& area, const std::function<bool(const RGBQUAD&)>& wanted) const
    {
        const std::string path = (std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "counted.png").string();
        CxImage shot;
        if (!m_Game.SaveScreenshot(path) || !shot.Load(path.c_str(), CXIMAGE_FORMAT_PNG))
            return -1;
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += wanted(shot.GetPixelColor(x, y));
        return count;
    }
    // Pixels of the score's yellow digits in the score box on the screen.
    int CountScoreDigitPixels() const
    {
        return CountScreenPixels(RECT{22, 200, 204, 238}, [](const RGBQUAD& p) {
            return p.rgbRed > 200 && p.rgbGreen > 170 && p.rgbBlue < 160;
        });
    }
    // The level reached with the tester's debug key (Right deals the level
    // after the current one), the game having begun where it did; true once
    // it is played.
    bool JumpToLevel(int level)
    {
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        g_nLevel = level - 1;
        m_Player.PressKey(VK_RIGHT);
        Command(CMD_PLAY_DEBUG_KEYS, 0);
        return WaitForStep(PLAYSTEP_PLAYING, 10000) && g_nLevel == level;
    }
    // The word being built, as its letters.
    static std::string WordBeingBuilt()
    {
        char word[CWordArea::kMaxLetters + 1] = {};
        g_WordArea.GetWord(word);
        return word;
    }

    // Plays until words were accepted, then saves through the quit box's
    // Save & Quit; the play snapshot at the save, empty when it failed.
    std::string PlayAndSaveThroughQuitBox(int words)
    {
        if (!WaitForStep(PLAYSTEP_PLAYING, 10000) ||
            !m_Player.PlayUntil([words] { return g_WordArea.GetWordsAccepted() >= words; }, 120000))
            return "";
        // The box holds the game still: what it shows is what is saved, once
        // the meter has paid its pieces (a save pays one it owes first).
        if (!m_Game.RunUntil([] { return g_PieceMeter.GetValue() < g_PieceMeter.GetMax(); }, 20000) ||
            !ClickQuit() || StateId() != STATE_QUIT)
            return "";
        const std::string snapshot = PlaySnapshot();
        if (!ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE))
            return "";
        return m_Game.RunUntil([] { return StateId() == STATE_TITLE; }, 3000) ? snapshot : "";
    }

    // Clicks come as the window system delivers a quick one: down and up in one pump.
    bool m_bClickInOnePump = false;
};
