// Simple display objects and their manager (see ObjectMgr.h).
#include "libs/graphics/ObjectMgr.h"

#include "libs/DDrawMgr/Display.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"

namespace {
// A background keeps stamped objects when it has a surface and may be stamped.
bool KeepsStamps(const CDisplayBuffer* pBackground)
{
    // The order matters because the flags and surface can only be read once the pointer is known
    // to be set. A background without a surface counts as unable to keep anything, so Update then
    // gives objects their second frame.
    return pBackground && pBackground->GetSurface() && !(pBackground->GetFlags() & BUFFER_FLAG_NO_STAMP);
}
}  // namespace

bool CSimpleObject::InitPosition(int nX, int nY)
{
    // Update takes one off after each draw. Without a stamping background 2 becomes 1 and the
    // object stays, then 1 becomes 0 and it goes, which makes two draws in all.
    m_nFramesToLive = 2;
    return CDisplayObject::InitPosition(nX, nY);
}

void CPointObject::Reset()
{
    m_nColour = 0;
    CDisplayObject::Reset();
}

bool CPointObject::Init(int nX, int nY, BYTE colour)
{
    InitPosition(nX, nY);
    m_nColour = colour;
    return true;
}

void CPointObject::Draw(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground)
{
    // Either buffer may be null or lack a surface, in which case it is simply passed over.
    for (CDisplayBuffer* b : {pBackground, pBuffer})
        if (b && b->GetSurface()) b->GetSurface()->PlotPixel(x, y, m_nColour);
}

void CImageObject::Reset()
{
    m_pImage = nullptr;
    CDisplayObject::Reset();
}

bool CImageObject::InitFromImage(int nX, int nY, CImage* pImage)
{
    InitPosition(nX, nY);
    m_pImage = pImage;
    // The position is set even for a null image. The false result is what makes Queue discard the
    // object.
    return pImage != nullptr;
}

bool CImageObject::InitFromSet(int nX, int nY, CImageSet* pSet, int nFrame)
{
    InitPosition(nX, nY);
    m_pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
    // Success depends on the set alone. If GetImage returns null for the frame, the object is
    // still queued and its IsValid reports false.
    return pSet != nullptr;
}

bool CImageObject::SetImageByName(const char* setName, int nFrame)
{
    CImageSetMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    // A failed lookup overwrites the former image with null, so the object never goes on showing
    // an old picture.
    m_pImage = mgr && setName ? mgr->GetImage(setName, nFrame) : nullptr;
    return m_pImage != nullptr;
}

bool CImageObject::InitByName(int nX, int nY, const char* setName, int nFrame)
{
    InitPosition(nX, nY);
    return SetImageByName(setName, nFrame);
}

void CImageObject::Draw(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground)
{
    DrawImage(m_pImage, pBuffer);
    if (KeepsStamps(pBackground)) DrawImage(m_pImage, pBackground);
}

template <class T>
T* CObjectMgr::Queue(std::unique_ptr<T> object, bool ok, bool bAtFront)
{
    // Returning here destroys the object, since the parameter still owns it.
    if (!ok) return nullptr;
    T* raw = object.get();
    if (bAtFront)
        m_Objects.push_front(std::move(object));
    else
        m_Objects.push_back(std::move(object));
    // The list keeps ownership. The pointer is good only until Update erases the object or Clear
    // empties the list.
    return raw;
}

CPointObject* CObjectMgr::CreatePointObject(int x, int y, BYTE colour)
{
    auto o = std::make_unique<CPointObject>(m_pCore, 0, 0);
    // Init runs in its own statement because the order of evaluating call arguments is not fixed:
    // inside the Queue call, o might already have been moved from.
    const bool ok = o->Init(x, y, colour);
    return Queue(std::move(o), ok, false);
}

CImageObject* CObjectMgr::CreateImageObjectFromImage(int x, int y, CImage* pImage, bool bAtFront)
{
    auto o = std::make_unique<CImageObject>(m_pCore, 0, 0);
    const bool ok = o->InitFromImage(x, y, pImage);
    return Queue(std::move(o), ok, bAtFront);
}

CImageObject* CObjectMgr::CreateImageObjectFromSet(int x, int y, CImageSet* pSet, int nFrame, bool bAtFront)
{
    auto o = std::make_unique<CImageObject>(m_pCore, 0, 0);
    const bool ok = o->InitFromSet(x, y, pSet, nFrame);
    return Queue(std::move(o), ok, bAtFront);
}

CImageObject* CObjectMgr::CreateImageObject(int x, int y, const char* setName, int nFrame, bool bAtFront)
{
    auto o = std::make_unique<CImageObject>(m_pCore, 0, 0);
    const bool ok = o->InitByName(x, y, setName, nFrame);
    return Queue(std::move(o), ok, bAtFront);
}

void CObjectMgr::Update(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground)
{
    const bool bStamped = KeepsStamps(pBackground);
    // Objects are drawn in list order, so one queued at the front is drawn before the others and
    // later ones land over it.
    for (auto it = m_Objects.begin(); it != m_Objects.end();) {
        CSimpleObject& o = **it;
        o.Draw(pBuffer, pBackground);
        --o.m_nFramesToLive;
        // With a stamping background the count is ignored and the object goes after its first
        // draw. Erasing also destroys it and yields the next iterator, hence the increment only in
        // the other branch.
        if (!bStamped && o.m_nFramesToLive > 0)
            ++it;
        else
            it = m_Objects.erase(it);
    }
}
