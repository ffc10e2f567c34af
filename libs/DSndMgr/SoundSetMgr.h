// The engine's manager of named sounds: loads every sound item of an
// archive folder under a composed name ("GAME_BUTTONCLICK"), single items
// on demand, hands items out by name, and stops or sets the volume of
// groups of items by category bits. Extra decoders (Ogg Vorbis) sit in ten
// slots. Without a sound manager it loads nothing and the game is silent.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "libs/DSndMgr/SoundItem.h"
#include "libs/core/EngineObject.h"

class CDSndMgr;
class CRezDir;
class CRezItem;
class CSoundDecoder;

// Program-wide sound settings: the sound-on switch and the effects volume
// that effects play at (the game copies its EffectsVolume setting here).
extern bool g_bSoundOn;
extern int g_nSoundEffectsVolume;

class CSoundSetMgr : public CEngineObject {
public:
    static constexpr int kDecoderSlots = 10;
    static constexpr size_t kMaxName = 255;

    explicit CSoundSetMgr(CEngineCore* core = nullptr) : CEngineObject(core, 0, 0) {}
    ~CSoundSetMgr() override { RemoveAll(); }

    // The engine core's start-up step: InitSound(true).
    bool Init() override { return InitSound(true); }
    // Takes the core's sound manager; without allowNoSound a missing or
    // unstarted one fails. Sets the effects volume to 100.
    bool InitSound(bool allowNoSound);
    bool IsValid() const override { return m_pSndMgr != nullptr || m_bNoSound; }
    void Reset() override;
    void RemoveAll();
    bool IsNoSound() const { return m_bNoSound; }
    CDSndMgr* GetSndMgr() const { return m_pSndMgr; }

    // Puts the decoder (not owned) into the first free slot.
    bool RegisterDecoder(CSoundDecoder* decoder);
    // Loads the folder and its sub-folders: items under prefix + separator +
    // name (sub-folders extend the prefix the same way); names already held
    // are passed over. Returns how many were loaded.
    int LoadDir(CRezDir* dir, const char* prefix, const char* separator);
    // Loads one item under name (the held item when the name is taken). An
    // item of a type no decoder reads is kept without a sound.
    CSoundItem* LoadItem(const char* name, CRezItem* item);
    void Add(const char* name, std::unique_ptr<CSoundItem> item);
    // A sound the caller needs: a miss is reported to the lookup-miss seam.
    CSoundItem* GetItem(const char* name) const;
    // Whether a sound loaded on demand is held now; a miss is no fault.
    CSoundItem* FindLoaded(const char* name) const;
    // Deletes the item under name; false when none is held.
    bool Remove(const char* name);
    // Deletes every item whose name begins with prefix + suffix.
    int RemoveByPrefix(const char* prefix, const char* suffix);

    // Iteration in name order.
    CSoundItem* GetFirst() const;
    CSoundItem* GetNext(const CSoundItem* item) const;
    std::string GetName(const CSoundItem* item) const;
    size_t GetCount() const { return m_Items.size(); }

    // Stops every voice of the items that share no category bit with mask.
    void StopAllExcept(uint32_t mask);
    // Sets the volume of every voice of the items that share a bit with mask.
    void SetVolumeByMask(uint32_t mask, int percent);

private:
    std::unique_ptr<CSoundItem> MakeItem() const;
    bool LoadInto(CSoundItem& sound, CRezItem* item) const;
    CSoundDecoder* DecoderFor(uint32_t type) const;
    int LoadTypeGroup(CRezDir* dir, uint32_t type, const std::string& prefix, const char* separator);
    std::map<std::string, std::unique_ptr<CSoundItem>>::const_iterator Find(const CSoundItem* item) const;

    std::map<std::string, std::unique_ptr<CSoundItem>> m_Items;
    CDSndMgr* m_pSndMgr = nullptr;
    bool m_bNoSound = false;
    DWORD m_nDefaultMinInterval = 0;
    CSoundDecoder* m_apDecoders[kDecoderSlots] = {};
};
