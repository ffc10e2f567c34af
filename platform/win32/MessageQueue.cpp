// The thread's message queue: posted messages and input messages in two
// FIFOs, the quit request, and the synthesised WM_PAINT. Posting is locked so
// that worker threads may post; everything else runs on the main thread.
#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/win32/Clock.h"
#include "platform/win32/DisplayWatch.h"
#include "platform/win32/Thread.h"
#include "platform/win32/WindowRecord.h"
#include "platform/win32/ProcessLifetime.h"

namespace {
// Holds the messages waiting for the main thread and hands them out one at a time. PostMessageA
// and TranslateMessage append to the posted FIFO, QueueInputMessage to the input FIFO, and
// PeekMessageA searches the two in that order before it makes up a WM_QUIT or WM_PAINT from stored
// state. GetMessageA and MsgWaitForMultipleObjects are loops round PeekMessageA, while
// SendMessageA and DispatchMessageA call the window procedure directly. One mutex guards both
// FIFOs and the quit fields.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

// Quitting is a flag and a code rather than a queued message, so it cannot overtake messages
// already waiting; a second request before the first is retrieved replaces the code.
struct CQueue {
    std::mutex lock;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quitRequested = false;
    int quitCode = 0;
};

CQueue& Queue()
{
    return ProcessLifetime<CQueue>();
}

// A null hwnd accepts thread messages as well as those of every window. The range is inclusive:
// 0x0100 to 0x0109 lets WM_CHAR (0x0102) through.
bool Matches(const MSG& msg, HWND hwnd, UINT first, UINT last)
{
    if (hwnd == kThreadMessagesOnly) {
        if (msg.hwnd)
            return false;
    } else if (hwnd && msg.hwnd != hwnd) {
        return false;
    }
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Finds the oldest match, which may sit behind messages the filter skips; those keep their order.
// The caller must hold the queue's lock, and out is left alone when nothing matches.
bool TakeFrom(std::deque<MSG>& fifo, MSG* out, HWND hwnd, UINT first, UINT last, bool remove)
{
    for (auto it = fifo.begin(); it != fifo.end(); ++it) {
        if (!Matches(*it, hwnd, first, last))
            continue;
        *out = *it;
        if (remove)
            fifo.erase(it);
        return true;
    }
    return false;
}

struct PaintSearch {
    HWND filter;
    HWND found;
};

bool FindWindowNeedingPaint(HWND filter, HWND* found)
{
    PaintSearch search{filter, nullptr};
    ForEachWindow(
        [](CWindowRecord& record, void* context) {
            auto* s = static_cast<PaintSearch*>(context);
            // Once found is set, later windows fail this test, so the first match in
            // ForEachWindow's order wins.
            if (!s->found && record.needsPaint && (!s->filter || s->filter == record.hwnd))
                s->found = record.hwnd;
        },
        &search);
    *found = search.found;
    return search.found != nullptr;
}
}  // namespace

MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    return msg;
}

void QueueInputMessage(const MSG& msg)
{
    std::lock_guard<std::mutex> guard(Queue().lock);
    Queue().input.push_back(msg);
}

// Clears both FIFOs under one lock. A null hwnd would match the thread's own messages.
void DropMessagesFor(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Queue().lock);
    auto drop = [hwnd](std::deque<MSG>& fifo) {
        std::erase_if(fifo, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    };
    drop(Queue().posted);
    drop(Queue().input);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (hwnd && !IsLiveWindow(hwnd))
        return FALSE;
    MSG msg = MakeMessage(hwnd, message, wParam, lParam);
    std::lock_guard<std::mutex> guard(Queue().lock);
    Queue().posted.push_back(msg);
    return TRUE;
}

// Runs on the caller's thread with the queue unlocked here, so a window procedure may itself post
// or send.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWindowRecord* record = FindWindowRecord(hwnd);
    if (!record || !record->proc)
        return 0;
    return record->proc(hwnd, message, wParam, lParam);
}

void PostQuitMessage(int exitCode)
{
    std::lock_guard<std::mutex> guard(Queue().lock);
    Queue().quitRequested = true;
    Queue().quitCode = exitCode;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove)
{
    if (!msg)
        return FALSE;
    // Comes before the lock is taken: the mutex is not recursive, and QueueInputMessage locks it
    // too.
    PumpSdlEvents();
    bool take = (remove & PM_REMOVE) != 0;
    bool tookInput = false;
    {
        std::lock_guard<std::mutex> guard(Queue().lock);
        CQueue& queue = Queue();
        if (TakeFrom(queue.posted, msg, hwnd, first, last, take))
            return TRUE;
        tookInput = TakeFrom(queue.input, msg, hwnd, first, last, take);
        // WM_QUIT belongs to no window, so a search for one window, or for a range without it,
        // leaves the request pending.
        bool quitWanted = (!hwnd || hwnd == kThreadMessagesOnly) &&
                          ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last));
        if (!tookInput && queue.quitRequested && quitWanted) {
            *msg = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
            // A look without PM_REMOVE keeps the request, so the next call reports it again.
            if (take)
                queue.quitRequested = false;
            return TRUE;
        }
    }
    if (tookInput) {
        // Outside the queue's lock: the input side locks in the other order.
        if (take)
            NoteRetrievedInput(*msg);
        return TRUE;
    }
    bool paintWanted = hwnd != kThreadMessagesOnly &&
                       ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last));
    HWND painted = nullptr;
    if (paintWanted && FindWindowNeedingPaint(hwnd, &painted)) {
        // WM_PAINT stays pending until the window is validated.
        *msg = MakeMessage(painted, WM_PAINT, 0, 0);
        return TRUE;
    }
    return FALSE;
}

namespace {
// Sleeps until SDL has an event or ms pass. Posts from other threads wake
// nobody, so callers wait in short steps and look at the queue between them.
void WaitForEvents(int ms)
{
    // The plain sleep keeps the callers' loops from spinning when there is no video or the display
    // wait returns false.
    if (!EnsureSdlVideo() || !WaitForDisplayEvent(ms))
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Bounds each wait, and so roughly how late a post from another thread is noticed.
constexpr int kWaitStepMs = 10;
}  // namespace

// msg must not be null, since PeekMessageA never succeeds for it.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last)
{
    while (!PeekMessageA(msg, hwnd, first, last, PM_REMOVE))
        WaitForEvents(kWaitStepMs);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD ms, DWORD)
{
    if (count != 0)
        return WAIT_FAILED;
    // Real time, not the game's clock: a test's frozen clock must not make
    // this wait for ever.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        MSG msg;
        // Looks before checking the time, so ms = 0 still polls once; the message stays queued for
        // the caller to fetch.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
            return WAIT_OBJECT_0;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (ms != INFINITE && left.count() <= 0)
            return WAIT_TIMEOUT;
        // With ms = 25 the waits are at most 10, 10 and then the few milliseconds left. For
        // INFINITE the deadline is ignored.
        WaitForEvents(ms == INFINITE ? kWaitStepMs : static_cast<int>(std::min<long long>(left.count(), kWaitStepMs)));
    }
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    std::u32string text;
    if (!TakeKeyText(msg->lPrivate, &text)) {
        // Keys that make a control character rather than text.
        switch (static_cast<int>(msg->wParam)) {
        case VK_BACK: text = U"\b"; break;
        case VK_TAB: text = U"\t"; break;
        case VK_RETURN: text = U"\r"; break;
        case VK_ESCAPE: text = U"\x1b"; break;
        default:
            // Ctrl with a letter gives its control code: 'C' is 67 - 65 + 1 = 3. Alt rules this
            // out.
            if (msg->wParam >= 'A' && msg->wParam <= 'Z' && (GetKeyState(VK_CONTROL) & 0x8000) &&
                !(GetKeyState(VK_MENU) & 0x8000))
                text.assign(1, static_cast<char32_t>(msg->wParam - 'A' + 1));
            break;
        }
    }
    if (text.empty())
        return FALSE;
    std::lock_guard<std::mutex> guard(Queue().lock);
    // Into the posted FIFO, so the character comes before later input.
    for (char32_t c : text) {
        // The copy keeps the key's window, lParam and time, but drops the link to its text. All
        // characters go in under one lock, so no other post lands between them.
        MSG charMsg = *msg;
        charMsg.message = charMessage;
        charMsg.wParam = c;
        charMsg.lPrivate = 0;
        Queue().posted.push_back(charMsg);
    }
    return TRUE;
}

void ResetMessageQueueForTests()
{
    {
        std::lock_guard<std::mutex> guard(Queue().lock);
        Queue().posted.clear();
        Queue().input.clear();
        Queue().quitRequested = false;
        Queue().quitCode = 0;
    }
    // Called after the scope above has released the queue's lock, because the input side takes the
    // locks in the other order.
    ResetInputForTests();
}
