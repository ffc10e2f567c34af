// The log, the safe file writer, the whole-file reader, the data folder and
// the random sequence.
#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/Random.h"
#include "libs/core/SafeWrite.h"
#include "libs/core/WholeFile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
// Runs the log, the file writer and reader, the data folder and the random generator for real, on
// files in a scratch folder. The file tests build a path with the scratch helper, call the code
// under test, then compare the raw bytes left on disk. The log object, the logging switch and the
// write-interrupt switch are shared by the whole process, so the tests that use them close or
// reset them before they end.
std::string ReadAll(const std::string& path)
{
    // Binary mode keeps the bytes as they are on disk. A file that can't be opened reads as an
    // empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Scratch(const char* name)
{
    return (TestScratchDir() / ("tl_core_" + std::string(name))).string();
}
}  // namespace

TEST(LogFile, WritesOnlyWhileLoggingAndCutsLongLines)
{
    std::string path = Scratch("log.txt");
    // A log left by an earlier run could add to the size that is checked below.
    std::remove(path.c_str());
    ASSERT_TRUE(g_LogFile.Open(path.c_str(), true));
    EXPECT_FALSE(g_LogFile.Open(path.c_str(), true)) << "a second open is refused";

    g_bLogging = false;
    LogPrintf("hidden\n");
    g_bLogging = true;
    // The text goes in as an argument, so its percent sign is not taken as a format.
    LogPrintf("%s\n", "100% as it is");
    LogPrintf("%s", std::string(2000, 'x').c_str());
    g_bLogging = false;
    // The log must be closed before the read, so that buffered text has reached the file.
    g_LogFile.Close();

    std::string text = ReadAll(path);
    EXPECT_EQ(text.find("hidden"), std::string::npos);
    EXPECT_EQ(text.substr(0, 14), "100% as it is\n");
    // 14 is the first line with its newline; of the 2000 x characters 511 are kept.
    EXPECT_EQ(text.size(), 14u + 511u);
}

TEST(LogFile, APathLongerThan255CharactersIsRefusedNotCut)
{
    const std::string folder = Scratch("longlog/");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (size_t length : {255u, 256u, 300u}) {
        // Pads the name so that the whole path has exactly the wanted length. At 300 the folder
        // part must be at least 46 characters long, or the name would reach 255 and the check
        // below stops the test.
        const std::string path = folder + std::string(length - folder.size(), 'l');
        ASSERT_LT(length - folder.size(), 255u) << "each name must fit in the folder";
        const bool fits = length <= 255;
        EXPECT_EQ(g_LogFile.Open(path.c_str(), false), fits) << length;
        g_LogFile.Close();
        EXPECT_EQ(std::filesystem::exists(path), fits) << length;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no file under a cut name";
    std::filesystem::remove_all(folder);
}

TEST(SafeWrite, ReplacesWholeFileAndSurvivesAnInterruptedWrite)
{
    std::string path = Scratch("safe.bin");
    ASSERT_TRUE(SafeWriteFile(path, "first", 5));
    EXPECT_EQ(ReadAll(path), "first");

    SetSafeWriteInterruptForTests(true);
    EXPECT_FALSE(SafeWriteFile(path, "second, longer", 14));
    // Must be off again before the next write, which is expected to succeed.
    SetSafeWriteInterruptForTests(false);
    EXPECT_EQ(ReadAll(path), "first") << "the old file stays whole";

    EXPECT_TRUE(SafeWriteFile(path, "third", 5));
    EXPECT_EQ(ReadAll(path), "third");
    EXPECT_FALSE(SafeWriteFile("/nonexistent-folder/x", "x", 1));
}

TEST(SafeWrite, ClearsTheTemporaryFilesOfKilledWritersButNotOfRunningOnes)
{
    std::string path = Scratch("kept.bin");
    // A child that ends at once gives the number of a process that no longer runs.
    const pid_t gone = ::fork();
    // The child leaves through _exit so that it does not run the test program's exit handlers or
    // flush its copied buffers.
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // A writer's temporary name is the target path, ".tmp", the process number, a dash and a
    // further number. The child has been waited for, so its number is free.
    const std::string dead = path + ".tmp" + std::to_string(gone) + "-3";
    // The parent of the test program serves as a running process other than this one.
    const std::string live = path + ".tmp" + std::to_string(::getppid()) + "-0";
    const std::string other = path + ".tmpnot-a-pid";
    for (const std::string& name : {dead, live, other})
        std::ofstream(name) << "half a save";
    // The clearing happens as part of an ordinary write to the same path.
    ASSERT_TRUE(SafeWriteFile(path, "whole", 5));
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live)) << "a running writer's file stays";
    EXPECT_TRUE(std::filesystem::exists(other));
    for (const std::string& name : {live, other})
        std::filesystem::remove(name);
    EXPECT_EQ(ReadAll(path), "whole");
}

TEST(WholeFile, ReadsEveryByteAndRefusesWhatItCannotOrMayNot)
{
    std::string path = Scratch("whole.bin");
    // The explicit length of 5 keeps the bytes after the embedded NUL.
    const std::string bytes("a\0b\xFFz", 5);
    ASSERT_TRUE(SafeWriteFile(path, bytes.data(), bytes.size()));
    // Filled beforehand, to show that a read replaces the old content and does not append to it.
    std::vector<uint8_t> read{1, 2, 3};
    ASSERT_TRUE(ReadWholeFile(path.c_str(), read));
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes);
    EXPECT_TRUE(ReadWholeFile(path.c_str(), read, bytes.size())) << "a file of exactly the limit is read";
    EXPECT_FALSE(ReadWholeFile(path.c_str(), read, bytes.size() - 1));
    EXPECT_TRUE(read.empty()) << "a refused file leaves nothing behind";
    std::remove(path.c_str());
    EXPECT_FALSE(ReadWholeFile(path.c_str(), read));
    EXPECT_FALSE(ReadWholeFile(nullptr, read));
}

TEST(DataDir, FollowsXdgDataHome)
{
    std::string base = Scratch("xdg");
    // With the folder gone, the lookup has to create it.
    std::filesystem::remove_all(base);
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    // Comes after the variable is set; a folder found earlier in the process could otherwise still
    // be returned.
    ResetDataDirForTests();
    EXPECT_EQ(GetDataDir(), base + "/tavelore/");
    EXPECT_TRUE(std::filesystem::is_directory(base + "/tavelore"));
    EXPECT_EQ(DataPath("Tavelore.ini"), base + "/tavelore/Tavelore.ini");
    ResetDataDirForTests();
}

TEST(Random, FollowsTheClassicSequence)
{
    CRandom random(1);
    // The well-known values that rand of the Windows C runtime gives from seed 1.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(random.Next(), value);
}
