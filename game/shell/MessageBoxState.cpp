// The modal message box and the base of every box (see MessageBoxState.h).
#include "game/shell/MessageBoxState.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "game/shell/BoxControls.h"
#include "game/shell/BoxStatics.h"
#include "game/shell/Commands.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/Globals.h"
#include "game/shell/ShellUtil.h"
#include "game/shell/StateIds.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Image.h"
#include "libs/graphics/ImageSet.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/rez/RezMgr.h"
#include "libs/rez/ZubInfo.h"
#include "libs/text/ZubText.h"
#include "platform/win32/Clock.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"

namespace {
// Null until SetBoxPopupCue is called; InitBox then opens boxes without a cue.
BoxCueFunction g_pfnPopupCue = nullptr;

constexpr const char* kDefaultHeader = "GAME_MESSAGEBOXHEADERS_DEFAULT";
constexpr int kButtonGap = 30;
constexpr int kButtonMargin = 16;
constexpr int kButtonRowFromBottom = 36;
constexpr int kHeaderCentreFromTop = 40;
constexpr int kDimKeepPercent = 75;
constexpr int kFadeSleepMs = 5;
constexpr BYTE kTextOpacity = 255;
constexpr BYTE kShadowOpacity = 31;

CImageSetMgr* ImageSets()
{
    return g_EngineCore.GetManagerAs<CImageSetMgr>(ENGINE_MGR_IMAGESETS);
}

// Null for a missing manager and for a null or empty name, so callers test just the one result.
CImageSet* FindSet(const char* name)
{
    CImageSetMgr* sets = ImageSets();
    return sets && name && *name ? sets->FindSet(name) : nullptr;
}

CDirSurf* WorkSurface()
{
    CDisplay* display = GetDisplay(g_EngineCore);
    return display && display->GetWork() ? display->GetWork()->GetSurface() : nullptr;
}

CDirSurf* BackSurface()
{
    CDisplay* display = GetDisplay(g_EngineCore);
    return display && display->GetBack() ? display->GetBack()->GetSurface() : nullptr;
}

void DrawAllSprites()
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    CDirSurf* back = BackSurface();
    if (sprites && back)
        sprites->DrawAll(GetDisplay(g_EngineCore)->GetBack());
}

std::string UpperCase(std::string text)
{
    // The character goes to toupper as unsigned, because a negative value other than EOF is
    // undefined there.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Width of frame 1 of a button's image set, the default when it is missing.
int ButtonWidth(int index)
{
    CImageSet* set = FindSet(GetBoxButtonImageSet(index));
    CImage* image = set ? set->GetImage(1) : nullptr;
    return image ? image->GetWidth() : CMessageBoxState::kDefaultButtonWidth;
}

// Input made while a box is on screen, its fades included, is the box's:
// what it left unread (a double click's second click, a key pressed while
// it faded out) goes with it instead of reaching the screen below. Reading
// the queue takes in what the window system holds for us first.
void DropInputLeftForTheBox()
{
    MSG msg;
    // The mouse range starts at WM_LBUTTONDOWN, just past WM_MOUSEMOVE, so moves stay queued, as
    // do posted commands.
    for (const auto& [first, last] : {std::pair{WM_KEYFIRST, WM_KEYLAST}, std::pair{WM_LBUTTONDOWN, WM_MOUSELAST}})
        while (PeekMessageA(&msg, nullptr, first, last, PM_REMOVE)) {
        }
}

// The rectangle clipped to a surface of width by height.
RECT ClipToScreen(const RECT& rect, int width, int height)
{
    // On a screen 640 wide, a box from -20 to 660 becomes 0 to 640.
    return RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, width),
                std::min<LONG>(rect.bottom, height)};
}
}  // namespace

void SetBoxPopupCue(BoxCueFunction cue)
{
    g_pfnPopupCue = cue;
}

// Must run while the box picture still holds the old box. The copy it makes is blended out by the
// next Fade(true); on false nothing has changed and no cross fade is asked for.
bool SaveBoxForCrossFade()
{
    if (!g_BoxParams.m_bFade || g_BoxParams.m_nFadeMs < 1 || !g_pBoxStatic || !g_pPrevBoxStatic)
        return false;
    g_pPrevBoxStatic->Fill(g_pBoxStatic->GetColorKey());
    g_pPrevBoxStatic->BltFrom(g_pBoxStatic);
    g_BoxParams.m_bCrossFade = true;
    return true;
}

// Works out the x of each button's centre. A count outside 1 to 4 leaves centres untouched.
void LayOutBoxButtons(int left, int frameWidth, const int* widths, int count, int* centres)
{
    const int centre = left + frameWidth / 2;
    switch (count) {
    case 1:
        centres[0] = centre;
        break;
    case 2:
        // Only the first width is read, so the gap is exact for buttons of equal width. With left
        // 100, frame 400 and widths of 100, the centres are 235 and 365, which leaves 30 between
        // the edges.
        centres[0] = centre - (widths[0] + kButtonGap) / 2;
        centres[1] = centres[0] + kButtonGap + widths[0];
        break;
    case 3:
        // The outer buttons keep kButtonGap from the frame's edges and the middle one stays
        // central: left 100, frame 400 and widths of 80 give 170, 300 and 430.
        centres[0] = left + widths[0] / 2 + kButtonGap;
        centres[1] = centre;
        centres[2] = left + frameWidth - widths[2] / 2 - kButtonGap;
        break;
    case 4: {
        // Here the outer centres, not the edges, stand kButtonMargin inside the frame. Left 100
        // and frame 400 give 116, 238, 362 and 484; counting the third from the right puts the
        // remainder of the division in the middle gap.
        const int first = left + kButtonMargin, last = left + frameWidth - kButtonMargin;
        const int step = (last - first) / 3;
        centres[0] = first;
        centres[1] = first + step;
        centres[2] = last - step;
        centres[3] = last;
        break;
    }
    default:
        break;
    }
}

// Remembers which image is the box's frame, for GetFrameImage to look up at each draw, and asks
// for it to be loaded if the archive is open. A null name becomes empty, and a long one is cut to
// 255 characters.
void CMessageBoxState::SetFrame(const char* frameSet, int frame, const char* folder)
{
    m_szFrameSet = std::string(frameSet ? frameSet : "").substr(0, 255);
    m_nFrame = frame;
    CImageSetMgr* sets = ImageSets();
    if (sets && g_RezMgr.IsOpen())
        sets->LoadFrameOnDemand(m_szFrameSet.c_str(), m_nFrame, g_RezMgr.GetRootDir(), folder);
}

bool CMessageBoxState::Init(int id, DWORD p1, DWORD p2, DWORD p3)
{
    // The frame and both key commands are set before InitBox, because InitBox already draws the
    // box and makes its buttons, which may replace either command.
    SetFrame(kFrameSet, g_BoxParams.m_nFrame);
    m_nEnterCommand = m_nEscapeCommand = CMD_BOX_OK;
    return InitBox(id, p1, p2, p3);
}

DWORD CMessageBoxState::SelectionColour(const CDirSurf& surface)
{
    return PackSurfaceColour(surface.GetBpp(), 51, 115, 182);
}

CDirSurf* CMessageBoxState::GetWorkSurface()
{
    return WorkSurface();
}

// Null when no state is paused or the paused one is not a CGameState; callers then skip the
// redraw.
CGameState* CMessageBoxState::GetCoveredState() const
{
    return dynamic_cast<CGameState*>(g_StateMgr.GetPausedState());
}

// Tells whether this box fades at all and has both pictures for it, not whether a fade is running
// at the moment.
bool CMessageBoxState::IsFading() const
{
    return g_BoxParams.m_bFade && g_BoxParams.m_nFadeMs > 0 && g_pBoxStatic && g_pCoveredStatic;
}

// Sends drawing to the box picture, first filled with its colour key so that what the box leaves
// undrawn can stay transparent. The picture must exist: callers ask IsFading first.
void CMessageBoxState::StartDrawingBoxPicture()
{
    m_Layer.SetTarget(g_pBoxStatic);
    g_pBoxStatic->Fill(g_pBoxStatic->GetColorKey());
}

void CMessageBoxState::RestartBoxPicture()
{
    if (IsFading())
        StartDrawingBoxPicture();
}

bool CMessageBoxState::InitBox(int id, DWORD p1, DWORD p2, DWORD p3)
{
    // Set before the first return, so that TermBox also restores the game time after a failed
    // start.
    m_bStarted = true;
    m_nSavedGameTime = g_nGameTime;
    g_BoxParams.m_pLayer = &m_Layer;
    CDirSurf* work = WorkSurface();
    if (!g_EngineCore.IsReady() || !work)
        return false;
    m_nScreenWidth = work->GetWidth();
    m_nScreenHeight = work->GetHeight();
    // The whole screen stands in for the box's area until DrawFrame knows the frame's size.
    m_BoxRect = RECT{0, 0, m_nScreenWidth, m_nScreenHeight};
    if (!CGameState::Init(id, p1, p2, p3))
        return false;
    m_bControlsMade = false;
    // The covered screen and then its sprites are drawn before the layer is set up and the box is
    // drawn over them.
    if (CGameState* covered = GetCoveredState())
        covered->Redraw(true);
    DrawAllSprites();
    // IsFading also needs the two pictures, so it is asked only after the layer's Init. If that
    // Init fails or a picture is missing, the layer is set up again without the fade's options.
    const bool fade = g_BoxParams.m_bFade && g_BoxParams.m_nFadeMs > 0;
    if (fade && m_Layer.Init(&g_EngineCore, true, true, true) && IsFading())
        StartDrawingBoxPicture();
    else if (!m_Layer.Init(&g_EngineCore, true, false, false))
        return false;
    if (!DrawBox(false))
        return false;
    // DrawBox has already run any fade in, so the cue comes after it.
    if (id != STATE_GAMEPLAY && g_pfnPopupCue)
        g_pfnPopupCue();
    // The cursor may have been hidden by the screen below.
    int previous = ShowCursor(TRUE);
    // ShowCursor returns the new display count, and the cursor shows from 0 up. A count of -3 goes
    // to -2, -1 and 0, and the loop ends; a count that no longer moves ends it too.
    for (int count = previous; count < 0;) {
        count = ShowCursor(TRUE);
        if (count == previous)
            break;
        previous = count;
    }
    return true;
}

void CMessageBoxState::TermBox()
{
    // A box whose start failed before its layer was ready has drawn nothing, so it neither fades
    // out nor redraws the screen.
    const bool drawn = m_bStarted && m_Layer.IsInitialized() && g_EngineCore.IsReady();
    // The fade comes first, while the layer, the pictures and the box's parameters it reads are
    // still there.
    if (drawn && IsFading())
        Fade(false);
    // The box drew over the screen's own buffers: the screen draws itself
    // back as it now is, whatever the box changed and however it went (a
    // box handing over keeps its picture in the previous box picture).
    CGameState* covered = drawn ? GetCoveredState() : nullptr;
    if (covered)
        covered->Redraw(true);
    // The controls let go of their image sets (a slider's knob sprite) before the sets go.
    m_Controls.Clear();
    CGameState::Term();
    m_Layer.Term();
    // Another box may have put its own layer here by now; that one is left alone.
    if (g_BoxParams.m_pLayer == &m_Layer)
        g_BoxParams.m_pLayer = nullptr;
    Reset();
    g_BoxParams.ResetForNextBox();
    // The game time goes back to its value at InitBox, so the time spent in the box does not
    // count. Clearing the flag afterwards keeps a second call from setting it back again.
    if (m_bStarted) {
        g_nGameTime = m_nSavedGameTime;
        DropInputLeftForTheBox();
    }
    m_bStarted = false;
}

CImage* CMessageBoxState::GetFrameImage() const
{
    CImageSet* set = FindSet(m_szFrameSet.c_str());
    return set ? set->GetImage(m_nFrame) : nullptr;
}

// The strip is given in the frame image's own coordinates. That part of the frame is drawn again
// over the old notice before the new text, so an empty notice just erases.
void CMessageBoxState::DrawFrameNotice(const RECT& strip, const std::string& notice, int size)
{
    CImage* frame = GetFrameImage();
    CDirSurf* target = m_Layer.GetTarget();
    if (!frame || !target)
        return;
    const RECT to{m_nFrameLeft + strip.left, m_nFrameTop + strip.top, m_nFrameLeft + strip.right,
                  m_nFrameTop + strip.bottom};
    m_Layer.SetSourceRect(&strip);
    m_Layer.SetDestRect(&to);
    m_Layer.DrawImage(0, 0, frame);
    // Both rectangles are locals or the caller's, and later draws need the whole image, so neither
    // may stay set.
    m_Layer.SetSourceRect(nullptr);
    m_Layer.SetDestRect(nullptr);
    if (!notice.empty())
        m_Layer.DrawTextColored(target, notice.c_str(), to.left, to.top, to.right, to.bottom, size, 1, 1, kTextFace,
                                &g_ZubText, 255, 200, 255, 200, 120);
}

bool CMessageBoxState::DrawFrame(bool redraw)
{
    CDisplay* display = GetDisplay(g_EngineCore);
    CDirSurf* work = WorkSurface();
    if (!display || !work)
        return false;
    // On a redraw, Redraw has just put the covered screen and its sprites into the back buffer,
    // and the box is built on a copy of that.
    if (redraw)
        work->BltFrom(BackSurface());
    else
        display->GetFront()->PresentBuffer(display->GetWork());
    CImage* image = GetFrameImage();
    if (!image)
        return false;
    m_nFrameWidth = image->GetWidth();
    m_nFrameHeight = image->GetHeight();
    // A 400 by 200 frame on a 640 by 480 screen has its corner at 120, 140 before the offsets are
    // added.
    m_nCenterX = m_nScreenWidth / 2;
    m_nCenterY = m_nScreenHeight / 2;
    m_nHalfWidth = m_nFrameWidth / 2;
    m_nHalfHeight = m_nFrameHeight / 2;
    m_nFrameLeft = m_nCenterX - m_nHalfWidth + g_BoxParams.m_nOffsetX;
    m_nFrameTop = m_nCenterY - m_nHalfHeight + g_BoxParams.m_nOffsetY;
    // With a fade, Fade darkens the covered picture itself; doing it here as well would darken
    // twice.
    if (g_BoxParams.m_bDim && !IsFading())
        m_Layer.Darken(work, kDimKeepPercent);
    m_Layer.DrawImage(m_nFrameLeft, m_nFrameTop, image);
    // Fade blends just this rectangle, clipped to the screen.
    m_BoxRect = RECT{m_nFrameLeft, m_nFrameTop, m_nFrameLeft + m_nFrameWidth, m_nFrameTop + m_nFrameHeight};
    return true;
}

void CMessageBoxState::DrawHeader()
{
    CDirSurf* target = m_Layer.GetTarget();
    const int left = m_nFrameLeft, top = m_nFrameTop, right = m_nFrameLeft + m_nFrameWidth;
    // The same field holds either the title's text or the name of a header image set, and this
    // flag tells which.
    if (!g_BoxParams.m_bUseHeader) {
        m_Layer.DrawText(target, g_BoxParams.m_szHeader, left + 50, top + 7, right - 50, top + 45,
                         g_BoxParams.m_nTitleSize, 1, 1, kTextFace, &g_ZubText, kTextOpacity, kShadowOpacity);
        return;
    }
    // An unknown header set gives way to the default one, and if that is missing too, to the
    // game's title as text.
    const char* name = FindSet(g_BoxParams.m_szHeader) ? g_BoxParams.m_szHeader : kDefaultHeader;
    if (!FindSet(name)) {
        const std::string title = UpperCase(GetText("GAME_TITLE", "Tave Lore").substr(0, 127));
        m_Layer.DrawTextColored(target, title.c_str(), left + 50, top + 42, right - 50, top + 52,
                                g_BoxParams.m_nTitleSize, 0, 0, "EXPO", &g_ZubText, kTextOpacity, kShadowOpacity,
                                51, 115, 182);
        return;
    }
    // The header sits on the screen's centre line whatever the offsets.
    const int centreY = m_nScreenHeight / 2 - m_nFrameHeight / 2 + kHeaderCentreFromTop;
    m_Layer.DrawFrameCentered(m_nCenterX, centreY, name, g_BoxParams.m_nFrame);
}

RECT CMessageBoxState::GetBodyRect(int frameLeft, int frameTop, int frameWidth, int frameHeight)
{
    // The right side gives up 5 more for the shadow. A 400 by 200 frame at 120, 140 gives a body
    // from 144, 190 to 491, 300.
    constexpr int kWellInset = 10, kShadow = 5, kTextInset = 14;
    return RECT{frameLeft + kWellInset + kTextInset, frameTop + 50,
                frameLeft + frameWidth - kShadow - kWellInset - kTextInset, frameTop + frameHeight - 40};
}

void CMessageBoxState::DrawBody()
{
    const RECT body = GetBodyRect(m_nFrameLeft, m_nFrameTop, m_nFrameWidth, m_nFrameHeight);
    m_Layer.DrawText(m_Layer.GetTarget(), g_BoxParams.m_szBody, body.left, body.top, body.right, body.bottom,
                     g_BoxParams.m_nBodySize, 1, 1, kTextFace, &g_ZubText, kTextOpacity, kShadowOpacity);
}

bool CMessageBoxState::DrawBox(bool redraw)
{
    // The frame comes first because it works out the position and size that the header, the body
    // and the buttons are placed by.
    if (!DrawFrame(redraw))
        return false;
    DrawHeader();
    DrawBody();
    return DrawControls(redraw);
}

bool CMessageBoxState::DrawControls(bool)
{
    // Made on the first draw and kept over later redraws, until ShowFrame clears the flag.
    if (!m_bControlsMade)
        CreateControls();
    m_Controls.Draw(true);
    // With a fade the box has so far been drawn into its picture, and it is Fade that brings it to
    // the screen. The call returns only when the fade is over.
    if (IsFading())
        Fade(true);
    else
        Present();
    return true;
}

bool CMessageBoxState::CreateControls()
{
    // An empty first slot means a box without buttons, whatever the other slots hold. The flag
    // stays false, so the next draw comes here again.
    if (g_BoxParams.m_nButton[0] == 0)
        return true;
    m_Controls.Clear();
    m_Controls.Init(g_hMainWnd, nullptr);
    int indices[CBoxParams::kMaxButtons] = {g_BoxParams.m_nButton[0]};
    int count = 1;
    // Empty slots are closed up: 3, 0, 5 becomes 3, 5 with a count of 2, and the layout is that of
    // two buttons.
    for (int slot = 1; slot < CBoxParams::kMaxButtons; ++slot)
        if (g_BoxParams.m_nButton[slot] != 0)
            indices[count++] = g_BoxParams.m_nButton[slot];
    int widths[CBoxParams::kMaxButtons] = {};
    int centres[CBoxParams::kMaxButtons] = {};
    for (int i = 0; i < count; ++i)
        widths[i] = ButtonWidth(indices[i]);
    LayOutBoxButtons(m_nFrameLeft, m_nFrameWidth, widths, count, centres);
    const int y = m_nFrameTop + m_nFrameHeight - kButtonRowFromBottom - m_nButtonRowRaise;
    for (int i = 0; i < count; ++i) {
        const int command = GetBoxButtonCommand(indices[i]);
        // Enter and Escape follow the buttons really present; with several that match, the last
        // one wins, and with none the command set earlier stays.
        if (command == CMD_BOX_OK || command == CMD_BOX_YES)
            m_nEnterCommand = command;
        if (command == CMD_BOX_CANCEL || command == CMD_BOX_NO)
            m_nEscapeCommand = command;
        // The buttons share the id 1 and are told apart by their commands.
        AddButton(1, centres[i], y, command, GetBoxButtonImageSet(indices[i]));
    }
    m_bControlsMade = true;
    return true;
}

CMessageBoxButton* CMessageBoxState::AddButton(uint32_t id, int x, int y, int command, const char* imageSet)
{
    auto* button = new CMessageBoxButton();
    // A button that cannot be made or added is deleted here and the caller gets null; once added,
    // it is left to m_Controls.
    if (button->InitByName(id, x, y, command, &g_EngineCore, imageSet, 0, GUI_CAN_HOVER) &&
        m_Controls.AddControl(button, true))
        return button;
    delete button;
    return nullptr;
}

CMessageBoxCheckBox* CMessageBoxState::AddCheckBox(uint32_t id, int x, int y, int onCommand, int offCommand,
                                                    int widen)
{
    auto* box = new CMessageBoxCheckBox();
    if (box->InitByName(id, x, y, onCommand, offCommand, &g_EngineCore, "GAME_CHECKBOXES", 0, 0) &&
        m_Controls.AddControl(box, true)) {
        // Only the right edge moves, so the box's area grows by widen and its position stays.
        box->SetRect(box->m_nLeft, box->m_nTop, box->m_nRight + widen, box->m_nBottom, false);
        return box;
    }
    delete box;
    return nullptr;
}

void CMessageBoxState::Present()
{
    m_Layer.Present(true);
}

void CMessageBoxState::Fade(bool in)
{
    CDirSurf* work = WorkSurface();
    // A fade out is skipped when a cross fade is due, since the next fade in starts from this
    // box's picture.
    if (!g_EngineCore.IsReady() || !work || !IsFading() || (!in && g_BoxParams.m_bCrossFade))
        return;
    const bool crossFade = g_BoxParams.m_bCrossFade && g_pPrevBoxStatic;
    const DWORD startTick = timeGetTime();
    const int64_t start = 0, end = g_BoxParams.m_nFadeMs;
    const int64_t alpha = g_BoxParams.m_nFadeAlpha;
    m_Layer.SetTarget(nullptr);
    RECT screen{0, 0, m_nScreenWidth, m_nScreenHeight};
    RECT box = ClipToScreen(m_BoxRect, m_nScreenWidth, m_nScreenHeight);
    // No level is negative, so the first pass draws at once.
    int64_t lastBox = -1;
    // Time since the start, so that the clock's wrap cannot end the fade.
    auto now = [startTick] { return static_cast<int64_t>(static_cast<DWORD>(timeGetTime() - startTick)); };
    for (;;) {
        int64_t t = now();
        // The level is how much of what lies below shows through: 255 hides the box and 0 draws it
        // solid. Fading in over 200 ms, it is about 127 after 100 ms.
        auto boxLevel = [&] { return in ? Interpolate64(start, end, 255, 0, t) : Interpolate64(start, end, 0, 255, t); };
        int64_t level = boxLevel();
        // Waits until the level changes, so that no picture is shown twice. The test against end
        // lets the loop finish even if the level stands still.
        while (level == lastBox && t <= end) {
            Sleep(kFadeSleepMs);
            t = now();
            level = boxLevel();
        }
        const bool over = t > end;
        // In a cross fade the screen is already dimmed by the previous box, so it stays at alpha.
        const int64_t dim = crossFade ? alpha : (in ? Interpolate64(start, end, 0, alpha, t)
                                                    : Interpolate64(start, end, alpha, 0, t));
        // Each pass starts again from the covered picture, because blending onto the last result
        // would add up. Over black, a higher dim value leaves the screen darker.
        if (g_BoxParams.m_bDim) {
            work->Fill(0);
            work->BltTranslucent(&screen, g_pCoveredStatic, &screen, static_cast<int>(dim));
        } else {
            work->BltFast(0, 0, g_pCoveredStatic, &screen, DDBLTFAST_WAIT);
        }
        // The previous box gets the opposite level, solid at the start and gone at the end.
        if (crossFade && !over)
            work->BltTranslucent(&box, g_pPrevBoxStatic, &box, static_cast<int>(255 - level));
        // The last pass comes after the end time and settles the result: a fade in leaves the box
        // solid, a fade out leaves it undrawn.
        if (in || !over)
            work->BltTranslucent(&box, g_pBoxStatic, &box, over ? 0 : static_cast<int>(level));
        Present();
        lastBox = level;
        if (over)
            break;
    }
    // Used up, so that this box's own fade out runs unless SaveBoxForCrossFade asks again.
    g_BoxParams.m_bCrossFade = false;
}

void CMessageBoxState::UpdateControls()
{
    m_Controls.Update();
    m_Controls.Draw(false);
    Present();
}

bool CMessageBoxState::Update()
{
    UpdateControls();
    return true;
}

bool CMessageBoxState::Draw()
{
    Present();
    return true;
}

bool CMessageBoxState::OnKeyDown(WPARAM virtualKey, LPARAM)
{
    int command = 0;
    if (virtualKey == VK_RETURN || virtualKey == VK_SPACE)
        command = m_nEnterCommand;
    else if (virtualKey == VK_ESCAPE)
        command = m_nEscapeCommand;
    else if (virtualKey == 'Y' && g_BoxParams.HasButtonFor(CMD_BOX_YES))
        command = m_nEnterCommand;
    else if (virtualKey == 'N' && g_BoxParams.HasButtonFor(CMD_BOX_NO))
        command = m_nEscapeCommand;
    // Posted instead of carried out here, so the box is not deleted inside its own key handler;
    // the command comes back through OnCommand.
    if (command != 0)
        PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(command), g_BoxParams.m_nContext);
    // The screen below never sees a key while a box is up.
    return true;
}

bool CMessageBoxState::OnMouseMove(WPARAM keys, int x, int y)
{
    return m_Controls.OnMouseMove(keys, x, y);
}

bool CMessageBoxState::OnLButtonDown(WPARAM keys, int x, int y)
{
    // The result is dropped and true returned, so a click beside the controls counts as handled
    // too.
    m_Controls.OnLButtonDown(keys, x, y);
    return true;
}

bool CMessageBoxState::OnLButtonUp(WPARAM keys, int x, int y)
{
    m_Controls.OnButtonUp(keys, x, y);
    return true;
}

void CMessageBoxState::ShowFrame(const char* frameSet, int frame)
{
    SetFrame(frameSet, frame);
    // The buttons are made again, since the new frame may have another size.
    m_bControlsMade = false;
    // The old picture is saved before RestartBoxPicture wipes it; DrawBox then fades from the one
    // to the other.
    SaveBoxForCrossFade();
    RestartBoxPicture();
    DrawBox(false);
}

void CMessageBoxState::Close(int command)
{
    g_BoxParams.m_nPressedButton = command;
    // The controls are updated and shown one last time before the box goes.
    Update();
    // Popping deletes this box: nothing of it is read afterwards.
    g_StateMgr.PopState();
}

void CMessageBoxState::CloseWith(int command, int resultCommand, LPARAM resultParam)
{
    // The box is gone after this, so only the parameters are used below.
    Close(command);
    PostMessageA(g_hMainWnd, WM_COMMAND, static_cast<WPARAM>(resultCommand), resultParam);
}

bool CMessageBoxState::OnCommand(int, int commandId, LPARAM)
{
    // A command of no box button is left to others.
    if (GetBoxButtonIndex(commandId) == 0)
        return false;
    // The context is read before Close runs, because TermBox resets the box's parameters.
    CloseWith(commandId, CMD_BOX_CLOSED, g_BoxParams.m_nContext);
    return true;
}

bool CMessageBoxState::Redraw(bool)
{
    if (CGameState* covered = GetCoveredState())
        covered->Redraw(true);
    DrawAllSprites();
    // The covered picture is taken anew, so that later fades blend with the screen as it is now.
    if (IsFading()) {
        if (CDirSurf* back = BackSurface())
            g_pCoveredStatic->BltFrom(back);
    }
    RestartBoxPicture();
    return DrawBox(true);
}
