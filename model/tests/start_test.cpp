// What holds when the program starts, checked in a process of its own: the generator has not
// been seeded and the Board holds no game yet.
#include "board.h"
#include "rand15.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Nothing in this program seeds the generator.
TEST(ProgramStart, UnseededGeneratorBehavesAsSeededWithOne) {
    std::vector<int> values;
    for (int i = 0; i < 10; ++i) values.push_back(Rand15());
    EXPECT_EQ(values,
              (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST(ProgramStart, BoardHasNoGameAndItsPalette) {
    EXPECT_EQ(g_board.cells, nullptr);
    EXPECT_EQ(g_board.width, 0);
    EXPECT_EQ(g_board.height, 0);
    EXPECT_EQ(g_board.moves, 0);
    EXPECT_EQ(g_board.palette[0], 0x0000FFu); // red
    EXPECT_EQ(g_board.palette[1], 0x00FF00u); // green
    EXPECT_EQ(g_board.palette[2], 0xFF0000u); // blue
}

} // namespace
