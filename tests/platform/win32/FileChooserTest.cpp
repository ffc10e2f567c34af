// The desktop's file chooser: what its answers mean, the arguments it gets
// (each one whole, no shell between) and the bound on what is read from it.
#include "platform/win32/FileChooser.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "tests/support/FakeFileChooser.h"
#include "tests/support/ScratchDir.h"

namespace {
// Starts the chooser and polls it until it has ended.
EFileChoice Choose(std::string& path)
{
    CDesktopChooser chooser;
    if (!chooser.Start("Pick one; rm -rf $HOME", "Picture Files", {"*.jpg", "*.png"}))
        return EFileChoice::NoChooser;
    EFileChoice choice = EFileChoice::NoChooser;
    while (!chooser.Poll(choice, path))
        ::usleep(1000);
    return choice;
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(FileChooser, AnswersMeanChosenCancelledOrAskInTheGame)
{
    const std::string overlong(kMaxChosenPathChars + 1, 'x');
    struct Case {
        const char* what;
        std::string body;
        EFileChoice expected;
        std::string path;
    } cases[] = {
        {"a chosen file", "echo /home/me/beach.jpg", EFileChoice::Chosen, "/home/me/beach.jpg"},
        {"a name with blanks and quotes", "printf '%s\\n' \"/tmp/my 'best' photo.png\"", EFileChoice::Chosen,
         "/tmp/my 'best' photo.png"},
        {"cancelled", "exit 1", EFileChoice::Cancelled, ""},
        {"no answer", "exit 0", EFileChoice::Cancelled, ""},
        {"a relative path", "echo beach.jpg", EFileChoice::Cancelled, ""},
        {"two lines", "printf '/a.jpg\\n/b.jpg\\n'", EFileChoice::Cancelled, ""},
        {"an overlong answer", "echo /" + overlong, EFileChoice::Cancelled, ""},
        {"an endless answer", "while :; do echo /x.jpg; done", EFileChoice::Cancelled, ""},
        {"no desktop to show it on", "exit 255", EFileChoice::NoChooser, ""},
        {"no chooser at all", "", EFileChoice::NoChooser, ""},
    };
    for (const Case& c : cases) {
        CFakeFileChooser chooser(c.body);
        std::string path;
        EXPECT_EQ(Choose(path), c.expected) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
    }
}

TEST(FileChooser, EachArgumentArrivesWhole)
{
    for (const char* name : {"zenity", "kdialog"}) {
        CFakeFileChooser chooser("x", name);
        const std::filesystem::path log = chooser.Folder() / "arguments.txt";
        std::ofstream(chooser.Folder() / name) << "#!/bin/sh\nprintf '[%s]\\n' \"$@\" > '" << log.string()
                                               << "'\necho /p.jpg\n";
        std::string path;
        ASSERT_EQ(Choose(path), EFileChoice::Chosen) << name;
        const std::string args = ReadAll(log);
        EXPECT_NE(args.find("Pick one; rm -rf $HOME"), std::string::npos) << name << ": " << args;
        EXPECT_NE(args.find("*.jpg *.png"), std::string::npos) << name << ": " << args;
    }
}

TEST(FileChooser, ZenityIsAskedBeforeKdialog)
{
    CFakeFileChooser chooser("echo /from-zenity.jpg");
    std::ofstream(chooser.Folder() / "kdialog") << "#!/bin/sh\necho /from-kdialog.jpg\n";
    std::filesystem::permissions(chooser.Folder() / "kdialog", std::filesystem::perms::owner_all);
    std::string path;
    ASSERT_EQ(Choose(path), EFileChoice::Chosen);
    EXPECT_EQ(path, "/from-zenity.jpg");
    // A zenity that cannot show itself leaves the choice to kdialog.
    std::ofstream(chooser.Folder() / "zenity") << "#!/bin/sh\nexit 255\n";
    ASSERT_EQ(Choose(path), EFileChoice::Chosen);
    EXPECT_EQ(path, "/from-kdialog.jpg");
}

// The game never waits for the chooser: a poll while it is up comes back at
// once, and a chooser still up when the game lets go of it is ended.
TEST(FileChooser, PollingNeverWaitsAndAChooserLeftUpIsEnded)
{
    // The chooser's PATH holds only itself: sleep is named by its own path.
    const std::string sleep = FindProgramOnPath("sleep");
    ASSERT_FALSE(sleep.empty());
    CFakeFileChooser chooser("echo $$ > '" + (TestScratchDir() / "chooser.pid").string() + "'; exec " + sleep + " 600");
    int pid = 0;
    {
        CDesktopChooser up;
        ASSERT_TRUE(up.Start("t", "f", {"*.jpg"}));
        EFileChoice choice;
        std::string path;
        EXPECT_FALSE(up.Poll(choice, path)) << "still up";
        EXPECT_TRUE(up.IsUp());
        while (!(std::ifstream(TestScratchDir() / "chooser.pid") >> pid))
            ::usleep(1000);
    }
    EXPECT_NE(::kill(pid, 0), 0) << "ended with its owner";
}
