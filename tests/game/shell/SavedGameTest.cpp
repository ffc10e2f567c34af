// The saved-game frame: a round trip of a play block, saves that fail at
// each step leaving the old file, and hostile files refused whole.
#include "game/shell/SavedGame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/shell/GamePaths.h"
#include "libs/core/SafeWrite.h"
#include "libs/net/Scrambler.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {
// A play block of a length, a count and that many bytes; the check refuses
// a count that runs past the data.
class CFakePlayBlocks : public ISavedGameContent {
public:
    // Writes a 4-byte count in the machine's byte order and then the content, and returns the
    // total: eight content bytes give 12. When the write is told to fail, or the buffer can't hold
    // count and content, nothing is written and m_nClaimedLength is returned, which is 0 unless a
    // test has set it.
    size_t WriteBlocks(uint8_t* buffer, size_t size) override
    {
        if (m_bFailWrite || size < 4 + m_Content.size())
            return m_nClaimedLength;
        const uint32_t count = static_cast<uint32_t>(m_Content.size());
        std::memcpy(buffer, &count, 4);
        std::memcpy(buffer + 4, m_Content.data(), m_Content.size());
        // A claimed length other than 0 replaces the true one, so a test can report far more bytes
        // than were written.
        return m_nClaimedLength ? m_nClaimedLength : 4 + m_Content.size();
    }
    bool CheckBlocks(const uint8_t* data, size_t size, int mode) override
    {
        // Recorded before the data is looked at, so the mode that was passed in can be checked
        // even when the blocks are refused.
        m_nCheckedMode = mode;
        uint32_t count = 0;
        if (size < 4)
            return false;
        std::memcpy(&count, data, 4);
        // The size test above keeps this unsigned subtraction from wrapping. A count of 200 with 6
        // bytes in all compares 200 with 2 and is refused, while a count below the data's length
        // passes.
        return count <= size - 4;
    }
    void ResumeFrom(const uint8_t* data, size_t size) override
    {
        // Keeps what follows the count up to size, not up to the count, so comparing m_Resumed
        // with the saved content also shows that size was exact. It needs at least 4 bytes, which
        // CheckBlocks demands.
        m_Resumed.assign(data + 4, data + size);
    }

    std::vector<uint8_t> m_Content;
    std::vector<uint8_t> m_Resumed;
    bool m_bFailWrite = false;
    // 0 means that WriteBlocks reports its real length, or 0 for a failed write.
    size_t m_nClaimedLength = 0;
    int m_nCheckedMode = 0;
};

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read as soon as the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class SavedGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = TestScratchDir() / "saved";
        // Emptied first, so that neither a save nor a ".bad" file from an earlier test can satisfy
        // a check.
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        m_Path = (m_Folder / "Tavelore.sav").string();
        // The 0 and the 255 would be lost or changed if the content were handled as text anywhere
        // on the way.
        m_Play.m_Content = {'s', 'c', 'o', 'r', 'e', 0, 255, 7};
    }

    fs::path m_Folder;
    std::string m_Path;
    CFakePlayBlocks m_Play;
    CSavedGameFile m_Frame;
};
}  // namespace

TEST_F(SavedGameTest, ABlockSavedInEachModeComesBackWithItsMode)
{
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        // Makes the content differ between the passes, so blocks left over from mode 1 can't pass
        // for those of mode 2.
        m_Play.m_Content.push_back(static_cast<uint8_t>(mode));
        ASSERT_EQ(m_Frame.Save(m_Path, m_Play, mode), ESavedGameError::None);
        const std::vector<uint8_t> file = ReadBytes(m_Path);
        ASSERT_EQ(file.size(), kSavedGameSize);
        EXPECT_EQ(file[kSavedGameVersionAt], kSavedGameVersion);
        EXPECT_EQ(file[kSavedGameModeAt], mode);
        EXPECT_GE(file[0], 'a') << "the blocks are stored as letters";

        CFakePlayBlocks loaded;
        int loadedMode = 0;
        ASSERT_EQ(m_Frame.Load(m_Path, &loaded, &loadedMode), ESavedGameError::None);
        EXPECT_EQ(loadedMode, mode);
        EXPECT_EQ(loaded.m_nCheckedMode, mode);
        EXPECT_EQ(loaded.m_Resumed, m_Play.m_Content);
        // The frame's blocks include the count: 13 bytes for the nine content bytes of the first
        // pass, 14 in the second.
        EXPECT_EQ(m_Frame.GetBlocksSize(), 4 + m_Play.m_Content.size());
    }
    EXPECT_EQ(m_Frame.Save(m_Path, m_Play, 3), ESavedGameError::Mode) << "a race is never saved";
}

TEST_F(SavedGameTest, ASaveThatFailsAtAnyStepLeavesTheOldSaveWhole)
{
    ASSERT_EQ(m_Frame.Save(m_Path, m_Play, 1), ESavedGameError::None);
    const std::vector<uint8_t> old = ReadBytes(m_Path);
    // The new content differs from the old in length and bytes, so any part of it that reached the
    // file would show in the comparisons with old.
    m_Play.m_Content.assign(100, 'n');

    // With no claimed length set, the failed write returns 0, which Save has to take as an error
    // and not as an empty block.
    m_Play.m_bFailWrite = true;
    EXPECT_EQ(m_Frame.Save(m_Path, m_Play, 1), ESavedGameError::Blocks) << "the play screen wrote nothing";
    m_Play.m_bFailWrite = false;
    // Only the reported length is too long here; the content is still 100 bytes.
    m_Play.m_nClaimedLength = kMaxSavedBlocks + 1;
    EXPECT_EQ(m_Frame.Save(m_Path, m_Play, 1), ESavedGameError::Blocks) << "blocks too long to encode";
    m_Play.m_nClaimedLength = 0;
    EXPECT_EQ(ReadBytes(m_Path), old);

    for (ESafeWriteStep step : {ESafeWriteStep::Open, ESafeWriteStep::Write, ESafeWriteStep::Flush,
                                ESafeWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        SetSafeWriteFailureForTests(step);
        EXPECT_EQ(m_Frame.Save(m_Path, m_Play, 2), ESavedGameError::Write);
        // Cleared in each pass, so that the forced failure can't reach a later save.
        SetSafeWriteFailureForTests(ESafeWriteStep::None);
        EXPECT_EQ(ReadBytes(m_Path), old);
    }
    // Killed after the new file was written but before it took the old
    // one's place: the old save is still the one that loads.
    SetSafeWriteInterruptForTests(true);
    EXPECT_EQ(m_Frame.Save(m_Path, m_Play, 2), ESavedGameError::Write);
    SetSafeWriteInterruptForTests(false);
    CFakePlayBlocks loaded;
    int mode = 0;
    ASSERT_EQ(m_Frame.Load(m_Path, &loaded, &mode), ESavedGameError::None);
    // The interrupted save was made in mode 2, so mode 1 shows that the file is the first one.
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(loaded.m_Resumed, std::vector<uint8_t>({'s', 'c', 'o', 'r', 'e', 0, 255, 7}));
}

TEST_F(SavedGameTest, HostileFilesAreRefusedAndTheLastGoodLoadIsKept)
{
    ASSERT_EQ(m_Frame.Save(m_Path, m_Play, 2), ESavedGameError::None);
    const std::vector<uint8_t> good = ReadBytes(m_Path);
    CFakePlayBlocks first;
    ASSERT_EQ(m_Frame.Load(m_Path, &first, nullptr), ESavedGameError::None);
    // A copy of the frame's blocks after the good load, to compare with what it holds after each
    // refusal.
    const std::vector<uint8_t> kept(m_Frame.GetBlocks(), m_Frame.GetBlocks() + m_Frame.GetBlocksSize());

    // The fixed seed gives the same noise in every run.
    std::mt19937 random(14);
    std::vector<uint8_t> noise(kSavedGameSize);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    // An accepted version and mode, so that the noise gets as far as the decoding and is refused
    // there.
    noise[kSavedGameVersionAt] = 10;
    noise[kSavedGameModeAt] = 1;
    std::vector<uint8_t> letters(kSavedGameSize, 'a');
    letters[kSavedGameVersionAt] = 10;
    letters[kSavedGameModeAt] = 1;
    // A count that runs past the blocks' end, correctly scrambled.
    std::vector<uint8_t> overCount = good;
    {
        const uint8_t block[] = {200, 0, 0, 0, 1, 2};
        // Clears the good save's letters up to the version byte, so that none of them remain
        // behind the shorter text encoded next.
        std::fill(overCount.begin(), overCount.begin() + kSavedGameVersionAt, 0);
        ASSERT_TRUE(EncodeZubEnc1Bytes(block, sizeof block, reinterpret_cast<char*>(overCount.data()),
                                       kSavedGameVersionAt, 0));
    }
    auto with = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct CCase {
        const char* name;
        std::vector<uint8_t> bytes;
        ESavedGameError error;
    };
    // Each entry spoils one thing and names the error it must give. The changed letter becomes 'b'
    // where it was 'a' and 'a' otherwise, so it is sure to differ.
    const CCase cases[] = {
        {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1), ESavedGameError::Read},
        {"empty", {}, ESavedGameError::Read},
        {"version 9", with(kSavedGameVersionAt, 9), ESavedGameError::Version},
        {"version -1", with(kSavedGameVersionAt, 0xFF), ESavedGameError::Version},
        {"racing mode", with(kSavedGameModeAt, 3), ESavedGameError::Mode},
        {"mode 0", with(kSavedGameModeAt, 0), ESavedGameError::Mode},
        {"a letter changed", with(3, good[3] == 'a' ? 'b' : 'a'), ESavedGameError::Decode},
        {"a non-letter", with(2, '#'), ESavedGameError::Decode},
        {"no end to the letters", letters, ESavedGameError::Decode},
        {"random bytes", noise, ESavedGameError::Decode},
        {"a count past the end", overCount, ESavedGameError::Blocks},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(m_Path, c.bytes);
        CFakePlayBlocks loaded;
        // Not a mode, so any write to it by a failing Load is noticed.
        int mode = 77;
        EXPECT_EQ(m_Frame.Load(m_Path, &loaded, &mode), c.error);
        EXPECT_EQ(mode, 77) << "the mode is only given for a whole file";
        EXPECT_TRUE(loaded.m_Resumed.empty());
        EXPECT_EQ(std::vector<uint8_t>(m_Frame.GetBlocks(), m_Frame.GetBlocks() + m_Frame.GetBlocksSize()), kept);
        EXPECT_FALSE(fs::exists(m_Path)) << "a refused file is not offered again";
        EXPECT_EQ(ReadBytes(m_Path + ".bad"), c.bytes) << "but kept aside as it was";
    }
    // With no file at all the error is Open, while the empty file above gave Read.
    fs::remove(m_Path);
    EXPECT_EQ(m_Frame.Load(m_Path, &m_Play, nullptr), ESavedGameError::Open);
}

TEST_F(SavedGameTest, TheSavedModeIsReadFromTheFileAndAnOddFileHasNone)
{
    const std::string oldPath = g_Paths.m_sSavedGame;
    // GetSavedGameMode takes no path and follows this global, so the path is swapped for the test
    // and put back at the end.
    g_Paths.m_sSavedGame = m_Path;
    EXPECT_EQ(GetSavedGameMode(), 0) << "no file";
    ASSERT_EQ(m_Frame.Save(m_Path, m_Play, 2), ESavedGameError::None);
    EXPECT_EQ(GetSavedGameMode(), 2);
    EXPECT_TRUE(SavedGameExistsForMode(2));
    EXPECT_FALSE(SavedGameExistsForMode(1));
    const std::vector<uint8_t> good = ReadBytes(m_Path);
    struct CCase {
        const char* what;
        size_t size;
        // 0x81 is 129 as an unsigned byte and -127 as a signed one; neither is a mode.
        int modeByte;
    } cases[] = {{"cut before the mode", kSavedGameModeAt, 2}, {"a race", kSavedGameSize, 3},
                 {"no mode", kSavedGameSize, 0}, {"a high byte", kSavedGameSize, 0x81}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file(good.begin(), good.begin() + static_cast<long>(c.size));
        // The cut file ends just before the mode byte, so there is no such element to set.
        if (c.size > kSavedGameModeAt)
            file[kSavedGameModeAt] = static_cast<uint8_t>(c.modeByte);
        WriteBytes(m_Path, file);
        EXPECT_EQ(GetSavedGameMode(), 0);
        EXPECT_FALSE(SavedGameExistsForMode(1) || SavedGameExistsForMode(2));
    }
    g_Paths.m_sSavedGame = oldPath;
}
