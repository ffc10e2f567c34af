// Keeps a desktop dialog (a program of its own, such as the file chooser)
// from opening behind the full-screen game while it is up.
#pragma once

// In full screen the game's window is minimised for the scope's life; at
// its end the window comes back to the front and the screen is redrawn
// (CMD_REPAINT). Made only once such a dialog is really starting.
// In a window the desktop stacks the dialog itself: nothing changes.
class CDesktopDialogScope {
public:
    CDesktopDialogScope();
    ~CDesktopDialogScope();
    CDesktopDialogScope(const CDesktopDialogScope&) = delete;
    CDesktopDialogScope& operator=(const CDesktopDialogScope&) = delete;

private:
    bool m_bSteppedAside = false;
};
