// Bounded log lines and payload summaries for the network classes.
#include "libs/net/NetLog.h"

#include <cstdarg>
#include <cstdio>

#include "libs/core/LogFile.h"

namespace {
// Formats log lines in a fixed stack buffer and reduces payloads to a length and a short printable
// prefix, so neither needs heap memory of its own here. The caller supplies the buffer that
// DescribePayload fills and returns.
constexpr size_t kLogLine = 512;
constexpr size_t kPrefix = 16;
}

void NetLogPrintf(CLogFile* pLogger, const char* sFormat, ...)
{
    if (!pLogger || !pLogger->IsOpen())
        return;
    char line[kLogLine];
    va_list args;
    va_start(args, sFormat);
    int n = std::vsnprintf(line, sizeof(line), sFormat, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the uncut length: for a line of 600 characters only the 511 in the buffer
    // may be written.
    size_t length = static_cast<size_t>(n) < sizeof(line) ? static_cast<size_t>(n) : sizeof(line) - 1;
    pLogger->Write(line, length);
}

const char* DescribePayload(const void* pData, size_t nLength, char* sOut, size_t nOutSize)
{
    if (!sOut || nOutSize < 1)
        return "";
    char prefix[kPrefix + 1];
    size_t n = 0;
    const unsigned char* bytes = static_cast<const unsigned char*>(pData);
    // A quote becomes '.' too, so the prefix cannot seem to end early. Null data gives an empty
    // prefix.
    for (; bytes && n < nLength && n < kPrefix; ++n)
        prefix[n] = (bytes[n] >= 32 && bytes[n] < 127 && bytes[n] != '"') ? static_cast<char>(bytes[n]) : '.';
    prefix[n] = '\0';
    std::snprintf(sOut, nOutSize, "%zu bytes \"%s%s\"", nLength, prefix, nLength > n ? "..." : "");
    return sOut;
}
