// The walk's game, its lookup-miss record and its box visits.
#include "tests/game/screens/WalkGame.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

#include "game/shell/GameState.h"
#include "game/shell/MessageBoxes.h"
#include "libs/core/LookupMiss.h"

namespace {
// Guards g_sPlace and g_Misses. Both live here and not in the fixture because RecordMiss is a free
// function with no fixture object to reach them through.
std::mutex g_MissLock;
std::string g_sPlace = "start";
// Each missed name with the place it was first missed at.
std::map<std::string, std::string> g_Misses;

void RecordMiss(ELookupKind kind, std::string_view name)
{
    std::lock_guard<std::mutex> lock(g_MissLock);
    // emplace leaves an existing entry alone, so a name missed again keeps its first place. The
    // kind is part of the key: one name missed in two kinds gives two entries.
    g_Misses.emplace(std::string(GetLookupKindName(kind)) + " \"" + std::string(name) + "\"", g_sPlace);
}
}  // namespace

void WalkGame::SetUp()
{
    {
        // Cleared before the hook goes in, so misses from an earlier test do not count in this
        // one.
        std::lock_guard<std::mutex> lock(g_MissLock);
        g_Misses.clear();
        g_sPlace = "start: logo, loading, title, mode select, main game";
    }
    SetLookupMissHookForTests(&RecordMiss);
#ifdef TL_SHOT_DIR
    m_sShotFolder = TL_SHOT_DIR;
    std::filesystem::create_directories(m_sShotFolder);
#endif
    if (m_bShootChanges && !m_sShotFolder.empty()) {
        m_pChangeProbe = std::make_unique<CPresentProbe>(false);
        m_pChangeProbe->OnEachFrame([this](const CPresentProbe::Frame& frame) { ShootChange(frame); });
    }
    ASSERT_TRUE(m_Server.Start());
    m_Game.KeepTipsOn();
    PlayGameFixture::SetUp();
}

void WalkGame::TearDown()
{
    // The probe goes only after the base teardown, so a frame presented during it still finds the
    // callback's target alive.
    PlayGameFixture::TearDown();
    m_pChangeProbe.reset();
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

// Spaces become hyphens: "level end" gives "shot-walk-level-end.png". ShootChange relies on the
// four-character ending when it renames an entry shot.
std::string WalkGame::ShotPath(const std::string& name) const
{
    std::string file = name;
    for (char& c : file)
        if (c == ' ')
            c = '-';
    return (std::filesystem::path(m_sShotFolder) / ("shot-walk-" + file + ".png")).string();
}

void WalkGame::Shot(const std::string& name)
{
    if (m_sShotFolder.empty())
        return;
    const std::string path = ShotPath(name);
    EXPECT_TRUE(m_Game.SaveScreenshot(path)) << path;
}

void WalkGame::ShootChange(const CPresentProbe::Frame& frame)
{
    // A screen is made (and wipes in) while the manager holds no current
    // state; a box fades out while it holds only the paused one.
    constexpr double kWipeShown = 0.3;  // of the screen changed: well inside the wipe
    constexpr int kFadeFrames = 110;    // of about 250 in a fade-out on the scripted clock
    auto name = [](CState* state) {
        auto* screen = dynamic_cast<CGameState*>(state);
        return std::string(screen ? screen->GetStateName() : "none");
    };
    if (CState* current = g_StateMgr.GetCurrentState()) {
        // The wipe is over and its screen is now current, so the shot can get its name:
        // "entry-03.png" becomes "entry-03-<screen>.png". If the rename fails, the numbered file
        // stays.
        if (!m_sEntryShot.empty()) {
            std::error_code ignored;
            const std::string named = m_sEntryShot.substr(0, m_sEntryShot.size() - 4) + "-" + name(current) + ".png";
            std::filesystem::rename(m_sEntryShot, named, ignored);
            m_sEntryShot.clear();
        }
        m_Steady = frame;
        m_nChangeFrames = 0;
        m_pChangeCovered = nullptr;
        return;
    }
    // A screen may come in right after a box went, with no frame between.
    CState* covered = g_StateMgr.GetPausedState();
    // A different covered screen, or none after one, means a new change has begun. Without this
    // reset, the -1 left by a shot fade-out would suppress the shot of the wipe that follows.
    if (covered != m_pChangeCovered) {
        m_pChangeCovered = covered;
        m_nChangeFrames = 0;
    }
    const bool shot = m_nChangeFrames < 0;
    // A fade-out is shot on exactly its 110th frame, so a shorter one gets no shot. A wipe goes by
    // picture instead: at least 0.3 of it must differ from m_Steady. Testing shot first keeps the
    // increment from lifting -1 back to 0.
    const bool due = covered ? !shot && ++m_nChangeFrames == kFadeFrames
                             : !shot && CPresentProbe::ShareChanged(frame, m_Steady) >= kWipeShown;
    if (covered)
        m_Steady = frame;  // what a wipe right after the fade-out starts from
    if (!due)
        return;
    m_nChangeFrames = -1;
    char number[12];
    // Entries and closings share one counter, so the numbers give their order across both kinds.
    std::snprintf(number, sizeof number, "%02d", ++m_nChanges);
    if (covered) {
        Shot(std::string("close-") + number + "-over-" + name(covered));
    } else {
        m_sEntryShot = ShotPath(std::string("entry-") + number);
        EXPECT_TRUE(m_Game.SaveScreenshot(m_sEntryShot)) << m_sEntryShot;
    }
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
    // Refusal shows either as open returning false or as another state being current one frame
    // later. Boxes are closed even then, since something else may have come up.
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
    // Closing one box can open another, so the check repeats after a pause, six times at most.
    // PopState is used only when Esc has not cleared the boxes within 1500 ms.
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
    // Returns as soon as play is current, or after 2000 ms regardless.
    m_Game.RunUntil([] { return CHeadlessGame::CurrentStateId() == STATE_PLAY; }, 2000);
}
