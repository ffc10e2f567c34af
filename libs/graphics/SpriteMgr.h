// The sprite manager: owns the running screen's sprites in one list ordered
// by depth (lower first, equal depths in creation order), runs each sprite's
// logic once a frame, deletes and re-sorts sprites between frames, finds and
// draws them. Also the sprite clock that logics and animations read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "libs/core/EngineObject.h"

class CDisplayBuffer;
class CLogic;
class CLogicObject;
class CSprite;

// The timeGetTime reading of the last clocked update and the ms between the
// last two clocked updates; only CSpriteMgr::Update writes them.
extern uint32_t g_nSpriteClock;
extern uint32_t g_nSpriteDelta;

class CSpriteMgr : public CEngineObject {
public:
    static constexpr int kType = 16;

    explicit CSpriteMgr(CEngineCore* core);
    ~CSpriteMgr() override;
    int Type() const override { return kType; }
    void Reset() override { DeleteAll(); }

    CSprite* CreateSprite(uint32_t id, int x, int y, int depth, const CLogic* pTemplate, uint32_t flags);
    CSprite* CreateSpriteByLogicName(uint32_t id, int x, int y, int depth, const char* name, uint32_t flags);
    void InsertByDepth(CSprite* pSprite, bool bRegister);
    void ResortSprite(CSprite* pSprite);
    void DestroySprite(CSprite* pSprite);
    void PurgeDeleted();
    void DeleteAll();

    CSprite* FindById(uint32_t nUniqueId) const;
    CSprite* FindByTypeId(uint32_t id) const;
    CSprite* GetFirstSprite();
    CSprite* GetNextSprite();
    size_t GetCount() const { return m_List.size(); }

    void RegisterObject(CLogicObject* pObject);
    int PurgeUnlisted();
    CLogicObject* FindObject(uint32_t nUniqueId) const;

    void Update(bool bRunClock);
    void DrawAll(CDisplayBuffer* pTarget);
    void RestoreBackgrounds(CDisplayBuffer* pTarget, CDisplayBuffer* pSource);
    void CopyDirtyRects(CDisplayBuffer* pScreen, CDisplayBuffer* pBuffer, CDisplayBuffer* pBackground);
    void CollectDirtyRects(CDisplayBuffer* pA, int nB, CDisplayBuffer* pC);
    void ForgetOldRects();
    void Collide();
    static bool BoxesOverlap(const CLogicObject* pPassive, const CLogicObject* pActive);

private:
    void Unlink(CSprite* pSprite);
    void EndingCall(CSprite* pSprite);
    void CollideOneWay(CLogicObject* pPassive, CLogicObject* pActive);

    std::list<CLogicObject*> m_List;
    std::unordered_map<uint32_t, CSprite*> m_Listed;
    std::unordered_map<uint32_t, CLogicObject*> m_AllObjects;
    std::list<CLogicObject*>::iterator m_Cursor;
    std::vector<CSprite*> m_ToDelete;
    std::vector<CSprite*> m_ToResort;
};
