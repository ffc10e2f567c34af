// Adding encoded pictures to a picture file, and the thumbnail of a file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "PictureFixtures.h"
#include "game/pictures/PictureMgr.h"

using namespace PictureFile;

namespace {
// An empty pack file of the given manager, on disk.
std::string MakeEmptyPack(CPictureMgr& pack, const std::string& name)
{
    // Create fills the caller's manager and the write puts the same empty pack on the disk, so
    // both start out alike. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    std::string path = FreshFolder(name) + "pack.tlp";
    pack.Create(true, name);
    EXPECT_TRUE(pack.WriteDatabaseFile(path, true));
    return path;
}

// Appends encoded bytes to the pack's file, as a download or a photo does.
bool AddBytes(CPictureMgr& pack, const std::string& path, uint32_t type, const std::vector<uint8_t>& bytes, int id)
{
    return pack.AddPictureFromMemToDatabaseFile(path, nullptr, type, static_cast<uint32_t>(bytes.size()), bytes.data(),
                                                id);
}
}  // namespace

TEST(PictureAdd, AddedPictureIsInTheFileAfterARestart)
{
    CPictureMgr pack;
    std::string path = MakeEmptyPack(pack, "added");
    std::vector<uint8_t> jpeg = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    std::vector<uint8_t> png = EncodeTestPhoto(160, 120, CXIMAGE_FORMAT_PNG);
    // With type 0 the type comes from the ending of the address, here .jpg; the second picture has
    // no address and states its type.
    ASSERT_TRUE(pack.AddPictureFromMemToDatabaseFile(path, "http://pictures.example/77.jpg", 0,
                                                     static_cast<uint32_t>(jpeg.size()), jpeg.data(), 77));
    ASSERT_TRUE(pack.AddPictureFromMemToDatabaseFile(path, nullptr, PT_PNG, static_cast<uint32_t>(png.size()),
                                                     png.data(), 0));
    EXPECT_EQ(pack.GetCurrent(), 1);
    ASSERT_TRUE(pack.WriteDatabaseFile(path, false));

    CPictureMgr again;
    ASSERT_TRUE(again.InitFromFile(path));
    ASSERT_EQ(again.GetPictureCount(), 2);
    const CPicture* first = again.GetSlot(0);
    EXPECT_EQ(first->m_nId, 77);
    EXPECT_EQ(first->m_nType, PT_JPEG);
    EXPECT_EQ(first->m_nWidth, 320u);
    // The first picture's bytes start right where the slot table ends.
    EXPECT_EQ(first->m_nOffset, TableEnd(true));
    const CPicture* second = again.GetSlot(1);
    EXPECT_EQ(second->m_nId, 78) << "id 0 takes the next id";
    EXPECT_EQ(second->m_nWidth, 160u);
    EXPECT_EQ(second->m_nHeight, 120u);
    ASSERT_TRUE(again.GetSlot(1)->LoadDataFromFile(path));
    EXPECT_EQ(again.GetSlot(1)->GetData(), png);
}

TEST(PictureAdd, RefusedPicturesLeaveTheFileAsItWas)
{
    CPictureMgr pack;
    std::string path = MakeEmptyPack(pack, "refusedadd");
    std::vector<uint8_t> jpeg = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    ASSERT_TRUE(AddBytes(pack, path, PT_JPEG, jpeg, 5));
    std::vector<uint8_t> before = ReadFileBytes(path);
    std::vector<uint8_t> big(1000000, 0xFF);
    std::vector<uint8_t> junk(500, 0x42);
    std::vector<uint8_t> huge = EncodeTestPhoto(801, 100, CXIMAGE_FORMAT_PNG);
    // Each row is refused with the pack's memory and file unchanged. The limits are tried at their
    // edge: 801 is one pixel too wide, and id 5 is taken by the picture added above.
    struct Case {
        const char* what;
        const char* name;
        uint32_t type;
        const std::vector<uint8_t>* bytes;
        int id;
    } cases[] = {
        {"a .gif address", "http://pictures.example/5.gif", 0, &jpeg, 0},
        {"one million bytes", nullptr, PT_JPEG, &big, 0},
        {"bytes that do not decode", nullptr, PT_JPEG, &junk, 0},
        {"a picture wider than 800", nullptr, PT_PNG, &huge, 0},
        {"a type the file cannot hold", nullptr, 2, &jpeg, 0},
        {"an id already in the file", nullptr, PT_JPEG, &jpeg, 5},
        {"id 65535", nullptr, PT_JPEG, &jpeg, 65535},
        {"a negative id", nullptr, PT_JPEG, &jpeg, -3},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(pack.AddPictureFromMemToDatabaseFile(path, c.name, c.type, static_cast<uint32_t>(c.bytes->size()),
                                                          c.bytes->data(), c.id))
            << c.what;
        EXPECT_EQ(ReadFileBytes(path), before) << c.what;
        EXPECT_EQ(pack.GetPictureCount(), 1) << c.what;
    }
    // Adding needs an existing file and must not create one.
    EXPECT_FALSE(pack.AddPictureFromMemToDatabaseFile(path + ".missing", nullptr, PT_JPEG,
                                                      static_cast<uint32_t>(jpeg.size()), jpeg.data(), 0));
    EXPECT_FALSE(std::filesystem::exists(path + ".missing"));
}

TEST(PictureAdd, AFullFileGivesUpNoPictureForBytesThatCannotBeWritten)
{
    CPictureMgr pack;
    std::string path = MakeEmptyPack(pack, "fullwritefail");
    std::vector<uint8_t> jpeg = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    for (int id = 1; id <= kPackSlots; ++id)
        ASSERT_TRUE(AddBytes(pack, path, PT_JPEG, jpeg, id));
    // Slot 0 holds id 1, as the ids were added in order from 1.
    pack.GetSlot(0)->m_nUseCount = 3;  // the one that would make room
    const std::vector<uint8_t> before = ReadFileBytes(path);
    // The disk is full: the file cannot grow by a single byte.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that the code can handle.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. Bytes
    // within the present size can still be overwritten; growth cannot happen.
    full.rlim_cur = before.size();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    const bool added = AddBytes(pack, path, PT_JPEG, jpeg, 99);
    // The limit holds for the whole process, so it is lifted before any check can write output or
    // leave the test.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(added);
    EXPECT_EQ(pack.GetPictureCount(), kPackSlots);
    EXPECT_NE(pack.FindPicture(1), nullptr) << "the most-used picture stays";
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_TRUE(AddBytes(pack, path, PT_JPEG, jpeg, 99)) << "with room on the disk it takes the most-used one's slot";
    EXPECT_EQ(pack.FindPicture(1), nullptr);
}

TEST(PictureAdd, BytesLargerThanTheirRecordAreRefusedFromTheHeader)
{
    CPictureMgr pack;
    std::string path = MakeEmptyPack(pack, "liar");
    std::vector<uint8_t> large = EncodeTestPhoto(640, 480, CXIMAGE_FORMAT_PNG);
    ASSERT_TRUE(AddBytes(pack, path, PT_PNG, large, 0));
    // Only the record in memory is changed; the stored PNG still says 640 by 480 in its own
    // header.
    pack.GetSlot(0)->m_nWidth = 320;  // the record claims the puzzle size
    pack.GetSlot(0)->m_nHeight = 240;

    CxImage image;
    // Passes 0 by 0 and then 320 by 240 as the size, and both must be refused.
    for (long width : {0L, 320L}) {
        EXPECT_FALSE(pack.LoadImage(pack.GetSlot(0), image, width, width ? 240 : 0)) << width;
        EXPECT_EQ(image.GetLastError(), "image too large") << "refused before a pixel is decoded";
    }
    EXPECT_EQ(pack.GetThumbnail(), nullptr);
    // The same image object then decodes the full 640 by 480 picture, so the limit set for the
    // refused load must be gone.
    EXPECT_TRUE(image.Decode(large.data(), static_cast<DWORD>(large.size()), CXIMAGE_FORMAT_PNG))
        << "the cap does not stay with the caller's image";
}

TEST(PictureAdd, ThumbnailOfTheFirstPicture)
{
    CPictureMgr pack;
    std::string path = MakeEmptyPack(pack, "thumb");
    EXPECT_EQ(pack.GetThumbnail(), nullptr) << "no picture yet";
    std::vector<uint8_t> jpeg = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    ASSERT_TRUE(AddBytes(pack, path, PT_JPEG, jpeg, 0));
    const CxImage* thumbnail = pack.GetThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    // 320 by 240 shrinks to a quarter of each side, 80 by 60.
    EXPECT_EQ(thumbnail->GetWidth(), 80u);
    EXPECT_EQ(thumbnail->GetHeight(), 60u);
    // The same pointer shows that the thumbnail is kept and not built again.
    EXPECT_EQ(pack.GetThumbnail(), thumbnail) << "made once";
    EXPECT_FALSE(pack.GetSlot(0)->HasData()) << "the picture's bytes are not kept";
    // The kept thumbnail is dropped first, so the last call has to look for a picture again and
    // finds none.
    pack.ReleaseThumbnail();
    pack.DeletePicture(0);
    EXPECT_EQ(pack.GetThumbnail(), nullptr);
}
