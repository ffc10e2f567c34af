// The front end played as a person plays it, with clicks and keys only,
// under a real X server: each mode and a start level chosen, the menu and
// the options opened during play, a volume changed while the box is up, a
// word proposed to the test server, a game ended into the scores; a
// screenshot of every screen and box on the way, in the folder it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "game/play/GameModeMgr.h"
#include "game/play/Music.h"
#include "game/play/PlayGlobals.h"
#include "game/screens/DictionaryState.h"
#include "game/screens/LevelState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/ScoresLayout.h"
#include "game/shell/BoxControls.h"
#include "game/shell/MessageBoxes.h"
#include "game/shell/Options.h"
#include "libs/DSndMgr/DSndBuffer.h"
#include "libs/DSndMgr/SoundItem.h"
#include "libs/DSndMgr/SoundSetMgr.h"
#include "libs/DSndMgr/SoundStartup.h"
#include "libs/core/EngineCore.h"
#include "libs/gui/ZubGuiControl.h"
#include "libs/net/NetSettings.h"
#include "platform/dsound/RecordingSink.h"
#include "tests/game/screens/WalkGame.h"

namespace {
class WalkShotsTest : public WalkGame {
protected:
    void SetUp() override
    {
        m_bStartInSetUp = false;
        m_bShootChanges = true;
        SetDirectSoundRecordingSink(&m_Sink);
        g_bSoundOn = true;
        WalkGame::SetUp();
        // A player who has played before: the start-level box is offered (and
        // new pictures are not: the download box has its own shots).
        const auto folder = std::filesystem::path(std::getenv("XDG_DATA_HOME")) / "tavelore";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "Tavelore.ini")
            << "[Misc]\nNumRuns=4\nNumModeRuns1=2\nRacingName=#vimbo\n[Levels]\nMaxLevel1=35\n"
            << "[Pictures]\nNeverDownload=1\n";
        std::printf("screenshots of the walk: %s\n", m_sShotFolder.c_str());
    }
    void TearDown() override
    {
        WalkGame::TearDown();
        SetDirectSoundRecordingSink(nullptr);
    }
    static int Id() { return CHeadlessGame::CurrentStateId(); }
    bool WaitFor(int id, DWORD ms = 5000)
    {
        return m_Game.RunUntil([id] { return Id() == id; }, ms);
    }
    // A click or a key, then what it leads to (the state id) given time to show.
    bool ClickAndSettle(int x, int y, int id, DWORD ms)
    {
        m_Player.Click(x, y);
        return Settle(id, ms);
    }
    bool PressAndSettle(int key, int id, DWORD ms)
    {
        m_Player.PressKey(key);
        return Settle(id, ms);
    }
    bool Settle(int id, DWORD ms)
    {
        if (!WaitFor(id))
            return false;
        m_Game.RunFor(ms);
        return true;
    }
    // The box's buttons of the ids, top to bottom, as the player sees them.
    static std::vector<CZubGuiControl*> ButtonsTopDown(std::initializer_list<uint32_t> ids)
    {
        std::vector<CZubGuiControl*> found;
        auto* box = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurrentState());
        if (!box)
            return found;
        for (CZubGuiControl* c = box->GetControls().GetFirst(); c; c = box->GetControls().GetNext())
            if (std::find(ids.begin(), ids.end(), c->m_nId) != ids.end())
                found.push_back(c);
        std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->m_nCenterY < b->m_nCenterY; });
        return found;
    }
    void ClickControl(const CZubGuiControl* control) { m_Player.Click(control->m_nCenterX, control->m_nCenterY); }
    // Esc in play, then the menu's button at this place from the top, and
    // the box it opens given time to show.
    void ChooseFromMenu(size_t index, int opens, const char* menuShot = nullptr)
    {
        m_Player.PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitFor(STATE_MENU));
        m_Game.RunFor(500);
        if (menuShot)
            Shot(menuShot);
        std::vector<CZubGuiControl*> buttons = ButtonsTopDown({1, 2});
        ASSERT_GT(buttons.size(), index);
        ClickControl(buttons[index]);
        ASSERT_TRUE(WaitFor(opens));
        m_Game.RunFor(400);
    }
    // The menu's End game, Yes, and a click on the game-over panel once it waits for one.
    void EndGameFromMenu(const char* confirmShot, const char* panelShot)
    {
        ChooseFromMenu(kMenuEndGame, STATE_MESSAGEBOX);
        if (confirmShot)
            Shot(confirmShot);
        m_Player.PressKey('Y');
        ASSERT_TRUE(m_Game.RunUntil([] { return Play() && Play()->GetClickStep() == PLAYSTEP_END; }, 20000));
        m_Game.RunFor(1200);
        if (panelShot)
            Shot(panelShot);
        m_Player.Click(400, 300);
    }
    // The main menu's buttons from the top.
    static constexpr size_t kMenuSave = 1, kMenuWord = 2, kMenuOptions = 3, kMenuEndGame = 4, kMenuExit = 5;
    // From the title, the mode select, a mode button and, when offered, the level button.
    void ChooseMode(int x, int y, int levelButton, const char* shotPrefix)
    {
        ASSERT_TRUE(WaitFor(STATE_TITLE));
        m_Game.RunFor(600);
        m_Player.PressKey(VK_RETURN);
        ASSERT_TRUE(WaitFor(STATE_SELECT));
        m_Game.RunFor(800);
        Shot(std::string(shotPrefix) + "select");
        m_Player.Click(x, y);
        m_Game.RunUntil([] { return Id() != STATE_SELECT; }, 1000);
        if (Id() == STATE_RACINGNAME) {
            m_Game.RunFor(500);
            Shot("racingname");
            m_Player.PressKey(VK_RETURN);
        }
        if (levelButton) {
            ASSERT_TRUE(WaitFor(STATE_LEVEL));
            m_Game.RunFor(500);
            Shot(std::string(shotPrefix) + "level");
            auto* box = dynamic_cast<CLevelState*>(g_StateMgr.GetCurrentState());
            ASSERT_NE(box, nullptr);
            ClickControl(box->GetControls().FindControl(static_cast<uint32_t>(levelButton)));
        }
        ASSERT_TRUE(WaitFor(STATE_PLAY, 8000));
    }
    static CSoundItem* PlayingMusic()
    {
        CSoundSetMgr* sets = GetSoundSetMgr(g_EngineCore);
        return sets ? sets->FindLoaded(MusicTrackName(GetMusicTrack()).c_str()) : nullptr;
    }

    CRecordingSink m_Sink;
};
}  // namespace

TEST_F(WalkShotsTest, APlayerGoesThroughEveryModeTheMenuTheOptionsAWordAndTheScores)
{
    Walking("logo");
    ASSERT_TRUE(m_Game.Launch());
    m_Game.RunFor(1500);
    Shot("logo");
    ASSERT_TRUE(m_Game.SkipIntro());
    Walking("title");
    ASSERT_TRUE(WaitFor(STATE_TITLE));
    m_Game.RunFor(2500);
    Shot("title");

    // The options box over the title, then the pack-creation screen and a box
    // over it, and back to the title: each comes in and goes out in its shots.
    Walking("options over the title");
    ASSERT_TRUE(ClickAndSettle(230, 458, STATE_OPTIONS, 500));
    ASSERT_TRUE(PressAndSettle(VK_ESCAPE, STATE_TITLE, 600));
    Walking("pack creation");
    ASSERT_TRUE(ClickAndSettle(305, 562, STATE_CREATE, 800));
    ASSERT_TRUE(ClickAndSettle(297, 569, STATE_NEWPACK, 500));
    ASSERT_TRUE(PressAndSettle(VK_ESCAPE, STATE_CREATE, 500));
    ASSERT_TRUE(PressAndSettle(VK_ESCAPE, STATE_TITLE, 0));

    Walking("main game from level 1");
    ChooseMode(220, 415, kFirstLevelButton, "main-");
    ASSERT_TRUE(m_Game.RunUntil([] { return Id() == STATE_GAMEPLAY; }, 10000));
    m_Game.RunFor(600);
    Shot("tips-main");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 5000));
    ASSERT_TRUE(m_Player.PlayOneWord(false));
    m_Game.RunFor(1500);
    Shot("main");

    Walking("menu and options during play");
    ChooseFromMenu(kMenuOptions, STATE_OPTIONS, "menu");
    Shot("options");
    CSoundItem* music = PlayingMusic();
    ASSERT_NE(music, nullptr) << "the play screen's music is playing";
    ASSERT_NE(music->GetSound(), nullptr);
    auto* options = dynamic_cast<COptionsState*>(g_StateMgr.GetCurrentState());
    ASSERT_NE(options, nullptr);
    CMessageBoxSlider* slider = options->GetSlider(COptionsState::SLIDER_MUSIC);
    const int before = music->GetSound()->GetVolumePercent();
    const int trackLeft = options->GetFrameLeft() + 61, trackWidth = 252;
    m_Player.Drag(slider->m_nKnobX, slider->m_nKnobY, trackLeft + trackWidth / 5, slider->m_nKnobY);
    m_Game.RunFor(300);
    EXPECT_EQ(Id(), STATE_OPTIONS) << "the box is still up";
    const int during = music->GetSound()->GetVolumePercent();
    EXPECT_NEAR(during, 20, 3) << "the music is heard at the new volume at once";
    EXPECT_NE(during, before);
    Shot("options-moved");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_PLAY));

    Walking("a word proposed from the menu");
    ChooseFromMenu(kMenuWord, STATE_DICTIONARY);
    m_Player.TypeText("quokkas");
    m_Player.PressKey(VK_TAB);
    m_Player.TypeText("small wallabies");
    m_Game.RunFor(200);
    Shot("dictionary");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_PLAY));
    const std::string path = GetNetServicePath(NET_SERVICE_WORDS);
    ASSERT_TRUE(m_Game.RunUntil([&] { return m_Server.ReceivedOn(path).size() == 1; }, 10000));
    EXPECT_EQ(FormField(m_Server.ReceivedOn(path)[0].m_Fields, "word"), "quokkas");
    // How it went waits for the level's end: the level played out, its
    // picture whole, and on to the next by its button.
    ASSERT_TRUE(m_Player.PlayUntil([] { return g_GameModeMgr.IsDone() || Step() != PLAYSTEP_PLAYING; }, 600000));
    EXPECT_EQ(Id(), STATE_PLAY) << "no box came over play";
    if (Step() == PLAYSTEP_PLAYING) {
        m_Game.RunFor(500);
        Shot("level-complete");
        ASSERT_TRUE(ClickAndSettle(400, 550, STATE_PLAY, 0));
    }
    ASSERT_TRUE(WaitFor(STATE_MESSAGEBOX, 30000)) << "the result box over the level's end";
    EXPECT_EQ(g_nPlayStep, PLAYSTEP_LEVEL_END);
    m_Game.RunFor(500);
    Shot("dictionary-result");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor(STATE_PLAY));
    ASSERT_TRUE(m_Game.RunUntil([] { return Play()->GetClickStep() == PLAYSTEP_NEXT_LEVEL; }, 20000));
    m_Game.RunFor(300);
    Shot("level-end");
    m_Player.Click(400, 300);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));

    Walking("the save question from the menu");
    ChooseFromMenu(kMenuSave, STATE_MESSAGEBOX);
    Shot("save-question");
    m_Player.PressKey('N');
    ASSERT_TRUE(WaitFor(STATE_PLAY));

    Walking("the game ended from the menu");
    EndGameFromMenu("end-confirmation", "game-over");
    ASSERT_TRUE(WaitFor(STATE_SCORENAME));
    m_Game.RunFor(600);
    m_Player.TypeText("Walker");
    Shot("scorename");
    m_Player.PressKey(VK_RETURN);
    Walking("scores");
    ASSERT_TRUE(WaitFor(STATE_SCORES, 30000));
    m_Game.RunFor(800);
    for (int tab = SCORES_TAB_LOCAL; tab <= SCORES_TAB_GLOBAL_RACING; ++tab) {
        const SScoresTabRect& r = GetScoresTabRect(tab);
        m_Player.Click(r.x + r.w / 2, r.y + r.h / 2);
        m_Game.RunFor(400);
        Shot("scores-" + std::to_string(tab));
    }
    // A box over the scores, closed again: the table comes back as it was.
    ASSERT_TRUE(ShowTextOkBox("The scores under a box", true, 0));
    ASSERT_TRUE(WaitFor(STATE_MESSAGEBOX));
    m_Game.RunFor(500);
    ASSERT_TRUE(PressAndSettle(VK_RETURN, STATE_SCORES, 500));
    m_Player.PressKey(VK_ESCAPE);

    // Every third level is a word duel: the start level 30.
    Walking("a main game from level 30: the word duel");
    ChooseMode(220, 415, kFirstLevelButton + 3, "duel-");
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 15000));
    EXPECT_EQ(g_nStartLevel, 30);
    EXPECT_EQ(g_nGameMode, GM_WORDDUEL);
    m_Game.RunFor(1500);
    Shot("duel");
    ChooseFromMenu(kMenuExit, STATE_MESSAGEBOX);
    Shot("quit-confirmation");
    m_Player.PressKey('N');
    ASSERT_TRUE(WaitFor(STATE_PLAY));
    EndGameFromMenu(nullptr, "game-over-duel");
    m_Game.RunUntil([] { return Id() == STATE_SCORENAME || Id() == STATE_SCORES; }, 5000);
    CloseBoxes();
    ASSERT_TRUE(WaitFor(STATE_SCORES, 30000));
    m_Player.PressKey(VK_ESCAPE);

    Walking("a race");
    ChooseMode(580, 415, 0, "racing-");
    EXPECT_EQ(g_nGameMode, GM_RACING);
    ASSERT_TRUE(m_Game.RunUntil([] { return Id() == STATE_GAMEPLAY; }, 10000));
    m_Game.RunFor(600);
    Shot("tips-racing");
    m_Player.PressKey(VK_RETURN);
    ASSERT_TRUE(WaitForStep(PLAYSTEP_PLAYING, 5000));
    m_Game.RunFor(1500);
    Shot("racing");
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor(STATE_MENU));
    m_Game.RunFor(500);
    Shot("menu-racing");
    m_Player.PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitFor(STATE_PLAY));

    EXPECT_EQ(Misses(), "") << "names the game looked up and did not find, by the place of the walk";
}
