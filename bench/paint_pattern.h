// The drawing the painting benchmarks time: one paint of a 2000 x 2000 client with 10,000
// FillRect calls and 60,000 one-pixel LineTo segments, cells drawn the way the game draws
// them plus two diagonals each, and the plain fill they are compared with.
#pragma once

#include "win16.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace paint_pattern {

constexpr int kSide = 2000, kCell = 20, kCells = kSide / kCell; // 100 x 100 cells
constexpr int kFillRects = kCells * kCells;
constexpr int kLineSegments = kCells * kCells * 6;

inline void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveTo(dc, static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0));
    LineTo(dc, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1));
}

// Invalidates the whole client without erasing and paints it.
inline void PaintCells(HWND hwnd) {
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    InvalidateRect(hwnd, nullptr, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    for (int row = 0; row < kCells; ++row)
        for (int col = 0; col < kCells; ++col) {
            const int l = col * kCell, t = row * kCell, r = l + kCell, b = t + kCell;
            const COLORREF c = colours[(row + col) % 3];
            RECT cell{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t),
                      static_cast<std::int16_t>(r), static_cast<std::int16_t>(b)};
            HBRUSH brush = CreateSolidBrush(c & 0x808080);
            FillRect(dc, &cell, brush);
            DeleteObject(brush);
            HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
            Line(dc, r - 1, t + 1, r - 1, b - 1); // two segments on the dark edges
            LineTo(dc, static_cast<std::int16_t>(l), static_cast<std::int16_t>(b - 1));
            Line(dc, l, t, r, b); // the two diagonals
            Line(dc, r - 1, t, l - 1, b);
            HPEN light = CreatePen(PS_SOLID, 1, c);
            SelectObject(dc, light);
            Line(dc, r - 2, t, l, t); // two segments on the light edges
            LineTo(dc, static_cast<std::int16_t>(l), static_cast<std::int16_t>(b - 1));
            DeleteObject(SelectObject(dc, previous));
        }
    EndPaint(hwnd, &ps);
}

// The floor the paints are measured against: every pixel of a buffer as large as the surface
// written once.
inline void BM_PlainFill(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    std::uint32_t value = 0x808000;
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), value++);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

} // namespace paint_pattern
