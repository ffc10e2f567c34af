// Modal dialogs from templates that the program registers in code: a
// caption, a size in dialog units and a list of controls (radio buttons,
// check boxes, push buttons, group boxes). The dialog is a small window of
// its own, drawn with a built-in font; clicks, Enter, Escape and the mnemonic
// keys work the controls, and its procedure gets WM_INITDIALOG and
// WM_COMMAND as the game expects. Main thread only.
#pragma once
#include <cstddef>
#include <functional>

#include "platform/win32/Messages.h"

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

enum EDialogControlKind {
    DLGC_AUTORADIOBUTTON,
    DLGC_AUTOCHECKBOX,
    DLGC_DEFPUSHBUTTON,
    DLGC_PUSHBUTTON,
    DLGC_GROUPBOX,
};

struct DialogControl {
    int id;                 // -1: none (group boxes)
    EDialogControlKind kind;
    const char* text;       // '&' marks the mnemonic letter
    short x, y, cx, cy;     // dialog units
    bool groupStart;        // first radio button of its group
};

struct DialogTemplate {
    const char* caption;
    short cx, cy;           // dialog units
    const DialogControl* controls;
    size_t count;
};

constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// Registers (or replaces) a template under a name; names compare without case.
void RegisterDialogTemplate(const char* name, const DialogTemplate& dialogTemplate);
// Runs the dialog until its procedure calls EndDialog; returns that result,
// or -1 when the template is unknown or no window can be made.
INT_PTR DialogBoxParamA(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC procedure, LPARAM initParam);
BOOL EndDialog(HWND dialog, INT_PTR result);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// The control's rectangle in the dialog's client pixels.
BOOL GetDlgItemRect(HWND dialog, int id, RECT* rect);

// Called once the dialog is initialised and shown (tests inject input here).
void SetDialogShownHookForTests(std::function<void(HWND dialog)> hook);
