// The game run frame by frame in the test's process, and its scripted player.
#include "tests/support/ScriptedPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/play/LetterGrid.h"
#include "game/play/PlayGlobals.h"
#include "game/play/WordArea.h"
#include "game/play/WordLists.h"
#include "game/screens/LevelState.h"
#include "game/shell/GameKeys.h"
#include "game/shell/GameStateMgr.h"
#include "game/shell/StateIds.h"
#include "game/shell/GameGlobals.h"
#include "game/shell/Options.h"
#include "libs/DDrawMgr/Display.h"
#include "libs/DDrawMgr/DirSurf.h"
#include "libs/core/EngineCore.h"
#include "libs/graphics/Sprite.h"
#include "libs/graphics/SpriteMgr.h"
#include "libs/graphics/SpriteStartup.h"
#include "libs/gui/ZubGuiControl.h"
#include "platform/imagekit/xImage.h"
#include "platform/win32/Accelerators.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/SdlBridge.h"
#include "tests/support/FakeFileChooser.h"
#include "tests/support/NetworkPace.h"

namespace {
// Runs the game in frames: each one handles the waiting messages, moves the scripted clock on and
// ticks the game once. CHeadlessGame starts the program, walks its menus to a wanted screen and
// puts the old clock back in Stop. CScriptedPlayer sends keys and mouse input, most of it followed
// by the frames that let the game act on it, and picks words from the letter grid and the
// dictionary. Waits are conditions checked between frames, with a limit in frame time.
constexpr int kSubmitX = 400;
constexpr int kSubmitY = 478;
constexpr int kMaxWordLetters = 12;
// The mode-select screen's main-game button.
constexpr int kMainModeX = 220;
constexpr int kMainModeY = 415;
constexpr int kRacingModeX = 580;
constexpr int kRacingModeY = 415;
// More backspaces than the racing-name field holds letters.
constexpr size_t kRacingNameRubOut = 24;

bool IsFreeTile(const CLetterTile* tile)
{
    // Accepts a null slot. Letters already in the word and values outside A to Z do not count as
    // free.
    return tile && tile->m_bUsed && !tile->m_nInWord && tile->m_nLetter >= 'A' && tile->m_nLetter <= 'Z';
}

std::string FreeLetters()
{
    std::string letters;
    // Goes over every slot, empty ones included. Repeated letters stay, each standing for a tile
    // of its own.
    for (int i = 0; i < CLetterGrid::kMaxSlots; ++i) {
        const CLetterTile* tile = g_LetterGrid.GetTile(i);
        if (IsFreeTile(tile))
            letters += static_cast<char>(tile->m_nLetter);
    }
    return letters;
}
}  // namespace

bool CHeadlessGame::Start()
{
    return StartAtTitle() && StartMainGameFromTitle();
}

bool CHeadlessGame::StartAtTitle()
{
    return Launch() && SkipIntro();
}

bool CHeadlessGame::Launch()
{
    // The scripted clock has to be in force before Init, so that the game starts on it. The old
    // one is kept for Stop.
    m_pOldClock = SetClock(&m_Clock);
    m_Clock.Set(1000);
    // Busy waits (the screen wipe) end because every read moves the clock on.
    m_Clock.SetStepPerRead(1);
    // Set before Init, so that Stop also cleans up after a start that failed half way.
    m_bStarted = true;
    // The program's keyboard shortcuts, as its entry registers them.
    RegisterGameAccelerators();
    if (!g_GameApp.Init(GetModuleHandleA(nullptr), "Tave Lore", "TAVELORE", "", kGameWindowFlags, 800, 600))
        return StartFailed("the game did not initialise");
    if (!m_bTipsOn)
        g_bNeverDoGameHints = true;
    return true;
}

bool CHeadlessGame::SkipIntro()
{
    // A player skips the maker's logo with Space, as a person would.
    auto onIntro = [] {
        CState* state = g_StateMgr.GetCurrentState();
        return state && (state->GetId() == STATE_LOGO || state->GetId() == STATE_LOGO2);
    };
    // Each try is a Space and two frames. Ten tries cover both logo screens and keep a stuck intro
    // from hanging the test.
    for (int tries = 0; tries < 10 && onIntro(); ++tries) {
        PostMessageA(g_hMainWnd, WM_KEYDOWN, VK_SPACE, 1);
        PostMessageA(g_hMainWnd, WM_KEYUP, VK_SPACE, 1);
        Frame();
        Frame();
    }
    if (onIntro())
        return StartFailed("the intro did not end at Space");
    // The title may open a box as it comes (the name of a game a kill cut off).
    return RunUntil([] {
        const CState* under = g_StateMgr.GetPausedState();
        return CurrentStateId() == STATE_TITLE || (under && under->GetId() == STATE_TITLE);
    }, 2000) || StartFailed("no title");
}

bool CHeadlessGame::StartFailed(const char* where)
{
    // Returns false in every case, so that callers can report and fail in one expression.
    std::fprintf(stderr, "headless start: %s (screen %d)\n", where, CurrentStateId());
    return false;
}

bool CHeadlessGame::ChooseModeFromTitle(int x, int y, const std::function<bool()>& leftSelect)
{
    // SkipIntro is content with a title under an open box. Here the title itself must be the
    // current screen.
    if (!RunUntil([] { return CurrentStateId() == STATE_TITLE; }, 2000))
        return StartFailed("the title did not open");
    // The title ignores a key in its first half second; then Enter is New game.
    RunFor(600);
    CScriptedPlayer player(*this);
    player.PressKey(VK_RETURN);
    // A later run offers new pictures first: the player declines with Esc.
    auto offered = [] { return CurrentStateId() == STATE_SELECT || CurrentStateId() == STATE_DOWNLOAD; };
    // Either screen ends this wait. If neither comes, the wait for the mode select below reports
    // it.
    if (RunUntil(offered, 2000) && CurrentStateId() == STATE_DOWNLOAD) {
        RunFor(300);
        player.PressKey(VK_ESCAPE);
    }
    if (!RunUntil([] { return CurrentStateId() == STATE_SELECT; }, 4000))
        return StartFailed("Enter on the title did not open the mode select");
    player.Click(x, y);
    // The caller says which screens count as having left, since the next screen depends on the
    // mode and on earlier play.
    if (!RunUntil(leftSelect, 1000))
        return StartFailed("the mode select did not take the click on the mode");
    return true;
}

bool CHeadlessGame::ChooseRaceFromTitle(const std::string& racingName)
{
    if (!ChooseModeFromTitle(kRacingModeX, kRacingModeY, [] { return CurrentStateId() == STATE_RACINGNAME; }))
        return false;
    // The box offers the last name: a person rubs it out and types their own.
    RunFor(300);
    CScriptedPlayer player(*this);
    // The rub-outs go first, one frame each, so that the name lands in an empty field.
    player.TypeText(std::string(kRacingNameRubOut, '\b') + racingName);
    player.PressKey(VK_RETURN);
    return RunUntil([] { return CurrentStateId() != STATE_RACINGNAME; }, 1000);
}

bool CHeadlessGame::StartMainGameFromTitle()
{
    // A player who went further before is asked for a start level: level 1.
    auto leftSelect = [] { return CurrentStateId() == STATE_LEVEL || CurrentStateId() == STATE_PLAY; };
    if (!ChooseModeFromTitle(kMainModeX, kMainModeY, leftSelect))
        return false;
    CScriptedPlayer player(*this);
    // The cast gives null when the play screen came at once, and the level choice is then skipped.
    if (auto* box = dynamic_cast<CLevelState*>(g_StateMgr.GetCurrentState())) {
        const CZubGuiControl* first = box->GetControls().FindControl(kFirstLevelButton);
        if (!first)
            return StartFailed("the level box has no first-level button");
        RunFor(300);
        player.Click(first->m_nCenterX, first->m_nCenterY);
    }
    if (!RunUntil([] { return CurrentStateId() == STATE_PLAY; }, 2000))
        return StartFailed("the play screen did not open");
    return true;
}

int CHeadlessGame::CurrentStateId()
{
    CState* state = g_StateMgr.GetCurrentState();
    return state ? state->GetId() : -1;
}


void CHeadlessGame::Stop()
{
    if (!m_bStarted)
        return;
    // The game shuts down while the scripted clock is still in force. The old clock returns after
    // that.
    g_GameApp.Term();
    SetClock(m_pOldClock);
    m_bStarted = false;
}

HWND CHeadlessGame::Window() const
{
    return g_hMainWnd;
}

void CHeadlessGame::PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped, so that the frames go on for as long as the test wants them.
        if (msg.message == WM_QUIT)
            continue;
        // Shortcuts are tried for the main window's messages only, and not at all when the game
        // has no table.
        if (HACCEL keys = g_GameApp.GetAccelerators(); keys && msg.hwnd == g_hMainWnd)
            TranslateAcceleratorA(msg.hwnd, keys, &msg);
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

double ThreadCpuMs()
{
    // Processor time of this thread, so that sleeps and other programs do not count in a frame's
    // cost.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

void CHeadlessGame::Frame(DWORD ms)
{
    // Messages go first, so that input sent before the frame is seen by its tick. The clock moves
    // before the tick, which then finds the new time.
    PumpMessages();
    PaceFrameToNetwork(ms);
    m_Clock.Advance(ms);
    // The measured time covers the tick alone, without the message handling and the sleep for the
    // network.
    const double start = m_pFrameTimes ? ThreadCpuMs() : 0;
    g_GameMgr.Tick();
    if (m_pFrameTimes)
        m_pFrameTimes->push_back(ThreadCpuMs() - start);
}

void CHeadlessGame::RunFor(DWORD ms)
{
    // Runs whole frames and so rounds up: if a frame were 20 ms, 50 ms would take three.
    for (DWORD spent = 0; spent < ms; spent += kFrameMs)
        Frame();
}

void CHeadlessGame::RunWhileChoosing()
{
    RunFramesWhileChoosing([this] { Frame(); });
}

bool CHeadlessGame::RunUntil(const std::function<bool()>& condition, DWORD maxMs)
{
    // The condition is asked before each frame, so one that already holds costs no time. A limit
    // of 0 still allows one frame.
    for (DWORD spent = 0; spent <= maxMs; spent += kFrameMs) {
        if (condition())
            return true;
        Frame();
    }
    return condition();
}

bool CHeadlessGame::SaveScreenshot(const std::string& path) const
{
    CDisplay* display = GetDisplay(g_EngineCore);
    // Each link may be missing, and then there is no picture to save.
    CDirSurf* surface = display && display->GetFront() ? display->GetFront()->GetSurface() : nullptr;
    if (!surface)
        return false;
    // From here to Unlock there is no early return, so the surface is not left locked.
    BYTE* bits = surface->Lock(nullptr);
    if (!bits)
        return false;
    const int width = 800, height = 600;
    CxImage image;
    image.Create(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const BYTE* p = bits + y * surface->GetPitch() + x * surface->GetBytesPerPixel();
            RGBQUAD colour{};
            if (surface->GetBpp() == 32) {
                colour = RGBQUAD{p[0], p[1], p[2], 0};
            } else {
                // Any depth but 32 is read as 16-bit 5-6-5. Repeating the high bits at the bottom
                // stretches a channel to the full range: 31 gives 248 | 7, which is 255.
                const DWORD v = p[0] | (p[1] << 8);
                const DWORD r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
                colour = RGBQUAD{BYTE(b << 3 | b >> 2), BYTE(g << 2 | g >> 4), BYTE(r << 3 | r >> 2), 0};
            }
            image.SetPixelColor(x, y, colour);
        }
    surface->Unlock();
    std::vector<BYTE> png;
    if (!image.Encode(png, CXIMAGE_FORMAT_PNG))
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // The file is closed first, so that this happens after a short write too. A failed close
    // counts as a failed save, as buffered bytes may be lost in it.
    return std::fclose(file) == 0 && ok;
}

bool CScriptedPlayer::IsRowInPlace()
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    // An empty grid is not a row in place, so a wait for the row does not end before the tiles
    // exist.
    if (!sprites || g_LetterGrid.GetCount() == 0 || g_LetterGrid.IsAnyTileMoving())
        return false;
    // A tile sprite beyond the left or right edge of the screen means that the row is still coming
    // in.
    for (CSprite* sprite = sprites->GetFirstSprite(); sprite; sprite = sprites->GetNextSprite())
        if (sprite->GetId() == SPRITE_LETTER_TILE && (sprite->x < 0 || sprite->x > 800))
            return false;
    return true;
}

bool CScriptedPlayer::IsTileInPlace(uint32_t tileId)
{
    CSpriteMgr* sprites = GetSpriteMgr(g_EngineCore);
    int x = 0, y = 0;
    if (!sprites || !g_LetterGrid.GetTilePosition(tileId, &x, &y))
        return false;
    // The sprite is matched to the tile by the id in its logic's parameters, then compared with
    // the exact place the grid gives.
    for (CSprite* sprite = sprites->GetFirstSprite(); sprite; sprite = sprites->GetNextSprite())
        if (sprite->GetId() == SPRITE_LETTER_TILE && sprite->m_pLogic &&
            static_cast<uint32_t>(sprite->m_pLogic->m_anParams[TILE_PARAM_TILE_ID]) == tileId)
            return sprite->x == x && sprite->y == y;
    return false;
}

std::vector<std::string> CScriptedPlayer::FindWords(int shortest) const
{
    std::vector<std::string> words;
    std::string letters = FreeLetters();
    // Too few free letters for the shortest word, so the search is spared.
    if (static_cast<int>(letters.size()) < shortest)
        return words;
    CWordTree found;
    found.Init();
    // The longest length is the smaller of 12 and the number of free letters: seven letters are
    // searched for words of up to seven.
    g_Dictionary.Search(letters.c_str(), shortest, std::min<int>(kMaxWordLetters, static_cast<int>(letters.size())),
                        &g_FoundWords, &found);
    CWordTreeIterator walk;
    walk.Init(&found);
    for (const char* word = walk.First(); word; word = walk.Next()) {
        // The main mode refuses the bad words; a person learns not to try them.
        if (g_nGameMode == GM_MAIN && g_BadWords.IsWord(word))
            continue;
        // Words this player has tried are left out, or a refused one would come up again and
        // again.
        if (std::find(m_Tried.begin(), m_Tried.end(), word) == m_Tried.end())
            words.push_back(word);
    }
    // The tree is released after the walk. The words are copies by now and outlive it.
    found.Term();
    // Longest first. The stable sort keeps the tree's order among equal lengths, so that the
    // choice does not vary between runs.
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return words;
}

void CScriptedPlayer::PressKey(int virtualKey)
{
    // Both halves of the key are posted before the frame, so one pass of the message loop takes
    // them. They go straight to the window's queue, not through SDL as in PushKey.
    PostMessageA(m_Game.Window(), WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    PostMessageA(m_Game.Window(), WM_KEYUP, static_cast<WPARAM>(virtualKey), 1);
    m_Game.Frame();
}

void CScriptedPlayer::PushKey(int sdlKey, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // The event names the game's window, as one from the desktop would.
    e.key.windowID = SDL_GetWindowID(GetSdlWindow(m_Game.Window()));
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKey;
    SDL_PushEvent(&e);
}

void CScriptedPlayer::PressAltKey(int sdlKey)
{
    PushKey(SDLK_LALT, true);
    PushKey(sdlKey, true);
    // Alt and the key go down in one frame and come up in the next, the key before Alt, so that
    // Alt is held throughout.
    m_Game.Frame();
    PushKey(sdlKey, false);
    PushKey(SDLK_LALT, false);
    m_Game.Frame();
}

void CScriptedPlayer::TypeText(const std::string& text)
{
    for (char c : text) {
        // The cast keeps a letter above 127 from turning into a huge value by sign extension.
        PostMessageA(m_Game.Window(), WM_CHAR, static_cast<unsigned char>(c), 1);
        m_Game.Frame();
    }
}

void CScriptedPlayer::TypeDesktopText(const std::string& utf8)
{
    for (size_t at = 0; at < utf8.size();) {
        size_t length = 1;
        // Takes in the continuation bytes, whose top bits are 10, so that one event carries one
        // whole character. The two bytes C3 A9 go out together.
        while (at + length < utf8.size() && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80)
            ++length;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(GetSdlWindow(m_Game.Window()));
        // The event was zeroed and its last byte is left alone, so the text always ends in a zero.
        utf8.copy(e.text.text, std::min(length, sizeof e.text.text - 1), at);
        SDL_PushEvent(&e);
        m_Game.Frame();
        at += length;
    }
}

namespace {
// The game draws 800 by 600 scaled into its window (full screen on a larger
// desktop): a person's pointer at a game point is at this window point.
SDL_Point ToWindow(HWND hwnd, int x, int y)
{
    int width = 800, height = 600;
    if (SDL_Window* window = GetSdlWindow(hwnd))
        SDL_GetWindowSize(window, &width, &height);
    // The smaller ratio fits the whole picture, and the rest is split into equal bars. In a window
    // of 1920 by 1080 the scale is 1.8 and the left bar 240, so (400, 300) lands on (960, 540).
    const float scale = std::min(width / 800.0f, height / 600.0f);
    const float left = (width - 800 * scale) / 2, top = (height - 600 * scale) / 2;
    // The half aims at the middle of the game pixel, so that cutting off the fraction does not
    // slip to its neighbour.
    return SDL_Point{static_cast<int>(left + (x + 0.5f) * scale), static_cast<int>(top + (y + 0.5f) * scale)};
}
}  // namespace

void CScriptedPlayer::PushButton(bool down, int x, int y, int button)
{
    // Takes game points and turns them into window points here, so callers must not scale them
    // first.
    const SDL_Point at = ToWindow(m_Game.Window(), x, y);
    x = at.x;
    y = at.y;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(GetSdlWindow(m_Game.Window()));
    e.button.button = static_cast<Uint8>(button);
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void CScriptedPlayer::MoveMouse(int x, int y)
{
    // The frame lets the game see the pointer at its place before a button goes down there.
    PushMotion(x, y, false);
    m_Game.Frame();
}

void CScriptedPlayer::PushMotion(int x, int y, bool leftHeld)
{
    const SDL_Point at = ToWindow(m_Game.Window(), x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(GetSdlWindow(m_Game.Window()));
    // The held button is part of the motion event. Without it the move would not look like a drag.
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    e.motion.x = at.x;
    e.motion.y = at.y;
    SDL_PushEvent(&e);
}

void CScriptedPlayer::Drag(int fromX, int fromY, int toX, int toY)
{
    MoveMouse(fromX, fromY);
    PushButton(true, fromX, fromY);
    m_Game.Frame();
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        // Multiplying before dividing makes the last step hit the target exactly: from 100 to 200
        // the points are 112, 125 and so on to 200.
        PushMotion(fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps, true);
        m_Game.Frame();
    }
    PushButton(false, toX, toY);
    m_Game.Frame();
}

void CScriptedPlayer::Click(int x, int y)
{
    MoveMouse(x, y);
    // Press and release each get a frame, so the game ticks once with the button down.
    PushButton(true, x, y);
    m_Game.Frame();
    PushButton(false, x, y);
    m_Game.Frame();
}

void CScriptedPlayer::ClickInOnePump(int x, int y)
{
    MoveMouse(x, y);
    // Press and release wait in the queue together, and no tick comes between them.
    PushButton(true, x, y);
    PushButton(false, x, y);
    m_Game.Frame();
}

POINT CScriptedPlayer::WindowPoint(int x, int y) const
{
    const SDL_Point at = ToWindow(m_Game.Window(), x, y);
    return POINT{at.x, at.y};
}

void CScriptedPlayer::QueueClick(int x, int y)
{
    // No frame is run here: the click lies in the queue until the caller runs the next one.
    PushMotion(x, y, false);
    PushButton(true, x, y);
    PushButton(false, x, y);
}

void CScriptedPlayer::QueueKey(int sdlKey)
{
    // As with QueueClick, the caller's next frame delivers both halves.
    PushKey(sdlKey, true);
    PushKey(sdlKey, false);
}

void CScriptedPlayer::RightClickInOnePump(int x, int y)
{
    MoveMouse(x, y);
    PushButton(true, x, y, SDL_BUTTON_RIGHT);
    PushButton(false, x, y, SDL_BUTTON_RIGHT);
    m_Game.Frame();
}

void CScriptedPlayer::TypeWord(const std::string& word, DWORD msPerKey)
{
    const auto press = [&](int key) {
        // The time is taken before the press, so the key's own frame counts towards its pace. The
        // unsigned difference also holds if the counter wraps.
        const DWORD pressed = g_nGameTime;
        PressKey(key);
        m_Game.RunUntil([&] { return g_nGameTime - pressed >= msPerKey; }, msPerKey);
    };
    for (char letter : word)
        press(static_cast<unsigned char>(letter));
    press(VK_RETURN);
}

bool CScriptedPlayer::ClickWord(const std::string& word, DWORD msPerClick)
{
    const auto click = [&](int x, int y) {
        // Without a pace each click takes its full three frames. With one, the short click is
        // followed by a wait for the rest of the time.
        if (msPerClick == 0) {
            Click(x, y);
            return;
        }
        const DWORD clicked = g_nGameTime;
        ClickInOnePump(x, y);
        m_Game.RunUntil([&] { return g_nGameTime - clicked >= msPerClick; }, msPerClick);
    };
    // Each letter on a tile of its own, though the clicks before have not
    // taken their tiles yet.
    std::vector<uint32_t> chosen;
    for (char letter : word) {
        const CLetterTile* tile = nullptr;
        // Takes the first fitting tile. For a word with two equal letters, the ids already chosen
        // send the second letter to another tile.
        for (int i = 0; i < g_LetterGrid.GetCount() && !tile; ++i) {
            const CLetterTile* candidate = g_LetterGrid.GetTile(i);
            if (candidate && candidate->m_nLetter == static_cast<uint32_t>(static_cast<unsigned char>(letter)) &&
                !candidate->m_nInWord && !candidate->m_nReserved &&
                std::find(chosen.begin(), chosen.end(), candidate->m_nId) == chosen.end())
                tile = candidate;
        }
        if (!tile)
            return false;
        // A person clicks a tile once it has come to its place.
        const uint32_t id = tile->m_nId;
        if (msPerClick != 0)
            m_Game.RunUntil([id] { return IsTileInPlace(id); }, 1000);
        // The place is asked for after the wait, since the tile may have moved meanwhile.
        int x = 0, y = 0;
        if (!g_LetterGrid.GetTilePosition(id, &x, &y))
            return false;
        chosen.push_back(id);
        click(x, y);
    }
    click(kSubmitX, kSubmitY);
    return true;
}

bool CScriptedPlayer::PlayOneWord(bool byMouse)
{
    // A person plays the letters he sees: a row still dealt in is waited for.
    m_Game.RunUntil([] { return IsRowInPlace(); }, 10000);
    std::vector<std::string> words = FindWords();
    if (words.empty())
        return false;
    // The list is sorted by length, so this is the longest word not yet tried.
    const std::string& word = words.front();
    // Noted before it is played, so a word counts as tried whether or not the game takes it.
    m_Tried.push_back(word);
    if (g_WordArea.GetLetterCount() > 0)
        PressKey(VK_HOME);
    if (!byMouse || !ClickWord(word))
        TypeWord(word);
    // Counts the words entered, not those the game accepted.
    ++m_nWordsPlayed;
    return true;
}

bool CScriptedPlayer::CloseTipsIfUp()
{
    auto tipsUp = [] { return CHeadlessGame::CurrentStateId() == STATE_GAMEPLAY; };
    // Without a tip up the answer is false, so PlayUntil goes on with its turn. True means that a
    // tip was closed.
    if (!tipsUp())
        return false;
    // A key while the box still opens is not taken: a person reads first.
    for (int tries = 0; tries < 3 && tipsUp(); ++tries) {
        m_Game.RunFor(600);
        PressKey(VK_RETURN);
        // If the box is still there after this, the next try presses again, three times at most.
        m_Game.RunUntil([&] { return !tipsUp(); }, 1000);
    }
    return !tipsUp();
}

bool CScriptedPlayer::PlayUntil(const std::function<bool()>& condition, DWORD maxMs, bool byMouse)
{
    std::string row;
    const DWORD start = g_nGameTime;
    while (g_nGameTime - start <= maxMs) {
        if (condition())
            return true;
        // The game's clock stands while a tip is up.
        if (CloseTipsIfUp())
            continue;
        // A new row (a new level) makes every word worth trying again.
        std::string letters = FreeLetters();
        // Sorted, so that the same letters in another order do not pass for a new row.
        std::sort(letters.begin(), letters.end());
        // Letters lying in the word are not free and would look like a changed row, so the
        // comparison waits for an empty word area.
        if (letters != row && g_WordArea.GetLetterCount() == 0) {
            row = letters;
            m_Tried.clear();
        }
        // Playing a word runs frames itself. When there is none to play, the plain frame below
        // keeps the game time moving towards the limit.
        if (g_nPlayStep == PLAYSTEP_PLAYING && IsRowInPlace() && PlayOneWord(byMouse))
            continue;
        m_Game.Frame();
    }
    // The last word or frame may have met the condition just as the time ran out.
    return condition();
}
