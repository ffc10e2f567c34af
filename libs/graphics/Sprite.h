// A sprite: a logic object that shows one frame of an image set, plays an
// animation through its embedded player and holds a sound. Image sets,
// images, sounds and animations are borrowed from their managers. Child
// sprites belong to their parent and are deleted with it.
#pragma once
#include <list>
#include <memory>

#include "libs/graphics/AnimPlayer.h"
#include "libs/graphics/DisplayObject.h"

class CDisplayBuffer;
class CImage;
class CImageSet;
class CSoundItem;

class CSprite : public CLogicObject {
public:
    static constexpr int kType = 5;

    CSprite(CEngineCore* core, uint32_t id, uint32_t flags);
    ~CSprite() override;

    int Type() const override { return kType; }
    void Reset() override;
    bool Init(int x, int y, int depth, const CLogic* pTemplate) override;

    void Draw(CDisplayBuffer* pTarget);
    void RestoreBackground(CDisplayBuffer* pTarget, CDisplayBuffer* pSource);
    void CopyDirtyRect(CDisplayBuffer* pTarget, CDisplayBuffer* pSource, CDisplayBuffer* pUnused);
    void AddDirtyRects(CDisplayBuffer* pBuffer, int nArg, CDisplayBuffer* pUnused);

    void SetImageSet(CImageSet* pSet, int nFrame);
    void SetImageSetByName(const char* name, int nFrame);
    void SetImageSetFirstFrame(const char* name);
    bool SetAnimationByName(const char* name, bool bRunNow);
    bool SetSoundByName(const char* name);
    // The animation player's record, this sprite's frame, image set and
    // sound, then the logic object's passes.
    bool SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB) override;

    CSprite* CreateChild(uint32_t id, int x, int y, int depth, const CLogic* pTemplate, uint32_t flags);
    CSprite* CreateChildByLogicName(uint32_t id, int x, int y, int depth, const char* name, uint32_t flags);
    void AddChild(CSprite* pChild);
    int RunChildLogics();
    const std::list<CLogicObject*>& GetChildren() const { return m_Children; }

    // Frame numbers as the animation player sees them.
    bool HasImageSet() const { return m_pImageSet != nullptr; }
    int GetFirstFrame() const;
    int GetLastFrame() const;
    bool HasImageAt(int nFrame) const;
    // The frame number and the set's image of it (none outside the set).
    void ShowFrame(int nFrame);

    int m_nSavedFrame = -1;  // only saved and loaded
    int m_nFrame = -1;
    CImageSet* m_pImageSet = nullptr;
    CImage* m_pImage = nullptr;
    CSoundItem* m_pSound = nullptr;
    CAnimPlayer m_AnimPlayer;

private:
    void SaveLoadFields(CSaveFields& fields);

    std::list<CLogicObject*> m_Children;
};
