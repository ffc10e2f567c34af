// Levels without an engine: plane scrolling, views and world-to-screen
// mapping, sprite-grid cells, region-map records and scans, and level data
// from our writer loaded plain and compressed or refused when corrupt.
#include <gtest/gtest.h>

#include <cstdio>

#include "libs/graphics/BucketGrid.h"
#include "libs/graphics/Level.h"
#include "libs/graphics/Plane.h"
#include "libs/graphics/RegionMap.h"
#include "libs/rez/RezMgr.h"
#include "tests/support/LevelWriter.h"
#include "tests/support/ScratchDir.h"
#include "tools/rezpack/RezWriter.h"

namespace {
// Tests the level classes directly, giving a null engine and an explicit view where one is needed.
// The first tests create planes, grids and region maps by hand and compare them with values worked
// out from their sizes. The later ones start from TwoPlaneLevel, which WriteLevel turns into
// bytes; those go in through memory, a file or an archive, and ExpectTwoPlaneLevel checks the
// result of each path alike. The refusal tests alter or shorten the same data, so a change to
// TwoPlaneLevel reaches almost all of the level tests. Rectangles are inclusive throughout.
const RECT kScreen640{0, 0, 639, 479};

// A plane 1000 by 1000 pixels (100 tiles of 10) seen through a 640 by 480 view.
std::unique_ptr<CPlane> MakePlane(uint32_t flags, const RECT& screen = kScreen640)
{
    auto plane = std::make_unique<CPlane>(nullptr, 0, flags);
    // Both rates are 100 percent, so even a plane without the main flag would scroll one to one.
    EXPECT_TRUE(plane->Create(100, 100, 10, 10, 100, 100, screen, "world"));
    return plane;
}

TEST(PlaneTest, ScrollWrapsOrStopsAtTheWorldsEdges)
{
    // With wrapping, whole world widths are added or taken off: 2010 - 2000 = 10 and -2500.5 +
    // 3000 = 499.5. Without it the value is held to 0 to 999. The 1e300 case needs that limit
    // before the conversion to an integer, which could not hold it.
    struct Case { uint32_t flags; double x; double expected; } cases[] = {
        {PLANE_MAIN | PLANE_WRAP_X, -10, 990}, {PLANE_MAIN | PLANE_WRAP_X, 2010, 10},
        {PLANE_MAIN | PLANE_WRAP_X, -2500.5, 499.5}, {PLANE_MAIN, -10, 0}, {PLANE_MAIN, 1000, 999},
        {PLANE_MAIN, 1e300, 999},
    };
    for (const Case& c : cases) {
        auto plane = MakePlane(c.flags);
        plane->SetScroll(c.x, 0);
        EXPECT_DOUBLE_EQ(plane->GetScrollX(), c.expected) << c.flags << " at " << c.x;
        // The integer scroll drops the fraction, so 499.5 becomes 499.
        EXPECT_EQ(plane->GetIntScrollX(), static_cast<LONG>(c.expected));
    }
}

TEST(PlaneTest, ViewIsCentredOnTheScrollAndHeldInsideAWorldThatDoesNotWrap)
{
    // The left edge is the scroll less half the width: 500 - 320 = 180. For 100 it would be -220
    // and is held at 0; for 950 it would be 630, but 1000 - 640 = 360 is the last place where the
    // view still fits.
    struct Case { double x; LONG left, right; } cases[] = {{100, 0, 639}, {950, 360, 999}, {500, 180, 819}};
    for (const Case& c : cases) {
        auto plane = MakePlane(PLANE_MAIN);
        plane->SetScroll(c.x, 240);
        EXPECT_EQ(plane->GetView().left, c.left) << c.x;
        EXPECT_EQ(plane->GetView().right, c.right) << c.x;
        EXPECT_EQ(plane->GetView().top, 0);
        EXPECT_EQ(plane->GetView().bottom, 479);
    }
}

TEST(PlaneTest, WrappingViewPastTheRightEdgeMapsTheWorldsStartAfterItsEnd)
{
    auto plane = MakePlane(PLANE_MAIN | PLANE_WRAP_X | PLANE_WRAP_Y, RECT{100, 50, 739, 529});
    plane->SetScroll(900, 10);
    EXPECT_EQ(plane->GetView().left, 580);
    // The right edge is not wrapped: 580 + 639 = 1219 lies past the world's last column 999, which
    // keeps left below right.
    EXPECT_EQ(plane->GetView().right, 1219);
    EXPECT_EQ(plane->GetView().top, 770);  // 10 − 240 wraps to 770
    // A position left of the view is moved on by one world: 5 becomes 1005, and 1005 - 580 = 425.
    // Positions outside the world are brought in the same way, so -1 gives the place of 999. The
    // view's corner on the screen, 100, 50, is added last.
    struct Case { LONG x, y, screenX, screenY; } cases[] = {
        {999, 770, 100 + 419, 50}, {5, 770, 100 + 425, 50}, {600, 0, 100 + 20, 50 + 230},
        {-1, 770, 100 + 419, 50}, {1005, 770, 100 + 425, 50},
    };
    for (const Case& c : cases) {
        LONG x = c.x, y = c.y;
        plane->WorldToScreen(x, y);
        EXPECT_EQ(x, c.screenX) << c.x;
        EXPECT_EQ(y, c.screenY) << c.y;
    }
}

TEST(PlaneTest, NonMainPlaneScrollsByItsRateAndRefusesImpossibleSizes)
{
    CPlane slow(nullptr, 1, 0);
    ASSERT_TRUE(slow.Create(100, 100, 10, 10, 50, 25, kScreen640, nullptr));
    // The rates are 50 and 25 percent, so 800 becomes 400 across and 200 down.
    slow.SetScroll(800, 800);
    EXPECT_EQ(slow.GetIntScrollX(), 400);
    EXPECT_EQ(slow.GetIntScrollY(), 200);
    // The tiles are 10 pixels wide, and a shift of 3 stands for 8.
    EXPECT_EQ(slow.GetTileShiftX(), 3);

    CPlane plane(nullptr, 0, 0);
    EXPECT_FALSE(plane.Create(0, 10, 10, 10, 100, 100, kScreen640, nullptr));
    EXPECT_FALSE(plane.Create(10, 10, 0, 10, 100, 100, kScreen640, nullptr));
    // 60000 * 60000 is 3600000000, more than a signed 32-bit number holds, so the world width
    // cannot be stored.
    EXPECT_FALSE(plane.Create(60000, 10, 60000, 10, 100, 100, kScreen640, nullptr));
    EXPECT_FALSE(plane.IsValid());
}

TEST(BucketGridTest, CellsArePowersOfTwoAndNodesFileByPosition)
{
    CSpriteGridSet set;
    ASSERT_TRUE(set.Init(nullptr, RECT{0, 0, 999, 599}, CLevel::kDefaultCellSizes));
    const SIZE expected[] = {{256, 128}, {512, 512}, {128, 64}};
    for (int i = 0; i < CSpriteGridSet::kGrids; ++i) {
        EXPECT_EQ(set.GetGrid(i)->GetCellWidth(), expected[i].cx);
        EXPECT_EQ(set.GetGrid(i)->GetCellHeight(), expected[i].cy);
    }
    CSpriteGrid& grid = *set.GetGrid(0);
    // Cells that are partly outside still count: 1000 columns need four cells of 256, and 600 rows
    // need five of 128.
    EXPECT_EQ(grid.GetColumns(), 4);
    EXPECT_EQ(grid.GetRows(), 5);

    SGridNode a, b, outside;
    // Both nodes belong to cell 1, 1, which covers columns 256 to 511 and rows 128 to 255; b sits
    // on its last row. The third, at 1200, would need a fifth column and is refused.
    a.m_nX = 300, a.m_nY = 130;
    b.m_nX = 310, b.m_nY = 255;
    outside.m_nX = 1200;
    ASSERT_TRUE(grid.Add(&a));
    ASSERT_TRUE(grid.Add(&b));
    EXPECT_FALSE(grid.Add(&outside));
    EXPECT_EQ(grid.GetCell(1, 1)->m_pHead, &b);  // newest first
    EXPECT_EQ(grid.GetCell(1, 1)->m_pTail, &a);
    b.Unfile();  // as a deleted object leaves its cell
    // Just a is left after b took itself out. The grid unlinks nodes without deleting them; these
    // live on the stack and are read again below.
    EXPECT_EQ(grid.RemoveAll(), 1);
    EXPECT_EQ(a.m_pCell, nullptr);
    EXPECT_TRUE(grid.GetCell(1, 1)->IsEmpty());
    // A cell width of zero cannot divide the area and is refused.
    EXPECT_FALSE(CSpriteGrid(nullptr).Init(0, 0, 10, 10, 0, 16));
}

TEST(RegionMapTest, RecordsLoadOnlyWhenWholeAndByteMapsArePowersOfTwoWide)
{
    auto load = [](const std::vector<uint8_t>& record) {
        // The first word of a record selects the kind of map, and Make returns null for a kind it
        // does not know. RecordSize must equal the bytes given, since records follow each other in
        // a level and the size leads to the next one.
        std::unique_ptr<CRegionMap> map = CRegionMap::Make(ReadLe32(record.data()));
        return map && map->Load(record.data(), record.size()) && map->RecordSize() == record.size();
    };
    EXPECT_TRUE(load(RegionMapBytesRecord(64, 40, std::vector<uint8_t>(64 * 40, 1))));
    // The width must be a power of two, so 48 fails; the height need not be, as 40 passes. The
    // next record is one cell short of 64 * 40.
    EXPECT_FALSE(load(RegionMapBytesRecord(48, 40, std::vector<uint8_t>(48 * 40, 1))));
    EXPECT_FALSE(load(RegionMapBytesRecord(64, 40, std::vector<uint8_t>(64 * 40 - 1, 1))));
    EXPECT_TRUE(load(RegionMapConstRecord(10, 10, 7)));
    EXPECT_TRUE(load(RegionMapRectRecord(10, 10, 0, 1, 2, 2, 5, 5)));
    std::vector<uint8_t> shortRect = RegionMapRectRecord(10, 10, 0, 1, 2, 2, 5, 5);
    shortRect.pop_back();
    EXPECT_FALSE(load(shortRect));
    EXPECT_FALSE(load(RegionMapConstRecord(0, 10, 7)));
    EXPECT_EQ(CRegionMap::Make(4), nullptr);
}

TEST(RegionMapTest, ConstantMapFindsNoChangeInAnyDirection)
{
    const std::vector<uint8_t> record = RegionMapConstRecord(100, 80, 3);
    CRegionMapConst map;
    ASSERT_TRUE(map.Load(record.data(), record.size()));
    EXPECT_EQ(map.ValueAt(50, 50), 3u);
    // Marker values: a scan that finds nothing must leave both outputs as they were, which the
    // last two checks confirm.
    LONG at = -5;
    uint32_t value = 99;
    EXPECT_FALSE(map.ScanRightForChange(10, 10, at, value));
    EXPECT_FALSE(map.ScanDownForChange(10, 10, at, value));
    EXPECT_FALSE(map.ScanLeftForChange(10, 10, at, value));
    // Even asking for the value that fills the whole map finds nothing, because a constant map has
    // no edge to stop at.
    EXPECT_FALSE(map.ScanUpFor(10, 10, 3, at));
    EXPECT_EQ(at, -5);
    EXPECT_EQ(value, 99u);
}

TEST(RegionMapTest, RectangleScansFindOnlyItsEdges)
{
    // Inside value 1 over columns 0..9 and rows 20..29 of a 100 by 50 map, 0 elsewhere.
    const std::vector<uint8_t> atLeft = RegionMapRectRecord(100, 50, 0, 1, 0, 20, 9, 29);
    const std::vector<uint8_t> inMiddle = RegionMapRectRecord(100, 50, 0, 1, 40, 20, 59, 29);
    const std::vector<uint8_t> atRight = RegionMapRectRecord(100, 50, 0, 1, 40, 0, 99, 49);
    enum Dir { Left, Right, Up, Down };
    // The result is a column for left and right and a row for up and down. It is the first cell
    // past the edge in the direction of the scan, together with that cell's value: leaving columns
    // 40 to 59 to the left gives 39 with 0, entering them from 10 gives 40 with 1.
    struct Case { const std::vector<uint8_t>* record; Dir dir; LONG x, y; bool found; LONG at; uint32_t value; } cases[] = {
        {&atLeft, Left, 5, 25, false, 0, 0},      // inside, the rectangle starts at column 0
        {&atLeft, Left, 30, 25, true, 9, 1},      // right of it: its right column
        {&inMiddle, Left, 50, 25, true, 39, 0},   // inside: the column before it
        {&inMiddle, Left, 30, 25, false, 0, 0},   // left of it: nothing to the left
        {&inMiddle, Left, 50, 10, false, 0, 0},   // not on its rows
        {&inMiddle, Right, 50, 25, true, 60, 0},
        {&inMiddle, Right, 10, 25, true, 40, 1},
        {&atRight, Right, 50, 25, false, 0, 0},   // reaches the map's last column
        {&inMiddle, Up, 45, 25, true, 19, 0},
        {&inMiddle, Up, 45, 40, true, 29, 1},
        {&inMiddle, Down, 45, 25, true, 30, 0},
        {&inMiddle, Down, 45, 5, true, 20, 1},
        {&atRight, Down, 45, 25, false, 0, 0},
        {&inMiddle, Down, 10, 5, false, 0, 0},    // not on its columns
    };
    for (const Case& c : cases) {
        CRegionMapRect map;
        ASSERT_TRUE(map.Load(c.record->data(), c.record->size()));
        LONG at = -1;
        uint32_t value = 77;
        bool found = false;
        switch (c.dir) {
        case Left: found = map.ScanLeftForChange(c.x, c.y, at, value); break;
        case Right: found = map.ScanRightForChange(c.x, c.y, at, value); break;
        case Up: found = map.ScanUpForChange(c.x, c.y, at, value); break;
        case Down: found = map.ScanDownForChange(c.x, c.y, at, value); break;
        }
        ASSERT_EQ(found, c.found) << c.dir << " from " << c.x << "," << c.y;
        // Without a change there is no position to compare.
        if (!found) continue;
        EXPECT_EQ(at, c.at) << c.dir << " from " << c.x << "," << c.y;
        EXPECT_EQ(value, c.value);
        LONG forAt = -1;
        // The conditions limit both checks to the left scans. The scan for a value must reach the
        // value found above, but not the next higher one. Starting inside at column 50 that higher
        // value is 1, which the cells beside the start do hold, yet false is expected: this map
        // looks at its edge and not at each cell.
        EXPECT_TRUE(c.dir != Left || map.ScanLeftFor(c.x, c.y, c.value, forAt));
        EXPECT_FALSE(c.dir == Left && map.ScanLeftFor(c.x, c.y, c.value + 1, forAt));
    }
}

TEST(RegionMapTest, ByteMapScansStartNextToTheCellAndReportNotFoundAsFalse)
{
    // 8 by 4: row 1 is 0 0 5 5 0 0 0 9; column 2 is 0 5 5 7 down its rows.
    std::vector<uint8_t> cells(32, 0);
    const uint8_t row1[8] = {0, 0, 5, 5, 0, 0, 0, 9};
    std::copy(row1, row1 + 8, cells.begin() + 8);
    // Cells are stored row by row, so the index is row * 8 + column.
    cells[2 * 8 + 2] = 5;
    cells[3 * 8 + 2] = 7;
    const std::vector<uint8_t> record = RegionMapBytesRecord(8, 4, cells);
    CRegionMapBytes map;
    ASSERT_TRUE(map.Load(record.data(), record.size()));
    EXPECT_EQ(map.ValueAt(7, 1), 9u);
    // Positions outside the map read as 0 on either side.
    EXPECT_EQ(map.ValueAt(8, 1), 0u);
    EXPECT_EQ(map.ValueAt(-1, -1), 0u);

    LONG at = -1;
    uint32_t value = 0;
    // The start holds 5 and the cell to its right 0, so the change is found at once, in column 4.
    EXPECT_TRUE(map.ScanRightForChange(3, 1, at, value));
    EXPECT_EQ(at, 4);
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(map.ScanRightFor(0, 1, 9, at));
    EXPECT_EQ(at, 7);
    EXPECT_FALSE(map.ScanRightForChange(7, 1, at, value));  // at the last column
    // The scan runs before at is compared. The check fails just when a change is reported
    // somewhere other than column 7, where the run of zeros from column 4 ends at the 9.
    EXPECT_FALSE(map.ScanRightForChange(4, 1, at, value) && at != 7);
    // Column 2 holds the same 5 as the start, so the scan passes it and stops at column 1.
    EXPECT_TRUE(map.ScanLeftForChange(3, 1, at, value));
    EXPECT_EQ(at, 1);
    EXPECT_FALSE(map.ScanLeftForChange(0, 1, at, value));
    // The 9 lies to the right of the start, in column 7, so a scan to the left misses it.
    EXPECT_FALSE(map.ScanLeftFor(3, 1, 9, at));
    EXPECT_TRUE(map.ScanLeftFor(3, 1, 5, at));  // never the start itself
    EXPECT_EQ(at, 2);
    // Row 2 holds 5 like the start; the change comes with the 7 in the last row.
    EXPECT_TRUE(map.ScanDownForChange(2, 1, at, value));
    EXPECT_EQ(at, 3);
    EXPECT_EQ(value, 7u);
    EXPECT_TRUE(map.ScanUpFor(2, 3, 0, at));
    EXPECT_EQ(at, 0);
    EXPECT_FALSE(map.ScanDownForChange(2, 3, at, value));
    EXPECT_FALSE(map.ScanUpForChange(20, 1, at, value));  // a start outside the map
}

// A main plane 20 by 10 tiles of 32 and a half-rate plane, with three region maps.
SLevelSpec TwoPlaneLevel()
{
    SLevelSpec spec;
    spec.name = "Meadow";
    spec.startX = 400;
    spec.startY = 100;
    SLevelPlaneSpec main;
    main.flags = PLANE_MAIN;
    main.name = "ground";
    main.width = 20;
    main.height = 10;
    // Copied while the flags are still those of the main plane, so they are cleared next.
    SLevelPlaneSpec sky = main;
    sky.flags = 0;
    sky.name = "sky";
    sky.rateX = 50;
    sky.rateY = 50;
    // The main plane comes second on purpose of the index check: its index is 1, which a loader
    // that took the first plane would miss.
    spec.planes = {sky, main};
    spec.regionMaps = {RegionMapConstRecord(640, 320, 1), RegionMapRectRecord(640, 320, 0, 2, 10, 10, 20, 20),
                       RegionMapBytesRecord(4, 2, {1, 2, 3, 4, 5, 6, 7, 8})};
    return spec;
}

std::vector<uint8_t> TwoPlaneData(bool compressed)
{
    SLevelSpec spec = TwoPlaneLevel();
    spec.compressed = compressed;
    return WriteLevel(spec);
}

void ExpectTwoPlaneLevel(const CLevel& level)
{
    EXPECT_EQ(level.GetName(), "Meadow");
    ASSERT_EQ(level.GetPlaneCount(), 2u);
    EXPECT_EQ(level.GetMainPlaneIndex(), 1);
    const CPlane& main = *level.GetMainPlane();
    EXPECT_EQ(main.GetName(), "ground");
    EXPECT_EQ(main.GetWorldWidth(), 640);
    // The writer numbers the tiles row by row: 2 * 20 + 3 = 43.
    EXPECT_EQ(main.GetTile(3, 2), 43u);
    // The level's start position becomes the scroll of the main plane, and from there the other
    // plane is moved at its own rate.
    EXPECT_EQ(main.GetIntScrollX(), 400);
    EXPECT_EQ(level.GetPlane(0)->GetRateX(), 50);
    EXPECT_EQ(level.GetPlane(0)->GetIntScrollX(), 200);  // half the main plane's scroll
    EXPECT_EQ(level.GetPlane(0)->GetIntScrollY(), 50);
    ASSERT_EQ(level.GetRegionMapCount(), 3u);
    EXPECT_EQ(level.GetRegionMap(1)->ValueAt(15, 15), 2u);
    // The map is 4 wide, so cell 1, 1 is the sixth byte.
    EXPECT_EQ(level.GetRegionMap(2)->ValueAt(1, 1), 6u);
}

TEST(LevelTest, LevelFromOurWriterLoadsPlainAndCompressed)
{
    for (bool compressed : {false, true}) {
        const std::vector<uint8_t> data = TwoPlaneData(compressed);
        CLevel level(nullptr);
        // There is no engine to supply a screen, so the view is passed in.
        ASSERT_TRUE(level.LoadFromMemoryInView(data.data(), data.size(), kScreen640)) << compressed;
        ExpectTwoPlaneLevel(level);
        EXPECT_EQ(level.GetFlags() & LevelFormat::kCompressed, compressed ? LevelFormat::kCompressed : 0u);
        EXPECT_EQ(level.GetHeader()[LevelFormat::kNameAt], 'M');
    }
}

TEST(LevelTest, IncompressibleBodyInflatesFromAllTheDataThatFollows)
{
    SLevelSpec spec = TwoPlaneLevel();
    spec.compressed = true;
    spec.zlibLevel = 0;  // a stored body: its zlib stream is longer than the body itself
    const std::vector<uint8_t> data = WriteLevel(spec);
    // Makes sure the data really has the property under test: if the stream were not longer than
    // the body, a loader that read just the body's size would pass as well.
    ASSERT_GT(data.size() - spec.headerSize, ReadLe32(data.data() + kLevelBodySizeAt));
    CLevel level(nullptr);
    EXPECT_TRUE(level.LoadFromMemoryInView(data.data(), data.size(), kScreen640));
}

TEST(LevelTest, FileLoadsAndAMissingFileResetsTheLevel)
{
    const std::string path = (TestScratchDir() / "meadow.lvl").string();
    const std::vector<uint8_t> data = WriteLevel(TwoPlaneLevel());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    // Closing writes out what is still buffered, so it must come before the level reads the file.
    std::fclose(f);
    CLevel level(nullptr);
    ASSERT_TRUE(level.LoadFromFileInView(path.c_str(), kScreen640));
    ExpectTwoPlaneLevel(level);
    // Uses the level that has just been loaded: a failed load must clear the old planes and the
    // view, not keep them.
    EXPECT_FALSE(level.LoadFromFileInView((TestScratchDir() / "none.lvl").c_str(), kScreen640));
    EXPECT_EQ(level.GetPlaneCount(), 0u);
    EXPECT_EQ(level.GetViewRect().left, UNSET_POSITION);
    EXPECT_FALSE(level.IsValid());
}

TEST(LevelTest, ArchiveItemLoadsAndNoItemResetsTheLevel)
{
    CRezWriter writer("levels");
    ASSERT_TRUE(writer.AddItem("LEVELS/MEADOW.LVL", WriteLevel(TwoPlaneLevel())));
    const std::vector<uint8_t> archive = writer.Build();
    CRezMgr rez;
    ASSERT_TRUE(rez.OpenFromMemory(archive.data(), archive.size()));
    CLevel level(nullptr);
    ASSERT_TRUE(level.LoadFromRezInView(rez.FindItem("LEVELS/MEADOW.LVL"), kScreen640));
    ExpectTwoPlaneLevel(level);
    // A null item takes the same path as a missing file and empties the loaded level.
    EXPECT_FALSE(level.LoadFromRezInView(nullptr, kScreen640));
    EXPECT_EQ(level.GetPlaneCount(), 0u);
    EXPECT_FALSE(level.IsValid());
}

TEST(LevelTest, CorruptLevelsAreRefusedAndLeaveTheLevelEmpty)
{
    // Damage comes in two ways: the spec is changed before writing, or breakIt changes the
    // finished bytes. It is a plain function pointer, so those lambdas cannot capture anything.
    struct Case { const char* what; SLevelSpec spec; void (*breakIt)(std::vector<uint8_t>&); };
    const auto with = [](auto change) {
        SLevelSpec spec = TwoPlaneLevel();
        change(spec);
        return spec;
    };
    const auto keep = [](std::vector<uint8_t>&) {};
    // Several cases sit right beside a limit: 1525 against a largest header of 1524, 159 bytes for
    // a plane record, 1024 characters against 1023, and a body size that is one too small. The
    // plane count of 0x10000000 asks for far more records than the data can hold.
    const Case cases[] = {
        {"header above 1524", TwoPlaneLevel(), [](std::vector<uint8_t>& d) { WriteLe32(d.data(), 1525); }},
        {"header without its fields", TwoPlaneLevel(), [](std::vector<uint8_t>& d) { WriteLe32(d.data(), 100); }},
        {"inflated length other than the body size", with([](SLevelSpec& s) { s.compressed = true; }),
         [](std::vector<uint8_t>& d) { WriteLe32(d.data() + kLevelBodySizeAt, ReadLe32(d.data() + kLevelBodySizeAt) - 1); }},
        {"damaged zlib stream", with([](SLevelSpec& s) { s.compressed = true; }),
         [](std::vector<uint8_t>& d) { d[LevelFormat::kMaxHeader + 3] ^= 0x5A; }},
        {"plane record of 159 bytes", with([](SLevelSpec& s) { s.planes[0].recordSize = 159; }), keep},
        {"no main plane", with([](SLevelSpec& s) { s.planes[1].flags = 0; }), keep},
        {"plane count past the data", TwoPlaneLevel(),
         [](std::vector<uint8_t>& d) { WriteLe32(d.data() + LevelFormat::kPlaneCountAt, 0x10000000); }},
        {"unknown region map", with([](SLevelSpec& s) { s.regionMaps[1][0] = 9; }), keep},
        {"byte map 48 wide", with([](SLevelSpec& s) { s.regionMaps[2] = RegionMapBytesRecord(48, 1, std::vector<uint8_t>(48)); }), keep},
        {"tile-set name of 128 bytes", with([](SLevelSpec& s) { s.planes[0].tileSetCount = 1; s.planes[0].tileSetNames = std::string(128, 'a'); }), keep},
        {"world too wide", with([](SLevelSpec& s) { s.planes[0].width = 40000; s.planes[0].tileWidth = 40000; }), keep},
        {"object text longer than 1023", with([](SLevelSpec& s) { s.planes[1].objects.push_back(SLevelObjectSpec{}); s.planes[1].objects[0].logic = std::string(1024, 'L'); }), keep},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, which breakIt then changes in place.
        std::vector<uint8_t> data = WriteLevel(c.spec);
        c.breakIt(data);
        CLevel level(nullptr);
        EXPECT_FALSE(level.LoadFromMemory(data.data(), data.size())) << c.what;
        EXPECT_EQ(level.GetPlaneCount(), 0u) << c.what;
        EXPECT_EQ(level.GetMainPlane(), nullptr) << c.what;
    }
}

TEST(LevelTest, EveryShortenedLevelIsRefused)
{
    for (bool compressed : {false, true}) {
        const std::vector<uint8_t> data = TwoPlaneData(compressed);
        CLevel level(nullptr);
        // Runs through all lengths from 0 to one byte short of the whole, so a cut falls inside
        // each part of the level in turn. The same level object is used again after each refusal.
        for (size_t size = 0; size < data.size(); ++size) {
            // Each cut has a buffer of exactly its own size, so the missing bytes do not lie
            // behind it. At size 0 data() may be null.
            const std::vector<uint8_t> cut(data.begin(), data.begin() + size);
            EXPECT_FALSE(level.LoadFromMemory(cut.data(), cut.size())) << size;
        }
    }
}
}  // namespace
