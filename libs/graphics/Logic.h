// A logic record: one logic function of a sprite or other logic object with
// its state, wait, skip count and parameter words. The engine reads only the
// function, the template flags, the state, the wait and the skip count; the
// rest belongs to the logic. Templates of the same class live in CLogicMgr.
#pragma once
#include <cstdint>
#include <memory>

#include "libs/core/EngineObject.h"

class CLogicObject;
class CSaveStream;

// A logic: called with its object; what it returns is not looked at.
using LogicFunction = void (*)(CLogicObject* pObject);

// Engine-written states of a main logic.
enum ELogicState {
    LOGIC_STATE_NEW = 0,
    LOGIC_STATE_KILLED = 28,
    LOGIC_STATE_ENDING = 29,
    LOGIC_STATE_SAVE_PREPARE = 80,
    LOGIC_STATE_SAVE = 81,
    LOGIC_STATE_LOAD = 82,
    LOGIC_STATE_LOAD_RESOLVE = 83,
};

class CLogic : public CEngineObject {
public:
    static constexpr int kParams = 82;
    static constexpr int kType = 9;

    CLogic(CEngineCore* core, uint32_t id) : CEngineObject(core, id, 0) {}
    ~CLogic() override { Free(); }
    CLogic(const CLogic&) = delete;
    CLogic& operator=(const CLogic&) = delete;

    bool IsValid() const override { return m_pfnLogic != nullptr; }
    int Type() const override { return kType; }
    // Clears the function, frees the buffer, deletes the owned object and
    // forgets the linked object.
    void Free();
    bool Init(LogicFunction pfn, uint32_t dwTemplateFlags);
    using CEngineObject::Init;

    // True when the logic does not run this frame: it is still waiting
    // (elapsed ms taken off the wait) or it skips this frame (skip count
    // taken down by one; only in frames not spent waiting).
    bool ShouldSkip(uint32_t nElapsed);
    bool Wait(uint32_t nElapsed);
    // One pass of the save stream (ESaveLoadMode) over the record: its link,
    // state, wait, skip, parameter words 0 to 79 and buffer, then the owned
    // object, which decides the result (false when it cannot save itself).
    bool SaveLoad(CSaveStream* stream, int mode, intptr_t argA, intptr_t argB);

    uint32_t m_dwTemplateFlags = 0;
    LogicFunction m_pfnLogic = nullptr;
    std::unique_ptr<uint8_t[]> m_pBuffer;
    uint32_t m_nBufferSize = 0;
    std::unique_ptr<CEngineObject> m_pOwnedObject;
    int m_nState = LOGIC_STATE_NEW;
    int m_nWait = 0;   // ms
    int m_nSkip = 0;   // frames
    // Free for the logic: numbers, times or pointers, hence pointer-sized.
    intptr_t m_anParams[kParams] = {};
    CLogicObject* m_pLinked = nullptr;
    uint32_t m_nLinkedId = 0;
};
