// The program path from the process's own link.
#include "platform/win32/Module.h"

#include <unistd.h>

#include <climits>
#include <cstring>

// Reads the link /proc/self/exe and copies the path into the caller's buffer, while the module
// handle is just the address of a static byte.
DWORD GetModuleFileNameA(HINSTANCE, char* buffer, DWORD size)
{
    if (!buffer || size == 0)
        return 0;
    char path[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    size_t length = static_cast<size_t>(n);
    // An equal length is cut too: 10 characters need 11 bytes with the terminator.
    if (length >= size) {
        std::memcpy(buffer, path, size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path, length);
    buffer[length] = '\0';
    return static_cast<DWORD>(length);
}

HINSTANCE GetModuleHandleA(const char* moduleName)
{
    static char s_Module;
    return moduleName ? nullptr : reinterpret_cast<HINSTANCE>(&s_Module);
}
