// The archive manager over small archives made with our writer: paths,
// overlays, case, item reads, wildcards, and damaged archives refused.
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezFormat.h"
#include "libs/rez/RezMgr.h"
#include "tools/rezpack/RezWriter.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Packs small archives in memory with CRezWriter and reads them back through CRezMgr and
// CRezFileReader, so writer and reader are checked against each other. The fixture opens one main
// archive from kMainItems for the lookup, overlay and reading tests. The damage tests build a good
// archive, overwrite single 32-bit fields in a copy and expect the open to fail. The last tests
// check which names and files the writer accepts.
std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::string>>& items)
{
    CRezWriter writer("test");
    for (const auto& [path, text] : items) {
        std::string error;
        EXPECT_TRUE(writer.AddItem(path, text, &error)) << error;
    }
    return writer.Build();
}

std::string Text(CRezItem* item)
{
    if (!item || !item->GetData())
        return "<none>";
    return std::string(reinterpret_cast<const char*>(item->GetData()), item->GetSize());
}

// GAME.ZUF and GAME.ZWT share a name and differ only in type, and info holds three items in all;
// the overlay test's count of 4 depends on that.
const std::vector<std::pair<std::string, std::string>> kMainItems = {
    {"GAME/IMAGES/BUTTON.PNG", "button"},
    {"GAME/SOUNDS/CLICK.WAV", "click"},
    {"info/game.zuf", "[BUILD]\n"},
    {"info/game.zwt", "tree"},
    {"info/lang-english.zuf", "english"},
    {"TITLE/SCREENS/TITLE.JPG", "title"},
};

class RezMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Main = Archive(kMainItems);
        ASSERT_TRUE(m_Mgr.OpenFromMemory(m_Main.data(), m_Main.size()));
    }
    // Declared before m_Mgr, so the manager is destroyed first, while the bytes it was opened from
    // still exist.
    std::vector<uint8_t> m_Main;
    CRezMgr m_Mgr;
};
}  // namespace

TEST_F(RezMgrTest, PathsSeparatorsCaseAndTypes)
{
    CRezDir* images = m_Mgr.FindDir("GAME_IMAGES");
    ASSERT_NE(images, nullptr);
    // Each spelling has to reach the same CRezDir object, not just an equal one: a leading
    // separator, a doubled or trailing one, a colon, a backslash and lower case make no
    // difference.
    for (const char* path : {"GAME/IMAGES", "\\GAME\\IMAGES", "game:images", "Game//Images/"})
        EXPECT_EQ(m_Mgr.FindDir(path), images) << path;
    EXPECT_EQ(m_Mgr.FindDir("GAME_MISSING"), nullptr);
    EXPECT_EQ(m_Mgr.FindDir(""), nullptr);

    EXPECT_EQ(Text(m_Mgr.FindItem("info\\game.zuf")), "[BUILD]\n");
    EXPECT_EQ(Text(m_Mgr.FindItem("INFO/GAME.ZWT")), "tree") << "another extension, another item";
    EXPECT_EQ(Text(m_Mgr.FindItem("Title_Screens_Title.jpg")), "title");
    EXPECT_EQ(Text(m_Mgr.FindItem("/GAME/SOUNDS/CLICK.WAV")), "click");
    // The type is passed separately here, so the path carries no extension.
    EXPECT_EQ(Text(m_Mgr.FindItemByType("GAME_IMAGES_BUTTON", REZ_TYPE_PNG)), "button");
    EXPECT_EQ(m_Mgr.FindItem("info/game.png"), nullptr);
    EXPECT_EQ(m_Mgr.FindItem("info/game"), nullptr) << "no extension is type 0";
    // A path of 1100 characters has to end as an ordinary miss.
    EXPECT_EQ(m_Mgr.FindItem(std::string(1100, 'A').c_str()), nullptr);
    EXPECT_EQ(m_Mgr.GetHeader().m_sTitle, "test");

    CRezItem* zuf = m_Mgr.FindItem("info/game.zuf");
    ASSERT_NE(zuf, nullptr);
    // The item was added as info/game.zuf: the stored name is in upper case and without its
    // extension, which lives on as the type.
    EXPECT_EQ(zuf->GetName(), "GAME");
    EXPECT_EQ(zuf->GetType(), REZ_TYPE_ZUF);
    EXPECT_EQ(zuf->GetDir(), m_Mgr.FindDir("INFO"));
}

TEST_F(RezMgrTest, TypeCodesRoundTrip)
{
    // The letters are packed with the first one highest: P is 0x50, N is 0x4E and G is 0x47, which
    // gives 0x504E47. Lower case gives the same code, and four letters fill all 32 bits.
    EXPECT_EQ(CRezMgr::TypeFromExt("PNG"), 0x504E47u);
    EXPECT_EQ(CRezMgr::TypeFromExt("png"), 0x504E47u);
    EXPECT_EQ(CRezMgr::TypeFromExt(""), 0u);
    EXPECT_EQ(CRezMgr::TypeFromExt("ABCD"), 0x41424344u);
    // Room for the four letters a type can hold and the closing NUL.
    char ext[5];
    CRezMgr::ExtFromType(REZ_TYPE_ZUF, ext);
    EXPECT_STREQ(ext, "ZUF");
    CRezMgr::ExtFromType(0x41424344u, ext);
    EXPECT_STREQ(ext, "ABCD");
}

TEST_F(RezMgrTest, ItemReadsKeepTheirCopyAndClipAtTheEnd)
{
    CRezItem* item = m_Mgr.FindItem("GAME/SOUNDS/CLICK.WAV");
    ASSERT_NE(item, nullptr);
    char buffer[16] = {};
    // Three bytes from offset 1 of "click" are "lic". The read also moves the item's position to
    // 4, so the next call, which names no offset, gets only the "k", and the one after it gets
    // nothing.
    EXPECT_EQ(item->Read(buffer, 3, 1), 3u);
    EXPECT_EQ(std::string(buffer, 3), "lic");
    EXPECT_EQ(item->Read(buffer, 10), 1u) << "clipped at the end";
    EXPECT_EQ(item->Read(buffer, 10), 0u);
    // An offset beyond the five bytes reads nothing and is no error.
    EXPECT_EQ(item->Read(buffer, 10, 100), 0u);
    const uint8_t* data = item->GetData();
    EXPECT_EQ(item->GetData(), data) << "the same copy until FreeData";
    EXPECT_EQ(item->Read(buffer, 2, 0), 2u);
    EXPECT_EQ(std::string(buffer, 2), "cl");
    EXPECT_TRUE(item->FreeData());
}

TEST_F(RezMgrTest, OverlaysReplaceAndExtend)
{
    std::vector<uint8_t> overlay = Archive({{"info/GAME.ZUF", "overlay"},
                                            {"info/new.zuf", "new"},
                                            {"EXTRA/THING.PNG", "thing"}});
    std::vector<uint8_t> kept = Archive({{"info/game.zuf", "ignored"}});
    // Succeeds although its only item is already there: without replace, an overlay can only add.
    EXPECT_TRUE(m_Mgr.AddOverlayFromMemory(kept.data(), kept.size(), false));
    EXPECT_EQ(Text(m_Mgr.FindItem("info/game.zuf")), "[BUILD]\n") << "without replace the main item stays";

    // With replace on, GAME.ZUF gives way to the overlay's item, while names the main archive
    // lacks are added, along with their folders.
    EXPECT_TRUE(m_Mgr.AddOverlayFromMemory(overlay.data(), overlay.size(), true));
    EXPECT_EQ(Text(m_Mgr.FindItem("info/game.zuf")), "overlay");
    EXPECT_EQ(Text(m_Mgr.FindItem("info/new.zuf")), "new");
    EXPECT_EQ(Text(m_Mgr.FindItem("info/lang-english.zuf")), "english") << "other main items stay";
    EXPECT_EQ(Text(m_Mgr.FindItem("EXTRA/THING.PNG")), "thing") << "a folder the main archive lacks";
    EXPECT_EQ(Text(m_Mgr.FindItem("GAME/IMAGES/BUTTON.PNG")), "button");

    int count = 0;
    CRezDir* info = m_Mgr.FindDir("info");
    // Items are grouped by type inside a folder, so a full walk needs both loops. A replaced item
    // that stayed in its group would make the count 5.
    for (CRezTypeGroup* group = info->GetFirstTypeGroup(); group; group = info->GetNextTypeGroup(group))
        for (CRezItem* item = group->GetFirstItem(); item; item = group->GetNextItem(item))
            ++count;
    EXPECT_EQ(count, 4) << "GAME.ZUF once, GAME.ZWT, LANG-ENGLISH, NEW";
}

TEST_F(RezMgrTest, ReaderReadsByNameAndPattern)
{
    CRezFileReader reader(&m_Mgr);
    std::vector<uint8_t> data;
    // The size works both ways: a negative value going in asks for the whole item, and the number
    // of bytes read comes out, here 8 for "[BUILD]" and its newline.
    int64_t size = -1;
    std::string found;
    ASSERT_TRUE(reader.ReadFile("info\\game.zuf", &data, &size, &found));
    EXPECT_EQ(std::string(data.begin(), data.end()), "[BUILD]\n");
    EXPECT_EQ(size, 8);
    EXPECT_EQ(found, "info\\game.zuf");

    // A size of zero or more going in is a limit, so only the first 3 of the 7 bytes arrive.
    size = 3;
    ASSERT_TRUE(reader.ReadFile("info/lang-english.zuf", &data, &size));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::string(data.begin(), data.end()), "eng");

    size = -1;
    EXPECT_TRUE(reader.ReadFile("info/game.zwt", nullptr, &size));
    EXPECT_EQ(size, 4) << "no data asked for: the item's size";

    // The found name joins the folder as the caller wrote it with the item's stored upper-case
    // name and extension, hence "info/" in lower case before LANG-ENGLISH.ZUF.
    ASSERT_TRUE(reader.ReadFile("info/lang-*.zuf", &data, nullptr, &found));
    EXPECT_EQ(found, "info/LANG-ENGLISH.ZUF");
    EXPECT_EQ(std::string(data.begin(), data.end()), "english");
    EXPECT_TRUE(reader.ReadFile("GAME_SOUNDS/C?ICK.*", &data, nullptr, &found));
    EXPECT_EQ(found, "GAME_SOUNDS/CLICK.WAV");

    EXPECT_FALSE(reader.ReadFile("*.zuf", &data)) << "a pattern must name its folder";
    EXPECT_FALSE(reader.ReadFile("info/", &data));
    EXPECT_FALSE(reader.ReadFile("info/*.png", &data));
    EXPECT_FALSE(reader.ReadFile("missing/*.zuf", &data));
    EXPECT_FALSE(reader.ReadFile(nullptr, &data));
}

TEST(RezReader, ReadsAWholeBigItemOrItsStart)
{
    CRezMgr mgr;
    std::vector<uint8_t> archive = Archive({{"DATA/BIG.ZWT", std::string(5000, 'x')}});
    ASSERT_TRUE(mgr.OpenFromMemory(archive.data(), archive.size()));
    CRezFileReader reader(&mgr);
    std::vector<uint8_t> data;
    // The limit is far below the item's 5000 bytes, so both the returned size and the vector must
    // stop at 100.
    int64_t size = 100;
    ASSERT_TRUE(reader.ReadFile("DATA/BIG.ZWT", &data, &size));
    EXPECT_EQ(size, 100);
    EXPECT_EQ(data.size(), 100u);
}

namespace {
// The offsets of one archive's header fields and of its first directory
// entries, for damaging them on purpose.
struct SDamage {
    const char* what;
    size_t offset;   // where to write
    uint32_t value;  // what to write (4 bytes)
};

uint32_t RootOffset(const std::vector<uint8_t>& archive) { return ReadLe32(&archive[RezFormat::kRootOffset]); }
}  // namespace

TEST(RezDamage, RefusesArchivesThatPointPastTheirEnd)
{
    // One folder A holding one item: the root block lists A (kind, offset,
    // size, time, "A\0"), A's block lists the item.
    std::vector<uint8_t> good = Archive({{"A/ITEM.ZUF", "data"}});
    uint32_t root = RootOffset(good);
    // A's entry is the first in the root block: its kind is at root, its block's offset at root +
    // 4 and that block's size at root + 8. The item's entry in A's block starts the same way, with
    // data offset and size at + 4 and + 8.
    uint32_t childBlock = ReadLe32(&good[root + 4]);
    uint32_t size = static_cast<uint32_t>(good.size());
    // Each row breaks one field. A folder block at size - 2 starts inside the archive but runs
    // over its end. An item size of 0xFFFFFFF0 added to an offset of 16 or more wraps around in 32
    // bits, so a plain 32-bit sum would seem to lie within the archive.
    const SDamage cases[] = {
        {"root block past the end", RezFormat::kRootOffset, size},
        {"root block longer than the archive", RezFormat::kRootSize, 0x7FFFFFFF},
        {"root block in the header", RezFormat::kRootOffset, 4},
        {"folder block past the end", root + 4, size - 2},
        {"folder block refers to the root", root + 4, root},
        {"item data past the end", childBlock + 4, size},
        {"item size past the end", childBlock + 8, 0xFFFFFFF0u},
        {"unknown entry kind", root, 7},
        {"version", RezFormat::kVersionOffset, 2},
        {"key count past the block", childBlock + 24, 0x40000000u},
    };
    for (const auto& damage : cases) {
        // A fresh copy for each row, so a refusal can only come from that row's damage.
        std::vector<uint8_t> bad = good;
        WriteLe32(&bad[damage.offset], damage.value);
        CRezMgr mgr;
        EXPECT_FALSE(mgr.OpenFromMemory(bad.data(), bad.size())) << damage.what;
        // A refused archive must leave nothing behind that can be found, even where the damage
        // comes after valid entries.
        EXPECT_EQ(mgr.FindItem("A/ITEM.ZUF"), nullptr) << damage.what;
    }
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromMemory(good.data(), RezFormat::kHeaderSize - 1)) << "cut header";
    EXPECT_FALSE(mgr.OpenFromMemory(good.data(), good.size() - 1)) << "cut directory block";
    // The untouched bytes do open, which shows that the refusals above come from the damage and
    // not from the way the archive was built.
    EXPECT_TRUE(mgr.OpenFromMemory(good.data(), good.size()));
}

TEST(RezDamage, RefusesAFolderThatContainsItself)
{
    std::vector<uint8_t> archive = Archive({{"A/B/ITEM.ZUF", "data"}});
    uint32_t root = RootOffset(archive);
    uint32_t blockA = ReadLe32(&archive[root + 4]);
    uint32_t sizeA = ReadLe32(&archive[root + 8]);
    // A lists B first: point B at A's own block.
    std::vector<uint8_t> self = archive;
    WriteLe32(&self[blockA + 4], blockA);
    // The size is copied too, so B's entry describes a well-formed block that lies within the
    // archive. Only the loop is left as a reason to refuse it; following it would never end.
    WriteLe32(&self[blockA + 8], sizeA);
    CRezMgr mgr;
    EXPECT_FALSE(mgr.OpenFromMemory(self.data(), self.size()));
}

TEST(RezDamage, ChecksAnOverlayLikeTheMainArchive)
{
    std::vector<uint8_t> main = Archive({{"info/game.zuf", "main"}});
    std::vector<uint8_t> overlay = Archive({{"info/game.zuf", "overlay"}});
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(main.data(), main.size()));

    std::vector<uint8_t> badBanner = overlay;
    badBanner[0] = 'X';
    EXPECT_FALSE(mgr.AddOverlayFromMemory(badBanner.data(), badBanner.size(), true));
    std::vector<uint8_t> badTree = overlay;
    // The banner is intact here, so this overlay gets past that check and must fail on its root
    // block, which claims 65536 bytes in an archive of far fewer.
    WriteLe32(&badTree[RezFormat::kRootSize], 0x10000);
    EXPECT_FALSE(mgr.AddOverlayFromMemory(badTree.data(), badTree.size(), true));
    EXPECT_EQ(Text(mgr.FindItem("info/game.zuf")), "main") << "a refused overlay changes nothing";

    CRezMgr closed;
    EXPECT_FALSE(closed.AddOverlayFromMemory(overlay.data(), overlay.size(), true)) << "no main archive";
}

TEST(RezWriter, RefusesNamesTheReaderCannotHold)
{
    CRezWriter writer;
    std::string error;
    // A type code has room for four letters, and LONGEXT has seven.
    EXPECT_FALSE(writer.AddItem("A/FILE.LONGEXT", "x", &error));
    EXPECT_TRUE(writer.AddItem("A/file.png", "x", &error));
    EXPECT_FALSE(writer.AddItem("a/FILE.PNG", "y", &error)) << "the same name without regard to case";
    EXPECT_FALSE(writer.AddItem("", "x", &error));
    EXPECT_FALSE(writer.AddItem("A/\x01.PNG", "x", &error));
}

TEST(RezWriter, PacksAFolderTreeWithoutItsHiddenFiles)
{
    namespace fs = std::filesystem;
    fs::path root = TestScratchDir() / "tl_rezwriter_tree";
    // Leftovers of an interrupted run would be packed as well and upset the count of 4 below.
    fs::remove_all(root);
    fs::create_directories(root / "info");
    fs::create_directories(root / "EMPTY");
    fs::create_directories(root / ".hidden");
    std::ofstream(root / "info" / "game.zuf") << "[BUILD]";
    std::ofstream(root / "info" / ".game.zuf.swp") << "x";
    std::ofstream(root / ".hidden" / "X.PNG") << "x";
    CRezWriter writer;
    std::string error;
    std::vector<std::string> read;
    ASSERT_TRUE(writer.AddFolderTree(root, &error, &read)) << error;
    // The list names folders as well as files, the starting folder included, and leaves out both
    // hidden entries.
    EXPECT_EQ(read.size(), 4u) << "the folder, EMPTY, info and game.zuf";
    std::vector<uint8_t> archive = writer.Build();
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(archive.data(), archive.size()));
    EXPECT_EQ(Text(mgr.FindItem("INFO/GAME.ZUF")), "[BUILD]");
    // A folder without items still gets its own entry in the archive.
    EXPECT_NE(mgr.FindDir("EMPTY"), nullptr);
    EXPECT_EQ(mgr.FindDir("HIDDEN"), nullptr);
    EXPECT_FALSE(writer.AddFolderTree(root / "missing", &error));
    fs::remove_all(root);
}
