// The last board size, kept in the profile file's own section.
#pragma once

#include <cstdint>

inline constexpr const char* kProfileFile = "pelmora.ini";

struct BoardSize {
    std::int16_t width;
    std::int16_t height;
};

// Width, then height, each 6 when not stored; values as read, untested.
BoardSize LoadBoardSize();
// SaveBoardSize is declared in board.h, with the model that calls it from NewGame.
