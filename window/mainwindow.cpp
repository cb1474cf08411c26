// The application shell: WinMain, the window class, the main window, its first game and its
// message procedure.
#include "mainwindow.h"

#include "board.h"
#include "boardview.h"
#include "rand15.h"
#include "resource.h"
#include "settings.h"

#include <ctime>

HINSTANCE g_hInstance = 0;

namespace {

constexpr const char* kClassName = "Pelmora";

} // namespace

// The background brush belongs to the class for the class's whole life; the program never
// deletes it.
WORD RegisterMainClass(HINSTANCE instance) {
    WNDCLASS wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, MAKEINTRESOURCE(IDI_APP));
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 0));
    wc.lpszMenuName = MAKEINTRESOURCE(IDR_MAINMENU);
    wc.lpszClassName = kClassName;
    return RegisterClass(&wc);
}

// The seed comes before the window, because the first board is generated inside
// CreateWindow. The creation caption is replaced by the first game's before the window shows.
BOOL CreateMainWindow(HINSTANCE instance, std::int16_t cmdShow) {
    g_hInstance = instance;
    SeedRand15(static_cast<std::uint16_t>(std::time(nullptr) & 0xFFFF));
    const HWND hwnd =
        CreateWindow(kClassName, "ペルモラ", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                     CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, instance, nullptr);
    if (hwnd == 0) return FALSE;
    ShowWindow(hwnd, cmdShow);
    return TRUE;
}

// The window handle comes first: NewGame lays the board out in this window and sets its
// caption. The stored size is passed on as read; NewGame itself replaces a size that is
// not valid by 6 x 6.
void BoardView::OnCreate(HWND window) {
    hwnd = window;
    const BoardSize size = LoadBoardSize();
    g_board.NewGame(size.width, size.height);
}

// Handled messages answer 0; everything else, WM_CLOSE included, is the platform's.
LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto low = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    const auto high = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)));
    switch (message) {
    case WM_CREATE: g_view.OnCreate(hwnd); return 0;
    case WM_DESTROY:
        // Sent whether or not help was ever opened.
        WinHelp(hwnd, kHelpFile, HELP_QUIT, 0);
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // Every size change lays the board out for the size given.
        g_view.Resize(low, high);
        return 0;
    case WM_PAINT: g_view.Paint(); return 0;
    case WM_COMMAND: Command(wParam); return 0;
    case WM_LBUTTONDOWN: MouseDown(low, high); return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double press is a pick too, then the restart test.
        MouseDown(low, high);
        g_board.RestartIfSolved();
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// The class is registered by the first running copy only. Start-up failures end with 0 and
// show nothing; the command line is not read.
std::int16_t WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, std::int16_t cmdShow) {
    if (previous == 0 && RegisterMainClass(instance) == 0) return 0;
    if (!CreateMainWindow(instance, cmdShow)) return 0;
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<std::int16_t>(msg.wParam);
}
