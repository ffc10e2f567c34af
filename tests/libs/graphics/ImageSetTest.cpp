// Image sets over a small archive: frame numbers from item names, loading
// on demand, names and prefixes, restoring and re-creating after a loss.
#include "libs/rez/RezMgr.h"
#include "tests/libs/graphics/EngineFixture.h"
#include "tools/rezpack/RezWriter.h"

namespace {

// Packs flat coloured PNG items into an archive in memory and loads them as image sets, then
// follows those sets through lookup, removal, surface loss and changes of display mode. SetUp
// starts the engine and builds the archive; the tests call LoadDirTree to turn directories into
// sets whose names join a prefix, a separator and the directory name. Because each pixel has one
// known colour, a single read shows whether a surface holds its picture again. Tests that end and
// start the engine again must also set the transparent colour and load the sets again.
DWORD Flat(int, int) { return 0x336699; }

class ImageSetTest : public EngineFixture {
protected:
    void SetUp() override
    {
        Start(32);
        CRezWriter writer("test");
        const std::vector<BYTE> png = Encode(MakeKitImage(6, 4, Flat), CXIMAGE_FORMAT_PNG);
        // The names carry the cases: 01 and 2 are frame numbers, TILE-A has none, -IL marks an
        // item for loading on demand, and GAMEOVER begins with the same letters as GAME.
        for (const char* path : {"GAME/IMAGES/BUTTONS/TILE01.PNG", "GAME/IMAGES/BUTTONS/TILE2.PNG",
                                 "GAME/IMAGES/BUTTONS/TILE-A.PNG", "GAME/IMAGES/BUTTONS/BOX-IL5.PNG",
                                 "GAME/IMAGES/LATER/ONLY-IL3.PNG", "GAMEOVER/ICONS/ICON1.PNG"})
            ASSERT_TRUE(writer.AddItem(path, png));
        // An item that is no image, in the same directory, must not add to the image count.
        ASSERT_TRUE(writer.AddItem("GAME/IMAGES/BUTTONS/NOTES.ZUF", std::string("not an image")));
        m_archive = writer.Build();
        ASSERT_TRUE(m_rez.OpenFromMemory(m_archive.data(), m_archive.size()));
    }
    CRezDir* Dir(const char* path) { return m_rez.FindDir(path); }

    // Declared before m_rez, which is opened on these bytes, so it is also destroyed after it.
    std::vector<uint8_t> m_archive;
    CRezMgr m_rez;
};

TEST(ImageSetNames, FrameNumbersFromItemNames)
{
    // The first run of digits counts: TILE2X5 gives 2, not 5 or 25. A name without digits gives 0.
    const struct {
        const char* name;
        int frame;
    } cases[] = {{"TILE01", 1}, {"TILE2", 2}, {"TILE-A", 0}, {"TILE2X5", 2}, {"T7-IL", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(CImageSet::FrameFromName(c.name), c.frame) << c.name;
}

TEST_F(ImageSetTest, LoadsATreeAsNamedSetsWithOnDemandFrames)
{
    EXPECT_EQ(Sets()->LoadDirTree(Dir("GAME/IMAGES"), "GAME", "_"), 2);
    CImageSet* buttons = Sets()->FindSet("GAME_BUTTONS");
    ASSERT_NE(buttons, nullptr);
    // Frames 0, 1 and 2 come from TILE-A, TILE01 and TILE2. BOX-IL5 waits for its demand, so it
    // counts neither here nor in the last frame number.
    EXPECT_EQ(buttons->CountImages(), 3);
    EXPECT_EQ(buttons->GetFirstFrame(), 0);
    EXPECT_EQ(buttons->GetLastFrame(), 2);
    EXPECT_EQ(buttons->GetImage(5), nullptr);
    EXPECT_TRUE(buttons->HasOnDemandFrames());
    CImage* later = Sets()->LoadFrameOnDemand("GAME_BUTTONS", 5, m_rez.GetRootDir(), "GAME/IMAGES/BUTTONS");
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->GetSurface()->HasColorKey());
    // A set of on-demand items only still exists.
    CImageSet* onlyLater = Sets()->FindSet("GAME_LATER");
    ASSERT_NE(onlyLater, nullptr);
    EXPECT_EQ(onlyLater->CountImages(), 0);
    // Adding to an occupied frame is refused.
    EXPECT_EQ(buttons->AddBlankImage(2, 2, 1, false), nullptr);
}

TEST_F(ImageSetTest, EngineFlagsForFirstImageAndPreloading)
{
    // The flags are given to Init, so the engine is ended and started again for each of them. The
    // managers stay registered through this.
    m_core.Term();
    m_core.Init(m_hWnd, 800, 600, 32, ENGINE_WINDOWED | ENGINE_FIRST_IMAGE_ONLY);
    Sets()->SetTransparentColor(255, 0, 255);
    Sets()->LoadDirTree(Dir("GAME/IMAGES"), "GAME", "_");
    EXPECT_EQ(Sets()->FindSet("GAME_BUTTONS")->CountImages(), 1);
    m_core.Term();
    m_core.Init(m_hWnd, 800, 600, 32, ENGINE_WINDOWED | ENGINE_PRELOAD_MARKED);
    Sets()->SetTransparentColor(255, 0, 255);
    Sets()->LoadDirTree(Dir("GAME/IMAGES"), "GAME", "_");
    // The three plain frames and the marked BOX-IL5, which is now loaded at once.
    EXPECT_EQ(Sets()->FindSet("GAME_BUTTONS")->CountImages(), 4);
}

TEST_F(ImageSetTest, PrefixRemovalAndLongNames)
{
    Sets()->LoadDirTree(Dir("GAME/IMAGES"), "GAME", "_");
    Sets()->LoadDirTree(Dir("GAMEOVER"), "GAMEOVER", "_");
    ASSERT_NE(Sets()->FindSet("GAMEOVER_ICONS"), nullptr);
    // The separator is part of the match, so GAME_BUTTONS and GAME_LATER go while GAMEOVER_ICONS
    // stays.
    EXPECT_EQ(Sets()->RemoveByPrefix("GAME", "_"), 2);
    EXPECT_NE(Sets()->FindSet("GAMEOVER_ICONS"), nullptr);
    // A long name is kept cut, and the set is found and removed by it.
    const std::string longName(70, 'L');
    ASSERT_NE(Sets()->AddBlankImage(longName.c_str(), 4, 4, 1, true), nullptr);
    // The search takes all 70 characters and still finds the set kept under 63, so the search text
    // is cut in the same way.
    CImageSet* set = Sets()->FindSet(longName);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetName().size(), 63u);
    const size_t before = Sets()->GetCount();
    Sets()->RemoveSet(set);
    EXPECT_EQ(Sets()->GetCount(), before - 1);
    EXPECT_EQ(Sets()->FindSet(longName), nullptr);
}

TEST_F(ImageSetTest, RestoresAfterALossAndRecreatesAfterASwitch)
{
    Sets()->LoadDirTree(Dir("GAME/IMAGES"), "GAME", "_");
    CImage* tile = Sets()->GetImage("GAME_BUTTONS", 1);
    ASSERT_NE(tile, nullptr);
    DDrawLoseSurfaces(false);
    EXPECT_EQ(tile->GetSurface()->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(Sets()->ReloadAll(Dir("GAME/IMAGES"), "GAME", "_"), 1);
    // Read through the old pointer: reloading fills the existing image and does not replace it.
    EXPECT_EQ(PixelAt(tile->GetSurface(), 3, 2), 0x336699u);
    // After a window-mode switch every surface was destroyed: re-create.
    ASSERT_TRUE(m_core.SetFullScreen());
    EXPECT_EQ(Sets()->RestoreAll(Dir("GAME/IMAGES"), "GAME", "_"), 1);
    tile = Sets()->GetImage("GAME_BUTTONS", 1);
    EXPECT_EQ(PixelAt(tile->GetSurface(), 3, 2), 0x336699u);
    EXPECT_EQ(Sets()->RestoreAll(nullptr, "GAME", "_"), -1);
}

TEST_F(ImageSetTest, ImagesKeepTheirSurfacesAcrossASwitchAtTheSameDepthAndComeBackAfterAnother)
{
    Sets()->LoadDirTree(Dir("GAME/IMAGES"), "GAME", "_");
    CImage* tile = Sets()->GetImage("GAME_BUTTONS", 1);
    ASSERT_NE(tile, nullptr);
    CImage loose(&m_core, 0);  // made outside any set
    ASSERT_TRUE(loose.Create(8, 8, false, false));
    loose.GetSurface()->Fill(0x00FF00);
    // The pointer and the count are kept to show that the surfaces are the same ones, which equal
    // pixels alone would not prove.
    CDirSurf* tileSurface = tile->GetSurface();
    const size_t surfaces = Mgr()->GetSurfaceCount();

    // The desktop and the full screen are both 32 bits: nothing is made again.
    ASSERT_TRUE(m_core.SetFullScreen());
    EXPECT_EQ(Mgr()->GetSurfaceCount(), surfaces);
    EXPECT_EQ(tile->GetSurface(), tileSurface);
    EXPECT_EQ(PixelAt(loose.GetSurface(), 4, 4), 0x00FF00u);
    EXPECT_EQ(Sets()->RestoreAll(Dir("GAME/IMAGES"), "GAME", "_"), 1);
    EXPECT_EQ(tile->GetSurface(), tileSurface) << "a kept surface is not loaded again";
    EXPECT_EQ(Mgr()->GetSurfaceCount(), surfaces);

    // Back to a window on a 16-bit desktop: the surfaces die with the old display.
    DDrawSetDesktopBitCount(16);
    ASSERT_TRUE(m_core.SetWindowed());
    EXPECT_EQ(Display()->GetBack()->GetBpp(), 16);
    EXPECT_FALSE(loose.HasLiveSurface());
    EXPECT_EQ(loose.GetSurface(), nullptr);
    SDrawState object;
    object.x = object.y = 10;
    loose.Draw(object, Display()->GetBack(), 0);
    EXPECT_EQ(object.drawnMarker, -1) << "an image without its surface draws nothing";
    loose.Release();
    EXPECT_FALSE(tile->HasLiveSurface());
    // The key's pixel value depends on the depth, so it is set again before the images are loaded
    // at 16 bits.
    ASSERT_TRUE(Sets()->SetTransparentColor(255, 0, 255));
    EXPECT_EQ(Sets()->RestoreAll(Dir("GAME/IMAGES"), "GAME", "_"), 1);
    ASSERT_NE(tile->GetSurface(), nullptr);
    EXPECT_EQ(tile->GetSurface()->GetBpp(), 16);
    EXPECT_LE(ColourDistance(PixelAt(tile->GetSurface(), 3, 2), 0x336699u), 8);
}

TEST_F(ImageSetTest, TransparentColourPerDepth)
{
    EXPECT_EQ(Sets()->GetTransparentColor(), 0xFF00FFu);
    m_core.Term();
    DDrawSetDesktopBitCount(16);
    m_core.Init(m_hWnd, 800, 600, 16, ENGINE_WINDOWED);
    ASSERT_TRUE(Sets()->SetTransparentColor(255, 0, 255));
    // Five bits of red, six of green and five of blue: 31 << 11 | 0 << 5 | 31 is 0xF81F.
    EXPECT_EQ(Sets()->GetTransparentColor(), 0xF81Fu);
    Sets()->Term();
    EXPECT_EQ(Sets()->GetTransparentColor(), 0u);
}

}  // namespace
