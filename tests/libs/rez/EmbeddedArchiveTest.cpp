// The MAIN archive that the build packs from data/ and embeds in the
// program: it opens, and its language files give the game's texts.
#include "libs/core/DataDir.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"

#include <gtest/gtest.h>

TEST(EmbeddedArchive, MainOpensAndItsLanguageFilesGiveTheTexts)
{
    ResetDataDirForTests();
    ASSERT_TRUE(g_RezMgr.OpenFromResource(nullptr, "MAIN"));
    EXPECT_EQ(g_RezMgr.GetHeader().m_sTitle, "Tave Lore MAIN");
    EXPECT_FALSE(g_RezMgr.AddOverlayFromResource(nullptr, "NO_SUCH_OVERLAY", true));

    EXPECT_EQ(g_Info.LoadGameFile("language.zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    std::string language = g_Info.GetString("language", nullptr, nullptr, "default", "", true);
    EXPECT_EQ(language, "english");
    EXPECT_EQ(g_Info.LoadGameFile("lang-" + language + ".zuf", g_pRezFileReader), INFO_FROM_ARCHIVE);
    EXPECT_EQ(GetText("GAME_TITLE", ""), "Tave Lore");
    EXPECT_EQ(GetText("ERROR_ACCESS_PICTURE_DATABASE", ""), "ERROR - Unable to access the picture database file!");
    EXPECT_FALSE(GetText("ERROR_CANTINITVEXOR", "").empty());
    EXPECT_TRUE(g_RezMgr.Close());
    g_Info.Clear();
}
