// The engine core's start-up order, first error, sound fallbacks and mode
// switches, over recording managers.
#include "libs/core/EngineCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Starts and ends the engine core with managers that only write "new", "init" and "delete" lines
// into this shared list. The fixture empties the list and installs one factory for each slot
// before a test; the core's Init then makes and starts the managers, and Term deletes them. Tests
// filter the list by its first word to check each order by itself. Naming one manager as failing,
// or giving a slot a factory that returns null, leads the start-up into its error paths.
std::vector<std::string> g_Events;
// Compared with each manager's name at Init; while it is empty, all of them start.
std::string g_sFailing;  // the manager whose Init fails

class CRecordingMgr : public CEngineObject {
public:
    CRecordingMgr(CEngineCore& core, const char* name) : CEngineObject(&core, 1, 0), m_sName(name)
    {
        g_Events.push_back("new " + m_sName);
    }
    // The fixture's core can still delete managers after the test body. The list is a global and
    // outlives it, so this write is valid then too.
    ~CRecordingMgr() override { g_Events.push_back("delete " + m_sName); }
    bool Init() override
    {
        // Written before the result is known, so a failed start is in the list as well.
        g_Events.push_back("init " + m_sName);
        return m_sName != g_sFailing;
    }

private:
    std::string m_sName;
};

// The name is a template argument, not a captured value, so each factory is a plain function that
// fits the table below.
template <const char* Name>
CEngineObject* Make(CEngineCore& core) { return new CRecordingMgr(core, Name); }

// Named arrays with static storage, because a string literal can't be a template argument.
constexpr char kDisplay[] = "display", kSprites[] = "sprites", kObjects[] = "objects",
               kImageSets[] = "imagesets", kLogics[] = "logics", kPalettes[] = "palettes",
               kLevel[] = "level", kSoundSets[] = "soundsets", kAnis[] = "anis", kDDraw[] = "ddraw",
               kSound[] = "sound";

// Just has to be non-null, since Init refuses a null window. The recording managers never use it.
HWND FakeWindow() { return reinterpret_cast<HWND>(0x1234); }

// The position in this table is the slot number, so the order must follow EEngineManager. A
// swapped pair would record the wrong names.
const EngineManagerFactory kFactories[ENGINE_MGR_COUNT] = {
    Make<kDisplay>, Make<kSprites>, Make<kObjects>, Make<kImageSets>, Make<kLogics>, Make<kPalettes>,
    Make<kLevel>, Make<kSoundSets>, Make<kAnis>, Make<kDDraw>, Make<kSound>};

void InstallRecordingManagers(CEngineCore& core)
{
    for (int slot = 0; slot < ENGINE_MGR_COUNT; ++slot)
        core.SetManagerFactory(static_cast<EEngineManager>(slot), kFactories[slot]);
}

class EngineCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Events.clear();
        g_sFailing.clear();
        // The factories must be in place before Init, which is when the core calls them.
        InstallRecordingManagers(m_Core);
    }
    std::vector<std::string> EventsStartingWith(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const auto& event : g_Events)
            if (event.rfind(prefix, 0) == 0)
                out.push_back(event.substr(prefix.size()));
        return out;
    }
    CEngineCore m_Core;
};
}  // namespace

TEST_F(EngineCoreTest, CreatesStartsAndDeletesInTheFixedOrders)
{
    ASSERT_TRUE(m_Core.Init(FakeWindow(), 800, 600, 32, ENGINE_SYSMEM_COPIES));
    EXPECT_TRUE(m_Core.IsReady());
    EXPECT_FALSE(m_Core.IsBusy());
    EXPECT_EQ(m_Core.GetDisplayDepth(), 32);
    EXPECT_EQ(EventsStartingWith("new "),
              (std::vector<std::string>{"display", "sprites", "objects", "imagesets", "logics", "palettes", "level",
                                        "soundsets", "anis", "ddraw", "sound"}));
    // Ten names against eleven made: ddraw is created but its Init is not called. The start order
    // also differs from the creation order, as level waits for anis and display comes near the
    // end.
    EXPECT_EQ(EventsStartingWith("init "),
              (std::vector<std::string>{"sprites", "objects", "imagesets", "logics", "palettes", "anis", "level",
                                        "display", "sound", "soundsets"}));
    // Emptied so that the deletions below come from Term alone.
    g_Events.clear();
    m_Core.Term();
    EXPECT_EQ(EventsStartingWith("delete "),
              (std::vector<std::string>{"level", "soundsets", "sound", "display", "sprites", "objects", "imagesets",
                                        "logics", "palettes", "anis", "ddraw"}));
    EXPECT_FALSE(m_Core.IsReady());
}

TEST_F(EngineCoreTest, KeepsTheFirstErrorAndLeavesStartedManagersUntilTerm)
{
    EXPECT_FALSE(m_Core.Init(nullptr, 800, 600, 16, 0)) << "no window";
    // A refused window is not recorded as an error, so the code stays free for the first manager
    // that fails.
    EXPECT_EQ(m_Core.GetErrorCode(), ENGINE_ERROR_NONE);

    g_sFailing = kImageSets;
    EXPECT_FALSE(m_Core.Init(FakeWindow(), 800, 600, 16, 0));
    EXPECT_EQ(m_Core.GetErrorCode(), ENGINE_ERROR_IMAGESETS);
    // A failed start leaves the core busy and its managers in place, the failed one included; Term
    // is what removes them.
    EXPECT_TRUE(m_Core.IsBusy());
    EXPECT_NE(m_Core.GetManager(ENGINE_MGR_IMAGESETS), nullptr);

    // Term is not called in between, so the code from the image sets is still held when another
    // manager is set to fail.
    g_sFailing = kDisplay;
    EXPECT_FALSE(m_Core.Init(FakeWindow(), 800, 600, 16, 0));
    EXPECT_EQ(m_Core.GetErrorCode(), ENGINE_ERROR_IMAGESETS) << "the first failure wins";
}

// A factory that makes no manager fails the start-up with that manager's
// code; a missing sound manager is a sound start-up that failed.
TEST_F(EngineCoreTest, AManagerThatCouldNotBeMadeFailsWithItsCode)
{
    // Each row gives the slot left empty, the start-up flags and the expected code. A missing
    // ddraw reports the display's code. Sound has two rows: with ENGINE_SOUND_REQUIRED it fails
    // the start, without it Init succeeds and no error is kept.
    const struct { EEngineManager slot; uint32_t flags; int error; } cases[] = {
        {ENGINE_MGR_SPRITES, 0, ENGINE_ERROR_SPRITES},     {ENGINE_MGR_OBJECTS, 0, ENGINE_ERROR_OBJECTS},
        {ENGINE_MGR_IMAGESETS, 0, ENGINE_ERROR_IMAGESETS}, {ENGINE_MGR_LOGICS, 0, ENGINE_ERROR_LOGICS},
        {ENGINE_MGR_PALETTES, 0, ENGINE_ERROR_PALETTES},   {ENGINE_MGR_ANIS, 0, ENGINE_ERROR_ANIS},
        {ENGINE_MGR_LEVEL, 0, ENGINE_ERROR_LEVEL},         {ENGINE_MGR_DISPLAY, 0, ENGINE_ERROR_DISPLAY},
        {ENGINE_MGR_DDRAW, 0, ENGINE_ERROR_DISPLAY},       {ENGINE_MGR_SOUNDSETS, 0, ENGINE_ERROR_SOUNDSETS},
        {ENGINE_MGR_SOUND, ENGINE_SOUND_REQUIRED, ENGINE_ERROR_SOUND}, {ENGINE_MGR_SOUND, 0, ENGINE_ERROR_NONE},
    };
    for (const auto& c : cases) {
        // A new core for each row, because the first error sticks and would hide the later ones.
        CEngineCore core;
        InstallRecordingManagers(core);
        // Replaces one of the factories just installed. The lambda captures nothing, so it
        // converts to a plain function pointer.
        core.SetManagerFactory(c.slot, [](CEngineCore&) -> CEngineObject* { return nullptr; });
        EXPECT_EQ(core.Init(FakeWindow(), 800, 600, 16, c.flags), c.error == ENGINE_ERROR_NONE) << c.slot;
        EXPECT_EQ(core.GetErrorCode(), c.error) << c.slot;
    }
}

TEST_F(EngineCoreTest, SoundFailuresAndTheNoSoundFlag)
{
    g_sFailing = kSound;
    EXPECT_TRUE(m_Core.Init(FakeWindow(), 800, 600, 16, 0)) << "the game runs silent";
    EXPECT_EQ(m_Core.GetManager(ENGINE_MGR_SOUND), nullptr);
    // The sound sets start after sound, so finding them last shows that the start went on past the
    // failure.
    EXPECT_EQ(EventsStartingWith("init ").back(), "soundsets");

    EXPECT_FALSE(m_Core.Init(FakeWindow(), 800, 600, 16, ENGINE_SOUND_REQUIRED));
    EXPECT_EQ(m_Core.GetErrorCode(), ENGINE_ERROR_SOUND);

    g_sFailing.clear();
    // Term removes the managers of the failed start. The list is emptied after it, or its
    // deletions would be counted with the single one expected below.
    m_Core.Term();
    g_Events.clear();
    EXPECT_TRUE(m_Core.Init(FakeWindow(), 800, 600, 16, ENGINE_NO_SOUND));
    EXPECT_EQ(m_Core.GetManager(ENGINE_MGR_SOUND), nullptr);
    // The flag does not shorten the start order: sound is still made and started.
    EXPECT_EQ(EventsStartingWith("init "), (std::vector<std::string>{"sprites", "objects", "imagesets", "logics",
                                                                     "palettes", "anis", "level", "display",
                                                                     "sound", "soundsets"}));
    EXPECT_EQ(EventsStartingWith("delete "), (std::vector<std::string>{"sound"}))
        << "started, then deleted, and the sound sets still start";
}

TEST_F(EngineCoreTest, LevelFlagWindowedDepthAndModeSwitchesInPlace)
{
    ASSERT_TRUE(m_Core.Init(FakeWindow(), 800, 600, 32, ENGINE_WINDOWED | ENGINE_LEVEL_FLAG | ENGINE_PRIORITY_SOUND));
    EXPECT_EQ(m_Core.GetDisplayDepth(), 0) << "a window takes the desktop's depth";
    // The requested depth is kept apart from the one in use, so 32 is not lost while the window
    // reports 0.
    EXPECT_EQ(m_Core.GetRequestedDepth(), 32);
    EXPECT_EQ(m_Core.GetSoundCooperativeLevel(), 2);
    // The mask looks at one bit, so other flags on the level manager do not matter.
    EXPECT_EQ(m_Core.GetManager(ENGINE_MGR_LEVEL)->GetFlags() & 0x4u, 0x4u);
    EXPECT_TRUE(m_Core.SetWindowed()) << "already windowed";
    EXPECT_FALSE(m_Core.SetFullScreen()) << "no display switch is installed";
    // A failed switch must leave the old mode in force.
    EXPECT_TRUE(m_Core.IsWindowed());
}

TEST(EngineObject, DefaultsAndValidity)
{
    // Without a core and an id the object is not valid, yet the base Init still succeeds.
    CEngineObject none;
    EXPECT_EQ(none.GetId(), CEngineObject::kNoId);
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none.Init());
    EXPECT_EQ(none.Type(), 0);
    CEngineCore core;
    EXPECT_TRUE(CEngineObject(&core, 7, 3).IsValid());
    // A core alone is not enough; the id must also differ from kNoId.
    EXPECT_FALSE(CEngineObject(&core, CEngineObject::kNoId, 0).IsValid());
}
