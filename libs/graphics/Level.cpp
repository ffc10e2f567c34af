// The engine's level (see Level.h).
#include "libs/graphics/Level.h"

#include <zlib.h>

#include <algorithm>

#include "libs/core/EngineCore.h"
#include "libs/core/WholeFile.h"
#include "libs/graphics/Plane.h"
#include "libs/graphics/RegionMap.h"
#include "libs/rez/RezMgr.h"

using namespace LevelFormat;

// Loads a level from memory, an archive item or a file and owns the planes and region maps built
// from it. Each source ends in LoadFromMemory, which checks the header, inflates a compressed body
// and passes one flat byte range to LoadContents. That builds the planes, then the region maps,
// then sets the scroll. The view and cell sizes have to be set before a load, because every plane
// is given them while it loads; the InView loaders do this first.
CLevel::CLevel(CEngineCore* core) : CEngineObject(core, 0, 0) {}

CLevel::~CLevel() { FreeContents(); }

// Planes are not asked for, so an empty level with a view, a core and an id counts as valid.
bool CLevel::IsValid() const { return m_rcView.left != UNSET_POSITION && m_pCore && m_nId != kNoId; }

bool CLevel::Init() { return m_pCore && SetViewSize(m_pCore->GetWidth(), m_pCore->GetHeight()); }

void CLevel::Reset()
{
    FreeContents();
    m_rcView = RECT{UNSET_POSITION, 0, 0, 0};
    m_Header.fill(0);
}

void CLevel::FreeContents()
{
    // The main plane pointer is borrowed from m_Planes, so it is cleared together with the planes
    // and never outlives them.
    m_pMainPlane = nullptr;
    m_nMainPlane = -1;
    m_Planes.clear();
    m_RegionMaps.clear();
}

CRegionMap* CLevel::GetRegionMap(size_t index) const
{
    return index < m_RegionMaps.size() ? m_RegionMaps[index].get() : nullptr;
}

bool CLevel::SetViewRect(const RECT& view)
{
    // Only stores the view and puts the cell sizes back to their defaults; planes that are already
    // loaded are not told.
    m_rcView = view;
    m_CellSizes = kDefaultCellSizes;
    return true;
}

bool CLevel::SetViewSize(LONG width, LONG height)
{
    if (width < 1 || height < 1) return false;
    // Right and bottom are inclusive: 640 by 480 gives 0, 0, 639, 479.
    return SetViewRect(RECT{0, 0, width - 1, height - 1});
}

bool CLevel::LoadFromMemoryInView(const uint8_t* data, size_t size, const RECT& view)
{
    SetViewRect(view);
    if (LoadFromMemory(data, size)) return true;
    // LoadFromMemory frees only the contents on failure; Reset also unsets the view, so IsValid
    // turns false.
    Reset();
    return false;
}

bool CLevel::LoadFromRezInView(CRezItem* item, const RECT& view)
{
    SetViewRect(view);
    if (LoadFromRez(item)) return true;
    Reset();
    return false;
}

bool CLevel::LoadFromFileInView(const char* path, const RECT& view)
{
    SetViewRect(view);
    if (LoadFromFile(path)) return true;
    Reset();
    return false;
}

bool CLevel::LoadFromRez(CRezItem* item)
{
    const uint8_t* data = item ? item->GetData() : nullptr;
    if (!data) return false;
    // The result is kept in a variable so that the item's data is released after success and
    // failure alike.
    const bool loaded = LoadFromMemory(data, item->GetSize());
    item->FreeData();
    return loaded;
}

bool CLevel::LoadFromFile(const char* path)
{
    std::vector<uint8_t> bytes;
    return path && ReadWholeFile(path, bytes, kMaxFileSize) && LoadFromMemory(bytes.data(), bytes.size());
}

bool CLevel::LoadFromMemory(const uint8_t* data, size_t size)
{
    // The old contents go before any check, so a refused load leaves no planes from the previous
    // level.
    FreeContents();
    // Null data gets size 0, which makes the first Word fail before the pointer is used.
    const SLevelBytes raw{data, data ? size : 0};
    uint32_t headerSize = 0, flags = 0;
    // These bounds carry the rest of the method: every header field lies below kHeaderFields, so
    // later header reads succeed, and size - headerSize cannot wrap.
    if (!raw.Word(kHeaderSizeAt, headerSize) || headerSize < kHeaderFields || headerSize > kMaxHeader ||
        headerSize > size)
        return false;
    m_Header.fill(0);
    // Copies up to kMaxHeader bytes whatever headerSize says, so after a shorter header the array
    // goes on with body bytes.
    std::copy_n(data, std::min(size, kMaxHeader), m_Header.begin());
    raw.Word(kFlagsAt, flags);

    // With a compressed body the offsets count in the header followed by the inflated body.
    std::vector<uint8_t> inflated;
    SLevelBytes level = raw;
    if (flags & kCompressed) {
        uint32_t bodySize = 0;
        raw.Word(kBodySizeAt, bodySize);
        // zlib inflates at most about 1032 bytes from one, so a larger body cannot be there.
        const uint64_t packed = size - headerSize;
        // The product is taken in 64 bits. For example, 1000 packed bytes allow a body of at most
        // 1032000 bytes.
        if (bodySize > kMaxBodySize || bodySize > packed * kMaxInflateRatio) return false;
        inflated.resize(size_t{headerSize} + bodySize);
        std::copy_n(data, headerSize, inflated.begin());
        uLongf produced = bodySize;
        // produced goes in as the room available and comes back as the bytes written, so a body
        // shorter than the header states is refused too.
        if (uncompress(inflated.data() + headerSize, &produced, data + headerSize, size - headerSize) != Z_OK ||
            produced != bodySize)
            return false;
        // level now points into inflated, which dies when this method returns, so planes and maps
        // must copy whatever they keep.
        level = SLevelBytes{inflated.data(), inflated.size()};
    }
    m_sName = level.Text(kNameAt, kNameEnd - kNameAt);
    m_nFlags = flags;
    if (LoadContents(level)) return true;
    // LoadContents can fail after some planes are already stored; they are dropped here.
    FreeContents();
    return false;
}

bool CLevel::LoadContents(const SLevelBytes& level)
{
    uint32_t planeCount = 0, planesAt = 0, mapsAt = 0, startX = 0, startY = 0;
    level.Word(kPlaneCountAt, planeCount);
    level.Word(kPlanesAt, planesAt);
    level.Word(kRegionMapsAt, mapsAt);
    level.Word(kStartXAt, startX);
    level.Word(kStartYAt, startY);
    // Checks the whole plane table once, before the first record is read.
    if (!level.Has(planesAt, size_t{planeCount} * kPlaneRecordSize)) return false;
    for (uint32_t i = 0; i < planeCount; ++i) {
        auto plane = std::make_unique<CPlane>(m_pCore, i, 0);
        if (!plane->Load(level, planesAt + size_t{i} * kPlaneRecordSize, m_rcView, m_CellSizes)) return false;
        // If several planes carry the flag, the last one wins. The raw pointer stays good after
        // the move below, since only the ownership moves and not the plane.
        if (plane->GetFlags() & PLANE_MAIN) {
            m_pMainPlane = plane.get();
            m_nMainPlane = static_cast<int>(i);
        }
        m_Planes.push_back(std::move(plane));
    }
    // An offset of 0 means the level has no region maps.
    if (mapsAt != 0 && !LoadRegionMaps(level, mapsAt)) return false;
    // Every world position goes through the main plane, so a level without one is unusable.
    if (!m_pMainPlane) return false;
    m_pMainPlane->SetScroll(static_cast<LONG>(startX), static_cast<LONG>(startY));
    // The other planes take the scroll read back from the main plane, so the main plane has to be
    // scrolled first.
    for (auto& plane : m_Planes)
        if (plane.get() != m_pMainPlane) plane->SetScroll(m_pMainPlane->GetIntScrollX(), m_pMainPlane->GetIntScrollY());
    return true;
}

bool CLevel::LoadRegionMaps(const SLevelBytes& level, size_t offset)
{
    uint32_t count = 0;
    if (!level.Has(offset, kRegionBlockHeader) || !level.Word(offset + kRegionCountAt, count)) return false;
    size_t at = offset + kRegionBlockHeader;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t type = 0;
        if (!level.Word(at, type)) return false;
        std::unique_ptr<CRegionMap> map = CRegionMap::Make(type);
        // Each map gets all the remaining bytes, because its length is not known before it is
        // loaded. The subtraction cannot wrap, since the read at the same offset has just
        // succeeded.
        if (!map || !map->Load(level.m_pData + at, level.m_nSize - at)) return false;
        at += map->RecordSize();
        m_RegionMaps.push_back(std::move(map));
    }
    return true;
}

CLevel* GetLevel(const CEngineCore& core) { return dynamic_cast<CLevel*>(core.GetManager(ENGINE_MGR_LEVEL)); }
