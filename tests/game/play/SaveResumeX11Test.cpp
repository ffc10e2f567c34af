// Saving and resuming across runs of the game on the X server (run under
// Xvfb). The game runs in child processes of this test, each a fresh start
// of the whole game on its own: one plays into a main level or a duel and
// saves through the quick-quit box, a second one starts again, resumes
// through the load box and reports where it stands, with screenshots before
// and after. Another child saves over and over and is killed with SIGKILL
// at varied moments: the next start must always find a whole saved game.
// In this process: the two boxes' screenshots, and Alt+Enter during play.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameMgr.h"
#include "game/play/GameModeMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/Meter.h"
#include "game/play/PuzzleView.h"
#include "game/play/WordArea.h"
#include "game/play/WordListPanel.h"
#include "game/screens/SelectState.h"
#include "game/shell/GamePaths.h"
#include "game/shell/SavedGame.h"
#include "libs/core/EngineCore.h"
#include "libs/core/DataDir.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "tests/game/play/QuitLoadBoxesFixture.h"
#include "tests/game/play/TargetWords.h"
#include "tests/support/GameProcess.h"

#include <SDL.h>

namespace fs = std::filesystem;

namespace {
constexpr const char* kChildOut = "TL_CHILD_OUT";
constexpr const char* kChildLevel = "TL_CHILD_LEVEL";
constexpr const char* kChildMode = "TL_CHILD_MODE";
constexpr const char* kChildSaveLoop = "TL_CHILD_SAVE_LOOP";
constexpr int kChildTimeoutMs = 240000;
// Long enough for a word's points to land and its pieces to fade in.
constexpr DWORD kSettleMs = 5000;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The lines of a child's report that start with the tag, without it.
std::vector<std::string> Lines(const std::string& text, const std::string& tag)
{
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(tag + " ", 0) == 0)
            found.push_back(line.substr(tag.size() + 1));
    return found;
}

// ---- The children: each runs the whole game in its own process. ----------

class SaveResumeChild : public QuitLoadBoxesFixture {
protected:
    // The data folder is the one the parent chose and is kept: it holds the
    // saved game of the run before.
    void SetUp() override
    {
        ResetDataDirForTests();
        ResetMessageQueueForTests();
        SetMessageBoxHookForTests([](const char*, const char*, UINT) { return IDNO; });
        g_BoxParams.m_bFade = false;
    }
    void Report(const std::string& tag, const std::string& text)
    {
        std::ofstream out(Env(kChildOut), std::ios::app);
        out << tag << " " << text << "\n";
        out.flush();
    }
    // The screen kept once the tiles rest in their slots and, after settleMs,
    // the pieces have faded in.
    void Shoot(const std::string& path, DWORD settleMs)
    {
        m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000);
        m_Game.RunFor(settleMs);
        ASSERT_TRUE(m_Game.SaveScreenshot(path));
        Report("view", std::to_string(g_PuzzleView.GetX()) + " " + std::to_string(g_PuzzleView.GetY()));
    }
};

TEST_F(SaveResumeChild, DISABLED_PlaysIntoALevelAndSavesThroughTheQuitBox)
{
    ASSERT_TRUE(m_Game.Start());
    const int level = std::atoi(Env(kChildLevel).c_str());
    if (level > 1)
        NewGame(GM_MAIN, level);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_WordArea.GetWordsAccepted() >= 2; }, 120000));
    Shoot(Env(kChildOut) + ".before.png", kSettleMs);
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    const std::string snapshot = PlaySnapshot();
    ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_TITLE; }, 3000));
    ASSERT_TRUE(SavedGameExists());
    Report("saved", snapshot);
    Report("done", "");
}

TEST_F(SaveResumeChild, DISABLED_ResumesThroughTheLoadBox)
{
    ASSERT_TRUE(m_Game.StartAtTitle());
    ASSERT_TRUE(ClickResume());
    ASSERT_EQ(StateId(), STATE_LOAD);
    const uint32_t button = std::atoi(Env(kChildMode).c_str()) == GM_WORDDUEL ? CMD_SELECT_DUEL : CMD_SELECT_MAIN;
    ASSERT_TRUE(ClickBoxButton(button));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    Report("loaded", PlaySnapshot());
    if (Env(kChildSaveLoop).empty()) {
        // A resumed screen draws every uncovered piece at once.
        Shoot(Env(kChildOut) + ".after.png", 300);
        ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 3000)) << "the resumed game goes on";
        ASSERT_TRUE(m_Player.PlayOneWord(false)) << "and takes words";
        Report("done", "");
        return;
    }
    // Saves back to back until the parent kills the process, a word played
    // between runs of saves; each save is announced before and confirmed after.
    for (int i = 0; i < 40; ++i) {
        // The word's points and pieces land before the save.
        m_Player.PlayOneWord(false);
        m_Game.RunFor(kSettleMs);
        const std::string snapshot = PlaySnapshot();
        for (int again = 0; again < 50; ++again) {
            Report("saving", snapshot);
            ASSERT_TRUE(g_GameMgr.SaveGame());
            Report("saved", snapshot);
        }
    }
    Report("done", "");
}

// ---- The parent: starts the children and compares what they report. ------

class SaveResumeAcrossRunsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = fs::path(Env("XDG_DATA_HOME")) / ("runs-" + std::string(testing::UnitTest::GetInstance()
                                                                               ->current_test_info()
                                                                               ->name()));
        fs::remove_all(m_Folder);
        fs::create_directories(m_Folder);
        m_sOldData = Env("XDG_DATA_HOME");
        ::setenv("XDG_DATA_HOME", m_Folder.c_str(), 1);
        ::setenv("GTEST_ALSO_RUN_DISABLED_TESTS", "1", 1);
        // A child runs its one case whatever share of the cases this process runs.
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
    }
    void TearDown() override
    {
        ::setenv("XDG_DATA_HOME", m_sOldData.c_str(), 1);
        ::unsetenv("GTEST_ALSO_RUN_DISABLED_TESTS");
        for (const char* name : {kChildOut, kChildLevel, kChildMode, kChildSaveLoop})
            ::unsetenv(name);
    }

    std::string Out(const std::string& name) const { return (m_Folder / name).string(); }

    // Starts the child test with its report file; the caller waits for it.
    bool StartChild(CGameProcess& child, const char* test, const std::string& out)
    {
        ::setenv(kChildOut, out.c_str(), 1);
        std::remove(out.c_str());
        m_sFilter = std::string("--gtest_filter=SaveResumeChild.DISABLED_") + test;
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        return child.Start(self.c_str(), m_sFilter.c_str(), "x11", out + ".log");
    }
    // Runs the child test to its end; its report, or a failure with its log.
    std::string RunChild(const char* test, const std::string& out)
    {
        CGameProcess child;
        EXPECT_TRUE(StartChild(child, test, out));
        const bool done = child.WaitForText(out, "done", kChildTimeoutMs);
        for (int i = 0; i < 300 && child.IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const CGameProcess::COutcome outcome = child.Close();
        EXPECT_TRUE(done) << test << " did not finish:\n" << ReadWholeText(out + ".log").substr(0, 6000);
        EXPECT_TRUE(outcome.exited && outcome.code == 0) << test << " failed:\n"
                                                          << ReadWholeText(out + ".log").substr(0, 6000);
        return ReadWholeText(out);
    }
    std::string SavedGamePath() const { return (m_Folder / "tavelore" / "Tavelore.sav").string(); }

    fs::path m_Folder;
    std::string m_sOldData;
    std::string m_sFilter;
};

// The share of pixels of the picture centred on (x, y) that differ by more
// than a small step in some channel between two screenshots: the settled
// picture is the part of the play screen that does not animate, and the
// step allows for nothing but the blending of a piece's soft edge.
double PictureDifference(const std::string& a, const std::string& b, int centreX, int centreY)
{
    CxImage first, second;
    if (!first.Load(a.c_str(), CXIMAGE_FORMAT_PNG) || !second.Load(b.c_str(), CXIMAGE_FORMAT_PNG))
        return 1.0;
    constexpr int kWidth = 320, kHeight = 240, kStep = 24;
    const int x = centreX - kWidth / 2, y = centreY - kHeight / 2;
    int differ = 0;
    for (int row = y; row < y + kHeight; ++row)
        for (int column = x; column < x + kWidth; ++column) {
            const RGBQUAD p = first.GetPixelColor(column, row), q = second.GetPixelColor(column, row);
            if (std::abs(p.rgbRed - q.rgbRed) > kStep || std::abs(p.rgbGreen - q.rgbGreen) > kStep ||
                std::abs(p.rgbBlue - q.rgbBlue) > kStep)
                ++differ;
        }
    return static_cast<double>(differ) / (kWidth * kHeight);
}

struct CRunCase {
    const char* name;
    int level;
    int mode;
};

class SaveResumeModesTest : public SaveResumeAcrossRunsTest, public testing::WithParamInterface<CRunCase> {};

TEST_P(SaveResumeModesTest, ANewRunResumesTheSavedGameWhereItStopped)
{
    const CRunCase& c = GetParam();
    ::setenv(kChildLevel, std::to_string(c.level).c_str(), 1);
    ::setenv(kChildMode, std::to_string(c.mode).c_str(), 1);
    const std::string first = RunChild("PlaysIntoALevelAndSavesThroughTheQuitBox", Out("save.txt"));
    const std::vector<std::string> saved = Lines(first, "saved");
    ASSERT_EQ(saved.size(), 1u) << first;
    EXPECT_NE(saved[0].find("mode " + std::to_string(c.mode) + " "), std::string::npos) << saved[0];

    const std::string second = RunChild("ResumesThroughTheLoadBox", Out("load.txt"));
    const std::vector<std::string> loaded = Lines(second, "loaded");
    ASSERT_EQ(loaded.size(), 1u) << second;
    EXPECT_EQ(loaded[0], saved[0]) << "score, letters, found words and pieces as they were";

    // The picture with its uncovered pieces does not animate once settled.
    const std::vector<std::string> before = Lines(first, "view"), after = Lines(second, "view");
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after, before) << "the picture in the same place";
    int x = 0, y = 0;
    std::istringstream(before[0]) >> x >> y;
    const double difference = PictureDifference(Out("save.txt.before.png"), Out("load.txt.after.png"), x, y);
    EXPECT_LT(difference, 0.02) << "share of the picture's pixels that changed";
    const fs::path shots = fs::path(TL_SHOT_DIR);
    fs::create_directories(shots);
    fs::copy_file(Out("save.txt.before.png"), shots / ("shot-resume-" + std::string(c.name) + "-before.png"),
                  fs::copy_options::overwrite_existing);
    fs::copy_file(Out("load.txt.after.png"), shots / ("shot-resume-" + std::string(c.name) + "-after.png"),
                  fs::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Modes, SaveResumeModesTest,
                         testing::Values(CRunCase{"MainLevel", 1, GM_MAIN}, CRunCase{"Duel", 3, GM_WORDDUEL}),
                         [](const testing::TestParamInfo<CRunCase>& info) { return std::string(info.param.name); });

TEST_F(SaveResumeAcrossRunsTest, AKillDuringASaveNeverLosesOrDamagesThePreviousSave)
{
    ::setenv(kChildLevel, "1", 1);
    ::setenv(kChildMode, std::to_string(GM_MAIN).c_str(), 1);
    const std::vector<std::string> first = Lines(RunChild("PlaysIntoALevelAndSavesThroughTheQuitBox", Out("save.txt")),
                                                 "saved");
    ASSERT_EQ(first.size(), 1u);
    // What the file may hold: the last save that completed, or the one that
    // was under way when the process died after its file was in place.
    std::vector<std::string> allowed = first;
    ::setenv(kChildSaveLoop, "1", 1);
    int killedWhileSaving = 0;
    // Kills from at once after the first save to several saves later.
    for (int delayMs : {0, 3, 9, 17, 30, 55, 90, 160}) {
        SCOPED_TRACE("kill after " + std::to_string(delayMs) + " ms");
        const std::string out = Out("loop-" + std::to_string(delayMs) + ".txt");
        CGameProcess child;
        ASSERT_TRUE(StartChild(child, "ResumesThroughTheLoadBox", out));
        ASSERT_TRUE(child.WaitForText(out, "saving ", kChildTimeoutMs)) << ReadWholeText(out + ".log").substr(0, 6000);
        const std::vector<std::string> loaded = Lines(ReadWholeText(out), "loaded");
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_TRUE(loaded[0] == allowed.front() || loaded[0] == allowed.back())
            << "the start found the last whole save:\n" << loaded[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ASSERT_EQ(::kill(child.GetPid(), SIGKILL), 0);
        child.Close();

        const std::string report = ReadWholeText(out);
        const std::vector<std::string> saving = Lines(report, "saving"), saved = Lines(report, "saved");
        allowed = {saved.empty() ? loaded[0] : saved.back(), saving.back()};
        killedWhileSaving += saving.size() > saved.size();
        std::ifstream in(SavedGamePath(), std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_EQ(file.size(), kSavedGameSize);
        CSavedGameFile frame;
        int mode = 0;
        EXPECT_EQ(frame.Decode(file.data(), file.size(), nullptr, &mode), ESavedGameError::None);
        EXPECT_EQ(mode, GM_MAIN);
        int leftovers = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SavedGamePath()).parent_path()))
            leftovers += entry.path().filename().string().rfind("Tavelore.sav.tmp", 0) == 0;
        EXPECT_LE(leftovers, 1) << "a later save clears what a killed one left";
    }
    ::unsetenv(kChildSaveLoop);
    EXPECT_GT(killedWhileSaving, 0) << "some kills landed in the middle of a save";
    std::cout << "killed while saving: " << killedWhileSaving << " of 8\n";
    const std::vector<std::string> last = Lines(RunChild("ResumesThroughTheLoadBox", Out("last.txt")), "loaded");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(last[0] == allowed.front() || last[0] == allowed.back()) << last[0];
}

// ---- In this process: the boxes as a player sees them, and Alt+Enter. -----

class SaveResumeScreenTest : public QuitLoadBoxesFixture {
protected:
    void SetUp() override
    {
        fs::create_directories(TL_SHOT_DIR);
        QuitLoadBoxesFixture::SetUp();
        DeleteSavedGame();
    }
    void Shoot(const std::string& name)
    {
        m_Game.RunFor(400);
        const std::string path = std::string(TL_SHOT_DIR) + "/shot-" + name + ".png";
        ASSERT_TRUE(m_Game.SaveScreenshot(path)) << path;
        EXPECT_GT(fs::file_size(path), 10000u);
    }
};

TEST_F(SaveResumeScreenTest, TheQuitBoxOverPlayAndTheLoadBoxOverTheTitle)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_WordArea.GetWordsAccepted() >= 1; }, 60000));
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    Shoot("quit");
    ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
    ASSERT_TRUE(ClickResume());
    ASSERT_EQ(StateId(), STATE_LOAD);
    CZubGuiButton* main = FindBoxButton(CMD_SELECT_MAIN);
    ASSERT_NE(main, nullptr);
    m_Player.MoveMouse(main->m_nCenterX, main->m_nCenterY);  // the hovered look
    Shoot("load");
}

// Quick clicks as the X server delivers them, on QUIT and on the quick-quit
// box: No leaves the word being built as the player left it, and Save & Quit
// saves it so, for the resumed game to show.
TEST_F(SaveResumeScreenTest, TheQuitBoxsClicksLeaveTheWordBeingBuiltAsThePlayerLeftIt)
{
    m_bClickInOnePump = true;
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_WordArea.GetWordsAccepted() >= 1; }, 60000));
    ASSERT_TRUE(m_Game.RunUntil(
        [] { return g_PieceMeter.GetValue() < g_PieceMeter.GetMax() && CScriptedPlayer::IsRowInPlace(); }, 20000));
    char letters[CLetterGrid::kMaxSlots + 1] = {};
    g_LetterGrid.GetLetters(letters, sizeof letters);
    m_Player.PressKey(letters[0]);
    m_Player.PressKey(letters[1]);
    const std::string word = WordBeingBuilt();
    ASSERT_EQ(word.size(), 2u);

    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    ASSERT_TRUE(ClickBoxButton(CMD_BOX_NO));
    ASSERT_EQ(StateId(), STATE_PLAY);
    Shoot("quit-no-word");
    EXPECT_EQ(WordBeingBuilt(), word) << "No takes no letter";

    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    const std::string snapshot = PlaySnapshot();
    ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
    ASSERT_TRUE(ClickResume());
    ASSERT_TRUE(ClickBoxButton(CMD_SELECT_MAIN));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    EXPECT_EQ(PlaySnapshot(), snapshot) << "the saved game holds the word as it was";
    Shoot("resume-word");
    EXPECT_EQ(WordBeingBuilt(), word) << "and the resumed game takes no letter either";
}

// A duel played by mouse as a person clicks, each quick click as the X
// server delivers it, every word's first tile an extra letter whose tile
// slides in after it: every word clicked counts, none glued to the next.
TEST_F(SaveResumeScreenTest, ADuelPlayedByMouseAtAPersonsPaceCountsEveryWord)
{
    constexpr DWORD kMsPerClick = 250;
    constexpr int kWords = 6;
    NewGame(GM_MAIN, 3);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_EQ(g_nGameMode, GM_WORDDUEL);
    ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 10000));
    int clicked = 0;
    for (int i = 0; i < kWords && Step() == PLAYSTEP_PLAYING && !g_GameModeMgr.IsDone(); ++i) {
        const std::vector<std::string> words = m_Player.FindWords();
        if (words.empty())
            break;
        const std::string& word = words.back();
        int index = -1;
        if (g_LetterGrid.FindTile(static_cast<unsigned char>(word[0]), false, false, &index))
            g_LetterGrid.GetTile(index)->m_nPowerup = POWERUP_EXTRALETTER;
        ASSERT_TRUE(m_Player.ClickWord(word, kMsPerClick)) << word;
        ++clicked;
    }
    ASSERT_GE(clicked, 3);
    m_Game.RunFor(1500);
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), clicked) << "every word clicked counts";
    EXPECT_EQ(g_WordArea.GetLetterCount(), 0) << "nothing left glued in the word area";
    Shoot("duel-by-mouse");
}

TEST_F(SaveResumeScreenTest, AltEnterSwitchesBetweenFullScreenAndAWindowAndTheGameGoesOn)
{
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    for (int i = 0; i < 2; ++i) {
        // The last word's points have come in: the switch alone changes nothing.
        ASSERT_TRUE(m_Game.RunUntil(IsMeterAtRest, 10000));
        const bool windowed = g_EngineCore.IsWindowed();
        const std::string before = PlaySnapshot();
        m_Player.PressAltKey(SDLK_RETURN);
        m_Game.RunFor(300);
        EXPECT_NE(g_EngineCore.IsWindowed(), windowed) << "switch " << i;
        const Uint32 flags = SDL_GetWindowFlags(GetSdlWindow(m_Game.Window()));
        EXPECT_EQ((flags & SDL_WINDOW_FULLSCREEN) != 0, !g_EngineCore.IsWindowed());
        EXPECT_EQ(StateId(), STATE_PLAY);
        EXPECT_EQ(Step(), PLAYSTEP_PLAYING);
        EXPECT_EQ(PlaySnapshot(), before) << "the game as it was";
        const int score = g_nScore;
        ASSERT_TRUE(m_Game.RunUntil([] { return CScriptedPlayer::IsRowInPlace(); }, 5000));
        ASSERT_TRUE(m_Player.PlayOneWord(false)) << "state " << StateId() << " step " << Step() << " words "
                                                 << m_Player.FindWords().size();
        m_Game.RunFor(300);
        EXPECT_GT(g_nScore, score) << "and it goes on";
        Shoot(g_EngineCore.IsWindowed() ? "alt-enter-window" : "alt-enter-full");
    }
}

TEST_F(SaveResumeScreenTest, ALevel31SavedAsTheMeterFillsIsResumedFinishedWithoutAHintAndEarnsTheTopBonus)
{
    // Level 31 of a game begun at level 1.
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 10000));
    ASSERT_TRUE(JumpToLevel(31));
    ASSERT_EQ(g_nGameMode, GM_MAIN);
    const int hints = g_nHintsLeft;

    // Target words until one fills the meter, then Save & Quit at once.
    do {
        ASSERT_TRUE(TypeNextTargetWord(m_Game, m_Player));
        ASSERT_GT(OpenTargetWords().size(), 1u) << "words are left for the resumed game";
    } while (g_PieceMeter.GetValue() < g_PieceMeter.GetMax());
    const int piecesBefore = g_PuzzleView.GetGrid().CountState(PIECE_PLAYER);
    ASSERT_TRUE(ClickQuit());
    ASSERT_EQ(StateId(), STATE_QUIT);
    Shoot("bonus-31-save");
    ASSERT_TRUE(ClickBoxButton(BOX_BUTTON_QUIT_AND_SAVE));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_TITLE; }, 3000));

    ASSERT_TRUE(ClickResume());
    ASSERT_TRUE(ClickBoxButton(CMD_SELECT_MAIN));
    ASSERT_TRUE(m_Game.RunUntil([] { return StateId() == STATE_PLAY; }, 3000));
    EXPECT_EQ(g_nLevel, 31);
    EXPECT_EQ(g_nHintsLeft, hints) << "no hint used";
    Shoot("bonus-31-resumed");
    EXPECT_GT(g_PuzzleView.GetGrid().CountState(PIECE_PLAYER), piecesBefore) << "the full meter's piece is paid";

    while (!OpenTargetWords().empty() && Step() == PLAYSTEP_PLAYING)
        ASSERT_TRUE(TypeNextTargetWord(m_Game, m_Player)) << OpenTargetWords().size() << " words left";
    EXPECT_EQ(CPlayState::CountFoundTargetWords(), CPlayState::CountTargetWords());
    EXPECT_EQ(g_WordArea.GetWordsAccepted(), CPlayState::CountTargetWords()) << "every word, nothing else";
    ASSERT_TRUE(m_Game.RunUntil([] { return Step() != PLAYSTEP_PLAYING; }, 60000))
        << "the picture fills from the words' points and the level ends";
    EXPECT_EQ(g_WordArea.GetLevelBonus(), 20000);
    const int score = g_nScore;
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 30000));
    EXPECT_EQ(g_nScore, score + 20000) << "the bonus is paid";
    m_Game.RunFor(2000);  // the score field counts up to it
    Shoot("bonus-31-level-end");
}
}  // namespace
