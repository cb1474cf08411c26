// The puzzle's whole state, its move rule and its generation: the one global Board.
#pragma once

#include <cstdint>

struct Board {
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t selCol = 0;       // -1: nothing selected
    std::int16_t selRow = 0;       // meaningful only while selCol >= 0
    std::int16_t* cells = nullptr; // width * height colour indices, row-major; owned
    std::int16_t count[3] = {0, 0, 0};
    std::uint32_t palette[3]; // 0x00BBGGRR for red, green, blue
    // Saturates: a move made at 32767 leaves it at 32767, so the caption and the score tables
    // never see a negative count.
    std::int16_t moves = 0;

    // Fills the palette and registers the release of `cells` at process exit.
    Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Any col and row, also outside the board: a pick selects, deselects or makes a move.
    void Click(std::int16_t col, std::int16_t row);
    // One colour covers the whole board.
    bool IsSolved() const;
    // Valid sizes: w and h from 1 to 99 and w * h a multiple of 3. Any other size (a stored size
    // that went bad) is replaced by 6 x 6 before anything happens, so 6 x 6 is what gets
    // stored, laid out and played; the generation then always ends.
    void NewGame(std::int16_t w, std::int16_t h);
    // A new game of the same size, only when the board is solved; otherwise nothing at all.
    void RestartIfSolved();
    // Frees `cells`; run at process exit.
    void ReleaseCells();

    // Supplied by the window part: the caption shows the size and `moves` at once.
    void ShowTitle();
    // Supplied by the dialogs part: runs when a move has solved the board.
    void FinishGame();
};

extern Board g_board;

// ---- Calls to later parts, defined there (tests link recording versions) ---------------

// Window part: the cell's square is repainted later, without erasing.
void InvalidateCell(std::int16_t col, std::int16_t row);
// Window part: the layout rule applied to the main window's current client area.
void ResizeToClientArea();
// Window part: the whole client area is repainted later, background erased.
void InvalidateBoard();
// Profile part: width, then height, stored as the last board size.
void SaveBoardSize(std::int16_t width, std::int16_t height);
