// The six word trees from start-up to shut-down: defaults on the first run,
// the files afterwards, the combining rules and the per-mode offensive words.
#include "game/play/WordLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "libs/core/DataDir.h"
#include "libs/core/LogFile.h"
#include "libs/core/SafeWrite.h"
#include "libs/rez/RezFileReader.h"
#include "platform/win32/Resources.h"

namespace {
// Binary mode keeps line breaks as they are, so files compare byte for byte. A missing file reads
// as an empty string, which is why the tests ask exists() where the difference matters.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete before the next
// call reads it.
void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// An archive reader that knows one item: the dictionary text.
class CFakeReader : public CRezFileReader {
public:
    // The base class gets no archive, so every read has to be answered by the override below.
    explicit CFakeReader(std::string text) : CRezFileReader(nullptr), m_sText(std::move(text)) {}
    bool ReadFile(const char* name, std::vector<uint8_t>* data, int64_t*, std::string*) override
    {
        if (std::string(name) != kDictionaryItem)
            return false;
        // Without a buffer the call only tells whether the item exists.
        if (data)
            data->assign(m_sText.begin(), m_sText.end());
        return true;
    }

private:
    std::string m_sText;
};

// The three lists overlap: EMU is on both the add and the remove list, CATS stands twice among the
// bad words, and GRR is a bad word that the dictionary lacks.
const unsigned char kAdd[] = "ZUBRANE\r\nEMU\r\n";
const unsigned char kBad[] = "CATS\r\nGRR\r\nCATS\r\n";
const unsigned char kRemove[] = "COT\r\nEMU\r\n";

class WordListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDataDirForTests();
        // Checked before anything is deleted, since DataPath is about to name the files to remove.
        ASSERT_FALSE(GetDataDir().empty());
        // Without the four files every test starts as a first run, whatever an earlier test wrote
        // at shut-down.
        for (const char* file : {kUsedPuzzleWordsFile, kBadWordsFile, kRemoveWordsFile, kAddWordsFile})
            std::filesystem::remove(DataPath(file));
        // Shadow the built-in defaults with small ones (sizes without the NUL).
        const EmbeddedResource table[] = {{"TEXT", "ADDWORDS", kAdd, sizeof kAdd - 1},
                                          {"TEXT", "BADWORDS", kBad, sizeof kBad - 1},
                                          {"TEXT", "REMOVEWORDS", kRemove, sizeof kRemove - 1}};
        RegisterEmbeddedResources(table, 3);
        m_sLog = DataPath("words.log");
        std::filesystem::remove(m_sLog);
        // The log is opened before any start-up because some tests read the order of events from
        // it.
        ASSERT_TRUE(g_LogFile.Open(m_sLog.c_str(), true));
        g_bLogging = true;
    }

    void TearDown() override
    {
        // Some tests have already shut down by themselves, so a second call must do no harm. It
        // comes before the log closes and the default lists are unregistered.
        TermWordTrees();
        g_bLogging = false;
        g_LogFile.Close();
        SetSafeWriteInterruptForTests(false);
        for (const char* name : {"ADDWORDS", "BADWORDS", "REMOVEWORDS"})
            UnregisterEmbeddedResource(name, "TEXT");
    }

    // CAT, CATS, COT and DOG.
    CFakeReader m_Reader{"CD0AO0T1s0t0O0g"};
    std::string m_sLog;
};
}  // namespace

TEST_F(WordListsTest, FirstRunTakesTheDefaultsCombinesAndWritesFourFiles)
{
    InitWordTrees(&m_Reader);
    EXPECT_EQ(ReadAll(m_sLog).find("Number of dictionary words"), std::string::npos)
        << "the lists combine with the dictionary once its parse is joined";
    FinishWordTrees();
    // Called twice on purpose: combining again would repeat the log line that is checked below.
    FinishWordTrees();
    EXPECT_EQ(g_BadWords.GetTotal(), 2) << "a repeated line adds nothing";
    EXPECT_EQ(g_RemoveWords.GetTotal(), 2);
    EXPECT_EQ(g_AddWords.GetTotal(), 2);
    EXPECT_TRUE(g_Dictionary.IsWord("ZUBRANE"));
    EXPECT_FALSE(g_Dictionary.IsWord("COT"));
    EXPECT_FALSE(g_Dictionary.IsWord("EMU")) << "a word on the add and the remove list ends up removed";
    // CATS is a bad word but still counts, since start-up alone does not take the bad words out of
    // the dictionary.
    EXPECT_TRUE(g_Dictionary.IsWord("CATS"));
    // CAT, CATS, COT and DOG plus ZUBRANE and EMU make six. Removing COT and EMU leaves four.
    EXPECT_EQ(g_Dictionary.GetTotal(), 4);
    EXPECT_EQ(g_UsedPuzzleWords.GetTotal(), 0);

    const std::string log = ReadAll(m_sLog);
    // Each search starts where the last one matched, so a line logged too early is not found and
    // the order is proved along with the text.
    size_t at = 0;
    for (const char* line : {"Loading the main dictionary...\n", "Initializing the global words...\n",
                             "Number of bad words = 2\n", "Number of remove words = 2\n",
                             "Number of add words = 2\n", "Number of dictionary words = 4\n"}) {
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << "in its order";
    }
    EXPECT_EQ(log.find("Number of dictionary words", at + 1), std::string::npos) << "a second finish does nothing";

    g_UsedPuzzleWords.AddWord("TOAST");
    TermWordTrees();
    for (const char* file : {kUsedPuzzleWordsFile, kBadWordsFile, kRemoveWordsFile, kAddWordsFile})
        EXPECT_TRUE(std::filesystem::exists(DataPath(file))) << file;
    // A capital letter has a node of its own, whose text starts with 0 or 1 for whether a word
    // ends there. A small letter ends a word and has nothing below it. TOAST is therefore four
    // nodes and a final t.
    EXPECT_EQ(ReadAll(DataPath(kUsedPuzzleWordsFile)), "T0O0A0S0t");
    EXPECT_EQ(ReadAll(DataPath(kBadWordsFile)), "CG0A0T0s0R0r") << "unsorted: arrival order";
    EXPECT_FALSE(g_BadWords.IsInitialized());
}

TEST_F(WordListsTest, LaterRunsReadTheFilesAndEmptyOrBrokenFilesBringBackTheDefaults)
{
    WriteAll(DataPath(kBadWordsFile), "Y0U0C0k");            // YUCK
    WriteAll(DataPath(kRemoveWordsFile), "");                // emptied
    WriteAll(DataPath(kAddWordsFile), "E0M0U0S");             // malformed
    WriteAll(DataPath(kUsedPuzzleWordsFile), "T0O0A0S0t");
    // No FinishWordTrees is needed here, because the word lists are ready after InitWordTrees and
    // only the dictionary has to wait for its parse.
    InitWordTrees(&m_Reader);
    EXPECT_EQ(g_BadWords.GetTotal(), 1);
    EXPECT_TRUE(g_BadWords.IsWord("YUCK"));
    EXPECT_FALSE(g_BadWords.IsWord("CATS")) << "the file replaces the defaults";
    // Both lists fall back to their defaults: an empty file counts as no list, and in E0M0U0S the
    // capital S promises a node that never comes.
    EXPECT_TRUE(g_RemoveWords.IsWord("COT"));
    EXPECT_TRUE(g_AddWords.IsWord("ZUBRANE"));
    EXPECT_TRUE(g_UsedPuzzleWords.IsWord("TOAST"));
}

TEST_F(WordListsTest, AFileWithATrailingLineBreakKeepsThePlayersWords)
{
    WriteAll(DataPath(kBadWordsFile), "Y0U0C0k\n");
    InitWordTrees(&m_Reader);
    EXPECT_TRUE(g_BadWords.IsWord("YUCK"));
    EXPECT_FALSE(g_BadWords.IsWord("CATS")) << "the file, not the defaults";
    EXPECT_FALSE(std::filesystem::exists(DataPath(kBadWordsFile) + ".bad"));
}

TEST_F(WordListsTest, AnUnreadableFileIsKeptAsideInsteadOfOverwritten)
{
    const std::string bad = DataPath(kBadWordsFile) + ".bad";
    const std::string add = DataPath(kAddWordsFile) + ".bad";
    // SetUp clears the lists but not their .bad copies, so leftovers go first. Here remove_all is
    // needed because one of these paths may still be a folder from a run that stopped halfway.
    std::filesystem::remove_all(bad);
    std::filesystem::remove_all(add);
    WriteAll(DataPath(kBadWordsFile), "Y0U0C0k;");  // one stray byte
    WriteAll(DataPath(kRemoveWordsFile), "");        // emptied: nothing to keep
    InitWordTrees(&m_Reader);
    EXPECT_TRUE(g_BadWords.IsWord("CATS")) << "the defaults stand in";
    // The copy must hold the player's exact bytes, including the stray one, so that the list can
    // still be repaired by hand.
    EXPECT_EQ(ReadAll(bad), "Y0U0C0k;");
    EXPECT_FALSE(std::filesystem::exists(DataPath(kRemoveWordsFile) + ".bad"));
    EXPECT_NE(ReadAll(m_sLog).find("Keeping the unreadable word list Tavelore.bwl as Tavelore.bwl.bad\n"),
              std::string::npos);
    TermWordTrees();
    EXPECT_EQ(ReadAll(bad), "Y0U0C0k;") << "shut-down writes the new file beside it";
    EXPECT_EQ(ReadAll(DataPath(kBadWordsFile)), "CG0A0T0s0R0r");

    // When the file cannot be moved aside, shut-down leaves it alone.
    std::filesystem::create_directories(add + "/in-the-way");
    // The folder made above is not empty, so the unreadable file cannot take its place under the
    // .bad name.
    WriteAll(DataPath(kAddWordsFile), "E0M0U0S");
    InitWordTrees(&m_Reader);
    EXPECT_TRUE(g_AddWords.IsWord("ZUBRANE"));
    TermWordTrees();
    // The defaults are used in memory only. Writing them out would destroy the one remaining copy
    // of the player's list.
    EXPECT_EQ(ReadAll(DataPath(kAddWordsFile)), "E0M0U0S");
    // If the folder stayed, later runs could not move this list aside either.
    std::filesystem::remove_all(add);
    std::filesystem::remove_all(bad);
}

TEST_F(WordListsTest, OffensiveWordsAreRefusedOnlyInTheMainMode)
{
    InitWordTrees(&m_Reader);
    // The bad words are put into and taken out of the dictionary itself, so its parse has to be
    // finished first.
    FinishWordTrees();
    SetOffensiveWordsAccepted(false);
    EXPECT_FALSE(g_Dictionary.IsWord("CATS"));
    EXPECT_TRUE(g_Dictionary.IsWord("CAT"));
    // The four words lose CATS and become three. Accepting adds CATS and GRR, which makes five
    // however often it is repeated, and refusing again takes both out.
    SetOffensiveWordsAccepted(true);
    SetOffensiveWordsAccepted(true);
    EXPECT_TRUE(g_Dictionary.IsWord("CATS"));
    EXPECT_TRUE(g_Dictionary.IsWord("GRR")) << "also the words the dictionary never held";
    EXPECT_EQ(g_Dictionary.GetTotal(), 5) << "a second duel adds nothing twice";
    SetOffensiveWordsAccepted(false);
    EXPECT_FALSE(g_Dictionary.IsWord("GRR"));
    EXPECT_EQ(g_Dictionary.GetTotal(), 3);
}

TEST_F(WordListsTest, NoDictionaryItemLeavesTheDictionaryEmpty)
{
    CFakeReader broken("CD0AO0T1s0t0O");  // the node DO is missing
    // The bad text is refused as a whole, so not even CAT gets in. The lists are still combined:
    // ZUBRANE and EMU are added and EMU is removed, which leaves one word.
    InitWordTrees(&broken);
    FinishWordTrees();
    EXPECT_EQ(g_Dictionary.GetTotal(), 1) << "only the add word";
    TermWordTrees();
    // Without a reader there is no dictionary text at all, and the result is the same.
    InitWordTrees(nullptr);
    FinishWordTrees();
    EXPECT_EQ(g_Dictionary.GetTotal(), 1);
}

TEST_F(WordListsTest, AStartAgainWithoutAShutDownWaitsForTheFirstParse)
{
    InitWordTrees(&m_Reader);
    // The second start must neither run into the parse still under way nor count its words twice.
    // The four words match a single start.
    InitWordTrees(&m_Reader);
    FinishWordTrees();
    EXPECT_EQ(g_Dictionary.GetTotal(), 4);
}

// The block runs in a child process. There the globals are destroyed while the parse may be
// unfinished, and code 0 shows that nothing aborts. The trees of the test process itself are never
// started.
TEST_F(WordListsTest, AnExitDuringTheStartEndsCleanly)
{
    // As when the display goes away before the start has finished.
    EXPECT_EXIT(
        {
            InitWordTrees(&m_Reader);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(WordListsTest, ShutDownWithoutStartUpOrAnInterruptedWriteKeepsTheFiles)
{
    WriteAll(DataPath(kBadWordsFile), "Y0U0C0k");
    // With no start-up the trees hold nothing, and writing them out would wipe the player's list.
    TermWordTrees();  // start-up never ran
    EXPECT_EQ(ReadAll(DataPath(kBadWordsFile)), "Y0U0C0k");

    InitWordTrees(&m_Reader);
    // The added word makes the list in memory differ from the file, so a write that went through
    // would show.
    g_BadWords.AddWord("ICK");
    SetSafeWriteInterruptForTests(true);
    TermWordTrees();
    EXPECT_EQ(ReadAll(DataPath(kBadWordsFile)), "Y0U0C0k") << "a write cut short leaves the old file";
}

TEST_F(WordListsTest, FoundWordsGoThroughTheSavedGameBlockWithinItsSize)
{
    InitWordTrees(&m_Reader);
    // Filled with x so that the zero in the last byte proves that the save cleared the unused
    // rest.
    std::vector<char> block(kFoundWordsBlockSize, 'x');
    g_FoundWords.AddWord("TEA");
    g_FoundWords.AddWord("EAT");
    ASSERT_TRUE(SaveFoundWords(block.data()));
    // T comes before E because this tree keeps arrival order.
    EXPECT_STREQ(block.data(), "TE0E0a0A0t");
    EXPECT_EQ(block.back(), 0);
    g_FoundWords.AddWord("ATE");
    EXPECT_EQ(LoadFoundWords(block.data()), 2);
    EXPECT_FALSE(g_FoundWords.IsWord("ATE")) << "the tree is emptied before reading";

    // A block without a NUL is read only up to its end, and a damaged one is told apart from an empty one.
    std::string full(kFoundWordsBlockSize, 'A');
    // A damaged block gives -1 and an empty one 0, so callers must not take every result below 1
    // for an empty list. The tree is empty after both.
    EXPECT_EQ(LoadFoundWords(full.data()), -1);
    EXPECT_EQ(g_FoundWords.GetTotal(), 0);
    EXPECT_EQ(LoadFoundWords(std::string(kFoundWordsBlockSize, '\0').data()), 0);

    // Too many words for the block: the save is refused, not cut short.
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b)
            for (char c = 'A'; c <= 'Z'; ++c)
                g_FoundWords.AddWord((std::string("Q") + a + b + c).c_str());
    // The loops add 26 x 26 x 26 = 17,576 words, each with a last letter of its own, so the text
    // needs at least that many characters.
    ASSERT_GT(g_FoundWords.GetSerializedLength(), kFoundWordsBlockSize);
    EXPECT_FALSE(SaveFoundWords(block.data()));
    // The refused save leaves the whole block zero, so neither the words saved earlier nor half a
    // text can be loaded from it.
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), kFoundWordsBlockSize);
}
