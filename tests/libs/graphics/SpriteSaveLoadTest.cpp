// The sprite save stream: a tree of sprites with children, logics, buffers,
// links and an animation saved and loaded into a tree of the same shape
// equal; the passes as the main logic sees them; records from our own
// writer landing in their fields; and refusals of short or false streams.
#include <gtest/gtest.h>

#include <cmath>

#include "libs/graphics/ImageSet.h"
#include "libs/graphics/SaveStream.h"
#include "libs/graphics/SpriteSaveLoad.h"
#include "tests/libs/graphics/AniTestUtil.h"
#include "tests/libs/graphics/SpriteFixture.h"
#include "tests/support/SpriteStreamWriter.h"

namespace {
// The plain main logic for sprites here: a sprite whose main logic has no function refuses to save
// or load, as the last test shows.
void Idle(CLogicObject*) {}
void OnHit(CLogicObject*) {}
// Records the pass states it is called in; in the load pass it moves on to state 5.
void Recorder(CLogicObject* o)
{
    // During a pass the logic's own state is replaced by the number of the pass, so the function
    // learns from this field why it was called.
    const int state = o->m_pLogic->m_nState;
    g_Trace.push_back(std::to_string(state));
    if (state == LOGIC_STATE_LOAD) o->m_pLogic->m_nState = 5;
}
DWORD Blue(int) { return 0x0000FF; }

// An owned object that saves one word of its own.
class CCounter : public CEngineObject, public ISaveLoadable {
public:
    bool SaveLoad(CSaveStream& stream, int mode, intptr_t, intptr_t) override
    {
        // The other passes have nothing to carry, and answering true lets them go on; false would
        // fail the whole tree.
        if (mode != SAVELOAD_SAVE && mode != SAVELOAD_LOAD && mode != SAVELOAD_CHECK) return true;
        CSaveFields fields(stream, mode != SAVELOAD_SAVE);
        int checked = 0;
        // The check pass must read the same one word as the load pass, so that the stream stays in
        // step, but it reads into a local. That keeps m_nCount unchanged if a later part of the
        // stream is refused.
        fields.Word(mode == SAVELOAD_CHECK ? checked : m_nCount);
        return fields.IsOk();
    }
    int m_nCount = 0;
};

class SpriteSaveLoadTest : public SpriteFixture {
protected:
    void SetUp() override
    {
        // The base starts the engine and its managers, which the registrations below need. The
        // logics get names because hit and touch logics are looked up by name.
        SpriteFixture::SetUp();
        Logics()->Register(Idle, "Idle", 0);
        Logics()->Register(OnHit, "OnHit", 0);
        Logics()->Register(Recorder, "Recorder", 0);
        MakeSet("GAME_BEE", {1, 2, 3}, 8, Blue);
        AniRecord record;
        record.duration = 100;
        record.advance = ANI_ADV_NEXT;
        // Three records of 100 that each advance to the next, so a record index of 1 or 2 is valid
        // and differs from the start.
        const auto bytes = BuildAni({record, record, record});
        auto ani = std::make_unique<CAni>();
        ASSERT_TRUE(ani->Load(nullptr, bytes.data(), bytes.size(), 0));
        Anis()->Add("GAME_FLY", std::move(ani));
    }

    // A listed sprite with two children, everything the stream carries set.
    CSprite* MakeTree(int seed)
    {
        CSprite* root = Sprites()->CreateSpriteByLogicName(7, 10, 20, 1000, "Idle", 0);
        root->CreateChildByLogicName(8, 0, 0, 0, "Idle", 0);
        // The second child gets a child of its own, so the tree holds four sprites on three levels
        // and the stream must cover more than direct children.
        root->CreateChildByLogicName(9, 0, 0, 0, "Idle", 0)->CreateChildByLogicName(10, 0, 0, 0, "Idle", 0);
        Fill(*root, seed);
        return root;
    }
    // Trees of different seeds have the same shape but different values in the seeded fields. Seed
    // 1 gives the saved frame 1, the category mask 0x11, the combat word 3 and the general word
    // 101.
    void Fill(CSprite& sprite, int seed)
    {
        sprite.m_sName = "bee " + std::to_string(seed);
        sprite.SetImageSetByName("GAME_BEE", 2);
        sprite.SetAnimationByName("GAME_FLY", false);
        sprite.m_AnimPlayer.GotoRecord(1);
        sprite.SetHitLogicByName("OnHit");
        sprite.m_nSavedFrame = seed;
        sprite.m_dwCategoryMask = 0x10u + seed;
        sprite.m_nLimit2 = -seed;
        sprite.m_anCombat[7] = seed * 3;
        sprite.m_rcBodyBox = RECT{-1, -2, 3, 4};
        sprite.m_anGeneral[5] = seed + 100;
        sprite.drawOffsetX = -seed;
        sprite.drawFlags = DRAW_MIRROR_LR;
        sprite.m_nEffectMode = 3;
        sprite.clip = RECT{0, 0, 99, 99};
        sprite.SetFlags(sprite.GetFlags() | SPRITE_NEVER_HIT);
        CLogic& logic = *sprite.m_pLogic;
        logic.m_nState = 4;
        logic.m_nWait = 300 + seed;
        logic.m_anParams[79] = -seed;
        // Index 79 sits far into the parameter words, so a stream that carried just the first few
        // would lose it.
        logic.m_nBufferSize = 5;
        // The size above and this allocation must agree, because the buffer is saved by that size.
        // Its last byte is the seed, which tells a loaded buffer from the one the target tree
        // already had.
        logic.m_pBuffer.reset(new uint8_t[5]{1, 2, 3, 4, static_cast<uint8_t>(seed)});
        int n = 0;
        for (CLogicObject* child : sprite.GetChildren()) {
            // n is raised here and used again in the next line. For seed 1 the children are "child
            // 2" and "child 3", with general words 11 and 12.
            child->m_sName = "child " + std::to_string(seed + ++n);
            child->m_anGeneral[0] = seed * 10 + n;
            for (CLogicObject* grandchild : static_cast<CSprite*>(child)->GetChildren()) grandchild->m_nStartX = seed;
        }
    }
    std::vector<uint8_t> Save(CSprite* root)
    {
        CMemorySaveStream stream;
        EXPECT_TRUE(SaveSpriteTree(stream, {root}));
        return stream.GetBytes();
    }
    // The bytes are taken by value and moved into the stream, so the caller's copy stays whole for
    // later comparison.
    bool LoadInto(CSprite* root, std::vector<uint8_t> bytes)
    {
        CMemorySaveStream stream(std::move(bytes));
        return LoadSpriteTree(stream, {root});
    }
};

TEST_F(SpriteSaveLoadTest, SpriteTreeSavedAndLoadedEqual)
{
    CSprite* original = MakeTree(1);
    // A sprite outside the saved tree, so the link has to find it among the living sprites and not
    // in the stream.
    CSprite* target = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    original->m_pLinked = target;
    original->m_pLogic->m_pLinked = original;
    const std::vector<uint8_t> saved = Save(original);

    // Another seed, so the seeded fields differ from the saved ones until the load replaces them.
    CSprite* copy = MakeTree(2);
    ASSERT_TRUE(LoadInto(copy, saved));
    EXPECT_EQ(Save(copy), saved);  // every field the stream carries came back
    EXPECT_EQ(copy->m_sName, "bee 1");
    EXPECT_EQ(copy->m_pLinked, target);
    // The saved link pointed at the original itself, and it still does: a link names a certain
    // sprite and is not moved to the matching place in the new tree.
    EXPECT_EQ(copy->m_pLogic->m_pLinked, original);
    EXPECT_EQ(copy->m_pImage, Sets()->FindSet("GAME_BEE")->GetImage(2));
    EXPECT_EQ(copy->m_AnimPlayer.GetAni(), Anis()->Find("GAME_FLY"));
    EXPECT_EQ(copy->m_AnimPlayer.GetRecordIndex(), 1);
    ASSERT_EQ(copy->m_pLogic->m_nBufferSize, 5u);
    EXPECT_EQ(copy->m_pLogic->m_pBuffer[4], 1);
    EXPECT_EQ(copy->m_rcBodyBox.right, 3);
    ASSERT_TRUE(copy->m_pHitLogic);
    EXPECT_EQ(copy->m_pHitLogic->m_pfnLogic, &OnHit);
    EXPECT_EQ(copy->GetChildren().back()->m_anGeneral[0], 12);
}

TEST_F(SpriteSaveLoadTest, MainLogicSeesEachPassAndKeepsAStateItMovedTo)
{
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Recorder", 0);
    sprite->m_pLogic->m_nState = 2;
    const std::vector<uint8_t> saved = Save(sprite);
    // A save calls the main logic twice, with 80 and then 81, and puts the real state back
    // afterwards.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"80", "81"}));
    EXPECT_EQ(sprite->m_pLogic->m_nState, 2);

    g_Trace.clear();
    ASSERT_TRUE(LoadInto(sprite, saved));
    // Just the two load calls appear, so checking the stream beforehand does not reach the main
    // logic, which could otherwise act on data that is then refused.
    EXPECT_EQ(g_Trace, (std::vector<std::string>{"82", "83"}));
    // The loaded state (2) follows the load pass's call, which moved on to 5.
    EXPECT_EQ(sprite->m_pLogic->m_nState, 2);
}

TEST_F(SpriteSaveLoadTest, WrittenRecordLandsInItsFields)
{
    SSpriteRecordSpec spec;
    spec.name = std::string(127, 'n');  // the longest name that fits with its NUL
    spec.imageSet = "GAME_BEE";
    spec.frame = 3;
    spec.showsImage = 1;
    spec.animation = "GAME_FLY";
    spec.player[0] = 2;
    spec.speed = 2.5f;
    spec.objectWords[1] = 0xABCD;  // the category mask
    spec.objectWords[19] = 19;     // the last combat word
    spec.general[7] = 8;
    spec.drawWords[2] = 70;        // blink period
    spec.id = 42;
    spec.logicNames[1] = "OnHit";  // touch
    spec.logicWords[0] = 6;        // state
    // Three words come before the parameters, so parameter 79 is word 82 of the logic part.
    spec.logicWords[3 + 79] = 79;  // parameter word 79
    spec.buffer = {9, 8, 7};
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    // Set before the load although the record names no hit logic, to see that the load does not
    // remove it.
    sprite->SetHitLogicByName("OnHit");
    ASSERT_TRUE(LoadInto(sprite, WriteSpriteStream({spec})));
    EXPECT_EQ(sprite->m_sName, std::string(127, 'n'));
    EXPECT_EQ(sprite->m_pImage, Sets()->FindSet("GAME_BEE")->GetImage(3));
    EXPECT_EQ(sprite->m_AnimPlayer.GetRecordIndex(), 2);
    EXPECT_EQ(sprite->m_dwCategoryMask, 0xABCDu);
    EXPECT_EQ(sprite->m_anCombat[7], 19);
    EXPECT_EQ(sprite->m_anGeneral[7], 8);
    EXPECT_EQ(sprite->blinkPeriod, 70);
    EXPECT_EQ(sprite->GetId(), 42u);
    EXPECT_TRUE(sprite->m_pHitLogic) << "saved without one: an empty name leaves the slot as it is";
    ASSERT_TRUE(sprite->m_pTouchLogic);
    EXPECT_EQ(sprite->m_pLogic->m_nState, 6);
    EXPECT_EQ(sprite->m_pLogic->m_anParams[79], 79);
    EXPECT_EQ(sprite->m_pLogic->m_nBufferSize, 3u);
    EXPECT_EQ(sprite->m_pLogic->m_pBuffer[0], 9);
}

TEST_F(SpriteSaveLoadTest, FalseOrShortStreamsAreRefused)
{
    // Changes one field of a default record, so a refusal can be put down to that field.
    const auto with = [](auto change) {
        SSpriteRecordSpec spec;
        change(spec);
        return WriteSpriteStream({spec});
    };
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"buffer larger than the stream", with([](SSpriteRecordSpec& s) { s.bufferSize = 0xFFFFFFF0u; })},
        {"unknown hit logic", with([](SSpriteRecordSpec& s) { s.logicNames[0] = "Nowhere"; })},
        {"speed not a number", with([](SSpriteRecordSpec& s) { s.speed = std::nanf(""); })},
        {"two sprites for one", WriteSpriteStream({SSpriteRecordSpec{}, SSpriteRecordSpec{}})},
    };
    for (const Case& c : cases) {
        CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
        EXPECT_FALSE(LoadInto(sprite, c.bytes)) << c.what;
    }
    // Unknown image set and animation names are accepted, unlike an unknown logic name: the
    // animation stays as it was and the sprite ends up without an image set.
    SSpriteRecordSpec unknownNames;
    unknownNames.animation = "GAME_NONE";
    // Whether a sprite is listed is a fact about the manager, not the stream. If the load took
    // this flag over, destroying the sprite would leave it in the list.
    unknownNames.flags = SPRITE_UNLISTED;
    unknownNames.imageSet = "GAME_NONE";
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    sprite->SetAnimationByName("GAME_FLY", false);
    ASSERT_TRUE(LoadInto(sprite, WriteSpriteStream({unknownNames})));
    EXPECT_EQ(sprite->m_AnimPlayer.GetAni(), Anis()->Find("GAME_FLY")) << "an unknown name leaves the animation";
    EXPECT_FALSE(sprite->HasImageSet());
    EXPECT_EQ(sprite->GetFlags() & SPRITE_UNLISTED, 0u);  // still listed, so it leaves the list when destroyed
    const size_t listed = Sprites()->GetCount();
    Sprites()->DestroySprite(sprite);
    EXPECT_EQ(Sprites()->GetCount(), listed - 1);

    const std::vector<uint8_t> whole = Save(MakeTree(3));
    // Cuts the stream at every seventh length from empty up. The size stays below the full length,
    // so each piece lacks at least one byte and must be refused.
    for (size_t size = 0; size < whole.size(); size += 7) {
        CSprite* into = MakeTree(4);
        EXPECT_FALSE(LoadInto(into, std::vector<uint8_t>(whole.begin(), whole.begin() + size))) << size;
    }
}

// A stream whose second record would not load leaves the first sprite as
// it was too; names follow one rule both ways (a 128-byte name fails a save
// and a load alike).
TEST_F(SpriteSaveLoadTest, AFailedLoadChangesNothing)
{
    // Valid by itself and different from the target in several fields, so if records were applied
    // as they are read, these values would remain after the second one failed.
    SSpriteRecordSpec first;
    first.name = "changed";
    first.general[0] = 5;
    first.drawOffset = {7, 8};
    // The lowest frame number still accepted. The cases below step one past a limit, with
    // kMaxFrame + 1 and -kMaxFrame - 1.
    first.frame = -CImageSet::kMaxFrame;
    const auto second = [](auto change) {
        SSpriteRecordSpec spec;
        change(spec);
        return spec;
    };
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"unknown touch logic", WriteSpriteStream({first, second([](auto& s) { s.logicNames[1] = "Nowhere"; })})},
        {"speed not a number", WriteSpriteStream({first, second([](auto& s) { s.speed = std::nanf(""); })})},
        {"name without a NUL", WriteSpriteStream({first, second([](auto& s) { s.name = std::string(128, 'x'); })})},
        {"draw offset off every buffer",
         WriteSpriteStream({first, second([](auto& s) { s.drawOffset = {0x7FFFFFF0u, 0}; })})},
        {"negative draw offset off every buffer",
         WriteSpriteStream({first, second([](auto& s) { s.drawOffset = {0, static_cast<uint32_t>(-kMaxDrawOffset - 1)}; })})},
        {"buffer larger than the stream", WriteSpriteStream({first, second([](auto& s) { s.bufferSize = 99; })})},
        {"frame number that the next frame would overflow",
         WriteSpriteStream({first, second([](auto& s) { s.frame = 0x7FFFFFFF; })})},
        {"frame number past every image set",
         WriteSpriteStream({first, second([](auto& s) { s.frame = CImageSet::kMaxFrame + 1; })})},
        {"saved frame word far below every image set",
         WriteSpriteStream({first, second([](auto& s) { s.savedFrame = -CImageSet::kMaxFrame - 1; })})},
    };
    for (const Case& c : cases) {
        CSprite* root = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
        // One child gives the tree the two sprites that the two records need; otherwise the count
        // alone would cause the refusal.
        root->CreateChildByLogicName(2, 0, 0, 0, "Idle", 0);
        root->SetAnimationByName("GAME_FLY", false);
        root->SetHitLogicByName("OnHit");
        // Comparing two saves covers the fields the stream carries, child included, without
        // listing them.
        const std::vector<uint8_t> before = Save(root);
        EXPECT_FALSE(LoadInto(root, c.bytes)) << c.what;
        EXPECT_EQ(Save(root), before) << c.what;
        EXPECT_EQ(root->m_sName, "") << c.what;
    }
    CSprite* root = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    root->CreateChildByLogicName(2, 0, 0, 0, "Idle", 0);
    // The same first record with an unchanged second one loads, so the refusals above came from
    // the changed fields.
    ASSERT_TRUE(LoadInto(root, WriteSpriteStream({first, second([](auto&) {})})));
    EXPECT_EQ(root->m_sName, "changed");
    EXPECT_EQ(root->drawOffsetX, 7);
    EXPECT_EQ(root->m_nFrame, -CImageSet::kMaxFrame);
}

TEST_F(SpriteSaveLoadTest, OwnedObjectCarriesItsOwnStateOrFailsThePass)
{
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    auto counter = std::make_unique<CCounter>();
    counter->m_nCount = 31;
    sprite->m_pLogic->m_pOwnedObject = std::move(counter);
    const std::vector<uint8_t> saved = Save(sprite);
    // Cleared after the save, so 31 can only come back from the stream. The owned object stays in
    // place, and the load fills it.
    static_cast<CCounter*>(sprite->m_pLogic->m_pOwnedObject.get())->m_nCount = 0;
    ASSERT_TRUE(LoadInto(sprite, saved));
    EXPECT_EQ(static_cast<CCounter*>(sprite->m_pLogic->m_pOwnedObject.get())->m_nCount, 31);

    // This type does not implement ISaveLoadable. The save fails instead of leaving the object
    // out, which would lose its state unnoticed.
    sprite->m_pLogic->m_pOwnedObject = std::make_unique<CEngineObject>();  // cannot save itself
    CMemorySaveStream stream;
    EXPECT_FALSE(SaveSpriteTree(stream, {sprite}));
}

TEST_F(SpriteSaveLoadTest, NamesThatCannotBeLoadedAgainFailTheSave)
{
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    // One more than the 127 characters that fit with their NUL. The save refuses the name because
    // a load would refuse it as well.
    sprite->m_sName = std::string(128, 'x');
    CMemorySaveStream stream;
    EXPECT_FALSE(SaveSpriteTree(stream, {sprite}));

    // Removes the first cause, so the second save can fail only over the logic.
    sprite->m_sName.clear();
    CLogic unnamed(&m_core, 0);
    unnamed.Init(&Recorder, 0);
    // A hit logic is saved by the name registered for its function. With the registry empty,
    // Recorder has none, and the save fails.
    Logics()->Clear();  // no name for the hit logic any more
    sprite->SetHitLogic(&unnamed);
    CMemorySaveStream again;
    EXPECT_FALSE(SaveSpriteTree(again, {sprite}));
}

TEST_F(SpriteSaveLoadTest, SpriteWithoutMainLogicOrStreamFails)
{
    CSprite* sprite = Sprites()->CreateSpriteByLogicName(1, 0, 0, 0, "Idle", 0);
    // The sprite is complete at this point, so the missing stream is the one reason to fail.
    EXPECT_FALSE(sprite->SaveLoad(nullptr, SAVELOAD_SAVE, 0, 0));
    sprite->m_pLogic->m_pfnLogic = nullptr;
    CMemorySaveStream stream;
    // The missing function is noticed in the prepare pass already, not first when data is written.
    EXPECT_FALSE(sprite->SaveLoad(&stream, SAVELOAD_PREPARE, 0, 0));
}
}  // namespace
