// Modal template dialogs: one window per dialog, drawn into an SDL surface
// with the built-in font, and the control behaviour of auto radio buttons,
// auto check boxes and push buttons.
#include "platform/win32/Dialog.h"

#include <SDL.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/MessageBox.h"
#include "platform/win32/SdlBridge.h"
#include "platform/win32/Window.h"

namespace {
#include "platform/win32/DialogFont.inc"
#include "platform/win32/ProcessLifetime.h"

constexpr const char* kDialogClass = "PlatformDialogWindow";
constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU;
// Side in pixels of the check box square; the radio circle uses it too, so both kinds of label
// start at the same offset.
constexpr int kBoxSize = 13;

// Dialog units of the 8-point dialog font: 4 across per average character
// (6 pixels), 8 down per line (13 pixels).
int UnitsToX(int units) { return units * 6 / 4; }
// The division cuts fractions off: 14 units are 182 / 8, so 22 pixels.
int UnitsToY(int units) { return units * 13 / 8; }

struct Colour {
    Uint8 r, g, b;
};
constexpr Colour kFace{212, 208, 200};
constexpr Colour kText{0, 0, 0};
constexpr Colour kLight{255, 255, 255};
constexpr Colour kShadow{128, 128, 128};
constexpr Colour kDark{64, 64, 64};

// Orders the template map without regard to case, so two spellings that differ only in case are
// one key and the later registration replaces the earlier.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, DialogTemplate, CaseLess>& Templates()
{
    return ProcessLifetime<std::map<std::string, DialogTemplate, CaseLess>>();
}

std::function<void(HWND)>& ShownHook()
{
    static std::function<void(HWND)> hook;
    return hook;
}

// A drawing surface of 32-bit pixels with the few primitives the controls need.
class CCanvas {
public:
    explicit CCanvas(SDL_Surface* surface) : m_pSurface(surface) {}

    // SDL clips the rectangle to the surface, so callers may pass coordinates that lie partly
    // outside.
    void Fill(int x, int y, int w, int h, Colour c)
    {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(m_pSurface, &r, SDL_MapRGB(m_pSurface->format, c.r, c.g, c.b));
    }
    void HLine(int x, int y, int w, Colour c) { Fill(x, y, w, 1, c); }
    void VLine(int x, int y, int h, Colour c) { Fill(x, y, 1, h, c); }
    // A raised (or, pressed, sunken) three-dimensional edge.
    void Edge(int x, int y, int w, int h, bool sunken)
    {
        Colour topLeft = sunken ? kDark : kLight;
        Colour bottomRight = sunken ? kLight : kDark;
        HLine(x, y, w, topLeft);
        VLine(x, y, h, topLeft);
        HLine(x, y + h - 1, w, bottomRight);
        VLine(x + w - 1, y, h, bottomRight);
    }
    // Mixes a colour into one pixel, with coverage from 0 (leaves the pixel) to 255 (replaces it).
    // It writes to pixel memory directly, past SDL's clipping, so it must check the bounds itself.
    // Black at coverage 128 over 212 gives 212 * 127 / 255 = 105.
    void Blend(int x, int y, Colour c, int coverage)
    {
        if (x < 0 || y < 0 || x >= m_pSurface->w || y >= m_pSurface->h || coverage <= 0)
            return;
        // The pitch counts bytes, so the row is found with a byte pointer before x steps in whole
        // 32-bit pixels. This holds only for surfaces with four bytes per pixel.
        Uint32* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(m_pSurface->pixels) + y * m_pSurface->pitch) + x;
        Uint8 r, g, b;
        SDL_GetRGB(*pixel, m_pSurface->format, &r, &g, &b);
        auto mix = [coverage](Uint8 under, Uint8 over) { return static_cast<Uint8>((under * (255 - coverage) + over * coverage) / 255); };
        *pixel = SDL_MapRGB(m_pSurface->format, mix(r, c.r), mix(g, c.g), mix(b, c.b));
    }
    // Text with '&' marking the underlined mnemonic; returns the width.
    int Text(int x, int y, const char* text, Colour c, bool draw = true)
    {
        // With draw off nothing is touched and only the width is summed, which lets callers centre
        // a label or clear room for it first. A mnemonic mark adds no width.
        int pen = x;
        bool underlineNext = false;
        for (const char* p = text; *p; ++p) {
            if (*p == '&' && p[1] != '&' && !underlineNext) {
                underlineNext = true;
                continue;
            }
            unsigned char ch = static_cast<unsigned char>(*p);
            // The font table starts at the space and ends at '~'; other bytes, accented letters
            // included, show as '?'.
            const DialogGlyph& glyph = kDialogGlyphs[(ch >= 32 && ch <= 126) ? ch - 32 : '?' - 32];
            if (draw) {
                for (int row = 0; row < kGlyphHeight; ++row)
                    for (int col = 0; col < glyph.advance; ++col)
                        Blend(pen + col, y + row, c, glyph.coverage[row * glyph.advance + col]);
                if (underlineNext)
                    HLine(pen, y + kGlyphBaseline + 1, glyph.advance, c);
            }
            underlineNext = false;
            pen += glyph.advance;
        }
        return pen - x;
    }

private:
    SDL_Surface* m_pSurface;
};

// The state of one running dialog: its template, check marks, pressed button and result. It lives
// on the stack of DialogBoxParamA, and the window procedure and the public functions reach it
// through the Dialogs map.
class CDialog {
public:
    // Check marks are kept one per control, in template order and all off at first, so a control's
    // index serves for both arrays.
    CDialog(const DialogTemplate& t, DLGPROC proc) : m_Template(t), m_pProc(proc), m_Checked(t.count, false) {}

    const DialogTemplate& Template() const { return m_Template; }
    DLGPROC Proc() const { return m_pProc; }

    SDL_Rect ControlRect(size_t i) const
    {
        const DialogControl& c = m_Template.controls[i];
        return SDL_Rect{UnitsToX(c.x), UnitsToY(c.y), UnitsToX(c.cx), UnitsToY(c.cy)};
    }
    // Negative ids never match, so a group box with id -1 cannot be looked up. If an id occurs
    // twice, the first control wins.
    int IndexOf(int id) const
    {
        for (size_t i = 0; i < m_Template.count; ++i)
            if (m_Template.controls[i].id == id && id >= 0)
                return static_cast<int>(i);
        return -1;
    }
    int HitTest(int x, int y) const
    {
        for (size_t i = 0; i < m_Template.count; ++i) {
            // A group box encloses the controls it frames, so counting it would let it swallow
            // clicks meant for them.
            if (m_Template.controls[i].kind == DLGC_GROUPBOX)
                continue;
            SDL_Rect r = ControlRect(i);
            SDL_Point p{x, y};
            if (SDL_PointInRect(&p, &r))
                return static_cast<int>(i);
        }
        return -1;
    }
    // A negative index reads as unchecked, so the result of a failed IndexOf can be passed
    // straight in.
    bool Checked(int index) const { return index >= 0 && m_Checked[static_cast<size_t>(index)]; }
    void SetChecked(int index, bool on)
    {
        if (index >= 0)
            m_Checked[static_cast<size_t>(index)] = on;
    }

    // An auto radio button checks itself and clears the others of its group.
    void CheckRadio(int index)
    {
        // Walks back to the control that starts the group, or to the first control if none is
        // marked, then forward until the next start. With starts at 1 and 4, checking 3 clears the
        // radio buttons among 1 to 3 and leaves 4 onward alone.
        size_t first = static_cast<size_t>(index);
        while (first > 0 && !m_Template.controls[first].groupStart)
            --first;
        for (size_t i = first; i < m_Template.count; ++i) {
            if (i > first && m_Template.controls[i].groupStart)
                break;
            if (m_Template.controls[i].kind == DLGC_AUTORADIOBUTTON)
                m_Checked[i] = false;
        }
        m_Checked[static_cast<size_t>(index)] = true;
    }

    // The common end of mouse clicks, Enter and mnemonics. A negative index, meaning no control
    // was found, does nothing, so callers pass lookup results unchecked.
    void Click(HWND hwnd, int index)
    {
        if (index < 0)
            return;
        const DialogControl& c = m_Template.controls[static_cast<size_t>(index)];
        if (c.kind == DLGC_AUTOCHECKBOX)
            SetChecked(index, !Checked(index));
        else if (c.kind == DLGC_AUTORADIOBUTTON)
            CheckRadio(index);
        InvalidateRect(hwnd, nullptr, FALSE);
        // Sent after the check mark has changed, so a procedure that asks IsDlgButtonChecked while
        // handling it gets the new state. The id is in the low word and the notification in the
        // high word.
        if (c.id >= 0)
            SendMessageA(hwnd, WM_COMMAND, MAKELONG(static_cast<WORD>(c.id), BN_CLICKED), 0);
    }

    int DefaultButton() const
    {
        for (size_t i = 0; i < m_Template.count; ++i)
            if (m_Template.controls[i].kind == DLGC_DEFPUSHBUTTON)
                return static_cast<int>(i);
        return -1;
    }

    // Finds the first control whose marked letter equals the key, ignoring case. A '&' at the very
    // end of a text marks nothing.
    int Mnemonic(char key) const
    {
        for (size_t i = 0; i < m_Template.count; ++i) {
            const char* amp = std::strchr(m_Template.controls[i].text ? m_Template.controls[i].text : "", '&');
            if (amp && amp[1] && std::tolower(static_cast<unsigned char>(amp[1])) == std::tolower(static_cast<unsigned char>(key)))
                return static_cast<int>(i);
        }
        return -1;
    }

    // Repaints the whole dialog from the template and the current state, so a change of state
    // needs only an InvalidateRect to become visible.
    void Draw(CCanvas& canvas, int width, int height) const
    {
        canvas.Fill(0, 0, width, height, kFace);
        for (size_t i = 0; i < m_Template.count; ++i) {
            const DialogControl& c = m_Template.controls[i];
            SDL_Rect r = ControlRect(i);
            const char* text = c.text ? c.text : "";
            int textY = r.y + (r.h - kGlyphHeight) / 2;
            switch (c.kind) {
            case DLGC_GROUPBOX: {
                // The frame's top line runs at half the label's height, so that the label sits
                // centred on it.
                int lineY = r.y + kGlyphHeight / 2;
                canvas.Edge(r.x, lineY, r.w, r.h - kGlyphHeight / 2, true);
                // A raised edge one pixel inside the sunken one makes the frame look like an
                // etched groove.
                canvas.Edge(r.x + 1, lineY + 1, r.w - 2, r.h - kGlyphHeight / 2 - 2, false);
                int labelW = canvas.Text(0, 0, text, kText, false);
                // Clears a gap in the frame before the label is drawn, with two pixels to spare on
                // both sides: the gap starts at 6 and the text at 8.
                canvas.Fill(r.x + 6, r.y, labelW + 4, kGlyphHeight, kFace);
                canvas.Text(r.x + 8, r.y, text, kText);
                break;
            }
            case DLGC_AUTOCHECKBOX: {
                int boxY = r.y + (r.h - kBoxSize) / 2;
                canvas.Fill(r.x, boxY, kBoxSize, kBoxSize, kLight);
                canvas.Edge(r.x, boxY, kBoxSize, kBoxSize, true);
                // The tick goes down from (3,5) to (5,7) and up from (6,6) to (9,3) within the
                // box. Each pass of k repeats it one pixel lower, which makes it three pixels
                // thick.
                if (m_Checked[i])
                    for (int k = 0; k < 3; ++k) {  // a tick: down-right, then up-right
                        for (int s = 0; s < 3; ++s)
                            canvas.Fill(r.x + 3 + s, boxY + 5 + s + k, 1, 1, kText);
                        for (int s = 0; s < 4; ++s)
                            canvas.Fill(r.x + 6 + s, boxY + 6 - s + k, 1, 1, kText);
                    }
                canvas.Text(r.x + kBoxSize + 4, textY, text, kText);
                break;
            }
            case DLGC_AUTORADIOBUTTON: {
                int cy = r.y + r.h / 2;
                int cx = r.x + kBoxSize / 2;
                for (int dy = -6; dy <= 6; ++dy)
                    for (int dx = -6; dx <= 6; ++dx) {
                        // The squared distance from the centre picks the part: up to 36 is the
                        // disc of radius 6, from 25 its rim, up to 5 the dot of a checked button.
                        // The rim is dark at the upper left, which makes the circle look sunken.
                        int d2 = dx * dx + dy * dy;
                        if (d2 <= 36)
                            canvas.Fill(cx + dx, cy + dy, 1, 1, d2 >= 25 ? (dy + dx < 0 ? kShadow : kLight) : kLight);
                        if (m_Checked[i] && d2 <= 5)
                            canvas.Fill(cx + dx, cy + dy, 1, 1, kText);
                    }
                canvas.Text(r.x + kBoxSize + 4, textY, text, kText);
                break;
            }
            case DLGC_DEFPUSHBUTTON:
            case DLGC_PUSHBUTTON: {
                // A held button is drawn with a sunken edge and its label moved one pixel right
                // and down.
                bool pressed = static_cast<int>(i) == m_nPressed;
                canvas.Fill(r.x, r.y, r.w, r.h, kFace);
                if (c.kind == DLGC_DEFPUSHBUTTON) {
                    canvas.Edge(r.x, r.y, r.w, r.h, false);
                    canvas.HLine(r.x, r.y, r.w, kText);
                    canvas.VLine(r.x, r.y, r.h, kText);
                    canvas.HLine(r.x, r.y + r.h - 1, r.w, kText);
                    canvas.VLine(r.x + r.w - 1, r.y, r.h, kText);
                    // The default button has a black outer frame, so its three-dimensional edge
                    // moves in by one pixel.
                    canvas.Edge(r.x + 1, r.y + 1, r.w - 2, r.h - 2, pressed);
                } else {
                    canvas.Edge(r.x, r.y, r.w, r.h, pressed);
                }
                int w = canvas.Text(0, 0, text, kText, false);
                int shift = pressed ? 1 : 0;
                canvas.Text(r.x + (r.w - w) / 2 + shift, textY + shift, text, kText);
                break;
            }
            }
        }
    }

    // The control on which the mouse button went down, or -1; it is set on the press and cleared
    // on the release.
    int m_nPressed = -1;
    // Set by EndDialog; the loop in DialogBoxParamA tests it after each message.
    bool m_bEnded = false;
    INT_PTR m_nResult = 0;

private:
    DialogTemplate m_Template;
    DLGPROC m_pProc;
    std::vector<bool> m_Checked;
};

// The running dialogs by window. The map does not own them: an entry points at a local of
// DialogBoxParamA, which removes it before returning.
std::map<HWND, CDialog*>& Dialogs()
{
    return ProcessLifetime<std::map<HWND, CDialog*>>();
}

CDialog* FindDialog(HWND hwnd)
{
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : it->second;
}

void Paint(HWND hwnd, const CDialog& dialog)
{
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    SDL_Window* window = GetSdlWindow(hwnd);
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (target) {
        // Drawn off screen in a fixed 32-bit format because Blend needs four-byte pixels, whatever
        // format the window surface has. The blit converts, and the window gets the finished
        // picture in one step.
        SDL_Surface* canvasSurface = SDL_CreateRGBSurfaceWithFormat(0, target->w, target->h, 32, SDL_PIXELFORMAT_XRGB8888);
        if (canvasSurface) {
            CCanvas canvas(canvasSurface);
            dialog.Draw(canvas, target->w, target->h);
            SDL_BlitSurface(canvasSurface, nullptr, target, nullptr);
            SDL_FreeSurface(canvasSurface);
            SDL_UpdateWindowSurface(window);
        }
    }
    // Reached even when there was no surface to draw on, so that each BeginPaint has its EndPaint.
    EndPaint(hwnd, &ps);
}

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive while the window is being created, or destroyed after the loop, find no
    // entry and get the default handling.
    CDialog* dialog = FindDialog(hwnd);
    if (!dialog)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    // The dialog's procedure sees a message first, and a nonzero answer ends its handling here.
    // Painting is kept from it, as the controls are drawn only by Paint.
    if (message != WM_PAINT && dialog->Proc() && dialog->Proc()(hwnd, message, wParam, lParam))
        return 0;
    // The halves are taken as signed, so 0xFFFF is -1: a release just left of the window then
    // misses the controls instead of landing at 65535.
    int x = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
    int y = static_cast<short>(HIWORD(static_cast<uintptr_t>(lParam)));
    switch (message) {
    case WM_PAINT:
        Paint(hwnd, *dialog);
        return 0;
    case WM_LBUTTONDOWN:
        dialog->m_nPressed = dialog->HitTest(x, y);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        // A click counts only if the release is over the control that was pressed, so dragging off
        // a button before letting go cancels it. The mark is cleared before Click, so a repaint
        // during the command shows the button up.
        int pressed = dialog->m_nPressed;
        dialog->m_nPressed = -1;
        InvalidateRect(hwnd, nullptr, FALSE);
        if (pressed >= 0 && dialog->HitTest(x, y) == pressed)
            dialog->Click(hwnd, pressed);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_RETURN))
            dialog->Click(hwnd, dialog->DefaultButton());
        else if (wParam == static_cast<WPARAM>(VK_ESCAPE))
            SendMessageA(hwnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        // A character of no code page byte is no mnemonic.
        if (wParam <= 0xFF)
            dialog->Click(hwnd, dialog->Mnemonic(static_cast<char>(wParam)));
        return 0;
    case WM_CLOSE:
        // The close box cancels, as the Cancel button would.
        SendMessageA(hwnd, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Registers the window class on first use. A failure is not remembered, so the next dialog tries
// again.
bool EnsureDialogClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &DialogWindowProc;
        wc.lpszClassName = kDialogClass;
        registered = RegisterClassA(&wc) != FALSE;
    }
    return registered;
}
}  // namespace

// Only the structure is copied: the caption, the control array and its texts stay the caller's and
// must outlive the use of the template. A null name is ignored.
void RegisterDialogTemplate(const char* name, const DialogTemplate& dialogTemplate)
{
    if (name)
        Templates()[name] = dialogTemplate;
}

// An empty function removes the hook.
void SetDialogShownHookForTests(std::function<void(HWND dialog)> hook) { ShownHook() = std::move(hook); }

INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC procedure, LPARAM initParam)
{
    auto found = templateName ? Templates().find(templateName) : Templates().end();
    if (found == Templates().end() || !EnsureDialogClass())
        return -1;
    const DialogTemplate& t = found->second;
    // The template gives the client size, so the frame, and in the height the caption, are added
    // to get the outer size that is then centred on the screen.
    int width = UnitsToX(t.cx) + 2 * GetSystemMetrics(SM_CXFIXEDFRAME);
    int height = UnitsToY(t.cy) + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
    CDialog dialog(t, procedure);
    HWND hwnd = CreateWindowExA(0, kDialogClass, t.caption, kDialogStyle, x, y, width, height, owner, nullptr, instance, nullptr);
    if (!hwnd)
        return -1;
    // The entry must exist before WM_INITDIALOG, because CheckDlgButton and EndDialog look the
    // dialog up here and would fail from inside the procedure.
    Dialogs()[hwnd] = &dialog;
    if (procedure)
        procedure(hwnd, WM_INITDIALOG, 0, initParam);
    // A procedure may end the dialog while initialising; the window is then never shown and the
    // loop below does not run.
    if (!dialog.m_bEnded) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        if (ShownHook())
            ShownHook()(hwnd);
    }
    MSG msg;
    while (!dialog.m_bEnded) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The program is asked to end: the dialog counts as cancelled and
            // the request stays for the caller's loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            dialog.m_nResult = IDCANCEL;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Removed before the window is destroyed, so that messages sent during destruction no longer
    // reach the procedure or a dialog that is about to go out of scope.
    Dialogs().erase(hwnd);
    DestroyWindow(hwnd);
    return dialog.m_nResult;
}

// Only records the result and the end. The window stays until the current message is done and
// DialogBoxParamA leaves its loop, so the procedure can still use it after this call.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    CDialog* d = FindDialog(dialog);
    if (!d)
        return FALSE;
    d->m_bEnded = true;
    d->m_nResult = result;
    return TRUE;
}

// Sets just the named control and sends no WM_COMMAND. The other radio buttons of its group keep
// their marks, unlike after a click.
BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    CDialog* d = FindDialog(dialog);
    int index = d ? d->IndexOf(id) : -1;
    if (index < 0)
        return FALSE;
    d->SetChecked(index, check == BST_CHECKED);
    InvalidateRect(dialog, nullptr, FALSE);
    return TRUE;
}

// An unknown window or id answers unchecked, the same as a control that is off.
UINT IsDlgButtonChecked(HWND dialog, int id)
{
    CDialog* d = FindDialog(dialog);
    return d && d->Checked(d->IndexOf(id)) ? BST_CHECKED : BST_UNCHECKED;
}

BOOL GetDlgItemRect(HWND dialog, int id, RECT* rect)
{
    CDialog* d = FindDialog(dialog);
    int index = d ? d->IndexOf(id) : -1;
    if (index < 0 || !rect)
        return FALSE;
    // Right and bottom lie one pixel past the control. At x 7 and width 50 units, left is 10 and
    // right is 10 + 75 = 85.
    SDL_Rect r = d->ControlRect(static_cast<size_t>(index));
    *rect = RECT{r.x, r.y, r.x + r.w, r.y + r.h};
    return TRUE;
}
