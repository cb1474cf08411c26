// Shared by the platform tests: a fresh platform for every test, a frame of a known client
// size, and a loop that runs until everything posted, painted and scripted so far is done.
#pragma once

#include "testing.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdio>

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { testing_platform::Reset(); }
    void TearDown() override { testing_platform::Reset(); }
};

// A known difference, marked in place: true on `where`, whose real interface is known to differ
// from the core in what the case checks next, for `reason`. The reason goes with the test's
// result and into the output ("[ DIFFERS  ]"), so a run lists every difference it met. A case
// that cannot hold there at all leaves the rest out with SKIP_WHERE_DIFFERENT.
inline bool KnownDifference(testing_platform::Implementation where, const char* reason) {
    if (testing_platform::Running() != where) return false;
    ::testing::Test::RecordProperty("known_difference", reason);
    std::printf("[ DIFFERS  ] %s\n", reason);
    return true;
}

#define SKIP_WHERE_DIFFERENT(where, reason)                                                        \
    if (KnownDifference(where, reason)) GTEST_SKIP() << "known difference: " << reason

constexpr auto kOnWin32 = testing_platform::Implementation::Win32;

// Runs the message loop until it would wait: the quit comes from a last scripted step.
inline void RunUntilIdle() {
    testing_platform::Script([] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Registers a class "Test" with this procedure, style and background, makes a visible frame
// with this client size (set the way a person would, so it holds on every backend), and runs
// the first paint.
inline HWND MakeFrame(WNDPROC proc, UINT style, HBRUSH background, int width, int height) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = background;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "Test";
    if (!RegisterClass(&wc)) return 0;
    HWND hwnd = CreateWindow("Test", "test", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    if (!hwnd) return 0;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    testing_platform::Script([=] { testing_platform::ResizeClient(hwnd, width, height); });
    RunUntilIdle();
    return hwnd;
}
