// The engine's palettes by name: CPaletteItem is one named palette (made from
// entries, triples, a file or the end of a block of data, optionally with the
// system's reserved colours), and CPaletteMgr, held by the engine core in its
// palette slot, makes them from archive items, data and files and keeps the
// current one. They matter on an 8-bit display only; elsewhere an 8-bit
// surface is drawn through its palette onto deeper ones.
// Depends on libs/DDrawMgr (palettes, display) and libs/rez.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "libs/DDrawMgr/DirPal.h"
#include "libs/core/EngineObject.h"

class CDDrawMgr;
class CRezItem;

// Item flag: the system's reserved colours were merged into the palette.
constexpr DWORD PALETTE_MERGE_SYSTEM = 0x2;
// The palette capabilities every item asks for.
constexpr DWORD kPaletteCaps = DDPCAPS_8BIT | DDPCAPS_ALLOW256;

class CPaletteItem : public CEngineObject {
public:
    CPaletteItem(CEngineCore* core, uint32_t id) : CEngineObject(core, id, 0) {}
    ~CPaletteItem() override { Free(); }
    CPaletteItem(const CPaletteItem&) = delete;
    CPaletteItem& operator=(const CPaletteItem&) = delete;

    bool IsValid() const override { return m_pPalette != nullptr; }
    int Type() const override { return 21; }
    void Free();
    // Each makes the palette anew (triples: the first 768 bytes of size);
    // with PALETTE_MERGE_SYSTEM in flags the reserved colours go in. False
    // when no palette could be made.
    bool CreateFromEntries(const PALETTEENTRY* entries, DWORD flags);
    bool CreateFromRgb(const BYTE* rgb, size_t size, DWORD flags);
    bool LoadFile(const char* path, DWORD flags);
    bool CreateFromDataEnd(const BYTE* data, size_t size, DWORD flags);
    // On an 8-bit display the primary surface shows through this palette;
    // at other depths there is nothing to do.
    bool AttachToPrimary();

    CDirPal* GetPalette() const { return m_pPalette; }

private:
    CDDrawMgr* Mgr() const;
    template <class Make>
    bool Made(Make make, DWORD flags);

    CDirPal* m_pPalette = nullptr;
};

class CPaletteMgr : public CEngineObject {
public:
    explicit CPaletteMgr(CEngineCore* core) : CEngineObject(core, 0, 0) {}
    ~CPaletteMgr() override { Clear(); }
    CPaletteMgr(const CPaletteMgr&) = delete;
    CPaletteMgr& operator=(const CPaletteMgr&) = delete;

    // Starts empty; false without an engine core.
    bool Init() override;
    void Clear();
    // Each stores the new item under name, or under the item's name (the
    // path for files) when name is null or empty; an item already stored
    // under that name is replaced. Null when the palette could not be made.
    CPaletteItem* LoadFromRezItem(CRezItem* item, const char* name, DWORD flags);
    CPaletteItem* CreateFromRgb(const BYTE* rgb, size_t size, const char* name, DWORD flags);
    CPaletteItem* LoadFile(const char* path, const char* name, DWORD flags);
    // Only items of type PCX: the palette that ends the item's data.
    CPaletteItem* LoadFromPcxItem(CRezItem* item, const char* name, DWORD flags);

    CPaletteItem* Find(const std::string& name) const;
    size_t GetCount() const { return m_items.size(); }
    CPaletteItem* GetCurrent() const { return m_pCurrent; }
    void SetCurrent(CPaletteItem* item) { m_pCurrent = item; }

private:
    template <class Make>
    CPaletteItem* Store(const std::string& name, Make make);
    // An item's data through make(item, data, size), freed afterwards.
    template <class Make>
    CPaletteItem* StoreFromItem(CRezItem* item, const char* name, Make make);

    std::map<std::string, std::unique_ptr<CPaletteItem>> m_items;
    CPaletteItem* m_pCurrent = nullptr;
};

// Gives the engine core its palette manager.
void RegisterPaletteManager(CEngineCore& core);
CPaletteMgr* GetPaletteMgr(const CEngineCore& core);
