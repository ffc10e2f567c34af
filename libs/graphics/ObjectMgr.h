// Simple display objects without logic, an image or a single pixel at a
// position, queued for one frame: drawn into the frame's buffer and stamped
// into the background (work) buffer so they stay on screen, then dropped.
#pragma once
#include <list>
#include <memory>

#include "libs/graphics/DisplayObject.h"

class CDisplayBuffer;
class CImage;
class CImageSet;

// Background buffers with this creation flag are not stamped.
constexpr uint32_t BUFFER_FLAG_NO_STAMP = 0x20000;

class CSimpleObject : public CDisplayObject {
public:
    using CDisplayObject::CDisplayObject;
    bool InitPosition(int nX, int nY) override;
    virtual void Draw(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground) = 0;
    int m_nFramesToLive = 0;
};

class CPointObject : public CSimpleObject {
public:
    static constexpr int kType = 11;
    using CSimpleObject::CSimpleObject;
    int Type() const override { return kType; }
    void Reset() override;
    bool Init(int nX, int nY, BYTE colour);
    using CEngineObject::Init;
    void Draw(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground) override;
    BYTE m_nColour = 0;
};

class CImageObject : public CSimpleObject {
public:
    static constexpr int kType = 8;
    using CSimpleObject::CSimpleObject;
    int Type() const override { return kType; }
    bool IsValid() const override { return m_pImage != nullptr; }
    void Reset() override;
    bool InitFromImage(int nX, int nY, CImage* pImage);
    bool InitFromSet(int nX, int nY, CImageSet* pSet, int nFrame);
    bool InitByName(int nX, int nY, const char* setName, int nFrame);
    bool SetImageByName(const char* setName, int nFrame);
    void Draw(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground) override;
    CImage* m_pImage = nullptr;  // borrowed from its image set
};

class CObjectMgr : public CEngineObject {
public:
    static constexpr int kType = 17;
    explicit CObjectMgr(CEngineCore* core) : CEngineObject(core, 0, 0) {}
    ~CObjectMgr() override { Clear(); }
    int Type() const override { return kType; }
    void Reset() override { Clear(); }

    void Clear() { m_Objects.clear(); }
    CPointObject* CreatePointObject(int x, int y, BYTE colour);
    CImageObject* CreateImageObjectFromImage(int x, int y, CImage* pImage, bool bAtFront);
    CImageObject* CreateImageObjectFromSet(int x, int y, CImageSet* pSet, int nFrame, bool bAtFront);
    CImageObject* CreateImageObject(int x, int y, const char* setName, int nFrame, bool bAtFront);
    // Draws every object into the buffer and the background; an object
    // stays for a second frame only when there is no background to keep it.
    void Update(CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground);
    size_t GetCount() const { return m_Objects.size(); }

private:
    template <class T>
    T* Queue(std::unique_ptr<T> object, bool ok, bool bAtFront);

    std::list<std::unique_ptr<CSimpleObject>> m_Objects;
};
