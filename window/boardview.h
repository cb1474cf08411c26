// The board's place in the main window, its drawing and the caption.
#pragma once

#include "win16.h"

#include <cstdint>

struct BoardView {
    HWND hwnd = 0;
    std::int16_t originX = 1;
    std::int16_t originY = 1;
    std::int16_t cellSize = 16;

    // WM_CREATE: stores the window and starts the first game of the stored size.
    void OnCreate(HWND window);
    // The layout rule for a client area of this size and the Board's current size.
    void Resize(std::int16_t clientWidth, std::int16_t clientHeight);
    void Paint();
    void InvalidateCell(std::int16_t col, std::int16_t row);
};

extern BoardView g_view;
