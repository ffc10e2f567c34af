// An X server of the test's own (Xvfb, 1024 by 768), so that ending it takes
// no other test's windows with it and no other test's window lies over its
// own, with a window manager (openbox) on it when asked.
#pragma once
#include <sys/types.h>

#include <string>

class COwnXServer {
public:
    COwnXServer() = default;
    ~COwnXServer() { Stop(); }
    COwnXServer(const COwnXServer&) = delete;
    COwnXServer& operator=(const COwnXServer&) = delete;

    // The display name (":N"), or empty when no server started. Without a
    // name the server takes a free one.
    std::string Start(const std::string& name = {});
    // Starts the window manager and waits until it manages the screen.
    bool StartWindowManager();
    void Stop();

private:
    pid_t m_nPid = -1;
    pid_t m_nManagerPid = -1;
    std::string m_sName;
};
