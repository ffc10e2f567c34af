// Build keys from the info store, and the registry values that override them.
#include "game/shell/BuildKeys.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "libs/rez/ZubInfo.h"
#include "platform/win32/Registry.h"

namespace {
// Follows a build key through the three places its value can come from: the default in CBuildKeys,
// the info text given to Load, and the registry values that ApplyRegistryOverrides lays over both.
// Load has to run first, since the text also names the registry folder that the overrides are read
// from. The registry is a file in the scratch folder, deleted before each test so that no value
// passes from one test to the next.
class BuildKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sStore = (TestScratchDir() / "tl_buildkeys_registry.ini").string();
        std::remove(m_sStore.c_str());
        SetRegistryStorePath(m_sStore);
    }
    void TearDown() override { SetRegistryStorePath(""); }

    std::string m_sStore;
};
}  // namespace

TEST_F(BuildKeysTest, InfoKeysReplaceDefaultsAndRegistryValuesReplaceBoth)
{
    // Switches are written in both cases, "true" and "TRUE", and both must read as on. The
    // folder's backslashes are doubled in the text itself, yet it must match the single ones used
    // in the writes below.
    const std::string text =
        "[BUILD]\nSKIP_LOGO_1=true\nDISABLE_PACK_SHARING=TRUE\nVERSION_SUFFIX=tst\nMORE_GAMES_BUTTON_X=40\n"
        "REGISTRY_FOLDER=Software\\\\Test\\\\Game\n";
    CZubInfo info;
    info.LoadFromMemory(text.data(), text.size());

    CBuildKeys keys;
    keys.Load(info);
    EXPECT_TRUE(keys.m_bSkipLogo1);
    EXPECT_TRUE(keys.m_bDisablePackSharing);
    EXPECT_EQ(keys.m_sVersionSuffix, "tst");
    EXPECT_EQ(keys.m_nMoreGamesButtonX, 40);
    EXPECT_TRUE(keys.m_bSupportButton) << "a missing key keeps the build's value";

    ASSERT_TRUE(RegWriteString("DisablePackSharing", "Software\\Test\\Game", "0"));
    ASSERT_TRUE(RegWriteString("ChannelID", "Software\\Test\\Game", std::string(300, 'c').c_str()));
    keys.ApplyRegistryOverrides();
    EXPECT_FALSE(keys.m_bDisablePackSharing) << "the registry's \"0\" turns the build's switch off";
    EXPECT_FALSE(keys.m_bDisableClaimTickets) << "an absent value changes nothing";
    EXPECT_EQ(keys.m_sChannelId.size(), 128u) << "the channel id is cut to its buffer";
}

TEST_F(BuildKeysTest, RegistryIntegersFallBackToTheirDefault)
{
    EXPECT_EQ(RegReadInt("VersionMajor", "Software\\Test\\Game", 7), 7);
    ASSERT_TRUE(RegWriteInt("VersionMajor", "Software\\Test\\Game", 1));
    EXPECT_EQ(RegReadInt("VersionMajor", "Software\\Test\\Game", 7), 1);
    // Four bytes hold three characters and the terminator, so "v1.1.lnx" comes back as "v1." and
    // the read still reports success.
    char small[4];
    ASSERT_TRUE(RegWriteString("Version", "Software\\Test\\Game", "v1.1.lnx"));
    ASSERT_TRUE(RegReadString("Version", "Software\\Test\\Game", small, sizeof small));
    EXPECT_STREQ(small, "v1.") << "cut to the buffer and terminated";
    EXPECT_FALSE(RegWriteString("Version", std::string(300, 'k').c_str(), "x")) << "key paths are bounded";
}
