// How long the board view takes to draw: a full paint of a 3 x 3, 9 x 9 and 99 x 99 board in a
// 2000 x 2000 client area, the paint of the two cells that a move leaves on the largest, and
// next to them one plain fill of the board's pixels and a fill of each cell without its edges.
#include "board.h"
#include "boardview.h"
#include "mainwindow.h"
#include "testing.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The real main window on the headless backend, with a 2000 x 2000 client area.
HWND MainWindow() {
    static const HWND hwnd = [] {
        // The first game stores its size: into a folder of its own, never the user's profile.
        static std::string home = "/tmp/pelmora-window-bench.XXXXXX";
        if (mkdtemp(home.data()) == nullptr) std::abort();
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
        RegisterMainClass(1);
        CreateMainWindow(1, SW_SHOWNORMAL);
        testing_platform::ResizeClient(g_view.hwnd, 2000, 2000);
        return g_view.hwnd;
    }();
    return hwnd;
}

// The main window with a board of side x side cells, as large as the client area allows (20
// pixels for 99 x 99, 666 for 3 x 3).
HWND Board(int side) {
    const HWND hwnd = MainWindow();
    if (g_board.width != side || g_board.height != side) {
        g_board.NewGame(static_cast<std::int16_t>(side), static_cast<std::int16_t>(side));
        ResizeToClientArea();
    }
    return hwnd;
}

RECT BoardRect() {
    const auto side = static_cast<std::int16_t>(g_board.width * g_view.cellSize);
    return {g_view.originX, g_view.originY, static_cast<std::int16_t>(g_view.originX + side),
            static_cast<std::int16_t>(g_view.originY + side)};
}

void BM_PaintWholeBoard(benchmark::State& state) {
    const auto side = static_cast<int>(state.range(0));
    const HWND hwnd = Board(side);
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
    state.counters["cellSize"] = g_view.cellSize;
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_PaintWholeBoard)->Arg(3)->Arg(9)->Arg(99)->Unit(benchmark::kMillisecond);

// The move's two neighbouring cells, as Click leaves them invalid.
void BM_PaintAfterOneMove(benchmark::State& state) {
    const HWND hwnd = Board(99);
    for (auto _ : state) {
        InvalidateCell(40, 40);
        InvalidateCell(41, 40);
        SendMessage(hwnd, WM_PAINT, 0, 0);
    }
}
BENCHMARK(BM_PaintAfterOneMove)->Unit(benchmark::kMicrosecond);

// The floor for the whole paint: one brush filling the same pixels at once. Out of line, so
// that callgrind can count it alone (--toggle-collect), as it counts BoardView::Paint.
[[gnu::noinline]] void PlainFill(HWND hwnd, const RECT& board) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const HBRUSH brush = CreateSolidBrush(0x008000);
    FillRect(dc, &board, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
}

void BM_PlainFillOfTheBoard(benchmark::State& state) {
    const HWND hwnd = Board(static_cast<int>(state.range(0)));
    const RECT board = BoardRect();
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        PlainFill(hwnd, board);
    }
}
BENCHMARK(BM_PlainFillOfTheBoard)->Arg(3)->Arg(9)->Arg(99)->Unit(benchmark::kMillisecond);

// The cells' fills alone, one brush each: what the paint costs without its edges.
void BM_FillEachCell(benchmark::State& state) {
    const HWND hwnd = Board(99);
    for (auto _ : state) {
        InvalidateRect(hwnd, nullptr, FALSE);
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        const std::int16_t s = g_view.cellSize;
        for (std::int16_t row = 0; row < 99; ++row) {
            for (std::int16_t col = 0; col < 99; ++col) {
                const auto left = static_cast<std::int16_t>(g_view.originX + col * s);
                const auto top = static_cast<std::int16_t>(g_view.originY + row * s);
                const RECT r = {left, top, static_cast<std::int16_t>(left + s),
                                static_cast<std::int16_t>(top + s)};
                const HBRUSH brush = CreateSolidBrush(0x008000);
                FillRect(dc, &r, brush);
                DeleteObject(brush);
            }
        }
        EndPaint(hwnd, &ps);
    }
}
BENCHMARK(BM_FillEachCell)->Unit(benchmark::kMillisecond);

} // namespace
