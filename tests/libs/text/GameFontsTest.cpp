// The game's own fonts as the packed archive and the English language file
// give them: every face the screens and scripts ask for loads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"

namespace {

TEST(GameFonts, LanguageFileFontsLoadFromTheArchive)
{
    std::ifstream in(TL_MAIN_REZ, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CRezMgr rez;
    ASSERT_TRUE(rez.OpenFromMemory(image.data(), image.size()));
    CRezFileReader reader(&rez);
    CZubInfo info;
    ASSERT_TRUE(info.Load("info\\lang-english.zuf", &reader));

    CZubText text;
    ASSERT_TRUE(text.Init(&info, &reader, "", true));
    EXPECT_FALSE(text.Init(&info, &reader, "", true)) << "only once";
    for (const char* face : {"Tahoma", "TAHOMA", "Arial", "EXPO", "Comic Sans MS", "puzzle"})
        EXPECT_NE(text.FindFont(face), nullptr) << face;
    EXPECT_EQ(text.GetDefaultFont(), text.FindFont("tahoma"));
    EXPECT_EQ(text.GetFontCount(), 5);

    CGlyphBitmap piece;
    EXPECT_TRUE(text.FindFont("puzzle")->m_Face.RenderGlyph(U'P', 64 * 40, 64 * 40, 0, piece));
    EXPECT_EQ(piece.m_nWidth, 40);
}

}  // namespace
