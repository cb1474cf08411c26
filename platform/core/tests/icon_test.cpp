// IconPixels on a small icon whose every pixel has its own colour: the nearest-neighbour
// mapping at sizes below, at and above the icon's, whole multiples or not, and the palette.

#include "core/icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// 3 x 2 pixels, palette entries 0 to 5 (0x00BBGGRR) and, for the last, 22 = 16 + 6.
constexpr COLORREF kPalette[16] = {0x0000FF, 0x00FF00, 0xFF0000, 0x102030, 0x405060, 0x708090,
                                   0xA0B0C0, 0,        0,        0,        0,        0,
                                   0,        0,        0,        0};
constexpr BYTE kPixels[6] = {0, 1, 2, 3, 4, 22};
constexpr ICONIMAGE kIcon{3, 2, kPalette, kPixels};
// The same pixels as 0x00RRGGBB.
constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, D = 0x302010, E = 0x605040,
                        F = 0xC0B0A0;

TEST(IconPixels, NearestNeighbourAtEverySize) {
    struct Case {
        int width, height;
        std::vector<std::uint32_t> pixels;
    };
    const Case cases[] = {
        {3, 2, {R, G, B, D, E, F}},
        // A whole multiple: each pixel a 2 x 2 square.
        {6, 4, {R, R, G, G, B, B, R, R, G, G, B, B, D, D, E, E, F, F, D, D, E, E, F, F}},
        // Not a multiple: x * 3 / 4 is 0, 0, 1, 2; y * 2 / 3 is 0, 0, 1.
        {4, 3, {R, R, G, B, R, R, G, B, D, D, E, F}},
        // Smaller: x * 3 / 2 is 0, 1; y * 2 / 1 is 0.
        {2, 1, {R, G}},
        {1, 1, {R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(core::IconPixels(kIcon, c.width, c.height), c.pixels);
    }
}

TEST(IconPixels, NoSizeOrNoImage) {
    EXPECT_TRUE(core::IconPixels(kIcon, 0, 4).empty());
    EXPECT_TRUE(core::IconPixels(kIcon, 4, -1).empty());
    const ICONIMAGE noPalette{3, 2, nullptr, kPixels};
    const ICONIMAGE noPixels{3, 2, kPalette, nullptr};
    const ICONIMAGE noSize{0, 0, kPalette, kPixels};
    for (const ICONIMAGE& icon : {noPalette, noPixels, noSize})
        EXPECT_EQ(core::IconPixels(icon, 2, 2), std::vector<std::uint32_t>(4, 0));
}

} // namespace
