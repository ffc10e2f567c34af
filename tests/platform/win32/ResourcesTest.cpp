// Resources found by name and type, the newest registration first.
#include "platform/win32/Resources.h"

#include <gtest/gtest.h>

#include <cstring>

// Registers small resource tables and looks them up through the Win32 resource and string calls.
// Registrations are global and outlast a test, so each test removes its own at the end; the
// LoadStringA test counts on finding no string table when it starts.
TEST(Resources, FoundByNameAndTypeWithoutCase)
{
    static const unsigned char first[] = {1, 2, 3};
    static const unsigned char second[] = {9};
    const EmbeddedResource table[] = {{"TEXT", "ADDWORDS", first, sizeof first}};
    RegisterEmbeddedResources(table, 1);

    HRSRC found = FindResourceA(nullptr, "addwords", "text");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 3u);
    // The address registered comes back itself, so the bytes are not copied and must outlive their
    // registration.
    EXPECT_EQ(LockResource(LoadResource(nullptr, found)), first);
    EXPECT_EQ(FindResourceA(nullptr, "ADDWORDS", "REZFILE"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, nullptr, "TEXT"), nullptr);

    const EmbeddedResource shadow[] = {{"TEXT", "ADDWORDS", second, sizeof second}};
    RegisterEmbeddedResources(shadow, 1);
    EXPECT_EQ(SizeofResource(nullptr, FindResourceA(nullptr, "ADDWORDS", "TEXT")), 1u);

    UnregisterEmbeddedResource("ADDWORDS", "TEXT");
    // One call removed both registrations; the older one does not reappear.
    EXPECT_EQ(FindResourceA(nullptr, "ADDWORDS", "TEXT"), nullptr);
}

TEST(Resources, StringsComeFromTheTableByIdCutToTheBuffer)
{
    char buffer[16] = "untouched";
    EXPECT_EQ(LoadStringA(nullptr, 7, buffer, sizeof buffer), 0) << "no table";
    EXPECT_STREQ(buffer, "");

    // A line counts when it starts with a number; the text follows after a blank or tab. The size
    // passed below leaves out the terminator, so the final "8" ends with the data.
    static const char text[] = "# not a string\n7 Seven\r\n12\tTwelve and a long tail\n77 \nx8 no id\n8";
    const EmbeddedResource table[] = {
        {kStringTableType, kStringTableName, reinterpret_cast<const unsigned char*>(text), sizeof text - 1}};
    RegisterEmbeddedResources(table, 1);
    // "Twelve and a lo" is 15 characters, which with the terminator fills the 16 bytes. 77 and 8
    // have no text, and the last two ids are not in the table.
    const struct {
        UINT id;
        const char* expected;
    } cases[] = {{7, "Seven"}, {12, "Twelve and a lo"}, {77, ""}, {8, ""}, {1, ""}, {4294967295u, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(LoadStringA(nullptr, c.id, buffer, sizeof buffer), static_cast<int>(std::strlen(c.expected)))
            << c.id;
        EXPECT_STREQ(buffer, c.expected) << c.id;
    }
    EXPECT_EQ(LoadStringA(nullptr, 7, buffer, 1), 0) << "room for the terminator only";
    EXPECT_EQ(LoadStringA(nullptr, 7, nullptr, 16), 0);
    UnregisterEmbeddedResource(kStringTableName, kStringTableType);
}
