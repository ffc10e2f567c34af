// The animation player on a sprite: image, position and advance ops as
// tables, the named animations' runs, and the player's bounds.
#include <gtest/gtest.h>

#include "tests/libs/graphics/AniTestUtil.h"
#include "tests/libs/graphics/SpriteFixture.h"

namespace {

void DoNothing(CLogicObject*) {}
DWORD Grey(int f) { return 0x101010u * static_cast<DWORD>(f); }

class AnimPlayerTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        SpriteFixture::SetUp();
        Logics()->Register(DoNothing, "DoNothing", 0);
        m_pSet = MakeSet("GAME_T", {1, 2, 3, 5}, 4, Grey);  // a gap at 4
        m_pSprite = Sprites()->CreateSpriteByLogicName(1, 100, 100, 1000, "DoNothing", 0);
        m_pSprite->SetImageSet(m_pSet, 1);
    }
    // Stores the records as GAME_TEST and gives them to the sprite.
    void Play(const std::vector<AniRecord>& records)
    {
        const auto bytes = BuildAni(records);
        auto ani = std::make_unique<CAni>();
        ASSERT_TRUE(ani->Load(nullptr, bytes.data(), bytes.size(), 0));
        Anis()->Add("GAME_TEST", std::move(ani));
        ASSERT_TRUE(m_pSprite->SetAnimationByName("GAME_TEST", false));
    }
    static AniRecord Rec(int16_t imageOp, int16_t advance, int16_t duration, int16_t param = 0)
    {
        AniRecord r;
        r.imageOp = imageOp;
        r.advance = advance;
        r.duration = duration;
        r.param = param;
        return r;
    }
    CAnimPlayer& Player() { return m_pSprite->m_AnimPlayer; }

    CImageSet* m_pSet = nullptr;
    CSprite* m_pSprite = nullptr;
};

TEST_F(AnimPlayerTest, ImageOps)
{
    const struct {
        int16_t op, param;
        int from, to;
        bool image;
    } cases[] = {
        {1, 0, 1, 2, true},  {1, 0, 3, 1, true},  {1, 0, 5, 1, true},  {2, 0, 1, 5, true}, {2, 0, 5, 4, false},
        {3, 3, 1, 3, true},  {4, 0, 5, 1, true},  {5, 0, 1, 5, true},  {6, 2, 1, 3, true}, {6, 2, 2, 5, true},
        {7, 2, 5, 3, true},  {7, 2, 2, 1, true},  {0, 0, 2, 2, true},
    };
    for (const auto& c : cases) {
        Play({Rec(c.op, 6, 100, c.param)});
        m_pSprite->ShowFrame(c.from);
        Player().Update(0);
        EXPECT_EQ(m_pSprite->m_nFrame, c.to) << "op " << c.op << " from " << c.from;
        EXPECT_EQ(m_pSprite->m_pImage != nullptr, c.image) << "op " << c.op << " from " << c.from;
    }
    // Without an image set nothing changes.
    m_pSprite->SetImageSet(nullptr, 3);
    Play({Rec(1, 0, 100)});
    Player().Update(0);
    EXPECT_EQ(m_pSprite->m_nFrame, 3);
}

TEST_F(AnimPlayerTest, PositionOpsFollowTheMirror)
{
    const struct {
        int16_t op;
        bool mirrored;
        LONG x, y, offX, offY;
    } cases[] = {
        {1, false, 100, 100, 3, 4}, {2, false, 103, 104, 0, 0}, {2, true, 97, 104, 0, 0}, {3, false, 3, 4, 0, 0},
    };
    for (const auto& c : cases) {
        m_pSprite->x = m_pSprite->y = 100;
        m_pSprite->drawOffsetX = m_pSprite->drawOffsetY = 9;
        m_pSprite->drawFlags = c.mirrored ? DWORD(DRAW_MIRROR_LR) : 0u;
        AniRecord r = Rec(0, 6, 100);
        r.positionOp = c.op;
        r.dx = 3;
        r.dy = 4;
        Play({r});
        Player().Update(0);
        EXPECT_EQ(m_pSprite->x, c.x) << c.op;
        EXPECT_EQ(m_pSprite->y, c.y) << c.op;
        EXPECT_EQ(m_pSprite->drawOffsetX, c.offX) << c.op;
        EXPECT_EQ(m_pSprite->drawOffsetY, c.offY) << c.op;
    }
}

TEST_F(AnimPlayerTest, AdvanceRules)
{
    // Each rule on a two-record animation, with the sprite on frame 3 after
    // the first record (set to 3): which record comes next.
    const struct {
        uint16_t advance;
        int16_t param;
        int next;
        bool stopped;
    } cases[] = {
        {0, 0, 1, false}, {1, 3, 1, false}, {1, 4, 0, false}, {2, 0, 0, false}, {3, 0, 0, false},
        {4, 0, 0, false}, {5, 0, 0, false}, {6, 0, 0, false}, {7, 0, 1, false}, {8, 0, 0, false},
        {9, 0, 0, true},  {77, 0, 0, false},
    };
    for (const auto& c : cases) {
        AniRecord r = Rec(3, static_cast<int16_t>(c.advance), 0, 3);
        if (c.advance == 1) r.param = c.param;
        if (c.advance == 1 && c.param != 3) r.imageOp = 0;
        Play({r, Rec(0, 6, 0)});
        m_pSprite->ShowFrame(2);
        Player().Update(0);
        EXPECT_EQ(Player().GetRecordIndex(), c.next) << "advance " << c.advance;
        EXPECT_EQ(Player().IsStopped(), c.stopped) << "advance " << c.advance;
    }
    // Frame conditions: 2 at the first, 3 at the last, 4 at first + 1, 5 at last - 1.
    for (auto [advance, frame] : {std::pair{2, 1}, {3, 5}, {4, 2}, {5, 4}}) {
        Play({Rec(3, static_cast<int16_t>(advance), 0, static_cast<int16_t>(frame)), Rec(0, 6, 0)});
        Player().Update(0);
        EXPECT_EQ(Player().GetRecordIndex(), 1) << "advance " << advance;
    }
}

TEST_F(AnimPlayerTest, NamedRunsOfTheGame)
{
    // CYCLE100: a step every 100 ms, wrapping to the first frame at the gap
    // and past the last.
    Play({Rec(1, 0, 100)});
    const struct {
        uint32_t ms;
        int frame;
    } cycle[] = {{0, 2}, {99, 2}, {1, 3}, {100, 1}, {100, 2}};
    for (const auto& s : cycle) {
        Player().Update(s.ms);
        EXPECT_EQ(m_pSprite->m_nFrame, s.frame);
    }

    // FORWARD100 stops on the last image.
    m_pSprite->SetImageSet(MakeSet("GAME_U", {1, 2, 3}, 4, Grey), 1);
    Play({Rec(1, 3, 100), Rec(0, 9, 0)});
    for (int i = 0; i < 10; ++i) Player().Update(100);
    EXPECT_EQ(m_pSprite->m_nFrame, 3);
    EXPECT_TRUE(Player().IsStopped());

    // BACKWARD100 jumps to the last, steps back to the first and stops.
    Play({Rec(5, 0, 0), Rec(2, 2, 100), Rec(0, 9, 0)});
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        Player().Update(100);
        frames.push_back(m_pSprite->m_nFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 2, 1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(Player().IsStopped());

    // BONUSFLOAT: three steps of (1, 1), three back, then again.
    AniRecord down = Rec(0, 0, 100), up = Rec(0, 0, 100);
    down.positionOp = up.positionOp = 2;
    down.dx = down.dy = 1;
    up.dx = up.dy = -1;
    AniRecord lastUp = up;
    lastUp.advance = 8;
    Play({down, down, down, up, up, lastUp, Rec(0, 9, 0)});
    m_pSprite->x = m_pSprite->y = 0;
    std::vector<LONG> xs;
    for (int i = 0; i < 8; ++i) {
        Player().Update(100);
        xs.push_back(m_pSprite->x);
    }
    EXPECT_EQ(xs, (std::vector<LONG>{1, 2, 3, 2, 1, 0, 1, 2}));
}

TEST_F(AnimPlayerTest, RestartKeepsItsWaitAndBoundsHold)
{
    AniRecord a = Rec(1, 0, 100);
    a.value = 11;
    AniRecord b = Rec(1, 8, 300);
    b.value = 22;
    m_pSprite->SetImageSet(MakeSet("GAME_U", {1, 2, 3}, 4, Grey), 1);
    Play({a, b});
    EXPECT_EQ(Player().Update(0), 11);
    Player().Update(100);  // the restarting record: waits 300 ms
    EXPECT_EQ(Player().GetRecordIndex(), 0);
    const int frame = m_pSprite->m_nFrame;
    Player().Update(299);
    EXPECT_EQ(m_pSprite->m_nFrame, frame);
    Player().Update(1);
    EXPECT_EQ(m_pSprite->m_nFrame, frame == 3 ? 1 : frame + 1);

    // Updates as the time unit; "go to the second record" on one record.
    AniRecord u = Rec(1, 7, 2);
    u.flags = 1;
    Play({u});
    Player().Update(0);
    EXPECT_EQ(Player().GetRecordIndex(), 0);
    Player().GotoRecord(40);
    EXPECT_EQ(Player().GetRecordIndex(), 0);

    // No records: like no animation.
    Play({});
    EXPECT_EQ(Player().Update(16), -1);
    EXPECT_FALSE(m_pSprite->SetAnimationByName("GAME_NOTHING", true));
}

}  // namespace
