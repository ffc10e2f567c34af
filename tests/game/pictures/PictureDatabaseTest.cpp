// The built-in picture database and its restore on a first start.
#include <gtest/gtest.h>

#include <filesystem>

#include "PictureFixtures.h"
#include "game/pictures/PictureDatabase.h"

TEST(PictureDatabase, FirstStartWritesTheBuiltInDatabase)
{
    std::string path = FreshFolder("firststart") + "Tavelore.dat";
    CPictureMgr database;
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(database.IsPack());
    EXPECT_EQ(database.GetPath(), path);
    EXPECT_EQ(database.GetUniqueName(), "Tavelore.dat");
    ASSERT_EQ(database.GetPictureCount(), 105);
    EXPECT_EQ(database.GetNextId(), 105);
    for (int i = 0; i < 105; ++i) {
        const CPicture* slot = database.GetSlot(i);
        EXPECT_EQ(slot->m_nId, i);
        EXPECT_EQ(slot->m_nType, PictureFile::PT_JPEG2000);
        EXPECT_EQ(slot->m_nWidth, 320u);
        EXPECT_EQ(slot->m_nHeight, 240u);
    }
    EXPECT_EQ(database.GetSlot(0)->m_nOffset, PictureFile::TableEnd(false));
    CPicture* last = database.GetSlot(104);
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
    damaged[4] = 0;  // format number
    WriteFileBytes(path, damaged);
    ASSERT_TRUE(OpenPictureDatabase(database, path));
    EXPECT_EQ(database.GetPictureCount(), 105);
    EXPECT_EQ(ReadFileBytes(path + ".bad"), damaged);
}
