// Fitting photos to 320 by 240: kit types, the cover and crop table, and the
// whole pipeline on wide, tall and small photos.
#include <gtest/gtest.h>

#include "PictureFixtures.h"
#include "game/pictures/PictureFit.h"

TEST(PictureFit, KitTypeFromTheNamesEnding)
{
    struct Case {
        const char* name;
        DWORD type;
    } cases[] = {
        {"holiday.jpg", CXIMAGE_FORMAT_JPG}, {"HOLIDAY.JPG", CXIMAGE_FORMAT_JPG}, {"a.png", CXIMAGE_FORMAT_PNG},
        {"a.tga", CXIMAGE_FORMAT_TGA},       {"a.jp2", CXIMAGE_FORMAT_JP2},       {"a.pcx", CXIMAGE_FORMAT_PCX},
        {"a.bmp", CXIMAGE_FORMAT_BMP},       {"a.Gif", CXIMAGE_FORMAT_GIF},       {"photo.jpeg", 0},
        {"notes.txt", 0},                    {"jpg", 0},                          {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetImageKitType(c.name), c.type) << c.name;
    EXPECT_EQ(GetImageKitType(nullptr), 0u);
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
    CxImage image, result;
    bool scaled, cropped;
    long l, t, r, b;
    WriteTestPhoto(folder + "photo.jpeg", 400, 300, CXIMAGE_FORMAT_JPG);
    EXPECT_FALSE(LoadPictureCovering((folder + "photo.jpeg").c_str(), 320, 240, image, result, scaled, cropped, l, t, r, b));
    WriteFileBytes(folder + "broken.jpg", {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3});
    EXPECT_FALSE(LoadPictureCovering((folder + "broken.jpg").c_str(), 320, 240, image, result, scaled, cropped, l, t, r, b));
}
