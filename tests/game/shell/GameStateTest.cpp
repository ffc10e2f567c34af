// The screen base over the game's engine: what a screen or a box leaves
// behind when it ends, a window's paint that only draws, and the debug line.
#include "game/shell/GameState.h"

#include <SDL.h>

#include "game/app/GameMgr.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/StateIds.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "tests/game/shell/ShellEngineFixture.h"

namespace {
// Checks who owns what is on the screen when a state ends or the window is painted. Sprites and
// queued stamps borrow pictures from an image set, so each test makes some through MakeBorrowers,
// ends a state or paints, and then counts what is left and reads pixels back. The counter here
// goes up each time a sprite's logic runs, which lets a test tell a paint from a full frame. SetUp
// zeroes it, because it outlives the fixture.
int g_nLogicRuns = 0;
void CountingLogic(CLogicObject*) { ++g_nLogicRuns; }

DWORD Red(int) { return 0xFF0000; }

class GameStateTest : public ShellEngineFixture {
protected:
    void SetUp() override
    {
        ShellEngineFixture::SetUp();
        g_nLogicRuns = 0;
        // The logic has to be registered before MakeBorrowers can create a sprite that asks for it
        // by name.
        ASSERT_NE(GetLogicMgr(g_EngineCore)->Register(CountingLogic, "CountingLogic", 0), nullptr);
        m_pSet = MakeSet("TITLE_PANEL", {1}, 20, 20, Red);
        ASSERT_NE(m_pSet, nullptr);
    }
    static CSpriteMgr* Sprites() { return GetSpriteMgr(g_EngineCore); }
    static CObjectMgr* Objects() { return GetObjectMgr(g_EngineCore); }
    // A sprite of the panel at (x, y) and a queued stamp of it.
    void MakeBorrowers(int x, int y)
    {
        CSprite* sprite = Sprites()->CreateSpriteByLogicName(7, x, y, 10, "CountingLogic", 0);
        ASSERT_NE(sprite, nullptr);
        // The sprite and the stamp below both draw from m_pSet, so neither may be drawn once that
        // set is removed.
        sprite->SetImageSet(m_pSet, 1);
        ASSERT_NE(Objects()->CreateImageObjectFromSet(x, y, m_pSet, 1, false), nullptr);
    }

    CImageSet* m_pSet = nullptr;
};

// Holds or lets go of a Shift key, as the window's input sees it.
void PressShift(HWND hwnd, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // The window id ties the event to this window, whose messages are read below.
    e.key.windowID = SDL_GetWindowID(GetSdlWindow(hwnd));
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_LSHIFT;
    e.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    SDL_PushEvent(&e);
    MSG msg;
    // Reading the messages is what carries the pushed event through to the key state. The empty
    // loop also drains them, so no key message is left for a later step.
    while (PeekMessageA(&msg, hwnd, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
}

bool HasRedIn(CDirSurf* surface, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD c = PixelAt(surface, x, y);
            // The limits leave room for the softened edges of letters: 0xC01010 counts as red,
            // while white fails on its green part of 0xFF.
            if ((c >> 16) > 0x80 && ((c >> 8) & 0xFF) < 0x40)
                return true;
        }
    return false;
}
}  // namespace

TEST_F(GameStateTest, AnEndingScreenTakesItsSpritesAndQueuedImagesWithIt)
{
    CGameState title;
    ASSERT_TRUE(title.Init(STATE_TITLE, 0, 0, 0));
    MakeBorrowers(100, 100);
    title.Term();
    EXPECT_EQ(Objects()->GetCount(), 0u);
    EXPECT_EQ(Sprites()->GetCount(), 0u);
    EXPECT_EQ(Sets()->FindSet("TITLE_PANEL"), nullptr);
    // A sprite or stamp that had outlived the set would be drawn from freed pictures here.
    CGameState::Present();  // nothing left that points into the removed set
}

TEST_F(GameStateTest, AnEndingBoxLeavesTheScreensSpritesButNotItsQueue)
{
    MakeBorrowers(100, 100);
    CSprite* flagged = Sprites()->CreateSpriteByLogicName(8, 50, 50, 10, "CountingLogic", 0);
    ASSERT_NE(flagged, nullptr);
    // Of the two sprites, the one already marked for deletion goes with the box, and the screen's
    // own, of type 7, stays. That is why the count below is 1.
    flagged->SetFlags(flagged->GetFlags() | SPRITE_DELETE);  // a closing box's knob
    CGameState box;
    ASSERT_TRUE(box.Init(STATE_QUIT, 0, 0, 0));
    box.Term();
    EXPECT_EQ(Objects()->GetCount(), 0u);
    EXPECT_EQ(Sprites()->GetCount(), 1u);
    EXPECT_NE(Sprites()->FindByTypeId(7), nullptr);
}

TEST_F(GameStateTest, AWindowsPaintOnlyDrawsAndPresents)
{
    const HWND oldMain = g_hMainWnd;
    g_hMainWnd = m_hWnd;
    MakeBorrowers(200, 200);
    Work()->Fill(0);
    Back()->Fill(0);
    EXPECT_TRUE(g_GameMgr.OnPaint());
    // The old window is put back before the checks, so that a failing one cannot leave the global
    // changed.
    g_hMainWnd = oldMain;
    EXPECT_EQ(g_nLogicRuns, 0) << "no sprite logic runs in a paint";
    EXPECT_EQ(Objects()->GetCount(), 1u) << "the queued stamp waits for the next frame";
    EXPECT_EQ(PixelAt(Front(), 200, 200), 0xFF0000u) << "the sprites are drawn and presented";
    EXPECT_EQ(PixelAt(Back(), 200, 200), 0u) << "the back buffer is the background again";
    // The paint kept the stamp in the queue, so the test drops it itself while its image set still
    // exists.
    Objects()->Clear();
}

TEST_F(GameStateTest, TheDebugLineShowsOnlyWithTheDebugSwitchAndShiftHeld)
{
    g_ZubText.SetFontFolder(TL_FONT_STAGE);
    CZubFont* font = g_ZubText.LoadFontFromFile("COMICNEUE-BOLD.OTF", "Comic Sans MS", 0, false, 1000);
    ASSERT_NE(font, nullptr);
    g_ZubText.SetDefaultFont(font);
    CGameState title;
    ASSERT_TRUE(title.Init(STATE_TITLE, 0, 0, GSF_KEEP_RESOURCES_UNLOADED));
    const struct {
        bool debugKeys, shift, shown;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        g_bDebugKeys = c.debugKeys;
        PressShift(m_hWnd, c.shift);
        // Both buffers are blackened for each case, so red drawn in an earlier one cannot be taken
        // for this one's line.
        Work()->Fill(0);
        Back()->Fill(0);
        ASSERT_TRUE(title.Update());
        EXPECT_EQ(HasRedIn(Front(), 200, 24), c.shown) << c.debugKeys << c.shift;
    }
    // The switch and the held key belong to the whole program, not to the fixture, and would carry
    // over into the next test.
    g_bDebugKeys = false;
    PressShift(m_hWnd, false);
    title.Term();
    g_ZubText.Term();
}
