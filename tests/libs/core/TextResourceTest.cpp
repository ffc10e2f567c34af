// Text resources come back NUL-terminated, with zero padding after the text.
#include "libs/core/TextResource.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/Resources.h"

// Registers two resources with the same bytes, one of type TEXT and one of another type, and loads
// them by name. The tables are shared by the process, so both entries are taken out again at the
// end.
TEST(TextResource, CopiedWithZeroPaddingAndMissingGivesNull)
{
    // There is no NUL among the five bytes, so the terminator checked below has to come from the
    // loader.
    static const unsigned char words[] = {'C', 'A', 'T', '\r', '\n'};
    const EmbeddedResource table[] = {{"TEXT", "TESTWORDS", words, sizeof words},
                                      {"BLOB", "OTHERTYPE", words, sizeof words}};
    RegisterEmbeddedResources(table, 2);

    auto text = LoadTextResource(nullptr, "TESTWORDS");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::memcmp(text.get(), words, sizeof words), 0);
    for (size_t i = sizeof words; i < sizeof words + 32; ++i)
        EXPECT_EQ(text[i], 0) << "byte " << i;

    EXPECT_EQ(LoadTextResource(nullptr, "OTHERTYPE"), nullptr) << "only type TEXT is looked up";
    EXPECT_EQ(LoadTextResource(nullptr, "NOSUCHWORDS"), nullptr);
    // The name comes first here, while in the table the type does.
    UnregisterEmbeddedResource("TESTWORDS", "TEXT");
    UnregisterEmbeddedResource("OTHERTYPE", "BLOB");
}
