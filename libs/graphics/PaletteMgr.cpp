// Named palettes and their manager (see PaletteMgr.h).
#include "libs/graphics/PaletteMgr.h"

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/RezType.h"

namespace {

std::string NameOr(const char* name, const std::string& fallback)
{
    // The null test comes first because constructing a std::string from a null pointer is
    // undefined.
    return name && *name ? std::string(name) : fallback;
}

CEngineObject* MakePaletteMgr(CEngineCore& core) { return new CPaletteMgr(&core); }

}  // namespace

// Prefers the DirectDraw manager held by the core and falls back to the current global one, which
// also serves an item that has no core. The result can still be null, so callers test it.
CDDrawMgr* CPaletteItem::Mgr() const
{
    CDDrawMgr* mgr = m_pCore ? m_pCore->GetManagerAs<CDDrawMgr>(ENGINE_MGR_DDRAW) : nullptr;
    return mgr ? mgr : CDDrawMgr::GetCurrent();
}

void CPaletteItem::Free()
{
    if (m_pPalette)
        if (CDDrawMgr* mgr = Mgr())
            mgr->DestroyPalette(m_pPalette);
    // Clearing the pointer makes a repeated Free harmless, which matters because both Made and the
    // destructor call it.
    m_pPalette = nullptr;
    // The flag describes the palette just given up and must not carry over to the next one.
    m_nFlags &= ~PALETTE_MERGE_SYSTEM;
}

template <class Make>
bool CPaletteItem::Made(Make make, DWORD flags)
{
    // The old palette goes before the new one is attempted, so a failed creation leaves the item
    // empty and invalid rather than with its former colours.
    Free();
    CDDrawMgr* mgr = Mgr();
    m_pPalette = mgr ? make(*mgr) : nullptr;
    if (!m_pPalette)
        return false;
    // Merging needs an existing palette, so the flag is recorded only after creation has
    // succeeded.
    if (flags & PALETTE_MERGE_SYSTEM) {
        m_nFlags |= PALETTE_MERGE_SYSTEM;
        m_pPalette->MergeSystemColors();
    }
    return true;
}

bool CPaletteItem::CreateFromEntries(const PALETTEENTRY* entries, DWORD flags)
{
    // Capturing by reference is fine here because Made calls the lambda before it returns and does
    // not keep it.
    return Made([&](CDDrawMgr& mgr) { return mgr.CreatePalette(entries, kPaletteCaps); }, flags);
}

bool CPaletteItem::CreateFromRgb(const BYTE* rgb, size_t size, DWORD flags)
{
    return Made([&](CDDrawMgr& mgr) { return mgr.CreatePaletteFromRgb(rgb, size, kPaletteCaps); }, flags);
}

bool CPaletteItem::LoadFile(const char* path, DWORD flags)
{
    return Made([&](CDDrawMgr& mgr) { return mgr.CreatePaletteFromFile(path, kPaletteCaps); }, flags);
}

bool CPaletteItem::CreateFromDataEnd(const BYTE* data, size_t size, DWORD flags)
{
    return Made([&](CDDrawMgr& mgr) { return mgr.CreatePaletteFromDataEnd(data, size, kPaletteCaps); }, flags);
}

bool CPaletteItem::AttachToPrimary()
{
    CDisplay* display = m_pCore ? GetDisplay(*m_pCore) : nullptr;
    CFrontBuffer* front = display ? display->GetFront() : nullptr;
    // A missing core, display or front buffer counts as nothing to do and gives true, just like
    // another colour depth. False is possible only at 8 bits, when the palette or surface is
    // missing or SetPalette refuses.
    if (!front || front->GetBpp() != 8)
        return true;
    return m_pPalette && front->GetSurface() && front->GetSurface()->SetPalette(m_pPalette);
}

bool CPaletteMgr::Init()
{
    Clear();
    return m_pCore != nullptr;
}

void CPaletteMgr::Clear()
{
    m_items.clear();
    // The current item is borrowed from the map, so it would dangle once the map is emptied.
    // Pointers handed out earlier by Find or the load methods end here too.
    m_pCurrent = nullptr;
}

CPaletteItem* CPaletteMgr::Find(const std::string& name) const
{
    auto found = m_items.find(name);
    return found == m_items.end() ? nullptr : found->second.get();
}

template <class Make>
CPaletteItem* CPaletteMgr::Store(const std::string& name, Make make)
{
    // The item is built apart from the map, so a failure leaves an item already stored under that
    // name untouched. Its id is the number of items held at this moment, including one about to be
    // replaced.
    auto item = std::make_unique<CPaletteItem>(m_pCore, static_cast<uint32_t>(m_items.size()));
    if (!make(*item))
        return nullptr;
    std::unique_ptr<CPaletteItem>& slot = m_items[name];
    // Replacing the current palette's item would leave m_pCurrent pointing at a destroyed object,
    // so it is reset and the caller must choose again. For a new name the slot is null and this
    // changes nothing that matters.
    if (slot.get() == m_pCurrent)
        m_pCurrent = nullptr;
    // The assignment destroys the previous item, whose destructor gives its palette back.
    slot = std::move(item);
    return slot.get();
}

template <class Make>
CPaletteItem* CPaletteMgr::StoreFromItem(CRezItem* item, const char* name, Make make)
{
    const BYTE* data = item ? item->GetData() : nullptr;
    if (!data)
        return nullptr;
    CPaletteItem* made =
        Store(NameOr(name, item->GetName()), [&](CPaletteItem& p) { return make(p, data, item->GetSize()); });
    // The data has to stay loaded until make has read it. It is released whether or not a palette
    // came out.
    item->FreeData();
    return made;
}

CPaletteItem* CPaletteMgr::LoadFromRezItem(CRezItem* item, const char* name, DWORD flags)
{
    // The item's type is not checked here, unlike in LoadFromPcxItem: its data is taken as colour
    // triples from the first byte.
    return StoreFromItem(item, name, [flags](CPaletteItem& p, const BYTE* data, size_t size) {
        return p.CreateFromRgb(data, size, flags);
    });
}

CPaletteItem* CPaletteMgr::CreateFromRgb(const BYTE* rgb, size_t size, const char* name, DWORD flags)
{
    return rgb ? Store(NameOr(name, ""), [&](CPaletteItem& p) { return p.CreateFromRgb(rgb, size, flags); })
               : nullptr;
}

CPaletteItem* CPaletteMgr::LoadFile(const char* path, const char* name, DWORD flags)
{
    // The path is tested before NameOr is called because it is converted to a std::string as the
    // fallback name, which a null pointer would not survive.
    return path ? Store(NameOr(name, path), [&](CPaletteItem& p) { return p.LoadFile(path, flags); }) : nullptr;
}

CPaletteItem* CPaletteMgr::LoadFromPcxItem(CRezItem* item, const char* name, DWORD flags)
{
    if (!item || item->GetType() != REZ_TYPE_PCX)
        return nullptr;
    return StoreFromItem(item, name, [flags](CPaletteItem& p, const BYTE* data, size_t size) {
        return p.CreateFromDataEnd(data, size, flags);
    });
}

void RegisterPaletteManager(CEngineCore& core) { core.SetManagerFactory(ENGINE_MGR_PALETTES, MakePaletteMgr); }

CPaletteMgr* GetPaletteMgr(const CEngineCore& core) { return core.GetManagerAs<CPaletteMgr>(ENGINE_MGR_PALETTES); }
