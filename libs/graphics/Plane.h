// A level's tile plane: a grid of tile indices over tile sets, scrolled with
// its own rate (parallax) and wrapping or clamped at the world's edges, the
// view it shows on the screen, the mapping of world positions to the screen,
// and the sprite grids holding the objects its records place.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "libs/core/EngineObject.h"
#include "libs/graphics/BucketGrid.h"
#include "libs/graphics/LevelFormat.h"

class CImageSet;

enum EPlaneFlags : uint32_t {
    PLANE_MAIN = 0x1,            // scroll positions are used as given
    PLANE_WRAP_X = 0x4,
    PLANE_WRAP_Y = 0x8,
    PLANE_TILE_SIZE_FROM_SET = 0x10,  // tile size from tile set 0 when it has an image
};

class CPlane : public CEngineObject {
public:
    static constexpr int kType = 26;
    // Larger planes, tiles or worlds are refused as corrupt data.
    static constexpr LONG kMaxTiles = 1 << 16;
    static constexpr LONG kMaxTileSize = 1 << 16;
    static constexpr int64_t kMaxWorld = int64_t{1} << 30;

    CPlane(CEngineCore* core, uint32_t id, uint32_t flags) : CEngineObject(core, id, flags) {}
    ~CPlane() override { Free(); }
    CPlane(const CPlane&) = delete;
    CPlane& operator=(const CPlane&) = delete;

    bool IsValid() const override { return !m_Tiles.empty() && !m_RowStarts.empty(); }
    int Type() const override { return kType; }
    // Empties the sprite grids, deletes them and frees the tiles.
    void Free();

    // An empty plane (tile contents not set) scrolled to (0, 0); false for sizes out of range.
    bool Create(LONG widthTiles, LONG heightTiles, LONG tileWidth, LONG tileHeight, LONG rateX, LONG rateY,
                const RECT& screen, const char* name);
    // The plane record at recordOffset of the level bytes; objects are filed
    // in grids of the given cell sizes.
    bool Load(const SLevelBytes& level, size_t recordOffset, const RECT& screen, const GridCellSizes& cellSizes);

    // The image set of that name from the image-set manager (none when unknown) at that index.
    void AddTileSet(size_t index, const char* name);
    // Without PLANE_MAIN the position is scaled by the plane's scroll factors.
    void SetScroll(double x, double y);
    // Ignored when the rectangle's left is unset.
    void SetScreenRect(const RECT& screen);
    // False for a size below 1 or a world too large.
    bool SetTileSize(LONG width, LONG height);
    bool SetTileSizeFromSet(const CImageSet* set);
    void UpdateView();
    void WorldToScreen(LONG& x, LONG& y) const;
    // Empties the sprite grids (deleting the objects still outside the sprite
    // manager's list); returns the number of nodes removed.
    int EmptySpriteGrids();
    // Reads count object records from offset into a new grid set.
    bool BuildSprites(const SLevelBytes& level, size_t offset, uint32_t count, const GridCellSizes& cellSizes);

    uint32_t GetTile(LONG column, LONG row) const;
    double GetScrollX() const { return m_fScrollX; }
    double GetScrollY() const { return m_fScrollY; }
    LONG GetIntScrollX() const { return m_nScrollX; }
    LONG GetIntScrollY() const { return m_nScrollY; }
    const RECT& GetView() const { return m_rcView; }
    const RECT& GetScreenRect() const { return m_rcScreen; }
    LONG GetWidthTiles() const { return m_nWidth; }
    LONG GetHeightTiles() const { return m_nHeight; }
    LONG GetWorldWidth() const { return m_nWorldWidth; }
    LONG GetWorldHeight() const { return m_nWorldHeight; }
    LONG GetTileWidth() const { return m_nTileWidth; }
    LONG GetTileHeight() const { return m_nTileHeight; }
    LONG GetRateX() const { return m_nRateX; }
    LONG GetRateY() const { return m_nRateY; }
    int GetTileShiftX() const { return m_nTileShiftX; }
    int GetTileShiftY() const { return m_nTileShiftY; }
    CImageSet* GetTileSet(size_t index) const { return index < m_TileSets.size() ? m_TileSets[index] : nullptr; }
    size_t GetTileSetCount() const { return m_TileSets.size(); }
    CSpriteGridSet* GetSpriteGrids() const { return m_pGrids.get(); }
    const std::string& GetName() const { return m_sName; }

private:
    bool SetSizes(LONG widthTiles, LONG heightTiles, LONG rateX, LONG rateY);
    bool ReadTileSetNames(const SLevelBytes& level, size_t offset, uint32_t count);
    void AllocateTiles();

    double m_fScrollX = 0, m_fScrollY = 0;
    double m_fFactorX = 1.0, m_fFactorY = 1.0;
    std::vector<uint32_t> m_Tiles;
    std::vector<size_t> m_RowStarts;
    LONG m_nWidth = 0, m_nHeight = 0;
    LONG m_nWorldWidth = 0, m_nWorldHeight = 0;
    LONG m_nTileWidth = 0, m_nTileHeight = 0;
    RECT m_rcView{0, 0, 0, 0};
    RECT m_rcScreen{0, 0, 0, 0};
    LONG m_nViewWidth = 0, m_nViewHeight = 0;
    LONG m_nHalfViewWidth = 0, m_nHalfViewHeight = 0;
    LONG m_nScrollX = 0, m_nScrollY = 0;
    int m_nTileShiftX = 0, m_nTileShiftY = 0;
    LONG m_nRateX = 100, m_nRateY = 100;
    std::vector<CImageSet*> m_TileSets;
    std::unique_ptr<CSpriteGridSet> m_pGrids;
    std::string m_sName;
};
