// The MAIN archive that the build packs from data/ and embeds in the program.
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"

#include <gtest/gtest.h>

TEST(EmbeddedArchive, MainOpensAndHoldsTheLanguageFiles)
{
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromResource(nullptr, "MAIN"));
    EXPECT_EQ(mgr.GetHeader().m_sTitle, "Tave Lore MAIN");
    EXPECT_NE(mgr.FindItem("info\\language.zuf"), nullptr);
    EXPECT_NE(mgr.FindItem("info\\lang-english.zuf"), nullptr);
    EXPECT_FALSE(mgr.AddOverlayFromResource(nullptr, "NO_SUCH_OVERLAY", true));
    EXPECT_TRUE(mgr.Close());
}
