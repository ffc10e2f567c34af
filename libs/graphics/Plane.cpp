// Tile planes (see Plane.h).
#include "libs/graphics/Plane.h"

#include <cmath>

#include "libs/core/EngineCore.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/LevelObject.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteStartup.h"

namespace {
// A scroll position wrapped into [0, extent) or held inside it.
double FitInto(double position, LONG extent, bool wrap)
{
    // An extent below 1 occurs while the plane has no tile size yet, for instance when the screen
    // rectangle is set first. It also keeps fmod from dividing by zero.
    if (!std::isfinite(position) || extent < 1) return 0;
    if (wrap) {
        // fmod keeps the sign of its input, so with an extent of 640 a position of -10 stays -10
        // and the next line turns it into 630.
        position = std::fmod(position, static_cast<double>(extent));
        if (position < 0) position += extent;
        // Adding the extent to a tiny negative value can round to exactly the extent, which lies
        // outside the range, so that case is brought back to 0.
        return position >= extent ? position - extent : position;
    }
    if (position < 0) return 0;
    return position >= extent ? extent - 1 : position;
}

// One axis of the view: its first world pixel and last, from the integer scroll.
void PlaceView(LONG scroll, LONG half, LONG size, LONG world, bool wrap, LONG& low, LONG& high)
{
    low = scroll - half;
    // With a world of 640, a view of 320 and a scroll of 50, low is -110. Wrapping makes it 530
    // and the view runs to 849, past the world's end; without wrapping the view is 0 to 319.
    if (low < 0) low = wrap ? world + low : 0;
    high = low + size - 1;
    if (!wrap && high >= world) {
        // Shifts the view back so that it ends on the last world pixel: at scroll 600 in that same
        // world, 440 to 759 moves back by 120 to 320 to 639. A view larger than the world gets a
        // negative low here.
        const LONG back = high - world + 1;
        low -= back;
        high -= back;
    }
}

// One axis of a world position into a view that may reach past the world's end when wrapping.
LONG WrapIntoView(LONG at, LONG low, LONG high, LONG world)
{
    // Corrects by one world size only, so a position further out than that stays outside the
    // world.
    if (at < 0)
        at += world;
    else if (at >= world)
        at -= world;
    // When the view runs past the end, its far part shows the start of the world. With a view of
    // 530 to 849 in a world of 640, position 100 becomes 740, while 300 is in neither part and
    // stays.
    if (high >= world && at < low && at <= high - world) at += world;
    return at;
}

LONG ReadLong(const SLevelBytes& level, size_t offset)
{
    uint32_t value = 0;
    level.Word(offset, value);
    return static_cast<LONG>(value);
}

bool IsNameByte(uint8_t c) { return c >= 48 && c <= 127; }
}  // namespace

void CPlane::Free()
{
    // The grids are emptied while they still exist, since that is what deletes the objects in
    // them. Sizes, flags, name and tile sets outlive Free; only the tiles decide IsValid.
    EmptySpriteGrids();
    m_pGrids.reset();
    m_Tiles.clear();
    m_RowStarts.clear();
}

bool CPlane::SetSizes(LONG widthTiles, LONG heightTiles, LONG rateX, LONG rateY)
{
    // The checks precede every assignment, so refused sizes leave the old ones in place.
    if (widthTiles < 1 || heightTiles < 1 || widthTiles > kMaxTiles || heightTiles > kMaxTiles) return false;
    m_nWidth = widthTiles;
    m_nHeight = heightTiles;
    m_nRateX = rateX;
    m_nRateY = rateY;
    // Rates are percentages: 50 gives a factor of 0.5, so the plane moves half as far as the
    // position passed to SetScroll.
    m_fFactorX = rateX * 0.01;
    m_fFactorY = rateY * 0.01;
    return true;
}

void CPlane::AllocateTiles()
{
    m_Tiles.assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), 0);
    m_RowStarts.resize(static_cast<size_t>(m_nHeight));
    // Row offsets are worked out once for GetTile: in a plane 100 tiles wide, row 3 starts at 300.
    for (LONG row = 0; row < m_nHeight; ++row) m_RowStarts[row] = static_cast<size_t>(row) * m_nWidth;
}

bool CPlane::Create(LONG widthTiles, LONG heightTiles, LONG tileWidth, LONG tileHeight, LONG rateX, LONG rateY,
                    const RECT& screen, const char* name)
{
    Free();
    // SetSizes must come first because SetTileSize multiplies by the tile counts to get the world
    // size, which the view and scroll steps below depend on. A refusal here leaves the plane freed
    // and invalid.
    if (!SetSizes(widthTiles, heightTiles, rateX, rateY) || !SetTileSize(tileWidth, tileHeight)) return false;
    if (name) m_sName = name;
    SetScreenRect(screen);
    AllocateTiles();
    SetScroll(0, 0);
    return true;
}

bool CPlane::ReadTileSetNames(const SLevelBytes& level, size_t offset, uint32_t count)
{
    using namespace LevelFormat;
    m_TileSets.clear();
    size_t at = offset;
    // The list ends at a zero byte or at the end of the level data, and the bound is tested before
    // the byte is read.
    const auto ended = [&] { return at >= level.m_nSize || level.m_pData[at] == 0; };
    // Names lie one after another, parted by bytes that IsNameByte rejects. Each name's place in
    // the list is its tile set index.
    for (uint32_t index = 0; index < count && !ended(); ++index) {
        while (!ended() && !IsNameByte(level.m_pData[at])) ++at;
        const size_t start = at;
        while (at < level.m_nSize && IsNameByte(level.m_pData[at])) ++at;
        // An overlong run is taken as corrupt data and fails the whole load.
        if (at - start > kMaxTileSetName) return false;
        const std::string name(reinterpret_cast<const char*>(level.m_pData + start), at - start);
        // The name is empty when only separators were left before the end of the list.
        if (!name.empty()) AddTileSet(index, name.c_str());
    }
    return true;
}

bool CPlane::Load(const SLevelBytes& level, size_t recordOffset, const RECT& screen, const GridCellSizes& cellSizes)
{
    using namespace LevelFormat;
    Free();
    uint32_t recordSize = 0;
    if (!level.Has(recordOffset, kPlaneRecordSize) || !level.Word(recordOffset, recordSize) ||
        recordSize != kPlaneRecordSize)
        return false;
    const auto word = [&](size_t field) { return ReadLong(level, recordOffset + field); };
    if (!ReadTileSetNames(level, static_cast<uint32_t>(word(kTileSetNamesAt)),
                          static_cast<uint32_t>(word(kTileSetCountAt))))
        return false;
    // Flags are stored before the scroll and view steps, which read the main and wrap bits.
    m_nFlags = static_cast<uint32_t>(word(kPlaneFlagsAt));
    if (!SetSizes(word(kWidthAt), word(kHeightAt), word(kRateXAt), word(kRateYAt))) return false;
    // On a reload, SetScreenRect below would otherwise compute a view from the previous level's
    // scroll position.
    m_fScrollX = m_fScrollY = 0;
    const CImageSet* firstSet = GetTileSet(0);
    // Needs the tile sets read above. If set 0 is missing, has no image or has an image of refused
    // size, the record's own tile size is used.
    const bool fromSet = (m_nFlags & PLANE_TILE_SIZE_FROM_SET) && SetTileSizeFromSet(firstSet);
    if (!fromSet && !SetTileSize(word(kTileWidthAt), word(kTileHeightAt))) return false;
    m_sName = level.Text(recordOffset + kPlaneNameAt, kPlaneNameSize);
    SetScreenRect(screen);

    const size_t tilesAt = static_cast<uint32_t>(word(kTilesAt));
    const size_t tileCount = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    // The data must hold four bytes for every tile before anything is allocated, so a corrupt size
    // cannot cause a huge allocation or a read past the end.
    if (!level.Has(tilesAt, tileCount * 4)) return false;
    AllocateTiles();
    for (size_t i = 0; i < tileCount; ++i) m_Tiles[i] = ReadLe32(level.m_pData + tilesAt + 4 * i);
    // The stored position goes through SetScroll like any other and is therefore scaled by the
    // rates unless the plane is the main one.
    SetScroll(word(kScrollXAt), word(kScrollYAt));

    const uint32_t objectsAt = static_cast<uint32_t>(word(kObjectsAt));
    // An offset of 0 means the plane has no objects and is a success. If building fails, the tiles
    // stay loaded, so IsValid can be true although Load returned false.
    return objectsAt == 0 || BuildSprites(level, objectsAt, static_cast<uint32_t>(word(kObjectCountAt)), cellSizes);
}

void CPlane::AddTileSet(size_t index, const char* name)
{
    CImageSetMgr* sets = m_pCore ? m_pCore->GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS) : nullptr;
    // Skipped indices are filled with null, and an unknown name also keeps its slot, so later sets
    // stay at their own index.
    if (index >= m_TileSets.size()) m_TileSets.resize(index + 1, nullptr);
    m_TileSets[index] = sets && name ? sets->FindSet(name) : nullptr;
}

void CPlane::SetScroll(double x, double y)
{
    // The members hold the scaled and fitted position, so GetScrollX need not return what was
    // passed: 200 with a factor of 0.5 is kept as 100.
    if (m_nFlags & PLANE_MAIN) {
        m_fScrollX = x;
        m_fScrollY = y;
    } else {
        m_fScrollX = x * m_fFactorX;
        m_fScrollY = y * m_fFactorY;
    }
    UpdateView();
}

void CPlane::SetScreenRect(const RECT& screen)
{
    if (screen.left == UNSET_POSITION) return;
    m_rcScreen = screen;
    // The rectangle's right and bottom edges are inclusive, hence the added 1: 0 to 639 is 640
    // wide.
    m_nViewWidth = screen.right - screen.left + 1;
    m_nViewHeight = screen.bottom - screen.top + 1;
    m_nHalfViewWidth = m_nViewWidth / 2;
    m_nHalfViewHeight = m_nViewHeight / 2;
    UpdateView();
}

bool CPlane::SetTileSize(LONG width, LONG height)
{
    if (width < 1 || height < 1 || width > kMaxTileSize || height > kMaxTileSize) return false;
    // The products are formed in 64 bits because 65536 tiles of 65536 pixels would overflow a LONG
    // before the limit could be checked. The view is not recomputed here; that takes a later
    // UpdateView.
    const int64_t worldWidth = int64_t{m_nWidth} * width, worldHeight = int64_t{m_nHeight} * height;
    if (worldWidth > kMaxWorld || worldHeight > kMaxWorld) return false;
    m_nTileWidth = width;
    m_nTileHeight = height;
    m_nWorldWidth = static_cast<LONG>(worldWidth);
    m_nWorldHeight = static_cast<LONG>(worldHeight);
    m_nTileShiftX = FloorLog2(width);
    m_nTileShiftY = FloorLog2(height);
    return true;
}

bool CPlane::SetTileSizeFromSet(const CImageSet* set)
{
    const CImage* image = set ? set->GetImage(set->GetFirstFrame()) : nullptr;
    return image && SetTileSize(image->GetWidth(), image->GetHeight());
}

void CPlane::UpdateView()
{
    const bool wrapX = (m_nFlags & PLANE_WRAP_X) != 0, wrapY = (m_nFlags & PLANE_WRAP_Y) != 0;
    m_fScrollX = FitInto(m_fScrollX, m_nWorldWidth, wrapX);
    m_fScrollY = FitInto(m_fScrollY, m_nWorldHeight, wrapY);
    // The fitted position is not negative, so the cast rounds down. The fraction stays in the
    // double, and only the view works in whole pixels.
    m_nScrollX = static_cast<LONG>(m_fScrollX);
    m_nScrollY = static_cast<LONG>(m_fScrollY);
    PlaceView(m_nScrollX, m_nHalfViewWidth, m_nViewWidth, m_nWorldWidth, wrapX, m_rcView.left, m_rcView.right);
    PlaceView(m_nScrollY, m_nHalfViewHeight, m_nViewHeight, m_nWorldHeight, wrapY, m_rcView.top, m_rcView.bottom);
}

void CPlane::WorldToScreen(LONG& x, LONG& y) const
{
    // Must use the view from the last UpdateView. Positions outside it are not refused but give
    // coordinates outside the screen rectangle.
    if (m_nFlags & PLANE_WRAP_X) x = WrapIntoView(x, m_rcView.left, m_rcView.right, m_nWorldWidth);
    if (m_nFlags & PLANE_WRAP_Y) y = WrapIntoView(y, m_rcView.top, m_rcView.bottom, m_nWorldHeight);
    x = x - m_rcView.left + m_rcScreen.left;
    y = y - m_rcView.top + m_rcScreen.top;
}

int CPlane::EmptySpriteGrids() { return m_pGrids ? m_pGrids->Clear() : 0; }

bool CPlane::BuildSprites(const SLevelBytes& level, size_t offset, uint32_t count, const GridCellSizes& cellSizes)
{
    if (m_pGrids) {
        m_pGrids->Clear();
        m_pGrids.reset();
    }
    // Every record is checked before a sprite is made, so corrupt data places nothing.
    std::vector<SLevelObject> objects;
    for (uint32_t i = 0; i < count; ++i) {
        SLevelObject object;
        // A length of 0 means the record could not be read; otherwise it is the distance to the
        // next record.
        const size_t length = ParseLevelObject(level, offset, object);
        if (length == 0) return false;
        objects.push_back(std::move(object));
        offset += length;
    }
    CSpriteMgr* sprites = m_pCore ? GetSpriteMgr(*m_pCore) : nullptr;
    if (!sprites) return false;
    m_pGrids = std::make_unique<CSpriteGridSet>();
    // The grid bounds are inclusive, so the last pixel is the world size less 1.
    if (!m_pGrids->Init(sprites, RECT{0, 0, m_nWorldWidth - 1, m_nWorldHeight - 1}, cellSizes)) {
        m_pGrids.reset();
        return false;
    }
    for (const SLevelObject& object : objects)
        if (!PlaceLevelObject(m_pCore, object, m_nWorldWidth, m_nWorldHeight, *m_pGrids)) return false;
    return true;
}

uint32_t CPlane::GetTile(LONG column, LONG row) const
{
    // Free empties the tiles but keeps the sizes, so the bounds alone would let an index into an
    // empty vector through. The 0 returned here is also what an unset tile holds.
    if (column < 0 || row < 0 || column >= m_nWidth || row >= m_nHeight || m_Tiles.empty()) return 0;
    return m_Tiles[m_RowStarts[row] + column];
}
