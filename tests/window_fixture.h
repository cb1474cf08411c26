// Shared ground for the main window's program-level tests: a fresh profile folder per test,
// the real program run through WinMain with scripted steps, and readers of what the player
// sees: captions, cell pixels and the profile file.
#pragma once

#include "board.h"
#include "boardview.h"
#include "mainwindow.h"
#include "resource.h"
#include "testing.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace window_test {

namespace tp = testing_platform;

inline constexpr COLORREF kBackground = RGB(128, 128, 0);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);

inline std::string GameCaption(int width, int height, int moves) {
    return "ペルモラ - (" + std::to_string(width) + "x" + std::to_string(height) + ") " +
           std::to_string(moves) + "手";
}

// The cell's square by the view's current layout.
inline RECT CellRect(int col, int row) {
    const int s = g_view.cellSize;
    return {static_cast<std::int16_t>(g_view.originX + col * s),
            static_cast<std::int16_t>(g_view.originY + row * s),
            static_cast<std::int16_t>(g_view.originX + (col + 1) * s),
            static_cast<std::int16_t>(g_view.originY + (row + 1) * s)};
}
inline int CellX(int col) {
    return g_view.originX + col * g_view.cellSize + g_view.cellSize / 2;
}
inline int CellY(int row) {
    return g_view.originY + row * g_view.cellSize + g_view.cellSize / 2;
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

// Runs the program until its window is gone and returns WinMain's result. The queued steps
// act meanwhile, one each time a message loop (the main one or a dialog's) has nothing to do.
inline int RunProgram() {
    char commandLine[] = "";
    return WinMain(1, 0, commandLine, SW_SHOWNORMAL);
}
inline void Step(std::function<void()> step) {
    tp::Script(std::move(step));
}
inline void CloseProgram() {
    Step([] { tp::Close(g_view.hwnd); });
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        tp::Reset();
        const char* base = std::getenv("XDG_CONFIG_HOME");
        if (base) base_ = base;
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/window.XXXXXX";
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }

    void TearDown() override {
        tp::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
        if (base_) setenv("XDG_CONFIG_HOME", base_->c_str(), 1);
    }

    std::string ProfilePath() const { return home_ + "/pelmora.ini"; }
    void WriteProfile(const std::string& bytes) const {
        std::ofstream(ProfilePath(), std::ios::binary) << bytes;
    }
    std::string ProfileBytes() const {
        std::ifstream in(ProfilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stored board size as the game reads it back, -1 for a missing key.
    static int StoredSize(const char* key) {
        return static_cast<std::int16_t>(GetPrivateProfileInt("Pelmora", key, -1, "pelmora.ini"));
    }

private:
    std::string home_;
    std::optional<std::string> base_;
};

} // namespace window_test
