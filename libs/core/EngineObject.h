// The small common base of the engine's managers, resources and display
// objects: an id, a flags word and the engine core that owns it.
#pragma once
#include <cstdint>

class CEngineCore;

class CEngineObject {
public:
    static constexpr uint32_t kNoId = 0xFFFFFFFFu;

    CEngineObject() = default;
    CEngineObject(CEngineCore* core, uint32_t id, uint32_t flags) : m_nId(id), m_nFlags(flags), m_pCore(core) {}
    virtual ~CEngineObject() = default;

    // True when the object has a core and an id.
    virtual bool IsValid() const { return m_pCore != nullptr && m_nId != kNoId; }
    virtual bool Init() { return true; }
    virtual void Reset() {}
    // A small number per class; 0 for the base.
    virtual int Type() const { return 0; }

    uint32_t GetId() const { return m_nId; }
    void SetId(uint32_t id) { m_nId = id; }
    uint32_t GetFlags() const { return m_nFlags; }
    void SetFlags(uint32_t flags) { m_nFlags = flags; }
    CEngineCore* GetCore() const { return m_pCore; }
    void SetCore(CEngineCore* core) { m_pCore = core; }

protected:
    uint32_t m_nId = kNoId;
    uint32_t m_nFlags = 0;
    CEngineCore* m_pCore = nullptr;
};
