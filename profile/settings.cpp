// The last board size, kept under "Pelmora" as Width and Height: read once at start-up and
// written by every NewGame.
#include "settings.h"

#include "board.h"
#include "win16.h"

#include <cstdio>

BoardSize LoadBoardSize() {
    BoardSize size;
    size.width =
        static_cast<std::int16_t>(GetPrivateProfileInt("Pelmora", "Width", 6, kProfileFile));
    size.height =
        static_cast<std::int16_t>(GetPrivateProfileInt("Pelmora", "Height", 6, kProfileFile));
    return size;
}

void SaveBoardSize(std::int16_t width, std::int16_t height) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", width);
    WritePrivateProfileString("Pelmora", "Width", text, kProfileFile);
    std::snprintf(text, sizeof text, "%d", height);
    WritePrivateProfileString("Pelmora", "Height", text, kProfileFile);
}
