// The engine with the sprite, object, logic and animation managers on a
// scripted clock, image sets of plain coloured frames, and a trace that the
// test logics write to.
#pragma once
#include <string>
#include <vector>

#include "libs/graphics/AniMgr.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "platform/win32/Clock.h"
#include "tests/libs/graphics/EngineFixture.h"

inline std::vector<std::string> g_Trace;

class SpriteFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        g_Trace.clear();
        m_pOldClock = SetClock(&m_Clock);
        m_Clock.Set(5000);
        RegisterSpriteManagers(m_core);
        Start(32);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        SetClock(m_pOldClock);
    }

    CSpriteMgr* Sprites() { return GetSpriteMgr(m_core); }
    CLogicMgr* Logics() { return GetLogicMgr(m_core); }
    CAniMgr* Anis() { return GetAniMgr(m_core); }
    CObjectMgr* Objects() { return GetObjectMgr(m_core); }

    // A set of size x size frames, frame f filled with colour(f).
    CImageSet* MakeSet(const char* name, const std::vector<int>& frames, int size, DWORD (*colour)(int))
    {
        for (int f : frames) {
            const DWORD c = colour(f);
            const auto png = Encode(MakeKitImage(size, size, [c](int, int) { return c; }), CXIMAGE_FORMAT_PNG);
            EXPECT_NE(Sets()->AddImageFromMemory(name, png.data(), 6, static_cast<DWORD>(png.size()), f, true, false),
                      nullptr);
        }
        return Sets()->FindSet(name);
    }

    // One frame of the sprite clock.
    void Frame(DWORD ms)
    {
        m_Clock.Advance(ms);
        Sprites()->Update(true);
    }

    CManualClock m_Clock;
    IClock* m_pOldClock = nullptr;
};
