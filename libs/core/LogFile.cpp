// The log file: locked appends, optional reopen after each write.
#include "libs/core/LogFile.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

CLogFile g_LogFile;
bool g_bLogging = false;

namespace {
constexpr size_t kMaxPath = 255;
constexpr size_t kLogLine = 512;
constexpr size_t kDebugLine = 1024;

// Guards the sink alone, apart from the log file's own lock. DebugPrintf holds it while the sink
// runs, so a sink must not call DebugPrintf or SetDebugSink.
std::mutex g_DebugLock;
DebugSink g_DebugSink = [](const char* line) {
    if (std::getenv("TAVELORE_DEBUG"))
        std::fputs(line, stderr);
};
}  // namespace

bool CLogFile::Open(const char* path, bool flush)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    // A longer path is refused: cut, it would name some other file.
    if (m_bOpen || !path || !*path || std::char_traits<char>::length(path) > kMaxPath)
        return false;
    m_sPath = path;
    m_bFlush = flush;
    // Append mode creates a missing file and puts every write at its end, so earlier text is kept.
    m_pFile = std::fopen(m_sPath.c_str(), "a+");
    if (!m_pFile)
        return false;
    m_bOpen = true;
    return true;
}

void CLogFile::Close()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_bOpen)
        return;
    m_bOpen = false;
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool CLogFile::Write(const char* text, size_t length)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    if (!m_bOpen || !m_pFile)
        return false;
    bool ok = std::fwrite(text, 1, length, m_pFile) == length;
    // Hands the text to the system after each write, even when the file isn't reopened.
    std::fflush(m_pFile);
    if (m_bFlush) {
        std::fclose(m_pFile);
        m_pFile = std::fopen(m_sPath.c_str(), "a+");
        if (!m_pFile) {
            // If the reopening fails, the log counts as closed: later writes return false until
            // Open succeeds again.
            m_bOpen = false;
            return false;
        }
        std::fseek(m_pFile, 0, SEEK_END);
    }
    return ok;
}

// Formats twice, first to measure and then into a buffer of that size, so unlike LogPrintf it cuts
// nothing.
bool CLogFile::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        return false;
    }
    // One more for the terminator: "abc" needs 3, gets 4 bytes, and Write is given 3.
    std::vector<char> text(static_cast<size_t>(needed) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    return Write(text.data(), static_cast<size_t>(needed));
}

namespace {
// Formats into line, cut to its size; the length kept, or -1 on a bad format.
int FormatLine(char* line, size_t size, const char* format, va_list args)
{
    int written = std::vsnprintf(line, size, format, args);
    if (written < 0)
        return -1;
    // vsnprintf returns the uncut length: with a size of 512, a text of 600 gives 511 and one of
    // 10 gives 10.
    return static_cast<int>(std::min(static_cast<size_t>(written), size - 1));
}
}  // namespace

void LogPrintf(const char* format, ...)
{
    // Tested first, so a call costs no formatting while logging is off.
    if (!g_bLogging)
        return;
    char line[kLogLine];
    va_list args;
    va_start(args, format);
    int length = FormatLine(line, sizeof line, format, args);
    va_end(args);
    if (length >= 0)
        g_LogFile.Write(line, static_cast<size_t>(length));
}

void DebugPrintf(const char* format, ...)
{
    char line[kDebugLine];
    va_list args;
    va_start(args, format);
    int length = FormatLine(line, sizeof line, format, args);
    va_end(args);
    if (length < 0)
        return;
    // Taken only after formatting, so threads wait for each other just during the sink call.
    std::lock_guard<std::mutex> guard(g_DebugLock);
    if (g_DebugSink)
        g_DebugSink(line);
}

DebugSink SetDebugSink(DebugSink sink)
{
    std::lock_guard<std::mutex> guard(g_DebugLock);
    DebugSink old = std::move(g_DebugSink);
    g_DebugSink = std::move(sink);
    return old;
}
