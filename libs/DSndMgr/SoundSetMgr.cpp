// The sound set manager: folder loading with composed names, decoder slots,
// single items on demand, removal by prefix, and category masks.
#include "libs/DSndMgr/SoundSetMgr.h"

#include "libs/DSndMgr/DSndMgr.h"
#include "libs/DSndMgr/SoundDecoder.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "libs/core/LookupMiss.h"
#include "libs/rez/RezMgr.h"

// Keeps the game's sounds in a map by name and fills it from archive folders or single items.
// LoadDir walks subfolders, building each name from the folder path, and picks the WAVE loader or
// a registered decoder by item type. InitSound has to come before loading, and decoders must be
// registered before the folders that need them. The map owns the items, so removing or replacing
// one also releases its sound. Stop and volume calls reach the voices of items chosen by category
// bits.
bool g_bSoundOn = true;
int g_nSoundEffectsVolume = 100;

namespace {
// "prefix" + separator + name, or the name alone without a prefix; false
// when the result would not fit the game's 255-character names.
bool ComposeName(const std::string& prefix, const char* separator, const std::string& name, std::string& out)
{
    // Prefix "GAME", separator "_" and name "BOOM" give "GAME_BOOM"; an empty prefix adds no
    // separator, and a null separator joins the parts directly.
    out = prefix.empty() ? name : prefix + (separator ? separator : "") + name;
    return out.size() <= CSoundSetMgr::kMaxName;
}

template <class Fn>
void ForEachVoice(CSoundItem& item, Fn fn)
{
    if (CDSndSound* sound = item.GetSound())
        for (CDSndVoice* voice : sound->GetVoices())
            fn(*voice);
}
}  // namespace

bool CSoundSetMgr::InitSound(bool allowNoSound)
{
    auto* mgr = m_pCore ? m_pCore->GetManagerAs<CEngineSndMgr>(ENGINE_MGR_SOUND) : nullptr;
    // With allowNoSound a missing manager is accepted, and the no-sound flag then makes the load
    // calls return at once.
    if (!allowNoSound && (!mgr || !mgr->IsInitialized()))
        return false;
    m_pSndMgr = mgr;
    m_bNoSound = mgr == nullptr;
    g_nSoundEffectsVolume = 100;
    return true;
}

void CSoundSetMgr::Reset()
{
    RemoveAll();
    // Registered decoders stay in their slots, but loading is refused until InitSound sets the
    // manager again.
    m_pSndMgr = nullptr;
}

void CSoundSetMgr::RemoveAll() { m_Items.clear(); }

bool CSoundSetMgr::RegisterDecoder(CSoundDecoder* decoder)
{
    if (!decoder)
        return false;
    // Slots fill from the front without gaps, which is why the other loops over them stop at the
    // first empty one. A full array gives false.
    for (CSoundDecoder*& slot : m_apDecoders) {
        if (!slot) {
            slot = decoder;
            return true;
        }
    }
    return false;
}

CSoundDecoder* CSoundSetMgr::DecoderFor(uint32_t type) const
{
    for (CSoundDecoder* decoder : m_apDecoders) {
        if (!decoder)
            break;
        if (decoder->GetType() == type)
            return decoder;
    }
    return nullptr;
}

std::unique_ptr<CSoundItem> CSoundSetMgr::MakeItem() const
{
    // The id is the current item count, not a unique key: with 0, 1 and 2 held, removing one makes
    // the next id 2 again.
    return std::make_unique<CSoundItem>(m_pCore, static_cast<uint32_t>(m_Items.size()));
}

bool CSoundSetMgr::LoadInto(CSoundItem& sound, CRezItem* item) const
{
    // WAVE is tested first, so a decoder registered for that type is not consulted here.
    if (item->GetType() == REZ_TYPE_WAV)
        return sound.LoadWave(item);
    CSoundDecoder* decoder = DecoderFor(item->GetType());
    return decoder && sound.LoadWithDecoder(item, *decoder);
}

int CSoundSetMgr::LoadTypeGroup(CRezDir* dir, uint32_t type, const std::string& prefix, const char* separator)
{
    CRezTypeGroup* group = dir->GetTypeGroup(type);
    if (!group)
        return 0;
    int count = 0;
    std::string name;
    for (CRezItem* item = group->GetFirstItem(); item; item = group->GetNextItem(item)) {
        if (!ComposeName(prefix, separator, item->GetName(), name)) {
            DebugPrintf("Sound name too long, not loaded: %.64s...\n", name.c_str());
            continue;
        }
        // The first sound under a name wins; checking before the load also saves decoding one that
        // would be thrown away.
        if (m_Items.count(name))
            continue;
        auto sound = MakeItem();
        if (!LoadInto(*sound, item))
            continue;
        Add(name.c_str(), std::move(sound));
        ++count;
        // Progress is reported per sound added, not for skipped or failed items.
        if (m_pCore)
            m_pCore->ReportLoadProgress();
    }
    return count;
}

int CSoundSetMgr::LoadDir(CRezDir* dir, const char* prefix, const char* separator)
{
    if (!dir || m_bNoSound || !m_pSndMgr)
        return 0;
    const std::string base = prefix ? prefix : "";
    int count = 0;
    std::string name;
    for (CRezDir* sub = dir->GetFirstSubDir(); sub; sub = dir->GetNextSubDir(sub))
        if (ComposeName(base, separator, sub->GetName(), name))
            count += LoadDir(sub, name.c_str(), separator);
    // WAVE items come before the decoders' types, so they take a name that both would give.
    count += LoadTypeGroup(dir, REZ_TYPE_WAV, base, separator);
    for (CSoundDecoder* decoder : m_apDecoders) {
        if (!decoder)
            break;
        count += LoadTypeGroup(dir, decoder->GetType(), base, separator);
    }
    return count;
}

CSoundItem* CSoundSetMgr::LoadItem(const char* name, CRezItem* item)
{
    if (!name || !item || m_bNoSound || !m_pSndMgr)
        return nullptr;
    if (CSoundItem* held = FindLoaded(name))
        return held;
    auto sound = MakeItem();
    // A type nobody can decode still gets an entry, but one without a sound, and later calls with
    // that name return it. A readable type that fails to load leaves no entry.
    const bool readable = item->GetType() == REZ_TYPE_WAV || DecoderFor(item->GetType());
    if (readable && !LoadInto(*sound, item))
        return nullptr;
    // Taken before the move, which empties the unique_ptr.
    CSoundItem* result = sound.get();
    Add(name, std::move(sound));
    return result;
}

void CSoundSetMgr::Add(const char* name, std::unique_ptr<CSoundItem> item)
{
    if (!name || !item)
        return;
    // Overwrites an interval set on the item earlier, so callers must set their own after adding.
    item->SetMinInterval(m_nDefaultMinInterval);
    // An item already held under this name is deleted here, and pointers to it become invalid.
    m_Items[name] = std::move(item);
}

CSoundItem* CSoundSetMgr::GetItem(const char* name) const
{
    CSoundItem* item = FindLoaded(name);
    // Only this lookup reports a miss; FindLoaded stays silent for callers that merely test for a
    // name.
    if (!item)
        ReportLookupMiss(ELookupKind::Sound, name ? name : "");
    return item;
}

CSoundItem* CSoundSetMgr::FindLoaded(const char* name) const
{
    auto it = name ? m_Items.find(name) : m_Items.end();
    return it == m_Items.end() ? nullptr : it->second.get();
}

bool CSoundSetMgr::Remove(const char* name)
{
    return name && m_Items.erase(name) > 0;
}

int CSoundSetMgr::RemoveByPrefix(const char* prefix, const char* suffix)
{
    // "GAME" with suffix "_" removes "GAME_BOOM" but not "GAMES_BOOM". If both parts are empty or
    // null, every item matches and is removed.
    const std::string start = std::string(prefix ? prefix : "") + (suffix ? suffix : "");
    return static_cast<int>(std::erase_if(m_Items, [&start](const auto& entry) {
        return entry.first.compare(0, start.size(), start) == 0;
    }));
}

std::map<std::string, std::unique_ptr<CSoundItem>>::const_iterator CSoundSetMgr::Find(const CSoundItem* item) const
{
    // The map is keyed by name, so this is a linear search. The pointer is compared but not
    // followed, so an item no longer held is simply not found.
    return std::find_if(m_Items.begin(), m_Items.end(), [item](const auto& entry) { return entry.second.get() == item; });
}

CSoundItem* CSoundSetMgr::GetFirst() const { return m_Items.empty() ? nullptr : m_Items.begin()->second.get(); }

CSoundItem* CSoundSetMgr::GetNext(const CSoundItem* item) const
{
    auto it = Find(item);
    // A removed item has no successor: a loop that removes as it walks must fetch the next item
    // first. The order is that of the names.
    if (it == m_Items.end() || ++it == m_Items.end())
        return nullptr;
    return it->second.get();
}

std::string CSoundSetMgr::GetName(const CSoundItem* item) const
{
    auto it = Find(item);
    return it == m_Items.end() ? std::string() : it->first;
}

void CSoundSetMgr::StopAllExcept(uint32_t mask)
{
    for (auto& [name, item] : m_Items)
        if ((item->GetCategory() & mask) == 0)
            ForEachVoice(*item, [](CDSndVoice& voice) { voice.Stop(); });
}

void CSoundSetMgr::SetVolumeByMask(uint32_t mask, int percent)
{
    for (auto& [name, item] : m_Items)
        if ((item->GetCategory() & mask) != 0)
            ForEachVoice(*item, [percent](CDSndVoice& voice) { voice.SetVolumePercent(percent); });
}
