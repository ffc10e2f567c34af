// The animation item parser: fields, sound lists, durations and refusals.
#include "libs/graphics/Ani.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/libs/graphics/AniTestUtil.h"

namespace {

// Loads animation items that BuildAni writes in memory into a CAni and compares its getters with
// the records put in. Sound names go through a lookup callback that returns made-up addresses,
// which the tests only compare, so no sound has to exist. The refusal test reuses one CAni, so it
// also shows that a failed load leaves no frames behind.
CSoundItem* FakeSound(int n) { return reinterpret_cast<CSoundItem*>(static_cast<uintptr_t>(0x1000 + n)); }

TEST(Ani, ParsesRecordsSoundsAndDuration)
{
    const std::map<std::string, CSoundItem*> known = {{"GAME_TICK", FakeSound(1)}, {"GAME_TOCK", FakeSound(2)}};
    auto lookup = [&](const std::string& name) -> CSoundItem* {
        auto it = known.find(name);
        return it == known.end() ? nullptr : it->second;
    };
    AniRecord a;
    a.imageOp = 1;
    a.duration = 100;
    a.value = 7;
    // Both '!' and the byte 0x85 separate names, so this gives three entries, and the unknown one
    // keeps its place as null. The hex escape ends correctly because G is not a hex digit.
    a.sounds = "GAME_TICK!GAME_MISSING\x85GAME_TOCK";
    AniRecord b;
    b.flags = 1;
    b.duration = 3;
    b.advance = -1;  // read unsigned
    b.dx = -5;
    AniRecord c;  // duration 0 counts as one update
    const auto bytes = BuildAni({a, b, c}, "LEVEL1_IMAGES_PEG", 0x10);

    CAni ani;
    ASSERT_TRUE(ani.Load(lookup, bytes.data(), bytes.size(), 0x1));
    EXPECT_EQ(ani.GetFlags(), 0x11u);
    EXPECT_EQ(ani.GetImageSetName(), "LEVEL1_IMAGES_PEG");
    ASSERT_EQ(ani.GetFrameCount(), 3);
    const CAniFrame* f0 = ani.GetFrame(0);
    EXPECT_EQ(f0->m_nImageOp, 1);
    EXPECT_EQ(f0->m_nValue, 7);
    ASSERT_EQ(f0->m_Sounds.size(), 3u);
    EXPECT_EQ(f0->m_Sounds[0], FakeSound(1));
    EXPECT_EQ(f0->m_Sounds[1], nullptr);
    EXPECT_EQ(f0->m_Sounds[2], FakeSound(2));
    EXPECT_EQ(ani.GetFrame(1)->m_nAdvance, 0xFFFF);
    EXPECT_EQ(ani.GetFrame(1)->m_nDx, -5);
    EXPECT_EQ(ani.GetFrame(3), nullptr);
    // Record b counts updates of 22 each (flag 1), so 3 gives 66; with a's 100 and c's 22 the
    // total is 188.
    EXPECT_EQ(ani.GetTotalDuration(), 100 + 3 * 22 + 22);
}

TEST(Ani, ZeroFramesLoadsEmpty)
{
    const auto bytes = BuildAni({});
    CAni ani;
    ASSERT_TRUE(ani.Load(nullptr, bytes.data(), bytes.size(), 0));
    EXPECT_EQ(ani.GetFrameCount(), 0);
    EXPECT_EQ(ani.GetFrame(0), nullptr);
}

TEST(Ani, RefusesTruncatedItems)
{
    AniRecord r;
    r.sounds = "GAME_TICK";
    const auto good = BuildAni({r, AniRecord{}}, "NAME");
    CAni ani;
    ASSERT_TRUE(ani.Load(nullptr, good.data(), good.size(), 0));
    // Every shorter prefix cuts a header, name, record or sound list.
    for (size_t n = 0; n < good.size(); ++n) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(ani.Load(nullptr, cut.data(), cut.size(), 0)) << n;
        // The object held two frames from the good load, so a refusal must also drop the old
        // contents.
        EXPECT_EQ(ani.GetFrameCount(), 0);
    }
    // A frame count or name length far beyond the data.
    auto huge = good;
    // Bytes 12 to 15 are the little-endian frame count, here 0x7FFFFFFF.
    huge[12] = 0xFF; huge[13] = 0xFF; huge[14] = 0xFF; huge[15] = 0x7F;
    EXPECT_FALSE(ani.Load(nullptr, huge.data(), huge.size(), 0));
    huge = good;
    // The top byte of the name length, which turns 4 into 0xFF000004.
    huge[19] = 0xFF;
    EXPECT_FALSE(ani.Load(nullptr, huge.data(), huge.size(), 0));
}

}  // namespace
