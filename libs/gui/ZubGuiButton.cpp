// Push buttons (see ZubGuiButton.h).
#include "libs/gui/ZubGuiButton.h"

#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/Sprite.h"

// Turns mouse and focus events into a pressed state and a command posted to the owner window, and
// shows that state through an image face. The base button keeps the command and the pressed flag;
// the derived ones take their rectangle from the bound image set, so binding has to succeed before
// the base Init runs. One queues its frame at the control's centre on each Draw. The other creates
// a sprite once, keeps only its id, and changes the sprite's frame on Draw.
bool CZubGuiButton::Init(uint32_t id, int left, int top, int right, int bottom, uint32_t command, int clickSound,
                         uint32_t flags)
{
    CZubGuiControl::Init(id, left, top, right, bottom, clickSound, flags);
    m_nCommand = command;
    m_bPressed = false;
    return true;
}

void CZubGuiButton::Reset()
{
    m_nCommand = 0;
    m_bPressed = false;
    CZubGuiControl::Reset();
}

bool CZubGuiButton::OnLButtonDown(WPARAM, int, int)
{
    m_bPressed = true;
    MarkDirty();
    return true;
}

// The command is queued with PostMessage, not handled inside this call.
bool CZubGuiButton::OnButtonUp(WPARAM, int, int)
{
    PlayClickSound();
    PostCommand(m_nCommand);
    m_bPressed = false;
    MarkDirty();
    return true;
}

// The pressed look follows focus: losing it drops the look without posting the command, and
// gaining it turns the look on.
void CZubGuiButton::OnFocus(bool gained)
{
    m_bPressed = gained;
    MarkDirty();
}

bool CZubGuiImageButton::InitFromImageSet(uint32_t id, int x, int y, uint32_t command, CEngineCore* pCore,
                                          CImageSet* pSet, int clickSound, uint32_t flags)
{
    // On failure the old rectangle, command and flags stay as they were.
    if (!m_Face.Bind(pCore, pSet))
        return false;
    const RECT rc = m_Face.CentredRect(x, y);
    return CZubGuiButton::Init(id, rc.left, rc.top, rc.right, rc.bottom, command, clickSound, flags);
}

bool CZubGuiImageButton::InitByName(uint32_t id, int x, int y, uint32_t command, CEngineCore* pCore,
                                    const char* setName, int clickSound, uint32_t flags)
{
    if (!m_Face.BindByName(pCore, setName))
        return false;
    // Binds a second time, now with the set just found by name, so both ways in share one path.
    return InitFromImageSet(id, x, y, command, pCore, m_Face.m_pSet, clickSound, flags);
}

void CZubGuiImageButton::Reset()
{
    m_Face.Clear();
    CZubGuiButton::Reset();
}

bool CZubGuiImageButton::Draw()
{
    return m_Face.Queue(m_nCenterX, m_nCenterY, CZubGuiImageFace::ChooseFrame(*this, m_bPressed));
}

void CZubGuiImageButton::PlayClickSound()
{
    m_Face.PlayClick();
}

bool CZubGuiSpriteButton::InitFromImageSet(uint32_t id, int x, int y, int depth, uint32_t command,
                                           CEngineCore* pCore, CImageSet* pSet, uint32_t flags)
{
    return Create(id, x, y, depth, command, pCore, pSet, kLogicName, flags);
}

bool CZubGuiSpriteButton::InitByName(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore,
                                     const char* setName, uint32_t flags)
{
    return InitByNames(id, x, y, depth, command, pCore, setName, kLogicName, flags);
}

bool CZubGuiSpriteButton::InitByNames(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore,
                                      const char* setName, const char* logicName, uint32_t flags)
{
    // A missing core, manager or name leaves pSet null; Create still releases the old sprite
    // before it tries to bind.
    CImageSetMgr* pSets = pCore ? pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    CImageSet* pSet = pSets && setName ? pSets->FindSet(setName) : nullptr;
    return Create(id, x, y, depth, command, pCore, pSet, logicName, flags);
}

bool CZubGuiSpriteButton::Create(uint32_t id, int x, int y, int depth, uint32_t command, CEngineCore* pCore,
                                 CImageSet* pSet, const char* logicName, uint32_t flags)
{
    // Must come first: the old sprite can only be deleted while its id and the face are still
    // held, and a repeated init would otherwise leave it behind.
    Release();
    if (!logicName || !m_Face.Bind(pCore, pSet))
        return false;
    const RECT rc = m_Face.CentredRect(x, y);
    // Click sound 0 goes to the base because PlayClickSound is overridden here to use the face.
    CZubGuiButton::Init(id, rc.left, rc.top, rc.right, rc.bottom, command, 0, flags);
    m_Face.EnsureIdleLogic(kLogicName);
    CSprite* pSprite = m_Face.CreateSprite(id, x, y, depth, logicName, m_Face.m_pSet->GetFirstFrame());
    // Id 0 stands for no sprite. The rectangle and command stay set even when this returns false.
    m_nSpriteId = pSprite ? pSprite->m_nUniqueId : 0;
    return pSprite != nullptr;
}

CSprite* CZubGuiSpriteButton::GetSprite() const
{
    return m_Face.FindSprite(m_nSpriteId);
}

void CZubGuiSpriteButton::Release()
{
    // Deletion needs the face and the id, both of which Reset clears.
    m_Face.DeleteSprite(m_nSpriteId);
    Reset();
}

// Forgets the sprite without deleting it; Release is the call that does both.
void CZubGuiSpriteButton::Reset()
{
    m_Face.Clear();
    m_nSpriteId = 0;
    CZubGuiButton::Reset();
}

bool CZubGuiSpriteButton::Draw()
{
    CSprite* pSprite = GetSprite();
    if (!pSprite)
        return false;
    pSprite->SetImageSet(m_Face.m_pSet, m_Face.HeldFrame(CZubGuiImageFace::ChooseFrame(*this, m_bPressed)));
    return true;
}

void CZubGuiSpriteButton::PlayClickSound()
{
    m_Face.PlayClick();
}
