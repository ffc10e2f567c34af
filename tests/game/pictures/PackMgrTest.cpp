// Picture packs: created, listed, extended, received, removed, refused when
// damaged, and the random round across the switched-on packs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <strings.h>

#include "PictureFixtures.h"
#include "game/pictures/PackMgr.h"
#include "libs/core/DataDir.h"
#include "libs/core/Random.h"

using namespace PictureFile;

namespace {
// Stores value lowest byte first, whatever the machine's own byte order: 999, which is 0x3E7,
// becomes E7 03 00 00.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
    // with its bytes unchanged.
    ASSERT_LE(at + 4, bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Removes the packs that earlier tests left in the data folder.
void RemovePackFiles()
{
    // The extension is compared without regard to case because one test writes "damaged.TLP". A
    // folder with the extension is passed over, so a test that makes one has to remove it itself.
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
    // CreatePack makes the pack and puts the first photo in it, so one AddPicture later the count
    // is 2.
    CPictureMgr* pack = packs.CreatePack("Summer", photos + "beach.jpg");
    ASSERT_NE(pack, nullptr);
    // Copied while the pack exists, since the check that its file is gone comes after RemovePack,
    // when the pointer must no longer be used.
    std::string path = pack->GetPath();
    // parent_path() of a folder name that ends in a slash drops only the slash, so with such a
    // data folder both sides name the folder itself.
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(GetDataDir()).parent_path());
    ASSERT_TRUE(packs.AddPicture(pack, photos + "tower.png"));
    EXPECT_FALSE(packs.AddPicture(pack, photos + "missing.jpg"));
    EXPECT_EQ(pack->GetPictureCount(), 2);
    // Without a readable first photo there is no pack at all: the result is null and the pack
    // count stays at 1.
    EXPECT_EQ(packs.CreatePack("Nothing", photos + "missing.jpg"), nullptr);
    EXPECT_EQ(packs.GetPackCount(), 1);
    packs.Term();

    // After a restart the pack is listed again with both photos, each 320 by 240.
    packs.Init();
    // The count is 1 and not 2, so the Term and Init before it must have emptied the list. The
    // pack pointer is fetched again for the same reason.
    EXPECT_EQ(packs.AddPacksFromFolder(GetDataDir()), 1);
    ASSERT_EQ(packs.GetPackCount(), 1);
    pack = packs.GetPack(0);
    EXPECT_EQ(pack->GetPackName(), "Summer");
    ASSERT_EQ(pack->GetPictureCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CPicture* picture = pack->GetSlot(i);
        // Both photos are stored as JPEG, the PNG one too, and both come out at 320 by 240
        // although one was 1024 by 768 and the other 300 by 900.
        EXPECT_EQ(picture->m_nType, PT_JPEG);
        // The encoded bytes are loaded from the pack's file first; GetData() and m_nSize then
        // describe that encoded picture, which CxImage decodes.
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

// Puts one good pack beside three things that share its extension: a pack with a changed header, a
// picture database and a folder. Just the good one may be listed, and neither refused file may
// change by a byte.
TEST(PackMgr, DamagedPackFilesAreRefusedAndLeftAlone)
{
    RemovePackFiles();
    std::string good = DataPath("good.tlp");
    WriteFixtureFile(good, true, {{1}, {2}}, "Good");
    std::string damaged = DataPath("damaged.TLP");
    WriteFixtureFile(damaged, true, {{1}});
    std::vector<uint8_t> damagedBytes = ReadFileBytes(damaged);
    // The file is written as a proper pack first and then changed in this one place, so nothing
    // else can be the cause of its refusal.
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
    // Compared after Term(), so that anything written while shutting down would show up as well.
    // The expected bytes are those with the 999 in them.
    EXPECT_EQ(ReadFileBytes(damaged), damagedBytes);
    EXPECT_EQ(ReadFileBytes(database), databaseBytes);
    CPictureMgr reread;
    ASSERT_TRUE(reread.InitFromFile(good));
    EXPECT_EQ(reread.GetPictureCount(), 2);
    // RemovePackFiles deletes regular files only, so this folder would otherwise stay behind for
    // later tests.
    std::filesystem::remove(DataPath("folder.tlp"));
    RemovePackFiles();
}

// A pack received as bytes must state its own length at offset 212. The fixture leaves 0 there,
// which is refused; the same bytes with the true length filled in are accepted.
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
    // The fixture gives the picture a use count of 6, but a received picture starts at 0 for this
    // player. The reset shows in memory, while the stored file still equals the received bytes.
    EXPECT_EQ(pack->GetSlot(0)->m_nUseCount, 0u);
    EXPECT_EQ(ReadFileBytes(pack->GetPath()), bytes);
    // The size field now states the full length, so handing over just the first 100 bytes is a
    // cut-off pack. Offset 212 is not even within them.
    EXPECT_EQ(packs.AddPackFromMem(bytes.data(), 100, nullptr), nullptr);
    packs.Term();
    RemovePackFiles();
}

namespace {
// Photo n of a sender: a real 320 by 240 JPEG, its bytes its own.
std::vector<uint8_t> SenderPhoto(int n)
{
    // The last argument differs for each n, 4 for photo 0 and 16 for photo 3, which keeps the
    // pictures apart. The same n has to give the same bytes on each call, as the tests compare
    // stored pictures with a fresh encoding.
    return EncodeTestPhoto(320, 240, CXIMAGE_FORMAT_JPG, 4 + 4 * n);
}

// A received pack of the given photos (by their SenderPhoto numbers)
// under the unique name given, its size field set as the upload sets it.
std::vector<uint8_t> ReceivedPack(const std::string& uniqueName, const std::vector<int>& pictures)
{
    // Photo n gets the id n + 1 and a use count of 9. No test expects that 9 back, so a sender's
    // count that slipped through would be noticed.
    std::vector<FixturePicture> slots;
    for (int n : pictures)
        slots.push_back({n + 1, 320, 240, 9, SenderPhoto(n)});
    const std::string path = FreshFolder("received") + "sent.tlp";
    WriteFixtureFile(path, true, slots, "Holiday");
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // The header is read, changed in two fields and written back over the same buffer. The length
    // does not change, so bytes.size() is still the right total.
    SHeader header;
    ReadHeader(bytes.data(), bytes.size(), header);
    header.sUniqueName = uniqueName;
    header.nTotalSize = static_cast<uint32_t>(bytes.size());
    WriteHeader(header, bytes.data());
    return bytes;
}

int CountPackFiles()
{
    // Each comparison adds 1 or 0. Unlike RemovePackFiles, this counts a folder with the extension
    // too.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GetDataDir()))
        count += strcasecmp(entry.path().extension().c_str(), ".tlp") == 0;
    return count;
}

// The pictures of a pack file as the next start reads them: each one's
// bytes with its use count, in slot order.
std::vector<std::pair<std::vector<uint8_t>, uint32_t>> StoredPictures(const std::string& path)
{
    // Reads through a manager of its own, so it sees what is on the disk and not what a pack holds
    // in memory. An unreadable file gives an empty list, and a free slot or unloadable picture is
    // left out, so callers check the size before they index.
    std::vector<std::pair<std::vector<uint8_t>, uint32_t>> pictures;
    CPictureMgr reread;
    if (!reread.InitFromFile(path))
        return pictures;
    for (int i = 0; i < reread.GetSlotCount(); ++i) {
        CPicture* slot = reread.GetSlot(i);
        if (slot->IsValid() && slot->LoadDataFromFile(path))
            pictures.emplace_back(slot->GetData(), slot->m_nUseCount);
    }
    return pictures;
}
}  // namespace

// A pack keeps its unique name when its sender adds photos and shares it
// again, so a received pack with an installed pack's unique name is that
// pack again, in whatever version. It takes the installed copy's place
// only when it holds every picture of it; a picture the player holds, sent
// before or added by the player, is never lost to it.
TEST(PackMgr, AReceivedVersionOfAnInstalledPackNeverDropsAPictureThePlayerHolds)
{
    using EReceipt = CPackMgr::EReceipt;
    // Sender photos are numbered from 0, so -1 cannot be mistaken for one of them.
    constexpr int kOwn = -1;  // the photo the player added to his copy
    struct Case {
        const char* what;
        std::vector<int> installed;  // the version received first
        bool bOwnPhotoAdded;         // and then a photo of the player's own
        std::vector<int> received;
        EReceipt receipt;
        std::vector<int> held;  // what the copy holds afterwards, in slot order
    };
    // In the last row the received {0, 3} lacks photo 1, so it may not replace the copy; photo 3
    // is appended instead, which gives {0, 1, 3}. In the first row {0, 1} holds all of {0} and
    // more, so it takes the copy's place.
    const Case cases[] = {
        {"the sender's update arrives", {0}, false, {0, 1}, EReceipt::Updated, {0, 1}},
        {"the same pictures in another order", {0, 1}, false, {1, 0}, EReceipt::InstalledAlready, {0, 1}},
        {"the old ticket claimed again after the update", {0, 1}, false, {0}, EReceipt::InstalledAlready, {0, 1}},
        {"the sender's update over a copy the friend added a photo to", {0}, true, {0, 1}, EReceipt::Extended,
         {0, kOwn, 1}},
        {"the sender claims his first ticket after adding a photo", {0}, true, {0}, EReceipt::InstalledAlready,
         {0, kOwn}},
        {"one photo changed by the sender", {0, 1}, false, {0, 3}, EReceipt::Extended, {0, 1, 3}},
    };
    const std::string ownPhoto = FreshFolder("own") + "own.jpg";
    WriteTestPhoto(ownPhoto, 640, 480, CXIMAGE_FORMAT_JPG, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty data folder. This has to be done here, at the top,
        // because the cases that end in continue never reach the end of the loop body.
        RemovePackFiles();
        CPackMgr packs;
        packs.Init();
        const std::vector<uint8_t> first = ReceivedPack("{same-pack}", c.installed);
        // Preset to a value the call should not give, so that Added can only have come from the
        // call.
        EReceipt receipt = EReceipt::Refused;
        CPictureMgr* installed = packs.AddPackFromMem(first.data(), first.size(), nullptr, &receipt);
        ASSERT_NE(installed, nullptr);
        EXPECT_EQ(receipt, EReceipt::Added);
        if (c.bOwnPhotoAdded) {
            ASSERT_TRUE(packs.AddPicture(installed, ownPhoto));
        }
        // Played with and switched off since it arrived.
        for (int i = 0; i < installed->GetSlotCount(); ++i)
            installed->GetSlot(i)->m_nUseCount = installed->GetSlot(i)->IsValid() ? 5 + i : 0;
        installed->SetEnabled(false);
        // The counts and the switch are saved at once because the comparisons below read the file.
        // Slot i has the count 5 + i, so two pictures have 5 and 6, and a mix-up between them
        // would be seen.
        ASSERT_TRUE(installed->WriteDatabaseFile(installed->GetPath(), false));
        const std::string path = installed->GetPath();
        const std::vector<uint8_t> before = ReadFileBytes(path);
        const auto had = StoredPictures(path);
        ASSERT_EQ(had.size(), c.installed.size() + (c.bOwnPhotoAdded ? 1 : 0));

        const std::vector<uint8_t> second = ReceivedPack("{same-pack}", c.received);
        std::string name;
        CPictureMgr* pack = packs.AddPackFromMem(second.data(), second.size(), &name, &receipt);
        EXPECT_EQ(receipt, c.receipt);
        EXPECT_EQ(name, "Holiday");
        ASSERT_EQ(packs.GetPackCount(), 1) << "never a second copy";
        EXPECT_EQ(CountPackFiles(), 1);
        // A null result is no failure here: only the receipt tells a pack that is installed
        // already from a refused one. The name is still filled in, and the file must stay the same
        // to the byte.
        if (c.receipt == EReceipt::InstalledAlready) {
            EXPECT_EQ(pack, nullptr);
            EXPECT_EQ(ReadFileBytes(path), before);
            continue;
        }
        EXPECT_EQ(pack, packs.GetPack(0));
        EXPECT_EQ(pack->GetPictureCount(), static_cast<int>(c.held.size()));
        // The pack is closed before its file is read again, so the checks see what the next start
        // would find. The pack pointer is not used after this.
        packs.Term();

        CPictureMgr reread;
        ASSERT_TRUE(reread.InitFromFile(path));
        EXPECT_FALSE(reread.IsEnabled()) << "the player's switch stays";
        const auto held = StoredPictures(path);
        ASSERT_EQ(held.size(), c.held.size());
        for (size_t i = 0; i < held.size(); ++i) {
            SCOPED_TRACE(i);
            const int n = c.held[i];
            // A picture the player had keeps its use count; a new one starts at 0.
            const auto kept = std::find_if(had.begin(), had.end(), [&](const auto& p) { return p.first == held[i].first; });
            // The player's photo is compared with the bytes stored earlier, not with own.jpg,
            // since adding a photo encodes it anew. It was added last, so it is the last of had.
            EXPECT_EQ(held[i].first, n == kOwn ? had.back().first : SenderPhoto(n));
            // Pictures are matched by their bytes. When {0} is updated to {0, 1}, photo 0 keeps
            // its 5 and photo 1 gets 0, not the sender's 9.
            EXPECT_EQ(held[i].second, kept == had.end() ? 0u : kept->second);
        }
    }
    RemovePackFiles();
}

// New pictures for a copy with no room for them come as a second copy
// beside it, which a ticket claimed again then finds installed already.
TEST(PackMgr, NewPicturesForAFullCopyArriveBesideIt)
{
    RemovePackFiles();
    // Round brackets make a vector of SlotCount(true) elements; braces would make a single element
    // with that value.
    std::vector<int> full(SlotCount(true));
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<int>(i);
    CPackMgr packs;
    packs.Init();
    const std::vector<uint8_t> first = ReceivedPack("{full-pack}", full);
    ASSERT_NE(packs.AddPackFromMem(first.data(), first.size(), nullptr), nullptr);
    const std::string path = packs.GetPack(0)->GetPath();
    const std::vector<uint8_t> before = ReadFileBytes(path);

    // Photo 40 is new to the full copy only while a pack has at most 40 slots, as full holds the
    // numbers from 0 to one below the slot count.
    const std::vector<uint8_t> other = ReceivedPack("{full-pack}", {0, 40});
    CPackMgr::EReceipt receipt = CPackMgr::EReceipt::Refused;
    // The same bytes arrive twice. The first time there is no room for photo 40 and a second copy
    // is made; the second time that copy, which holds both 0 and 40, answers for them, and the
    // pack count stays at 2.
    for (CPackMgr::EReceipt expected : {CPackMgr::EReceipt::AddedBeside, CPackMgr::EReceipt::InstalledAlready}) {
        packs.AddPackFromMem(other.data(), other.size(), nullptr, &receipt);
        EXPECT_EQ(receipt, expected);
        ASSERT_EQ(packs.GetPackCount(), 2);
    }
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(packs.GetPack(1)->GetPictureCount(), 2);
    EXPECT_EQ(CountPackFiles(), 2);
    packs.Reset();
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
    // Makes each replacement of a picture file fail, as a full or locked disk might, while all
    // else runs as usual.
    SetPictureFileReplacerForTests([](const std::string&, const std::string&) { return false; });
    const std::vector<uint8_t> second = ReceivedPack("{kept-pack}", {0, 1});
    CPackMgr::EReceipt receipt = CPackMgr::EReceipt::Added;
    // EXPECT and not ASSERT, so that the next line still takes the hook away when this check
    // fails; left in place, it would reach into later tests.
    EXPECT_EQ(packs.AddPackFromMem(second.data(), second.size(), nullptr, &receipt), nullptr);
    SetPictureFileReplacerForTests(nullptr);
    EXPECT_EQ(receipt, CPackMgr::EReceipt::Refused);
    ASSERT_EQ(packs.GetPackCount(), 1);
    EXPECT_EQ(packs.GetPack(0)->GetPictureCount(), 1);
    EXPECT_EQ(ReadFileBytes(path), before);
    packs.Reset();
    RemovePackFiles();
}

// Fills the list to kMaxPacks and then tries each way of adding one more. AddPackFromFile lists
// the same path again on each call, so a single file is enough.
TEST(PackMgr, NinetyNinePacksAtMost)
{
    RemovePackFiles();
    std::string file = FreshFolder("many") + "one.tlp";
    WriteFixtureFile(file, true, {{1}});
    std::vector<uint8_t> bytes = ReadFileBytes(file);
    // With a right size field, the refusal from memory below can be put down to the full list and
    // not to the header.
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

// Removing the selected row 3 of 5 selects row 2, but removing a selected row 0 keeps 0. Removing
// row 1 moves a selection of 3 to 2, removing row 3 leaves a selection of 1 alone, and removing
// the last pack leaves -1.
TEST(PackMgr, RemovingMovesTheSelection)
{
    std::string file = FreshFolder("select") + "one.tlp";
    struct Case {
        int packs, selected, removed, expected;
    } cases[] = {
        {5, 3, 3, 2}, {5, 0, 0, 0}, {5, 3, 1, 2}, {5, 1, 3, 1}, {1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Written anew for each case because RemovePack deletes the file, which all the entries of
        // a case share.
        WriteFixtureFile(file, true, {{1}});
        CPackMgr packs;
        packs.Init();
        for (int i = 0; i < c.packs; ++i)
            packs.AddPackFromFile(file);
        packs.SetSelection(c.selected);
        ASSERT_TRUE(packs.RemovePack(c.removed));
        EXPECT_EQ(packs.GetSelection(), c.expected) << c.selected << " " << c.removed;
        // One pack is gone by now, so the valid rows end at c.packs - 2 and this index is out of
        // range.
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
    // The entry must outlive the failure, so that the same call on row 0 can succeed once the path
    // is clear.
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
    // The indexes rely on the folder being listed in name order: a.tlp is 0, b.tlp is 1 and
    // off.tlp is 2.
    CPictureMgr* off = packs.GetPack(2);
    EXPECT_EQ(packs.GetLowestUseCount(), 0u) << "the switched-on pack of count 0";
    off->SetEnabled(false);
    // 3 pictures in a.tlp and 2 in b.tlp. The 640 by 480 one counts here and for the lowest use
    // count, though it is never picked.
    EXPECT_EQ(packs.GetPictureCount(), 5);
    EXPECT_EQ(packs.GetLowestUseCount(), 1u) << "the 640 by 480 picture; not the switched-off pack's 0";

    // A fixed seed makes the same picks on each run.
    GameSrand(7);
    packs.BeginRandomPictures();
    int picks = 0;
    // The round ends with a null picture. Five picks from four playable pictures mean that at
    // least one comes up twice.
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
    // Finds a pack by name, so the test does not depend on the listing order. Pointers from before
    // Term() are not kept; the same lookup serves again after the restart.
    auto packNamed = [&packs](const char* name) -> CPictureMgr* {
        for (int i = 0; i < packs.GetPackCount(); ++i)
            if (packs.GetPack(i)->GetPackName() == name)
                return packs.GetPack(i);
        return nullptr;
    };
    ASSERT_NE(packNamed("Switched off"), nullptr);
    packNamed("Switched off")->SetEnabled(false);
    packNamed("Kept on")->GetSlot(0)->m_nUseCount = 3;
    // The switch and the count raised from 2 to 3 are only in memory up to here, so Term() has to
    // write them to the pack files.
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
    // Eight packs share six visible rows, so two are always out of view.
    packs.InitList(nullptr, 203, 325, 6);
    packs.LayOutRows();
    EXPECT_EQ(packs.HitTestList(0, 0), -1);
    // Row 0 is hit at y = 151 and rows are 70 apart, so y = 291 is row 2. A hit also selects the
    // row, as the next check shows.
    EXPECT_EQ(packs.HitTestList(203, 325 - 174 + 70 * 2), 2);
    EXPECT_EQ(packs.GetSelection(), 2);
    RECT rect;
    EXPECT_FALSE(packs.GetRowRect(6, rect)) << "the seventh pack is below the list";
    packs.SetSelection(7);
    packs.ScrollToSelection();
    // Scrolls just far enough to make row 7 the last of six: 7 - 6 + 1 = 2.
    EXPECT_EQ(packs.GetFirstVisibleRow(), 2);
    // The rows have to be laid out again after scrolling, before row 7 is asked for its rectangle.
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
    // The bytes in slot 1 stay 160 by 120; just the record is raised to 320 by 240 and saved, so a
    // check of the record alone would let the picture through.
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
    // The image still held the first picture, so a refused load must also empty it.
    EXPECT_FALSE(image.IsValid());
    CPictureMgr elsewhere;
    EXPECT_FALSE(packs.LoadPlayablePicture(elsewhere.GetSlot(0), image)) << "not a pack's picture";
    packs.Reset();
}
