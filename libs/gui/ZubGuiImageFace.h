// What the image-drawn controls share: the engine core and the image set
// they draw from, the frame their look calls for, the image object queued
// at their centre, and the "GAME_BUTTONCLICK" sound.
// Depends on libs/graphics (image sets, object manager) and libs/DSndMgr.
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"

class CEngineCore;
class CImage;
class CImageSet;
class CSprite;
class CZubGuiControl;

class CZubGuiImageFace {
public:
    static constexpr const char* kClickSound = "GAME_BUTTONCLICK";

    // False without a core, a set or a first image.
    bool Bind(CEngineCore* pCore, CImageSet* pSet);
    bool BindByName(CEngineCore* pCore, const char* setName);
    void Clear() { m_pCore = nullptr; m_pSet = nullptr; }

    CImage* FirstImage() const;
    // The first image's rectangle (inclusive) centred on (x, y).
    RECT CentredRect(int x, int y) const;
    // Disabled: 3; active (pressed, or a check box that is on, which ends a
    // blink): 2; hovered: 4; blinking: 4 or 1 by the phase; else 1.
    static int ChooseFrame(CZubGuiControl& control, bool active);
    // The frame if the set has it, else its first frame.
    int HeldFrame(int frame) const;
    // Queues the frame at (x, y) with the object manager, to be stamped at
    // the next present.
    bool Queue(int x, int y, int frame) const;
    void PlayClick() const;

    // The controls shown as sprites: a logic that does nothing registered
    // under the name unless the registry has one; a sprite of the set at a
    // frame made with a logic name; a sprite found by unique id (none once
    // it is gone) and flagged for deletion.
    bool EnsureIdleLogic(const char* name) const;
    CSprite* CreateSprite(uint32_t id, int x, int y, int depth, const char* logicName, int frame) const;
    CSprite* FindSprite(uint32_t uniqueId) const;
    void DeleteSprite(uint32_t uniqueId) const;

    CEngineCore* m_pCore = nullptr;
    CImageSet* m_pSet = nullptr;
};
