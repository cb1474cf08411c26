// The one global Board: its lifetime, the move rule and the generation of a new game.
#include "board.h"

#include "rand15.h"

#include <cstdlib>

Board g_board;

namespace {

constexpr std::int16_t kDefaultSize = 6;
constexpr std::int16_t kMaxSize = 99;
constexpr std::int16_t kMaxMoves = 32767;

// There is only the one Board, so the exit routine knows whose cells to release.
void ReleaseBoardCells() {
    g_board.ReleaseCells();
}

// The ranges are checked first, so the product is formed only from values up to 99.
bool IsValidSize(std::int16_t w, std::int16_t h) {
    if (w < 1 || w > kMaxSize || h < 1 || h > kMaxSize) return false;
    return (w * h) % 3 == 0;
}

} // namespace

Board::Board() : palette{0x0000FF, 0x00FF00, 0xFF0000} {
    std::atexit(ReleaseBoardCells);
}

void Board::ReleaseCells() {
    delete[] cells;
    cells = nullptr;
}

void Board::Click(std::int16_t col, std::int16_t row) {
    // The old selection's square is repainted whatever the pick turns out to be.
    if (selCol >= 0) InvalidateCell(selCol, selRow);
    if (col < 0 || col >= width || row < 0 || row >= height) {
        selCol = -1;
        return;
    }
    if (col == selCol && row == selRow) {
        selCol = -1;
        return;
    }
    InvalidateCell(col, row);
    if (selCol < 0) {
        selCol = col;
        selRow = row;
        return;
    }
    const int distance = std::abs(col - selCol) + std::abs(row - selRow);
    if (distance != 1) {
        selCol = col;
        selRow = row;
        return;
    }
    const int selected = selCol + selRow * width;
    const int picked = col + row * width;
    const std::int16_t a = cells[selected];
    const std::int16_t b = cells[picked];
    if (a == b) {
        selCol = col;
        selRow = row;
        return;
    }

    --count[a];
    --count[b];
    const std::int16_t c = static_cast<std::int16_t>(3 - a - b);
    cells[selected] = c;
    cells[picked] = c;
    count[c] += 2;
    selCol = -1;
    if (moves < kMaxMoves) ++moves;
    ShowTitle();
    // Only the colour that grew can have reached the total. FinishGame sees the move complete.
    if (count[c] == width * height) FinishGame();
}

bool Board::IsSolved() const {
    const int total = width * height;
    return count[0] == total || count[1] == total || count[2] == total;
}

void Board::NewGame(std::int16_t w, std::int16_t h) {
    if (!IsValidSize(w, h)) {
        w = kDefaultSize;
        h = kDefaultSize;
    }
    delete[] cells;
    cells = new std::int16_t[w * h];
    width = w;
    height = h;
    // Stored on every call, also for the size already in use, and before any draw.
    SaveBoardSize(w, h);
    selCol = -1;
    count[0] = count[1] = count[2] = 0;

    // One draw per cell, in row-major order: the draws of a seed fix the board.
    int index = 0;
    for (std::int16_t r = 0; r < h; ++r) {
        for (std::int16_t c = 0; c < w; ++c, ++index) {
            const std::int16_t k = RandomIndex(3);
            cells[index] = k;
            ++count[k];
        }
    }

    // While the counts differ there is a colour above the target and one below it, so each
    // round moves one cell from an over-full colour to the lowest-numbered short one.
    const std::int16_t target = static_cast<std::int16_t>(w * h / 3);
    while (count[0] != target || count[1] != target || count[2] != target) {
        int cell;
        std::int16_t k;
        do {
            // Column first, then row: the order of the draws is part of the sequence.
            const std::int16_t col = RandomIndex(w);
            const std::int16_t row = RandomIndex(h);
            cell = col + row * w;
            k = cells[cell];
        } while (count[k] <= target);
        --count[k];
        std::int16_t m = 0;
        while (count[m] >= target) ++m;
        cells[cell] = m;
        ++count[m];
    }

    ResizeToClientArea();
    InvalidateBoard();
    moves = 0;
    ShowTitle();
}

void Board::RestartIfSolved() {
    for (int k = 0; k < 3; ++k) {
        if (count[k] == width * height) {
            NewGame(width, height);
            return;
        }
    }
}
