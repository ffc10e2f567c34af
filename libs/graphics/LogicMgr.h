// The logic registry: one template logic record per logic name; sprites are
// made from a logic name and the slot setters take templates by name.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "libs/core/EngineObject.h"
#include "libs/graphics/Logic.h"

class CEngineCore;

class CLogicMgr : public CEngineObject {
public:
    static constexpr int kType = 19;

    explicit CLogicMgr(CEngineCore* core) : CEngineObject(core, 0, 0) {}
    ~CLogicMgr() override { Clear(); }
    int Type() const override { return kType; }

    // A new template under the name (replacing an earlier one of that name,
    // which is deleted); none for a null function.
    CLogic* Register(LogicFunction pfn, const char* name, uint32_t dwTemplateFlags);
    // The template registered under the exact name, or none.
    const CLogic* Find(const char* name) const;
    // The name of a template with the record's function, or empty.
    std::string FindName(const CLogic* pRecord) const;
    void Clear();
    size_t GetCount() const { return m_Templates.size(); }

private:
    std::map<std::string, std::unique_ptr<CLogic>> m_Templates;  // case-sensitive names
    uint32_t m_nRegistered = 0;
};

// The template of a logic name in the core's logic registry, or none.
const CLogic* FindLogicTemplate(const CEngineCore* pCore, const char* name);
