// Picture choice: the random least-used picture, use counts and making room.
#include <gtest/gtest.h>

#include <set>

#include "game/pictures/PictureMgr.h"
#include "libs/core/Random.h"

using namespace PictureFile;

namespace {
// A pack table (nothing on disk) with pictures of the given use counts and sizes.
struct Picture {
    uint32_t useCount;
    int width = 320;
    int height = 240;
};
void Fill(CPictureMgr& file, const std::vector<Picture>& pictures, bool bPack = true)
{
    file.Create(bPack, "choice");
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Ids are the slot index plus one, so slot 0 holds id 1. Offsets step by 10, the stored
        // size, which keeps the made-up byte ranges from overlapping.
        CPicture* slot = file.AddPicture(static_cast<int>(i) + 1, pictures[i].width, pictures[i].height, PT_JPEG, 10,
                                         1096 + static_cast<uint32_t>(i) * 10, 0);
        ASSERT_NE(slot, nullptr);
        // AddPicture takes no use count, so it is set on the slot that comes back.
        slot->m_nUseCount = pictures[i].useCount;
    }
}
}  // namespace

TEST(PictureChoice, OnlyTheLeastUsedPicturesComeOutUntilUsedUp)
{
    for (uint32_t seed : {1u, 2u, 3u, 99u}) {
        GameSrand(seed);
        CPictureMgr file;
        Fill(file, {{2}, {1}, {1}, {3}});
        std::set<int> first;
        // Each pick raises the picture's count by one. Ids 2 and 3 start at 1, so the first of
        // them picked goes to 2 and leaves the other alone at the lowest count, whatever the seed.
        first.insert(file.GetRandomPicture(320, 240)->m_nId);
        first.insert(file.GetRandomPicture(320, 240)->m_nId);
        EXPECT_EQ(first, (std::set<int>{2, 3})) << "seed " << seed;
        // Now slots 0 to 2 have count 2; the last pick is not repeated.
        CPicture* next = file.GetRandomPicture(320, 240);
        ASSERT_NE(next, nullptr);
        // The pick comes from the pictures with count 2 and lifts it to 3. Id 4 already stood at
        // 3, so it was not among them.
        EXPECT_EQ(next->m_nUseCount, 3u);
        EXPECT_NE(file.IndexOf(next), -1);
        EXPECT_NE(next->m_nId, 4);
    }
}

TEST(PictureChoice, ASinglePictureComesBackEveryTime)
{
    CPictureMgr file;
    // The first picture has the lower count but the wrong size, so it must not be chosen.
    Fill(file, {{0, 160, 120}, {5}});
    for (uint32_t n = 6; n < 10; ++n) {
        CPicture* picture = file.GetRandomPicture(320, 240);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->m_nId, 2);
        EXPECT_EQ(picture->m_nUseCount, n);
    }
    // With no picture of the size there is no pick, and the last pick stays at slot index 1, which
    // is id 2.
    EXPECT_EQ(file.GetRandomPicture(640, 480), nullptr);
    EXPECT_EQ(file.GetLastPick(), 1);
}

TEST(PictureChoice, RoomIsMadeOnlyFromUsedPicturesOfTheSize)
{
    CPictureMgr full;
    std::vector<Picture> unused(kPackSlots, Picture{0});
    Fill(full, unused);
    EXPECT_FALSE(full.MakeRoom(320, 240));
    EXPECT_EQ(full.AddPicture(99, 320, 240, PT_JPEG, 10, 5000, 0), nullptr) << "a full file of unused pictures";

    std::vector<Picture> used = unused;
    used[3].useCount = 4;
    used[9].useCount = 4;
    used[5] = {9, 160, 120};  // most used, but of another size
    CPictureMgr file;
    Fill(file, used);
    // Adding to a full file makes room by itself. Slots 3 and 9 tie at 4 and the lower index is
    // replaced, so slot 9 still gives the highest count of 4 below.
    CPicture* added = file.AddPicture(99, 320, 240, PT_JPEG, 10, 5000, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(file.IndexOf(added), 3) << "the first of the most used pictures gives way";
    EXPECT_EQ(file.GetHighestUseCount(320, 240), 4u);
    EXPECT_EQ(file.GetHighestUseCount(800, 600), 0u);
}

TEST(PictureChoice, CappingAndResettingUseCounts)
{
    CPictureMgr file;
    Fill(file, {{0}, {1}, {2}, {7}});
    file.CapUseCounts();
    std::vector<uint32_t> counts;
    for (int i = 0; i < 4; ++i)
        counts.push_back(file.GetSlot(i)->m_nUseCount);
    // Capping lowers 2 and 7 to 1 but does not raise 0, so unused pictures still come before used
    // ones.
    EXPECT_EQ(counts, (std::vector<uint32_t>{0, 1, 1, 1}));
    file.ResetUseCounts();
    EXPECT_EQ(file.GetHighestUseCount(320, 240), 0u);
}
