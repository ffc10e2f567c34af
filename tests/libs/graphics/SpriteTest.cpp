// The sprite manager's frame: update order, waits, skips, deferred deletes
// and re-sorts, creation during the walk, finding; and the object manager.
#include <gtest/gtest.h>

#include "tests/libs/graphics/SpriteFixture.h"

namespace {

// The logics report through g_Trace, so a test can compare the exact order of runs. An ending call
// is told from an ordinary run by the state the manager sets, and traced as "end " plus the name.
void TraceLogic(CLogicObject* o)
{
    if (o->m_pLogic->m_nState == LOGIC_STATE_ENDING)
        g_Trace.push_back("end " + o->m_sName);
    else
        g_Trace.push_back(o->m_sName);
}

void WaitLogic(CLogicObject* o)
{
    // The wait is armed again on every run, so the logic keeps repeating at that interval. State 0
    // marks the first run, traced as "start"; later runs find state 1 and trace "run".
    CLogic& l = *o->m_pLogic;
    g_Trace.push_back(l.m_nState == 0 ? "start" : "run");
    l.m_nState = 1;
    l.m_nWait = 1000;
}

void SkipLogic(CLogicObject* o)
{
    g_Trace.push_back(o->m_sName);
    // Two frames are passed over after a run, and the next run asks for two more. The logic
    // therefore runs in one frame out of three.
    o->m_pLogic->m_nSkip = 2;
}

// A logic function receives just its object, so SpawnLogic takes the manager and the template for
// its new sprites from these globals. SetUp must have filled them before a frame runs it.
CSpriteMgr* g_pSpawnInto = nullptr;
const CLogic* g_pTraceTemplate = nullptr;

void SpawnLogic(CLogicObject* o)
{
    g_Trace.push_back(o->m_sName);
    // Spawning is limited to the first run. Without this check each frame would add another "near"
    // and "far", and the traces would keep growing.
    if (o->m_pLogic->m_nState != 0) return;
    o->m_pLogic->m_nState = 1;
    // Depth 1000 equals the spawner's own, while 3000 lies beyond "mid" at 2000. The pair covers
    // both places a new sprite can take relative to the walk.
    g_pSpawnInto->CreateSprite(1, 0, 0, 1000, g_pTraceTemplate, 0)->m_sName = "near";
    g_pSpawnInto->CreateSprite(1, 0, 0, 3000, g_pTraceTemplate, 0)->m_sName = "far";
}

class SpriteMgrTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since Logics() and Sprites() are used right after it.
        // gtest builds a new fixture for each test, so the globals are pointed at the current
        // objects again.
        SpriteFixture::SetUp();
        g_pTraceTemplate = Logics()->Register(TraceLogic, "Trace", 0);
        g_pSpawnInto = Sprites();
    }
    CSprite* Make(const char* name, int depth, const char* logic = "Trace", uint32_t flags = 0)
    {
        // All sprites made here share type id 101 and position (10, 20), which the type lookup,
        // the collision boxes and the pixel checks rely on. The result is null when the logic name
        // is not registered.
        CSprite* s = Sprites()->CreateSpriteByLogicName(101, 10, 20, depth, logic, flags);
        // The name is assigned after creation, so a logic run during creation cannot trace it yet.
        if (s) s->m_sName = name;
        return s;
    }
    std::vector<std::string> Order()
    {
        std::vector<std::string> names;
        // GetNextSprite takes no argument, so the manager itself holds the position of the walk.
        // Do not start a second walk inside this loop.
        for (CSprite* s = Sprites()->GetFirstSprite(); s; s = Sprites()->GetNextSprite()) names.push_back(s->m_sName);
        return names;
    }
    using Names = std::vector<std::string>;
};

TEST_F(SpriteMgrTest, DepthOrderResortAndDeferredDeletes)
{
    Make("A", 2000);
    Make("B", 1000);
    CSprite* c = Make("C", 1500, "Trace", SPRITE_ENDING_CALL);
    CSprite* d = Make("D", 1000);
    EXPECT_EQ(Order(), (Names{"B", "D", "C", "A"})) << "equal depths keep creation order";
    Frame(16);
    EXPECT_EQ(g_Trace, (Names{"B", "D", "C", "A"}));

    // A re-sort to a shared depth goes after the sprites already there; a
    // sprite flagged for both deletion and re-sort is only deleted.
    d->m_nDepth = 2000;
    // The new depth is a plain field write, and the flag asks for the move. The move comes after
    // the logics, so D still runs second in this frame and is last in the list afterwards.
    d->SetFlags(d->GetFlags() | SPRITE_RESORT);
    // The old flags are kept in the new value, because C needs SPRITE_ENDING_CALL to trace "end C"
    // when it is deleted.
    c->SetFlags(c->GetFlags() | SPRITE_DELETE | SPRITE_RESORT);
    // The id is copied now because C is gone after the frame and its pointer must not be read
    // then.
    const uint32_t cId = c->m_nUniqueId;
    g_Trace.clear();
    Frame(16);
    EXPECT_EQ(g_Trace, (Names{"B", "D", "C", "A", "end C"})) << "logics run before the deletes";
    EXPECT_EQ(Order(), (Names{"B", "A", "D"}));
    EXPECT_EQ(Sprites()->FindById(cId), nullptr);
    EXPECT_EQ(d->GetFlags() & SPRITE_RESORT, 0u);

    g_Trace.clear();
    Sprites()->DeleteAll();
    EXPECT_EQ(Sprites()->GetCount(), 0u);
    EXPECT_TRUE(g_Trace.empty()) << "no ending call without its flag";
}

TEST_F(SpriteMgrTest, SpritesMadeDuringTheWalk)
{
    Logics()->Register(SpawnLogic, "Spawn", 0);
    Make("spawner", 1000, "Spawn");
    Make("mid", 2000);
    Frame(16);
    // "near" lands right after the running sprite and waits a frame; "far"
    // lands further down and runs at once.
    EXPECT_EQ(g_Trace, (Names{"spawner", "mid", "far"}));
    g_Trace.clear();
    Frame(16);
    // The spawner's state is now 1, so nothing more is created, and "near" gets its first run.
    EXPECT_EQ(g_Trace, (Names{"spawner", "near", "mid", "far"}));
}

TEST_F(SpriteMgrTest, WaitsAndSkips)
{
    Logics()->Register(WaitLogic, "Wait", 0);
    Logics()->Register(SkipLogic, "Skip", 0);
    Make("w", 1000, "Wait");
    // The first clocked update measures the whole clock, beyond any wait.
    Frame(16);
    EXPECT_EQ(g_Trace, (Names{"start"}));
    // 62 frames of 16 ms make 992 ms. One more makes 1008, which passes 1000, and that run arms a
    // new wait.
    for (int i = 1; i <= 62; ++i) Frame(16);
    EXPECT_EQ(g_Trace.size(), 1u) << "992 ms of a 1000 ms wait";
    Frame(16);
    EXPECT_EQ(g_Trace, (Names{"start", "run"})) << "the frame that reaches the wait runs the logic";

    // A long frame counts 100 ms against a wait (the engine caps it).
    Frame(5000);
    EXPECT_EQ(g_Trace.size(), 2u);
    // Without the clock run, the last frame time counts again.
    for (int i = 0; i < 8; ++i) Sprites()->Update(false);
    EXPECT_EQ(g_Trace.size(), 2u);
    Sprites()->Update(false);
    EXPECT_EQ(g_Trace.size(), 3u);

    Sprites()->DeleteAll();
    g_Trace.clear();
    Make("s", 1000, "Skip");
    for (int i = 0; i < 7; ++i) Frame(16);
    EXPECT_EQ(g_Trace.size(), 3u) << "frames 1, 4 and 7";
}

TEST_F(SpriteMgrTest, FindingAndUnlistedSprites)
{
    CSprite* a = Make("a", 1000);
    CSprite* b = Make("b", 1000);
    EXPECT_GT(b->m_nUniqueId, a->m_nUniqueId);
    EXPECT_EQ(Sprites()->FindById(a->m_nUniqueId), a);
    // Both sprites have type id 101 and equal depth, so the first in the list is the one found.
    EXPECT_EQ(Sprites()->FindByTypeId(101), a);
    const uint32_t aId = a->m_nUniqueId;
    // Destroying takes effect at once, unlike the delete flag, which waits for the frame.
    Sprites()->DestroySprite(a);
    EXPECT_EQ(Sprites()->FindById(aId), nullptr);
    EXPECT_EQ(Make("x", 1000, "NoSuchLogic"), nullptr);

    // An unlisted sprite is not counted, found by id or run by the frame. Whoever created it must
    // keep the pointer and destroy it.
    CSprite* loose = Make("loose", 500, "Trace", SPRITE_UNLISTED);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(Sprites()->GetCount(), 1u);
    EXPECT_EQ(Sprites()->FindById(loose->m_nUniqueId), nullptr);
    Frame(16);
    EXPECT_EQ(g_Trace, (Names{"b"}));
    Sprites()->DestroySprite(loose);
    EXPECT_EQ(Sprites()->GetCount(), 1u);

    // Run once at creation; re-registering a name replaces its template.
    g_Trace.clear();
    Make("now", 1000, "Trace", SPRITE_RUN_AT_CREATION);
    EXPECT_EQ(g_Trace.size(), 1u);
    EXPECT_NE(Logics()->Register(SkipLogic, "Trace", 0), nullptr);
    EXPECT_EQ(Logics()->Find("Trace")->m_pfnLogic, &SkipLogic);
    EXPECT_EQ(Logics()->Register(nullptr, "Null", 0), nullptr);
    EXPECT_EQ(Logics()->FindName(b->m_pLogic.get()), "");
}

TEST_F(SpriteMgrTest, AnObjectIsValidOnlyWithAMainLogicToRun)
{
    CLogicObject object(&m_core, 7, 0);
    EXPECT_FALSE(object.IsValid()) << "a main logic without a function";
    ASSERT_TRUE(object.Init(10, 20, 1000, g_pTraceTemplate));
    EXPECT_TRUE(object.IsValid());
    // Freeing the main logic makes the object invalid again while the object itself still exists.
    object.m_pLogic->Free();
    EXPECT_FALSE(object.IsValid());
}

TEST_F(SpriteMgrTest, ChildrenAndCollisions)
{
    CSprite* parent = Make("parent", 1000);
    CSprite* child = parent->CreateChildByLogicName(7, 1, 1, 5, "Trace", SPRITE_RUN_AT_CREATION);
    ASSERT_NE(child, nullptr);
    child->m_sName = "child";
    EXPECT_EQ(parent->RunChildLogics(), 1);
    // The first entry comes from the run at creation, before the child had its name, and the
    // second from RunChildLogics.
    EXPECT_EQ(g_Trace, (Names{"", "child"}));
    EXPECT_EQ(Sprites()->GetCount(), 1u) << "children are not listed";

    // A hitter's reach over a body takes hit points; at 0 the state is 28.
    CSprite* target = Make("target", 1000, "Trace", SPRITE_HAS_HIT_POINTS);
    CSprite* hitter = Make("hitter", 1000);
    target->m_dwHitByMask = 2;
    hitter->m_dwCategoryMask = 2;
    target->m_rcBodyBox = RECT{-5, -5, 5, 5};
    hitter->m_rcReachBox = RECT{-1, -1, 1, 1};
    target->m_anCombat[COMBAT_HIT_POINTS] = 3;
    hitter->m_anCombat[COMBAT_DAMAGE] = 2;
    Sprites()->Collide();
    EXPECT_EQ(target->m_anCombat[COMBAT_HIT_POINTS], 1);
    // The first hit leaves 3 - 2 = 1 point. The second takes more than is left, so the target goes
    // to the killed state.
    Sprites()->Collide();
    EXPECT_EQ(target->m_pLogic->m_nState, LOGIC_STATE_KILLED);
    hitter->x = target->x + 7;  // reach from 6 to 8 against a body up to 5
    const int before = target->m_anCombat[COMBAT_HIT_POINTS];
    Sprites()->Collide();
    EXPECT_EQ(target->m_anCombat[COMBAT_HIT_POINTS], before) << "boxes apart";
}

class ObjectMgrTest : public SpriteFixture {};

DWORD Red(int) { return 0xFF0000; }

TEST_F(ObjectMgrTest, StampedIntoTheBackgroundOnce)
{
    CImageSet* set = MakeSet("GAME_DOT", {1}, 4, Red);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(Objects()->CreateImageObject(10, 10, "GAME_NOPE", 1, false), nullptr);
    // An unknown set name gives no object, but a missing frame in a known set still gives one,
    // with a null image. It counts in the list and draws nothing.
    CImageObject* none = Objects()->CreateImageObjectFromSet(10, 10, set, 9, false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_pImage, nullptr);
    ASSERT_NE(Objects()->CreateImageObject(100, 100, "GAME_DOT", 1, true), nullptr);
    EXPECT_EQ(Objects()->GetCount(), 2u);

    CDisplay* display = Display();
    display->GetBack()->GetSurface()->Fill(0);
    display->GetWork()->GetSurface()->Fill(0);
    // Given both buffers, one update draws the objects into each and empties the list. The red dot
    // stays as part of the background.
    Objects()->Update(display->GetBack(), display->GetWork());
    EXPECT_EQ(Objects()->GetCount(), 0u);
    // The image's hot spot (its centre) sits on the position.
    EXPECT_EQ(PixelAt(display->GetBack()->GetSurface(), 99, 99), 0xFF0000u);
    EXPECT_EQ(PixelAt(display->GetWork()->GetSurface(), 99, 99), 0xFF0000u);
    EXPECT_EQ(PixelAt(display->GetBack()->GetSurface(), 10, 10), 0u);

    // Without a background an object is drawn in two frames.
    Objects()->CreateImageObject(50, 50, "GAME_DOT", 1, false);
    // With a null background the object survives the first update and is removed by the second.
    Objects()->Update(display->GetBack(), nullptr);
    EXPECT_EQ(Objects()->GetCount(), 1u);
    Objects()->Update(display->GetBack(), nullptr);
    EXPECT_EQ(Objects()->GetCount(), 0u);
}

}  // namespace

namespace {

DWORD Green(int) { return 0x00FF00; }

// The dirty-rectangle pipeline the engine offers (this game presents whole
// frames): restoring puts the background back under a drawn sprite.
TEST_F(SpriteMgrTest, RestoresTheBackgroundUnderDrawnSprites)
{
    CSprite* s = Make("s", 1000);
    s->SetImageSet(MakeSet("GAME_G", {1}, 6, Green), 1);
    CDisplay* display = Display();
    display->GetWork()->GetSurface()->Fill(0x000080);
    display->GetBack()->GetSurface()->Fill(0x000080);
    Sprites()->DrawAll(display->GetBack());
    EXPECT_EQ(PixelAt(display->GetBack()->GetSurface(), 10, 20), 0x00FF00u);
    ASSERT_TRUE(s->IsDrawn());
    Sprites()->RestoreBackgrounds(display->GetBack(), display->GetWork());
    EXPECT_EQ(PixelAt(display->GetBack()->GetSurface(), 10, 20), 0x000080u);
    EXPECT_FALSE(s->IsDrawn());
    // Marker 0 shows that the old rectangle is still remembered after the restore. CopyDirtyRects
    // needs it to clear the old place on the screen; ForgetOldRects sets the marker to -1.
    EXPECT_EQ(s->m_OldDrawn.drawnMarker, 0);

    // Moved and drawn again: the copy to the screen covers old and new places.
    s->x += 3;
    Sprites()->DrawAll(display->GetBack());
    CBackBuffer screen(&m_core, BUFFER_ATTACHED);
    ASSERT_TRUE(screen.Create(800, 600, 32, BUFFER_FLAG_SYSMEM, display->GetFront()));
    screen.GetSurface()->Fill(0);
    Sprites()->CopyDirtyRects(&screen, display->GetBack(), display->GetWork());
    EXPECT_EQ(PixelAt(screen.GetSurface(), 7, 17), 0x000080u) << "the old place, now background";
    // The sprite is 6 pixels wide and centred on its position, so it covered x 7 to 12 and now
    // covers 10 to 15. Column 7 belongs to the old place alone and column 13 to the new one alone.
    EXPECT_EQ(PixelAt(screen.GetSurface(), 13, 20), 0x00FF00u);
    EXPECT_EQ(PixelAt(screen.GetSurface(), 30, 30), 0u) << "untouched";
    EXPECT_EQ(PixelAt(display->GetBack()->GetSurface(), 13, 20), 0x000080u) << "and the buffer restored";
    Sprites()->ForgetOldRects();
    EXPECT_EQ(s->m_OldDrawn.drawnMarker, -1);
}

}  // namespace
