// Resources found by name and type, the newest registration first.
#include "platform/win32/Resources.h"

#include <gtest/gtest.h>

TEST(Resources, FoundByNameAndTypeWithoutCase)
{
    static const unsigned char first[] = {1, 2, 3};
    static const unsigned char second[] = {9};
    const EmbeddedResource table[] = {{"TEXT", "ADDWORDS", first, sizeof first}};
    RegisterEmbeddedResources(table, 1);

    HRSRC found = FindResourceA(nullptr, "addwords", "text");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), 3u);
    EXPECT_EQ(LockResource(LoadResource(nullptr, found)), first);
    EXPECT_EQ(FindResourceA(nullptr, "ADDWORDS", "REZFILE"), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, nullptr, "TEXT"), nullptr);

    const EmbeddedResource shadow[] = {{"TEXT", "ADDWORDS", second, sizeof second}};
    RegisterEmbeddedResources(shadow, 1);
    EXPECT_EQ(SizeofResource(nullptr, FindResourceA(nullptr, "ADDWORDS", "TEXT")), 1u);

    UnregisterEmbeddedResource("ADDWORDS", "TEXT");
    EXPECT_EQ(FindResourceA(nullptr, "ADDWORDS", "TEXT"), nullptr);
}
