// The real side of the Windows testing library: input posted to real windows and controls,
// the real dialog manager given keys, pixels read from the window, and the idle timer.
#include "win32_input.h"

#include <windows.h>

#include <set>
#include <string>

namespace win32::input {

namespace {

HWND H(Native hwnd) {
    return static_cast<HWND>(hwnd);
}

LPARAM Point(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

void (*g_idle)() = nullptr;
bool (*g_pending)() = nullptr;
UINT_PTR g_timer = 0;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (g_idle) g_idle();
}

LRESULT CALLBACK OnFetch(int code, WPARAM removal, LPARAM message) {
    const MSG* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == WM_TIMER && !msg->hwnd &&
        msg->wParam == g_timer && g_pending && !g_pending() && g_idle)
        g_idle();
    return CallNextHookEx(nullptr, code, removal, message);
}

// While a size is being set: the smallest frame the system keeps is lifted, so that the small
// client areas of the contract's fixtures (10 x 8) hold here as on every implementation.
bool g_anySize = false;

LRESULT CALLBACK OnAnswered(int code, WPARAM sent, LPARAM message) {
    const auto* answered = reinterpret_cast<const CWPRETSTRUCT*>(message);
    if (code == HC_ACTION && g_anySize && answered->message == WM_GETMINMAXINFO)
        reinterpret_cast<MINMAXINFO*>(answered->lParam)->ptMinTrackSize = POINT{1, 1};
    return CallNextHookEx(nullptr, code, sent, message);
}

// The class names of the top-level windows made: a test's classes go with its windows.
std::set<std::wstring>& ClassesMade() {
    static std::set<std::wstring> names;
    return names;
}

LRESULT CALLBACK OnWindowEvent(int code, WPARAM hwnd, LPARAM detail) {
    if (code == HCBT_CREATEWND &&
        !reinterpret_cast<const CBT_CREATEWNDW*>(detail)->lpcs->hwndParent) {
        wchar_t name[256];
        const int n = GetClassNameW(reinterpret_cast<HWND>(hwnd), name, 256);
        if (n > 0) ClassesMade().emplace(name, static_cast<std::size_t>(n));
    }
    return CallNextHookEx(nullptr, code, hwnd, detail);
}

void SetWindowSize(HWND hwnd, int width, int height) {
    static HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROCRET, OnAnswered, nullptr, GetCurrentThreadId());
    (void)hook;
    g_anySize = true;
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_anySize = false;
}

} // namespace

bool TakesInput(Native hwnd) {
    return IsWindow(H(hwnd)) && IsWindowEnabled(H(hwnd));
}

bool WantsDoubleClicks(Native hwnd) {
    return (GetClassLongPtrW(H(hwnd), GCL_STYLE) & CS_DBLCLKS) != 0;
}

void ResizeClient(Native hwnd, int width, int height) {
    RECT frame{0, 0, width, height};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(H(hwnd), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(H(hwnd), GWL_EXSTYLE));
    AdjustWindowRectExForDpi(&frame, style, GetMenu(H(hwnd)) != nullptr, exStyle,
                             GetDpiForWindow(H(hwnd)));
    SetWindowSize(H(hwnd), frame.right - frame.left, frame.bottom - frame.top);
    // A menu bar that wraps on a narrow frame takes client height: ask once more for the rest.
    RECT client{};
    GetClientRect(H(hwnd), &client);
    if (client.right != width || client.bottom != height) {
        RECT outer{};
        GetWindowRect(H(hwnd), &outer);
        SetWindowSize(H(hwnd), outer.right - outer.left + width - client.right,
                      outer.bottom - outer.top + height - client.bottom);
    }
    // Pixels beyond the screen are not kept, so a frame that no longer fits where the system
    // placed it moves to the screen's corner, where its pixels can be read back.
    RECT outer{};
    GetWindowRect(H(hwnd), &outer);
    if (outer.right > GetSystemMetrics(SM_CXSCREEN) || outer.bottom > GetSystemMetrics(SM_CYSCREEN))
        SetWindowPos(H(hwnd), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CloseInMenu(Native hwnd) {
    HMENU menu = GetSystemMenu(H(hwnd), FALSE);
    if (!menu) return false;
    const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

void Close(Native hwnd) {
    if (CloseInMenu(hwnd)) PostMessageW(H(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Type(Native edit, const std::wstring& text) {
    SendMessageW(H(edit), EM_SETSEL, 0, -1);
    SendMessageW(H(edit), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(Native button) {
    PostMessageW(H(button), BM_CLICK, 0, 0);
}

// A push button pressed takes the focus and, as the dialog manager has it, the default
// button's part, which WM_NEXTDLGCTL gives; the click itself is left out.
void FocusByMouse(Native control) {
    if (SendMessageW(H(control), WM_GETDLGCODE, 0, 0) &
        (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        PostMessageW(GetParent(H(control)), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        return;
    }
    PostMessageW(H(control), WM_LBUTTONDOWN, MK_LBUTTON, Point(1, 1));
    PostMessageW(H(control), WM_LBUTTONUP, 0, Point(1, 1));
}

void Key(Native dialog, unsigned key, bool shift) {
    HWND target = GetFocus();
    if (!target || (target != H(dialog) && !IsChild(H(dialog), target))) target = H(dialog);
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE before = keys[VK_SHIFT];
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
        MSG msg{};
        msg.hwnd = target;
        msg.message = message;
        msg.wParam = key;
        msg.lParam = 1 | (static_cast<LPARAM>(scan) << 16) |
                     (message == WM_KEYUP ? static_cast<LPARAM>(0xC0000000u) : 0);
        msg.time = GetTickCount();
        if (!IsWindow(H(dialog)) || !IsDialogMessageW(H(dialog), &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    GetKeyboardState(keys);
    keys[VK_SHIFT] = before;
    SetKeyboardState(keys);
}

void Letter(Native dialog, char letter, bool alt) {
    HWND target = GetFocus();
    if (!target || (target != H(dialog) && !IsChild(H(dialog), target))) target = H(dialog);
    const UINT scan =
        MapVirtualKeyW(VkKeyScanW(static_cast<wchar_t>(letter)) & 0xFF, MAPVK_VK_TO_VSC);
    MSG msg{};
    msg.hwnd = target;
    msg.message = alt ? WM_SYSCHAR : WM_CHAR;
    msg.wParam = static_cast<unsigned char>(letter);
    msg.lParam = 1 | (static_cast<LPARAM>(scan) << 16) | (alt ? LPARAM{1} << 29 : 0);
    msg.time = GetTickCount();
    if (!IsWindow(H(dialog)) || !IsDialogMessageW(H(dialog), &msg)) DispatchMessageW(&msg);
}

std::uint32_t Pixel(Native hwnd, int x, int y) {
    RECT client{};
    if (!GetClientRect(H(hwnd), &client) || x < 0 || y < 0 || x >= client.right ||
        y >= client.bottom)
        return 0xFFFFFFFF;
    HDC dc = GetDC(H(hwnd));
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(H(hwnd), dc);
    return colour;
}

bool Visible(Native hwnd) {
    return IsWindowVisible(H(hwnd)) != 0;
}

bool TopLevel(Native hwnd) {
    return IsWindow(H(hwnd)) && !(GetWindowLongPtrW(H(hwnd), GWL_STYLE) & WS_CHILD);
}

int FocusedId(Native dialog) {
    HWND focus = GetFocus();
    if (!focus || !IsChild(H(dialog), focus)) return 0;
    return GetDlgCtrlID(focus);
}

bool WholeTextSelected(Native edit) {
    DWORD start = 0, end = 0;
    SendMessageW(H(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const auto length = static_cast<DWORD>(GetWindowTextLengthW(H(edit)));
    // A selection shows only while the field has the focus.
    return GetFocus() == H(edit) && length > 0 && start == 0 && end == length;
}

std::wstring ProgramFolder() {
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n < MAX_PATH ? n : 0);
    for (wchar_t& c : path)
        if (c == L'\\') c = L'/';
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void CallWhenIdle(void (*idle)(), bool (*pending)()) {
    g_idle = idle;
    g_pending = pending;
    if (g_timer) return;
    g_timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
    SetWindowsHookExW(WH_GETMESSAGE, OnFetch, nullptr, GetCurrentThreadId());
    SetWindowsHookExW(WH_CBT, OnWindowEvent, nullptr, GetCurrentThreadId());
}

// The system's own classes (dialogs, message boxes) refuse, which is as it should be.
void UnregisterClasses() {
    for (const std::wstring& name : ClassesMade())
        UnregisterClassW(name.c_str(), GetModuleHandleW(nullptr));
    ClassesMade().clear();
}

void Drain() {
    bool (*pending)() = g_pending;
    g_pending = nullptr;
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    }
    g_pending = pending;
}

} // namespace win32::input
