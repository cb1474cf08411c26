// The floors under the Windows program's paints, in a window of the same 2000 x 2000 client
// area with no layer and no game, timed as paint_timing times the program's. After one move:
// the same two invalidated cells and sent WM_PAINT, painted by the bare API (BeginPaint, one
// FillRect, EndPaint). The whole board: the real GDI calls the layer makes for a 99 x 99 board,
// and no others, into a kept memory context copied to the window once. What the program's
// figures have above these is ours; the floors are the window system's and GDI's. Prints the
// medians per paint in microseconds, paint_timing's names with Floor in front; with --steps
// also the steps of the paint after a move, each its own median.
// Usage: paint_floor [repetitions] [--steps]   (default 9)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The two cells a move repaints on a 99 x 99 board in a 2000 x 2000 client area: cells of 20
// pixels from (10, 10), the 41st and 42nd of the 41st row, as paint_timing's move.
constexpr RECT kCells[2] = {{810, 810, 830, 830}, {830, 810, 850, 830}};

HBRUSH g_brush = nullptr;
bool g_whole = false; // the next paint draws the board
HDC g_picture = nullptr;

// The board as the layer draws it for the game: per cell a fill with the context's colour
// brush, the black edges and the light ones with its colour pen.
void DrawBoard(HDC dc) {
    SelectObject(dc, GetStockObject(DC_PEN));
    const HBRUSH colourBrush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    for (int row = 0; row < 99; ++row)
        for (int col = 0; col < 99; ++col) {
            const RECT r{10 + col * 20, 10 + row * 20, 30 + col * 20, 30 + row * 20};
            const COLORREF colour = RGB((col * 40) & 0xFF, (row * 40) & 0xFF, 0xC0);
            SetDCBrushColor(dc, colour & 0x808080);
            FillRect(dc, &r, colourBrush);
            SetDCPenColor(dc, RGB(0, 0, 0));
            MoveToEx(dc, r.right - 1, r.top + 1, nullptr);
            LineTo(dc, r.right - 1, r.bottom - 1);
            LineTo(dc, r.left, r.bottom - 1);
            SetDCPenColor(dc, colour);
            MoveToEx(dc, r.right - 2, r.top, nullptr);
            LineTo(dc, r.left, r.top);
            LineTo(dc, r.left, r.bottom - 1);
        }
}
// Where the paint's steps end, for --steps.
Clock::time_point g_begun, g_filled, g_ended;

LRESULT CALLBACK FloorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        g_begun = Clock::now();
        if (g_whole) {
            const RECT& r = ps.rcPaint;
            const int saved = SaveDC(g_picture);
            DrawBoard(g_picture);
            RestoreDC(g_picture, saved);
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, g_picture, r.left, r.top,
                   SRCCOPY);
        } else {
            FillRect(dc, &ps.rcPaint, g_brush);
        }
        g_filled = Clock::now();
        EndPaint(hwnd, &ps);
        g_ended = Clock::now();
        return 0;
    }
    if (message == WM_ERASEBKGND) return 1; // the cells cover what they repaint
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND FloorWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = L"PaintFloor";
    if (!RegisterClassW(&wc)) return nullptr;
    const DWORD style = WS_OVERLAPPEDWINDOW;
    RECT frame{0, 0, 2000, 2000};
    AdjustWindowRect(&frame, style, FALSE);
    HWND hwnd = CreateWindowW(L"PaintFloor", L"paint floor", style, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return nullptr;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    // The picture off the screen, as the layer keeps one: a top-down 32-bit DIB section.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2000;
    info.bmiHeader.biHeight = -2000;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    g_picture = CreateCompatibleDC(nullptr);
    if (!bitmap || !g_picture) return nullptr;
    SelectObject(g_picture, bitmap);
    return hwnd;
}

} // namespace

int main(int argc, char** argv) {
    int repetitions = 9;
    bool steps = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--steps") == 0)
            steps = true;
        else
            repetitions = std::max(1, std::atoi(argv[i]));
    }
    g_brush = CreateSolidBrush(RGB(0, 128, 0));
    const HWND hwnd = FloorWindow();
    if (!g_brush || !hwnd) {
        std::fprintf(stderr, "paint_floor: no window\n");
        return 1;
    }
    RECT client;
    GetClientRect(hwnd, &client);
    std::printf("floor client %ld x %ld\n", client.right, client.bottom);
    std::vector<double> invalidates, begins, fills, ends, sends;
    auto move = [&] {
        const Clock::time_point start = Clock::now();
        InvalidateRect(hwnd, &kCells[0], FALSE);
        InvalidateRect(hwnd, &kCells[1], FALSE);
        const Clock::time_point invalidated = Clock::now();
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        const Clock::time_point sent = Clock::now();
        invalidates.push_back(Micros(start, invalidated));
        begins.push_back(Micros(invalidated, g_begun));
        fills.push_back(Micros(g_begun, g_filled));
        ends.push_back(Micros(g_filled, g_ended));
        sends.push_back(Micros(g_ended, sent));
    };
    auto whole = [&] {
        g_whole = true;
        InvalidateRect(hwnd, nullptr, FALSE);
        SendMessageW(hwnd, WM_PAINT, 0, 0);
        g_whole = false;
    };
    // As paint_timing: one of each first, then the two in turn.
    whole();
    for (int i = 0; i < 20; ++i) move();
    std::vector<double> wholes, moves;
    for (int r = 0; r < repetitions; ++r) {
        Clock::time_point start = Clock::now();
        for (int i = 0; i < 5; ++i) whole();
        wholes.push_back(Micros(start, Clock::now()) / 5);
        invalidates.clear();
        begins.clear();
        fills.clear();
        ends.clear();
        sends.clear();
        start = Clock::now();
        for (int i = 0; i < 200; ++i) move();
        moves.push_back(Micros(start, Clock::now()) / 200);
    }
    std::printf("FloorWholeBoard %.1f us\n", Median(wholes));
    std::printf("FloorAfterOneMove %.1f us\n", Median(moves));
    if (steps) {
        std::printf("  InvalidateRect x2 %.1f\n  to BeginPaint's return %.1f\n"
                    "  FillRect %.1f\n  EndPaint %.1f\n  back from SendMessage %.1f\n",
                    Median(invalidates), Median(begins), Median(fills), Median(ends),
                    Median(sends));
    }
    DestroyWindow(hwnd);
    DeleteObject(g_brush);
    return 0;
}
