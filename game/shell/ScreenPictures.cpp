// Pictures onto the screen's buffers (see ScreenPictures.h).
#include "game/shell/ScreenPictures.h"

#include "game/shell/SpriteLayer.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/SpriteStartup.h"

CImage* FindScreenFrame(const char* imageSet, int frame)
{
    CImageSetMgr* sets = g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
    CImage* image = sets ? sets->GetImage(imageSet, frame) : nullptr;
    if (!image)
        DebugPrintf("No frame %i in the image set %s\n", frame, imageSet);
    return image;
}

bool DrawScreenImage(CImage* image, int left, int top)
{
    // The engine's readiness is tested before the display is asked for; a missing display then
    // ends in the same refusal as a missing image.
    CDisplay* display = g_EngineCore.IsReady() ? GetDisplay(g_EngineCore) : nullptr;
    CSpriteLayer layer;
    if (!image || !display || !layer.Init(&g_EngineCore, true, false, false))
        return false;
    bool drawn = false;
    for (CBackBuffer* buffer : {display->GetWork(), display->GetBack()}) {
        if (!buffer || !buffer->GetSurface())
            continue;
        layer.SetTarget(buffer->GetSurface());
        // The draw stands to the left of ||, so the second buffer is drawn even after the first
        // succeeded. One successful draw is enough for true.
        drawn = layer.DrawImage(left, top, image) || drawn;
    }
    return drawn;
}

bool DrawScreenFrameCentred(const char* imageSet, int frame, int x, int y)
{
    CImage* image = FindScreenFrame(imageSet, frame);
    // A null image stops the expression before its size is read. Halves are whole numbers: a frame
    // 101 wide centred on x = 320 starts at 320 - 50 = 270.
    return image && DrawScreenImage(image, x - image->GetWidth() / 2, y - image->GetHeight() / 2);
}

void DrawQueuedObjects()
{
    CDisplay* display = g_EngineCore.IsReady() ? GetDisplay(g_EngineCore) : nullptr;
    // Does nothing without a ready engine, a display or an object manager.
    if (CObjectMgr* objects = display ? GetObjectMgr(g_EngineCore) : nullptr)
        objects->Update(display->GetBack(), display->GetWork());
}
