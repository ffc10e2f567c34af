// The walk's game, its lookup-miss record and its box visits.
#include "tests/game/screens/WalkGame.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "game/shell/MessageBoxes.h"
#include "libs/core/LookupMiss.h"

namespace {
std::mutex g_MissLock;
std::string g_sPlace = "start";
// Each missed name with the place it was first missed at.
std::map<std::string, std::string> g_Misses;

void RecordMiss(ELookupKind kind, std::string_view name)
{
    std::lock_guard<std::mutex> lock(g_MissLock);
    g_Misses.emplace(std::string(GetLookupKindName(kind)) + " \"" + std::string(name) + "\"", g_sPlace);
}
}  // namespace

void WalkGame::SetUp()
{
    {
        std::lock_guard<std::mutex> lock(g_MissLock);
        g_Misses.clear();
        g_sPlace = "start: logo, loading, title, mode select, main game";
    }
    SetLookupMissHookForTests(&RecordMiss);
#ifdef TL_SHOT_DIR
    m_sShotFolder = TL_SHOT_DIR;
    std::filesystem::create_directories(m_sShotFolder);
#endif
    ASSERT_TRUE(m_Server.Start());
    m_Game.KeepTipsOn();
    PlayGameFixture::SetUp();
}

void WalkGame::TearDown()
{
    PlayGameFixture::TearDown();
    SetLookupMissHookForTests(nullptr);
    m_Server.Stop();
}

void WalkGame::Walking(const std::string& place)
{
    std::lock_guard<std::mutex> lock(g_MissLock);
    g_sPlace = place;
}

std::string WalkGame::Misses()
{
    std::lock_guard<std::mutex> lock(g_MissLock);
    std::string text;
    for (const auto& [name, place] : g_Misses)
        text += place + ": " + name + "\n";
    return text;
}

void WalkGame::Shot(const std::string& name)
{
    if (m_sShotFolder.empty())
        return;
    std::string file = name;
    for (char& c : file)
        if (c == ' ')
            c = '-';
    const std::string path = (std::filesystem::path(m_sShotFolder) / ("shot-walk-" + file + ".png")).string();
    EXPECT_TRUE(m_Game.SaveScreenshot(path)) << path;
}

bool WalkGame::BoxUp()
{
    return IsBoxUp();
}

void WalkGame::VisitBox(const std::string& name, int stateId, const std::function<bool()>& open, bool mayRefuse)
{
    Walking(name);
    const bool opened = open();
    m_Game.Frame();
    if (mayRefuse && (!opened || CHeadlessGame::CurrentStateId() != stateId)) {
        std::printf("the walk could not open %s over this screen\n", name.c_str());
        CloseBoxes();
        return;
    }
    EXPECT_TRUE(opened) << name;
    EXPECT_EQ(CHeadlessGame::CurrentStateId(), stateId) << name;
    m_Game.RunFor(700);
    Shot(name);
    CloseBoxes();
}

void WalkGame::CloseBoxes()
{
    for (int tries = 0; tries < 6 && BoxUp(); ++tries) {
        m_Player.PressKey(VK_ESCAPE);
        if (!m_Game.RunUntil([] { return !BoxUp(); }, 1500))
            g_StateMgr.PopState();
        m_Game.RunFor(200);
    }
    EXPECT_FALSE(BoxUp());
}

void WalkGame::StartGame(int mode, int level)
{
    NewGame(mode, level);
    m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_PLAY; }, 2000);
}
