// Bucket grids and the sprite grids of a plane (see BucketGrid.h).
#include "libs/graphics/BucketGrid.h"

#include <algorithm>

#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"

// Sorts nodes into cells by position, so that sprites can wait outside the sprite manager's list
// until a visit enters them. Init cuts cell sizes to powers of two, which lets Add find a cell by
// shifting: a width of 1000 with cell size 500 gives cells of 256 and 1000 / 256 + 1 = 4 columns.
// Filed nodes point into the cell vector, so Init and Free unfile them before changing it.
// CSpriteGridSet chooses the grid for a sprite and registers it with the manager.
bool CBucketGrid::Init(LONG left, LONG top, LONG right, LONG bottom, LONG cellWidth, LONG cellHeight)
{
    Free();
    if (cellWidth < 1 || cellHeight < 1) return false;
    m_rcArea = RECT{left, top, right, bottom};
    const int64_t width = std::max<int64_t>(left, right) - std::min<int64_t>(left, right);
    const int64_t height = std::max<int64_t>(top, bottom) - std::min<int64_t>(top, bottom);
    m_nShiftX = FloorLog2(cellWidth);
    m_nShiftY = FloorLog2(cellHeight);
    m_nCellWidth = LONG{1} << m_nShiftX;
    m_nCellHeight = LONG{1} << m_nShiftY;
    const int64_t columns = width / m_nCellWidth + 1, rows = height / m_nCellHeight + 1;
    if (columns * rows > static_cast<int64_t>(kMaxCells)) return false;
    m_nColumns = static_cast<int>(columns);
    m_nRows = static_cast<int>(rows);
    m_Cells.assign(static_cast<size_t>(columns * rows), DList{});
    m_bInitialised = true;
    return true;
}

bool CBucketGrid::Add(SGridNode* node)
{
    if (!m_bInitialised || !node) return false;
    // The shift rounds down, so one unit left of the area gives -1 and is refused, where a
    // division would give column 0.
    const int64_t column = (int64_t{node->m_nX} - m_rcArea.left) >> m_nShiftX;
    const int64_t row = (int64_t{node->m_nY} - m_rcArea.top) >> m_nShiftY;
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows) return false;
    // Comes after the range check, so a refused node stays in its old cell, and before PushFront,
    // so a node is not linked into two lists.
    node->Unfile();
    DList& cell = m_Cells[static_cast<size_t>(row * m_nColumns + column)];
    cell.PushFront(node);
    node->m_pCell = &cell;
    return true;
}

int CBucketGrid::RemoveAll()
{
    int removed = 0;
    for (DList& cell : m_Cells) {
        while (!cell.IsEmpty()) {
            static_cast<SGridNode*>(cell.m_pHead)->Unfile();
            ++removed;
        }
    }
    return removed;
}

void CBucketGrid::Free()
{
    RemoveAll();
    m_Cells.clear();
    m_nColumns = m_nRows = 0;
    m_bInitialised = false;
}

const DList* CBucketGrid::GetCell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_nColumns || row >= m_nRows) return nullptr;
    return &m_Cells[static_cast<size_t>(row) * m_nColumns + column];
}

void CSpriteGrid::OnVisit(SGridNode* node)
{
    CLogicObject* owner = node ? node->m_pOwner : nullptr;
    // The visit leaves the node filed; the m_bListed test keeps a sprite already in the list from
    // being inserted again.
    if (m_pSprites && owner && owner->Type() == CSprite::kType && !owner->m_bListed)
        m_pSprites->InsertByDepth(static_cast<CSprite*>(owner), true);
}

bool CSpriteGridSet::Init(CSpriteMgr* sprites, const RECT& world, const GridCellSizes& cellSizes)
{
    Free();
    m_pSprites = sprites;
    for (int i = 0; i < kGrids; ++i) {
        m_Grids[i] = std::make_unique<CSpriteGrid>(sprites);
        if (!m_Grids[i]->Init(world.left, world.top, world.right, world.bottom, cellSizes[i].cx, cellSizes[i].cy)) {
            Free();
            return false;
        }
    }
    return true;
}

bool CSpriteGridSet::FileSprite(CSprite* sprite)
{
    if (!sprite || !m_pSprites || !m_Grids[0]) return false;
    const uint32_t flags = sprite->GetFlags();
    const int grid = (flags & SPRITE_GRID_CATEGORY1) ? 1 : (flags & SPRITE_GRID_CATEGORY2) ? 2 : 0;
    // Uses the position stored in the node, and registration waits for success, so a sprite
    // outside the area is not registered.
    if (!m_Grids[grid]->Add(&sprite->m_GridNode)) return false;
    m_pSprites->RegisterObject(sprite);
    return true;
}

int CSpriteGridSet::Clear()
{
    int removed = 0;
    // Counted before the purge, since destroyed objects unfile their own nodes and would be
    // missing from the total.
    for (auto& grid : m_Grids)
        if (grid) removed += grid->RemoveAll();
    if (m_pSprites) m_pSprites->PurgeUnlisted();
    return removed;
}

void CSpriteGridSet::Free()
{
    for (auto& grid : m_Grids) grid.reset();
    m_pSprites = nullptr;
}

CSpriteGrid* CSpriteGridSet::GetGrid(int index) const
{
    return index >= 0 && index < kGrids ? m_Grids[index].get() : nullptr;
}
