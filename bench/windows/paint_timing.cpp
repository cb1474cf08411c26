// How long the Windows program's board view takes to paint under the real window system: the
// full paint of a 99 x 99 board in a 2000 x 2000 client area, the paint after one move and a
// plain fill of the board's pixels, as bench/window_bench measures them on the core. Each
// repetition runs the three in turn; the medians per paint are printed in microseconds.
// Usage: paint_timing [repetitions]   (default 9)
#include "board.h"
#include "boardview.h"
#include "mainwindow.h"
#include "win16.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per call of `paint`, over `count` calls.
double Time(int count, const std::function<void()>& paint) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) paint();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The main window with a client area of 2000 x 2000 and a 99 x 99 board.
HWND MainWindow() {
    RegisterMainClass(1);
    CreateMainWindow(1, SW_SHOWNORMAL);
    const HWND hwnd = g_view.hwnd;
    RECT outer, client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    const int frameWidth = (outer.right - outer.left) - client.right;
    const int frameHeight = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(hwnd, 0, 0, 0, static_cast<std::int16_t>(2000 + frameWidth),
                 static_cast<std::int16_t>(2000 + frameHeight), SWP_NOZORDER);
    g_board.NewGame(99, 99);
    ResizeToClientArea();
    return hwnd;
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const HWND hwnd = MainWindow();
    RECT client;
    GetClientRect(hwnd, &client);
    std::printf("client %d x %d, cells of %d pixels\n", client.right, client.bottom,
                g_view.cellSize);
    const auto side = static_cast<std::int16_t>(99 * g_view.cellSize);
    const RECT board{g_view.originX, g_view.originY,
                     static_cast<std::int16_t>(g_view.originX + side),
                     static_cast<std::int16_t>(g_view.originY + side)};
    auto whole = [hwnd] {
        InvalidateRect(hwnd, nullptr, FALSE);
        SendMessage(hwnd, WM_PAINT, 0, 0);
    };
    auto move = [hwnd] {
        InvalidateCell(40, 40);
        InvalidateCell(41, 40);
        SendMessage(hwnd, WM_PAINT, 0, 0);
    };
    auto fill = [hwnd, board] {
        InvalidateRect(hwnd, nullptr, FALSE);
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        const HBRUSH brush = CreateSolidBrush(0x008000);
        FillRect(dc, &board, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
    };
    // One of each first, so that no repetition pays for what the first paint makes.
    whole();
    move();
    fill();
    std::vector<double> wholes, moves, fills;
    for (int r = 0; r < repetitions; ++r) {
        wholes.push_back(Time(5, whole));
        moves.push_back(Time(200, move));
        fills.push_back(Time(5, fill));
    }
    std::printf("PaintWholeBoard %.1f us\n", Median(wholes));
    std::printf("PaintAfterOneMove %.1f us\n", Median(moves));
    std::printf("PlainFillOfTheBoard %.1f us\n", Median(fills));
    DestroyWindow(hwnd);
    return 0;
}
