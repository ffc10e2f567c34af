// The animation manager (see AniMgr.h).
#include "libs/graphics/AniMgr.h"

#include "libs/core/LogFile.h"
#include "libs/core/LookupMiss.h"
#include "libs/graphics/SpriteSound.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/RezType.h"

namespace {
// Builds a name-to-animation map from archive folders and owns each animation in it. LoadDir walks
// the tree, joins folder names into a prefix and passes the matching items to LoadItem, then Add
// files what was parsed. Find hands out bare pointers, which die when their entry is replaced,
// removed or cleared, so holders such as animation players must let go of them first.
constexpr uint32_t kAniType = REZ_TYPE_ANI;

// An empty prefix drops the separator too: item WALK stays WALK, while prefix GAME with separator
// _ gives GAME_WALK.
std::string Compose(const char* prefix, const char* separator, const std::string& name)
{
    if (!prefix || !*prefix) return name;
    return std::string(prefix) + (separator ? separator : "") + name;
}
}  // namespace

bool CAniMgr::LoadItem(CAni& ani, CRezItem* pItem, DWORD dwFlags) const
{
    if (!pItem || pItem->GetType() != kAniType) return false;
    const uint8_t* data = pItem->GetData();
    const CEngineCore* core = m_pCore;
    const bool ok = data && ani.Load([core](const std::string& n) { return FindSpriteSound(core, n.c_str()); }, data,
                                     pItem->GetSize(), dwFlags);
    // Has to follow Load, which reads from the item's data, and runs after a failed parse as well.
    pItem->FreeData();
    return ok;
}

int CAniMgr::LoadDir(CRezDir* pDir, const char* prefix, const char* separator)
{
    if (!pDir) return 0;
    int count = 0;
    for (CRezDir* sub = pDir->GetFirstSubDir(); sub; sub = pDir->GetNextSubDir(sub)) {
        const std::string name = Compose(prefix, separator, sub->GetName());
        // A folder path over the limit drops its whole subtree without a log line, since no name
        // below it could be shorter.
        if (name.size() <= kMaxName) count += LoadDir(sub, name.c_str(), separator);
    }
    CRezTypeGroup* group = pDir->GetTypeGroup(kAniType);
    for (CRezItem* item = group ? group->GetFirstItem() : nullptr; item; item = group->GetNextItem(item)) {
        const std::string name = Compose(prefix, separator, item->GetName());
        auto ani = std::make_unique<CAni>();
        if (name.size() > kMaxName || !LoadItem(*ani, item, 0)) {
            DebugPrintf("CAniMgr::LoadDir: %s not loaded\n", name.c_str());
            continue;
        }
        Add(name, std::move(ani));
        ++count;
    }
    return count;
}

void CAniMgr::Add(const std::string& name, std::unique_ptr<CAni> ani) { m_Anis[name] = std::move(ani); }

int CAniMgr::RemoveByPrefix(const char* prefix, const char* separator)
{
    const std::string head = std::string(prefix ? prefix : "") + (separator ? separator : "");
    int count = 0;
    for (auto it = m_Anis.begin(); it != m_Anis.end();) {
        // With head GAME_, GAME_WALK goes and GAMES stays; an empty head matches every name and
        // empties the map.
        if (it->first.compare(0, head.size(), head) == 0) {
            it = m_Anis.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

const CAni* CAniMgr::Find(const char* name) const
{
    auto it = name ? m_Anis.find(name) : m_Anis.end();
    if (it != m_Anis.end())
        return it->second.get();
    ReportLookupMiss(ELookupKind::Animation, name ? name : "");
    return nullptr;
}

std::string CAniMgr::FindName(const CAni* pAni) const
{
    for (const auto& [name, ani] : m_Anis)
        if (ani.get() == pAni) return name;
    return std::string();
}
