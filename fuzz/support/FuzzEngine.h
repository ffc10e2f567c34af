// A started engine for the fuzz targets that load real objects, so that
// every lookup their loaders make finds something: a window under SDL's
// dummy driver, the display, image-set and sprite managers, and a small
// archive of our own writers' making. Its image sets are "GAME_BEE" (two
// plain frames and a run-length frame with drawing offsets), "GAME_GRASS"
// and "GAME_WATER" (tile sets); its animation is "GAME_FLY"; the logics
// "Idle", "OnHit" and "Flyer" (the level's second sprite grid) are
// registered. Made on first use and kept to the process's end.
#pragma once
#include <cstdlib>
#include <vector>

#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/AnimPlayer.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/RezMgr.h"
#include "platform/imagekit/xImage.h"
#include "tests/libs/graphics/AniTestUtil.h"
#include "tests/support/EngineWindow.h"
#include "tests/support/PaletteImageWriters.h"
#include "tools/rezpack/RezWriter.h"

class CFuzzEngine {
public:
    static CFuzzEngine& Get()
    {
        // Never destroyed: no static's destructor runs the engine's end.
        static CFuzzEngine* engine = new CFuzzEngine();
        return *engine;
    }

    CEngineCore& Core() { return m_Core; }
    CSpriteMgr& Sprites() { return *GetSpriteMgr(m_Core); }
    CDisplayBuffer* Back() { return GetDisplay(m_Core)->GetBack(); }

private:
    static void Idle(CLogicObject*) {}

    static std::vector<uint8_t> Png(int width, int height)
    {
        CxImage image;
        image.Create(width, height, 24);
        std::vector<BYTE> bytes;
        image.Encode(bytes, CXIMAGE_FORMAT_PNG);
        return bytes;
    }

    static std::vector<uint8_t> RunLengthFrame()
    {
        SRlePidImage pid;
        pid.width = 8;
        pid.height = 2;
        for (int i = 0; i < 16; ++i)
            pid.pixels.push_back(i % 5 == 0 ? SRlePidImage::kRleClear : i);
        pid.palette = MakeTestPalette();
        pid.offsetX = 3;
        pid.offsetY = -2;
        return WriteRlePid(pid);
    }

    static std::vector<uint8_t> Archive()
    {
        CRezWriter writer("fuzz");
        writer.AddItem("GAME/IMAGES/BEE/BEE1.PNG", Png(8, 6));
        writer.AddItem("GAME/IMAGES/BEE/BEE2.PNG", Png(5, 9));
        writer.AddItem("GAME/IMAGES/BEE/BEE3.PID", RunLengthFrame());
        writer.AddItem("GAME/IMAGES/GRASS/GRASS1.PNG", Png(16, 16));
        writer.AddItem("GAME/IMAGES/WATER/WATER1.PNG", Png(16, 16));
        AniRecord step;
        step.imageOp = 1;
        step.advance = ANI_ADV_NEXT;
        step.duration = 100;
        AniRecord last = step;
        last.advance = ANI_ADV_RESTART;
        writer.AddItem("GAME/ANIS/FLY.ANI", BuildAni({step, step, last}));
        return writer.Build();
    }

    CFuzzEngine() : m_Archive(Archive())
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        DDrawSetDesktopBitCount(32);
        RegisterDisplayManagers(m_Core);
        RegisterImageSetManager(m_Core);
        RegisterSpriteManagers(m_Core);
        HWND window = CreateEngineTestWindow();
        if (!window || !m_Core.Init(window, 800, 600, 32, ENGINE_WINDOWED | ENGINE_SYSMEM_COPIES) ||
            !m_Rez.OpenFromMemory(m_Archive.data(), m_Archive.size()))
            std::abort();
        CImageSetMgr& sets = *m_Core.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
        sets.SetTransparentColor(255, 0, 255);
        sets.LoadDirTree(m_Rez.FindDir("GAME/IMAGES"), "GAME", "_");
        GetAniMgr(m_Core)->LoadDir(m_Rez.FindDir("GAME/ANIS"), "GAME", "_");
        CLogicMgr& logics = *GetLogicMgr(m_Core);
        logics.Register(Idle, "Idle", 0);
        logics.Register(Idle, "OnHit", 0);
        logics.Register(Idle, "Flyer", 1);
    }

    std::vector<uint8_t> m_Archive;
    CRezMgr m_Rez;
    CEngineCore m_Core;
};
