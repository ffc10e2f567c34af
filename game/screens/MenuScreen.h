// The ground of the front end's full screens (the title and the mode
// select): a control list that lives for the whole run, the mouse handed to
// it, image buttons added to it, the background drawn under it, and every
// sprite removed when the screen ends.
#pragma once
#include <cstdint>

#include "game/shell/GameState.h"

class CZubGuiImageButton;
class CZubGuiMgr;

class CMenuScreen : public CGameState {
public:
    CMenuScreen(CZubGuiMgr& controls, const char* background) : m_Controls(controls), m_szBackground(background) {}

    void Term() override;
    void Reset() override;
    bool Enter(int) override { return true; }
    bool Pause(int) override { return true; }
    bool OnMouseMove(WPARAM keys, int x, int y) override;
    bool OnLButtonDown(WPARAM keys, int x, int y) override;
    bool OnLButtonUp(WPARAM keys, int x, int y) override;

protected:
    // Empties the list and makes it the main window's again.
    void RestartControls();
    // A clickable image button centred on (x, y), owned by the list; null
    // when its image set is missing or the list is full.
    CZubGuiImageButton* AddButton(uint32_t id, int x, int y, uint32_t command, const char* imageSet);
    // The background into the work and back buffers and every control
    // drawn, without showing them.
    void DrawScreen();
    // One frame of the controls and the screen.
    void UpdateScreen();
    void RemoveAllSprites();
    static void ShowCursorUntilVisible();
    static void PostCommand(uint32_t command, LPARAM lParam = 0);

    CZubGuiMgr& m_Controls;

private:
    const char* m_szBackground;
};
