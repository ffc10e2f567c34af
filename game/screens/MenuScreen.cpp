// The front end's full-screen ground.
#include "game/screens/MenuScreen.h"

#include "game/shell/Globals.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiMgr.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

// Runs a full screen on top of a control list it holds by reference. Mouse messages go to that
// list, DrawScreen repaints the whole screen, and UpdateScreen advances and shows one frame. The
// list outlives the screen, so Term empties it, but only while the engine is ready.
void CMenuScreen::Term()
{
    CGameState::Term();
    RemoveAllSprites();
    if (g_EngineCore.IsReady())
        m_Controls.Clear();
    // Reset is virtual, so a derived screen that overrides it has its own version run here.
    Reset();
}

void CMenuScreen::Reset()
{
    RemoveAllSprites();
    CGameState::Reset();
}

void CMenuScreen::RemoveAllSprites()
{
    if (!g_EngineCore.IsReady())
        return;
    if (CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore))
        sprites->DeleteAll();
}

// ShowCursor returns the new display count, and the cursor shows from 0 up. From a count of -3 the
// calls return -2, -1 and 0, so three are made. The limit of 64 ends the loop if the count stays
// negative.
void CMenuScreen::ShowCursorUntilVisible()
{
    // Each call raises the count by one; the loop stops once it is shown.
    for (int tries = 0; tries < 64 && ShowCursor(TRUE) < 0; ++tries) {
    }
}

bool CMenuScreen::OnMouseMove(WPARAM keys, int x, int y)
{
    m_Controls.OnMouseMove(keys, x, y);
    return true;
}

bool CMenuScreen::OnLButtonDown(WPARAM keys, int x, int y)
{
    m_Controls.OnLButtonDown(keys, x, y);
    return true;
}

bool CMenuScreen::OnLButtonUp(WPARAM keys, int x, int y)
{
    m_Controls.OnButtonUp(keys, x, y);
    return true;
}

void CMenuScreen::RestartControls()
{
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
}

CZubGuiImageButton* CMenuScreen::AddButton(uint32_t id, int x, int y, uint32_t command, const char* imageSet)
{
    auto* button = new CZubGuiImageButton();
    // The list takes the button over once AddControl succeeds. Until then it belongs to this
    // method, so either failure deletes it here.
    if (!button->InitByName(id, x, y, command, &g_EngineCore, imageSet, 0, GUI_CAN_HOVER) ||
        !m_Controls.AddControl(button, true)) {
        delete button;
        return nullptr;
    }
    return button;
}

void CMenuScreen::DrawScreen()
{
    // The background goes in before the controls, which it would otherwise paint over.
    LoadBackground(m_szBackground, 2, false);
    LoadBackground(m_szBackground, 1, false);
    m_Controls.Draw(true);
    FinishRedraw();
}

void CMenuScreen::UpdateScreen()
{
    m_Controls.Update();
    m_Controls.Draw(false);
    CGameState::Present();
}

void CMenuScreen::PostCommand(uint32_t command, LPARAM lParam)
{
    // Posted, not sent: the caller goes on at once and the command is handled later from the
    // message queue.
    PostMessageA(g_hMainWnd, WM_COMMAND, command, lParam);
}
