// Palettes: loading from our own PAL, BMP and PCX files, resources and data;
// the reserved system colours; entries set later; 8-bit surfaces drawn
// through their palette onto 16- and 32-bit ones; the palette manager in the
// engine core's slot with archive items.
#include <gtest/gtest.h>

#include <fstream>

#include "libs/DDrawMgr/DDrawMgr.h"
#include "libs/DDrawMgr/DirPal.h"
#include "libs/core/ByteOrder.h"
#include "libs/graphics/PaletteMgr.h"
#include "libs/rez/RezMgr.h"
#include "platform/win32/Resources.h"
#include "tests/libs/graphics/EngineFixture.h"
#include "tests/support/PaletteImageWriters.h"
#include "tests/support/ScratchDir.h"
#include "tools/rezpack/RezWriter.h"

namespace {

// Writes the bytes under the scratch directory and returns the full path. The stream is a
// temporary, closed at the end of its statement, so the file is complete before a caller opens it.
// Binary mode keeps bytes equal to a newline from being translated.
std::string WriteScratch(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = (TestScratchDir() / name).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Compares entries first to last, both inclusive, with three bytes of rgb each: entry 10 is read
// from rgb[30] to rgb[32]. The flags must be zero as well. A failed assertion leaves only this
// helper, and the calling test runs on.
void ExpectEntries(const PALETTEENTRY* entries, const RgbPalette& rgb, int first = 0, int last = 255)
{
    for (int i = first; i <= last; ++i) {
        ASSERT_EQ(entries[i].peRed, rgb[i * 3]) << i;
        ASSERT_EQ(entries[i].peGreen, rgb[i * 3 + 1]) << i;
        ASSERT_EQ(entries[i].peBlue, rgb[i * 3 + 2]) << i;
        ASSERT_EQ(entries[i].peFlags, 0) << i;
    }
}

class PaletteTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL)); }
    // Runs after each test of the fixture, also those that never registered the resource, so that
    // the name does not stay registered for later tests.
    void TearDown() override { UnregisterEmbeddedResource("TESTPALETTE", "PALETTE"); }

    CDDrawMgr m_mgr;
    RgbPalette m_rgb = MakeTestPalette();
};

TEST_F(PaletteTest, LoadsFilesByTheirExtension)
{
    std::vector<uint8_t> pcx = WritePcxPaletteFile(m_rgb);
    // The resource is unregistered in TearDown, after the test body has returned. Static storage
    // keeps the bytes and the table alive until then, where locals would already be gone.
    static const RgbPalette resource = MakeTestPalette();
    static const EmbeddedResource table[] = {{"PALETTE", "TESTPALETTE", resource.data(), resource.size()}};
    RegisterEmbeddedResources(table, 1);
    const std::string paths[] = {
        WriteScratch("lower.pal", WritePalFile(m_rgb)),
        WriteScratch("UPPER.PAL", WritePalFile(m_rgb)),
        WriteScratch("picture.bmp", WriteBmpPaletteFile(m_rgb)),
        WriteScratch("picture.Pcx", pcx),
        "TESTPALETTE",  // no extension: a resource
    };
    for (const std::string& path : paths) {
        CDirPal* palette = m_mgr.CreatePaletteFromFile(path.c_str(), kPaletteCaps);
        ASSERT_NE(palette, nullptr) << path;
        ExpectEntries(palette->GetEntries(), m_rgb);
        // The entries are checked twice, in the copy held by CDirPal and as read back from the
        // DirectDraw palette, since the two could differ.
        PALETTEENTRY shown[256];
        ASSERT_EQ(palette->GetPalette()->GetEntries(0, 0, 256, shown), DD_OK);
        ExpectEntries(shown, m_rgb);
        m_mgr.DestroyPalette(palette);
    }
    EXPECT_EQ(m_mgr.GetPaletteCount(), 0u);
}

TEST_F(PaletteTest, RefusesShortAndMissingSources)
{
    std::vector<uint8_t> bmp = WriteBmpPaletteFile(m_rgb);
    bmp.resize(14 + 1064 + 1023);  // the last required read comes up short
    // A full palette is 256 * 3 = 768 bytes, so 767 is the longest size that must still fail. The
    // last path has a dot in a folder name but none in its file name.
    const std::string paths[] = {
        WriteScratch("short.pal", std::vector<uint8_t>(767, 1)),
        WriteScratch("short.pcx", std::vector<uint8_t>(700, 1)),
        WriteScratch("short.bmp", bmp),
        (TestScratchDir() / "missing.pal").string(),
        "NOSUCHPALETTE",
        (TestScratchDir() / "folder.pal" / "noextension").string(),
    };
    for (const std::string& path : paths)
        EXPECT_EQ(m_mgr.CreatePaletteFromFile(path.c_str(), kPaletteCaps), nullptr) << path;
    EXPECT_EQ(m_mgr.CreatePaletteFromDataEnd(m_rgb.data(), 767, kPaletteCaps), nullptr);
    EXPECT_EQ(m_mgr.CreatePaletteFromRgb(m_rgb.data(), 767, kPaletteCaps), nullptr);
    // A refused load must leave no half-made palette in the manager's count.
    EXPECT_EQ(m_mgr.GetPaletteCount(), 0u);
}

TEST_F(PaletteTest, TakesThePaletteFromTheEndOfData)
{
    // The file is longer than the palette it ends with, so this passes only if the last 768 bytes
    // are taken and the image data before them is skipped.
    const std::vector<uint8_t> pcx = WritePcxPaletteFile(m_rgb, 6, 3);
    CDirPal* palette = m_mgr.CreatePaletteFromDataEnd(pcx.data(), pcx.size(), kPaletteCaps);
    ASSERT_NE(palette, nullptr);
    ExpectEntries(palette->GetEntries(), m_rgb);
}

TEST_F(PaletteTest, MergesTheReservedSystemColoursAtBothEnds)
{
    CDirPal* palette = m_mgr.CreatePaletteFromRgb(m_rgb.data(), m_rgb.size(), kPaletteCaps);
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(palette->MergeSystemColors());
    HDC dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // The 20 reserved colours are split evenly, 0 to 9 and 246 to 255. The indices checked below
    // are the outer and inner edges of both blocks.
    ASSERT_EQ(GetDeviceCaps(dc, NUMRESERVED), 20);
    PALETTEENTRY system[256];
    ASSERT_EQ(GetSystemPaletteEntries(dc, 0, 256, system), 256u);
    DeleteDC(dc);
    PALETTEENTRY shown[256];
    // The merge has to reach the DirectDraw palette too, not just the entries kept by CDirPal.
    ASSERT_EQ(palette->GetPalette()->GetEntries(0, 0, 256, shown), DD_OK);
    for (int i : {0, 9, 246, 255}) {
        EXPECT_EQ(palette->GetEntries()[i].peRed, system[i].peRed) << i;
        EXPECT_EQ(palette->GetEntries()[i].peBlue, system[i].peBlue) << i;
        EXPECT_EQ(shown[i].peGreen, system[i].peGreen) << i;
    }
    // Entries 10 to 245 are the palette's own.
    ExpectEntries(palette->GetEntries(), m_rgb, 10, 245);
    ExpectEntries(shown, m_rgb, 10, 245);
}

TEST_F(PaletteTest, SetsEntriesInRangeOnly)
{
    CDirPal* palette = m_mgr.CreatePaletteFromRgb(m_rgb.data(), m_rgb.size(), kPaletteCaps);
    ASSERT_NE(palette, nullptr);
    const PALETTEENTRY two[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    // The range must end within 256 entries: 254 + 2 = 256 just fits, while 255 + 2 = 257 below is
    // refused.
    EXPECT_EQ(palette->SetEntries(254, 2, two), DD_OK);
    EXPECT_EQ(palette->GetEntries()[255].peBlue, 6);
    PALETTEENTRY shown;
    ASSERT_EQ(palette->GetPalette()->GetEntries(0, 254, 1, &shown), DD_OK);
    EXPECT_EQ(shown.peRed, 1);
    EXPECT_NE(palette->SetEntries(255, 2, two), DD_OK);
    EXPECT_NE(palette->SetEntries(-1, 1, two), DD_OK);
    // The refused call with start -1 must not have written to the first entry.
    EXPECT_EQ(palette->GetEntries()[0].peRed, m_rgb[0]);
}

// An 8-bit surface of indices 0..7 in two rows of four, drawn through its
// palette onto 16- and 32-bit surfaces.
TEST_F(PaletteTest, EightBitSurfacesDrawThroughTheirPalette)
{
    CDirSurf* indices = m_mgr.CreateBlankSurface(4, 2, 8, 0, 0xFFFFFFFFu);
    ASSERT_NE(indices, nullptr);
    // Rows are found through the pitch, which can be larger than the width of 4. Index 5 goes to
    // row 1, column 1.
    BYTE* bits = indices->Lock(nullptr);
    for (int i = 0; i < 8; ++i)
        bits[(i / 4) * indices->GetPitch() + i % 4] = static_cast<BYTE>(i);
    indices->Unlock();
    for (int bpp : {32, 16}) {
        SCOPED_TRACE(bpp);
        CDirSurf* target = m_mgr.CreateBlankSurface(4, 2, bpp, 0, 0xFFFFFFFFu);
        ASSERT_NE(target, nullptr);
        // Clears the key of 5 that the 32-bit pass leaves on this shared surface; otherwise index
        // 5 would be missing from the plain copy in the 16-bit pass.
        indices->SetColorKey(0xFFFFFFFFu);
        EXPECT_FALSE(SUCCEEDED(target->BltFast(0, 0, indices, nullptr, DDBLTFAST_WAIT)));  // no palette yet
        CDirPal* palette = m_mgr.CreatePaletteFromRgb(m_rgb.data(), m_rgb.size(), kPaletteCaps);
        ASSERT_TRUE(indices->SetPalette(palette));
        ASSERT_TRUE(SUCCEEDED(target->BltFast(0, 0, indices, nullptr, DDBLTFAST_WAIT)));
        // Expected pixel for an index: 8-8-8 at 32 bits, 5-6-5 with the low bits cut off at 16. A
        // colour of (40, 215, 24) gives 0x28D718, or 5, 53 and 3 packed as 0x2EA3.
        auto colour = [&](int index) {
            const BYTE* c = &m_rgb[index * 3];
            return bpp == 32 ? DWORD((c[0] << 16) | (c[1] << 8) | c[2])
                             : DWORD(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3));
        };
        // Reads one pixel as 4 or 2 little-endian bytes. The value is taken before Unlock, because
        // the pointer holds only while the surface is locked.
        auto at = [&](int x, int y) {
            const BYTE* p = target->Lock(nullptr) + y * target->GetPitch() + x * (bpp / 8);
            const DWORD v = ReadLeBytes(p, bpp / 8);
            target->Unlock();
            return v;
        };
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(at(i % 4, i / 4), colour(i)) << i;
        // Keyed by index 5, mirrored both ways.
        target->Fill(0);
        indices->SetColorKey(5);
        DDBLTFX fx{100, DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, 0};
        // Mirrored both ways, target (x, y) shows source (3 - x, 1 - y), which is index 7 - (4 * y
        // + x). So (0, 0) gets 7, (3, 1) gets 0, and (2, 0) would get 5 but keeps the fill of 0.
        ASSERT_TRUE(SUCCEEDED(target->Blt(nullptr, indices, nullptr, DDBLT_KEYSRC | DDBLT_DDFX, &fx)));
        EXPECT_EQ(at(0, 0), colour(7));
        EXPECT_EQ(at(3, 1), colour(0));
        EXPECT_EQ(at(2, 0), 0u);  // index 5 is the key
        // New entries show in the next draw.
        const PALETTEENTRY white{255, 255, 255, 0};
        // Index 7 is the one drawn at (0, 0), so changing that entry alone must turn the corner
        // white without touching the surface's pixels.
        ASSERT_EQ(palette->SetEntries(7, 1, &white), DD_OK);
        ASSERT_TRUE(SUCCEEDED(target->Blt(nullptr, indices, nullptr, DDBLT_KEYSRC | DDBLT_DDFX, &fx)));
        EXPECT_EQ(at(0, 0), bpp == 32 ? 0xFFFFFFu : 0xFFFFu);
        m_mgr.DestroySurface(target);
        // The surface outlives this pass, so it lets go of the palette before that is destroyed.
        // The next pass also relies on this, as its first draw must fail for lack of a palette.
        indices->GetSurface()->SetPalette(nullptr);
        m_mgr.DestroyPalette(palette);
    }
}

// The palette manager in the engine core, over a small archive.
class PaletteMgrTest : public EngineFixture {
protected:
    void SetUp() override
    {
        // The factory has to be registered before Start, which is when the core creates its
        // managers.
        RegisterPaletteManager(m_core);
        Start(32);
        CRezWriter writer("test");
        const RgbPalette rgb = MakeTestPalette();
        ASSERT_TRUE(writer.AddItem("PALS/GREY.PAL", WritePalFile(rgb)));
        ASSERT_TRUE(writer.AddItem("PALS/SHORT.PAL", std::vector<uint8_t>(100, 7)));
        ASSERT_TRUE(writer.AddItem("PALS/PICTURE.PCX", WritePcxPaletteFile(rgb)));
        m_archive = writer.Build();
        ASSERT_TRUE(m_rez.OpenFromMemory(m_archive.data(), m_archive.size()));
    }
    CPaletteMgr* Palettes() { return GetPaletteMgr(m_core); }
    CRezItem* Item(const char* path) { return m_rez.FindItem(path); }

    // Declared before m_rez and so destroyed after it: the memory the archive was opened on is
    // still there when m_rez goes away.
    std::vector<uint8_t> m_archive;
    CRezMgr m_rez;
    RgbPalette m_rgb = MakeTestPalette();
};

TEST_F(PaletteMgrTest, TheEngineStartsThePaletteManagerInItsSlot)
{
    ASSERT_NE(Palettes(), nullptr);
    EXPECT_EQ(Palettes()->GetCount(), 0u);
    EXPECT_EQ(m_core.GetErrorCode(), ENGINE_ERROR_NONE);
}

TEST(PaletteMgrStartup, AFailedStartRecordsThePaletteCode)
{
    // Uses a core of its own, because the fixture's start is meant to succeed and this one must
    // fail.
    CEngineCore core;
    // A manager that knows no engine core cannot start.
    core.SetManagerFactory(ENGINE_MGR_PALETTES,
                           [](CEngineCore&) -> CEngineObject* { return new CPaletteMgr(nullptr); });
    // Only the address matters, as a window handle that is not null; no window is created.
    static char window;
    EXPECT_FALSE(core.Init(reinterpret_cast<HWND>(&window), 800, 600, 32, ENGINE_WINDOWED));
    EXPECT_EQ(core.GetErrorCode(), ENGINE_ERROR_PALETTES);
    core.Term();
}

TEST_F(PaletteMgrTest, MakesNamedPalettesFromArchiveItems)
{
    CRezItem* grey = Item("PALS/GREY.PAL");
    ASSERT_NE(grey, nullptr);
    // With a null name the palette is filed under the archive item's own name, as the lookup below
    // shows.
    CPaletteItem* byItemName = Palettes()->LoadFromRezItem(grey, nullptr, 0);
    ASSERT_NE(byItemName, nullptr);
    EXPECT_EQ(byItemName->Type(), 21);
    EXPECT_TRUE(byItemName->IsValid());
    EXPECT_EQ(Palettes()->Find(grey->GetName()), byItemName);
    ExpectEntries(byItemName->GetPalette()->GetEntries(), m_rgb);

    // The merge flag is applied during the load: entry 255 becomes the system's white, while 10 to
    // 245 stay as they were in the file.
    CPaletteItem* fromPcx = Palettes()->LoadFromPcxItem(Item("PALS/PICTURE.PCX"), "SHOWN", PALETTE_MERGE_SYSTEM);
    ASSERT_NE(fromPcx, nullptr);
    EXPECT_EQ(Palettes()->Find("SHOWN"), fromPcx);
    EXPECT_TRUE(fromPcx->GetFlags() & PALETTE_MERGE_SYSTEM);
    EXPECT_EQ(fromPcx->GetPalette()->GetEntries()[255].peRed, 255);  // the system's white
    ExpectEntries(fromPcx->GetPalette()->GetEntries(), m_rgb, 10, 245);

    // Refused: a short item, and a PCX palette from an item of another type.
    EXPECT_EQ(Palettes()->LoadFromRezItem(Item("PALS/SHORT.PAL"), "X", 0), nullptr);
    EXPECT_EQ(Palettes()->LoadFromPcxItem(grey, "Y", 0), nullptr);
    EXPECT_EQ(Palettes()->LoadFile((TestScratchDir() / "none.pal").c_str(), "Z", 0), nullptr);
    // Only the two successful loads are counted; the refused names X, Y and Z leave nothing
    // behind.
    EXPECT_EQ(Palettes()->GetCount(), 2u);

    // The same name again replaces the item, and the current one with it.
    Palettes()->SetCurrent(fromPcx);
    // Replacing SHOWN removes the item behind fromPcx, so that pointer must not be used from here
    // on. The current palette becomes null instead of moving to the new item, and a caller who
    // wants it current has to set it again.
    CPaletteItem* again = Palettes()->CreateFromRgb(m_rgb.data(), m_rgb.size(), "SHOWN", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Palettes()->Find("SHOWN"), again);
    EXPECT_EQ(Palettes()->GetCurrent(), nullptr);
    EXPECT_EQ(Palettes()->GetCount(), 2u);
    // The display manager's count also stays at 2, which shows that the replaced item's DirectDraw
    // palette was destroyed with it.
    EXPECT_EQ(Mgr()->GetPaletteCount(), 2u);

    Palettes()->SetCurrent(again);
    // Clear has to drop the items, the current pointer and the underlying DirectDraw palettes
    // together.
    Palettes()->Clear();
    EXPECT_EQ(Palettes()->GetCount(), 0u);
    EXPECT_EQ(Palettes()->GetCurrent(), nullptr);
    EXPECT_EQ(Mgr()->GetPaletteCount(), 0u);
}

TEST_F(PaletteMgrTest, AttachingAtSixteenOrThirtyTwoBitsDoesNothing)
{
    CPaletteItem* item = Palettes()->CreateFromRgb(m_rgb.data(), m_rgb.size(), "P", 0);
    ASSERT_NE(item, nullptr);
    // Success is reported although nothing is attached, so callers need not check the colour depth
    // first.
    EXPECT_TRUE(item->AttachToPrimary());
    IDirectDrawPalette* attached = nullptr;
    EXPECT_EQ(Display()->GetFront()->GetSurface()->GetSurface()->GetPalette(&attached), DDERR_NOTFOUND);
}

}  // namespace

namespace {

// An 8-bit display (a desktop of 8 bits in a window): the current palette
// gives the image key and, attached to the primary, the screen's colours.
class EightBitDisplayTest : public PaletteMgrTest {
protected:
    // Replaces the base SetUp without calling it, so m_rez is never opened and Item cannot be used
    // in these tests. The desktop depth is set before Init, because a windowed display takes its
    // depth from the desktop.
    void SetUp() override
    {
        RegisterPaletteManager(m_core);
        m_hWnd = CreateEngineTestWindow();
        ASSERT_NE(m_hWnd, nullptr);
        DDrawSetDesktopBitCount(8);
        RegisterDisplayManagers(m_core);
        RegisterImageSetManager(m_core);
        ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, 8, ENGINE_WINDOWED));
    }
    void TearDown() override
    {
        // The engine is taken down first, while the desktop still has the depth it started with.
        // The depth is global, so it is then put back to 32 for the tests that follow.
        PaletteMgrTest::TearDown();
        DDrawSetDesktopBitCount(32);
    }
};

TEST_F(EightBitDisplayTest, TheCurrentPaletteKeysImagesAndShowsOnThePrimary)
{
    ASSERT_EQ(Display()->GetFront()->GetBpp(), 8);
    // No current palette: no key can be found.
    EXPECT_FALSE(Sets()->SetTransparentColor(255, 0, 255));
    CPaletteItem* item = Palettes()->CreateFromRgb(m_rgb.data(), m_rgb.size(), "P", 0);
    ASSERT_NE(item, nullptr);
    Palettes()->SetCurrent(item);
    // Entry 40 is (40, 215, 24).
    ASSERT_TRUE(Sets()->SetTransparentColor(40, 215, 24));
    // At 8 bits the key is a palette index and not a packed colour, hence 40.
    EXPECT_EQ(Sets()->GetTransparentColor(), 40u);
    // A colour without a match still returns true; only a missing current palette makes the call
    // fail.
    ASSERT_TRUE(Sets()->SetTransparentColor(1, 1, 1));  // no such entry: the key stays
    EXPECT_EQ(Sets()->GetTransparentColor(), 40u);

    ASSERT_TRUE(item->AttachToPrimary());
    IDirectDrawPalette* attached = nullptr;
    // GetPalette adds a reference to the palette it returns, which the Release below gives back.
    ASSERT_EQ(Display()->GetFront()->GetSurface()->GetSurface()->GetPalette(&attached), DD_OK);
    EXPECT_EQ(attached, item->GetPalette()->GetPalette());
    attached->Release();

    // The screen shows the indices through it.
    ASSERT_TRUE(Display()->GetBack()->GetSurface()->Fill(40));
    ASSERT_TRUE(Display()->Present());
    std::vector<DWORD> frame;
    DWORD width = 0, height = 0;
    ASSERT_TRUE(DDrawReadPresentedFrame(frame, width, height));
    ASSERT_FALSE(frame.empty());
    // Pixel (10, 10) of the presented frame, as 32-bit colour: entry 40 is (40, 215, 24), in hex
    // 28, D7, 18.
    EXPECT_EQ(frame[width * 10 + 10], 0x28D718u);
}

}  // namespace
