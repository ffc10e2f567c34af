// SDL's events as window messages: keys as virtual-key codes with their
// lParam flags, text as ANSI characters tied to the key that typed it (a
// character the code page lacks as its code point), mouse
// moves and buttons in client coordinates, focus as WM_ACTIVATEAPP, expose
// as a pending WM_PAINT and the close button as WM_CLOSE. Also the key
// state that GetKeyState and GetAsyncKeyState report.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/Clock.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/DisplayWatch.h"
#include "platform/win32/Input.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/WindowRecord.h"
#include "platform/win32/ProcessLifetime.h"

namespace {
// Holds two key tables because events run ahead of messages: asyncDown changes when an SDL event
// is translated, messageDown when its message is taken from the queue, so GetKeyState agrees with
// the message being handled. The lastKeyDown fields tie a text event to the key-down translated
// before it.
struct CInputState {
    std::array<bool, 256> asyncDown{};    // as the events arrive
    std::array<bool, 256> messageDown{};  // as the messages are taken
    // TranslateText adds an entry and TakeKeyText removes it.
    std::map<DWORD, std::u32string> keyText; // serial of a key-down -> its WM_CHAR codes
    // Starts at 1 because serial 0 stands for no key-down.
    DWORD nextSerial = 1;
    DWORD lastKeyDownSerial = 0;
    bool lastKeyDownHasText = false;
    HWND lastKeyDownWindow = nullptr;
    POINT mouse{0, 0};   // client coordinates of the last mouse event
    // Null until the first mouse event; the position is then passed on without conversion to
    // screen coordinates.
    HWND mouseWindow = nullptr;
};

// Guards the whole input state: PumpSdlEvents and the key-state calls may
// come from the main thread while a worker asks GetAsyncKeyState.
std::recursive_mutex g_Lock;

// The translating helpers below take no lock themselves; they rely on PumpSdlEvents holding g_Lock
// while it calls them.
CInputState& State()
{
    return ProcessLifetime<CInputState>();
}

// Works from the character the layout gives the key, not from its place on the keyboard. Letters,
// digits and F-keys are contiguous in both code sets, so an offset is enough: SDLK_c gives 'A' +
// 2, which is 'C'. Returns 0 for a key without a code, and TranslateKey then drops the event.
int KeyFromSdlKeycode(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PRINTSCREEN: return VK_SNAPSHOT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_SCROLLLOCK: return VK_SCROLL;
    // Both sides share the generic code, as in Windows key messages; SideKey supplies the separate
    // one.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    // Shares its code with the main Enter key; the extended flag from IsExtendedKey tells them
    // apart.
    case SDLK_KP_ENTER: return VK_RETURN;
    default:
        // SDL numbers keypad 1 to 9 in a row with 0 after them, so 0 has its own case above.
        // SDLK_KP_5 gives VK_NUMPAD0 + 1 + 4.
        if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
            return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
        return 0;
    }
}

// The left/right code of a modifier key, kept beside the generic one.
int SideKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    default: return 0;
    }
}

// Picks the keys whose messages carry the extended flag, which separates, for instance, right Ctrl
// from left Ctrl where the virtual-key code is the same.
bool IsExtendedKey(SDL_Keycode key)
{
    switch (key) {
    case SDLK_RCTRL: case SDLK_RALT: case SDLK_INSERT: case SDLK_DELETE: case SDLK_HOME: case SDLK_END:
    case SDLK_PAGEUP: case SDLK_PAGEDOWN: case SDLK_LEFT: case SDLK_RIGHT: case SDLK_UP: case SDLK_DOWN:
    case SDLK_KP_ENTER: case SDLK_KP_DIVIDE: case SDLK_NUMLOCKCLEAR: case SDLK_PRINTSCREEN:
        return true;
    default:
        return false;
    }
}

// Reads the table as the events left it. TranslateMouse updates its button first, so a press
// includes its own button in the flags and a release does not.
WPARAM MouseKeyFlags(const std::array<bool, 256>& down)
{
    WPARAM flags = 0;
    if (down[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (down[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (down[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (down[VK_SHIFT]) flags |= MK_SHIFT;
    if (down[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

// Returns 0 for further buttons, such as the side ones, whose events TranslateMouse then drops.
int ButtonKey(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return VK_LBUTTON;
    case SDL_BUTTON_RIGHT: return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE: return VK_MBUTTON;
    default: return 0;
    }
}

// Stamps the message with the last known mouse position in screen coordinates. Mouse events must
// therefore store their position in the state before they call this, or pt would lag one event
// behind.
MSG InputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg = MakeMessage(hwnd, message, wParam, lParam);
    POINT screen = State().mouse;
    if (State().mouseWindow)
        ClientToScreen(State().mouseWindow, &screen);
    msg.pt = screen;
    return msg;
}

// Packs x into the low word and y into the high word. The cast keeps a negative coordinate as its
// 16-bit two's complement: (-1, 5) gives 0x0005FFFF, so a reader must take the halves as signed.
LPARAM MouseLParam(int x, int y) { return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Updates the key table first, then derives the message kind and flags from it. A key-down also
// gets a serial, by which its typed text is found later through TakeKeyText.
void TranslateKey(const SDL_KeyboardEvent& key, HWND hwnd, std::vector<MSG>* out)
{
    CInputState& s = State();
    int vk = KeyFromSdlKeycode(key.keysym.sym);
    if (!vk)
        return;
    bool down = key.type == SDL_KEYDOWN;
    // Must be read before the next line overwrites it: a key-down for a key already down is an
    // auto-repeat.
    bool wasDown = s.asyncDown[vk];
    s.asyncDown[vk] = down;
    if (int side = SideKey(key.keysym.sym))
        s.asyncDown[side] = down;
    // Read after the update, so pressing Alt already counts as Alt held, while at its release alt
    // is false; hence the separate release test for VK_MENU below.
    bool alt = s.asyncDown[VK_MENU];
    bool ctrl = s.asyncDown[VK_CONTROL];
    // Alt (without Ctrl) and F10 make system keys, as does Alt's own release.
    bool system = (alt && !ctrl) || vk == VK_F10 || (!down && vk == VK_MENU && !ctrl);
    // The low word is the repeat count: one message stands for one SDL event.
    LPARAM lParam = 1;
    if (IsExtendedKey(key.keysym.sym))
        lParam |= KF_EXTENDED_BIT;
    if (alt)
        lParam |= KF_ALTDOWN_BIT;
    // The previous-state flag: clear on a first press, set on an auto-repeat and on a release.
    if (!down || wasDown)
        lParam |= KF_REPEAT_BIT;
    if (!down)
        lParam |= KF_UP_BIT;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    MSG msg = InputMessage(hwnd, message, static_cast<WPARAM>(vk), lParam);
    if (down) {
        msg.lPrivate = s.nextSerial++;
        s.lastKeyDownSerial = msg.lPrivate;
        // Reopens the slot, so that the next text event for this window can attach to this key.
        s.lastKeyDownHasText = false;
        s.lastKeyDownWindow = hwnd;
    }
    out->push_back(msg);
}

// Text normally follows its key-down as a separate SDL event. It is stored under that key's serial
// when one is waiting, so that the characters come when the key message is translated; otherwise
// they go out as WM_CHAR at once.
void TranslateText(const SDL_TextInputEvent& text, HWND hwnd, std::vector<MSG>* out)
{
    CInputState& s = State();
    std::u32string codes;
    for (char32_t cp : DecodeUtf8Loosely(text.text)) {
        // A negative result means the code page lacks the character: U+00E9 becomes the byte 0xE9,
        // while U+0416 stays 0x416.
        const int ansi = CodePointToAnsi(cp);
        codes.push_back(ansi >= 0 ? static_cast<char32_t>(ansi) : cp);
    }
    if (codes.empty())
        return;
    // A key takes one text event, and only in the window where it was pressed. A second text event
    // after the same key finds lastKeyDownHasText set and is sent directly.
    bool keyWaiting = s.lastKeyDownSerial && !s.lastKeyDownHasText && s.lastKeyDownWindow == hwnd &&
                      s.keyText.find(s.lastKeyDownSerial) == s.keyText.end();
    if (keyWaiting) {
        // TranslateMessage of that key posts these characters.
        s.keyText[s.lastKeyDownSerial] = codes;
        s.lastKeyDownHasText = true;
        return;
    }
    for (char32_t c : codes)
        out->push_back(InputMessage(hwnd, WM_CHAR, c, 1));
}

void TranslateMouse(const SDL_Event& event, HWND hwnd, UINT classStyle, std::vector<MSG>* out)
{
    CInputState& s = State();
    if (event.type == SDL_MOUSEMOTION) {
        // Stored before InputMessage runs, which reads the position for the message's pt.
        s.mouse = POINT{event.motion.x, event.motion.y};
        s.mouseWindow = hwnd;
        out->push_back(InputMessage(hwnd, WM_MOUSEMOVE, MouseKeyFlags(s.asyncDown), MouseLParam(event.motion.x, event.motion.y)));
        return;
    }
    const SDL_MouseButtonEvent& b = event.button;
    int vk = ButtonKey(b.button);
    if (!vk)
        return;
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    s.asyncDown[vk] = down;
    s.mouse = POINT{b.x, b.y};
    s.mouseWindow = hwnd;
    UINT message = 0;
    // A double click replaces the plain press, and only for window classes that ask for it with
    // CS_DBLCLKS; others get another button-down.
    bool doubleClick = down && b.clicks >= 2 && (classStyle & CS_DBLCLKS);
    switch (vk) {
    case VK_LBUTTON: message = down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP; break;
    case VK_RBUTTON: message = down ? (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP; break;
    // The middle button has no double-click form here, so a quick second press arrives as a plain
    // WM_MBUTTONDOWN.
    default: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    }
    out->push_back(InputMessage(hwnd, message, MouseKeyFlags(s.asyncDown), MouseLParam(b.x, b.y)));
}

// The callback cannot stop the walk, so it keeps the first handle and ignores the rest. Null when
// there are no windows.
HWND FirstWindow()
{
    HWND first = nullptr;
    ForEachWindow([](CWindowRecord& r, void* c) { if (!*static_cast<HWND*>(c)) *static_cast<HWND*>(c) = r.hwnd; }, &first);
    return first;
}

void CountRepaint(HWND hwnd)
{
    if (CWindowRecord* record = FindWindowRecord(hwnd))
        ++record->repaints;
}

// Close, move and size become messages in out; expose, focus and minimise changes act on the
// window or application state directly and add nothing to out.
void TranslateWindowEvent(const SDL_WindowEvent& w, HWND hwnd, std::vector<MSG>* out)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
        out->push_back(InputMessage(hwnd, WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        CountRepaint(hwnd);
        // The null rectangle marks the whole client area for painting, and FALSE asks for no
        // background erase.
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetApplicationActive(true, false);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetApplicationActive(false, false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        // The desktop minimised or brought back the window itself.
        if (CWindowRecord* record = FindWindowRecord(hwnd))
            record->minimized = w.event == SDL_WINDOWEVENT_MINIMIZED;
        break;
    case SDL_WINDOWEVENT_MOVED:
        out->push_back(InputMessage(hwnd, WM_MOVE, 0, MouseLParam(w.data1, w.data2)));
        break;
    // SDL sends this event for a size change made by the program as well as for one made by the
    // user or the desktop.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        CountRepaint(hwnd);
        out->push_back(InputMessage(hwnd, WM_SIZE, SIZE_RESTORED, MouseLParam(w.data1, w.data2)));
        break;
    default:
        break;
    }
}
}  // namespace


namespace {
}  // namespace

// The windows let go of their SDL windows, so that no later call waits on
// the dead display for an answer (SDL refuses calls on a null window), and
// the program is asked to close as the desktop would ask it.
void CloseOnLostDisplay()
{
    // Keeps the close request to one, however often the loss is noticed.
    static bool s_bClosing = false;
    if (s_bClosing)
        return;
    s_bClosing = true;
    HWND first = FirstWindow();
    // Only the SDL pointer is dropped; the records and their handles stay, so the WM_CLOSE below
    // still has a window to go to.
    ForEachWindow([](CWindowRecord& record, void*) { record.sdl = nullptr; }, nullptr);
    if (first)
        QueueInputMessage(InputMessage(first, WM_CLOSE, 0, 0));
}

// Drains SDL's queue, turning events into messages and queueing them in order of arrival. Both the
// state changes and the queueing happen under g_Lock, so a worker asking for a key state sees no
// half-translated event.
void PumpSdlEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !CheckDisplay())
        return;
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    SDL_Event event;
    std::vector<MSG> out;
    while (PollDisplayEvent(&event)) {
        // The vector is reused between events, so the previous event's messages must go first or
        // they would be queued twice.
        out.clear();
        if (event.type == SDL_QUIT) {
            // The desktop or a signal asks the program to end: close the
            // first window, as its close button would.
            if (HWND first = FirstWindow())
                out.push_back(InputMessage(first, WM_CLOSE, 0, 0));
        } else {
            // SDL keeps the window id in a different structure for each kind of event, so it is
            // fetched by type before the window can be looked up.
            Uint32 windowId = 0;
            switch (event.type) {
            case SDL_KEYDOWN: case SDL_KEYUP: windowId = event.key.windowID; break;
            case SDL_TEXTINPUT: windowId = event.text.windowID; break;
            case SDL_MOUSEMOTION: windowId = event.motion.windowID; break;
            case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: windowId = event.button.windowID; break;
            case SDL_WINDOWEVENT: windowId = event.window.windowID; break;
            // Leaves the switch and goes on with the next event; other kinds have no message here.
            default: continue;
            }
            // An event can name a window without a record, for example one closed while the event
            // was waiting; it is dropped.
            HWND hwnd = FindWindowBySdlId(windowId);
            CWindowRecord* record = FindWindowRecord(hwnd);
            if (!record)
                continue;
            switch (event.type) {
            case SDL_KEYDOWN: case SDL_KEYUP: TranslateKey(event.key, hwnd, &out); break;
            case SDL_TEXTINPUT: TranslateText(event.text, hwnd, &out); break;
            case SDL_WINDOWEVENT: TranslateWindowEvent(event.window, hwnd, &out); break;
            default: TranslateMouse(event, hwnd, record->classStyle, &out); break;
            }
        }
        for (const MSG& msg : out)
            QueueInputMessage(msg);
    }
    // The poll returns false both for an empty queue and for a lost display, so the reason is
    // checked after the loop.
    if (IsDisplayLost())
        CloseOnLostDisplay();
}

// Moves messageDown on to the given message. It has to run as messages are taken, in their order,
// for GetKeyState to match what the program is handling.
void NoteRetrievedInput(const MSG& msg)
{
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    CInputState& s = State();
    switch (msg.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
        // The mask keeps the index inside the 256 entries whatever wParam holds.
        s.messageDown[msg.wParam & 0xFF] = true;
        break;
    case WM_KEYUP: case WM_SYSKEYUP:
        s.messageDown[msg.wParam & 0xFF] = false;
        break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: s.messageDown[VK_LBUTTON] = true; break;
    case WM_LBUTTONUP: s.messageDown[VK_LBUTTON] = false; break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: s.messageDown[VK_RBUTTON] = true; break;
    case WM_RBUTTONUP: s.messageDown[VK_RBUTTON] = false; break;
    default: break;
    }
}

// Hands over the characters stored for one key-down and forgets them, so a second call with the
// same serial returns false. On false, text is left as it was.
bool TakeKeyText(DWORD serial, std::u32string* text)
{
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    auto it = State().keyText.find(serial);
    if (!serial || it == State().keyText.end())
        return false;
    *text = it->second;
    State().keyText.erase(it);
    return true;
}

// A key that is down gives 0x8000, negative as a short, so callers can test the sign or the bit.
// Codes outside 0 to 255 read as up.
short GetKeyState(int virtualKey)
{
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return State().messageDown[virtualKey] ? static_cast<short>(0x8000) : 0;
}

// Reports the events translated so far, which may be ahead of the messages the program has taken.
// It does not pump events itself, so a loop that only asks this sees no change.
short GetAsyncKeyState(int virtualKey)
{
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    return State().asyncDown[virtualKey] ? static_cast<short>(0x8000) : 0;
}

// Converts the stored client position at the time of the call, so if the window has moved since
// the last mouse event the result moves with it.
BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    *point = State().mouse;
    if (State().mouseWindow)
        ClientToScreen(State().mouseWindow, point);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect)
{
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    // Confinement applies to the window that had the last mouse event; when that has no SDL window
    // the call does nothing and still reports success.
    HWND hwnd = State().mouseWindow;
    SDL_Window* window = GetSdlWindow(hwnd);
    if (!window)
        return TRUE;
    if (!rect) {
        SDL_SetWindowMouseRect(window, nullptr);
        return TRUE;
    }
    // The rectangle is in screen coordinates; SDL confines within the window.
    POINT topLeft{rect->left, rect->top};
    ScreenToClient(hwnd, &topLeft);
    // With the client origin at screen (100, 50), the rectangle (110, 60)-(410, 260) becomes x 10,
    // y 10, width 300, height 200. An empty or inverted rectangle still gives one pixel each way.
    SDL_Rect area{topLeft.x, topLeft.y, std::max(1, rect->right - rect->left), std::max(1, rect->bottom - rect->top)};
    SDL_SetWindowMouseRect(window, &area);
    return TRUE;
}

void ResetInputForTests()
{
    std::lock_guard<std::recursive_mutex> guard(g_Lock);
    // Also drops text not yet taken and restarts the serials at 1.
    State() = CInputState{};
}
