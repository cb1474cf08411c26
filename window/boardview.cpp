// The BoardView: the board's layout in the main window's client area, its drawing cell by
// cell, the repainting of single cells, and the caption with the size and the move count.
#include "boardview.h"

#include "board.h"

BoardView g_view;

namespace {

// Every coordinate is a signed 16-bit value, as in the Windows interface.
using i16 = std::int16_t;

constexpr i16 kMinCellSize = 3;

RECT CellRect(const BoardView& view, i16 col, i16 row) {
    const i16 left = static_cast<i16>(view.originX + col * view.cellSize);
    const i16 top = static_cast<i16>(view.originY + row * view.cellSize);
    return {left, top, static_cast<i16>(left + view.cellSize),
            static_cast<i16>(top + view.cellSize)};
}

// The fill is the cell's colour at half intensity in every channel.
constexpr COLORREF kHalf = 0x808080;

// A raised tile: black right and bottom edges, light top and left edges in the full colour,
// the corner pixels top right and bottom left left in the fill. The pressed tile is black at
// the top and the left only. End points are left out by LineTo.
void DrawCell(HDC dc, const RECT& r, COLORREF colour, bool selected) {
    const HBRUSH brush = CreateSolidBrush(colour & kHalf);
    FillRect(dc, &r, brush);
    DeleteObject(brush);

    const HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
    if (selected) {
        MoveTo(dc, static_cast<i16>(r.right - 1), r.top);
        LineTo(dc, r.left, r.top);
        LineTo(dc, r.left, r.bottom);
        SelectObject(dc, previous);
        return;
    }
    MoveTo(dc, static_cast<i16>(r.right - 1), static_cast<i16>(r.top + 1));
    LineTo(dc, static_cast<i16>(r.right - 1), static_cast<i16>(r.bottom - 1));
    LineTo(dc, r.left, static_cast<i16>(r.bottom - 1));
    SelectObject(dc, CreatePen(PS_SOLID, 1, colour));
    MoveTo(dc, static_cast<i16>(r.right - 2), r.top);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.left, static_cast<i16>(r.bottom - 1));
    DeleteObject(SelectObject(dc, previous));
}

} // namespace

// As large as fits with at least one pixel of background on every side, never below 3
// pixels, centred with an odd spare pixel going to the left or top. Divisions truncate
// toward zero, so a board that overhangs the client area gets negative origins.
void BoardView::Resize(std::int16_t clientWidth, std::int16_t clientHeight) {
    const i16 a = static_cast<i16>(static_cast<i16>(clientWidth - 2) / g_board.width);
    const i16 b = static_cast<i16>(static_cast<i16>(clientHeight - 2) / g_board.height);
    cellSize = a < b ? a : b;
    if (cellSize < kMinCellSize) cellSize = kMinCellSize;
    originX = static_cast<i16>(
        static_cast<i16>(clientWidth - static_cast<i16>(g_board.width * cellSize) + 1) / 2);
    originY = static_cast<i16>(
        static_cast<i16>(clientHeight - static_cast<i16>(g_board.height * cellSize) + 1) / 2);
}

// Cells that miss the update rectangle cost only their rectangle: no drawing object is made
// for them, so a move on a large board redraws the two cells it changed. Every brush and pen
// is gone again when its cell is drawn.
void BoardView::Paint() {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    if (g_board.cells != nullptr) {
        for (i16 row = 0; row < g_board.height; ++row) {
            for (i16 col = 0; col < g_board.width; ++col) {
                const RECT r = CellRect(*this, col, row);
                RECT common;
                if (!IntersectRect(&common, &ps.rcPaint, &r)) continue;
                const COLORREF colour = g_board.palette[g_board.cells[col + row * g_board.width]];
                DrawCell(dc, r, colour, col == g_board.selCol && row == g_board.selRow);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

// No erase: the cell covers its whole square, so the background never flickers through.
void BoardView::InvalidateCell(std::int16_t col, std::int16_t row) {
    const RECT r = CellRect(*this, col, row);
    InvalidateRect(hwnd, &r, FALSE);
}

void Board::ShowTitle() {
    char text[256];
    wsprintf(text, "ペルモラ - (%dx%d) %d手", width, height, moves);
    SetWindowText(g_view.hwnd, text);
}

void InvalidateCell(std::int16_t col, std::int16_t row) {
    g_view.InvalidateCell(col, row);
}

void ResizeToClientArea() {
    RECT client;
    GetClientRect(g_view.hwnd, &client);
    g_view.Resize(client.right, client.bottom);
}

void InvalidateBoard() {
    InvalidateRect(g_view.hwnd, nullptr, TRUE);
}
