// The engine's level with the sprite managers: its view from the screen,
// tile sets by name, object records made into world sprites held in the
// main plane's grids (until a visit lists them, or the sprite manager's
// DeleteAll purges them), and world sprites drawn through the main plane.
#include <gtest/gtest.h>

#include "libs/graphics/Level.h"
#include "libs/graphics/Plane.h"
#include "tests/libs/graphics/SpriteFixture.h"
#include "tests/support/LevelWriter.h"

namespace {
using namespace LevelFormat;

// Writes small levels in memory, loads them into the engine's own level and looks at the sprites,
// tile sets and drawing that result. World and Object build the description, Load turns it into
// bytes and hands them to the level, and the tests then look sprites up by unique id or through
// the grids of a plane. Image sets must exist before Load, since names are resolved while loading.
// The logic does nothing, so values read from a sprite are those the record gave it.
void Idle(CLogicObject*) {}
DWORD Red(int) { return 0xFF0000; }

class LevelSpritesTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        // The base starts the engine first; Logics() is used right after it.
        SpriteFixture::SetUp();
        // Object records name their logic by these strings; a record with another name makes no
        // sprite.
        Logics()->Register(Idle, "Idle", 0);
        Logics()->Register(Idle, "Flyer", 1);  // template flag 1: the second grid
    }
    CLevel& Level() { return *GetLevel(m_core); }
    bool Load(const SLevelSpec& spec)
    {
        // The bytes live just for this call, while the tests go on reading the level after it.
        const std::vector<uint8_t> data = WriteLevel(spec);
        return Level().LoadFromMemory(data.data(), data.size());
    }
    // One main plane of 40 by 20 tiles of 32 (1280 by 640 pixels).
    static SLevelSpec World(std::vector<SLevelObjectSpec> objects, uint32_t flags = PLANE_MAIN)
    {
        SLevelSpec spec;
        SLevelPlaneSpec plane;
        plane.flags = flags;
        plane.width = 40;
        plane.height = 20;
        plane.objects = std::move(objects);
        spec.planes = {plane};
        return spec;
    }
    static SLevelObjectSpec Object(const char* logic, int32_t x, int32_t y)
    {
        SLevelObjectSpec object;
        object.logic = logic;
        object.x = x;
        object.y = y;
        return object;
    }
};

TEST_F(LevelSpritesTest, EngineLevelHasTheScreenAsItsViewAndNoPlanes)
{
    ASSERT_NE(GetLevel(m_core), nullptr);
    EXPECT_TRUE(Level().IsValid());
    // View rectangles are inclusive, so a screen of 800 by 600 ends at 799 and 599.
    EXPECT_EQ(Level().GetViewRect().right, 799);
    EXPECT_EQ(Level().GetViewRect().bottom, 599);
    EXPECT_EQ(Level().GetMainPlane(), nullptr);
    EXPECT_EQ(Level().Type(), CLevel::kType);
}

TEST_F(LevelSpritesTest, EngineWithoutAScreenSizeStopsAtTheLevel)
{
    // A second engine beside the running m_core, with its own managers but the same window. Its
    // size of 0 by 0 gives the level no view.
    CEngineCore core;
    RegisterSpriteManagers(core);
    RegisterImageSetManager(core);
    EXPECT_FALSE(core.Init(m_hWnd, 0, 0, 32, ENGINE_WINDOWED));
    EXPECT_EQ(core.GetErrorCode(), ENGINE_ERROR_LEVEL);
}

TEST_F(LevelSpritesTest, TileSetNamesAreRunsOfNameBytes)
{
    MakeSet("grass", {1}, 16, Red);
    MakeSet("water", {1}, 16, Red);
    // Commas, spaces and the byte 0x80 all end a name, and empty runs are skipped. The count is an
    // upper limit: 3 with two names gives two sets. An unknown name keeps its place as null, so
    // the indexes of later sets do not shift.
    struct Case { std::string names; uint32_t count; std::vector<const char*> expected; } cases[] = {
        {" grass,water", 2, {"grass", "water"}},
        {"grass\x80water", 3, {"grass", "water"}},
        {"grass", 3, {"grass"}},
        {",,water unknown", 2, {"water", nullptr}},
    };
    for (const Case& c : cases) {
        SLevelSpec spec = World({});
        spec.planes[0].tileSetNames = c.names;
        spec.planes[0].tileSetCount = c.count;
        ASSERT_TRUE(Load(spec)) << c.names;
        const CPlane& plane = *Level().GetMainPlane();
        // Stops the test on a wrong count, since the loop below indexes by the expected one.
        ASSERT_EQ(plane.GetTileSetCount(), c.expected.size()) << c.names;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(plane.GetTileSet(i), c.expected[i] ? Sets()->FindSet(c.expected[i]) : nullptr) << c.names << i;
    }
}

TEST_F(LevelSpritesTest, TileSizeComesFromTheFirstTileSetWhenAsked)
{
    MakeSet("grass", {1}, 16, Red);
    SLevelSpec spec = World({}, PLANE_MAIN | PLANE_TILE_SIZE_FROM_SET);
    spec.planes[0].tileSetNames = "grass";
    spec.planes[0].tileSetCount = 1;
    ASSERT_TRUE(Load(spec));
    EXPECT_EQ(Level().GetMainPlane()->GetTileWidth(), 16);
    // 40 tiles of 16 pixels; with the record's own size of 32 it would be 1280.
    EXPECT_EQ(Level().GetMainPlane()->GetWorldWidth(), 640);
    spec.planes[0].tileSetNames = "none";  // no set: the record's size stays
    ASSERT_TRUE(Load(spec));
    EXPECT_EQ(Level().GetMainPlane()->GetTileWidth(), 32);
}

TEST_F(LevelSpritesTest, ObjectRecordsBecomeWorldSpritesHeldOutsideTheList)
{
    MakeSet("bee", {3, 4}, 8, Red);
    SLevelObjectSpec bee = Object("Flyer", 100, 200);
    bee.id = 77;
    bee.name = "Queen";
    bee.imageSet = "bee";
    bee.frame = 4;
    bee.depth = 1500;
    // Each pair is a byte offset in the record and a 32-bit word. The group named 1324 stores
    // parameters 1, 3, 2 and 4 in that order; offset 28 in the group from 50 is seven words on,
    // parameter 57. 0xFFFFFFFC is read back as -4, and a box is stored as left, top, right,
    // bottom.
    bee.words = {{kObjectFlagsAt, SPRITE_NO_COLLIDE}, {kObjectParam0At, 11}, {kObjectParams1324At, 1},
                 {kObjectParams1324At + 4, 3}, {kObjectParams1324At + 8, 2}, {kObjectParams50At + 28, 57},
                 {kObjectBodyBoxAt, 0xFFFFFFFC}, {kObjectBodyBoxAt + 8, 4}, {kObjectReachBoxAt + 4, 9},
                 {kObjectCombat1At, 21}, {kObjectCombat7At + 4, 28}, {kObjectLimit2At, 33},
                 {kObjectWaitAt, 250}, {kObjectGeneralAt + 4, 6}};
    SLevelObjectSpec plain = Object("Idle", 5, 5);
    // Stands for the first frame of the set, which is 3 here, not 0 or 1.
    plain.frame = kFirstFrame;
    plain.imageSet = "bee";
    // The world is 1280 wide, so 1279 is the last column and 1280 is just outside; -1 is just
    // above it. The other two have an empty and an unregistered logic name.
    const SLevelObjectSpec skipped[] = {Object("Idle", 1280, 5), Object("Idle", 5, -1), Object("", 5, 5),
                                        Object("Unknown", 5, 5)};
    std::vector<SLevelObjectSpec> objects = {bee, plain};
    objects.insert(objects.end(), std::begin(skipped), std::end(skipped));
    // Read before loading. Ids are handed out in record order, so bee gets this one and plain the
    // next.
    const uint32_t firstId = CLogicObject::PeekNextUniqueId();
    ASSERT_TRUE(Load(World(objects)));

    // Sprites held in the grids are not in the list, though FindObject already finds them by id.
    EXPECT_EQ(Sprites()->GetCount(), 0u);  // neither updated nor drawn yet
    auto* queen = static_cast<CSprite*>(Sprites()->FindObject(firstId));
    auto* other = static_cast<CSprite*>(Sprites()->FindObject(firstId + 1));
    ASSERT_NE(queen, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Sprites()->FindObject(firstId + 2), nullptr);  // the skipped records make no sprite
    EXPECT_EQ(queen->GetId(), 77u);
    EXPECT_EQ(queen->m_sName, "Queen");
    // The record gives the first flag; the world flag is added, and the grid category comes from
    // the template flag of Flyer.
    EXPECT_EQ(queen->GetFlags(), SPRITE_NO_COLLIDE | SPRITE_WORLD | SPRITE_GRID_CATEGORY1);
    EXPECT_EQ(queen->m_nFrame, 4);
    EXPECT_EQ(other->m_nFrame, 3);
    EXPECT_EQ(queen->m_nDepth, 1500);
    const CLogic& logic = *queen->m_pLogic;
    EXPECT_EQ(logic.m_anParams[0], 11);
    EXPECT_EQ(logic.m_anParams[1], 1);
    EXPECT_EQ(logic.m_anParams[3], 3);
    EXPECT_EQ(logic.m_anParams[2], 2);
    EXPECT_EQ(logic.m_anParams[57], 57);
    EXPECT_EQ(logic.m_nWait, 250);
    EXPECT_EQ(queen->m_rcBodyBox.left, -4);
    EXPECT_EQ(queen->m_rcReachBox.left, UNSET_POSITION);  // left and right both 0
    EXPECT_EQ(queen->m_rcThirdBox.left, UNSET_POSITION);
    EXPECT_EQ(queen->m_anCombat[0], 21);
    EXPECT_EQ(queen->m_anCombat[7], 28);
    EXPECT_EQ(queen->m_nLimit1, 10);  // 0 keeps the default
    EXPECT_EQ(queen->m_nLimit2, 33);
    EXPECT_EQ(queen->m_anGeneral[1], 6);

    CSpriteGridSet& grids = *Level().GetMainPlane()->GetSpriteGrids();
    EXPECT_EQ(grids.GetGrid(1)->GetCell(0, 0)->m_pHead, &queen->m_GridNode);  // cells of 512 by 512
    EXPECT_EQ(grids.GetGrid(0)->GetCell(0, 0)->m_pHead, &other->m_GridNode);
    // A visit is what moves a held sprite into the manager's list, so only the queen is counted
    // afterwards.
    grids.GetGrid(1)->OnVisit(&queen->m_GridNode);
    EXPECT_EQ(Sprites()->GetCount(), 1u);

    // DeleteAll empties the grids first: the unlisted sprite is purged, the listed one deleted.
    Sprites()->DeleteAll();
    EXPECT_EQ(Sprites()->FindObject(firstId + 1), nullptr);
    EXPECT_TRUE(grids.GetGrid(0)->GetCell(0, 0)->IsEmpty());
    EXPECT_TRUE(grids.GetGrid(1)->GetCell(0, 0)->IsEmpty());
}

TEST_F(LevelSpritesTest, DeleteAllDeletesTheWorldSpritesOfEveryPlane)
{
    SLevelSpec spec = World({});
    // A copy rather than a reference, because push_back may move the elements of the vector.
    SLevelPlaneSpec back = spec.planes[0];
    back.flags = 0;
    back.objects = {Object("Idle", 10, 10)};
    spec.planes.push_back(back);
    ASSERT_TRUE(Load(spec));
    CSpriteGridSet& grids = *Level().GetPlane(1)->GetSpriteGrids();
    ASSERT_FALSE(grids.GetGrid(0)->GetCell(0, 0)->IsEmpty());
    Sprites()->DeleteAll();
    // A deleted sprite leaves its cell; one left alive would be lost with the level.
    EXPECT_TRUE(grids.GetGrid(0)->GetCell(0, 0)->IsEmpty());
}

TEST_F(LevelSpritesTest, ReloadingFreesTheHeldSprites)
{
    const uint32_t firstId = CLogicObject::PeekNextUniqueId();
    ASSERT_TRUE(Load(World({Object("Idle", 10, 10)})));
    ASSERT_NE(Sprites()->FindObject(firstId), nullptr);
    ASSERT_TRUE(Load(World({})));
    EXPECT_EQ(Sprites()->FindObject(firstId), nullptr);
}

TEST_F(LevelSpritesTest, WorldSpritesAreDrawnThroughTheMainPlaneAndClippedToTheView)
{
    MakeSet("box", {1}, 20, Red);
    // Set before loading, as the planes of the level take their view from it.
    ASSERT_TRUE(Level().SetViewRect(RECT{100, 50, 499, 349}));  // 400 by 300
    ASSERT_TRUE(Load(World({})));
    CPlane& plane = *Level().GetMainPlane();
    // The view is centred on the scroll: 600 - 200 = 400 and 300 - 150 = 150.
    plane.SetScroll(600, 300);  // view 400..799 by 150..449
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 410, 160, 1000, "Idle", SPRITE_WORLD);
    sprite->SetImageSetByName("box", 1);
    CDisplayBuffer* target = Display()->GetBack();
    ASSERT_NE(target, nullptr);
    const LONG hotX = sprite->m_pImage->GetHotspotX(), hotY = sprite->m_pImage->GetHotspotY();
    sprite->Draw(target);
    ASSERT_TRUE(sprite->IsDrawn());
    // World 410 is 10 right of the view's left edge 400, and the view begins at screen column 100,
    // so the hotspot lies at 110; in the same way 160 - 150 + 50 = 60.
    EXPECT_EQ(sprite->drawnRect.left, 110 - hotX);
    EXPECT_EQ(sprite->drawnRect.top, 60 - hotY);
    EXPECT_EQ(sprite->x, 410);  // the world position is kept

    // The 20 wide image now begins at world column 390, screen column 90. It would cover 90 to 109
    // and loses the ten columns left of the view.
    sprite->x = 400 + hotX - 10;  // half left of the view
    sprite->Draw(target);
    ASSERT_TRUE(sprite->IsDrawn());
    EXPECT_EQ(sprite->drawnRect.left, 100);
    EXPECT_EQ(sprite->drawnRect.right, 109);
}
}  // namespace
