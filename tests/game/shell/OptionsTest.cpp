// The settings file: defaults on a fresh install, the round trip, and values
// a player may have edited.
#include "game/shell/Options.h"
#include "game/shell/SafeFormat.h"
#include "game/shell/ShellUtil.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/Profile.h"

namespace {
// Runs the settings through a real ini file: a test writes or removes the file, loads it with
// LoadOptions, and checks the results in COwnOptions and in globals, or saves and reads single
// keys back. Loading also counts a start, so each LoadOptions call raises the run number. Separate
// tests cover the format check that guards editable texts, and the GUID and version helpers.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sPath = (TestScratchDir() / "tl_options_test.ini").string();
        // A missing file is what makes the first load a fresh install.
        std::remove(m_sPath.c_str());
    }
    // Replaces the whole file; the temporary stream is closed before the next statement reads it.
    void Write(const std::string& text) { std::ofstream(m_sPath) << text; }
    std::string Value(const char* section, const char* key)
    {
        char buffer[512];
        // The default text cannot be mistaken for a stored value, so an absent key differs from an
        // empty one.
        GetPrivateProfileStringA(section, key, "<missing>", buffer, sizeof buffer, m_sPath.c_str());
        return buffer;
    }

    std::string m_sPath;
};
}  // namespace

TEST_F(OptionsTest, FreshInstallGetsDefaultsAndWritesEveryKey)
{
    CSettingsFile file(m_sPath);
    COwnOptions own;
    LoadOptions(file, own, false);
    EXPECT_EQ(own.m_nNumRuns, 1) << "this start is counted";
    EXPECT_EQ(own.m_nFullScreen, 1);
    EXPECT_EQ(g_nMusicVolume, 100);
    EXPECT_EQ(g_nLastLevel[2], 20);
    EXPECT_EQ(g_nLastUpdateProcessed, 99);
    EXPECT_TRUE(g_nMusicTrack == 1 || g_nMusicTrack == 2);
    ASSERT_EQ(g_szAppGuid[0], '{') << "a new install id is made";

    CEngineOptions engine;
    // Without this flag the engine's values would not be written and the MuteSound check below
    // would fail.
    engine.m_bEngineReady = true;
    engine.m_bSoundOn = false;
    SaveOptions(file, own, engine, false, "v1.1");
    EXPECT_EQ(Value("Misc", "NumRuns"), "1");
    EXPECT_EQ(Value("Misc", "AppGuid"), g_szAppGuid);
    // The key holds the opposite of the engine's flag: sound off is stored as mute 1.
    EXPECT_EQ(Value("Audio", "MuteSound"), "1");
    EXPECT_EQ(Value("Info", "Version"), "v1.1");
    EXPECT_EQ(Value("Misc", "LastUpdateProcessed"), "99");
    EXPECT_EQ(Value("Misc", "Email"), "<missing>") << "the e-mail keys only with e-mail capture";

    LoadOptions(file, own, false);
    // The saved 1 is read back and this start is added to it.
    EXPECT_EQ(own.m_nNumRuns, 2);
}

TEST_F(OptionsTest, EditedValuesAreCutClampedOrIgnored)
{
    // Everything after [Misc] belongs to that section, including the score name in the last
    // literal.
    Write("[Audio]\nMusicTrack=3\nMusicVolume=250\n[Misc]\nRacingName=" + std::string(300, 'R') +
          "\nLastUpdateProcessed=0\nLastGetUpdatesTime=123456789012\nLastGetContentTime=garbage\n"
          "HighScoreDefaultName=" + std::string(100, 'N') + "\n");
    CSettingsFile file(m_sPath);
    COwnOptions own;
    LoadOptions(file, own, false);
    EXPECT_TRUE(g_nMusicTrack == 1 || g_nMusicTrack == 2) << "the stored track is not used";
    EXPECT_EQ(g_nMusicVolume, 100);
    EXPECT_EQ(std::strlen(g_szRacingName), sizeof g_szRacingName - 1);
    EXPECT_EQ(std::strlen(own.m_szHighScoreDefaultName), kMaxScoreNameLetters) << "room left for the caret";
    // A stored 0 is a valid value and must not be replaced by the default of 99.
    EXPECT_EQ(g_nLastUpdateProcessed, 0);
    // The number needs more than 32 bits, so a narrower type on the way would change it.
    EXPECT_EQ(g_nLastGetUpdatesTime, 123456789012);
    EXPECT_EQ(g_nLastGetContentTime, 0);
}

TEST_F(OptionsTest, EngineValuesAreWrittenOnlyFromARunningEngine)
{
    Write("[Audio]\nMuteSound=1\nEffectsVolume=40\n[Display]\nFullScreen=0\n");
    CSettingsFile file(m_sPath);
    COwnOptions own;
    LoadOptions(file, own, false);
    // The engine options are left at their defaults, with no engine marked ready. The file's
    // values must survive: a stored FullScreen of 0 would show if the default of 1 were written
    // over it.
    SaveOptions(file, own, CEngineOptions{}, false, "v1.1");
    EXPECT_EQ(Value("Audio", "MuteSound"), "1");
    EXPECT_EQ(Value("Audio", "EffectsVolume"), "40");
    EXPECT_EQ(Value("Display", "FullScreen"), "0");
}

TEST(SafeFormat, UsesAnInfoTextOnlyWithTheExpectedConversions)
{
    // Each letter in expected stands for one conversion, in order. %d and %i both count as i, and
    // %% takes no argument. Widths, length prefixes, %n and a lone % at the end are refused, as is
    // any difference in number.
    struct Case {
        const char* format;
        const char* expected;
        bool matches;
    } cases[] = {
        {"Version %s", "s", true},
        {"%i of %s", "is", true},
        {"%d of %s", "is", true},
        {"100%% sure %s", "s", true},
        {"no conversion", "", true},
        {"%s %s", "s", false},
        {"%n", "", false},
        {"%s", "i", false},
        {"%08x", "x", false},
        {"%ls", "s", false},
        {"dangling %", "", false},
        {"%s", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMatches(c.format, c.expected), c.matches) << c.format;
    // The first text has too many conversions for one string argument, so the fallback is
    // formatted instead.
    EXPECT_EQ(FormatText("%s %s %n", "s", "About %s", "v1.1"), "About v1.1");
    EXPECT_EQ(FormatText("Tave Lore %s", "s", "About %s", "v1.1"), "Tave Lore v1.1");
}

TEST(ShellUtil, GuidTextAndVersionNumbers)
{
    // The braced GUID form has 32 digits, 4 hyphens and 2 braces, 38 characters, so this buffer
    // lacks just the room for the terminator.
    char small[38];
    EXPECT_FALSE(MakeGuidString(small, sizeof small)) << "a buffer below the longest text is refused";
    char guid[kGuidTextSize];
    ASSERT_TRUE(MakeGuidString(guid, sizeof guid));
    EXPECT_EQ(guid[0], '{');
    EXPECT_EQ(guid[std::strlen(guid) - 1], '}');

    int major = 0, minor = 0;
    EXPECT_TRUE(ParseVersion("v1.1", &major, &minor));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 1);
    // The leading v is optional and each part may have several digits, but a version without a
    // minor part is refused.
    EXPECT_TRUE(ParseVersion("12.34", &major, &minor));
    EXPECT_EQ(major, 12);
    EXPECT_EQ(minor, 34);
    EXPECT_FALSE(ParseVersion("v1", &major, &minor));
}
