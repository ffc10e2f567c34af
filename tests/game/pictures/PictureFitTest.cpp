// Fitting photos to 320 by 240: kit types, the cover and crop table, and the
// whole pipeline on wide, tall and small photos.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "PictureFixtures.h"
#include "game/pictures/PictureFit.h"

namespace {
bool LoadsCovering(const std::string& path)
{
    CxImage image, result;
    bool scaled, cropped;
    long l, t, r, b;
    return LoadPictureCovering(path.c_str(), 320, 240, image, result, scaled, cropped, l, t, r, b);
}
}  // namespace

// A photo is typed by its bytes: every ending the chooser offers loads, and
// a name that lies about its content does not matter.
TEST(PictureFit, APhotoIsTypedByItsBytesNotItsName)
{
    const std::string folder = FreshFolder("typed");
    const struct {
        const char* name;
        DWORD type;
    } cases[] = {
        {"a.jpeg", CXIMAGE_FORMAT_JPG}, {"B.JPEG", CXIMAGE_FORMAT_JPG}, {"c.jpe", CXIMAGE_FORMAT_JPG},
        {"d.j2k", CXIMAGE_FORMAT_JP2},  {"e.jpg", CXIMAGE_FORMAT_PNG},  {"no ending", CXIMAGE_FORMAT_BMP},
    };
    for (const auto& c : cases) {
        WriteTestPhoto(folder + c.name, 400, 300, c.type);
        EXPECT_TRUE(LoadsCovering(folder + c.name)) << c.name;
    }
}

// Only a regular file is read, and the open never waits: a pipe named like
// a photo (which would wait for a writer for good) and a folder are refused.
TEST(PictureFit, OnlyARegularFileIsOpenedAndNeverWaitedFor)
{
    const std::string folder = FreshFolder("special");
    ASSERT_EQ(::mkfifo((folder + "pipe.jpg").c_str(), 0600), 0);
    std::filesystem::create_directories(folder + "folder.png");
    for (const char* name : {"pipe.jpg", "folder.png", "missing.jpg"})
        EXPECT_FALSE(LoadsCovering(folder + name)) << name;
}

TEST(PictureFit, CoverSizeAndCropTable)
{
    struct Case {
        long w, h;
        bool scaled;
        long newW, newH;
        bool cropped;
        long left, top;
    } cases[] = {
        {640, 480, true, 320, 240, false, 0, 0},   // scaling alone
        {1000, 500, true, 480, 240, true, 80, 0},  // wide: the middle stays
        {500, 1000, true, 320, 640, true, 0, 80},  // tall: a fifth of the excess above
        {100, 80, true, 320, 256, true, 0, 3},     // small: scaled up
        {320, 240, false, 320, 240, false, 0, 0},  // already the size
        {333, 250, true, 320, 240, false, 0, 0},   // rounds to the size
    };
    for (const Case& c : cases) {
        long w = c.w, h = c.h;
        EXPECT_EQ(ComputeCoverSize(c.w, c.h, 320, 240, w, h), c.scaled) << c.w << "x" << c.h;
        if (!c.scaled)
            w = c.w, h = c.h;
        EXPECT_EQ(w, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.newH) << c.w << "x" << c.h;
        long left = -1, top = -1, right = -1, bottom = -1;
        EXPECT_EQ(ComputeCropRect(w, h, 320, 240, left, top, right, bottom), c.cropped) << c.w << "x" << c.h;
        if (c.cropped) {
            EXPECT_EQ(left, c.left) << c.w << "x" << c.h;
            EXPECT_EQ(top, c.top) << c.w << "x" << c.h;
            EXPECT_EQ(right - left, 320);
            EXPECT_EQ(bottom - top, 240);
        }
    }
    long a, b, c, d;
    EXPECT_FALSE(ComputeCoverSize(0, 100, 320, 240, a, b));
    EXPECT_FALSE(ComputeCropRect(320, -1, 320, 240, a, b, c, d));
}

TEST(PictureFit, PhotosComeOutExactlyThePuzzleSize)
{
    std::string folder = FreshFolder("fit");
    struct Case {
        const char* name;
        long w, h;
        DWORD type;
        bool scaled, cropped;
    } cases[] = {
        {"wide.png", 1000, 500, CXIMAGE_FORMAT_PNG, true, true},
        {"tall.jpg", 500, 1000, CXIMAGE_FORMAT_JPG, true, true},
        {"small.bmp", 100, 80, CXIMAGE_FORMAT_BMP, true, true},
        {"exact.png", 320, 240, CXIMAGE_FORMAT_PNG, false, false},
        {"twice.jpg", 640, 480, CXIMAGE_FORMAT_JPG, true, false},
    };
    for (const Case& c : cases) {
        std::string path = folder + c.name;
        // The wide photo's left 150 columns are blue; the crop cuts them away.
        WriteTestPhoto(path, c.w, c.h, c.type, c.w == 1000 ? 150 : 0);
        CxImage image, result;
        bool scaled = false, cropped = false;
        long left, top, right, bottom;
        ASSERT_TRUE(LoadPictureCovering(path.c_str(), 320, 240, image, result, scaled, cropped, left, top, right, bottom))
            << c.name;
        EXPECT_EQ(result.GetWidth(), 320u) << c.name;
        EXPECT_EQ(result.GetHeight(), 240u) << c.name;
        EXPECT_EQ(result.GetBpp(), 24u) << c.name;
        EXPECT_EQ(scaled, c.scaled) << c.name;
        EXPECT_EQ(cropped, c.cropped) << c.name;
        if (c.w == 1000) {
            RGBQUAD edge = result.GetPixelColor(0, 120);
            EXPECT_LT(edge.rgbBlue - edge.rgbRed, 40) << "the blue left edge is cropped away";
        }
    }
    for (auto [name, w, h] : {std::tuple{"narrow.png", 31L, 400L}, std::tuple{"flat.png", 400L, 31L}}) {
        WriteTestPhoto(folder + name, w, h, CXIMAGE_FORMAT_PNG);
        CxImage image, result;
        bool scaled, cropped;
        long l, t, r, b;
        EXPECT_FALSE(LoadPictureCovering((folder + name).c_str(), 320, 240, image, result, scaled, cropped, l, t, r, b))
            << name;
    }
    WriteFileBytes(folder + "broken.jpg", {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3});
    EXPECT_FALSE(LoadsCovering(folder + "broken.jpg"));
}
