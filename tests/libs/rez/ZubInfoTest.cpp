// Info files: the line syntax as a table, lookups, merging, and where the
// game's info files are read from.
#include "libs/core/DataDir.h"
#include "libs/rez/RezFileReader.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "tools/rezpack/RezWriter.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchDir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// Parses info texts from memory and checks what the lookups return, then checks which place a game
// file is loaded from. Parsed turns a text into a CZubInfo, and Lookup reads one key from the
// "string" record whose ID is X, so a syntax case needs only a text, a key and the expected value.
// The GetText test works on the shared g_Info and clears it before and after. The file test uses
// the real data folder and current folder and puts both back in order.
std::string Lookup(const CZubInfo& info, const char* key)
{
    // The null default keeps two results apart: a key with an empty value gives "", a missing key
    // gives "<default>".
    const char* value = info.GetString("string", "ID", "X", key, nullptr, true);
    return value ? value : "<default>";
}

CZubInfo Parsed(const std::string& text)
{
    CZubInfo info;
    info.LoadFromMemory(text.data(), text.size());
    return info;
}
}  // namespace

TEST(ZubInfoSyntax, LinesAsTheyAreStored)
{
    const struct { const char* what; std::string file; const char* key; std::string expected; } cases[] = {
        {"a comment cuts the line, the space before it stays", "[string]\nID=X\nval=Hello #note\n", "val", "Hello "},
        {"the first key of a record wins", "[string]\nID=X\nval=one\nVAL=two\n", "val", "one"},
        {"escapes", "[string]\nID=X\nval=a\\tb\\\\c\\#d\\qe\\n\n", "val", "a\tb\\c#dqe\n"},
        {"a backslash at the end of a line is dropped", "[string]\nID=X\nval=abc\\\r\nnext=1\n", "val", "abc"},
        {"the first '=' splits", "[string]\nID=X\nval=a=b\n", "val", "a=b"},
        {"an empty value", "[string]\nID=X\nval=\n", "val", ""},
        {"names keep their spaces, lookups trim them", "[string]\nID=X\n val = v \n", "val", " v "},
        {"leading blanks of a line are skipped", "[string]\nID=X\n\t  val=v\n", "val", "v"},
        {"a line without '=' or with an empty name is dropped", "[string]\nID=X\njunk\n=v\nval=w\n", "val", "w"},
        {"lines before the first record are dropped", "val=early\n[string]\nID=X\n", "val", "<default>"},
        {"'[' without ']' opens nothing", "[string]\nID=Y\n[string\nID=X\nval=lost\n", "val", "<default>"},
        {"type names compare trimmed and without case", "[ STRING ] trailing\nID=X\nval=v\n", "val", "v"},
        {"comment lines contribute nothing", "[string]\n# note\nID=X\n   # indented note\nval=v\n", "val", "v"},
        {"CR alone ends lines", "[string]\rID=X\rval=v\r", "val", "v"},
        {"a byte-order mark and a comment", "\xEF\xBB\xBF# English\n[string]\nID=X\nval=v\n", "val", "v"},
        {"a byte-order mark and a record", "\xEF\xBB\xBF[string]\nID=X\nval=v\n", "val", "v"},
        {"no line end at the end of the text", "[string]\nID=X\nval=last", "val", "last"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lookup(Parsed(c.file), c.key), c.expected) << c.what;
}

TEST(ZubInfoSyntax, LongLinesGoOnAsTheNextLine)
{
    // "val=" takes the 4 characters left out here, so the first line is exactly kMaxLineLength
    // long. "next=on" follows with no line end between them and still has to be read as a line of
    // its own.
    std::string value(CZubInfo::kMaxLineLength - 4, 'x');
    CZubInfo info = Parsed("[string]\nID=X\nval=" + value + "next=on\n");
    EXPECT_EQ(Lookup(info, "val"), value);
    EXPECT_EQ(Lookup(info, "next"), "on");
}

TEST(ZubInfoSyntax, ParsesByLengthWithoutANul)
{
    const char text[] = "[string]\nID=X\nval=kept\nmore=never";
    CZubInfo info;
    // Taking off 6 characters drops "=never", and the "more" that remains has no '=', so it is no
    // key. Reading on to the NUL would find the value.
    info.LoadFromMemory(text, std::strlen(text) - 6);  // ends inside "more="
    EXPECT_EQ(Lookup(info, "val"), "kept");
    EXPECT_EQ(Lookup(info, "more"), "<default>");
}

TEST(ZubInfoLookups, RecordsKeysNumbersAndFlags)
{
    CZubInfo info = Parsed(
        "[string]\nID=A\nval=first\n"
        "[string]\nID=X \nval=second\n"
        "[BUILD]\nNUM=42abc\nSIGN=-\nLETTERS=abc\nNEG=  -7\nYES= TRUE \nMAYBE=yes\nNO=false\n");
    // The second record's ID is stored as "X " with a space; it matches "x" because the comparison
    // trims, and because the last argument asks to ignore case.
    EXPECT_STREQ(info.GetString("string", "ID", "x", "val", "d", true), "second");
    EXPECT_STREQ(info.GetString("string", "ID", "x", "val", "d", false), "d") << "the match value with case";
    // Without a match key the first record of the type answers. A match key without a value, as in
    // the next check, matches no record and gives the default.
    EXPECT_STREQ(info.GetString("string", nullptr, nullptr, "val", "d", true), "first");
    EXPECT_STREQ(info.GetString("string", "ID", nullptr, "val", "d", true), "d");
    EXPECT_STREQ(info.GetString("missing", nullptr, nullptr, "val", "d", true), "d");
    EXPECT_STREQ(info.GetString(nullptr, nullptr, nullptr, "val", "d", true), "d");
    EXPECT_STREQ(info.GetString("string", nullptr, nullptr, nullptr, "d", true), "d");

    // Digits count up to the first other character, so 42abc is 42, and leading blanks are
    // skipped. A value with no digits, such as "-" or "abc", gives the default 5, as a missing key
    // does.
    const struct { const char* key; int expected; } ints[] = {
        {"NUM", 42}, {"SIGN", 5}, {"LETTERS", 5}, {"NEG", -7}, {"MISSING", 5}};
    for (const auto& c : ints)
        EXPECT_EQ(info.GetInt("build", nullptr, nullptr, c.key, 5, true), c.expected) << c.key;
    EXPECT_TRUE(info.GetBool("BUILD", nullptr, nullptr, "YES", false, true));
    // "yes" is neither true nor false, so the caller's default comes back; asking with both
    // defaults proves it.
    EXPECT_TRUE(info.GetBool("BUILD", nullptr, nullptr, "MAYBE", true, true));
    EXPECT_FALSE(info.GetBool("BUILD", nullptr, nullptr, "MAYBE", false, true));
    EXPECT_FALSE(info.GetBool("BUILD", nullptr, nullptr, "NO", true, true));
}

TEST(ZubInfoLookups, FilesMergeIntoOneTypeInOrder)
{
    CZubInfo info = Parsed("[string]\nID=A\nval=1\n");
    const std::string second = "[STRING]\nID=B\nval=2\n";
    // A second load adds to what is there: its [STRING] record joins the existing "string" type
    // after A, so the index follows load order.
    info.LoadFromMemory(second.data(), second.size());
    const CZubInfoType* type = info.FindType("string");
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->GetRecords().size(), 2u);
    EXPECT_STREQ(type->GetRecords()[1]->GetString("ID", ""), "B");
    EXPECT_EQ(info.FindType("STRING"), type);
}

TEST(ZubInfoLookups, GetTextKeepsTheDefaultAndCutsToTheBuffer)
{
    g_Info.Clear();
    const std::string text = "[string]\nID=GREETING\nval=Hello there\n";
    g_Info.LoadFromMemory(text.data(), text.size());
    // Holds five characters and the NUL.
    char buffer[6];
    EXPECT_EQ(GetText("GREETING", buffer, sizeof(buffer), "x"), 5);
    EXPECT_STREQ(buffer, "Hello");
    // Returns 0 although "Defau" was copied: the result counts characters of a text that was
    // found, so a caller can tell a default from a hit.
    EXPECT_EQ(GetText("MISSING", buffer, sizeof(buffer), "Default"), 0);
    EXPECT_STREQ(buffer, "Defau");
    EXPECT_EQ(GetText("GREETING", "d"), "Hello there");
    EXPECT_EQ(GetText("MISSING", "d"), "d");
    // No record is singled out here, so the ID of the only one, GREETING, is returned, cut to five
    // characters.
    GetInfoString(buffer, sizeof(buffer), "string", "ID", "none");
    EXPECT_STREQ(buffer, "GREET");
    g_Info.Clear();
}

TEST(ZubInfoFiles, DataFolderFirstThenTheArchiveNeverTheCurrentFolder)
{
    namespace fs = std::filesystem;
    ResetDataDirForTests();
    ASSERT_FALSE(GetDataDir().empty());
    CRezWriter writer;
    writer.AddItem("info/game.zuf", std::string("[BUILD]\nFROM=archive\n"));
    std::vector<uint8_t> archive = writer.Build();
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(archive.data(), archive.size()));
    CRezFileReader reader(&mgr);

    auto from = [&](const char* name, EInfoSource expected) {
        CZubInfo info;
        EXPECT_EQ(info.LoadGameFile(name, &reader), expected) << name;
        const char* value = info.GetString("BUILD", nullptr, nullptr, "FROM", "<none>", true);
        // Copied into a string because the value may point into info, which is destroyed when the
        // lambda returns.
        return std::string(value);
    };
    // A file left in the data folder would win over the archive and spoil the first check.
    fs::remove(DataPath("game.zuf"));
    EXPECT_EQ(from("game.zuf", INFO_FROM_ARCHIVE), "archive");
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line loads it.
    std::ofstream(DataPath("game.zuf")) << "[BUILD]\nFROM=disk\n";
    EXPECT_EQ(from("game.zuf", INFO_FROM_DATA_DIR), "disk");
    std::ofstream(DataPath("empty.zuf"));
    EXPECT_EQ(from("empty.zuf", INFO_NOT_LOADED), "<none>") << "an empty file loads nothing";

    // The current folder belongs to the whole process, so it is saved here and restored below for
    // later tests.
    fs::path cwd = fs::current_path();
    fs::path scratch = TestScratchDir() / "tl_zubinfo_cwd";
    fs::create_directories(scratch);
    std::ofstream(scratch / "config.zuf") << "[BUILD]\nFROM=cwd\n";
    fs::current_path(scratch);
    EXPECT_EQ(from("config.zuf", INFO_NOT_LOADED), "<none>");
    // From the scratch folder this path leads to the very config.zuf just written, yet it must not
    // be loaded either.
    EXPECT_EQ(from("../tl_zubinfo_cwd/config.zuf", INFO_NOT_LOADED), "<none>");
    fs::current_path(cwd);
    fs::remove(DataPath("game.zuf"));
}
