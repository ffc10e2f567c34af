// Display objects and logic objects (see DisplayObject.h).
#include "libs/graphics/DisplayObject.h"

#include "libs/core/EngineCore.h"
#include "libs/graphics/Level.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Plane.h"
#include "libs/graphics/SpriteMgr.h"

namespace {
// Places and draws display objects, and gives logic objects their logic functions, hit handling
// and unique id. Init sets the position and binds the main logic from a template; RunLogic and
// TakeHit then call the stored functions with the object itself. The setters for the other logics
// share SetSlot and belong after Init, which clears those slots. The counter here is shared by all
// logic objects and moves on with each construction.
uint32_t g_nNextUniqueId = 1;
}

CDisplayObject::CDisplayObject(CEngineCore* core, uint32_t id, uint32_t flags) : CEngineObject(core, id, flags) {}

void CDisplayObject::Reset()
{
    x = UNSET_POSITION;
    drawnMarker = -1;
}

void CDisplayObject::DrawImage(CImage* pImage, CDisplayBuffer* pTarget)
{
    if (!pImage) return;
    objectFlags = m_nFlags;
    // The effect's first parameter would be a table; this engine sets none.
    const SRleEffect effect{m_nEffectMode, nullptr, m_nEffectParam2};
    const SRleEffect* rle = m_nEffectEnable ? &effect : nullptr;
    // The cast gives null when the layer is not a level; the object is then drawn at its raw x and
    // y.
    const CLevel* level = (m_nFlags & SPRITE_WORLD) ? dynamic_cast<const CLevel*>(m_pLayer) : nullptr;
    const CPlane* plane = level ? level->GetMainPlane() : nullptr;
    // An unset x is a marker and not a coordinate, so it must reach the image unconverted.
    if (!plane || x == UNSET_POSITION) {
        pImage->Draw(*this, pTarget, static_cast<LONG>(g_nSpriteDelta), rle);
        return;
    }
    // A world object is drawn at its place on the screen, clipped to the
    // level's view, and keeps its world position and own clip.
    const LONG worldX = x, worldY = y;
    const RECT ownClip = clip;
    plane->WorldToScreen(x, y);
    clip = level->GetViewRect();
    pImage->Draw(*this, pTarget, static_cast<LONG>(g_nSpriteDelta), rle);
    x = worldX;
    y = worldY;
    clip = ownClip;
}

bool CDisplayObject::InitPosition(int nX, int nY)
{
    x = nX;
    y = nY;
    drawOffsetX = drawOffsetY = 0;
    m_nEffectParam1 = 0;
    m_nEffectParam2 = 1;
    m_nEffectEnable = 0;
    drawFlags = 0;
    blinkCountdown = 0;
    blinkPeriod = 50;
    m_pLayer = m_pCore ? m_pCore->GetManager(ENGINE_MGR_LEVEL) : nullptr;
    return true;
}

CLogicObject::CLogicObject(CEngineCore* core, uint32_t id, uint32_t flags)
    : CDisplayObject(core, id, flags), m_pLogic(std::make_unique<CLogic>(core, id)), m_nUniqueId(g_nNextUniqueId++)
{
}

CLogicObject::~CLogicObject() { m_GridNode.Unfile(); }

uint32_t CLogicObject::PeekNextUniqueId() { return g_nNextUniqueId; }

// A main logic counts only with a function to run.
bool CLogicObject::IsValid() const
{
    return m_pLogic && m_pLogic->IsValid() && m_pCore != nullptr && m_nId != kNoId;
}

void CLogicObject::Reset()
{
    m_pLogic.reset();
    m_pHitLogic.reset();
    m_pTouchLogic.reset();
    m_pThirdLogic.reset();
    m_OldDrawn.drawnMarker = -1;
    CDisplayObject::Reset();
}

bool CLogicObject::Init(int nX, int nY, int depth, const CLogic* pTemplate)
{
    InitPosition(nX, nY);
    m_nDepth = depth;
    m_nStartX = nX;
    m_nStartY = nY;
    m_nStartDepth = depth;
    m_nLimit1 = m_nLimit2 = 10;
    for (int& w : m_anCombat) w = 0;
    m_anGeneral[0] = m_anGeneral[1] = m_anGeneral[7] = 0;
    m_nWordAfterName = 0;
    if (!m_pLogic) m_pLogic = std::make_unique<CLogic>(m_pCore, m_nId);
    // When this fails, position, depth and combat words are already set, while the other logics,
    // masks, boxes and grid node keep their former contents.
    if (!pTemplate || !m_pLogic->Init(pTemplate->m_pfnLogic, pTemplate->m_dwTemplateFlags)) return false;
    m_pHitLogic.reset();
    m_pTouchLogic.reset();
    m_pThirdLogic.reset();
    m_pHitter = m_pTouched = nullptr;
    m_nCompanionWord = 0;
    m_dwCategoryMask = m_dwHitByMask = m_dwTouchMask = m_dwFourthMask = 0;
    m_rcThirdBox = m_rcBodyBox = m_rcReachBox = NoBox();
    m_GridNode.m_pOwner = this;
    // The grid cell is chosen from these copies, not from x and y, so a later move does not refile
    // the node.
    m_GridNode.m_nX = nX;
    m_GridNode.m_nY = nY;
    // Bit 1 wins over bit 2: template flags of 3 give category 1, the same order FileSprite uses.
    if (pTemplate->m_dwTemplateFlags & 1)
        m_nFlags |= SPRITE_GRID_CATEGORY1;
    else if (pTemplate->m_dwTemplateFlags & 2)
        m_nFlags |= SPRITE_GRID_CATEGORY2;
    return true;
}

// A null template returns before the slot is touched, so the former logic stays. An existing
// CLogic is reused, and 0 is passed in place of the template's flags.
bool CLogicObject::SetSlot(std::unique_ptr<CLogic>& slot, const CLogic* pTemplate)
{
    if (!pTemplate) return false;
    if (slot)
        slot->Free();
    else
        slot = std::make_unique<CLogic>(m_pCore, m_nId);
    return slot->Init(pTemplate->m_pfnLogic, 0);
}

bool CLogicObject::SetHitLogic(const CLogic* pTemplate) { return SetSlot(m_pHitLogic, pTemplate); }
bool CLogicObject::SetTouchLogic(const CLogic* pTemplate) { return SetSlot(m_pTouchLogic, pTemplate); }
bool CLogicObject::SetThirdLogic(const CLogic* pTemplate) { return SetSlot(m_pThirdLogic, pTemplate); }
bool CLogicObject::SetHitLogicByName(const char* name) { return SetHitLogic(FindLogicTemplate(m_pCore, name)); }
bool CLogicObject::SetTouchLogicByName(const char* name) { return SetTouchLogic(FindLogicTemplate(m_pCore, name)); }
bool CLogicObject::SetThirdLogicByName(const char* name) { return SetThirdLogic(FindLogicTemplate(m_pCore, name)); }

// An object with hit points does not run its hit logic here. With 10 points, damage 4 leaves 6; a
// further 6 leaves 0, which already counts as killed. That only marks the main logic's state and
// calls nothing.
void CLogicObject::TakeHit(CLogicObject* pOther)
{
    if (m_nFlags & SPRITE_HAS_HIT_POINTS) {
        m_anCombat[COMBAT_HIT_POINTS] -= pOther->m_anCombat[COMBAT_DAMAGE];
        if (m_anCombat[COMBAT_HIT_POINTS] <= 0 && m_pLogic) m_pLogic->m_nState = LOGIC_STATE_KILLED;
    } else if (m_pHitLogic && m_pHitLogic->IsValid()) {
        // Stored before the call, because the function receives only this object and finds the
        // other one through it.
        m_pHitter = pOther;
        m_pHitLogic->m_pfnLogic(this);
    }
}

void CLogicObject::RunLogic()
{
    // An object whose main logic is missing or invalid is passed over silently.
    if (m_pLogic && m_pLogic->IsValid()) m_pLogic->m_pfnLogic(this);
}
