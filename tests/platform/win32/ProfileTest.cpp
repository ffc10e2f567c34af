// Ini files with the semantics the game's settings rely on.
#include "platform/win32/Profile.h"
#include "platform/win32/SafeFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
// Runs the profile calls against a real test.ini, which SetUp removes so that each test starts
// without one. WriteRaw and ReadRaw go around the profile functions to set and inspect the exact
// bytes, while Get reads through them. Outside a batch a write reaches the file at once. While a
// CProfileBatch is open on the file, writes are held back but already visible to reads, and they
// reach the disk only through the outer batch's Commit.
class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::path(std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "/tmp") / "profile";
        std::filesystem::create_directories(m_Folder);
        m_sPath = (m_Folder / "test.ini").string();
        // The folder outlives a test, so a file left by an earlier one would otherwise supply
        // values where defaults are expected.
        std::filesystem::remove(m_sPath);
    }
    // Binary mode keeps \n and \r\n as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next call reads it.
    void WriteRaw(const std::string& text) { std::ofstream(m_sPath, std::ios::binary) << text; }
    std::string ReadRaw()
    {
        std::ifstream in(m_sPath, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string Get(const char* section, const char* key, const char* fallback = "none", DWORD size = 256)
    {
        // Filled with X so that the check of buffer[n] proves the call wrote the terminator
        // itself; n must stay below size.
        std::string buffer(size, 'X');
        DWORD n = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, m_sPath.c_str());
        EXPECT_EQ(buffer[n], '\0');
        return buffer.substr(0, n);
    }
    std::filesystem::path m_Folder;
    std::string m_sPath;
};
}  // namespace

TEST_F(Profile, NamesCompareWithoutCaseAndValuesAreTrimmed)
{
    // Blanks are trimmed around keys and values and also inside the brackets, so "[ audio ]" is
    // found as AUDIO.
    WriteRaw("; comment\r\n[Display]\r\n  FullScreen =  0  \r\nName=\" spaced \"\r\n[ audio ]\r\nVolume=75\r\nVolume=10\r\n");
    EXPECT_EQ(Get("display", "FULLSCREEN"), "0");
    EXPECT_EQ(Get("Display", "name"), " spaced ") << "quotes are removed, their content kept";
    EXPECT_EQ(GetPrivateProfileIntA("AUDIO", "volume", 5, m_sPath.c_str()), 75u) << "first duplicate wins";
    // The fallback loses its trailing blanks too, and a null fallback reads as an empty string.
    EXPECT_EQ(Get("Display", "Missing", "fallback  "), "fallback");
    EXPECT_EQ(Get("Nowhere", "FullScreen", nullptr), "");
}

TEST_F(Profile, IntegersTakeTheLeadingNumber)
{
    WriteRaw("[S]\na=42abc\nb=-7\nc=abc\nd=\ne=99999999999\n");
    // The default 13 is used only when the key is missing: "abc" and an empty value give 0. A
    // number too large for an int stops at 2147483647. The cast below turns the unsigned result
    // back into -7.
    const std::pair<const char*, int> table[] = {{"a", 42}, {"b", -7}, {"c", 0}, {"d", 0}, {"e", 2147483647}, {"missing", 13}};
    for (const auto& [key, expected] : table)
        EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", key, 13, m_sPath.c_str())), expected) << key;
}

TEST_F(Profile, AMissingFileReadsAsDefaults)
{
    EXPECT_EQ(Get("Display", "FullScreen", "1"), "1");
    EXPECT_EQ(GetPrivateProfileIntA("Display", "FullScreen", 1, m_sPath.c_str()), 1u);
    EXPECT_FALSE(std::filesystem::exists(m_sPath)) << "reading creates nothing";
}

TEST_F(Profile, ResultIsCutToTheBufferAndTerminated)
{
    WriteRaw("[S]\nk=abcdefghij\n");
    // Size counts the terminator: 5 leaves room for "abcd", 1 for nothing, and 11 fits all ten
    // letters exactly.
    EXPECT_EQ(Get("S", "k", "", 5), "abcd");
    EXPECT_EQ(Get("S", "k", "", 1), "");
    EXPECT_EQ(Get("S", "k", "", 11), "abcdefghij");
}

TEST_F(Profile, LongValuesRoundTrip)
{
    std::string big(262144, 'q');
    // An equals sign inside the value must survive, as only the first one on a line separates key
    // from value.
    big[1000] = '=';
    ASSERT_TRUE(WritePrivateProfileStringA("Scores", "daily", big.c_str(), m_sPath.c_str()));
    EXPECT_EQ(Get("scores", "DAILY", "", 393216), big);
}

TEST_F(Profile, WritesUpdateInPlaceAndKeepEverythingElse)
{
    WriteRaw("; settings\n[Display]\nFullScreen=1\n\n[Audio]\nMute=0\n");
    ASSERT_TRUE(WritePrivateProfileStringA("display", "fullscreen", "0", m_sPath.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Display", "Shadows", "1", m_sPath.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Internal", "EnableLogging", "1", m_sPath.c_str()));
    // An updated key keeps its spelling in the file. A new key goes after the last key of its
    // section, before the blank line, and a new section goes to the end after a blank line of its
    // own.
    EXPECT_EQ(ReadRaw(), "; settings\n[Display]\nFullScreen=0\nShadows=1\n\n[Audio]\nMute=0\n\n[Internal]\nEnableLogging=1\n");
    // A null value deletes the key but leaves the emptied [Audio] header; a null key deletes the
    // whole section, including the blank line that followed it.
    ASSERT_TRUE(WritePrivateProfileStringA("Audio", "Mute", nullptr, m_sPath.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Display", nullptr, nullptr, m_sPath.c_str()));
    EXPECT_EQ(ReadRaw(), "; settings\n[Audio]\n\n[Internal]\nEnableLogging=1\n");
}

TEST_F(Profile, LineBreaksCannotForgeKeysAndCrLfFilesStayCrLf)
{
    WriteRaw("[S]\r\nk=1\r\n");
    // Written as it stands, this value would start a new line and add a section, so the call fails
    // and leaves the file alone.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2\n[Evil]\nx=1", m_sPath.c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("S]\n[T", "k", "2", m_sPath.c_str()));
    // The added line takes over the \r\n ending the file already uses.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "j", "2", m_sPath.c_str()));
    EXPECT_EQ(ReadRaw(), "[S]\r\nk=1\r\nj=2\r\n");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "1", (m_Folder / "no-such-folder" / "x.ini").c_str()));
}

TEST_F(Profile, NullSectionOrKeyListsNames)
{
    WriteRaw("[A]\nx=1\ny=2\n[B]\n");
    char buffer[64];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer, m_sPath.c_str());
    // Each name ends in a null and one more closes the list. The count leaves out that last one:
    // "A", null, "B", null makes 4, so n + 1 covers 5 bytes.
    EXPECT_EQ(std::string(buffer, n + 1), std::string("A\0B\0\0", 5));
    n = GetPrivateProfileStringA("a", nullptr, "", buffer, sizeof buffer, m_sPath.c_str());
    EXPECT_EQ(std::string(buffer, n + 1), std::string("x\0y\0\0", 5));
    // The full list needs 5 bytes. With 4, the result is size less 2 and the buffer ends in two
    // nulls, so "y" is dropped.
    n = GetPrivateProfileStringA("a", nullptr, "", buffer, 4, m_sPath.c_str());
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(std::string(buffer, 4), std::string("x\0y\0", 4).substr(0, 2) + std::string("\0\0", 2));
}

TEST_F(Profile, ABatchWritesTheWholeFileOnceAtItsCommit)
{
    WriteRaw("[Audio]\nMusicVolume=100\n");
    const std::string other = (m_Folder / "other.ini").string();
    std::filesystem::remove(other);
    {
        CProfileBatch batch(m_sPath.c_str());
        CProfileBatch nested(m_sPath.c_str());  // the outer one still holds the file
        ASSERT_TRUE(WritePrivateProfileStringA("Audio", "MusicVolume", "40", m_sPath.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("Misc", "NumRuns", "3", m_sPath.c_str()));
        // Deleting a key that does not exist succeeds and leaves no trace in the text written
        // later.
        ASSERT_TRUE(WritePrivateProfileStringA("Misc", "Gone", nullptr, m_sPath.c_str()));
        EXPECT_EQ(GetPrivateProfileIntA("Audio", "MusicVolume", 0, m_sPath.c_str()), 40u) << "read from the batch";
        EXPECT_EQ(Get("Misc", "NumRuns"), "3");
        EXPECT_EQ(ReadRaw(), "[Audio]\nMusicVolume=100\n") << "nothing on disk yet";
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "1", other.c_str()));
        EXPECT_TRUE(std::filesystem::exists(other)) << "another file is written as ever";
        EXPECT_TRUE(nested.Commit()) << "the outer batch writes";
        EXPECT_EQ(ReadRaw(), "[Audio]\nMusicVolume=100\n");
        EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(ReadRaw(), "[Audio]\nMusicVolume=40\n\n[Misc]\nNumRuns=3\n");
    {
        CProfileBatch unchanged(m_sPath.c_str());
        EXPECT_EQ(Get("Misc", "NumRuns"), "3");
        // Removed while the batch is open, so a Commit that wrote regardless would bring the file
        // back.
        std::filesystem::remove(m_sPath);
        EXPECT_TRUE(unchanged.Commit());
    }
    EXPECT_FALSE(std::filesystem::exists(m_sPath)) << "a batch that changed nothing writes nothing";
}

// What Commit returns is the write's outcome; a batch that ends without its
// Commit writes nothing behind the caller's back.
TEST_F(Profile, ABatchReportsAFailedWriteAndWritesOnlyAtItsCommit)
{
    WriteRaw("[Audio]\nMusicVolume=100\n");
    {
        CProfileBatch batch(m_sPath.c_str());
        ASSERT_TRUE(WritePrivateProfileStringA("Audio", "MusicVolume", "40", m_sPath.c_str()));
        SetSafeWriteFailureForTests(ESafeWriteStep::Rename);
        EXPECT_FALSE(batch.Commit());
        // The injected failure is switched off before the next write, so that only the missing
        // Commit can keep 30 out of the file.
        SetSafeWriteFailureForTests(ESafeWriteStep::None);
        ASSERT_TRUE(WritePrivateProfileStringA("Audio", "MusicVolume", "30", m_sPath.c_str()));
    }
    // Neither the 40 of the failed Commit nor the 30 that was never committed has replaced the
    // 100.
    EXPECT_EQ(ReadRaw(), "[Audio]\nMusicVolume=100\n");
}
