// One frame of a busy screen: 500 animated sprites updated by their logics
// and drawn into the back buffer (800 by 600, 32 bits, headless display).
// Prints the time per frame. Run with SDL_VIDEODRIVER=dummy.
#include <benchmark/benchmark.h>

#include <vector>

#include "libs/DDrawMgr/Display.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/ddraw/DDraw.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Window.h"

namespace {

LRESULT BenchWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The cast is unchecked, so this logic may be attached only to objects that really are sprites.
// The position wraps at the right edge, from 799 to 0.
void Animate(CLogicObject* o)
{
    auto* s = static_cast<CSprite*>(o);
    s->m_AnimPlayer.Update(g_nSpriteDelta);
    s->x = (s->x + 1) % 800;
}

void BM_FiveHundredSprites(benchmark::State& state)
{
    // Time moves only when the loop advances it, so each frame sees the same 16 ms step however
    // long it takes. The clock is a local object, so the old one must be put back on every way
    // out.
    CManualClock clock;
    IClock* old = SetClock(&clock);
    WNDCLASSA wc{};
    wc.lpfnWndProc = BenchWindowProc;
    wc.lpszClassName = "TaveLoreSpriteBench";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowExA(0, "TaveLoreSpriteBench", "Tave Lore", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                               nullptr, nullptr, nullptr);
    DDrawSetDesktopBitCount(32);
    CEngineCore core;
    // The managers are registered before the core is initialised, and the code below fetches them
    // from it afterwards.
    RegisterDisplayManagers(core);
    RegisterImageSetManager(core);
    RegisterSpriteManagers(core);
    if (!core.Init(wnd, 800, 600, 32, ENGINE_WINDOWED | ENGINE_CAP_LOGIC_TIME)) {
        state.SkipWithError("no display");
        SetClock(old);
        return;
    }
    CImageSetMgr* sets = core.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    // This is the colour painted around the disc below; the two must stay equal for the corners to
    // be left out when drawing.
    sets->SetTransparentColor(255, 0, 255);
    for (int f = 1; f <= 4; ++f) {
        CxImage img;
        img.Create(32, 32, 24);
        // Draws a disc of radius about 14 around (16, 16): the pixel (16, 2) gives 196 and is
        // inside, (16, 1) gives 225 and is outside. The first colour byte, blue, changes with the
        // frame number.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                img.SetPixelColor(x, y, (x - 16) * (x - 16) + (y - 16) * (y - 16) < 200
                                            ? RGBQUAD{BYTE(60 * f), 200, 80, 0}
                                            : RGBQUAD{255, 0, 255, 0});
        std::vector<BYTE> png;
        img.Encode(png, CXIMAGE_FORMAT_PNG);
        sets->AddImageFromMemory("GAME_BALL", png.data(), 6, static_cast<DWORD>(png.size()), f, true, false);
    }
    const std::vector<BYTE> cycle = {32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                     0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto ani = std::make_unique<CAni>();
    ani->Load(nullptr, cycle.data(), cycle.size(), 0);
    // Ownership passes to the manager here, so the local pointer is empty afterwards.
    GetAniMgr(core)->Add("GAME_CYCLE100", std::move(ani));
    // The name has to be registered before the sprites below ask for it.
    GetLogicMgr(core)->Register(Animate, "Animate", 0);
    CSpriteMgr* sprites = GetSpriteMgr(core);
    for (int i = 0; i < 500; ++i) {
        CSprite* s = sprites->CreateSpriteByLogicName(101, (i * 37) % 800, (i * 53) % 600, 1000 + i % 7, "Animate", 0);
        // The frame number runs 1 to 4, matching the numbers under which the images were added.
        s->SetImageSet(sets->FindSet("GAME_BALL"), i % 4 + 1);
        s->SetAnimationByName("GAME_CYCLE100", false);
    }
    CDisplayBuffer* back = GetDisplay(core)->GetBack();
    for (auto _ : state) {
        // The clock moves before the update so that the logics see the new time, and the buffer is
        // cleared before drawing so that no sprite leaves a trail.
        clock.Advance(16);
        sprites->Update(true);
        back->GetSurface()->Fill(0);
        sprites->DrawAll(back);
    }
    state.counters["sprites"] = 500;
    // The core is shut down while its window and the manual clock still exist.
    core.Term();
    DestroyWindow(wnd);
    SetClock(old);
}
BENCHMARK(BM_FiveHundredSprites)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
