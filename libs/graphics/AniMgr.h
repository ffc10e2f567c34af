// The animation manager: animations by name (case-sensitive), loaded from
// archive folder trees as prefix + separator + path, removed by prefix.
// Sound names in the items are resolved through the sound-set manager.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "libs/core/EngineObject.h"
#include "libs/graphics/Ani.h"

class CRezDir;
class CRezItem;

class CAniMgr : public CEngineObject {
public:
    static constexpr size_t kMaxName = 255;

    explicit CAniMgr(CEngineCore* core) : CEngineObject(core, 0, 0) {}
    ~CAniMgr() override { Clear(); }

    // Every subfolder first, then every "ANI" item of the folder; returns
    // how many animations loaded. A name of that kind replaces the old one.
    int LoadDir(CRezDir* pDir, const char* prefix, const char* separator);
    // Parses one item ("ANI" only) with the engine's sound names.
    bool LoadItem(CAni& ani, CRezItem* pItem, DWORD dwFlags) const;
    int RemoveByPrefix(const char* prefix, const char* separator);
    const CAni* Find(const char* name) const;
    std::string FindName(const CAni* pAni) const;
    void Add(const std::string& name, std::unique_ptr<CAni> ani);
    void Clear() { m_Anis.clear(); }
    size_t GetCount() const { return m_Anis.size(); }

private:
    std::map<std::string, std::unique_ptr<CAni>> m_Anis;
};
