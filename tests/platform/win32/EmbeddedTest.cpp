// A file embedded by the build is found as a resource of the executable.
#include "platform/win32/Resources.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(EmbeddedResources, BuildEmbedsFilesWholeAndUncopied)
{
    HRSRC found = FindResourceA(nullptr, "SAMPLE", "TESTBLOB");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(SizeofResource(nullptr, found), 15u);
    const void* data = LockResource(LoadResource(nullptr, found));
    EXPECT_EQ(std::memcmp(data, "embedded sample", 15), 0);
}

TEST(EmbeddedResources, TheGameCarriesTheHelpOfTheModeSelectScreen)
{
    char text[1024];
    EXPECT_GT(LoadStringA(nullptr, 41059, text, sizeof text), 100);
    EXPECT_NE(std::strstr(text, "Letter racing"), nullptr) << text;
}
