// The picture file: reading, writing, compacting, and refusing damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "PictureFixtures.h"
#include "game/pictures/PictureMgr.h"
#include "libs/core/DataDir.h"

using namespace PictureFile;

namespace {
// Writes the lowest byte first whatever the byte order of the machine: 0x0102 with width 2 becomes
// 02 01. The range is checked before anything is written.
void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, size_t width)
{
    ASSERT_LE(at + width, bytes.size());
    for (size_t i = 0; i < width; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) { PutLittleEndian(bytes, at, value, 4); }
void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) { PutLittleEndian(bytes, at, value, 2); }
// Records of a fixed size follow the header directly, so a slot's fields are found by adding the
// field's offset to this.
size_t RecordAt(int slot) { return kHeaderSize + slot * kRecordSize; }

// Ids start at 1 while slots start at 0. Use counts run 0 to 4 and start over, so slot 7 gets 2.
std::vector<FixturePicture> Numbered(int count)
{
    std::vector<FixturePicture> pictures;
    for (int i = 0; i < count; ++i)
        pictures.push_back({i + 1, 320, 240, static_cast<uint32_t>(i % 5)});
    return pictures;
}

// Reads a slot's bytes from the file the manager points to, so it tests the offset in the table as
// well as the data. An empty slot or a failed read gives an empty vector, which equals no fixture.
std::vector<uint8_t> BytesOf(CPictureMgr& file, int slot)
{
    CPicture* picture = file.GetSlot(slot);
    if (!picture || !picture->LoadDataFromFile(file.GetPath()))
        return {};
    // The copy has to be taken before FreeData lets go of the slot's own buffer.
    std::vector<uint8_t> bytes = picture->GetData();
    picture->FreeData();
    return bytes;
}

// Stands in for the step that puts the new file in place of the old one, and reports failure
// without touching either.
bool FailingReplace(const std::string&, const std::string&) { return false; }
}  // namespace

TEST(PictureFile, FullPackAndFullDatabaseReadBackWhole)
{
    std::string folder = FreshFolder("full");
    for (bool bPack : {true, false}) {
        std::string path = folder + (bPack ? "full.tlp" : "full.dat");
        WriteFixtureFile(path, bPack, Numbered(SlotCount(bPack)), bPack ? "Holiday" : "");
        CPictureMgr file;
        ASSERT_TRUE(file.InitFromFile(path));
        EXPECT_EQ(file.GetPictureCount(), SlotCount(bPack));
        EXPECT_EQ(file.IsPack(), bPack);
        EXPECT_EQ(file.GetPackName(), bPack ? "Holiday" : "");
        EXPECT_EQ(file.GetSlot(7)->m_nUseCount, 2u);
        // The last slot is the one that shows a slot count or table end that is off by one. Bytes
        // are numbered from 0, so slot n holds fixture n.
        EXPECT_EQ(BytesOf(file, SlotCount(bPack) - 1), FixtureBytes(SlotCount(bPack) - 1));
        EXPECT_EQ(file.GetNextId(), SlotCount(bPack) + 1);
    }
}

TEST(PictureFile, EmptyRecordsBetweenPicturesAreReadIntoConsecutiveSlots)
{
    std::string path = FreshFolder("gaps") + "gaps.tlp";
    WriteFixtureFile(path, true, Numbered(5));
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Move picture 3 (slot 2) to slot 20, leaving an empty record behind.
    std::memcpy(&bytes[RecordAt(20)], &bytes[RecordAt(2)], kRecordSize);
    // The record is cleared only after its copy is made. Id 0 is allowed for a picture, so the
    // cleared record gets kNoId instead.
    std::memset(&bytes[RecordAt(2)], 0, kRecordSize);
    Put16(bytes, RecordAt(2), kNoId);
    WriteFileBytes(path, bytes);

    CPictureMgr file;
    ASSERT_TRUE(file.InitFromFile(path));
    ASSERT_EQ(file.GetPictureCount(), 5);
    int ids[5];
    for (int i = 0; i < 5; ++i)
        ids[i] = file.GetSlot(i)->m_nId;
    // Slots follow the order of the records in the table, not the ids. The moved picture 3
    // therefore comes last, in slot 4, and still finds its own bytes.
    EXPECT_EQ(std::vector<int>(ids, ids + 5), (std::vector<int>{1, 2, 4, 5, 3}));
    EXPECT_EQ(BytesOf(file, 4), FixtureBytes(2));
}

TEST(PictureFile, DamagedHeadersAreRefusedAndTheFileIsNotTouched)
{
    std::string folder = FreshFolder("headers");
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {
        {"header size", 0, 231}, {"format number", 4, 1209}, {"picture count 0", 8, 0},
    };
    for (const Case& c : cases) {
        std::string path = folder + "bad.tlp";
        // The good file is written anew for each case, so only the one field named in the case is
        // wrong.
        WriteFixtureFile(path, true, Numbered(3));
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        Put32(bytes, c.at, c.value);
        WriteFileBytes(path, bytes);
        CPictureMgr file;
        EXPECT_FALSE(file.InitFromFile(path)) << c.what;
        // A refused file must leave no pictures in the manager, not even those whose own records
        // are good.
        EXPECT_EQ(file.GetPictureCount(), 0) << c.what;
        EXPECT_EQ(ReadFileBytes(path), bytes) << c.what;
    }
    // A file that ends inside its header or its table.
    std::string path = folder + "short.tlp";
    WriteFixtureFile(path, true, Numbered(3));
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // An empty file, one cut inside the header, and one that lacks just the last byte of the
    // table.
    for (size_t size : {size_t(0), size_t(100), size_t(TableEnd(true) - 1)}) {
        WriteFileBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + size));
        CPictureMgr file;
        EXPECT_FALSE(file.InitFromFile(path)) << size;
    }
    CPictureMgr missing;
    EXPECT_FALSE(missing.InitFromFile(folder + "no such file.tlp"));
}

TEST(PictureFile, DamagedRecordsAreSkipped)
{
    std::string path = FreshFolder("records") + "records.tlp";
    struct Case {
        const char* what;
        size_t field;  // offset inside the record
        int width;     // 2 or 4 bytes
        uint32_t value;
        bool kept;
    } cases[] = {
        {"type GIF", 4, 2, 2, false},
        {"type PNG", 4, 2, PT_PNG, true},
        {"type JPEG 2000", 4, 2, PT_JPEG2000, true},
        {"size past the end of the file", 8, 4, 5000, false},
        {"size of one million bytes", 8, 4, 1000000, false},
        {"offset inside the table", 12, 4, 200, false},
        {"offset past the end of the file", 12, 4, 0x7FFFFFFF, false},
        {"offset 0", 12, 4, 0, false},
        {"width 801", 16, 2, 801, false},
        {"height 0", 18, 2, 0, false},
        {"id 0xFFFF", 0, 2, 0xFFFF, false},
        {"id 0", 0, 2, 0, true},
        {"id 65534", 0, 2, 65534, true},
    };
    // The damage goes into the middle one of three records. A bad record costs only itself: the
    // count drops to 2 and the picture before it stays in slot 0.
    for (const Case& c : cases) {
        WriteFixtureFile(path, true, Numbered(3));
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        // The write must be as wide as the field. Writing 801 as four bytes at the width field,
        // offset 16, would also clear the height at 18 and test two faults at once.
        if (c.width == 2)
            Put16(bytes, RecordAt(1) + c.field, static_cast<uint16_t>(c.value));
        else
            Put32(bytes, RecordAt(1) + c.field, c.value);
        WriteFileBytes(path, bytes);
        CPictureMgr file;
        ASSERT_TRUE(file.InitFromFile(path)) << c.what;
        EXPECT_EQ(file.GetPictureCount(), c.kept ? 3 : 2) << c.what;
        EXPECT_EQ(file.GetSlot(0)->m_nId, 1) << c.what;
    }
}

TEST(PictureFile, PathIsWhereTheFileWasReadAndHeaderTextsAreTerminated)
{
    std::string folder = FreshFolder("names");
    std::string path = folder + "renamed by the player.tlp";
    WriteFixtureFile(path, true, Numbered(2));
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // The 15 characters copied next do not include a NUL, so the cleared field has to supply it.
    std::memset(&bytes[20], 0, kTextFieldSize);
    std::memcpy(&bytes[20], "../Tavelore.dat", 15);
    std::memset(&bytes[84], 'A', kTextFieldSize);   // no NUL in the pack name
    std::memset(&bytes[148], 'B', kTextFieldSize);  // nor in the unique name
    WriteFileBytes(path, bytes);

    CPictureMgr file;
    ASSERT_TRUE(file.InitFromFile(path));
    // The path is the one the file was opened with. The name stored in the header, which here
    // points to another folder, is not followed.
    EXPECT_EQ(file.GetPath(), path);
    // A text field has 64 bytes, and the last is given up for the terminator, so 63 characters
    // remain and reading does not run into the next field.
    EXPECT_EQ(file.GetPackName(), std::string(63, 'A'));
    EXPECT_EQ(file.GetUniqueName(), std::string(63, 'B'));
    // Writing the table back stores the file's real name and keeps the pictures.
    ASSERT_TRUE(file.WriteDatabaseFile(file.GetPath(), false));
    std::vector<uint8_t> written = ReadFileBytes(path);
    EXPECT_STREQ(reinterpret_cast<const char*>(&written[20]), "renamed by the player.tlp");
    // Called with false, WriteDatabaseFile replaces the table in place and keeps the picture bytes
    // behind it, so the size does not change.
    EXPECT_EQ(written.size(), bytes.size());
    EXPECT_FALSE(std::filesystem::exists(folder + "../Tavelore.dat"));
    CPictureMgr again;
    ASSERT_TRUE(again.InitFromFile(path));
    EXPECT_EQ(BytesOf(again, 1), FixtureBytes(1));
}

TEST(PictureFile, OneSizeLimitForASlot)
{
    CPicture slot;
    // The limit itself is still allowed. One byte more is refused, and so is a size of 0.
    EXPECT_TRUE(slot.Set(1, 320, 240, PT_JPEG, kMaxPictureBytes, 1096, 0));
    EXPECT_TRUE(slot.IsValid());
    EXPECT_FALSE(slot.Set(1, 320, 240, PT_JPEG, kMaxPictureBytes + 1, 1096, 0));
    EXPECT_FALSE(slot.Set(1, 320, 240, PT_JPEG, 0, 1096, 0));

    CPictureMgr file;
    file.Create(true, "limits");
    ASSERT_NE(file.AddPicture(1, 320, 240, PT_JPEG, kMaxPictureBytes, 1096, 0), nullptr);
    EXPECT_EQ(file.GetPictureCount(), 1);
    EXPECT_EQ(file.FindFreeSlot(), 1) << "a slot of 999,999 bytes is not free";
}

TEST(PictureFile, NextIdAndDeletingMovesTheCurrentSlot)
{
    CPictureMgr file;
    file.Create(true, "ids");
    // An empty file starts at 1, although 0 is accepted as an id when it is given.
    EXPECT_EQ(file.GetNextId(), 1);
    for (int id : {0, 104, 7})
        ASSERT_NE(file.AddPicture(id, 320, 240, PT_JPEG, 10, 1096, 0), nullptr);
    // The next id follows the highest one in use, 104, and does not fill the gaps below it.
    EXPECT_EQ(file.GetNextId(), 105);
    EXPECT_EQ(file.FindPicture(0), file.GetSlot(0));
    // After the last id the lowest free one follows, never the empty mark or 0.
    ASSERT_NE(file.AddPicture(PictureFile::kMaxId, 320, 240, PT_JPEG, 10, 1096, 0), nullptr);
    // With the highest id taken, the search starts again at 1. Ids 0, 7 and 104 are in use, so 1
    // is free, and once that is added the answer is 2.
    EXPECT_EQ(file.GetNextId(), 1);
    ASSERT_NE(file.AddPicture(1, 320, 240, PT_JPEG, 10, 1096, 0), nullptr);
    EXPECT_EQ(file.GetNextId(), 2);
    // This removes the two pictures added last and leaves slots 0 to 2 for the checks on the
    // current slot.
    ASSERT_TRUE(file.DeletePicture(4));
    ASSERT_TRUE(file.DeletePicture(3));

    file.SetCurrent(2);
    ASSERT_TRUE(file.DeletePicture(2));
    // Deleting the current slot moves the current one to the nearest valid slot below.
    EXPECT_EQ(file.GetCurrent(), 1);
    ASSERT_TRUE(file.DeletePicture(0));
    EXPECT_EQ(file.GetCurrent(), 1) << "nothing valid below, so the first valid slot";
    ASSERT_TRUE(file.DeletePicture(1));
    // With no picture left there is no current slot, which is shown as -1.
    EXPECT_EQ(file.GetCurrent(), -1);
    EXPECT_FALSE(file.DeletePicture(36)) << "not a slot of a pack";
}

TEST(PictureFile, CompactingDropsTheDeletedBytesAndKeepsTheRest)
{
    std::string path = FreshFolder("compact") + "compact.tlp";
    WriteFixtureFile(path, true, Numbered(4));
    size_t before = ReadFileBytes(path).size();
    CPictureMgr file;
    ASSERT_TRUE(file.InitFromFile(path));
    ASSERT_TRUE(file.DeletePicture(1));
    ASSERT_TRUE(file.CompactFile());
    // The table keeps its full size whatever the number of pictures, so the file shrinks by
    // exactly the deleted picture's bytes.
    EXPECT_EQ(ReadFileBytes(path).size(), before - FixtureBytes(1).size());

    CPictureMgr again;
    ASSERT_TRUE(again.InitFromFile(path));
    ASSERT_EQ(again.GetPictureCount(), 3);
    EXPECT_EQ(BytesOf(again, 0), FixtureBytes(0));
    // Reading the file again closes the empty slot, so fixture 2 is in slot 1 here. The manager
    // that did the compacting keeps its slots, and there it is still in slot 2.
    EXPECT_EQ(BytesOf(again, 1), FixtureBytes(2));
    EXPECT_EQ(BytesOf(again, 2), FixtureBytes(3));
    EXPECT_EQ(BytesOf(file, 2), FixtureBytes(2)) << "the manager's own table follows the new offsets";
}

TEST(PictureFile, CompactingWithAFailedRenameLeavesTheFileAsItWas)
{
    std::string folder = FreshFolder("compactfail");
    std::string path = folder + "pack.tlp";
    WriteFixtureFile(path, true, Numbered(4));
    // Taken before the deletion, which changes only the table in memory. The file has to match
    // this after the failed compacting.
    std::vector<uint8_t> original = ReadFileBytes(path);
    CPictureMgr file;
    ASSERT_TRUE(file.InitFromFile(path));
    ASSERT_TRUE(file.DeletePicture(0));

    // The replacer stays set for later calls, so it must be put back before the retry below and
    // before other tests. The check between is an EXPECT, which does not leave the test early and
    // skip that.
    SetPictureFileReplacerForTests(FailingReplace);
    EXPECT_FALSE(file.CompactFile());
    SetPictureFileReplacerForTests(nullptr);

    EXPECT_EQ(ReadFileBytes(path), original);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left behind";
    EXPECT_EQ(BytesOf(file, 3), FixtureBytes(3)) << "the table still points at the old file";
    // The failure must not use up the deletion: with the normal replacer back, the same manager
    // can compact the file.
    EXPECT_TRUE(file.CompactFile());
}

TEST(PictureFile, ReceivedPackIsStoredAsANewFile)
{
    std::string folder = FreshFolder("received");
    std::string sent = folder + "sent.tlp";
    WriteFixtureFile(sent, true, Numbered(3), "Shared");
    std::vector<uint8_t> bytes = ReadFileBytes(sent);

    CPictureMgr pack;
    // The buffer is stored under a path the manager picks itself, and pictures are then read from
    // that file, not from the buffer.
    ASSERT_TRUE(pack.InitFromMem(bytes.data(), bytes.size()));
    EXPECT_EQ(pack.GetPictureCount(), 3);
    EXPECT_NE(pack.GetPath(), sent);
    EXPECT_EQ(std::filesystem::path(pack.GetPath()).extension(), ".tlp");
    EXPECT_EQ(ReadFileBytes(pack.GetPath()), bytes);
    EXPECT_EQ(BytesOf(pack, 2), FixtureBytes(2));
    // The manager chose this path, so the test removes the file itself.
    std::filesystem::remove(pack.GetPath());
}

TEST(PictureFile, ReceivedBufferWithoutPackFlagOrGoodRecordWritesNothing)
{
    std::string folder = FreshFolder("refused");
    std::string sent = folder + "sent.tlp";
    WriteFixtureFile(sent, true, Numbered(2));
    std::vector<uint8_t> good = ReadFileBytes(sent);
    std::filesystem::remove(sent);

    std::vector<uint8_t> notPack = good;
    // Clears the flag at offset 16 that marks a pack. Everything else stays good, so the flag
    // alone is the reason for refusal.
    Put32(notPack, 16, 0);
    std::vector<uint8_t> noGoodRecord = good;
    for (int slot : {0, 1})
        Put32(noGoodRecord, RecordAt(slot) + 12, 0x7FFFFFFF);
    std::vector<uint8_t> shortTable(good.begin(), good.begin() + TableEnd(true) - 1);
    auto filesInDataFolder = [] {
        return std::distance(std::filesystem::directory_iterator(GetDataDir()), std::filesystem::directory_iterator());
    };
    for (const auto* buffer : {&notPack, &noGoodRecord, &shortTable}) {
        // The entries are counted before and after each buffer, so a file written and then left
        // behind on refusal would show.
        auto before = filesInDataFolder();
        CPictureMgr pack;
        EXPECT_FALSE(pack.InitFromMem(buffer->data(), buffer->size()));
        EXPECT_EQ(filesInDataFolder(), before);
    }
}
