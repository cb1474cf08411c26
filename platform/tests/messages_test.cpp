// The message queue and the window life cycle: what arrives in which order, WM_CREATE and
// WM_SIZE inside CreateWindow, the quit message, Close and destruction, re-entrant
// SendMessage, double presses, input for a disabled window, and a loop that would hang.
#include "platform_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

// Drives windows through creation, posting, sending, closing and simulated presses, and compares
// the exact list of messages their procedure received. RecordingProc appends the chosen messages
// to the shared g_seen before it acts on them, and Got() reduces that record to message numbers.
// Every test in the fixture starts from cleared globals, and Frame() empties the record again once
// its window exists, so creation messages do not reach the comparisons. Posted messages and
// simulated input show up only after RunUntilIdle() has run the loop, while SendMessage and
// DestroyWindow act at once.
const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 0;
const PROGRAMIDENTITY g_programIdentity{"platform_test", "platform_test", "help",
                                        nullptr,         "platform_test", "VL Gothic"};

namespace {

using testing_platform::Script;

// The defaulted equality compares both parameters too, so a vector of these can be checked whole
// where the arguments matter as well as the order.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> g_seen;
RECT g_clientAtCreate;
int g_depth, g_deepest;

// The tests compare complete sequences, so a message outside this set must stay out of the record;
// the two backends may differ in what else they send.
bool Recorded(UINT m) {
    return m == WM_CREATE || m == WM_SIZE || m == WM_PAINT || m == WM_CLOSE || m == WM_DESTROY ||
           m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_LBUTTONDBLCLK || m == WM_COMMAND ||
           m >= WM_USER;
}

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recording comes before handling, so a message that a handler causes is listed after the one
    // that caused it.
    if (Recorded(message)) g_seen.push_back(Seen{message, wParam, lParam});
    switch (message) {
    case WM_CREATE: GetClientRect(hwnd, &g_clientAtCreate); return 0;
    case WM_USER:
        // Posted from a handler: still ahead of the paint.
        PostMessage(hwnd, WM_USER + 2, 0, 0);
        return 0;
    case WM_USER + 10: {
        // Re-enters itself wParam more times; the answer counts the levels.
        ++g_depth;
        g_deepest = std::max(g_deepest, g_depth);
        // With wParam 3 the levels run 3, 2, 1, 0: the innermost answers 100 and each of the three
        // outer levels adds one, giving 103 at a depth of 4.
        LRESULT r = wParam == 0 ? 100 : SendMessage(hwnd, WM_USER + 10, wParam - 1, 0) + 1;
        --g_depth;
        return r;
    }
    }
    // Recorded messages without an answer of their own still get the default handling: WM_CLOSE
    // destroys the window here, and WM_PAINT validates it, without which the paint would be asked
    // for again and again.
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<UINT> Got(bool withPaint = true) {
    std::vector<UINT> m;
    for (const Seen& s : g_seen)
        if (withPaint || s.message != WM_PAINT) m.push_back(s.message);
    return m;
}

class Messages : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        g_seen.clear();
        // No client area has these values, so a WM_CREATE that never arrived cannot pass for a
        // measured size.
        g_clientAtCreate = RECT{-1, -1, -1, -1};
        g_depth = g_deepest = 0;
    }
    HWND Frame(UINT style = 0) {
        HWND hwnd = MakeFrame(RecordingProc, style, 0, 120, 80);
        g_seen.clear();
        return hwnd;
    }
};

TEST_F(Messages, CreateSeesTheClientSizeAndSizeFollowsBeforeTheWindowShows) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Test";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND hwnd = CreateWindow("Test", "ペルモラ", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);
    EXPECT_EQ(g_clientAtCreate.right, client.right);
    EXPECT_EQ(g_clientAtCreate.bottom, client.bottom);
    const bool sizeOnShow = KnownDifference(
        kOnWin32, "Windows sends a hidden window's first WM_SIZE from ShowWindow, not from "
                  "CreateWindow; the game reads its size in WM_CREATE, so either serves it");
    // The same check runs at one of two moments, after CreateWindow or after ShowWindow. The
    // ASSERT on the length leaves only this lambda, but it does so before g_seen[1] is read.
    auto checkSize = [&] {
        ASSERT_EQ(Got(), (std::vector<UINT>{WM_CREATE, WM_SIZE}));
        EXPECT_EQ(g_seen[1].wParam, SIZE_RESTORED);
        EXPECT_EQ(g_seen[1].lParam,
                  MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    };
    if (sizeOnShow) {
        EXPECT_EQ(Got(), std::vector<UINT>{WM_CREATE});
    } else {
        checkSize();
    }
    EXPECT_FALSE(testing_platform::IsVisible(hwnd));
    EXPECT_EQ(testing_platform::Caption(hwnd), "ペルモラ");
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_TRUE(testing_platform::IsVisible(hwnd));
    if (sizeOnShow) checkSize();
    // The new window is wholly invalid: its first paint comes from the loop.
    RunUntilIdle();
    EXPECT_EQ(Got().back(), WM_PAINT);
}

TEST_F(Messages, AClassNameIsRegisteredOnce) {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Pelmora";
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    // Class names are compared without regard to case, so the capitals collide with the name
    // already registered.
    wc.lpszClassName = "PELMORA";
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_EQ(CreateWindow("Unknown", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr),
              0);
}

TEST_F(Messages, PaintComesOnlyWhenTheQueueIsEmpty) {
    HWND hwnd = Frame();
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_USER, 0, 0);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    RunUntilIdle();
    // WM_USER's handler posts WM_USER + 2 while WM_USER + 1 is still waiting, so it lands behind
    // that one, yet ahead of the paint invalidated before any of them.
    EXPECT_EQ(Got(), (std::vector<UINT>{WM_USER, WM_USER + 1, WM_USER + 2, WM_PAINT}));
}

TEST_F(Messages, NothingInvalidMeansNoPaint) {
    HWND hwnd = Frame();
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(Got(), (std::vector<UINT>{WM_USER + 1}));
}

TEST_F(Messages, QuitEndsTheLoopWithItsCodeAfterWhatWasPostedBefore) {
    HWND hwnd = Frame();
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    PostQuitMessage(7);
    // The messages are collected straight from GetMessage and never dispatched. GetMessage answers
    // zero for WM_QUIT, so the loop body does not see it, but msg still holds it with the exit
    // code.
    MSG msg;
    std::vector<UINT> got;
    while (GetMessage(&msg, 0, 0, 0)) got.push_back(msg.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1}));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(Messages, CloseThroughDefWindowProcDestroysTheWindowWithOneDestroy) {
    HWND hwnd = Frame();
    Script([=] { testing_platform::Close(hwnd); });
    RunUntilIdle();
    EXPECT_EQ(Got(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));
    // The handle is dead by now: a second destruction must fail and, as the repeated comparison
    // below shows, send no second WM_DESTROY.
    EXPECT_EQ(DestroyWindow(hwnd), FALSE);
    EXPECT_TRUE(testing_platform::Windows().empty());
    EXPECT_EQ(Got(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
}

TEST_F(Messages, MessagesForADestroyedWindowAreNotDelivered) {
    HWND hwnd = Frame();
    // Already in the queue when the window goes, so the test covers discarding a waiting message,
    // not refusing a new one.
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    DestroyWindow(hwnd);
    RunUntilIdle();
    EXPECT_EQ(Got(), (std::vector<UINT>{WM_DESTROY}));
}

TEST_F(Messages, SendMessageFromInsideTheProcedureReentersItAndReturnsItsResult) {
    HWND hwnd = Frame();
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 10, 3, 0), 103);
    EXPECT_EQ(g_deepest, 4);
    EXPECT_EQ(g_depth, 0);
}

// A command from a control carries the id, the notification and the control's own handle,
// sent or posted (a second window stands in for the control).
TEST_F(Messages, ACommandReachesTheFrameWithItsControlsHandle) {
    HWND hwnd = Frame();
    HWND control = CreateWindow("Test", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    ASSERT_NE(control, 0);
    // Creating the second window can add messages of its own to the record.
    g_seen.clear();
    // The low word holds the control's handle and the high word the notification code, here 3.
    const LPARAM fromControl = MAKELPARAM(control, 3);
    SendMessage(hwnd, WM_COMMAND, 40009, fromControl);
    PostMessage(hwnd, WM_COMMAND, 40010, fromControl);
    RunUntilIdle();
    std::vector<Seen> commands;
    for (const Seen& s : g_seen)
        if (s.message == WM_COMMAND) commands.push_back(s);
    EXPECT_EQ(commands, (std::vector<Seen>{{WM_COMMAND, 40009, fromControl},
                                           {WM_COMMAND, 40010, fromControl}}));
}

TEST_F(Messages, DoublePressIsADoubleClickOnlyForClassesThatAskForIt) {
    struct Case {
        UINT style;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // CS_DBLCLKS belongs to the window class, and a class name registers only once, so each
        // case starts from a reset platform.
        testing_platform::Reset();
        HWND hwnd = Frame(c.style);
        Script([=] { testing_platform::DoublePress(hwnd, 10, 20); });
        RunUntilIdle();
        EXPECT_EQ(Got(false), c.expected);
        for (const Seen& s : g_seen) {
            if (s.message != WM_PAINT) {
                EXPECT_EQ(s.lParam, MAKELPARAM(10, 20));
            }
        }
    }
}

TEST_F(Messages, InputForADisabledWindowIsDropped) {
    HWND hwnd = Frame();
    EnableWindow(hwnd, FALSE);
    Script([=] {
        testing_platform::Press(hwnd, 5, 5);
        testing_platform::Close(hwnd);
    });
    RunUntilIdle();
    EXPECT_EQ(Got(false), std::vector<UINT>{});
    EXPECT_TRUE(IsWindow(hwnd));
    EnableWindow(hwnd, TRUE);
    Script([=] { testing_platform::Press(hwnd, 5, 6); });
    RunUntilIdle();
    EXPECT_EQ(Got(false), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // The y of 6 tells this press from the dropped one at (5, 5): had that one merely been held
    // back until the window was enabled, it would come first here.
    EXPECT_EQ(g_seen.front().lParam, MAKELPARAM(5, 6));
}

TEST(MessagesDeathTest, ALoopThatWaitsForInputThatNeverComesFailsAtOnce) {
    // The threadsafe style runs the test program afresh for the dying child instead of going on
    // from a bare fork, so threads of the parent do not matter.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            MSG msg;
            GetMessage(&msg, 0, 0, 0);
        },
        "waits for input that never comes");
}

} // namespace
