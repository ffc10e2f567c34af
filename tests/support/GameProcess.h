// The real game program run as a child process, as the desktop would start
// it: its standard error goes to a file, it is asked to close with SIGTERM
// (the desktop's close request) and its CPU time can be read while it runs.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

class CGameProcess {
public:
    struct COutcome {
        bool exited = false;  // ended by itself after the close request
        int code = -1;
        std::string log;      // its standard error
    };

    CGameProcess() = default;
    ~CGameProcess();
    CGameProcess(const CGameProcess&) = delete;
    CGameProcess& operator=(const CGameProcess&) = delete;

    // Starts program with one argument (or none) under the SDL video driver
    // (null: the one the program picks), the debug lines on; standard error
    // goes to errorLog.
    bool Start(const char* program, const char* argument, const char* videoDriver, const std::string& errorLog);
    // Polls every 100 ms, calling whilePolling each time, until the file
    // holds text; false after timeoutMs or when the program ended.
    bool WaitForText(const std::string& file, const char* text, int timeoutMs,
                     const std::function<void()>& whilePolling = {});
    bool IsRunning();
    // User plus system CPU time used so far, in milliseconds (-1 once ended).
    double CpuMs() const;
    // Asks it to close and waits (a loaded machine or a sanitizer's exit
    // checks may take seconds); kills it when it does not end.
    COutcome Close();
    pid_t GetPid() const { return m_nPid; }

private:
    pid_t m_nPid = -1;
    std::string m_sErrorLog;
    int m_nStatus = 0;
    bool m_bEnded = false;
};

std::string ReadWholeText(const std::string& path);
