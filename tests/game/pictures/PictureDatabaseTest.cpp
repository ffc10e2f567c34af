// The built-in picture database and its restore on a first start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "PictureFixtures.h"
#include "game/pictures/PictureDatabase.h"

namespace {
// The pictures made from tools/pictures/pictures.list into data/pictures/.
constexpr int kBuiltInPictures = 132;
}  // namespace

TEST(PictureDatabase, FirstStartWritesTheBuiltInDatabase)
{
    std::string path = FreshFolder("firststart") + "Tavelore.dat";
    CPictureMgr database;
    // Nothing exists at the path yet, so opening has to write the built-in file first and then
    // read it.
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(database.IsPack());
    EXPECT_EQ(database.GetPath(), path);
    EXPECT_EQ(database.GetUniqueName(), "Tavelore.dat");
    ASSERT_EQ(database.GetPictureCount(), kBuiltInPictures);
    // The built-in ids run from 0 to 131, so the next id equals the number of pictures.
    EXPECT_EQ(database.GetNextId(), kBuiltInPictures);
    for (int i = 0; i < kBuiltInPictures; ++i) {
        const CPicture* slot = database.GetSlot(i);
        EXPECT_EQ(slot->m_nId, i);
        EXPECT_EQ(slot->m_nType, PictureFile::PT_JPEG2000);
        EXPECT_EQ(slot->m_nWidth, 320u);
        EXPECT_EQ(slot->m_nHeight, 240u);
    }
    // The first picture starts right behind the table. With the check on the last picture below,
    // this ties the stored offsets to the real file layout.
    EXPECT_EQ(database.GetSlot(0)->m_nOffset, PictureFile::TableEnd(false));
    CPicture* picked = database.GetRandomPicture(320, 240);
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->m_nUseCount, 1u);
    // Picking a picture only chooses a slot. Its bytes are read here and then decoded, which shows
    // that offset, size and type belong together.
    ASSERT_TRUE(picked->LoadDataFromFile(path));
    CxImage decoded(picked->GetData().data(), picked->m_nSize, CXIMAGE_FORMAT_JP2);
    EXPECT_EQ(decoded.GetWidth(), 320u);
    EXPECT_EQ(decoded.GetHeight(), 240u);
    CPicture* last = database.GetSlot(kBuiltInPictures - 1);
    // The sum is done in 64 bits so that it cannot wrap. Ending exactly at the file size means
    // that nothing follows the last picture.
    EXPECT_EQ(uint64_t(last->m_nOffset) + last->m_nSize, std::filesystem::file_size(path)) << "stored back to back";
}

TEST(PictureDatabase, AGoodDatabaseIsKeptAndADamagedOneSetAside)
{
    std::string folder = FreshFolder("restore");
    std::string path = folder + "Tavelore.dat";
    WriteFixtureFile(path, false, {{500}, {501}});
    CPictureMgr database;
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_EQ(database.GetPictureCount(), 2) << "the player's own database stays";

    std::vector<uint8_t> damaged = ReadFileBytes(path);
    // This is the low byte of the little-endian format number, so the header no longer matches and
    // the file is refused.
    damaged[4] = 0;  // format number
    WriteFileBytes(path, damaged);
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_EQ(database.GetPictureCount(), kBuiltInPictures);
    // The damaged file is kept byte for byte beside the restored one, so nothing of the player's
    // is lost.
    EXPECT_EQ(ReadFileBytes(path + ".bad"), damaged);

    WriteFixtureFile(path, true, {{1}, {2}});
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_FALSE(database.IsPack()) << "a pack in the database's place is set aside too";
    EXPECT_EQ(database.GetPictureCount(), kBuiltInPictures);
}

TEST(PictureDatabase, ClosingStoresUseCountsAndDropsLargeGaps)
{
    std::string path = FreshFolder("close") + "Tavelore.dat";
    std::vector<FixturePicture> pictures;
    for (int i = 0; i < 4; ++i)
        pictures.push_back({i + 1, 320, 240, 0, FixtureBytes(i, 600000)});
    // Each picture is 600,000 bytes, below the limit for one slot, so a few deletions make a gap
    // of over a million bytes.
    WriteFixtureFile(path, false, pictures);
    CPictureMgr database;
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    database.GetSlot(3)->m_nUseCount = 9;
    // DeletePicture takes a slot index, not an id: slot 1 holds id 2.
    database.DeletePicture(1);
    ASSERT_TRUE(ClosePictureDatabase(database));
    EXPECT_FALSE(database.IsValid());
    uint64_t keptWithGap = std::filesystem::file_size(path);
    // The deleted picture's 600,000 bytes are still in the file. Closing only had to bring the
    // table up to date.
    EXPECT_EQ(keptWithGap, PictureFile::TableEnd(false) + 4 * 600000u) << "a small gap stays";

    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_EQ(database.GetPictureCount(), 3);
    // Reading closes up the table, so id 4 has moved from slot 3 to slot 2. Looking it up by id
    // does not depend on that.
    EXPECT_EQ(database.FindPicture(4)->m_nUseCount, 9u);
    // Slots 0 and 1 now hold ids 1 and 3. With the gap left from before, 1,800,000 bytes are
    // unused, and this time closing compacts the file.
    database.DeletePicture(0);
    database.DeletePicture(1);
    ASSERT_TRUE(ClosePictureDatabase(database));
    EXPECT_EQ(std::filesystem::file_size(path), PictureFile::TableEnd(false) + 600000u) << "a large gap is compacted";
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    ASSERT_EQ(database.GetPictureCount(), 1);
    CPicture* last = database.FindPicture(4);
    ASSERT_TRUE(last->LoadDataFromFile(path));
    // Id 4 was written from index 3, so its bytes are those of fixture 3. They must have moved
    // together with the offset in the table.
    EXPECT_EQ(last->GetData(), FixtureBytes(3, 600000));
}

TEST(PictureDatabase, EveryBuiltInPictureIsADifferentPhotograph)
{
    // The list is read from the source tree, so the test fails unless this variable is set in the
    // environment.
    const char* source = std::getenv("TL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream list(std::string(source) + "/tools/pictures/pictures.list");
    ASSERT_TRUE(list.good());
    std::set<std::string> photographs;
    int pictures = 0;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        // The photograph is the second field between bars: for "a|b|c" the bars are at 1 and 3,
        // and the one character from 2 is "b". Without a second bar the rest of the line is taken.
        size_t first = line.find('|');
        std::string photograph = line.substr(first + 1, line.find('|', first + 1) - first - 1);
        // insert reports false for a name already in the set, which is how a photograph used twice
        // shows up.
        EXPECT_TRUE(photographs.insert(photograph).second) << photograph << " is cut twice";
        ++pictures;
    }
    EXPECT_EQ(pictures, kBuiltInPictures);
    EXPECT_GE(pictures, 100);
}
