// Hands the X keyboard focus to a program's windows, found by the process id
// that SDL stores on each (_NET_WM_PID). Stands in for the window manager
// that a bare test X server lacks.
#pragma once
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/types.h>

#include <cstdlib>

class CX11Focus {
public:
    CX11Focus() : m_pDisplay(XOpenDisplay(nullptr))
    {
        if (m_pDisplay)
            m_nPidAtom = XInternAtom(m_pDisplay, "_NET_WM_PID", False);
    }
    ~CX11Focus()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
    }
    CX11Focus(const CX11Focus&) = delete;
    CX11Focus& operator=(const CX11Focus&) = delete;

    // Focuses the first mapped top-level window of pid; false when none.
    bool FocusWindowsOf(pid_t pid)
    {
        if (!m_pDisplay)
            return false;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        bool focused = false;
        if (XQueryTree(m_pDisplay, DefaultRootWindow(m_pDisplay), &root, &parent, &children, &count)) {
            for (unsigned i = 0; i < count && !focused; ++i) {
                XWindowAttributes attributes;
                if (OwnerOf(children[i]) == pid && XGetWindowAttributes(m_pDisplay, children[i], &attributes) &&
                    attributes.map_state == IsViewable) {
                    XSetInputFocus(m_pDisplay, children[i], RevertToPointerRoot, CurrentTime);
                    focused = true;
                }
            }
            if (children)
                XFree(children);
        }
        XSync(m_pDisplay, False);
        return focused;
    }

private:
    pid_t OwnerOf(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        pid_t pid = 0;
        if (XGetWindowProperty(m_pDisplay, window, m_nPidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data && items == 1 && format == 32)
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        if (data)
            XFree(data);
        return pid;
    }

    Display* m_pDisplay;
    Atom m_nPidAtom = 0;
};
