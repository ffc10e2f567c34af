// The registry stand-in: text values under created keys, kept across opens.
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
// Runs the registry calls over a store file that SetUp deletes and then sets as the store path, so
// each test begins with no keys. RegCreateKeyA or RegOpenKeyExA gives a handle, values are set and
// queried through it, and RegCloseKey ends it. Read opens the key anew for every query, so what it
// returns has come from the store and not from the handle that wrote it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_sPath = (TestScratchDir() / "tl_registry_test.ini").string();
        std::remove(m_sPath.c_str());
        SetRegistryStorePath(m_sPath);
    }
    void TearDown() override { SetRegistryStorePath(""); }

    // size works both ways: it goes in as the room in buffer and comes back as the bytes the value
    // needs, so callers set it again before each call. The type is checked only on success.
    LSTATUS Read(const char* name, char* buffer, DWORD* size)
    {
        HKEY key = nullptr;
        // RegCreateKeyA opens the key if it exists already, so this works before and after a test
        // has created it.
        EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", &key), ERROR_SUCCESS);
        DWORD type = 0;
        LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), size);
        if (status == ERROR_SUCCESS) {
            EXPECT_EQ(type, REG_SZ);
        }
        RegCloseKey(key);
        return status;
    }

    std::string m_sPath;
};
}  // namespace

TEST_F(RegistryTest, ValuesSurviveReopeningAndReportTheirSize)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", &key), ERROR_SUCCESS);
    const char text[] = "v1.1";
    // The length 4 leaves out the terminator. Reading adds it, which is why the size reported
    // below is 5.
    EXPECT_EQ(RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), 4), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    RegCloseKey(key);

    char buffer[16] = {};
    DWORD size = sizeof buffer;
    ASSERT_EQ(Read("version", buffer, &size), ERROR_SUCCESS) << "names compare without case";
    EXPECT_STREQ(buffer, "v1.1");
    EXPECT_EQ(size, 5u);

    // Three bytes are too few for the 5 needed; the x filling shows whether anything was copied.
    char small[3] = {'x', 'x', 'x'};
    size = sizeof small;
    EXPECT_EQ(Read("Version", small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(small[0], 'x') << "nothing is copied into a buffer that is too small";

    size = sizeof buffer;
    EXPECT_EQ(Read("ChannelID", buffer, &size), ERROR_FILE_NOT_FOUND);
}

// A read-only open finds only a key that exists, and makes none.
TEST_F(RegistryTest, AReadOnlyOpenFindsExistingKeysAndMakesNone)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    // The failed open leaves the handle null.
    EXPECT_EQ(key, nullptr);
    EXPECT_FALSE(std::filesystem::exists(m_sPath)) << "nothing was written";

    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", &key), ERROR_SUCCESS);
    // In memory the text is four characters, C, colon, backslash and x, so again no terminator is
    // passed.
    ASSERT_EQ(RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\x"), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\maker\\game", 0, KEY_READ, &key), ERROR_SUCCESS);
    char value[16];
    DWORD size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "C:\\x");
    RegCloseKey(key);
    // The same path under another root is a different key, so creating it under HKEY_LOCAL_MACHINE
    // does not make it exist here.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Maker\\Game", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, RefusesWhatWouldBreakTheStore)
{
    HKEY key = nullptr;
    // Brackets mark a section in ini text, so a key name may not contain them; a root handle is
    // required as well.
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\[evil]", &key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyA(nullptr, "Software", &key), ERROR_INVALID_PARAMETER);
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", &key), ERROR_SUCCESS);
    const char forged[] = "1\n[Other]\nx=y";
    // Only failure is required, not a particular code. The line breaks in the value would
    // otherwise end its line and begin a section of their own.
    EXPECT_NE(RegSetValueExA(key, "Value", 0, REG_SZ, reinterpret_cast<const BYTE*>(forged), sizeof forged - 1), ERROR_SUCCESS);
    // Values are text only: another type is refused even though its four bytes would be valid
    // characters.
    EXPECT_EQ(RegSetValueExA(key, "Value", 0, 4 /* a DWORD */, reinterpret_cast<const BYTE*>("1234"), 4), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);

    SetRegistryStorePath("");
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software", &key), ERROR_INVALID_PARAMETER) << "no store, no keys";
}

TEST_F(RegistryTest, TheClassesRootKeepsItsOwnKeysAndADefaultValue)
{
    HKEY classes = nullptr, machine = nullptr;
    // Both handles use the same path, so only the root can keep their values apart.
    ASSERT_EQ(RegCreateKeyA(HKEY_CLASSES_ROOT, "Software\\Maker\\Game", &classes), ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Maker\\Game", &machine), ERROR_SUCCESS);
    const char text[] = "/opt/maker/bin/app";
    // A null name addresses the key's default value.
    EXPECT_EQ(RegSetValueExA(classes, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text - 1),
              ERROR_SUCCESS);
    char buffer[32] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(classes, "", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS)
        << "an empty name is the default value too";
    EXPECT_STREQ(buffer, text);
    // The query above replaced size with the length of the value, so the full room has to be set
    // again.
    size = sizeof buffer;
    EXPECT_EQ(RegQueryValueExA(machine, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_FILE_NOT_FOUND)
        << "the other root does not share it";
    RegCloseKey(classes);
    RegCloseKey(machine);
}
