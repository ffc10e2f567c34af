// Bucket grids: a rectangle cut into power-of-two cells, each holding a list
// of grid nodes filed by position. The sprite grids of a level plane hold the
// objects its records placed until a visit enters them into the sprite
// manager's list; a plane's grid set keeps one grid per sprite category.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "libs/graphics/GridNode.h"

class CSprite;
class CSpriteMgr;

// The whole part of log2 of a size of at least 1 (cells and tiles are cut to powers of two).
inline int FloorLog2(LONG size)
{
    int shift = 0;
    while ((size >> (shift + 1)) > 0) ++shift;
    return shift;
}

class CBucketGrid {
public:
    // More cells than this is a world no level describes; refused, not allocated.
    static constexpr size_t kMaxCells = size_t{1} << 22;

    CBucketGrid() = default;
    CBucketGrid(const CBucketGrid&) = delete;
    CBucketGrid& operator=(const CBucketGrid&) = delete;
    virtual ~CBucketGrid() { Free(); }

    // Cell sizes are cut down to a power of two (500 gives 256); false for a
    // size below 1 or too many cells.
    bool Init(LONG left, LONG top, LONG right, LONG bottom, LONG cellWidth, LONG cellHeight);
    // Files the node in the cell of its position; false for a position outside the rectangle.
    bool Add(SGridNode* node);
    // Unfiles every node, cell by cell; returns how many. The owners are not touched.
    int RemoveAll();
    void Free();
    virtual void OnVisit(SGridNode* node) = 0;

    bool IsInitialised() const { return m_bInitialised; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    LONG GetCellWidth() const { return m_nCellWidth; }
    LONG GetCellHeight() const { return m_nCellHeight; }
    // The cell list at (column, row), none outside the grid.
    const DList* GetCell(int column, int row) const;

private:
    bool m_bInitialised = false;
    int m_nColumns = 0, m_nRows = 0;
    int m_nShiftX = 0, m_nShiftY = 0;
    RECT m_rcArea{0, 0, 0, 0};
    LONG m_nCellWidth = 0, m_nCellHeight = 0;
    std::vector<DList> m_Cells;
};

// A grid whose visit enters the node's sprite into the sprite manager's list.
class CSpriteGrid : public CBucketGrid {
public:
    explicit CSpriteGrid(CSpriteMgr* sprites) : m_pSprites(sprites) {}
    void OnVisit(SGridNode* node) override;

private:
    CSpriteMgr* m_pSprites;
};

// Width and height of the cells of the three sprite grids.
using GridCellSizes = std::array<SIZE, 3>;

// The three sprite grids of a plane: plain sprites, sprites of category
// flag 0x800000, sprites of category flag 0x1000000 (the first wins).
class CSpriteGridSet {
public:
    static constexpr int kGrids = 3;

    bool Init(CSpriteMgr* sprites, const RECT& world, const GridCellSizes& cellSizes);
    // Files the sprite in the grid of its category and registers it with the
    // sprite manager, which keeps it out of its list until a visit.
    bool FileSprite(CSprite* sprite);
    // Empties the grids, then deletes the objects the sprite manager holds
    // outside its list; returns the number of nodes removed.
    int Clear();
    void Free();
    CSpriteGrid* GetGrid(int index) const;

private:
    CSpriteMgr* m_pSprites = nullptr;
    std::array<std::unique_ptr<CSpriteGrid>, kGrids> m_Grids;
};
