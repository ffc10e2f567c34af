// Headless message boxes: the hook answers, or the default button does.
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

// Calls MessageBoxA without a hook, where MB_YESNO gives IDYES and a box with no button flag gives
// IDOK, then with one, whose return value becomes the answer.
TEST(MessageBox, HeadlessAnswersWithTheDefaultButtonOrTheHook)
{
    EXPECT_EQ(MessageBoxA(nullptr, "Continue?", "Tave Lore", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "Oops", "Tave Lore", MB_ICONEXCLAMATION), IDOK);
    std::string seen;
    SetMessageBoxHookForTests([&](const char* text, const char* caption, UINT type) {
        seen = std::string(caption) + "|" + text + "|" + std::to_string(type);
        return IDNO;
    });
    EXPECT_EQ(MessageBoxA(nullptr, "Full screen?", "Tave Lore", MB_YESNO), IDNO);
    EXPECT_EQ(seen, "Tave Lore|Full screen?|4");
    // The hook writes to seen by reference, so it must go before seen does.
    SetMessageBoxHookForTests(nullptr);
}
