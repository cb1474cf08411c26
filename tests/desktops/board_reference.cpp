// Reads the board back from a screenshot of the real program: runs the game on the headless
// backend with the same profile and clock, finds the client area in the screenshot (the
// bounding box of the board's background colour, which rims the board on every side), lays
// the board out for that size and compares cell for cell and pixel for pixel; with cells given,
// it first presses those cells in turn, as the player did on the screen.
// Usage: board_reference SCREENSHOT.ppm [COL,ROW ...]   (binary PPM, 8 bits a channel)
#include "board.h"
#include "boardview.h"
#include "testing.h"
#include "win16.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace tp = testing_platform;

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool ReadPpm(const char* path, Shot& shot) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> shot.width >> shot.height >> maxValue;
    in.get();
    if (!in || magic != "P6" || maxValue != 255 || shot.width <= 0 || shot.height <= 0)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(shot.width) * shot.height * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    shot.pixels.resize(bytes.size() / 3);
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
        shot.pixels[i] = bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2];
    return true;
}

std::uint32_t Rgb(COLORREF c) {
    return static_cast<std::uint32_t>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
}

Shot g_shot;
int g_status = 1;
std::vector<std::pair<int, int>> g_presses; // cells, in the order the player pressed them

// Runs once the first board is painted: finds the client, lays the board out for it, and
// compares after the repaint.
void Compare() {
    const HWND hwnd = g_view.hwnd;
    const std::uint32_t background = Rgb(tp::Pixel(hwnd, 0, 0));
    int left = g_shot.width, top = g_shot.height, right = -1, bottom = -1;
    for (int y = 0; y < g_shot.height; ++y) {
        for (int x = 0; x < g_shot.width; ++x) {
            if (g_shot.At(x, y) != background) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        std::printf("board_reference: the background colour %06X is nowhere on the screen\n",
                    background);
        tp::Close(hwnd);
        return;
    }
    const int width = right - left + 1, height = bottom - top + 1;
    tp::ResizeClient(hwnd, width, height);
    tp::Script([hwnd] {
        for (const auto& [col, row] : g_presses)
            tp::Press(hwnd, g_view.originX + col * g_view.cellSize + g_view.cellSize / 2,
                      g_view.originY + row * g_view.cellSize + g_view.cellSize / 2);
    });
    tp::Script([=] {
        long wrongPixels = 0;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (g_shot.At(left + x, top + y) == Rgb(tp::Pixel(hwnd, x, y))) continue;
                if (wrongPixels++ == 0) firstX = x, firstY = y;
            }
        }
        int wrongCells = 0;
        for (int row = 0; row < g_board.height; ++row) {
            for (int col = 0; col < g_board.width; ++col) {
                const int x = g_view.originX + col * g_view.cellSize + g_view.cellSize / 2;
                const int y = g_view.originY + row * g_view.cellSize + g_view.cellSize / 2;
                // A tile is filled at half intensity and lit in the full colour on its left,
                // the selected one black there.
                const COLORREF colour = g_board.palette[g_board.cells[col + row * g_board.width]];
                const bool selected = col == g_board.selCol && row == g_board.selRow;
                const std::uint32_t fill = g_shot.At(left + x, top + y);
                const std::uint32_t edge = g_shot.At(left + x - g_view.cellSize / 2, top + y);
                if (fill == Rgb(colour & 0x808080) && edge == (selected ? 0 : Rgb(colour)))
                    continue;
                if (wrongCells++ < 5)
                    std::printf("board_reference: cell (%d, %d) shows %06X lit %06X, the board "
                                "has colour %06X\n",
                                col, row, fill, edge, Rgb(colour));
            }
        }
        std::printf("board_reference: client %dx%d at (%d, %d), board %dx%d at (%d, %d), cell %d, "
                    "%d moves: %d cells and %ld of %ld pixels differ",
                    width, height, left, top, g_board.width, g_board.height, g_view.originX,
                    g_view.originY, g_view.cellSize, g_board.moves, wrongCells, wrongPixels,
                    static_cast<long>(width) * height);
        if (wrongPixels > 0)
            std::printf(" (the first at client (%d, %d): %06X on the screen, %06X drawn)", firstX,
                        firstY, g_shot.At(left + firstX, top + firstY),
                        Rgb(tp::Pixel(hwnd, firstX, firstY)));
        std::printf("\n");
        g_status = wrongCells == 0 && wrongPixels == 0 ? 0 : 1;
        tp::Close(hwnd);
    });
}

} // namespace

int main(int argc, char** argv) {
    bool usable = argc >= 2 && ReadPpm(argv[1], g_shot);
    for (int i = 2; usable && i < argc; ++i) {
        int col = -1, row = -1;
        usable = std::sscanf(argv[i], "%d,%d", &col, &row) == 2 && col >= 0 && row >= 0;
        g_presses.emplace_back(col, row);
    }
    if (!usable) {
        std::fprintf(stderr, "usage: board_reference SCREENSHOT.ppm [COL,ROW ...] (a binary PPM; "
                             "the cells pressed in turn)\n");
        return 2;
    }
    tp::Script(Compare);
    char commandLine[] = "";
    WinMain(1, 0, commandLine, SW_SHOWNORMAL);
    return g_status;
}
