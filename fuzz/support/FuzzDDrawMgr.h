// The one DirectDraw manager, without a window, that the display-side fuzz
// targets draw through; made on first use under SDL's dummy video driver.
#pragma once
#include <cstdlib>

#include "libs/DDrawMgr/DDrawMgr.h"

inline CDDrawMgr& FuzzDDrawMgr()
{
    static CDDrawMgr* mgr = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        auto* m = new CDDrawMgr();
        m->Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
        return m;
    }();
    return *mgr;
}
