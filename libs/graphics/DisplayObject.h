// Display objects: everything drawn per frame on top of the background.
// CDisplayObject is a drawable position with the drawing attributes that
// CImage::Draw reads and records (SDrawState); CLogicObject adds logic
// slots, collision data and a unique id. The game's logics read and write
// these fields directly. Depends on the engine object and the image.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "libs/core/EngineObject.h"
#include "libs/graphics/GridNode.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/Logic.h"
#include "platform/win32/Win32Types.h"

class CSaveFields;
class CSaveStream;

// The engine-object flags word of display objects.
enum ESpriteFlags : uint32_t {
    SPRITE_NO_COLLIDE = 0x1,
    SPRITE_NEVER_HIT = 0x4,
    SPRITE_HAS_HIT_POINTS = 0x8,
    SPRITE_NEVER_HITS = 0x80,
    SPRITE_UNLISTED = 0x800,
    SPRITE_DELETE = 0x10000,
    SPRITE_RESORT = 0x20000,
    SPRITE_WORLD = 0x40000,
    SPRITE_ENDING_CALL = 0x80000,
    SPRITE_RUN_AT_CREATION = 0x200000,
    SPRITE_GRID_CATEGORY1 = 0x800000,
    SPRITE_GRID_CATEGORY2 = 0x1000000,
    SPRITE_SOUND_IF_VISIBLE = 0x2000000,
    SPRITE_NO_SHADOW_UPDATE = 0x8000000,
};

// The drawn record's words as they were before the last background restore.
struct COldDrawn {
    LONG drawnX = 0, drawnY = 0;
    RECT drawnRect{UNSET_POSITION, 0, 0, 0};
    LONG drawnWidth = 0, drawnHeight = 0;
    LONG drawnMarker = -1;
};

// A box relative to the object's position; left UNSET_POSITION means none.
inline RECT NoBox() { return RECT{UNSET_POSITION, 0, 0, 0}; }

// Position (x, y; x unset means none), draw offset, drawn record, draw
// flags, blinking, alpha, own blit and clip rectangle come from SDrawState.
class CDisplayObject : public CEngineObject, public SDrawState {
public:
    CDisplayObject(CEngineCore* core, uint32_t id, uint32_t flags);
    void Reset() override;
    virtual bool InitPosition(int nX, int nY);
    bool IsDrawn() const { return drawnMarker == 0; }
    // Draws the image for this object, with its object flags.
    void DrawImage(CImage* pImage, CDisplayBuffer* pTarget);

    CEngineObject* m_pLayer = nullptr;  // the engine's level; world objects are placed through it
    // The run-length drawing path's effect: two parameters, a mode, an enable flag.
    int m_nEffectParam1 = 0, m_nEffectParam2 = 0, m_nEffectMode = 0, m_nEffectEnable = 0;
};

// The combat block: eight words, of which these two the engine reads.
enum ECombatWord { COMBAT_DAMAGE = 3, COMBAT_HIT_POINTS = 5 };

class CLogicObject : public CDisplayObject {
public:
    CLogicObject(CEngineCore* core, uint32_t id, uint32_t flags);
    ~CLogicObject() override;

    bool IsValid() const override;
    void Reset() override;
    // Places the object and starts its main logic from the template; false
    // when the template has no function.
    virtual bool Init(int x, int y, int depth, const CLogic* pTemplate);
    using CDisplayObject::Init;

    bool SetHitLogic(const CLogic* pTemplate);
    bool SetTouchLogic(const CLogic* pTemplate);
    bool SetThirdLogic(const CLogic* pTemplate);
    bool SetHitLogicByName(const char* name);
    bool SetTouchLogicByName(const char* name);
    bool SetThirdLogicByName(const char* name);
    void TakeHit(CLogicObject* pOther);

    // Calls the main logic's function once with this object.
    void RunLogic();
    // One pass of the save stream (ESaveLoadMode): this object's record, a
    // call of the main logic in the pass's state, then the main logic's own
    // record. False without a stream or a main logic, or when a step fails.
    virtual bool SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB);

    // The program-wide counter behind the unique ids (the first is 1).
    static uint32_t PeekNextUniqueId();

    int m_nDepth = 0;
    std::list<CLogicObject*>::iterator m_ListPos;  // valid while m_bListed
    bool m_bListed = false;
    std::unique_ptr<CLogic> m_pLogic;
    std::unique_ptr<CLogic> m_pHitLogic;
    CLogicObject* m_pHitter = nullptr;
    std::unique_ptr<CLogic> m_pTouchLogic;
    CLogicObject* m_pTouched = nullptr;
    std::unique_ptr<CLogic> m_pThirdLogic;
    intptr_t m_nCompanionWord = 0;
    CLogicObject* m_pLinked = nullptr;
    SGridNode m_GridNode;  // filed in a level plane's sprite grid
    COldDrawn m_OldDrawn;
    std::string m_sName;
    intptr_t m_nWordAfterName = 0;
    intptr_t m_nWordBeforeMasks = 0;
    uint32_t m_dwCategoryMask = 0;
    uint32_t m_dwHitByMask = 0;
    uint32_t m_dwTouchMask = 0;
    uint32_t m_dwFourthMask = 0;
    int m_nLimit1 = 10, m_nLimit2 = 10;
    intptr_t m_nWordAfterLimits = 0;
    int m_nStartX = 0, m_nStartY = 0, m_nStartDepth = 0;
    intptr_t m_nWordAfterStart = 0;
    int m_anCombat[8] = {};
    RECT m_rcThirdBox = NoBox();
    RECT m_rcBodyBox = NoBox();
    RECT m_rcReachBox = NoBox();
    intptr_t m_anGeneral[8] = {};
    uint32_t m_nSavedLinkId = 0;
    uint32_t m_nUniqueId;

private:
    bool SetSlot(std::unique_ptr<CLogic>& slot, const CLogic* pTemplate);
    void SaveLoadFields(CSaveFields& fields);
    bool LoadLogicSlots(const std::string (&names)[3]);
};
