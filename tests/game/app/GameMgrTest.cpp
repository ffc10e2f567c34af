// The game manager in the process: its start-up order and failures read from
// the log, shut-down after a failed start, and the command table.
#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/app/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/Music.h"
#include "game/play/PlayGlobals.h"
#include "game/play/SoundQueue.h"
#include "game/screens/BoxCommands.h"
#include "game/screens/ClaimTicketState.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/ScoreTables.h"
#include "game/shell/BoxParams.h"
#include "game/shell/BuildKeys.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameKeys.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/OnlineBoxes.h"
#include "game/shell/Options.h"
#include "game/shell/SavedGame.h"
#include "game/shell/ScreenChange.h"
#include "game/shell/StateIds.h"
#include "game/shell/WebLinks.h"
#include "libs/core/DataDir.h"
#include "libs/core/EngineCore.h"
#include "libs/core/LogFile.h"
#include "platform/ddraw/DDraw.h"
#include "platform/win32/Accelerators.h"
#include "platform/win32/Clock.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Resources.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Shell.h"
#include "platform/win32/Window.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened reads as an empty string, because the stream iterator then equals
// the end iterator at once. A search in a log that was not written therefore gives npos and raises
// no error. Binary mode keeps the bytes exact, which the damaged-save test needs when it writes a
// file back with one byte changed.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The temporary stream is closed at the end of the statement, so the
// text is on file before the next line starts the game. The folder must exist already: nothing
// here creates it.
void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Puts a test's clock in place for one scope.
class CClockSwap {
public:
    // SetClock hands back the clock it replaces, and the destructor puts that one back, even when
    // an ASSERT leaves the test early.
    explicit CClockSwap(IClock* clock) : m_pOld(SetClock(clock)) {}
    ~CClockSwap() { SetClock(m_pOld); }

private:
    IClock* m_pOld;
};

// The game's objects are process-wide globals, so one test's leftovers would reach the next. Every
// test therefore begins with an emptied data folder and message queue and ends with a shut-down.
// Globals that a test sets itself, such as the game mode or the box fade, are not covered here and
// are put back by the test.
class GameMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // XDG_DATA_HOME must be set before the tests run, as a path cannot be built from a null
        // pointer. It must also name a scratch folder: the tavelore folder below it is deleted
        // with all its contents on the next line.
        m_Folder = fs::path(std::getenv("XDG_DATA_HOME")) / "tavelore";
        fs::remove_all(m_Folder);
        ResetDataDirForTests();
        ResetMessageQueueForTests();
        // The hook stands in for the system message box: it records the text and answers at once,
        // so no test waits for a player. It reads m_nBoxAnswer when the box is shown, so a test
        // can change the answer between two starts. It holds this fixture's address and has to be
        // removed in TearDown.
        SetMessageBoxHookForTests([this](const char* text, const char*, UINT) {
            m_Boxes.push_back(text);
            return m_nBoxAnswer;
        });
    }
    void TearDown() override
    {
        // Ends the game for tests that an ASSERT left half-way, and comes as a further call for
        // those that have shut down already. It runs while the hook is still in place, so a box
        // shown during shut-down would still be recorded instead of waiting for an answer.
        g_GameApp.Term();
        SetMessageBoxHookForTests({});
        ResetDataDirForTests();
    }

    // Returns the result instead of asserting it, because some tests expect the start to fail. It
    // can be called again after g_GameApp.Term(), which the table tests do once per row.
    bool Start()
    {
        return g_GameApp.Init(GetModuleHandleA(nullptr), "Tave Lore", "TAVELORE", "", kGameWindowFlags, 800, 600);
    }
    // Call it before Start(), since the switch is read during start-up. It replaces the whole
    // settings file, so a test that needs other settings as well writes them together with
    // EnableLogging=1 itself.
    void EnableLogging()
    {
        fs::create_directories(m_Folder);
        WriteAll(m_Folder / "Tavelore.ini", "[Internal]\nEnableLogging=1\n");
    }
    std::string Log() const { return ReadAll(m_Folder / "tavelore.log"); }
    // True when the lines appear in the log in this order.
    bool LogHasInOrder(const std::vector<std::string>& lines) const
    {
        std::string log = Log();
        size_t at = 0;
        for (const std::string& line : lines) {
            // The search goes on from the previous match, so a line that occurs only earlier in
            // the log counts as missing. Other lines may lie between two matches.
            at = log.find(line, at);
            if (at == std::string::npos) {
                ADD_FAILURE() << "missing or out of order: " << line;
                return false;
            }
        }
        return true;
    }
    // Takes all waiting close messages off the queue and tells whether there was at least one. A
    // later call thus reports only what was posted since, and a test can call it just to clear the
    // queue. The filter leaves other messages where they are.
    bool ClosePosted()
    {
        MSG msg;
        bool posted = false;
        while (PeekMessageA(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            posted = true;
        return posted;
    }
    // Hands each posted command to the game manager, as the window would.
    void RunPostedCommands()
    {
        MSG msg;
        // The loop runs until no command is left, so a command posted by a handler during the loop
        // is handled in the same call. The low word of wParam is the command id and the high word
        // the notification code.
        while (PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            g_GameMgr.OnCommand(HIWORD(msg.wParam), LOWORD(msg.wParam), msg.lParam);
    }
    // Gives -1 when there is no current screen, so a test can compare the id without a null check
    // and fails with a readable number.
    int CurrentStateId() const
    {
        CState* state = g_StateMgr.GetCurrentState();
        return state ? state->GetId() : -1;
    }

    fs::path m_Folder;
    std::vector<std::string> m_Boxes;
    // No is the default, so a start that asks an unexpected question about the small desktop fails
    // instead of going on unnoticed.
    int m_nBoxAnswer = IDNO;
};
}  // namespace

// Compares the whole log of one start and stop with a fixed list. A part that is added, dropped or
// moved in either direction has to be changed in the list too.
TEST_F(GameMgrTest, StartsEveryPartInOrderUpToTheFirstScreenAndStopsInOrder)
{
    EnableLogging();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(g_bInitialized);
    EXPECT_EQ(CurrentStateId(), STATE_LOGO);
    g_GameApp.Term();
    EXPECT_FALSE(g_bInitialized);

    // The whole first run, line by line; what the info store, the text
    // renderer, the picture database and the network write of their own
    // work is left out.
    const std::regex detail("^(CZubInfo::|CZubText::|CPictureMgr::|CZubServerPost::|Load font family|\\s)");
    std::vector<std::string> lines;
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);)
        if (!std::regex_search(line, detail))
            lines.push_back(line);
    // Each entry is a regular expression that must match a whole line, hence the escaped dots and
    // parentheses. Parts that vary, such as word counts or the time stamp, are written as classes:
    // "Number of bad words = \\d+" accepts any count but no missing number. Spelling must follow
    // the log exactly, odd spellings included.
    const std::vector<std::string> expected = {
        "Logging intitialized \\(with flushing\\)",
        "Application .*game_mgr_tests started",
        "CGameMgr::Init\\(\\) - Enter",
        "Initializing RezMgr by opening the main rez file\\.\\.\\.",
        "Added MAIN rez file",
        "Attempting to add optional PARTNER rez file\\.\\.\\.",
        "PARTNER rez file not found",
        "Attempting to add optional LOCALIZE rez file\\.\\.\\.",
        "LOCALIZE rez file not found",
        "Attempting to add optional EXTRA rez file\\.\\.\\.",
        "EXTRA rez file not found",
        "Initializing FreeType library\\.\\.\\.",
        "Loading zuf files\\.\\.\\.",
        "loaded info\\\\language\\.zuf",
        "loaded info\\\\lang-english\\.zuf",
        "Loading build parameter overrides\\.\\.\\.",
        "Looking for a custom channel id\\.\\.\\.",
        "Custom channel id not found",
        "Loading build parameter overrides from the registry\\.\\.\\.",
        "Version string is v1\\.1\\.lnx\\.\\.\\.",
        "Version string with time stamp is v1\\.1\\.lnx \\(\\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4}\\)",
        "Channel ID is empty",
        "Initializing ZubText\\.\\.\\.",
        "Performing version adjustments\\.\\.\\.",
        "Loading picture database\\.\\.\\.",
        "Loading the main dictionary\\.\\.\\.",
        "Initializing the global words\\.\\.\\.",
        "Initializing the bad words\\.\\.\\.",
        "Number of bad words = \\d+",
        "Initializing the remove words\\.\\.\\.",
        "Number of remove words = \\d+",
        "Initializing the add words\\.\\.\\.",
        "Number of add words = \\d+",
        "Initializing network communications\\.\\.\\.",
        "Initializing the Updater manager\\.\\.\\.",
        "Loading option settings\\.\\.\\.",
        "Checking for valid window mode settings\\.\\.\\.",
        "Initializing VEXOR with Flags value = \\d+",
        "StartFullScreen = true",
        "VEXOR has been successfully initialized\\.",
        "Adding OggVorbis sound decoder\\.\\.\\.",
        "Adding Zum decoder\\.\\.\\.",
        "Adding logics\\.\\.\\.",
        "Initializing the Photo-Pack manager\\.\\.\\.",
        "Adding photo-pack files\\.\\.\\.",
        "Initializing the State manager\\.\\.\\.",
        "Loading global images\\.\\.\\.",
        "Loading global sounds\\.\\.\\.",
        "Loading global animations\\.\\.\\.",
        "Number of dictionary words = \\d+",
        "Initializing message box draw statics\\.\\.\\.",
        "Initializing the music loader\\.\\.\\.",
        "Setting starting state \\(1\\)\\.\\.\\.",
        "CGameMgr::Init\\(\\) - Exit",
        "CGameMgr::Term\\(\\) - Enter",
        "Saving options\\.\\.\\.",
        "Terminating the Update manager\\.\\.\\.",
        "Terminating the word manager\\.\\.\\.",
        "Saving global words\\.\\.\\.",
        "Saving bad words\\.\\.\\.",
        "Saving remove words\\.\\.\\.",
        "Saving add words\\.\\.\\.",
        "Terminating the HighScores manager\\.\\.\\.",
        "Terminating Photo-Pack manager\\.\\.\\.",
        "Terminating the State manager\\.\\.\\.",
        "Terminating VEXOR\\.\\.\\.",
        "Closing RezMgr\\.\\.\\.",
        "Terminating ZubText\\.\\.\\.",
        "Terminating the FreeType library\\.\\.\\.",
        "Deleting the OggVorbis decoder\\.\\.\\.",
        "Deleting the Zum decoder\\.\\.\\.",
        "Terminating the leaderboards\\.\\.\\.",
        "Terminating the network communications\\.\\.\\.",
        "Terminating the base class\\.\\.\\.",
        "Terminating the log system - END",
    };
    // Counting to the longer of the two lists finds missing lines as well as extra ones. If the
    // log has one line fewer than the list, the last round compares "(no line)" with the last
    // pattern and fails. The loop stops at the first difference, because one missing line shifts
    // all that follow and would bury the cause.
    for (size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
        const std::string got = i < lines.size() ? lines[i] : "(no line)";
        const std::string want = i < expected.size() ? expected[i] : "(no line)";
        if (!std::regex_match(got, std::regex(want))) {
            ADD_FAILURE() << "line " << i << ": \"" << got << "\" where \"" << want << "\" belongs";
            break;
        }
    }
    // A newcomer's first start leaves the settings with every default.
    std::string settings = ReadAll(m_Folder / "Tavelore.ini");
    // The folder was empty before the start, so this is the first run to be counted.
    EXPECT_NE(settings.find("NumRuns=1"), std::string::npos);
    EXPECT_NE(settings.find("AppGuid={"), std::string::npos);
    EXPECT_TRUE(fs::exists(m_Folder / "Tavelore.dat")) << "the built-in pictures are written out";
}

// A second shut-down is watched in two ways: by what it adds to the log, and by whether a deleted
// settings file comes back.
TEST_F(GameMgrTest, ASecondShutDownOnlyWritesItsFirstLine)
{
    EnableLogging();
    ASSERT_TRUE(Start());
    g_GameApp.Term();
    // The first shut-down closed the log; reopened, it shows what a second
    // one does, and the player's files show whether it saved again.
    std::string before = Log();
    ASSERT_TRUE(g_LogFile.Open((m_Folder / "tavelore.log").c_str(), true));
    // The first shut-down wrote this file. With it gone, a second save would show as a new file,
    // whatever its contents.
    fs::remove(m_Folder / "Tavelore.ini");
    g_GameMgr.Term();
    // Cutting off the earlier text needs that text to be still there after the reopening; if the
    // log had become shorter than before, substr would throw. What remains was written by the
    // second shut-down.
    std::string second = Log().substr(before.size());
    g_LogFile.Close();
    EXPECT_TRUE(second.empty() || second == "CGameMgr::Term() - Enter\n") << second;
    EXPECT_FALSE(fs::exists(m_Folder / "Tavelore.ini")) << "the settings were not saved again";
}

// Takes the MAIN archive away so that start-up stops early, then shuts down and compares the
// player's files byte for byte. It guards against a shut-down that saves settings or words which
// were never loaded.
TEST_F(GameMgrTest, AFailedStartLeavesThePlayersFilesAsTheyWere)
{
    fs::create_directories(m_Folder);
    // Each file holds contents that a save or a fresh default file would be unlikely to reproduce:
    // 41 runs instead of 1, and 5000 equal bytes in the picture file. The settings carry the
    // logging switch themselves, as EnableLogging() would overwrite them.
    const std::map<std::string, std::string> files = {
        {"Tavelore.ini", "[Misc]\nNumRuns=41\n[Internal]\nEnableLogging=1\n"},
        {"Tavelore.dat", std::string(5000, 'p')},
        {"Tavelore.glw", "CD0AO0T1s0t0O0g"},
        {"Tavelore.bwl", "B0a0d0"},
        {"Tavelore.awl", "Z0U0B0"},
    };
    for (const auto& [name, text] : files)
        WriteAll(m_Folder / name, text);

    // Without the MAIN archive the game cannot start.
    HRSRC main = FindResourceA(nullptr, "MAIN", "REZFILE");
    ASSERT_NE(main, nullptr);
    // The address and size are noted before the archive is unregistered, because the same entry
    // has to be registered again further down.
    EmbeddedResource saved{"REZFILE", "MAIN", static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, main))),
                           SizeofResource(nullptr, main)};
    UnregisterEmbeddedResource("MAIN", "REZFILE");
    // EXPECT and not ASSERT: an early return here would skip the registration below, and later
    // tests in this process would find no MAIN archive.
    EXPECT_FALSE(Start());
    g_GameApp.Term();
    RegisterEmbeddedResources(&saved, 1);

    for (const auto& [name, text] : files)
        EXPECT_EQ(ReadAll(m_Folder / name), text) << name << " was changed by a failed start";
    EXPECT_TRUE(LogHasInOrder({"Initializing RezMgr by opening the main rez file...\n", "CGameMgr::Term() - Enter\n"}));
    EXPECT_EQ(Log().find("Added MAIN rez file"), std::string::npos);
}

// Makes the display refuse its first step and checks that both error numbers reach the log. The
// log is read after the shut-down.
TEST_F(GameMgrTest, ADisplayThatCannotStartLogsItsErrorCode)
{
    fs::create_directories(m_Folder);
    // Full screen at 16 bits: one try, no fallback.
    WriteAll(m_Folder / "Tavelore.ini", "[Display]\nFullScreen32Bit=0\n[Internal]\nEnableLogging=1\n");
    DDrawFailNext(DDrawStep::CooperativeLevel, DDERR_GENERIC);
    EXPECT_FALSE(Start());
    g_GameApp.Term();
    // Clears the armed failure, if it was not used up, so that it cannot hit the start of a later
    // test.
    DDrawResetTestHooks();
    EXPECT_NE(Log().find("ERROR - Can't initialize VEXOR32! Display error 33002, engine error 1008\n"),
              std::string::npos)
        << Log();
}

TEST_F(GameMgrTest, ASettingsFileOfGarbageStartsWithTheDefaults)
{
    fs::create_directories(m_Folder);
    // The length of 28 leaves out the literal's last newline, its 29th character. The file so ends
    // in a key without "=", after a section name without its closing bracket and lines that are no
    // settings at all.
    WriteAll(m_Folder / "Tavelore.ini", std::string("\x01\xff[[==\n=x\n[Audio\nMusicVolume\n", 28));
    ASSERT_TRUE(Start());
    // The unfinished MusicVolume line must not change the volume, and the run count must be that
    // of a first start.
    EXPECT_EQ(g_nMusicVolume, 100);
    EXPECT_EQ(g_GameMgr.GetOwnOptions().m_nNumRuns, 1);
}

// Puts one row in the settings file with a table of its own, lets the game load it and add
// another, and reads both back with a third table. The board name and the capacity of 25 are the
// same for both tables built here.
TEST_F(GameMgrTest, TheLocalScoresAreLoadedAtStartAndSavedAtTheEnd)
{
    fs::create_directories(m_Folder);
    std::string ini = (m_Folder / "Tavelore.ini").string();
    {
        // Declared before the table that is given its address, so it is destroyed after it. The
        // block ends both before the game starts.
        CZubServerPost queue;  // never started: the table is only written
        CHighScoreMgr table;
        ASSERT_TRUE(table.Init(&queue, SScoreServerSettings(), "tavelore", 25));
        CHighScoreEntry row;
        std::snprintf(row.name, sizeof(row.name), "Ann");
        row.score = 1234;
        ASSERT_TRUE(table.AddEntry(row));
        ASSERT_EQ(table.Save(ini.c_str()), 1);
    }
    ASSERT_TRUE(Start());
    // The tables are global, so this reference can still be used after the shut-down, where the
    // test checks that the table was emptied.
    CHighScoreMgr& local = g_aHighScoreTables[SCORE_TABLE_LOCAL];
    ASSERT_EQ(local.GetCount(), 1);
    EXPECT_EQ(local.GetEntry(0).score, 1234);
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_DAILY].GetBoard(), "tavelore_daily");
    EXPECT_EQ(g_aHighScoreTables[SCORE_TABLE_ALLTIME].GetCapacity(), 20);
    CHighScoreEntry row;
    std::snprintf(row.name, sizeof(row.name), "Bob");
    row.score = 99;
    ASSERT_TRUE(local.AddEntry(row));
    g_GameApp.Term();
    EXPECT_EQ(local.GetCount(), 0) << "ended with the settings";

    CZubServerPost queue;
    CHighScoreMgr reread;
    ASSERT_TRUE(reread.Init(&queue, SScoreServerSettings(), "tavelore", 25));
    // Two rows are expected: Ann from the prepared file and Bob from the game. Bob's 99 ranks
    // below Ann's 1234, which makes him entry 1.
    ASSERT_EQ(reread.Load(ini.c_str()), 2);
    EXPECT_STREQ(reread.GetEntry(1).name, "Bob");
}

// Walks through one session from the title to the play screen and out again. The steps build on
// each other: what Exit does depends on the screen that the commands before it have opened.
TEST_F(GameMgrTest, CommandsGoToTheTableAfterTheScreen)
{
    ASSERT_TRUE(Start());
    // Called only to empty the queue, so that the checks below see no close message from start-up.
    ClosePosted();

    EXPECT_FALSE(g_GameMgr.OnCommand(0, 12345, 0)) << "an id outside the table is not handled";
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    EXPECT_EQ(CurrentStateId(), STATE_TITLE);
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_SELECT_MODE, 0));
    EXPECT_EQ(CurrentStateId(), STATE_SELECT);

    // Seven is outside the run counters' range of modes. The new game must start all the same and
    // leave the four counters as they were; the same command with GM_WORDDUEL then raises just
    // that mode's counter by one.
    g_nGameMode = 7;
    int runs[4] = {g_nNumModeRuns[0], g_nNumModeRuns[1], g_nNumModeRuns[2], g_nNumModeRuns[3]};
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_NEW_GAME, 0));
    EXPECT_EQ(CurrentStateId(), STATE_PLAY);
    for (int mode = 0; mode < 4; ++mode)
        EXPECT_EQ(g_nNumModeRuns[mode], runs[mode]) << "a mode outside 1..3 counts no run";
    g_nGameMode = GM_WORDDUEL;
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_NEW_GAME, 0));
    EXPECT_EQ(g_nNumModeRuns[GM_WORDDUEL], runs[GM_WORDDUEL] + 1);
    g_nGameMode = GM_NONE;

    // Exit from the play screen asks in the game's own box; its answer
    // comes back through the box-closed command.
    g_BoxParams.m_bFade = false;
    // No is tried first and Yes second. Both close the box and return to the play screen, so the
    // screen alone does not tell the answers apart; the posted close message does.
    for (WPARAM key : {WPARAM('N'), WPARAM('Y')}) {
        EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_EXIT, 0));
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
        EXPECT_FALSE(ClosePosted());
        EXPECT_TRUE(g_GameMgr.OnKeyDown(key, 0));
        // The key only posts the box's command. The box is closed when that command is handled
        // here, which is why the screen is checked after this line.
        RunPostedCommands();
        EXPECT_EQ(CurrentStateId(), STATE_PLAY) << "the answer closes the box";
        EXPECT_EQ(ClosePosted(), key == 'Y') << "only Yes closes the window";
    }
    // With a box already over the play screen, Exit neither quits at once
    // nor disturbs that box.
    ASSERT_TRUE(ShowOkBox("ERROR_LOADGAME", false, BOX_CONTEXT_NOTICE));
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_EXIT, 0));
    EXPECT_FALSE(ClosePosted());
    // A zero in the second button means the box has one button. Had Exit reused the shared
    // parameters for its question, a second button would show up here.
    EXPECT_EQ(g_BoxParams.m_nButton[1], 0) << "the OK box keeps its one button";
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_RETURN, 0));
    RunPostedCommands();
    EXPECT_EQ(CurrentStateId(), STATE_PLAY);
    EXPECT_FALSE(ClosePosted());
    // m_Boxes records system boxes through the fixture's hook, whereas the game's own boxes are
    // screens described by g_BoxParams.
    EXPECT_TRUE(m_Boxes.empty()) << "no system box in a running game";
    g_BoxParams.m_bFade = true;

    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_TITLE, 0));
    m_Boxes.clear();
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_EXIT, 0));
    EXPECT_TRUE(m_Boxes.empty()) << "outside a game the window closes at once";
    EXPECT_TRUE(ClosePosted());
}

// Runs the commands one after another and measures how many frames each of them adds. The order
// matters: Exit is reached on the title screen, so it posts a close message and opens no box. That
// message stays in the queue, so the rows after it still run.
TEST_F(GameMgrTest, CommandsThatLeaveTheScreenRunTwoMoreFramesFirst)
{
    ASSERT_TRUE(Start());
    struct CRow {
        int command;
        LPARAM lParam;
        unsigned extraFrames;
    };
    // The box-opening ones come last: a box would take the commands after it.
    const CRow rows[] = {
        {CMD_SELECT_MODE, 0, 2}, {CMD_NEW_GAME, 0, 2}, {CMD_SCORES, 0, 2},           {CMD_TITLE, 0, 0},
        {CMD_SET_STATE, STATE_SELECT, 0}, {CMD_SKIP_TO_TITLE, 0, 0}, {CMD_REDRAW, 0, 0}, {CMD_EXIT, 0, 2},
        // Over the mode select, which leaves the score-name command to the manager.
        {CMD_SET_STATE, STATE_SELECT, 0}, {CMD_SCORE_NAME, 0, 2},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.command);
        // The counter grows over the whole run, so only the difference across one command is
        // compared.
        unsigned before = g_GameMgr.GetFramesRun();
        EXPECT_TRUE(g_GameMgr.OnCommand(0, row.command, row.lParam));
        EXPECT_EQ(g_GameMgr.GetFramesRun() - before, row.extraFrames);
    }
    EXPECT_EQ(CurrentStateId(), STATE_SCORENAME);
    EXPECT_TRUE(ClosePosted()) << "Exit outside a game closes the window";
}

// Starts with four pairings of desktop height, setting and answer, and checks whether the player
// is asked and what the start makes of the answer.
TEST_F(GameMgrTest, AWindowedStartOnASmallDesktopAsksToGoFullScreen)
{
    fs::create_directories(m_Folder);
    struct CCase {
        int screenHeight;
        const char* settings;
        int answer;
        bool asked, started, fullScreen;
    };
    // At a height of 700 a windowed start asks: Yes starts in full screen, No ends the start. At
    // 768 nothing is asked, nor at 700 when full screen is set already. The last two rows hold No
    // as the answer, so a question asked there by mistake would also make the start fail.
    const CCase cases[] = {
        {700, "[Display]\nFullScreen=0\n", IDYES, true, true, true},
        {700, "[Display]\nFullScreen=0\n", IDNO, true, false, false},
        {768, "[Display]\nFullScreen=0\n", IDNO, false, true, false},
        {700, "[Display]\nFullScreen=1\n", IDNO, false, true, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenHeight << " " << c.settings << " " << c.answer);
        // Written anew for each row, since a shut-down saves the options and could leave the
        // previous row's choice in the file.
        WriteAll(m_Folder / "Tavelore.ini", c.settings);
        SetScreenSizeForTests(1024, c.screenHeight);
        m_Boxes.clear();
        m_nBoxAnswer = c.answer;
        EXPECT_EQ(Start(), c.started);
        // The real screen size is put back before the ASSERT below, which may leave the test.
        SetScreenSizeForTests(0, 0);
        ASSERT_EQ(m_Boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_NE(m_Boxes[0].find("1024x768 or higher"), std::string::npos) << m_Boxes[0];
        }
        if (c.started) {
            EXPECT_EQ(g_GameMgr.IsFullScreen(), c.fullScreen);
            EXPECT_EQ(g_EngineCore.IsWindowed(), !c.fullScreen);
        }
        g_GameApp.Term();
    }
}

// The system menu's maximise and Alt follow the window as it is: a full-screen
// start refused twice falls back to a window and keeps its full-screen option.
TEST_F(GameMgrTest, TheSystemMenuFollowsTheWindowAfterAFallBackToAWindow)
{
    const struct { bool fallBack; bool keyMenuTaken, maximiseTaken; } cases[] = {{false, true, false},
                                                                                 {true, false, true}};
    // The first round starts in true full screen. In the second, the 32-bit try fails at the
    // cooperative level and the 16-bit try at the display mode, which leaves the window as the way
    // to start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fallBack ? "fell back to a window" : "full screen");
        fs::create_directories(m_Folder);
        WriteAll(m_Folder / "Tavelore.ini", "[Display]\nFullScreen=1\nFullScreen32Bit=1\n");
        if (c.fallBack) {
            DDrawFailNext(DDrawStep::CooperativeLevel, DDERR_GENERIC);  // 32 bits
            DDrawFailNext(DDrawStep::SetDisplayMode, DDERR_INVALIDMODE);  // 16 bits
        }
        const bool started = Start();
        // The hooks are reset before the ASSERT, so that a failed start cannot leave a failure
        // armed for the next test.
        DDrawResetTestHooks();
        ASSERT_TRUE(started);
        // IsFullScreen() follows the option and stays true after the fall-back, while IsWindowed()
        // tells what the display really is. The menu messages below have to follow the second.
        EXPECT_TRUE(g_GameMgr.IsFullScreen());
        EXPECT_EQ(g_EngineCore.IsWindowed(), c.fallBack);
        EXPECT_EQ(g_GameWindow.OnMessage(WM_SYSCOMMAND, SC_KEYMENU, 0), c.keyMenuTaken);
        EXPECT_EQ(g_GameWindow.OnMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0), c.maximiseTaken);
        MSG msg;
        // The message is looked at only if one was taken, as && stops at the first false. Maximise
        // must post the switch command in the window and nothing in full screen.
        EXPECT_EQ(PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE) && LOWORD(msg.wParam) == CMD_TOGGLE_SCREEN,
                  c.maximiseTaken);
        g_GameApp.Term();
    }
}

// Sends each failure command, compares the box it opens with the row, and closes it with Return so
// that the next row does not begin under a box.
TEST_F(GameMgrTest, FailureCommandsShowTheirOkBoxes)
{
    ASSERT_TRUE(Start());
    g_BoxParams.m_bFade = false;
    struct CRow {
        int command;
        bool dim;
        LPARAM context;
        const char* bodyStart;
    };
    const CRow rows[] = {
        {CMD_LOAD_FAILED, false, BOX_CONTEXT_NOTICE, "The saved game"},
        {CMD_OPPONENTS_FAILED, false, BOX_CONTEXT_NOTICE, "The racing opponents"},
        {CMD_PACK_FAILED, true, BOX_CONTEXT_PACK_FAILED, "The picture pack"},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.command);
        EXPECT_TRUE(g_GameMgr.OnCommand(0, row.command, 0));
        ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
        // rfind with a start of 0 can match only at position 0, so it is a test for the beginning
        // of the text. Here it also shows that the text was not turned into capitals.
        EXPECT_EQ(std::string(g_BoxParams.m_szBody).rfind(row.bodyStart, 0), 0u) << "its text keeps its case";
        EXPECT_EQ(g_BoxParams.m_bDim, row.dim);
        EXPECT_EQ(g_BoxParams.m_nContext, row.context);
        EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_RETURN, 0));
        RunPostedCommands();
        EXPECT_NE(CurrentStateId(), STATE_MESSAGEBOX);
    }
    EXPECT_FALSE(ClosePosted());
    g_BoxParams.m_bFade = true;
}

// Drives single frames with a hand-set clock to show how real time becomes game time: capped,
// frozen and paused.
TEST_F(GameMgrTest, TheClockAdvancesByTheCappedFrameTimeOnly)
{
    ASSERT_TRUE(Start());
    CManualClock clock;
    clock.Set(timeGetTime() + 1000);
    clock.SetStepPerRead(1);  // the frame's own wait ends
    // Declared after the clock, so it is destroyed first and the old clock is back before the
    // manual one goes away.
    CClockSwap swap(&clock);
    // Gives the manager a last frame time on the new clock; the frame times checked below are
    // measured from here.
    g_GameMgr.Tick();
    clock.Advance(5000);  // a long stall, as behind a system dialog
    DWORD before = g_nGameTime;
    g_GameMgr.Tick();
    EXPECT_EQ(g_nFrameTime, 100u) << "a stall counts as 100 ms";
    EXPECT_EQ(g_nGameTime, before + 100);
    // Each read of the clock adds 1 ms, so the frame is a little longer than the 40 ms set here.
    // The checks therefore ask for a range and then require the game time to grow by exactly the
    // frame time reported.
    clock.Advance(40);
    before = g_nGameTime;
    g_GameMgr.Tick();
    EXPECT_GE(g_nFrameTime, 40u);
    EXPECT_LT(g_nFrameTime, 100u);
    EXPECT_EQ(g_nGameTime, before + g_nFrameTime);

    g_bGameTimeFrozen = true;
    before = g_nGameTime;
    g_GameMgr.Tick();
    EXPECT_EQ(g_nFrameTime, 0u);
    EXPECT_EQ(g_nGameTime, before);
    g_bGameTimeFrozen = false;

    // The logo screen takes every key; the Pause key is the manager's on a
    // screen that leaves it.
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    // With the debug switch on, Pause belongs to the manager and works as a toggle: the first
    // press stops the frames and the second lets them run again. Both presses are needed, or the
    // game would stay paused.
    g_bDebugKeys = true;
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_PAUSE, 0));
    before = g_nGameTime;
    g_GameMgr.Tick();
    EXPECT_EQ(g_nGameTime, before) << "a paused game runs no frame";
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_PAUSE, 0));
    g_bDebugKeys = false;
    // Without the debug switch Pause is the play screen's (its menu), never the pause.
    g_GameMgr.OnKeyDown(VK_PAUSE, 0);
    EXPECT_FALSE(g_bPaused);
}

// Queues two tracks, one loaded but not playing and one playing, and checks that a frame unloads
// only the first.
TEST_F(GameMgrTest, EachFrameUnloadsTheQueuedMusicThatHasStopped)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_SoundQueue.GetCount(), 0) << "start-up empties the queue";
    ASSERT_NE(LoadSound("MUSIC_PLAY1", "MUSIC_PLAY1"), nullptr);
    ASSERT_TRUE(PlayMusic(2, 0));
    ASSERT_TRUE(g_SoundQueue.Add("MUSIC_PLAY1"));
    ASSERT_TRUE(g_SoundQueue.Add("MUSIC_PLAY2"));
    g_GameMgr.Tick();
    // A null second argument serves as a look-up here: the null result shows that the sound loaded
    // above is gone.
    EXPECT_EQ(LoadSound("MUSIC_PLAY1", nullptr), nullptr);
    EXPECT_EQ(g_SoundQueue.GetCount(), 1) << "the playing track stays queued";
    // Its slot depends on what played before it in this process.
    bool playingQueued = false;
    // All slots are searched for the name, because its position is not fixed.
    for (int slot = 0; slot < CSoundQueue::kSlots; ++slot)
        playingQueued = playingQueued || std::strcmp(g_SoundQueue.GetName(slot), "MUSIC_PLAY2") == 0;
    EXPECT_TRUE(playingQueued);
    g_GameApp.Term();
    EXPECT_EQ(g_SoundQueue.GetCount(), 0) << "shut-down empties the queue";
}

// Sends the keys in as SDL events, so the test covers the whole way from the keyboard through the
// accelerator table to the command, and then the switch in both directions.
TEST_F(GameMgrTest, AltEnterSwitchesBetweenWindowAndFullScreenKeepingTheScreen)
{
    fs::create_directories(m_Folder);
    WriteAll(m_Folder / "Tavelore.ini", "[Display]\nFullScreen=0\n");
    ASSERT_TRUE(Start());
    RegisterGameAccelerators();
    HACCEL keys = LoadAcceleratorsA(nullptr, "TAVELORE");
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    ASSERT_TRUE(g_EngineCore.IsWindowed());

    // One press is four events: Alt down, Return down, Return up, Alt up. They come out of the
    // message queue as Win32 key messages, the accelerator table turns the pair into a posted
    // command, and RunPostedCommands() hands that to the manager. SDL copies a pushed event, so
    // the local variable may be reused.
    auto pressAltEnter = [&] {
        const Uint32 window = SDL_GetWindowID(GetSdlWindow(g_hMainWnd));
        for (auto [key, down] : {std::pair{SDLK_LALT, true}, std::pair{SDLK_RETURN, true},
                                 std::pair{SDLK_RETURN, false}, std::pair{SDLK_LALT, false}}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.windowID = window;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = key;
            SDL_PushEvent(&e);
        }
        MSG msg;
        // The range takes in both the plain and the system key messages; keys pressed while Alt is
        // held arrive as the system kind.
        while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_SYSKEYUP, PM_REMOVE))
            TranslateAcceleratorA(g_hMainWnd, keys, &msg);
        RunPostedCommands();
    };
    pressAltEnter();
    EXPECT_FALSE(g_EngineCore.IsWindowed());
    EXPECT_TRUE(g_GameMgr.IsFullScreen());
    EXPECT_EQ(CurrentStateId(), STATE_TITLE);
    // Runs a frame in the new mode before switching back, so that the game is also shown to go on
    // after the switch.
    g_GameMgr.Tick();
    pressAltEnter();
    EXPECT_TRUE(g_EngineCore.IsWindowed());
    EXPECT_FALSE(g_GameMgr.IsFullScreen());
    EXPECT_EQ(CurrentStateId(), STATE_TITLE);
    g_GameMgr.Tick();
    DestroyAcceleratorTable(keys);
}

// Covers two refusals: on the logo screen nothing happens at all, while on a desktop too small for
// the window the player is told in a box.
TEST_F(GameMgrTest, TheScreenSwitchIsRefusedOnTheLogosAndToASmallWindow)
{
    ASSERT_TRUE(Start());
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_LOGO));
    ASSERT_EQ(CurrentStateId(), STATE_LOGO);
    const bool windowed = g_EngineCore.IsWindowed();
    EXPECT_FALSE(g_GameMgr.ToggleScreen()) << "nothing on the logo screens";
    EXPECT_EQ(g_EngineCore.IsWindowed(), windowed);

    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    // The start may have been in a window or in full screen. The second half needs full screen, as
    // only the way back to a window can be refused for lack of room.
    if (windowed) {
        ASSERT_TRUE(g_GameMgr.ToggleScreen());
    }
    ASSERT_FALSE(g_EngineCore.IsWindowed());
    SetScreenSizeForTests(800, 600);
    // The result only says that the command was handled. That the switch was refused shows in the
    // unchanged display and the box.
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_TOGGLE_SCREEN, 0));
    SetScreenSizeForTests(0, 0);
    EXPECT_FALSE(g_EngineCore.IsWindowed()) << "full screen is kept";
    ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
    EXPECT_EQ(std::string(g_BoxParams.m_szBody).rfind("Tave Lore can only run in a window", 0), 0u)
        << g_BoxParams.m_szBody;
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_RETURN, 0));
    RunPostedCommands();
    EXPECT_EQ(CurrentStateId(), STATE_TITLE);
    g_BoxParams.m_bFade = true;
}

// Takes the surfaces away twice. The first time the game finds out and recovers by itself; the
// second time the recovery is made to fail, to see that a later one can still run.
TEST_F(GameMgrTest, LostSurfacesAreRestoredAndAFailedRestorationBlocksNoLaterOne)
{
    EnableLogging();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    EXPECT_EQ(g_EngineCore.GetRestoreHandler(), &RestorationHandler);

    // Found lost by the next frame's drawing, and brought back.
    DDrawLoseSurfaces(false);
    g_GameMgr.Tick();
    g_GameMgr.OnPaint();
    EXPECT_TRUE(LogHasInOrder({"RestorationHandler() - BEGIN\n", "RestorationHandler() - Restore the pages...\n",
                               "RestorationHandler() - Restore global images\n",
                               "RestorationHandler() - Restore message box draw statics\n",
                               "RestorationHandler() - Restore current game state\n",
                               "RestorationHandler() - SUCCESS\n"}));
    EXPECT_EQ(CurrentStateId(), STATE_TITLE);

    // Lost in another display mode and made again in vain: the failure is
    // reported, and the next call runs again instead of finding itself busy.
    DDrawLoseSurfaces(true);
    DDrawFailNext(DDrawStep::CreateSurface, DDERR_GENERIC);
    // Called directly and not through a frame, so that the result can be checked while the failure
    // is armed.
    EXPECT_FALSE(RestorationHandler());
    // Starting from the first run's success line makes the search find the second run's beginning
    // and not the first one's.
    EXPECT_TRUE(LogHasInOrder({"RestorationHandler() - SUCCESS\n", "RestorationHandler() - BEGIN\n",
                               "RestorationHandler() - Page restoration failed\n"}));
    DDrawResetTestHooks();
    auto begins = [this] {
        const std::string log = Log();
        size_t count = 0;
        for (size_t at = log.find("RestorationHandler() - BEGIN"); at != std::string::npos;
             at = log.find("RestorationHandler() - BEGIN", at + 1))
            ++count;
        return count;
    };
    // A handler still marked as busy after the failure would return without logging a beginning.
    // Counting these lines before and after one more call shows that it ran; whether it succeeded
    // is not asked.
    const size_t before = begins();
    RestorationHandler();
    EXPECT_EQ(begins(), before + 1);
}

TEST_F(GameMgrTest, TheAboutBoxShowsTheVersion)
{
    ASSERT_TRUE(Start());
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_ABOUT, 0));
    ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
    // The opening parenthesis after the version belongs to the form with the time stamp, so the
    // short form alone would not pass.
    EXPECT_NE(std::string(g_BoxParams.m_szBody).find("v1.1.lnx ("), std::string::npos) << g_BoxParams.m_szBody;
    EXPECT_TRUE(g_BoxParams.m_bDim);
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_RETURN, 0));
    RunPostedCommands();
    g_BoxParams.m_bFade = true;
}

// Replaces the browser with a small script and the connection boxes with counters, then follows a
// link through each answer. The links that were really opened are read from the script's output
// file.
TEST_F(GameMgrTest, WebLinksOpenAfterTheConnectionCheckAndOnlyOnce)
{
    ASSERT_TRUE(Start());
    g_BoxParams.m_bFade = false;
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    const fs::path launched = m_Folder / "launched.txt";
    const fs::path launcher = m_Folder / "launcher.sh";
    // The script adds its first argument as one line to the file, so the number of lines is the
    // number of links opened. It must be made executable before it is set as the launcher.
    WriteAll(launcher, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + launched.string() + "'\n");
    fs::permissions(launcher, fs::perms::owner_all);
    SetWebLinkLauncherForTests(launcher.c_str());
    int netChecks = 0, noNets = 0;
    // The comma expression counts the call and then reports the box as shown. Both lambdas refer
    // to local counters, so g_OnlineBoxes has to be set back before the test returns.
    g_OnlineBoxes.m_ShowNetCheck = [&](bool) { return ++netChecks, true; };
    g_OnlineBoxes.m_ShowNoNet = [&](bool) { return ++noNets, true; };
    g_WebLinks.Reset();
    g_bAlwaysConnected = false;
    g_BuildKeys.m_sMoreGamesUrl = "https://tavelore.example.org/more";

    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_MORE_GAMES, 0));
    EXPECT_EQ(netChecks, 1) << "the connection is checked first";
    EXPECT_FALSE(g_WebLinks.WasLinkOpened());
    // Cancel stands for a check that found no connection. It leads to the second question, where
    // No drops the link and Yes opens it all the same.
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_NETCHECK_DONE, CMD_BOX_CANCEL));
    EXPECT_EQ(noNets, 1) << "no connection: the player is told";
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_NONET_ANSWER, CMD_BOX_NO));
    EXPECT_FALSE(g_WebLinks.WasLinkOpened());
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_NONET_ANSWER, CMD_BOX_YES));
    EXPECT_TRUE(g_WebLinks.WasLinkOpened());
    // Opens the second link, at once this time: the count of checks stays at 1, and the file gets
    // its second line.
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_MORE_GAMES, 0));
    EXPECT_EQ(netChecks, 1) << "after the first link no check is needed";

    // A link that is not a web address is never handed on.
    g_BuildKeys.m_sMoreGamesUrl = "file:///etc/passwd";
    EXPECT_TRUE(g_GameMgr.OnCommand(0, CMD_MORE_GAMES, 0));
    ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
    EXPECT_EQ(std::string(g_BoxParams.m_szBody).rfind("The web page could not be opened", 0), 0u);
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_RETURN, 0));
    RunPostedCommands();

    // The launcher runs beside the game; its lines come when it has run,
    // however long a loaded machine takes to start it.
    auto lines = [&] {
        const std::string text = ReadAll(launched);
        return std::count(text.begin(), text.end(), '\n');
    };
    // Waits for two lines, at most 6000 times 10 ms or about a minute, and leaves as soon as both
    // are there. The comparison below then also shows that the file link added no line of its own.
    for (int i = 0; i < 6000 && lines() < 2; ++i)
        SDL_Delay(10);
    EXPECT_EQ(ReadAll(launched), "https://tavelore.example.org/more\nhttps://tavelore.example.org/more\n");

    g_OnlineBoxes = COnlineBoxes{};
    g_WebLinks.Reset();
    g_BuildKeys = CBuildKeys{};
    SetWebLinkLauncherForTests(nullptr);
    g_BoxParams.m_bFade = true;
}

// Saves a running game, loads it again over changed values, then damages the file and loads once
// more. The first load must replace the current state, the second must leave it alone.
TEST_F(GameMgrTest, AGameSavedInPlayResumesAndADamagedSaveIsRefusedWithTheBox)
{
    ASSERT_TRUE(Start());
    g_BoxParams.m_bFade = false;
    const fs::path save = m_Folder / "Tavelore.sav";
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
    EXPECT_FALSE(g_GameMgr.SaveGame()) << "no play screen";
    g_nGameMode = GM_MAIN;
    g_bNeverDoGameHints = true;
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_NEW_GAME, 0));
    ASSERT_EQ(CurrentStateId(), STATE_PLAY);
    // A game is saved while it is played, once its level is dealt.
    CManualClock clock;
    clock.Set(timeGetTime());
    clock.SetStepPerRead(1);  // the frame's own wait ends
    CClockSwap swap(&clock);
    // Plays frames of at least 16 ms until the level is ready, with a limit of 1000 so that a game
    // that never gets there fails and does not hang. Posted commands are handled after each frame,
    // as the window would do between frames.
    for (int i = 0; i < 1000 && !g_bPlaying; ++i) {
        clock.Advance(16);
        g_GameMgr.Tick();
        RunPostedCommands();
    }
    ASSERT_TRUE(g_bPlaying);
    g_nScore = 4321;
    const int level = g_nLevel;
    ASSERT_TRUE(g_GameMgr.SaveGame());
    EXPECT_EQ(fs::file_size(save), 3200000u);
    EXPECT_TRUE(SavedGameExists());

    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_TITLE, 0));
    // Score and mode are set to other values first, so that the checks after loading can pass only
    // if the file brought the saved ones back.
    g_nScore = 0;
    g_nGameMode = GM_WORDDUEL;
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_LOAD_GAME, 0));
    RunPostedCommands();
    EXPECT_EQ(CurrentStateId(), STATE_PLAY);
    EXPECT_EQ(g_nGameMode, GM_MAIN);
    EXPECT_EQ(g_nScore, 4321);
    EXPECT_EQ(g_nLevel, level);

    // A damaged file: the box, and the title screen and mode as they were.
    std::string bytes = ReadAll(save);
    // Either choice differs from the byte that was there: an 'a' becomes 'b', and anything else
    // becomes 'a'. The file keeps its length, so the damage must be noticed from the contents and
    // not from the size.
    bytes[10] = bytes[10] == 'a' ? 'b' : 'a';
    WriteAll(save, bytes);
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_TITLE, 0));
    g_nGameMode = GM_WORDDUEL;
    ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_LOAD_GAME, 0));
    ASSERT_EQ(CurrentStateId(), STATE_MESSAGEBOX);
    EXPECT_EQ(std::string(g_BoxParams.m_szBody).rfind("The saved game", 0), 0u);
    // The mode in the file is GM_MAIN. Finding GM_WORDDUEL here shows that the refused file did
    // not reach the game's state.
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL);
    EXPECT_TRUE(g_GameMgr.OnKeyDown(VK_RETURN, 0));
    RunPostedCommands();
    EXPECT_EQ(CurrentStateId(), STATE_TITLE) << "the game goes on";
    EXPECT_FALSE(SavedGameExists()) << "the refused file went aside";
    g_nGameMode = GM_NONE;
    g_bNeverDoGameHints = false;
    g_BoxParams.m_bFade = true;
}

// Sends each command from a fresh title screen and compares the screen that follows. Rows differ
// in the parameter or the stored ticket, since the same command may open a box or do nothing
// depending on them.
TEST_F(GameMgrTest, TheBoxFlowCommandsOpenTheirBoxOrLeaveThePlayerWhereTheyAre)
{
    ASSERT_TRUE(Start());
    g_BoxParams.m_bFade = false;
    // A box whose class is not built yet is refused: the title stays, never a blank screen.
    auto opensIfBuilt = [](int id) { return g_StateMgr.HasStateMaker(id) ? id : STATE_TITLE; };
    struct CRow {
        int command;
        LPARAM lParam;
        const char* ticket;
        int expectedState;
    };
    const CRow rows[] = {
        {CMD_AGREED_CLAIM, LEGAL_AGREED, "", STATE_CLAIMTICKET},
        {CMD_AGREED_CLAIM, 0, "", STATE_TITLE},
        {CMD_AGREED_SHARE, LEGAL_AGREED, "", opensIfBuilt(STATE_SHARE)},
        {CMD_AGREED_SHARE, 0, "", STATE_TITLE},
        {CMD_TICKET_ENTERED, 0, "", STATE_TITLE},
        {CMD_TICKET_ENTERED, 0, "AB12CD34", opensIfBuilt(STATE_GETPACK)},
        {CMD_DOWNLOAD, 0, "", opensIfBuilt(STATE_DOWNLOAD)},
        {CMD_SET_STATE, STATE_CREATE, "", opensIfBuilt(STATE_CREATE)},
        {CMD_REPAINT, 0, "", STATE_TITLE},
        {CMD_PACK_RECEIVED, 0, "", STATE_MESSAGEBOX},
        // How a proposed word went is said in a box; a cancelled proposal says nothing.
        {CMD_DICTIONARY_RESULT, DICT_RESULT_SENT, "", STATE_MESSAGEBOX},
        {CMD_DICTIONARY_RESULT, DICT_RESULT_TOO_SHORT, "", STATE_MESSAGEBOX},
        {CMD_DICTIONARY_RESULT, DICT_RESULT_CANCELLED, "", STATE_TITLE},
        {CMD_DICTIONARY_RESULT, DICT_RESULT_SENDING, "", STATE_TITLE},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.command << " " << row.lParam << " " << row.ticket);
        ASSERT_TRUE(g_GameMgr.OnCommand(0, CMD_SET_STATE, STATE_TITLE));
        // The id alone would not tell a title screen that was left untouched from one that was
        // built again. The address is kept to compare the objects.
        CState* title = g_StateMgr.GetCurrentState();
        SetClaimTicketForTests(row.ticket);
        EXPECT_TRUE(g_GameMgr.OnCommand(0, row.command, row.lParam));
        EXPECT_EQ(CurrentStateId(), row.expectedState);
        if (row.expectedState == STATE_TITLE) {
            EXPECT_EQ(g_StateMgr.GetCurrentState(), title) << "the same screen goes on";
        }
        // Screens opened over the title leave it paused underneath. They are taken off until none
        // is paused, so that each row begins with a single screen.
        while (g_StateMgr.GetPausedState())
            g_StateMgr.PopState();
    }
    SetClaimTicketForTests("");
    g_BoxParams.m_bFade = true;
}
