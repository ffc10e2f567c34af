// Threads over std::thread with a shared completion record, so that waiting
// with a time-out and closing a running thread's handle both work.
#include "platform/win32/Thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Runs each routine on a std::thread and records its end in a state shared by the handle and the
// thread. The thread stores its exit code and wakes waiters under the state's lock, while
// WaitForSingleObject and GetExitCodeThread read the same record. Either side may let go first,
// since the shared pointer keeps the record until both have. Critical sections are separate and
// wrap a recursive mutex.
struct CThreadState {
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
};

struct CThreadHandle {
    std::shared_ptr<CThreadState> state;
    std::thread thread;
    int priority = THREAD_PRIORITY_NORMAL;
};

std::atomic<DWORD> g_nNextThreadId{1};

// The cast checks nothing, so only handles from CreateThread may be passed.
CThreadHandle* AsThread(HANDLE handle) { return static_cast<CThreadHandle*>(handle); }
}  // namespace

HANDLE CreateThread(void*, size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId)
{
    if (!start)
        return nullptr;
    auto handle = std::make_unique<CThreadHandle>();
    handle->state = std::make_shared<CThreadState>();
    std::shared_ptr<CThreadState> state = handle->state;
    try {
        // The thread gets its own reference to the state and never touches the handle, which
        // CloseHandle may delete while the routine runs.
        handle->thread = std::thread([state, start, parameter] {
            DWORD code = start(parameter);
            std::lock_guard<std::mutex> guard(state->lock);
            state->exitCode = code;
            state->done = true;
            state->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return nullptr;
    }
    // The id is a running number of this module, stored after the thread has started, so the
    // routine may already be running before *threadId is set.
    if (threadId)
        *threadId = g_nNextThreadId++;
    return handle.release();
}

DWORD WaitForSingleObject(HANDLE thread, DWORD ms)
{
    CThreadHandle* handle = AsThread(thread);
    if (!handle)
        return WAIT_FAILED;
    std::unique_lock<std::mutex> lock(handle->state->lock);
    // Testing done under the lock covers a thread that ended before the wait began, as well as
    // wake-ups without cause. With ms 0 this is a plain poll.
    auto finished = [&] { return handle->state->done; };
    if (ms == INFINITE)
        handle->state->ended.wait(lock, finished);
    else if (!handle->state->ended.wait_for(lock, std::chrono::milliseconds(ms), finished))
        return WAIT_TIMEOUT;
    return WAIT_OBJECT_0;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    CThreadHandle* handle = AsThread(thread);
    if (!handle || !exitCode)
        return FALSE;
    std::lock_guard<std::mutex> guard(handle->state->lock);
    *exitCode = handle->state->exitCode;
    return TRUE;
}

BOOL SetThreadPriority(HANDLE thread, int priority)
{
    CThreadHandle* handle = AsThread(thread);
    if (!handle)
        return FALSE;
    handle->priority = priority;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    CThreadHandle* thread = AsThread(handle);
    if (!thread)
        return FALSE;
    bool done = false;
    {
        // The guard's scope ends before the delete below, which may free the state and the mutex
        // in it.
        std::lock_guard<std::mutex> guard(thread->state->lock);
        done = thread->state->done;
    }
    // A std::thread must be joined or detached before it is destroyed, or the program terminates.
    // Once done is set the routine has returned, so the join is short.
    if (done)
        thread->thread.join();
    else
        thread->thread.detach();  // it ends by itself; its record outlives the handle
    delete thread;
    return TRUE;
}

// Must come before any Enter. The mutex is recursive, so a thread may enter again while inside,
// and needs one Leave for each Enter.
void InitializeCriticalSection(CRITICAL_SECTION* section) { section->impl = new std::recursive_mutex; }

void DeleteCriticalSection(CRITICAL_SECTION* section)
{
    delete static_cast<std::recursive_mutex*>(section->impl);
    section->impl = nullptr;
}

void EnterCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->impl)->lock(); }

void LeaveCriticalSection(CRITICAL_SECTION* section) { static_cast<std::recursive_mutex*>(section->impl)->unlock(); }
