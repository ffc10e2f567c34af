// Sprites (see Sprite.h).
#include "libs/graphics/Sprite.h"

#include <algorithm>

#include "libs/core/EngineCore.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/graphics/AniMgr.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteSound.h"

// Keeps what a sprite shows and where it was last drawn, and owns its child sprites. The setters
// look image sets, animations and sounds up by name, and ShowFrame turns a frame number into the
// image that Draw uses. For redrawing, RestoreBackground moves the current drawn rectangle into
// m_OldDrawn, and after the next Draw CopyDirtyRect compares the two. Children live in the
// parent's own list and run through RunChildLogics, apart from the sprite manager's list.
CSprite::CSprite(CEngineCore* core, uint32_t id, uint32_t flags)
    : CLogicObject(core, id, flags), m_AnimPlayer(core, id, flags)
{
}

CSprite::~CSprite()
{
    // Children are on no manager list, so nothing has to be unlinked before they are deleted.
    for (CLogicObject* child : m_Children) delete child;
}

void CSprite::Reset()
{
    // The set and image are borrowed, so dropping the pointers frees nothing; the sound and the
    // child list are left alone.
    m_nSavedFrame = m_nFrame = -1;
    m_pImageSet = nullptr;
    m_pImage = nullptr;
    CLogicObject::Reset();
}

bool CSprite::Init(int x, int y, int depth, const CLogic* pTemplate)
{
    m_pSound = nullptr;
    m_AnimPlayer.Init(this);
    return CLogicObject::Init(x, y, depth, pTemplate);
}

void CSprite::Draw(CDisplayBuffer* pTarget)
{
    DrawImage(m_pImage, pTarget);
}

namespace {
// An inclusive rectangle as the exclusive one the blits take.
RECT Exclusive(const RECT& rc) { return RECT{rc.left, rc.top, rc.right + 1, rc.bottom + 1}; }

void CopyRect(CDisplayBuffer* pTarget, CDisplayBuffer* pSource, const RECT& rc)
{
    CDirSurf* target = pTarget ? pTarget->GetSurface() : nullptr;
    CDirSurf* source = pSource ? pSource->GetSurface() : nullptr;
    if (!target || !source) return;
    RECT src = Exclusive(rc);
    RECT dst = src;
    target->Blt(&dst, source, &src, DDBLT_WAIT, nullptr);
}
}  // namespace

void CSprite::RestoreBackground(CDisplayBuffer* pTarget, CDisplayBuffer* pSource)
{
    // The state is saved before the marker is cleared below; otherwise CopyDirtyRect could not
    // tell where the sprite stood. An undrawn sprite is saved too, which replaces an older
    // rectangle.
    m_OldDrawn = COldDrawn{drawnX, drawnY, drawnRect, drawnWidth, drawnHeight, drawnMarker};
    if (!IsDrawn()) return;
    CDirSurf* target = pTarget ? pTarget->GetSurface() : nullptr;
    CDirSurf* source = pSource ? pSource->GetSurface() : nullptr;
    if (target && source) {
        // Drawn rectangles include their last column and row: 10 to 19 becomes 10 to 20, ten
        // pixels wide.
        RECT src = Exclusive(drawnRect);
        target->BltFast(drawnRect.left, drawnRect.top, source, &src, DDBLTFAST_WAIT);
    }
    drawnMarker = -1;
}

// Both places need copying: the new one shows the sprite, the old one wipes its former picture.
void CSprite::CopyDirtyRect(CDisplayBuffer* pTarget, CDisplayBuffer* pSource, CDisplayBuffer* /*pUnused*/)
{
    const bool bNew = IsDrawn(), bOld = m_OldDrawn.drawnMarker == 0;
    const RECT& a = drawnRect;
    const RECT& b = m_OldDrawn.drawnRect;
    if (bNew && bOld) {
        // Edges are inclusive, so columns 10 to 20 and 20 to 30 meet and go out as one copy of 10
        // to 30, given that their rows meet too. Starting at 21 the second would be copied by
        // itself.
        const bool bMeet = a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
        if (bMeet) {
            CopyRect(pTarget, pSource,
                     RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                          std::max(a.bottom, b.bottom)});
        } else {
            CopyRect(pTarget, pSource, a);
            CopyRect(pTarget, pSource, b);
        }
    } else if (bNew) {
        CopyRect(pTarget, pSource, a);
    } else if (bOld) {
        CopyRect(pTarget, pSource, b);
    }
}

// The display's add-rectangle operation does nothing in this game, which
// presents whole frames; so neither does handing it the rectangles.
void CSprite::AddDirtyRects(CDisplayBuffer* /*pBuffer*/, int /*nArg*/, CDisplayBuffer* /*pUnused*/) {}

int CSprite::GetFirstFrame() const { return m_pImageSet ? m_pImageSet->GetFirstFrame() : -1; }
int CSprite::GetLastFrame() const { return m_pImageSet ? m_pImageSet->GetLastFrame() : -1; }
bool CSprite::HasImageAt(int nFrame) const { return m_pImageSet && m_pImageSet->GetImage(nFrame) != nullptr; }

void CSprite::ShowFrame(int nFrame)
{
    // The number is kept even when the set has no image for it; m_pImage is then null.
    m_nFrame = nFrame;
    m_pImage = m_pImageSet ? m_pImageSet->GetImage(nFrame) : nullptr;
}

void CSprite::SetImageSet(CImageSet* pSet, int nFrame)
{
    m_pImageSet = pSet;
    ShowFrame(nFrame);
}

void CSprite::SetImageSetByName(const char* name, int nFrame)
{
    CImageSetMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    // An unknown name clears the set, but the frame number and image stay as they were.
    m_pImageSet = mgr && name ? mgr->FindSet(name) : nullptr;
    if (m_pImageSet) SetImageSet(m_pImageSet, nFrame);
}

void CSprite::SetImageSetFirstFrame(const char* name)
{
    CImageSetMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    CImageSet* set = mgr && name ? mgr->FindSet(name) : nullptr;
    m_pImageSet = set;
    // Starts at the set's own first frame, which need not be 0.
    if (set) SetImageSet(set, set->GetFirstFrame());
}

bool CSprite::SetAnimationByName(const char* name, bool bRunNow)
{
    CAniMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CAniMgr>(ENGINE_MGR_ANIS) : nullptr;
    const CAni* ani = mgr ? mgr->Find(name) : nullptr;
    // An unknown name leaves the current animation in place.
    if (!ani) return false;
    m_AnimPlayer.SetAni(ani);
    // Uses the time step from the manager's last clocked update, so the first frame does not wait
    // for the next one.
    if (bRunNow) m_AnimPlayer.Update(g_nSpriteDelta);
    return true;
}

bool CSprite::SetSoundByName(const char* name)
{
    CSoundItem* sound = FindSpriteSound(m_pCore, name);
    if (!sound) return false;
    m_pSound = sound;
    return true;
}

CSprite* CSprite::CreateChild(uint32_t id, int x, int y, int depth, const CLogic* pTemplate, uint32_t flags)
{
    auto* child = new CSprite(m_pCore, id, flags);
    if (!child->Init(x, y, depth, pTemplate)) {
        delete child;
        return nullptr;
    }
    AddChild(child);
    // The child is already in the list when its logic first runs.
    if (flags & SPRITE_RUN_AT_CREATION) child->RunLogic();
    return child;
}

CSprite* CSprite::CreateChildByLogicName(uint32_t id, int x, int y, int depth, const char* name, uint32_t flags)
{
    const CLogic* tmpl = FindLogicTemplate(m_pCore, name);
    return tmpl ? CreateChild(id, x, y, depth, tmpl, flags) : nullptr;
}

// Takes ownership: the destructor deletes the child, so the same sprite must not be added twice.
void CSprite::AddChild(CSprite* pChild)
{
    if (!pChild) return;
    pChild->m_ListPos = m_Children.insert(m_Children.end(), pChild);
    // m_ListPos now points into m_Children. With the mark false, CSpriteMgr::Unlink returns early
    // and does not erase that position from its own list.
    pChild->m_bListed = false;  // not in the manager's list
}

int CSprite::RunChildLogics()
{
    // A child that a logic appends during the loop is reached in the same pass and counted in the
    // result.
    for (CLogicObject* child : m_Children) child->RunLogic();
    return static_cast<int>(m_Children.size());
}
