// The floor of a windowed start under Wine: the least a program does to show a top-level
// window with the game's menu bar (a class, the window, its menus from plain text items, the
// message loop), against which bench/wine.sh times pelmora.exe's start. It runs until ended.
#include <windows.h>

#include <initializer_list>

namespace {

LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The game's menu bar: the same items and mnemonics, none of them doing anything.
HMENU GameMenuBar() {
    const HMENU bar = CreateMenu();
    const HMENU game = CreatePopupMenu();
    for (const wchar_t* item :
         {L"新規ゲーム(&N)", L"", L"超初級(&3x3)", L"初級(&6x6)", L"中級(&9x9)", L"上級(&12x12)",
          L"メガトン級(99x99)", L"盤面の変更(&C)...", L"", L"ハイスコア(&H)...", L"", L"終了(&X)"})
        AppendMenuW(game, *item ? MF_STRING : MF_SEPARATOR, 1, *item ? item : nullptr);
    const HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, 2, L"ペルモラの遊び方(&H)");
    AppendMenuW(help, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(help, MF_STRING, 3, L"バージョン情報(&A)...");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(game), L"ゲーム(&G)");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"ヘルプ(&H)");
    return bar;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int cmdShow) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"EmptyWindow";
    if (!RegisterClassExW(&wc)) return 1;
    // The game's first window: a 640 x 400 client area below the menu bar.
    RECT frame{0, 0, 640, 400};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, TRUE, 0);
    const HWND hwnd =
        CreateWindowExW(0, wc.lpszClassName, L"ペルモラ", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                        GameMenuBar(), instance, nullptr);
    if (!hwnd) return 1;
    ShowWindow(hwnd, cmdShow);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}
