// The sprite manager (see SpriteMgr.h).
#include "libs/graphics/SpriteMgr.h"

#include <algorithm>

#include "libs/core/EngineCore.h"
#include "libs/graphics/Level.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/Plane.h"
#include "libs/graphics/Sprite.h"
#include "platform/win32/Clock.h"

// Owns the listed sprites, runs their logics, and draws and collides them. The list is ordered by
// depth, m_Listed finds its sprites by unique id, and m_AllObjects also holds objects registered
// from elsewhere. Update advances the shared clock, runs the logics and afterwards carries out the
// deletions and re-sorts they asked for through flags. CopyDirtyRects and CollectDirtyRects finish
// a drawn frame by putting the background back, which prepares the old rectangles for the next
// one.
uint32_t g_nSpriteClock = 0;
// Milliseconds between the last two clocked updates. It keeps its value while the clock is
// stopped, and CSprite reads it too.
uint32_t g_nSpriteDelta = 0;

// The cursor starts at the end, so GetNextSprite gives null until GetFirstSprite is called.
CSpriteMgr::CSpriteMgr(CEngineCore* core) : CEngineObject(core, 0, 0), m_Cursor(m_List.end())
{
    g_nSpriteClock = 0;
    g_nSpriteDelta = 0;
}

CSpriteMgr::~CSpriteMgr() { DeleteAll(); }

CSprite* CSpriteMgr::CreateSprite(uint32_t id, int x, int y, int depth, const CLogic* pTemplate, uint32_t flags)
{
    auto* sprite = new CSprite(m_pCore, id, flags);
    if (!sprite->Init(x, y, depth, pTemplate)) {
        delete sprite;
        return nullptr;
    }
    // Listing comes before the first run, so the logic can already be found by its id. A
    // SPRITE_UNLISTED sprite is returned without being put on the list or in the maps.
    InsertByDepth(sprite, true);
    if (flags & SPRITE_RUN_AT_CREATION) sprite->RunLogic();
    return sprite;
}

CSprite* CSpriteMgr::CreateSpriteByLogicName(uint32_t id, int x, int y, int depth, const char* name, uint32_t flags)
{
    const CLogic* tmpl = FindLogicTemplate(m_pCore, name);
    return tmpl ? CreateSprite(id, x, y, depth, tmpl, flags) : nullptr;
}

// Into depths 10, 20, 20, 30 a new 20 goes after the second 20, so of equal sprites the later one
// is drawn later.
void CSpriteMgr::InsertByDepth(CSprite* pSprite, bool bRegister)
{
    if (pSprite->GetFlags() & SPRITE_UNLISTED) return;
    // A re-sort passes false, since its sprite is still in both maps.
    if (bRegister) {
        m_Listed[pSprite->m_nUniqueId] = pSprite;
        m_AllObjects[pSprite->m_nUniqueId] = pSprite;
    }
    // Passes every sprite of lower or equal depth, and deeper ones that are
    // waiting to be re-sorted themselves.
    auto at = std::find_if(m_List.begin(), m_List.end(), [&](const CLogicObject* o) {
        return o->m_nDepth > pSprite->m_nDepth && !(o->GetFlags() & SPRITE_RESORT);
    });
    pSprite->m_ListPos = m_List.insert(at, pSprite);
    pSprite->m_bListed = true;
}

void CSpriteMgr::Unlink(CSprite* pSprite)
{
    if (!pSprite->m_bListed) return;
    // Erasing the node would leave the cursor invalid, so a walk that was about to visit this
    // sprite ends here.
    if (m_Cursor == pSprite->m_ListPos) m_Cursor = m_List.end();
    m_List.erase(pSprite->m_ListPos);
    pSprite->m_bListed = false;
}

void CSpriteMgr::ResortSprite(CSprite* pSprite)
{
    // A flag left set would have the sprite moved again on the next update and make InsertByDepth
    // pass over it when placing others.
    pSprite->SetFlags(pSprite->GetFlags() & ~SPRITE_RESORT);
    Unlink(pSprite);
    InsertByDepth(pSprite, false);
}

// The last call of a logic that asked for one, so it can free what it
// attached; only a logic that still has its function is called.
void CSpriteMgr::EndingCall(CSprite* pSprite)
{
    if (!(pSprite->GetFlags() & SPRITE_ENDING_CALL) || !pSprite->m_pLogic || !pSprite->m_pLogic->IsValid()) return;
    // The state is set before the run so that the logic can tell this call from an ordinary one.
    pSprite->m_pLogic->m_nState = LOGIC_STATE_ENDING;
    pSprite->RunLogic();
}

void CSpriteMgr::DestroySprite(CSprite* pSprite)
{
    if (!pSprite) return;
    // The ending call runs while the sprite is still listed and registered, so its logic can still
    // look itself up.
    EndingCall(pSprite);
    if (!(pSprite->GetFlags() & SPRITE_UNLISTED)) {
        Unlink(pSprite);
        m_Listed.erase(pSprite->m_nUniqueId);
        m_AllObjects.erase(pSprite->m_nUniqueId);
    }
    delete pSprite;
}

void CSpriteMgr::PurgeDeleted()
{
    // The sprites are gathered first because DestroySprite erases list nodes, which would break a
    // loop over the list.
    std::vector<CSprite*> doomed;
    for (CLogicObject* o : m_List)
        if (o->GetFlags() & SPRITE_DELETE) doomed.push_back(static_cast<CSprite*>(o));
    for (CSprite* s : doomed) DestroySprite(s);
}

void CSpriteMgr::DeleteAll()
{
    // The objects still filed in the main plane's grids go first.
    if (CLevel* level = m_pCore ? GetLevel(*m_pCore) : nullptr)
        if (CPlane* plane = level->GetMainPlane()) plane->EmptySpriteGrids();
    // Reads the front anew each time, so sprites that an ending call adds to the list are deleted
    // as well.
    while (!m_List.empty()) {
        auto* sprite = static_cast<CSprite*>(m_List.front());
        EndingCall(sprite);
        Unlink(sprite);
        delete sprite;
    }
    // The world sprites of the other planes are on no list: they go too.
    PurgeUnlisted();
    // Cleared after PurgeUnlisted, which skips the ids in m_Listed. Their entries in m_AllObjects
    // point to sprites deleted above, which would otherwise be deleted twice.
    m_Listed.clear();
    m_AllObjects.clear();
    m_Cursor = m_List.end();
}

CSprite* CSpriteMgr::FindById(uint32_t nUniqueId) const
{
    if (!m_pCore || !m_pCore->IsReady()) return nullptr;
    auto it = m_Listed.find(nUniqueId);
    return it != m_Listed.end() && it->second->Type() == CSprite::kType ? it->second : nullptr;
}

CSprite* CSpriteMgr::FindByTypeId(uint32_t id) const
{
    if (!m_pCore || !m_pCore->IsReady()) return nullptr;
    // Several sprites may share this id; the first in depth order wins.
    for (CLogicObject* o : m_List)
        if (o->Type() == CSprite::kType && o->GetId() == id) return static_cast<CSprite*>(o);
    return nullptr;
}

// There is one cursor per manager, so starting a second walk inside a first one moves the first
// one too.
CSprite* CSpriteMgr::GetFirstSprite()
{
    m_Cursor = m_List.begin();
    return GetNextSprite();
}

CSprite* CSpriteMgr::GetNextSprite()
{
    while (m_Cursor != m_List.end()) {
        // The cursor moves on before the sprite is returned, so the caller may destroy that sprite
        // and continue. Destroying the following one ends the walk through Unlink.
        CLogicObject* o = *m_Cursor++;
        if (o->Type() == CSprite::kType) return static_cast<CSprite*>(o);
    }
    return nullptr;
}

// Registering hands the object over: PurgeUnlisted deletes whatever is here and not in m_Listed.
// An object with the same id is replaced in the map, not deleted.
void CSpriteMgr::RegisterObject(CLogicObject* pObject)
{
    if (pObject) m_AllObjects[pObject->m_nUniqueId] = pObject;
}

CLogicObject* CSpriteMgr::FindObject(uint32_t nUniqueId) const
{
    auto it = m_AllObjects.find(nUniqueId);
    return it == m_AllObjects.end() ? nullptr : it->second;
}

int CSpriteMgr::PurgeUnlisted()
{
    int count = 0;
    for (auto it = m_AllObjects.begin(); it != m_AllObjects.end();) {
        if (m_Listed.count(it->first)) {
            ++it;
            continue;
        }
        delete it->second;
        // erase gives the next entry, since the erased iterator can't be advanced.
        it = m_AllObjects.erase(it);
        ++count;
    }
    return count;
}

void CSpriteMgr::Update(bool bRunClock)
{
    m_ToDelete.clear();
    m_ToResort.clear();
    if (bRunClock) {
        const uint32_t now = timeGetTime();
        // Unsigned subtraction survives the timer's wrap: from 0xFFFFFFFB to 5 gives 10.
        g_nSpriteDelta = now - g_nSpriteClock;
        g_nSpriteClock = now;
    }
    // The next node is taken before the logic runs: a sprite made right
    // after the running one first runs in the next frame.
    for (auto it = m_List.begin(); it != m_List.end();) {
        auto* sprite = static_cast<CSprite*>(*it++);
        if (sprite->m_pLogic && sprite->m_pLogic->IsValid() && !sprite->m_pLogic->ShouldSkip(g_nSpriteDelta))
            sprite->RunLogic();
        // Deletion wins over re-sorting, so a sprite with both flags goes into one batch and is
        // not touched by ResortSprite after it is freed.
        if (sprite->GetFlags() & SPRITE_DELETE)
            m_ToDelete.push_back(sprite);
        else if (sprite->GetFlags() & SPRITE_RESORT)
            m_ToResort.push_back(sprite);
    }
    // Waits until the loop is over, because destroying a sprite inside it could erase the node
    // that the iterator already points to.
    for (CSprite* s : m_ToDelete) DestroySprite(s);
    for (CSprite* s : m_ToResort) ResortSprite(s);
}

void CSpriteMgr::DrawAll(CDisplayBuffer* pTarget)
{
    // List order puts sprites of greater depth over those of lower depth. The cast holds because
    // InsertByDepth puts in nothing but CSprite objects.
    for (CLogicObject* o : m_List) static_cast<CSprite*>(o)->Draw(pTarget);
}

void CSpriteMgr::RestoreBackgrounds(CDisplayBuffer* pTarget, CDisplayBuffer* pSource)
{
    for (CLogicObject* o : m_List) static_cast<CSprite*>(o)->RestoreBackground(pTarget, pSource);
}

void CSpriteMgr::CopyDirtyRects(CDisplayBuffer* pScreen, CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground)
{
    for (CLogicObject* o : m_List) static_cast<CSprite*>(o)->CopyDirtyRect(pScreen, pBuffer, pBackground);
    // Must follow the copies: it overwrites the old rectangles with the current ones and clears
    // the current marks, both of which CopyDirtyRect reads.
    RestoreBackgrounds(pBuffer, pBackground);
}

void CSpriteMgr::CollectDirtyRects(CDisplayBuffer* pA, int nB, CDisplayBuffer* pC)
{
    for (CLogicObject* o : m_List) static_cast<CSprite*>(o)->AddDirtyRects(pA, nB, pC);
    RestoreBackgrounds(pA, pC);
}

void CSpriteMgr::ForgetOldRects()
{
    // With the mark at -1, CopyDirtyRect copies just the current rectangle, as if the sprite had
    // not been drawn before.
    for (CLogicObject* o : m_List) o->m_OldDrawn.drawnMarker = -1;
}

// Boxes are relative to their objects and include their edges. A body box of -5 to 5 at x 100
// covers 95 to 105; a reach box of 0 to 20 at x 75 ends at 95 and still meets it, at x 74 it does
// not. An unset left edge means there is no box.
bool CSpriteMgr::BoxesOverlap(const CLogicObject* pPassive, const CLogicObject* pActive)
{
    if (pActive->m_rcReachBox.left == UNSET_POSITION || pPassive->m_rcBodyBox.left == UNSET_POSITION) return false;
    const RECT& b = pPassive->m_rcBodyBox;
    const RECT& r = pActive->m_rcReachBox;
    const LONG px = pPassive->x, py = pPassive->y, ax = pActive->x, ay = pActive->y;
    return b.left + px <= r.right + ax && b.right + px >= r.left + ax && b.top + py <= r.bottom + ay &&
           b.bottom + py >= r.top + ay;
}

// A hit needs a category of the active object in the passive one's hit-by mask: 0x4 against 0x6
// leaves 0x4. A touch checks the passive one's category against the active one's touch mask. Both
// can come from one overlap, the touch first.
void CSpriteMgr::CollideOneWay(CLogicObject* pPassive, CLogicObject* pActive)
{
    if ((pPassive->GetFlags() & SPRITE_NEVER_HIT) || (pActive->GetFlags() & SPRITE_NEVER_HITS)) return;
    const uint32_t hit = pPassive->m_dwHitByMask & pActive->m_dwCategoryMask;
    const uint32_t touch = pPassive->m_dwCategoryMask & pActive->m_dwTouchMask;
    if ((!hit && !touch) || !BoxesOverlap(pPassive, pActive)) return;
    if (touch && pActive->m_pTouchLogic && pActive->m_pTouchLogic->IsValid()) {
        // Set before the call, so the touch logic can find out what it met.
        pActive->m_pTouched = pPassive;
        pActive->m_pTouchLogic->m_pfnLogic(pActive);
    }
    if (hit) pPassive->TakeHit(pActive);
}

// Starting b after a visits each pair once: A, B, C gives AB, AC and BC, tested in both roles.
// Logics called from here must not take sprites off the list, as that could invalidate a or b;
// setting SPRITE_DELETE leaves the removal to Update or PurgeDeleted.
void CSpriteMgr::Collide()
{
    for (auto a = m_List.begin(); a != m_List.end(); ++a) {
        if ((*a)->GetFlags() & SPRITE_NO_COLLIDE) continue;
        for (auto b = std::next(a); b != m_List.end(); ++b) {
            if ((*b)->GetFlags() & SPRITE_NO_COLLIDE) continue;
            // The exclusive or leaves the bit set when just one of the two is a world sprite, and
            // such pairs are skipped.
            if (((*a)->GetFlags() ^ (*b)->GetFlags()) & SPRITE_WORLD) continue;
            CollideOneWay(*a, *b);
            CollideOneWay(*b, *a);
        }
    }
}
