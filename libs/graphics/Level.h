// The engine's level: a world of tile planes (one of them the main plane,
// through which world objects are placed on the screen) and region maps,
// loaded from level data in memory, an archive item or a file, optionally
// with a zlib-compressed body. This game loads none; the engine core keeps
// an empty level whose view is the screen.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "libs/core/EngineObject.h"
#include "libs/graphics/BucketGrid.h"
#include "libs/graphics/LevelFormat.h"

class CEngineCore;
class CPlane;
class CRegionMap;
class CRezItem;

class CLevel : public CEngineObject {
public:
    static constexpr int kType = 25;
    // Level files larger than this are refused before they are read.
    static constexpr uint64_t kMaxFileSize = 256u << 20;

    explicit CLevel(CEngineCore* core);
    ~CLevel() override;
    CLevel(const CLevel&) = delete;
    CLevel& operator=(const CLevel&) = delete;

    bool IsValid() const override;
    // The screen size as the view; false when the core has no size.
    bool Init() override;
    void Reset() override;
    int Type() const override { return kType; }

    // The view and the default cell sizes set, then the load; a failed load resets the level.
    bool LoadFromMemoryInView(const uint8_t* data, size_t size, const RECT& view);
    bool LoadFromRezInView(CRezItem* item, const RECT& view);
    bool LoadFromFileInView(const char* path, const RECT& view);
    bool SetViewRect(const RECT& view);
    bool SetViewSize(LONG width, LONG height);
    // Any failure leaves the level without planes or maps.
    bool LoadFromMemory(const uint8_t* data, size_t size);
    bool LoadFromRez(CRezItem* item);
    bool LoadFromFile(const char* path);
    void FreeContents();

    const RECT& GetViewRect() const { return m_rcView; }
    CPlane* GetMainPlane() const { return m_pMainPlane; }
    int GetMainPlaneIndex() const { return m_nMainPlane; }
    size_t GetPlaneCount() const { return m_Planes.size(); }
    CPlane* GetPlane(size_t index) const { return index < m_Planes.size() ? m_Planes[index].get() : nullptr; }
    size_t GetRegionMapCount() const { return m_RegionMaps.size(); }
    CRegionMap* GetRegionMap(size_t index) const;
    const std::string& GetName() const { return m_sName; }
    const GridCellSizes& GetCellSizes() const { return m_CellSizes; }
    const std::array<uint8_t, LevelFormat::kMaxHeader>& GetHeader() const { return m_Header; }

    static constexpr GridCellSizes kDefaultCellSizes{SIZE{500, 250}, SIZE{1000, 1000}, SIZE{250, 125}};

private:
    bool LoadContents(const SLevelBytes& level);
    bool LoadRegionMaps(const SLevelBytes& level, size_t offset);

    RECT m_rcView{UNSET_POSITION, 0, 0, 0};
    std::vector<std::unique_ptr<CPlane>> m_Planes;
    std::vector<std::unique_ptr<CRegionMap>> m_RegionMaps;
    CPlane* m_pMainPlane = nullptr;
    int m_nMainPlane = -1;
    std::string m_sName;
    GridCellSizes m_CellSizes = kDefaultCellSizes;
    std::array<uint8_t, LevelFormat::kMaxHeader> m_Header{};
};

// The engine core's level, none when its slot holds something else.
CLevel* GetLevel(const CEngineCore& core);
