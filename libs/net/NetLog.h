// Log lines of the network classes: written to the owner's logger (the
// shared log file, or none), bounded like every log line, and never holding a
// whole payload (payloads carry names, e-mail addresses and passwords).
#pragma once
#include <cstddef>

class CLogFile;

void NetLogPrintf(CLogFile* pLogger, const char* sFormat, ...) __attribute__((format(printf, 2, 3)));
// "<n> bytes \"prefix\"": the length and at most 16 printable characters,
// anything else shown as '.'.
const char* DescribePayload(const void* pData, size_t nLength, char* sOut, size_t nOutSize);
