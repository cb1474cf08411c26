// IDI_APP: the application icon, a 3 x 3 board exactly as the board view paints it with
// 10-pixel cells from (1, 1) on the window background, the centre cell selected.
#include "templates.h"

#include <array>

namespace {

// The sixteen colours of the icon, as 0x00BBGGRR, and the letter that stands for each in the
// picture below. Half-intensity colours fill the cells; full ones are their light edges.
constexpr COLORREF kPalette[16] = {
    0x000000, // k black: the dark edges
    0x000080, // r half red
    0x008000, // g half green
    0x008080, // o olive: the window background
    0x800000, // b half blue
    0x800080, // p purple
    0x808000, // t teal
    0xC0C0C0, // s silver
    0x808080, // d dark grey
    0x0000FF, // R red
    0x00FF00, // G green
    0x00FFFF, // Y yellow
    0xFF0000, // B blue
    0xFF00FF, // M magenta
    0xFFFF00, // C cyan
    0xFFFFFF, // W white
};
constexpr char kLetters[] = "krgobptsdRGYBMCW";

// Row by row green, green, blue / blue, red, red / red, blue, green.
constexpr const char* kPicture[32] = {
    "oooooooooooooooooooooooooooooooo", "oGGGGGGGGGgGGGGGGGGGgBBBBBBBBBbo",
    "oGggggggggkGggggggggkBbbbbbbbbko", "oGggggggggkGggggggggkBbbbbbbbbko",
    "oGggggggggkGggggggggkBbbbbbbbbko", "oGggggggggkGggggggggkBbbbbbbbbko",
    "oGggggggggkGggggggggkBbbbbbbbbko", "oGggggggggkGggggggggkBbbbbbbbbko",
    "oGggggggggkGggggggggkBbbbbbbbbko", "oGggggggggkGggggggggkBbbbbbbbbko",
    "ogkkkkkkkkkgkkkkkkkkkbkkkkkkkkko", "oBBBBBBBBBbkkkkkkkkkkRRRRRRRRRro",
    "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko", "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko",
    "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko", "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko",
    "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko", "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko",
    "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko", "oBbbbbbbbbkkrrrrrrrrrRrrrrrrrrko",
    "obkkkkkkkkkkrrrrrrrrrrkkkkkkkkko", "oRRRRRRRRRrBBBBBBBBBbGGGGGGGGGgo",
    "oRrrrrrrrrkBbbbbbbbbkGggggggggko", "oRrrrrrrrrkBbbbbbbbbkGggggggggko",
    "oRrrrrrrrrkBbbbbbbbbkGggggggggko", "oRrrrrrrrrkBbbbbbbbbkGggggggggko",
    "oRrrrrrrrrkBbbbbbbbbkGggggggggko", "oRrrrrrrrrkBbbbbbbbbkGggggggggko",
    "oRrrrrrrrrkBbbbbbbbbkGggggggggko", "oRrrrrrrrrkBbbbbbbbbkGggggggggko",
    "orkkkkkkkkkbkkkkkkkkkgkkkkkkkkko", "oooooooooooooooooooooooooooooooo",
};

constexpr BYTE IndexOf(char letter) {
    for (BYTE i = 0; i < 16; ++i)
        if (kLetters[i] == letter) return i;
    throw "not a palette letter"; // rejected at compile time
}

constexpr std::array<BYTE, 32 * 32> Pixels() {
    std::array<BYTE, 32 * 32> pixels{};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = IndexOf(kPicture[y][x]);
    }
    return pixels;
}

constexpr std::array<BYTE, 32 * 32> kPixels = Pixels();

} // namespace

const ICONIMAGE kAppIcon = {32, 32, kPalette, kPixels.data()};
