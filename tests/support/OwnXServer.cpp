// The test's own X server and its window manager (see OwnXServer.h).
#include "tests/support/OwnXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

// Runs Xvfb and, when asked, openbox as child processes, and keeps their process ids until Stop
// ends them. Start learns the display number through a pipe that the server writes to and stores
// the name made from it. StartWindowManager needs that name, so it comes after Start. It opens a
// connection of its own and polls the root window, then a trial window, until the manager has
// answered on both.
std::string COwnXServer::Start(const std::string& name)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    m_nPid = ::fork();
    if (m_nPid == 0) {
        ::close(pipeFds[0]);
        // The write end stays open across exec, so the server inherits it under this number and
        // reports its display there.
        std::string fd = std::to_string(pipeFds[1]);
        const char* args[] = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
                              name.empty() ? nullptr : name.c_str(), nullptr};
        ::execvp("Xvfb", const_cast<char* const*>(args));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string number;
    char c = 0;
    // With the parent's write end closed, a server that exits early gives end of file here instead
    // of a hang. The answer "5" and a newline become ":5".
    while (m_nPid > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    m_sName = number.empty() ? std::string() : ":" + number;
    return m_sName;
}

namespace {
// A manager that has just started can still miss a map request: it is ready
// once it has taken a window of the test's own into its care (WM_STATE on
// it), asked again until it does.
bool FramesAWindow(Display* display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    const Atom state = XInternAtom(display, "WM_STATE", False);
    bool framed = false;
    // The time counted is that of the sleeps, 20 ms a round. The map request is repeated every 500
    // ms, which is each 25th round.
    for (int waited = 0; waited < 60000 && !framed; waited += 20) {
        if (waited % 500 == 0)
            XMapWindow(display, window);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        // A property that is not there also returns Success, so the item count decides.
        framed = XGetWindowProperty(display, window, state, 0, 2, False, AnyPropertyType, &type, &format, &count,
                                    &after, &value) == Success && count > 0;
        if (value)
            XFree(value);
        if (!framed)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return framed;
}
}  // namespace

bool COwnXServer::StartWindowManager()
{
    m_nManagerPid = ::fork();
    if (m_nManagerPid == 0) {
        ::setenv("DISPLAY", m_sName.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Display* display = XOpenDisplay(m_sName.c_str());
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool managed = false;
    for (int waited = 0; waited < 60000 && !managed; waited += 20) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        // The property has to hold exactly one window id. A missing one gives a count of 0, and
        // the polling goes on.
        managed = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                     &format, &count, &after, &value) == Success && count == 1;
        if (value)
            XFree(value);
        if (!managed)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The trial window needs a manager that has already announced itself, so it is skipped after a
    // timeout.
    managed = managed && FramesAWindow(display);
    XCloseDisplay(display);
    return managed;
}

void COwnXServer::Stop()
{
    // The server goes first, then the manager. Waiting reaps each child, and the -1 makes a second
    // Stop, such as the destructor's, do nothing.
    for (pid_t* pid : {&m_nPid, &m_nManagerPid}) {
        if (*pid <= 0)
            continue;
        ::kill(*pid, SIGTERM);
        ::waitpid(*pid, nullptr, 0);
        *pid = -1;
    }
}
