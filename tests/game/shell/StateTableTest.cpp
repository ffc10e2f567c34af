// The state table and the screen base's folder handling.
#include "game/shell/GameState.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"

#include <gtest/gtest.h>

#include <memory>

#include "libs/rez/RezMgr.h"
#include "tools/rezpack/RezWriter.h"

TEST(StateTable, EveryIdOfTheTableHasAStateAndTheGapsHaveNone)
{
    // The game's screens and boxes, written out here rather than read from
    // the table under test.
    struct CRow {
        int id;
        const char* name;
        // True for an id that IsBoxState must report as a box, false for a full screen.
        bool box;
    };
    // The ids left out between 1 and 38 are 11, 14, 15, 17, 20 and 22. They count as gaps just
    // like -1, 0, 39 and 40, which the loops below also try.
    const CRow rows[] = {
        {1, "LOGO", false},          {2, "LOGO2", false},        {3, "TITLE", false},
        {4, "PLAY", false},          {5, "MESSAGEBOX", true},    {6, "MENU", true},
        {7, "OPTIONS", true},        {8, "SCORENAME", true},     {9, "SCORES", false},
        {10, "EMAILCAPTURE", true},  {12, "NETCHECK", true},     {13, "NONET", true},
        {16, "SELECT", false},       {18, "LOADING", false},     {19, "NOCOMM", true},
        {21, "GAMEPLAY", true},      {23, "DOWNLOAD", true},     {24, "RACINGNAME", true},
        {25, "LEVEL", true},         {26, "DICTIONARY", true},   {27, "CREATE", false},
        {28, "GETRACING", true},     {29, "LOAD", true},         {30, "NEWPACK", true},
        {31, "SHARE", true},         {32, "CLAIMTICKET", true},  {33, "QUIT", true},
        {34, "SUBMITSUCCESS", true}, {35, "SUBMITPACK", true},   {36, "GETPACK", true},
        {37, "LEGALAGREE", true},    {38, "PICTUREPATH", true},
    };
    // The game registers every class at start-up; here each id of the table
    // gets the screen base as its class, and every other id is tried too.
    for (int id = -1; id <= 40; ++id)
        g_StateMgr.RegisterStateMaker(id, [] { return static_cast<CState*>(new CGameState()); });
    // Each of these ids has a maker by now, so a null state for a gap can come only from the
    // table: registering a class isn't enough to make an id valid.
    for (int id = -1; id <= 40; ++id) {
        SCOPED_TRACE(id);
        // This stays null for a gap, and the three checks below take that to mean no state, the
        // name "Unknown" and not a box.
        const CRow* row = nullptr;
        for (const CRow& candidate : rows)
            if (candidate.id == id)
                row = &candidate;
        // The caller owns a created state, so the pointer deletes it at the end of each round.
        std::unique_ptr<CState> state(g_StateMgr.CreateState(id));
        EXPECT_EQ(state != nullptr, row != nullptr);
        EXPECT_STREQ(GetStateNameById(id), row ? row->name : "Unknown");
        EXPECT_EQ(IsBoxState(id), row && row->box);
    }
    // Registering null removes a maker. The manager is global, and the next test needs STATE_SHARE
    // and others to be without one.
    for (int id = -1; id <= 40; ++id)
        g_StateMgr.RegisterStateMaker(id, nullptr);
}

TEST(StateTable, AnIdWhoseClassIsNotRegisteredIsRefusedAndThePlayerStaysPut)
{
    // The message box is the shell's own; every other class is registered by the game.
    std::unique_ptr<CState> box(g_StateMgr.CreateState(STATE_MESSAGEBOX));
    // This holds even after the loops of the previous test cleared the maker of this id.
    EXPECT_NE(box, nullptr);
    std::unique_ptr<CState> share(g_StateMgr.CreateState(STATE_SHARE));
    EXPECT_EQ(share, nullptr) << "no blank base screen in its place";

    g_StateMgr.Init(nullptr);
    // The title is the one class registered by this test, so the later change and push both meet
    // an id that is in the table but has no maker.
    g_StateMgr.RegisterStateMaker(STATE_TITLE, [] { return static_cast<CState*>(new CGameState()); });
    ASSERT_TRUE(g_StateMgr.ChangeState(STATE_TITLE, 0, 0, 0));
    // The pointer is kept to prove that the very same object is still current after both refusals,
    // not a new title.
    CState* title = g_StateMgr.GetCurrentState();
    EXPECT_FALSE(g_StateMgr.ChangeState(STATE_CREATE, 0, 0, 0));
    EXPECT_FALSE(g_StateMgr.PushState(STATE_LOAD, 0, 0, 0));
    EXPECT_EQ(g_StateMgr.GetCurrentState(), title);
    // A push that had got halfway would have left the title paused; null shows that the refusal
    // came before the current state was touched.
    EXPECT_EQ(g_StateMgr.GetPausedState(), nullptr);
    EXPECT_FALSE(g_StateMgr.HasStateMaker(STATE_LOAD));
    g_StateMgr.Term();
    g_StateMgr.RegisterStateMaker(STATE_TITLE, nullptr);
}

TEST(StateTable, AStateFindsItsFolderWhetherOrNotItLoadsIt)
{
    CRezWriter writer;
    // One file is enough to make the TITLE folder exist, and PLAY has none. The content is no real
    // picture, which doesn't matter because the title is initialised without loading.
    ASSERT_TRUE(writer.AddItem("TITLE/SCREENS/BACK.PNG", std::string("png")));
    std::vector<uint8_t> image = writer.Build();
    // The archive is opened over this buffer, which stays alive until Close at the end of the
    // test.
    ASSERT_TRUE(g_RezMgr.OpenFromMemory(image.data(), image.size()));

    CGameState title;
    ASSERT_TRUE(title.Init(STATE_TITLE, 0, 0, GSF_KEEP_RESOURCES_UNLOADED));
    EXPECT_NE(title.GetFolder(), nullptr) << "the folder is found even when nothing is loaded";
    EXPECT_STREQ(title.GetStateName(), "TITLE");

    CGameState play;
    // Init succeeds although the lookup finds nothing, so code that uses GetFolder has to allow
    // for null.
    ASSERT_TRUE(play.Init(STATE_PLAY, 0, 0, 0));
    EXPECT_EQ(play.GetFolder(), nullptr) << "a state without a folder still runs";
    g_RezMgr.Close();
}
