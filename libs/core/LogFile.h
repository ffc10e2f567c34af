// The program's log file and debugger channel. Every subsystem writes its
// diagnostic lines here, the network threads included, so writes are locked.
#pragma once
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

class CLogFile {
public:
    // Opens (appending) the log at path, which may hold at most 255
    // characters; flush reopens the file after every write so that it can be
    // read while the game runs.
    bool Open(const char* path, bool flush);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // Writes the formatted text as it stands (no line is added).
    bool Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool Write(const char* text, size_t length);

private:
    bool m_bOpen = false;
    bool m_bFlush = false;
    FILE* m_pFile = nullptr;
    std::string m_sPath;
    std::mutex m_Lock;
};

extern CLogFile g_LogFile;
extern bool g_bLogging;

// Appends one formatted line (cut at 511 characters) to g_LogFile while
// logging is on. Callers end their lines with "\n".
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The debugger channel: loader counts and "not found" notes. Formatted into
// 1 KB and handed to the sink (standard error when TAVELORE_DEBUG is set).
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
using DebugSink = std::function<void(const char* line)>;
// Replaces the sink (tests collect lines with it); returns the old one.
DebugSink SetDebugSink(DebugSink sink);
