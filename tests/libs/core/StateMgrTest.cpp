// The state machine's call orders, read from one recording state.
#include "libs/core/StateMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {
// Drives the state manager with states that write each call they get into this shared list, as the
// id, a colon and the call. The fixture gives the manager a factory for such states before each
// test. A test changes, pushes or pops states, then takes the list, which empties it for the next
// step, and compares the exact order. The factory refuses id 99, and a set of ids chooses which
// states fail in Init.
std::vector<std::string> g_Calls;
// A state listed here writes its Init call first and then returns false, so the failed call is
// still seen.
std::set<int> g_FailingInit;

class CRecordingState : public CState {
public:
    explicit CRecordingState(int id) : m_nMadeAs(id) {}
    ~CRecordingState() override { Note("delete"); }
    bool Init(int id, DWORD p1, DWORD p2, DWORD p3) override
    {
        // The base result is not used; the set of failing ids alone decides success.
        CState::Init(id, p1, p2, p3);
        Note("Init(" + std::to_string(p1) + "," + std::to_string(p2) + "," + std::to_string(p3) + ")");
        return !g_FailingInit.count(id);
    }
    void Term() override { Note("Term"); CState::Term(); }
    bool Enter(int other) override { return Note("Enter(" + std::to_string(other) + ")"); }
    bool Leave(int other) override { return Note("Leave(" + std::to_string(other) + ")"); }
    bool Pause(int modal) override { return Note("Pause(" + std::to_string(modal) + ")"); }
    bool Resume(int modal) override { return Note("Resume(" + std::to_string(modal) + ")"); }

private:
    // Returns true so that a hook can record its call and agree to it in one statement.
    bool Note(const std::string& call)
    {
        g_Calls.push_back(std::to_string(m_nMadeAs) + ":" + call);
        return true;
    }
    // Set at construction, so the calls carry the right number even in the destructor.
    int m_nMadeAs;
};

// The manager deletes what it gets from here, as the "delete" entries show. Null for 99 plays a
// factory that fails.
CState* MakeState(int id, DWORD, DWORD, DWORD) { return id == 99 ? nullptr : new CRecordingState(id); }

class StateMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Globals keep their content between tests, so calls or failing ids from the last one are
        // dropped here.
        g_Calls.clear();
        g_FailingInit.clear();
        m_Mgr.Init(&MakeState);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> calls;
        // The swap hands over the calls and leaves the shared list empty, so each comparison
        // covers just the calls since the last one.
        calls.swap(g_Calls);
        return calls;
    }
    using Calls = std::vector<std::string>;
    CStateMgr m_Mgr;
};
}  // namespace

TEST_F(StateMgr, ChangeLeavesAndDeletesTheOldStateThenStartsTheNew)
{
    ASSERT_TRUE(m_Mgr.ChangeState(1, 7, 8, 9));
    // Enter is told -1 when there was no state before.
    EXPECT_EQ(Take(), (Calls{"1:Init(7,8,9)", "1:Enter(-1)"}));
    EXPECT_EQ(m_Mgr.GetPreviousStateId(), -1);
    ASSERT_TRUE(m_Mgr.ChangeState(2, 0, 0, 0));
    // The old state is deleted before the new one's Init runs, so the two are never active
    // together. Each hears the other's id: 1 leaves for 2, and 2 enters from 1.
    EXPECT_EQ(Take(), (Calls{"1:Leave(2)", "1:Term", "1:delete", "2:Init(0,0,0)", "2:Enter(1)"}));
    EXPECT_EQ(m_Mgr.GetPreviousStateId(), 1);
    EXPECT_EQ(m_Mgr.GetCurrentState()->GetId(), 2);
}

TEST_F(StateMgr, PushPausesAndPopResumesThenReenters)
{
    m_Mgr.ChangeState(1, 0, 0, 0);
    Take();
    ASSERT_TRUE(m_Mgr.PushState(5, 0, 0, 0));
    // The pushed state enters with -1 although state 1 is paused beneath it.
    EXPECT_EQ(Take(), (Calls{"1:Pause(5)", "5:Init(0,0,0)", "5:Enter(-1)"}));
    EXPECT_FALSE(m_Mgr.PushState(6, 0, 0, 0)) << "one level of modal states";
    EXPECT_TRUE(Take().empty());
    ASSERT_TRUE(m_Mgr.PopState());
    // The paused state gets both Resume and Enter, each with the id of the state that closed.
    EXPECT_EQ(Take(), (Calls{"5:Leave(1)", "5:Term", "5:delete", "1:Resume(5)", "1:Enter(5)"}));
    EXPECT_FALSE(m_Mgr.PopState()) << "nothing paused";
}

TEST_F(StateMgr, ChangeUnderAModalReplacesTheModalAndKeepsThePausedState)
{
    m_Mgr.ChangeState(1, 0, 0, 0);
    m_Mgr.PushState(5, 0, 0, 0);
    Take();
    ASSERT_TRUE(m_Mgr.ChangeState(6, 0, 0, 0));
    // State 1 hears nothing while 5 gives way to 6. When 6 is popped, 1 is resumed with 6 and not
    // with the 5 that first paused it.
    EXPECT_EQ(Take(), (Calls{"5:Leave(6)", "5:Term", "5:delete", "6:Init(0,0,0)", "6:Enter(5)"}));
    ASSERT_TRUE(m_Mgr.PopState());
    EXPECT_EQ(Take(), (Calls{"6:Leave(1)", "6:Term", "6:delete", "1:Resume(6)", "1:Enter(6)"}));
}

TEST_F(StateMgr, RefusedIdsAndFactoryFailuresChangeNothing)
{
    m_Mgr.ChangeState(1, 0, 0, 0);
    Take();
    EXPECT_FALSE(m_Mgr.ChangeState(-1, 0, 0, 0));
    EXPECT_FALSE(m_Mgr.ChangeState(99, 0, 0, 0));
    EXPECT_FALSE(m_Mgr.PushState(99, 0, 0, 0));
    // An empty list shows that the refusal comes before Leave or Pause reaches the current state.
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_Mgr.GetCurrentState()->GetId(), 1);
}

TEST_F(StateMgr, AFailedInitDeletesTheNewStateOnChange)
{
    m_Mgr.ChangeState(1, 0, 0, 0);
    Take();
    g_FailingInit = {2};
    EXPECT_FALSE(m_Mgr.ChangeState(2, 0, 0, 0));
    EXPECT_EQ(Take(), (Calls{"1:Leave(2)", "1:Term", "1:delete", "2:Init(0,0,0)", "2:Term", "2:delete"}));
    // The old state was deleted before Init failed, so there is nothing to go back to.
    EXPECT_EQ(m_Mgr.GetCurrentState(), nullptr);
}

TEST_F(StateMgr, AFailedInitOnPushKeepsTheOldStateRunning)
{
    m_Mgr.ChangeState(1, 0, 0, 0);
    Take();
    g_FailingInit = {5};
    EXPECT_FALSE(m_Mgr.PushState(5, 0, 0, 0));
    // The new state gets Term but neither Enter nor Leave. State 1 gets Resume without Enter,
    // unlike after a normal pop.
    EXPECT_EQ(Take(), (Calls{"1:Pause(5)", "5:Init(0,0,0)", "5:Term", "5:delete", "1:Resume(5)"}));
    EXPECT_EQ(m_Mgr.GetCurrentState()->GetId(), 1);
    // The paused slot has to be empty again, or the next push would be refused.
    EXPECT_EQ(m_Mgr.GetPausedState(), nullptr);
    g_FailingInit.clear();
    EXPECT_TRUE(m_Mgr.PushState(5, 0, 0, 0)) << "a later box opens normally";
}

TEST_F(StateMgr, TermDeletesCurrentThenPaused)
{
    m_Mgr.ChangeState(1, 0, 0, 0);
    m_Mgr.PushState(5, 0, 0, 0);
    Take();
    m_Mgr.Term();
    // Shutting down does not call Leave, and the modal state goes before the one it paused.
    EXPECT_EQ(Take(), (Calls{"5:Term", "5:delete", "1:Term", "1:delete"}));
    EXPECT_EQ(m_Mgr.CreateState(1), nullptr) << "no factory after Term";
}
