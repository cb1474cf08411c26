// Shared ground for the main window's program-level tests: readers of what the player sees,
// cell pixels and the stored size, on top of the program tests' fixture.
#pragma once

#include "board.h"
#include "boardview.h"
#include "mainwindow.h"
#include "program_fixture.h"
#include "resource.h"
#include "testing.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

using namespace program_test;

inline constexpr COLORREF kBackground = RGB(128, 128, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

// The cell's square by the view's current layout.
inline RECT CellRect(int col, int row) {
    const int s = g_view.cellSize;
    return {static_cast<std::int16_t>(g_view.originX + col * s),
            static_cast<std::int16_t>(g_view.originY + row * s),
            static_cast<std::int16_t>(g_view.originX + (col + 1) * s),
            static_cast<std::int16_t>(g_view.originY + (row + 1) * s)};
}
// The colour the board holds in a cell, from the Board's public cells and palette.
inline COLORREF CellColour(int col, int row) {
    return g_board.palette[g_board.cells[col + row * g_board.width]];
}

// What a cell looks like at (x, y), by the tile rule: the pressed tile is black along its
// top row and left column; the raised one has black right and bottom edges, light top and
// left edges in the full colour, and the fill at the top-right and bottom-left corners.
inline COLORREF TilePixel(const RECT& r, COLORREF colour, bool selected, int x, int y) {
    const COLORREF fill = colour & 0x808080;
    if (selected) return (y == r.top || x == r.left) ? kBlack : fill;
    if ((x == r.right - 1 && y >= r.top + 1) || (y == r.bottom - 1 && x >= r.left + 1))
        return kBlack;
    if ((y == r.top && x <= r.right - 2) || (x == r.left && y <= r.bottom - 2)) return colour;
    return fill;
}

// Every pixel of the client area, row by row.
inline std::vector<COLORREF> ClientPixels() {
    RECT client;
    GetClientRect(g_view.hwnd, &client);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) pixels.push_back(tp::Pixel(g_view.hwnd, x, y));
    return pixels;
}

// Counts the pixels that differ between two snapshots inside and outside a rectangle.
struct Changes {
    int inside = 0;
    int outside = 0;
};
inline Changes Compare(const std::vector<COLORREF>& before, const std::vector<COLORREF>& after,
                       const RECT& r) {
    RECT client;
    GetClientRect(g_view.hwnd, &client);
    Changes changes;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const auto i = static_cast<std::size_t>(y * client.right + x);
            if (before.at(i) == after.at(i)) continue;
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ++(in ? changes.inside : changes.outside);
        }
    }
    return changes;
}

// Whether the cell shows pressed: the top-right corner is black only on the pressed tile.
inline bool LooksSelected(int col, int row) {
    const RECT r = CellRect(col, row);
    return tp::Pixel(g_view.hwnd, r.right - 1, r.top) == kBlack;
}

// A pair of neighbouring cells of different colours, left to right or top to bottom, found
// from the fills on the screen. Every valid board of more than one cell has one.
struct Pair {
    int col, row, col2, row2;
};
inline std::optional<Pair> DifferentNeighbours() {
    for (int row = 0; row < g_board.height; ++row) {
        for (int col = 0; col < g_board.width; ++col) {
            const COLORREF here = tp::Pixel(g_view.hwnd, CellX(col), CellY(row));
            if (col + 1 < g_board.width &&
                here != tp::Pixel(g_view.hwnd, CellX(col + 1), CellY(row)))
                return Pair{col, row, col + 1, row};
            if (row + 1 < g_board.height &&
                here != tp::Pixel(g_view.hwnd, CellX(col), CellY(row + 1)))
                return Pair{col, row, col, row + 1};
        }
    }
    return std::nullopt;
}

class WindowTest : public program_test::ProgramTest {
protected:
    // The stored board size as the game reads it back, -1 for a missing key.
    static int StoredSize(const char* key) {
        return static_cast<std::int16_t>(GetPrivateProfileInt("Pelmora", key, -1, "pelmora.ini"));
    }
};

} // namespace window_test
