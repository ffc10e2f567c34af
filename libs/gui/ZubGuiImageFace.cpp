// The image-drawn controls' common drawing and sound (see ZubGuiImageFace.h).
#include "libs/gui/ZubGuiImageFace.h"

#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/LogicMgr.h"
#include "libs/graphics/ObjectMgr.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/GuiSound.h"
#include "libs/gui/ZubGuiControl.h"

// Draws controls from an image set through managers looked up from the engine core on each call.
// Bind keeps the core and set only if the set yields a first image, so after a success FirstImage
// can be used for sizes. A control then picks a frame with ChooseFrame and hands it to Queue or
// CreateSprite, both of which pass it through HeldFrame. Sprites are remembered by unique id and
// looked up again, not held by pointer.
bool CZubGuiImageFace::Bind(CEngineCore* pCore, CImageSet* pSet)
{
    m_pCore = pCore;
    m_pSet = pSet;
    if (pCore && pSet && FirstImage())
        return true;
    Clear();
    return false;
}

// A null core, manager or name becomes a null set, which makes Bind clear the face, so a failed
// call also drops an earlier binding.
bool CZubGuiImageFace::BindByName(CEngineCore* pCore, const char* setName)
{
    CImageSetMgr* pSets = pCore ? pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    return Bind(pCore, pSets && setName ? pSets->FindSet(setName) : nullptr);
}

CImage* CZubGuiImageFace::FirstImage() const
{
    return m_pSet ? m_pSet->GetImage(m_pSet->GetFirstFrame()) : nullptr;
}

RECT CZubGuiImageFace::CentredRect(int x, int y) const
{
    const CImage* pImage = FirstImage();
    const int width = pImage ? pImage->GetWidth() : 1;
    const int height = pImage ? pImage->GetHeight() : 1;
    // An even width puts the extra pixel left of x: width 4 at x = 10 spans 8 to 11, width 5 spans
    // 8 to 12.
    const LONG left = x - width / 2;
    const LONG top = y - height / 2;
    return RECT{left, top, left + width - 1, top + height - 1};
}

int CZubGuiImageFace::ChooseFrame(CZubGuiControl& control, bool active)
{
    int frame = GUI_FRAME_NORMAL;
    if (active) {
        frame = GUI_FRAME_PRESSED;
        if (control.IsBlinking())
            control.StopBlink();
    } else if (control.HasState(GUI_HOVERED)) {
        frame = GUI_FRAME_HOVER;
    } else if (control.IsBlinking()) {
        frame = control.HasState(GUI_BLINK_ON) ? GUI_FRAME_HOVER : GUI_FRAME_NORMAL;
    }
    // Tested last so that disabled overrides every other look; an active control has had its blink
    // stopped by then all the same.
    if (control.HasState(GUI_DISABLED))
        frame = GUI_FRAME_DISABLED;
    return frame;
}

int CZubGuiImageFace::HeldFrame(int frame) const
{
    if (!m_pSet)
        return frame;
    return m_pSet->GetImage(frame) ? frame : m_pSet->GetFirstFrame();
}

bool CZubGuiImageFace::Queue(int x, int y, int frame) const
{
    CObjectMgr* pObjects = m_pCore && m_pSet ? GetObjectMgr(*m_pCore) : nullptr;
    return pObjects && pObjects->CreateImageObjectFromSet(x, y, m_pSet, HeldFrame(frame), false) != nullptr;
}

void CZubGuiImageFace::PlayClick() const
{
    if (m_pCore)
        PlayGuiSoundByName(GetSoundSetMgr(*m_pCore), kClickSound);
}

namespace {

void IdleLogic(CLogicObject*) {}

}  // namespace

bool CZubGuiImageFace::EnsureIdleLogic(const char* name) const
{
    CLogicMgr* pLogics = m_pCore ? GetLogicMgr(*m_pCore) : nullptr;
    if (!pLogics || !name)
        return false;
    // A logic already registered under the name is kept, so repeated calls register it once.
    return pLogics->Find(name) || pLogics->Register(&IdleLogic, name, 0);
}

CSprite* CZubGuiImageFace::CreateSprite(uint32_t id, int x, int y, int depth, const char* logicName, int frame) const
{
    CSpriteMgr* pSprites = m_pCore && m_pSet ? GetSpriteMgr(*m_pCore) : nullptr;
    CSprite* pSprite = pSprites && logicName ? pSprites->CreateSpriteByLogicName(id, x, y, depth, logicName, 0) : nullptr;
    if (pSprite)
        pSprite->SetImageSet(m_pSet, HeldFrame(frame));
    return pSprite;
}

CSprite* CZubGuiImageFace::FindSprite(uint32_t uniqueId) const
{
    CSpriteMgr* pSprites = m_pCore && uniqueId ? GetSpriteMgr(*m_pCore) : nullptr;
    return pSprites ? pSprites->FindById(uniqueId) : nullptr;
}

void CZubGuiImageFace::DeleteSprite(uint32_t uniqueId) const
{
    // The sprite is only flagged here, with its other flags preserved; an id of 0 or an unknown
    // one does nothing.
    if (CSprite* pSprite = FindSprite(uniqueId))
        pSprite->SetFlags(pSprite->GetFlags() | SPRITE_DELETE);
}
