// Web links handed to the desktop: only http and https, and the address
// reaches the launcher as one argument, untouched by any shell.
#include "platform/win32/Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {
// Checks which links may be opened and how ShellExecuteA hands one over. ShellTest installs a
// script as the launcher; it runs as a process of its own and records its arguments in a file,
// which WaitForArguments waits for and reads back. Opened applies the Win32 rule that a result
// above 32 means success, while lower values are error codes.
bool Opened(HINSTANCE result)
{
    return reinterpret_cast<intptr_t>(result) > 32;
}

// A launcher that writes each of its arguments on a line of its own.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = TestScratchDir() / "shell";
        // An arguments.txt from an earlier test would end the wait at once with old content.
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        m_Launcher = m_Folder / "launcher.sh";
        m_Output = m_Folder / "arguments.txt";
        // The quoted "$@" keeps each argument whole. The script writes to "part" and then renames
        // it, so arguments.txt never appears half written to the polling test.
        std::ofstream(m_Launcher) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (m_Folder / "part").string()
                                  << "'\nmv '" << (m_Folder / "part").string() << "' '" << m_Output.string() << "'\n";
        fs::permissions(m_Launcher, fs::perms::owner_all);
        SetWebLinkLauncherForTests(m_Launcher.c_str());
    }
    void TearDown() override { SetWebLinkLauncherForTests(nullptr); }

    // Waits at most 6000 times 10 ms, one minute. If the file never appears, the result is empty
    // and the caller's comparison fails.
    std::string WaitForArguments()
    {
        // Bounds a launcher that never ran, not a slow start on a loaded machine.
        for (int i = 0; i < 6000 && !fs::exists(m_Output); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_Output);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path m_Folder, m_Launcher, m_Output;
};
}  // namespace

TEST(WebLinkCheck, OnlyHttpAndHttpsAddressesWithAHostAndNoBlanks)
{
    struct CCase {
        const char* link;
        bool openable;
    };
    const CCase cases[] = {
        {"http://tavelore.example.org/", true},
        {"HTTPS://tavelore.example.org/more?a=1&b=2", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"-http://x", false},
        {"ftp://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(IsOpenableWebLink(c.link), c.openable) << c.link;
    EXPECT_FALSE(IsOpenableWebLink(nullptr));
}

TEST_F(ShellTest, TheLinkIsTheLaunchersOneArgumentEvenWithShellSigns)
{
    // A shell would expand or split this text, so it arrives unchanged only if none interprets it.
    // The newline expected below comes from the script's printf.
    const char* link = "https://example.org/?q=$(touch${IFS}pwned);`id`|x&y='z'";
    EXPECT_TRUE(Opened(ShellExecuteA(nullptr, nullptr, link, nullptr, nullptr, SW_SHOWNORMAL)));
    EXPECT_EQ(WaitForArguments(), std::string(link) + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(ShellTest, ARefusedLinkOrAMissingLauncherReportsFailure)
{
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", "file:///etc/passwd", nullptr, nullptr, 1)),
              SE_ERR_ACCESSDENIED);
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, nullptr, nullptr, nullptr, 1)),
              SE_ERR_ACCESSDENIED);
    // Gives a launcher started by mistake time to leave its file before the check that there is
    // none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(m_Output)) << "the launcher never ran";

    // The link itself is acceptable here, so the error is about the program that cannot be
    // started.
    SetWebLinkLauncherForTests((m_Folder / "no-such-launcher").c_str());
    EXPECT_EQ(reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, nullptr, "https://example.org/", nullptr, nullptr, 1)),
              SE_ERR_NOASSOC);
}
