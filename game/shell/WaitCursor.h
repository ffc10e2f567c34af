// The wait cursor for the length of a scope; the arrow again when it ends,
// whichever way it ends.
#pragma once
#include "platform/win32/Window.h"

class CWaitCursor {
public:
    CWaitCursor() { SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }
    ~CWaitCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
