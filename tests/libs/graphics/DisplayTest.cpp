// The DirectDraw manager and the display: start-up failures and their codes,
// the depth fallback, the mode list, presenting and the error reporter.
#include <SDL.h>

#include <string>
#include <vector>

#include "libs/core/LogFile.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SdlBridge.h"
#include "tests/libs/graphics/EngineFixture.h"

namespace {

// Starts the display on a test window in different modes and checks error codes, depths, page
// counts and what the window really shows. Failures are produced by arming a DirectDraw step to
// fail before the start-up call that reaches it. Two counters tell presents apart from actual
// drawing into the window, and the presented frame can be read back. SetUp registers the managers
// but starts nothing, so a test can choose its mode and arm a failure before its own Init.
class DisplayTest : public EngineFixture {
protected:
    void SetUp() override
    {
        m_hWnd = CreateEngineTestWindow();
        ASSERT_NE(m_hWnd, nullptr);
        RegisterDisplayManagers(m_core);
        ResetDisplayError();
    }
};

TEST_F(DisplayTest, StartUpFailuresKeepTheirFirstCode)
{
    // Each row names the step that fails, then the display's code and the manager's. Where a step
    // gives a 33xxx code it is the manager's plus 32000, as in 1004 and 33004; QueryInterface and
    // CreateSurface have codes outside that pattern. A manager code of 0 means that it is not
    // checked.
    const struct {
        DDrawStep step;
        int display;
        int manager;
    } cases[] = {
        {DDrawStep::Create, 33001, 1001},
        {DDrawStep::QueryInterface, 3001, 1007},
        {DDrawStep::CooperativeLevel, 33002, 1002},
        {DDrawStep::SetDisplayMode, 33004, 1004},  // with 16 bits asked for there is no fallback
        {DDrawStep::GetDisplayMode, 33005, 1005},
        {DDrawStep::CreateSurface, 3002, 0},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that a code left by the row before cannot be mistaken for this
        // one's.
        ResetDisplayError();
        DDrawFailNext(c.step, DDERR_GENERIC);
        EXPECT_FALSE(m_core.Init(m_hWnd, 800, 600, 16, 0)) << static_cast<int>(c.step);
        EXPECT_EQ(GetDisplayError(), c.display) << static_cast<int>(c.step);
        EXPECT_EQ(m_core.GetErrorCode(), ENGINE_ERROR_DISPLAY);
        if (c.manager) {
            EXPECT_EQ(Mgr()->GetErrorCode(), c.manager) << static_cast<int>(c.step);
        }
        // Takes back any hook still armed, which could otherwise fail the next row at the wrong
        // step.
        DDrawResetTestHooks();
    }
}

TEST_F(DisplayTest, RefusedDepthsFallBackToSixteenBitsThenAWindow)
{
    std::string log;
    ASSERT_TRUE(StartEngineDisplay(m_core, m_hWnd, 800, 600, 32, 0));
    EXPECT_EQ(Display()->GetBack()->GetBpp(), 32);
    EXPECT_FALSE(m_core.IsWindowed());
    // Only the next mode change fails, so the attempt at 32 bits is refused and the one at 16 bits
    // goes through.
    DDrawFailNext(DDrawStep::SetDisplayMode, DDERR_INVALIDMODE);
    ASSERT_TRUE(StartEngineDisplay(m_core, m_hWnd, 800, 600, 32, 0));
    EXPECT_EQ(Display()->GetBack()->GetBpp(), 16);
    EXPECT_FALSE(m_core.IsWindowed());
    // Full screen refused twice: a window, at the desktop's depth.
    DDrawFailNext(DDrawStep::CooperativeLevel, DDERR_GENERIC);
    // Init is called directly here, because it makes one attempt and reports the refusal, where
    // StartEngineDisplay would go on to the next choice.
    ASSERT_FALSE(m_core.Init(m_hWnd, 800, 600, 32, 0));
    DDrawFailNext(DDrawStep::CooperativeLevel, DDERR_GENERIC);
    ASSERT_FALSE(m_core.Init(m_hWnd, 800, 600, 16, 0));
    ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, 16, ENGINE_WINDOWED));
    EXPECT_TRUE(m_core.IsWindowed());
    // The call asked for 16 bits, but in a window the desktop decides.
    EXPECT_EQ(Display()->GetBack()->GetBpp(), 32);
    // No fallback helps without a window handle.
    EXPECT_FALSE(StartEngineDisplay(m_core, nullptr, 800, 600, 32, 0));
}

TEST_F(DisplayTest, ModesAreSortedAndPresentsCountPages)
{
    ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, 32, ENGINE_TWO_BACK_BUFFERS));
    const auto& modes = Mgr()->GetModes();
    ASSERT_GE(modes.size(), 4u);
    for (size_t i = 1; i < modes.size(); ++i) {
        const auto& a = modes[i - 1];
        const auto& b = modes[i];
        // Ordered by width, then height, then depth. Equal neighbours are allowed, so modes that
        // differ in other fields do not fail the check.
        EXPECT_TRUE(a.dwWidth < b.dwWidth || (a.dwWidth == b.dwWidth && (a.dwHeight < b.dwHeight ||
                    (a.dwHeight == b.dwHeight && a.ddpfPixelFormat.dwRGBBitCount <= b.ddpfPixelFormat.dwRGBBitCount))));
    }
    const DWORD before = DDrawPresentCount();
    EXPECT_TRUE(Display()->ClearAllBuffers(0));
    // Two back buffers and the front make three pages, and clearing them all takes one present for
    // each.
    EXPECT_EQ(DDrawPresentCount() - before, 3u);
    EXPECT_TRUE(Display()->ChangeMode(800, 600, 32));  // unchanged: nothing to do
    ASSERT_TRUE(Display()->ChangeMode(640, 480, 16));
    for (CDisplayBuffer* buffer : {static_cast<CDisplayBuffer*>(Display()->GetFront()),
                                   static_cast<CDisplayBuffer*>(Display()->GetBack()),
                                   static_cast<CDisplayBuffer*>(Display()->GetWork())}) {
        ASSERT_NE(buffer->GetSurface(), nullptr) << buffer->Kind();
        // The buffer and its surface each report a depth, so both are checked: a rebuild that
        // updated only one of them would show here.
        EXPECT_EQ(buffer->GetBpp(), 16) << buffer->Kind();
        EXPECT_EQ(buffer->GetSurface()->GetBpp(), 16) << buffer->Kind();
        EXPECT_EQ(buffer->GetSurface()->GetWidth(), 640) << buffer->Kind();
    }
    // The back buffer is the new chain's: what is drawn there is flipped onto the screen.
    Display()->GetBack()->GetSurface()->Fill(0x07E0);
    ASSERT_TRUE(Display()->Present());
    EXPECT_EQ(PixelAt(Display()->GetFront()->GetSurface(), 5, 5), 0x00FF00u);
    EXPECT_TRUE(Display()->RestoreBackFromWork());
}

TEST_F(DisplayTest, WindowSwitchesRebuildTheDisplay)
{
    ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, 16, 0));
    EXPECT_EQ(Display()->GetBack()->GetBpp(), 16);
    EXPECT_TRUE(m_core.SetFullScreen());  // already: nothing changes
    ASSERT_TRUE(m_core.SetWindowed());
    EXPECT_TRUE(Mgr()->IsWindowed());
    EXPECT_EQ(Display()->GetFront()->GetWidth(), 800);
    ASSERT_TRUE(m_core.SetFullScreen());
    EXPECT_FALSE(Mgr()->IsWindowed());
    // The 16 bits of the first start return after the time in a window.
    EXPECT_EQ(Display()->GetBack()->GetBpp(), 16);
    // Both copies need a back, front and work surface that match after the rebuild.
    EXPECT_TRUE(Display()->SaveBackToWork());
    EXPECT_TRUE(Display()->CaptureScreenToWork());
}

// The desktop asks for the window's picture again, as when another window
// stopped covering it.
void ExposeWindow(HWND window)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(GetSdlWindow(window));
    SDL_PushEvent(&e);
    MSG msg;
    // Runs until the queue is empty, so the window has handled the event before the caller
    // presents again.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Reads the pixel at column 400, row 300, the middle of an 800 by 600 frame; a presented frame
// must be at least 401 by 301 for the index to lie inside it. Failure gives 0, the same as black,
// so callers should compare with another colour.
DWORD ShownPixel()
{
    std::vector<DWORD> pixels;
    DWORD width = 0, height = 0;
    return DDrawReadPresentedFrame(pixels, width, height) ? pixels[300 * width + 400] : 0;
}

TEST_F(DisplayTest, AStillScreenIsDrawnIntoTheWindowOnceUntilItChangesOrTheDesktopExposesIt)
{
    for (const uint32_t flags : {0u, static_cast<uint32_t>(ENGINE_WINDOWED)}) {
        SCOPED_TRACE(flags ? "in a window" : "full screen");
        ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, 32, flags));
        CDirSurf* back = Display()->GetBack()->GetSurface();
        ASSERT_TRUE(back->Fill(0x336699));
        ASSERT_TRUE(Display()->Present());
        // Taken after the first present has drawn the picture. The later expectations are all
        // counted from here: exposure makes 1, the new fill 2 and the locked front 3.
        const DWORD presents = DDrawPresentCount(), shown = DDrawShownCount();
        ASSERT_TRUE(Display()->Present());
        ASSERT_TRUE(Display()->Present());
        EXPECT_EQ(DDrawPresentCount() - presents, 2u) << "every present counts";
        EXPECT_EQ(DDrawShownCount(), shown) << "the window already shows it";

        ExposeWindow(m_hWnd);
        ASSERT_TRUE(Display()->Present());
        EXPECT_EQ(DDrawShownCount(), shown + 1) << "exposed: drawn again";

        ASSERT_TRUE(back->Fill(0x112233));
        ASSERT_TRUE(Display()->Present());
        EXPECT_EQ(DDrawShownCount(), shown + 2);
        EXPECT_EQ(ShownPixel(), 0x112233u);

        // Pixels written into the primary itself are not what the window shows.
        CDirSurf* front = Display()->GetFront()->GetSurface();
        // Locking alone is enough to count as a change, even though nothing is written, so the
        // next present draws again with the back buffer as it was.
        ASSERT_NE(front->Lock(nullptr), nullptr);
        front->Unlock();
        ASSERT_TRUE(Display()->Present());
        EXPECT_EQ(DDrawShownCount(), shown + 3);
        // Ends the display so that the second pass starts afresh in its other mode.
        m_core.Term();
    }
}

// Under a video driver whose windows no one sees, a present keeps the frame
// for reading back and draws nothing into the window: in a headless run the
// drawing would be most of a frame's cost.
TEST_F(DisplayTest, AHeadlessPresentKeepsTheFrameWithoutDrawingIntoTheUnseenWindow)
{
    // What follows holds only under SDL's dummy driver, so another driver ends the test here.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
    ASSERT_TRUE(m_core.Init(m_hWnd, 800, 600, 32, 0));
    ASSERT_TRUE(Display()->GetBack()->GetSurface()->Fill(0x336699));
    ASSERT_TRUE(Display()->Present());
    SDL_Renderer* renderer = SDL_GetRenderer(GetSdlWindow(m_hWnd));
    ASSERT_NE(renderer, nullptr);
    int width = 0, height = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &width, &height), 0);
    // Turns logical scaling off, so the rectangle below is in real output pixels and matches the
    // size just asked for.
    SDL_RenderSetLogicalSize(renderer, 0, 0);
    const SDL_Rect centre{width / 2, height / 2, 1, 1};
    Uint32 drawn = 0;
    ASSERT_EQ(SDL_RenderReadPixels(renderer, &centre, SDL_PIXELFORMAT_RGB888, &drawn, 4), 0);
    // The mask removes the unused top byte of the 32-bit pixel before the comparison.
    EXPECT_NE(drawn & 0xFFFFFF, 0x336699u) << "nothing drawn into the window";
    EXPECT_EQ(ShownPixel(), 0x336699u) << "the frame is read back all the same";
    m_core.Term();
}

TEST(DDrawReporter, SilentUnlessSwitchedOn)
{
    std::vector<std::string> lines;
    // The sink refers to the local list of lines, so the old one must be put back before this test
    // returns.
    DebugSink old = SetDebugSink([&](const char* line) { lines.push_back(line); });
    CDDrawMgr::ReportError("Dirsurf", 12, DDERR_SURFACELOST);
    EXPECT_TRUE(lines.empty());
    // Static, so the callback can count without capturing anything.
    static int calls = 0;
    DDrawReporter().callback = [](void*, const char*, int, HRESULT) { ++calls; };
    DDrawReporter().trace = true;
    CDDrawMgr::ReportError("Dirsurf", 12, DDERR_WRONGMODE);
    // An unknown code is printed as its low 16 bits: 0x1234 is 4660. With a null source the line
    // has no place in front.
    CDDrawMgr::ReportError(nullptr, 0, static_cast<HRESULT>(0x88761234u));
    // The settings are shared by the whole program, so the defaults are restored before the
    // checks.
    DDrawReporter() = DDrawReportSettings();
    SetDebugSink(old);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Dirsurf, line 12: DDERR_WRONGMODE (587) - This surface can not be restored because it was "
                        "created in a different mode.\n");
    EXPECT_EQ(lines[1], "Unknown Error Code (4660) - Unknown Error Message\n");
    // A known code may have no text of its own; the answer then differs from the one for an
    // unknown code.
    EXPECT_STREQ(DDrawErrorText(DDERR_SURFACELOST), "No message");
}

}  // namespace
