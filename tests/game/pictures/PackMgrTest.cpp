// Picture packs: created, listed, extended, received, removed, refused when
// damaged, and the random round across the switched-on packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <strings.h>

#include "PictureFixtures.h"
#include "game/pictures/PackMgr.h"
#include "libs/core/DataDir.h"
#include "libs/core/Random.h"

using namespace PictureFile;

namespace {
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    ASSERT_LE(at + 4, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Removes the packs that earlier tests left in the data folder.
void RemovePackFiles()
{
    for (const auto& entry : std::filesystem::directory_iterator(GetDataDir()))
        if (strcasecmp(entry.path().extension().c_str(), ".tlp") == 0 && entry.is_regular_file())
            std::filesystem::remove(entry.path());
}
}  // namespace

TEST(PackMgr, PackIsCreatedListedExtendedAndDeleted)
{
    RemovePackFiles();
    std::string photos = FreshFolder("photos");
    WriteTestPhoto(photos + "beach.jpg", 1024, 768, CXIMAGE_FORMAT_JPG);
    WriteTestPhoto(photos + "tower.png", 300, 900, CXIMAGE_FORMAT_PNG);

    CPackMgr packs;
    packs.Init();
    CPictureMgr* pack = packs.CreatePack("Summer", photos + "beach.jpg");
    ASSERT_NE(pack, nullptr);
    std::string path = pack->GetPath();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(GetDataDir()).parent_path());
    ASSERT_TRUE(packs.AddPicture(pack, photos + "tower.png"));
    EXPECT_FALSE(packs.AddPicture(pack, photos + "missing.jpg"));
    EXPECT_EQ(pack->GetPictureCount(), 2);
    EXPECT_EQ(packs.CreatePack("Nothing", photos + "missing.jpg"), nullptr);
    EXPECT_EQ(packs.GetPackCount(), 1);
    packs.Term();

    // After a restart the pack is listed again with both photos, each 320 by 240.
    packs.Init();
    EXPECT_EQ(packs.AddPacksFromFolder(GetDataDir()), 1);
    ASSERT_EQ(packs.GetPackCount(), 1);
    pack = packs.GetPack(0);
    EXPECT_EQ(pack->GetPackName(), "Summer");
    ASSERT_EQ(pack->GetPictureCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CPicture* picture = pack->GetSlot(i);
        EXPECT_EQ(picture->m_nType, PT_JPEG);
        ASSERT_TRUE(picture->LoadDataFromFile(pack->GetPath()));
        CxImage decoded(picture->GetData().data(), picture->m_nSize, CXIMAGE_FORMAT_JPG);
        EXPECT_EQ(decoded.GetWidth(), 320u);
        EXPECT_EQ(decoded.GetHeight(), 240u);
    }
    ASSERT_NE(pack->GetThumbnail(), nullptr);

    ASSERT_TRUE(packs.RemovePack(0));
    EXPECT_EQ(packs.GetPackCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    packs.Term();
}

TEST(PackMgr, DamagedPackFilesAreRefusedAndLeftAlone)
{
    RemovePackFiles();
    std::string good = DataPath("good.tlp");
    WriteFixtureFile(good, true, {{1}, {2}}, "Good");
    std::string damaged = DataPath("damaged.TLP");
    WriteFixtureFile(damaged, true, {{1}});
    std::vector<uint8_t> damagedBytes = ReadFileBytes(damaged);
    Put32(damagedBytes, 4, 999);
    WriteFileBytes(damaged, damagedBytes);
    std::string database = DataPath("database.tlp");  // a picture database, not a pack
    WriteFixtureFile(database, false, {{1}});
    std::vector<uint8_t> databaseBytes = ReadFileBytes(database);
    std::filesystem::create_directories(DataPath("folder.tlp"));

    CPackMgr packs;
    packs.Init();
    EXPECT_EQ(packs.AddPacksFromFolder(GetDataDir()), 1);
    ASSERT_EQ(packs.GetPackCount(), 1);
    EXPECT_EQ(packs.GetPack(0)->GetPath(), good);
    packs.Term();
    EXPECT_EQ(ReadFileBytes(damaged), damagedBytes);
    EXPECT_EQ(ReadFileBytes(database), databaseBytes);
    CPictureMgr reread;
    ASSERT_TRUE(reread.InitFromFile(good));
    EXPECT_EQ(reread.GetPictureCount(), 2);
    std::filesystem::remove(DataPath("folder.tlp"));
    RemovePackFiles();
}

TEST(PackMgr, ReceivedPackNeedsItsSizeField)
{
    RemovePackFiles();
    std::string sent = FreshFolder("sent") + "sent.tlp";
    WriteFixtureFile(sent, true, {{1, 320, 240, 6}}, "From a friend");
    std::vector<uint8_t> bytes = ReadFileBytes(sent);
    CPackMgr packs;
    packs.Init();
    EXPECT_EQ(packs.AddPackFromMem(bytes.data(), bytes.size(), nullptr), nullptr) << "size field 0";
    Put32(bytes, 212, static_cast<uint32_t>(bytes.size()));
    std::string name;
    CPictureMgr* pack = packs.AddPackFromMem(bytes.data(), bytes.size(), &name);
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(name, "From a friend");
    EXPECT_EQ(pack->GetSlot(0)->m_nUseCount, 0u);
    EXPECT_EQ(ReadFileBytes(pack->GetPath()), bytes);
    EXPECT_EQ(packs.AddPackFromMem(bytes.data(), 100, nullptr), nullptr);
    packs.Term();
    RemovePackFiles();
}

namespace {
// A received pack of the given pictures (by their FixtureBytes numbers)
// under the unique name given, its size field set as the upload sets it.
std::vector<uint8_t> ReceivedPack(const std::string& uniqueName, const std::vector<int>& pictures)
{
    std::vector<FixturePicture> slots;
    for (int n : pictures)
        slots.push_back({n + 1, 320, 240, 9, FixtureBytes(n)});
    const std::string path = FreshFolder("received") + "sent.tlp";
    WriteFixtureFile(path, true, slots, "Holiday");
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    SHeader header;
    ReadHeader(bytes.data(), bytes.size(), header);
    header.sUniqueName = uniqueName;
    header.nTotalSize = static_cast<uint32_t>(bytes.size());
    WriteHeader(header, bytes.data());
    return bytes;
}

int CountPackFiles()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GetDataDir()))
        count += strcasecmp(entry.path().extension().c_str(), ".tlp") == 0;
    return count;
}
}  // namespace

// A pack keeps its unique name when its sender adds photos and shares it
// again: the same name with other pictures is the pack's newer version and
// takes the place of the installed one, which only the same pictures leave
// as it is.
TEST(PackMgr, AReceivedPackWithAnInstalledPacksUniqueNameReplacesItUnlessItHoldsTheSamePictures)
{
    using EReceipt = CPackMgr::EReceipt;
    struct Case {
        const char* what;
        std::vector<int> pictures;
        EReceipt receipt;
        std::vector<uint32_t> useCounts;  // by picture, as kept afterwards
    };
    const Case cases[] = {
        {"the same pictures in another order", {1, 0}, EReceipt::InstalledAlready, {5, 7}},
        {"one photo added", {0, 1, 2}, EReceipt::Updated, {5, 7, 0}},
        {"one photo removed", {1}, EReceipt::Updated, {7}},
        {"one photo changed", {0, 3}, EReceipt::Updated, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemovePackFiles();
        CPackMgr packs;
        packs.Init();
        const std::vector<uint8_t> first = ReceivedPack("{same-pack}", {0, 1});
        EReceipt receipt = EReceipt::Refused;
        CPictureMgr* installed = packs.AddPackFromMem(first.data(), first.size(), nullptr, &receipt);
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(receipt, EReceipt::Added);
        // Played with and switched off since it arrived.
        installed->GetSlot(0)->m_nUseCount = 5;
        installed->GetSlot(1)->m_nUseCount = 7;
        installed->SetEnabled(false);
        ASSERT_TRUE(installed->WriteDatabaseFile(installed->GetPath(), false));
        const std::string path = installed->GetPath();
        const std::vector<uint8_t> before = ReadFileBytes(path);

        const std::vector<uint8_t> second = ReceivedPack("{same-pack}", c.pictures);
        std::string name;
        CPictureMgr* pack = packs.AddPackFromMem(second.data(), second.size(), &name, &receipt);
        EXPECT_EQ(receipt, c.receipt);
        EXPECT_EQ(name, "Holiday");
        ASSERT_EQ(packs.GetPackCount(), 1) << "never a second copy";
        EXPECT_EQ(CountPackFiles(), 1);
        if (c.receipt == EReceipt::InstalledAlready) {
            EXPECT_EQ(pack, nullptr);
            EXPECT_EQ(ReadFileBytes(path), before);
            continue;
        }
        EXPECT_EQ(pack, packs.GetPack(0));
        // What the file holds from now on, as the next start reads it.
        CPictureMgr reread;
        ASSERT_TRUE(reread.InitFromFile(path));
        EXPECT_FALSE(reread.IsEnabled()) << "the player's switch stays";
        ASSERT_EQ(reread.GetPictureCount(), static_cast<int>(c.pictures.size()));
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            CPicture* slot = reread.GetSlot(static_cast<int>(i));
            ASSERT_TRUE(slot->LoadDataFromFile(path));
            EXPECT_EQ(slot->GetData(), FixtureBytes(c.pictures[i])) << i;
            EXPECT_EQ(slot->m_nUseCount, c.useCounts[i]) << i;
        }
        packs.Reset();
    }
    RemovePackFiles();
}

// The installed pack stays whole when its newer version cannot be stored.
TEST(PackMgr, AnUpdateThatCannotBeStoredLeavesTheInstalledPack)
{
    RemovePackFiles();
    CPackMgr packs;
    packs.Init();
    const std::vector<uint8_t> first = ReceivedPack("{kept-pack}", {0});
    ASSERT_NE(packs.AddPackFromMem(first.data(), first.size(), nullptr), nullptr);
    const std::string path = packs.GetPack(0)->GetPath();
    const std::vector<uint8_t> before = ReadFileBytes(path);
    SetPictureFileReplacerForTests([](const std::string&, const std::string&) { return false; });
    const std::vector<uint8_t> second = ReceivedPack("{kept-pack}", {0, 1});
    CPackMgr::EReceipt receipt = CPackMgr::EReceipt::Added;
    EXPECT_EQ(packs.AddPackFromMem(second.data(), second.size(), nullptr, &receipt), nullptr);
    SetPictureFileReplacerForTests(nullptr);
    EXPECT_EQ(receipt, CPackMgr::EReceipt::Refused);
    ASSERT_EQ(packs.GetPackCount(), 1);
    EXPECT_EQ(packs.GetPack(0)->GetPictureCount(), 1);
    EXPECT_EQ(ReadFileBytes(path), before);
    packs.Reset();
    RemovePackFiles();
}

TEST(PackMgr, NinetyNinePacksAtMost)
{
    RemovePackFiles();
    std::string file = FreshFolder("many") + "one.tlp";
    WriteFixtureFile(file, true, {{1}});
    std::vector<uint8_t> bytes = ReadFileBytes(file);
    Put32(bytes, 212, static_cast<uint32_t>(bytes.size()));
    CPackMgr packs;
    packs.Init();
    for (int i = 0; i < CPackMgr::kMaxPacks; ++i)
        ASSERT_NE(packs.AddPackFromFile(file), nullptr) << i;
    EXPECT_EQ(packs.AddPackFromFile(file), nullptr);
    EXPECT_EQ(packs.AddPackFromMem(bytes.data(), bytes.size(), nullptr), nullptr);
    EXPECT_EQ(packs.CreatePack("one too many", file), nullptr);
    EXPECT_EQ(packs.GetPackCount(), CPackMgr::kMaxPacks);
    packs.Reset();
}

TEST(PackMgr, RemovingMovesTheSelection)
{
    std::string file = FreshFolder("select") + "one.tlp";
    struct Case {
        int packs, selected, removed, expected;
    } cases[] = {
        {5, 3, 3, 2}, {5, 0, 0, 0}, {5, 3, 1, 2}, {5, 1, 3, 1}, {1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        WriteFixtureFile(file, true, {{1}});
        CPackMgr packs;
        packs.Init();
        for (int i = 0; i < c.packs; ++i)
            packs.AddPackFromFile(file);
        packs.SetSelection(c.selected);
        ASSERT_TRUE(packs.RemovePack(c.removed));
        EXPECT_EQ(packs.GetSelection(), c.expected) << c.selected << " " << c.removed;
        EXPECT_FALSE(packs.RemovePack(c.packs));
        packs.Reset();
    }
}

TEST(PackMgr, APackWhoseFileCannotBeDeletedStaysListed)
{
    std::string folder = FreshFolder("undeletable");
    WriteFixtureFile(folder + "stuck.tlp", true, {{1}});
    CPackMgr packs;
    packs.Init();
    ASSERT_EQ(packs.AddPacksFromFolder(folder), 1);
    // A folder with something in it cannot be deleted as a file, whoever runs the test.
    std::filesystem::remove(folder + "stuck.tlp");
    std::filesystem::create_directories(folder + "stuck.tlp/in-the-way");
    EXPECT_FALSE(packs.RemovePack(0));
    EXPECT_EQ(packs.GetPackCount(), 1);
    std::filesystem::remove_all(folder + "stuck.tlp");
    EXPECT_TRUE(packs.RemovePack(0)) << "a file already gone counts as deleted";
    EXPECT_EQ(packs.GetPackCount(), 0);
    EXPECT_EQ(packs.AddPacksFromFolder(folder + "missing/"), 0) << "a folder that cannot be read gives none";
    packs.Reset();
}

TEST(PackMgr, RandomRoundOverTheSwitchedOnPlayablePictures)
{
    std::string folder = FreshFolder("round");
    WriteFixtureFile(folder + "a.tlp", true, {{1, 320, 240, 3}, {2, 320, 240, 3}, {3, 640, 480, 1}});
    WriteFixtureFile(folder + "b.tlp", true, {{1, 320, 240, 3}, {2, 320, 240, 4}});
    WriteFixtureFile(folder + "off.tlp", true, {{1, 320, 240, 0}});
    CPackMgr packs;
    packs.Init();
    ASSERT_EQ(packs.AddPacksFromFolder(folder), 3);
    CPictureMgr* off = packs.GetPack(2);
    EXPECT_EQ(packs.GetLowestUseCount(), 0u) << "the switched-on pack of count 0";
    off->SetEnabled(false);
    EXPECT_EQ(packs.GetPictureCount(), 5);
    EXPECT_EQ(packs.GetLowestUseCount(), 1u) << "the 640 by 480 picture; not the switched-off pack's 0";

    GameSrand(7);
    packs.BeginRandomPictures();
    int picks = 0;
    while (CPicture* picture = packs.GetRandomPicture()) {
        ++picks;
        EXPECT_EQ(picture->m_nWidth, 320u);
        std::string path;
        ASSERT_TRUE(packs.GetPackFileOfPicture(picture, path));
        EXPECT_NE(path, off->GetPath());
    }
    EXPECT_EQ(picks, 5) << "a round has as many picks as there were pictures";
    EXPECT_EQ(packs.GetPack(0)->GetSlot(2)->m_nUseCount, 1u) << "never the 640 by 480 picture";
    EXPECT_EQ(off->GetSlot(0)->m_nUseCount, 0u);
    packs.Reset();
}

TEST(PackMgr, ASwitchedOffPackStaysOffWithItsUseCountsAcrossARestart)
{
    std::string folder = FreshFolder("restart");
    WriteFixtureFile(folder + "a.tlp", true, {{1, 320, 240, 2}, {2, 320, 240, 5}}, "Kept on");
    WriteFixtureFile(folder + "b.tlp", true, {{1, 320, 240, 7}}, "Switched off");
    CPackMgr packs;
    packs.Init();
    ASSERT_EQ(packs.AddPacksFromFolder(folder), 2);
    auto packNamed = [&packs](const char* name) -> CPictureMgr* {
        for (int i = 0; i < packs.GetPackCount(); ++i)
            if (packs.GetPack(i)->GetPackName() == name)
                return packs.GetPack(i);
        return nullptr;
    };
    ASSERT_NE(packNamed("Switched off"), nullptr);
    packNamed("Switched off")->SetEnabled(false);
    packNamed("Kept on")->GetSlot(0)->m_nUseCount = 3;
    packs.Term();

    packs.Init();
    ASSERT_EQ(packs.AddPacksFromFolder(folder), 2);
    CPictureMgr* on = packNamed("Kept on");
    CPictureMgr* off = packNamed("Switched off");
    ASSERT_TRUE(on && off);
    EXPECT_TRUE(on->IsEnabled());
    EXPECT_FALSE(off->IsEnabled());
    EXPECT_EQ(on->GetSlot(0)->m_nUseCount, 3u);
    EXPECT_EQ(on->GetSlot(1)->m_nUseCount, 5u);
    EXPECT_EQ(off->GetSlot(0)->m_nUseCount, 7u);
    EXPECT_EQ(packs.GetPictureCount(), 2) << "the switched-off pack's picture is not counted";
    packs.Term();
}

TEST(PackMgr, OnlyRowsOnTheScreenAreHit)
{
    std::string file = FreshFolder("rows") + "one.tlp";
    WriteFixtureFile(file, true, {{1}});
    CPackMgr packs;
    packs.Init();
    for (int i = 0; i < 8; ++i)
        packs.AddPackFromFile(file);
    packs.InitList(nullptr, 203, 325, 6);
    packs.LayOutRows();
    EXPECT_EQ(packs.HitTestList(0, 0), -1);
    EXPECT_EQ(packs.HitTestList(203, 325 - 174 + 70 * 2), 2);
    EXPECT_EQ(packs.GetSelection(), 2);
    RECT rect;
    EXPECT_FALSE(packs.GetRowRect(6, rect)) << "the seventh pack is below the list";
    packs.SetSelection(7);
    packs.ScrollToSelection();
    EXPECT_EQ(packs.GetFirstVisibleRow(), 2);
    packs.LayOutRows();
    ASSERT_TRUE(packs.GetRowRect(7, rect));
    EXPECT_EQ(packs.HitTestList(rect.left, rect.bottom), 7) << "edges count";
    packs.SetSelection(0);
    packs.ScrollToSelection();
    EXPECT_EQ(packs.GetFirstVisibleRow(), 0);
    packs.Reset();
}

TEST(PackMgr, PuzzlePicturesMustDecodeToTheirSize)
{
    std::string path = FreshFolder("claims") + "claims.tlp";
    CPictureMgr writer;
    writer.Create(true, "Claims");
    ASSERT_TRUE(writer.WriteDatabaseFile(path, true));
    std::vector<uint8_t> right = EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG);
    std::vector<uint8_t> small = EncodeTestPhoto(160, 120, CXIMAGE_FORMAT_JPG);
    for (const auto* bytes : {&right, &small})
        ASSERT_TRUE(writer.AddPictureFromMemToDatabaseFile(path, nullptr, PT_JPEG, static_cast<uint32_t>(bytes->size()),
                                                           bytes->data(), 0));
    writer.GetSlot(1)->m_nWidth = 320;  // the record claims the puzzle size
    writer.GetSlot(1)->m_nHeight = 240;
    ASSERT_TRUE(writer.WriteDatabaseFile(path, false));

    CPackMgr packs;
    packs.Init();
    CPictureMgr* pack = packs.AddPackFromFile(path);
    ASSERT_NE(pack, nullptr);
    CxImage image;
    EXPECT_TRUE(packs.LoadPlayablePicture(pack->GetSlot(0), image));
    EXPECT_EQ(image.GetWidth(), 320u);
    EXPECT_FALSE(packs.LoadPlayablePicture(pack->GetSlot(1), image));
    EXPECT_FALSE(image.IsValid());
    CPictureMgr elsewhere;
    EXPECT_FALSE(packs.LoadPlayablePicture(elsewhere.GetSlot(0), image)) << "not a pack's picture";
    packs.Reset();
}
