// Threads and critical sections as the game's workers use them. There is
// deliberately no way to kill a thread: a worker stops on a flag that it
// polls, and its owner waits for it (a thread killed inside the network
// library or while holding a lock would leave the process broken). A handle
// closed while its thread still runs lets the thread finish on its own.
#pragma once
#include <cstddef>

#include "platform/win32/Win32Types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(void* parameter);

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD STILL_ACTIVE = 259;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

// Starts the routine on a new thread. The stack size is a floor: the
// system's default is used when it is larger. Null on failure.
HANDLE CreateThread(void* security, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);
// Waits up to ms (INFINITE: for ever) for the thread to end.
DWORD WaitForSingleObject(HANDLE thread, DWORD ms);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);
// Accepted and remembered; the scheduler is left alone.
BOOL SetThreadPriority(HANDLE thread, int priority);
BOOL CloseHandle(HANDLE handle);

struct CRITICAL_SECTION {
    void* impl;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
