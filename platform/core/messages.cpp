// The message queue and the loop primitives: posted messages and user input first, then the
// quit message, then WM_PAINT for a window with something invalid, and only then a wait on
// the backend. SendMessage calls the procedure directly and may re-enter it.
#include "core/state.h"
#include "profile/transaction.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace core::detail;

namespace {

// Not part of State: the core's records are forgotten between tests, the handler is not.
core::IdleHandler g_idleHandler = nullptr;

DWORD Now() {
    using namespace std::chrono;
    return static_cast<DWORD>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Push(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool input) {
    S().queue.push_back(
        QueuedMessage{MSG{hwnd, message, wParam, lParam, Now(), POINT{0, 0}}, input});
}

// The first visible frame, in creation order, whose update rectangle is not empty.
HWND FirstInvalid() {
    for (auto& [hwnd, w] : S().windows)
        if (!w->isDialog && w->visible && !IsEmptyRect(w->update)) return hwnd;
    return 0;
}

} // namespace

namespace core::detail {

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (w->isDialog) return DialogDispatch(hwnd, message, wParam, lParam);
    WNDPROC proc = w->proc;
    return proc ? proc(hwnd, message, wParam, lParam)
                : DefWindowProc(hwnd, message, wParam, lParam);
}

void PurgeQueue(HWND hwnd) {
    std::erase_if(S().queue, [hwnd](const QueuedMessage& q) { return q.msg.hwnd == hwnd; });
}

} // namespace core::detail

namespace core {

bool PaintIsNext(HWND hwnd) {
    const State& s = S();
    return s.waiting && s.queue.empty() && !s.quit && hwnd != 0 && FirstInvalid() == hwnd;
}

void PaintNext(HWND hwnd) {
    if (!PaintIsNext(hwnd)) return;
    State& s = S();
    // The procedure runs as if GetMessage had returned this WM_PAINT; anything it waits for
    // inside is a wait of its own.
    s.waiting = false;
    Deliver(hwnd, WM_PAINT, 0, 0);
    s.waiting = true;
}

} // namespace core

BOOL GetMessage(MSG* msg, HWND /*hwnd*/, UINT /*filterMin*/, UINT /*filterMax*/) {
    EndProfileTransaction(); // back in a loop: the profile calls since the last one are stored
    EnsureInit();
    State& s = S();
    for (;;) {
        while (!s.queue.empty()) {
            QueuedMessage q = s.queue.front();
            s.queue.pop_front();
            if (q.msg.hwnd != 0) {
                if (!IsWindow(q.msg.hwnd)) continue;
                // Input that waited while a modal dialog opened over its window is dropped.
                if (q.input && !IsWindowEnabled(q.msg.hwnd)) continue;
            }
            *msg = q.msg;
            return TRUE;
        }
        if (s.quit) {
            s.quit = false;
            *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, Now(), POINT{0, 0}};
            return FALSE;
        }
        if (HWND hwnd = FirstInvalid()) {
            *msg = MSG{hwnd, WM_PAINT, 0, 0, Now(), POINT{0, 0}};
            return TRUE;
        }
        s.waiting = true;
        const bool more = backend::WaitForEvents();
        s.waiting = false;
        if (!more) {
            std::fputs("pelmora platform: the message loop waits for input that never comes "
                       "(the backend has nothing to deliver and nothing else is waiting)\n",
                       stderr);
            std::fflush(stderr);
            std::abort();
        }
    }
}

BOOL TranslateMessage(const MSG* /*msg*/) {
    return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || msg->hwnd == 0) return 0;
    return Deliver(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Deliver(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != 0 && !IsWindow(hwnd)) return FALSE;
    Push(hwnd, message, wParam, lParam, false);
    return TRUE;
}

void PostQuitMessage(std::int16_t exitCode) {
    S().quit = true;
    S().quitCode = exitCode;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: return 0;
    }
}

namespace core {

void SetIdleHandler(IdleHandler handler) {
    g_idleHandler = handler;
}

IdleHandler GetIdleHandler() {
    return g_idleHandler;
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    EnsureInit();
    Window* w = Find(hwnd);
    if (!w || !w->enabled) return;
    // Only a class that asks for double clicks sees them; others get a second press.
    if (message == WM_LBUTTONDBLCLK && !(w->classStyle & CS_DBLCLKS)) message = WM_LBUTTONDOWN;
    Push(hwnd, message, wParam, lParam, true);
}

void CloseRequested(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w || !w->closeEnabled) return;
    PostInput(hwnd, WM_CLOSE, 0, 0);
}

} // namespace core
