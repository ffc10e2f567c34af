// The controls: buttons, check boxes and sliders with their posted commands,
// their drawn frames, blinking, the knob's mapping between values and
// positions, sprite-shown controls and the throttled click sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "libs/DSndMgr/SoundItem.h"
#include "libs/gui/GuiSound.h"
#include "libs/gui/ZubGuiButton.h"
#include "libs/gui/ZubGuiCheckBox.h"
#include "libs/gui/ZubGuiSlider.h"
#include "libs/rez/RezMgr.h"
#include "platform/win32/SdlBridge.h"
#include "tests/libs/DSndMgr/WaveTestFile.h"
#include "tests/libs/gui/GuiFixture.h"
#include "tools/rezpack/RezWriter.h"

namespace {

using GuiControlsTest = GuiFixture;

// Mouse events go in through the manager, and the tests check what comes out: the posted commands,
// the colour drawn at a point and the control's own state. Each frame of the test image set has
// its own colour, so a single pixel tells which frame was drawn. Commands hands over what was
// posted and empties the list, so a check sees only what came after the previous one. Controls
// added with true belong to the manager, which deletes them; those on the stack are added with
// false and must be removed before they go. The later tests add a real window for the cursor clip
// and an archive in memory for the click sound.
CZubGuiImageButton* AddButton(CZubGuiMgr& gui, CEngineCore* core, int x, int y, uint32_t command, uint32_t flags = 0)
{
    auto* button = new CZubGuiImageButton;
    EXPECT_TRUE(button->InitByName(command, x, y, command, core, "TEST_BUTTON", 0, flags));
    EXPECT_TRUE(gui.AddControl(button, true));
    return button;
}

TEST_F(GuiControlsTest, ImageButtonIsCentredOnItsPointAndSizedByItsFirstImage)
{
    CZubGuiImageButton* button = AddButton(m_Gui, &m_core, 100, 50, 42032);
    // The images are 20 pixels wide and high and the edges are inclusive: left 100 - 10 = 90,
    // right 90 + 20 - 1 = 109. The centre is then (90 + 109) / 2 = 99 in whole numbers, one less
    // than the point asked for.
    EXPECT_EQ(button->m_nLeft, 90);
    EXPECT_EQ(button->m_nTop, 40);
    EXPECT_EQ(button->m_nRight, 109);
    EXPECT_EQ(button->m_nBottom, 59);
    EXPECT_EQ(button->m_nCenterX, 99);

    // Both ways of setting up report failure by returning false, one for an unknown set name and
    // one for a null core.
    CZubGuiImageButton missing;
    EXPECT_FALSE(missing.InitByName(1, 0, 0, 1, &m_core, "NO_SUCH_SET", 0, 0));
    EXPECT_FALSE(missing.InitFromImageSet(1, 0, 0, 1, nullptr, m_pButtons, 0, 0));
}

TEST_F(GuiControlsTest, ButtonPostsItsCommandOnlyWhenReleasedOverIt)
{
    CZubGuiImageButton* button = AddButton(m_Gui, &m_core, 100, 100, 42032);

    Click(100, 100);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{42032});
    EXPECT_FALSE(button->m_bPressed);

    // Released outside: nothing, and the button is no longer pressed.
    m_Gui.OnLButtonDown(MK_LBUTTON, 100, 100);
    EXPECT_TRUE(button->m_bPressed);
    // False because no control took the release. The focus given by the press is dropped all the
    // same, so the next click starts afresh.
    EXPECT_FALSE(m_Gui.OnButtonUp(0, 300, 300));
    EXPECT_TRUE(Commands().empty());
    EXPECT_FALSE(button->m_bPressed);
    EXPECT_EQ(m_Gui.GetFocus(), nullptr);

    // Dragged off and back on, released over it: the command.
    m_Gui.OnLButtonDown(MK_LBUTTON, 95, 95);
    // The button keeps the focus while the mouse is away, so only the place of the release
    // decides. Both (95, 95) and (105, 105) lie inside 90..109.
    m_Gui.OnMouseMove(MK_LBUTTON, 300, 300);
    m_Gui.OnMouseMove(MK_LBUTTON, 105, 105);
    EXPECT_TRUE(m_Gui.OnButtonUp(0, 105, 105));
    EXPECT_EQ(Commands(), std::vector<WPARAM>{42032});
}

TEST_F(GuiControlsTest, DisabledControlIsHandledButTakesNoClickAndDrawsFrameThree)
{
    AddButton(m_Gui, &m_core, 100, 100, 42032);
    ASSERT_TRUE(m_Gui.DisableControl(42032));
    // The press is reported as handled, yet the control gets no focus, so the release that follows
    // finds nothing to act on and returns false.
    EXPECT_TRUE(m_Gui.OnLButtonDown(MK_LBUTTON, 100, 100));
    EXPECT_EQ(m_Gui.GetFocus(), nullptr);
    EXPECT_FALSE(m_Gui.OnButtonUp(0, 100, 100));
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_DISABLED));

    ASSERT_TRUE(m_Gui.EnableControl(42032));
    Click(100, 100);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{42032});
    // No control in the list has the id 7.
    EXPECT_FALSE(m_Gui.DisableControl(7));
}

TEST_F(GuiControlsTest, ButtonDrawsTheFrameOfItsLook)
{
    // AddButton passes no flags by default; hovering has to be asked for with GUI_CAN_HOVER.
    CZubGuiImageButton* button = AddButton(m_Gui, &m_core, 100, 100, 1, GUI_CAN_HOVER);
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_NORMAL));
    m_Gui.OnMouseMove(0, 100, 100);
    EXPECT_EQ(m_Gui.GetHover(), button);
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_HOVER));
    m_Gui.OnLButtonDown(MK_LBUTTON, 100, 100);
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_PRESSED));
    m_Gui.OnButtonUp(0, 100, 100);
    // A release clears the hover even with the mouse still over the button; it takes another move
    // to set it again.
    EXPECT_EQ(m_Gui.GetHover(), nullptr);
    m_Gui.OnMouseMove(0, 300, 300);
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_NORMAL));
    // Only dirty controls are drawn unless forced.
    EXPECT_EQ(m_Gui.Draw(false), 0);
    // Draw returns the number of controls it drew. The forced draws before this left the button
    // clean, hence the 0 above and the 1 after marking it.
    button->MarkDirty();
    EXPECT_EQ(m_Gui.Draw(false), 1);
}

TEST_F(GuiControlsTest, ASetWithoutTheFrameDrawsItsFirstFrame)
{
    // The set holds frame 1 alone, so the disabled look asked for below has no picture of its own
    // and falls back to frame 1.
    MakeSet("TEST_PLAIN", {1}, 20, FrameColour);
    auto* button = new CZubGuiImageButton;
    ASSERT_TRUE(button->InitByName(5, 100, 100, 5, &m_core, "TEST_PLAIN", 0, 0));
    ASSERT_TRUE(m_Gui.AddControl(button, true));
    m_Gui.DisableControl(5);
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_NORMAL));
}

TEST_F(GuiControlsTest, BlinkTogglesByItsPeriodInStepsOfAtMostOneHundredMs)
{
    CZubGuiImageButton* button = AddButton(m_Gui, &m_core, 100, 100, 1);
    // 450 ms in all, switching every 100 ms. The steps of 60 and 40 add up to the first switch,
    // which shows that partial periods are carried over between updates.
    button->StartBlink(450, 100);
    m_Clock.Advance(60);
    m_Gui.Update();
    EXPECT_FALSE(button->HasState(GUI_BLINK_ON));
    m_Clock.Advance(40);
    m_Gui.Update();
    EXPECT_TRUE(button->HasState(GUI_BLINK_ON));
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_HOVER));
    // A long pause counts as 100 ms only.
    m_Clock.Advance(5000);
    m_Gui.Update();
    // Counted as 100, the pause brings the total to 200: the second switch, to off, and still
    // short of 450. Counted in full it would have ended the blink.
    EXPECT_FALSE(button->HasState(GUI_BLINK_ON));
    EXPECT_TRUE(button->IsBlinking());
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_NORMAL));
    // Three separate steps, because one advance of 300 would count as 100. The totals are 300
    // (on), 400 (off) and 500, which is past 450 and ends the blink in the off state.
    for (int i = 0; i < 3; ++i) {
        m_Clock.Advance(100);
        m_Gui.Update();
    }
    EXPECT_FALSE(button->IsBlinking());
    EXPECT_FALSE(button->HasState(GUI_BLINK_ON));
    // Pressing ends a blink.
    button->StartBlink(1000, 100);
    m_Gui.OnLButtonDown(MK_LBUTTON, 100, 100);
    // Called for the drawing itself; the colour it returns is not needed here.
    DrawnColour(100, 100);
    EXPECT_FALSE(button->IsBlinking());
}

TEST_F(GuiControlsTest, CheckBoxSwitchesAndPostsItsOnAndOffCommands)
{
    auto* box = new CZubGuiImageCheckBox;
    // Id 3, then 501 for switching on and 502 for switching off. The checked box is drawn with the
    // pressed frame.
    ASSERT_TRUE(box->InitByName(3, 100, 100, 501, 502, &m_core, "TEST_BUTTON", 0, 0));
    ASSERT_TRUE(m_Gui.AddControl(box, true));
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_NORMAL));

    Click(100, 100);
    EXPECT_EQ(box->GetCheckState(), 1);
    EXPECT_EQ(DrawnColour(100, 100), FrameColour(GUI_FRAME_PRESSED));
    Click(100, 100);
    EXPECT_EQ(box->GetCheckState(), 0);
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{501, 502}));

    // Pressed, then released elsewhere: the state it had, no command.
    m_Gui.OnLButtonDown(MK_LBUTTON, 100, 100);
    // The press already switches the box and the release confirms it, so a release elsewhere has
    // to put the old state back.
    EXPECT_EQ(box->GetCheckState(), 1);
    m_Gui.OnButtonUp(0, 400, 400);
    EXPECT_EQ(box->GetCheckState(), 0);
    EXPECT_TRUE(Commands().empty());

    // The states are 0 and 1, and others are refused. Setting the state from code posts no
    // command, unlike a click.
    EXPECT_FALSE(box->SetState(2));
    EXPECT_TRUE(box->SetState(1));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(GuiControlsTest, LockedCheckBoxSwitchesOnButNeverOff)
{
    auto* box = new CZubGuiCheckBox;
    ASSERT_TRUE(box->Init(3, 0, 0, 20, 20, 501, 502, 0, GUI_LOCKED_ON));
    ASSERT_TRUE(m_Gui.AddControl(box, true));
    // The first click switches the box on and posts 501. The second neither changes the state nor
    // posts anything.
    Click(10, 10);
    Click(10, 10);
    EXPECT_EQ(box->GetCheckState(), 1);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{501});
}

// One track and range with the value asked for, followed by the expected knob position and the
// value the slider should report.
struct SliderCase {
    int startX, endX, minimum, maximum, value, knobX, clampedValue;
};

TEST_F(GuiControlsTest, SliderPlacesTheKnobForAValueWithinItsRange)
{
    // The knob is expected at startX + (value - minimum) * (endX - startX) / (maximum - minimum),
    // for example 200 + 50 * -100 / 100 = 150 on the reversed track. Values outside the range are
    // held to its ends. The full int range is 4294967295 wide, more than an int can hold, so the
    // last two cases fail if the mapping is done in int.
    const SliderCase cases[] = {
        {100, 200, 0, 100, 0, 100, 0},
        {100, 200, 0, 100, 50, 150, 50},
        {100, 200, 0, 100, 100, 200, 100},
        {100, 200, 0, 100, -5, 100, 0},
        {100, 200, 0, 100, 500, 200, 100},
        {200, 100, 0, 100, 50, 150, 50},  // a track toward smaller x
        {0, 1000, INT_MIN, INT_MAX, INT_MAX, 1000, INT_MAX},
        {0, 1000, INT_MIN, INT_MAX, 0, 500, 0},
    };
    for (const SliderCase& c : cases) {
        CZubGuiSlider slider;
        ASSERT_TRUE(slider.Init(1, 0, 0, 300, 40, 1, 2, 3, c.startX, 20, c.endX, 20, c.minimum, c.maximum, c.value,
                                10, 10, nullptr, 0, 0));
        EXPECT_EQ(slider.m_nKnobX, c.knobX) << c.startX << ".." << c.endX << " at " << c.value;
        EXPECT_EQ(slider.m_nKnobY, 20);
        EXPECT_EQ(slider.GetValue(), c.clampedValue);
    }
}

TEST_F(GuiControlsTest, SliderRefusesADegenerateTrackRangeOrKnob)
{
    CZubGuiSlider slider;
    // Each call has one thing wrong: equal track ends, then equal minimum and maximum, then a knob
    // of width 0. The first two leave no way to turn a position into a value or back.
    EXPECT_FALSE(slider.Init(1, 0, 0, 300, 40, 1, 2, 3, 100, 20, 100, 20, 0, 100, 0, 10, 10, nullptr, 0, 0));
    EXPECT_FALSE(slider.Init(1, 0, 0, 300, 40, 1, 2, 3, 100, 20, 200, 20, 5, 5, 0, 10, 10, nullptr, 0, 0));
    EXPECT_FALSE(slider.Init(1, 0, 0, 300, 40, 1, 2, 3, 100, 20, 200, 20, 0, 100, 0, 0, 10, nullptr, 0, 0));
}

TEST_F(GuiControlsTest, SliderFollowsClicksAndDragsAndPostsChangesOnlyWhenTheKnobMoves)
{
    auto* slider = new CZubGuiSlider;
    // 601 is posted on the press, 602 on a change while dragging and 603 on the release. The track
    // runs from x 100 to 200 for values 0 to 100, so one pixel is one step.
    ASSERT_TRUE(slider->Init(9, 0, 0, 300, 40, 601, 602, 603, 100, 20, 200, 20, 0, 100, 0, 10, 10, m_hWnd, 0, 0));
    ASSERT_TRUE(m_Gui.AddControl(slider, true));

    // A click beyond the end: the maximum, the knob at the end.
    m_Gui.OnLButtonDown(MK_LBUTTON, 250, 20);
    EXPECT_EQ(slider->GetValue(), 100);
    EXPECT_EQ(slider->m_nKnobX, 200);
    m_Gui.OnButtonUp(0, 250, 20);
    // The jump from 0 to 100 happened on the press, so it is covered by 601 and posts no 602.
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{601, 603}));

    // Grabbed on the knob 3 px right of its centre and dragged.
    m_Gui.OnLButtonDown(MK_LBUTTON, 203, 20);
    // Grabbing the knob off its centre does not move it; the 3 pixels are remembered for the drag.
    // That is why the mouse at 153 puts the knob at 150.
    EXPECT_EQ(slider->GetValue(), 100);
    m_Gui.OnMouseMove(MK_LBUTTON, 153, 20);
    EXPECT_EQ(slider->m_nKnobX, 150);
    EXPECT_EQ(slider->GetValue(), 50);
    m_Gui.OnMouseMove(MK_LBUTTON, 153, 21);  // the knob stays: no change
    // 3 - 3 = 0 lies far before the track, so the knob stops at x 100 with value 0.
    m_Gui.OnMouseMove(MK_LBUTTON, 3, 20);
    EXPECT_EQ(slider->GetValue(), 0);
    m_Gui.OnButtonUp(0, 3, 20);
    // One 602 for the move to 50 and one for the move to 0. The move that changed only y on this
    // level track posted none.
    EXPECT_EQ(Commands(), (std::vector<WPARAM>{601, 602, 602, 603}));
    EXPECT_FALSE(slider->m_bDragging);
}

TEST_F(GuiControlsTest, SliderWithoutCommandsPostsNothing)
{
    auto* slider = new CZubGuiSlider;
    const uint32_t none = CZubGuiSlider::kNoCommand;
    // Ten values over 100 pixels make 10 pixels a step, so the mouse at 190 gives 9. The press at
    // 150 misses the knob at 100, which jumps to the mouse and is dragged from there.
    ASSERT_TRUE(slider->Init(9, 0, 0, 300, 40, none, none, none, 100, 20, 200, 20, 0, 10, 0, 10, 10, nullptr, 0, 0));
    ASSERT_TRUE(m_Gui.AddControl(slider, true));
    m_Gui.OnLButtonDown(MK_LBUTTON, 150, 20);
    m_Gui.OnMouseMove(MK_LBUTTON, 190, 20);
    m_Gui.OnButtonUp(0, 190, 20);
    EXPECT_EQ(slider->GetValue(), 9);
    EXPECT_TRUE(Commands().empty());
}

// The mouse enters the window, as the window's input sees it, so that the
// cursor clip has a window to confine to.
void MoveMouseInto(HWND hwnd)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    // The event carries the window's id, which ties the motion to this window.
    e.motion.windowID = SDL_GetWindowID(GetSdlWindow(hwnd));
    e.motion.x = e.motion.y = 20;
    SDL_PushEvent(&e);
    MSG msg;
    // The body is empty because the peeking does the work: it takes in the pushed event and
    // removes the mouse messages, so none is left over for the test.
    while (PeekMessageA(&msg, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

TEST_F(GuiControlsTest, ASliderThatGoesAwayMidDragReleasesTheCursor)
{
    MakeSet("TEST_KNOB", {1, 2}, 10, FrameColour);
    SDL_Window* window = GetSdlWindow(m_hWnd);
    ASSERT_NE(window, nullptr);
    MoveMouseInto(m_hWnd);
    // One way for a slider to go away while it is being dragged. end receives both the manager and
    // the slider and uses whichever it needs.
    struct Case {
        const char* how;
        std::function<void(CZubGuiMgr&, CZubGuiSlider*)> end;
        bool leftToTheTest = false;  // a reset control is no longer the list's to delete
    };
    const Case cases[] = {
        {"list cleared", [](CZubGuiMgr& gui, CZubGuiSlider*) { gui.Clear(); }},
        {"removed from the list", [](CZubGuiMgr& gui, CZubGuiSlider* s) { gui.RemoveControl(s); }},
        {"deleted", [](CZubGuiMgr& gui, CZubGuiSlider* s) {
             // Reset makes the list let go of its controls without deleting them; otherwise the
             // delete that follows would be a second one.
             gui.Reset();
             delete s;
         }},
        {"reset", [](CZubGuiMgr&, CZubGuiSlider* s) { s->Reset(); }, true},
        {"image slider released", [](CZubGuiMgr&, CZubGuiSlider* s) { s->Term(); }, true},
    };
    for (const Case& c : cases) {
        // Set up anew for each case, since the cases clear or reset the manager.
        ASSERT_TRUE(m_Gui.Init(m_hWnd, nullptr));
        auto* slider = new CZubGuiImageSlider;
        ASSERT_TRUE(slider->InitByName(9, 601, 602, 603, &m_core, "TEST_KNOB", 100, 20, 200, 20, 0, 100, 0, 0, 0,
                                       true, m_hWnd, 0, 0));
        ASSERT_TRUE(m_Gui.AddControl(slider, true));
        m_Gui.OnLButtonDown(MK_LBUTTON, 150, 20);
        // The clip has to be in place first, or finding none after the slider is gone would prove
        // nothing.
        ASSERT_NE(SDL_GetWindowMouseRect(window), nullptr) << c.how;
        c.end(m_Gui, slider);
        EXPECT_EQ(SDL_GetWindowMouseRect(window), nullptr) << c.how;
        // Lifts the clip by hand, so that a case that fails does not spoil the next one.
        SDL_SetWindowMouseRect(window, nullptr);
        // In these cases the slider is still in the list, but the list will no longer delete it.
        // It is taken out first so that no dangling pointer stays behind, then deleted here.
        if (c.leftToTheTest) {
            m_Gui.RemoveControl(slider);
            delete slider;
        }
    }
    m_Gui.Clear();
    // The presses posted commands that do not matter to this test; fetching them empties the list.
    Commands();
}

TEST_F(GuiControlsTest, ImageSliderDrawsItsTrackAndKnobOrKeepsAKnobSprite)
{
    MakeSet("TEST_KNOB", {1, 2}, 10, FrameColour);
    {
        auto* slider = new CZubGuiImageSlider;
        ASSERT_TRUE(slider->InitByName(4, 1, 2, 3, &m_core, "TEST_KNOB", 100, 300, 200, 300, 0, 100, 100, 50, 50,
                                       true, nullptr, 0, 0));
        // The area is the track from 100 to 200 widened by half of the 10-pixel knob at each end,
        // so the knob can be grabbed at its end positions too.
        EXPECT_EQ(slider->m_nLeft, 95);
        EXPECT_EQ(slider->m_nRight, 205);
        ASSERT_TRUE(m_Gui.AddControl(slider, true));
        // The value 100 puts the knob, frame 1, at the track's end. Frame 2 is the track picture,
        // centred on the 50, 50 given above.
        EXPECT_EQ(DrawnColour(200, 300), FrameColour(GUI_FRAME_NORMAL));
        EXPECT_EQ(DrawnColour(50, 50), FrameColour(GUI_FRAME_PRESSED));
        m_Gui.Clear();
    }
    // With false in place of true the knob is kept as a sprite, which the slider moves instead of
    // drawing an image itself.
    CZubGuiImageSlider slider;
    ASSERT_TRUE(slider.InitByName(4, 1, 2, 3, &m_core, "TEST_KNOB", 100, 300, 200, 300, 0, 100, 0, 0, 0, false,
                                  nullptr, 0, 0));
    ASSERT_TRUE(slider.Draw());
    CSprite* knob = slider.GetKnobSprite();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(knob->x, 100);
    slider.SetValue(100);
    ASSERT_TRUE(slider.Draw());
    // The second draw moves the sprite it already has instead of making another.
    EXPECT_EQ(slider.GetKnobSprite(), knob);
    EXPECT_EQ(knob->x, 200);
    slider.Term();
    // Term only marks the sprite for deletion, so its flags can still be read here.
    EXPECT_NE(knob->GetFlags() & SPRITE_DELETE, 0u);
}

TEST_F(GuiControlsTest, SpriteButtonsShowTheirLookOnTheirSpriteAndRegisterTheLogicOnce)
{
    // These live on the stack, so the manager must not delete them: the first is added with false
    // and taken out again before Term.
    CZubGuiSpriteButton first, second;
    ASSERT_TRUE(first.InitFromImageSet(11, 100, 100, 5, 701, &m_core, m_pButtons, 0));
    // Counted after the first button has registered the shared logic, so the second one must leave
    // the number unchanged.
    const size_t logics = Logics()->GetCount();
    ASSERT_TRUE(second.InitByName(12, 200, 100, 5, 702, &m_core, "TEST_BUTTON", 0));
    EXPECT_EQ(Logics()->GetCount(), logics);
    EXPECT_NE(Logics()->Find(CZubGuiSpriteButton::kLogicName), nullptr);

    CSprite* sprite = first.GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetId(), 11u);
    EXPECT_EQ(sprite->m_nFrame, 1);
    ASSERT_TRUE(m_Gui.AddControl(&first, false));
    m_Gui.OnLButtonDown(MK_LBUTTON, 100, 100);
    // The press changes only the button's look; this draw carries it over to the sprite's frame.
    m_Gui.Draw(false);
    EXPECT_EQ(sprite->m_nFrame, GUI_FRAME_PRESSED);
    m_Gui.OnButtonUp(0, 100, 100);
    EXPECT_EQ(Commands(), std::vector<WPARAM>{701});
    m_Gui.RemoveControl(&first);

    first.Term();
    EXPECT_NE(sprite->GetFlags() & SPRITE_DELETE, 0u);
    EXPECT_EQ(first.GetSprite(), nullptr);
}

// The click sound, played through the sound-set manager by its name.
class GuiClickSoundTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        CRezWriter writer("sounds");
        // 441 samples at 44100 per second make a sound of 10 ms.
        const auto wave = CWaveTestFile().Format(1, 1, 44100, 16).Data16(std::vector<int16_t>(441, 1000)).Bytes();
        ASSERT_TRUE(writer.AddItem("GAME/SOUNDS/BUTTONCLICK.WAV", wave));
        // Kept as a member declared before m_Rez, so that the bytes handed to OpenFromMemory are
        // still there for as long as the archive reader is.
        m_Archive = writer.Build();
        ASSERT_TRUE(m_Rez.OpenFromMemory(m_Archive.data(), m_Archive.size()));
        m_pClick = GetSoundSetMgr(m_core)->LoadItem("GAME_BUTTONCLICK", m_Rez.FindItem("GAME/SOUNDS/BUTTONCLICK.WAV"));
        ASSERT_NE(m_pClick, nullptr);
        ASSERT_NE(m_pClick->GetSound(), nullptr);
        // The click test steps the clock by 50 twice against this interval of 100.
        m_pClick->SetMinInterval(100);
        g_bSoundOn = true;
    }
    void TearDown() override
    {
        // The switch is a global and the test turns it off, so it is put back for the tests that
        // follow.
        g_bSoundOn = true;
        GuiFixture::TearDown();
    }

    std::vector<uint8_t> m_Archive;
    CRezMgr m_Rez;
    CSoundItem* m_pClick = nullptr;
};

TEST_F(GuiClickSoundTest, ClicksSoundAtMostOncePerIntervalOfTheSpriteClock)
{
    AddButton(m_Gui, &m_core, 100, 100, 1);
    Frame(1000);
    Click(100, 100);
    // The play time serves as the probe: it moves only when the click really sounded. The click at
    // 50 leaves it alone, and the one at exactly 100 moves it, so the interval's end is included.
    const DWORD first = m_pClick->GetLastPlayTime();
    EXPECT_EQ(first, g_nSpriteClock);
    Frame(50);
    Click(100, 100);
    EXPECT_EQ(m_pClick->GetLastPlayTime(), first);
    Frame(50);
    Click(100, 100);
    EXPECT_EQ(m_pClick->GetLastPlayTime(), first + 100);
    // Every click still posts its command.
    EXPECT_EQ(Commands().size(), 3u);

    g_bSoundOn = false;
    // 500 is well past the interval, so only the sound switch can be holding this click back.
    Frame(500);
    Click(100, 100);
    EXPECT_EQ(m_pClick->GetLastPlayTime(), first + 100);
}

TEST(GuiSoundBankTest, SlotsOutsideTheBankOrWithoutASoundPlayNothing)
{
    CZubGuiSoundBank bank;
    // Slots run from 0 to kSlots - 1. Both ends just outside are refused, and slot 3 is refused
    // for having no sound.
    EXPECT_FALSE(bank.Play(-1, 0));
    EXPECT_FALSE(bank.Play(CZubGuiSoundBank::kSlots, 0));
    EXPECT_FALSE(bank.Play(3, 0));
    EXPECT_FALSE(bank.SetSound(CZubGuiSoundBank::kSlots, nullptr));
    // There is no result to check; the test passes if the call with a null core simply returns.
    PlayGuiSoundByName(nullptr, "GAME_BUTTONCLICK");
}

}  // namespace
