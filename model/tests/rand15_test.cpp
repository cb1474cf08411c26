// The game's generator: its fixed sequence, replay by seed, and the index rule at its edges.
#include "rand15.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Draw(int n) {
    std::vector<int> values;
    for (int i = 0; i < n; ++i) values.push_back(Rand15());
    return values;
}

TEST(Rand15, SeedOneGivesTheFixedSequence) {
    SeedRand15(1);
    EXPECT_EQ(Draw(10),
              (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}));
}

TEST(Rand15, SameSeedReplaysTheSameSequence) {
    for (std::uint16_t seed : {0, 1, 2, 12345, 65535}) {
        SCOPED_TRACE(seed);
        SeedRand15(seed);
        const std::vector<int> first = Draw(100);
        Draw(17);
        SeedRand15(seed);
        EXPECT_EQ(Draw(100), first);
    }
}

// Seeds whose first value sits on an edge of the value range or of a colour band.
TEST(Rand15, RandomIndexIsTheScaledValue) {
    struct Case {
        std::uint16_t seed;
        int value; // first Rand15 value after the seed
        std::int16_t n;
        int index;
    };
    const Case cases[] = {
        {20057, 0, 3, 0},     {3333, 10922, 3, 0},  {23402, 10923, 3, 1}, {36781, 21845, 3, 1},
        {6678, 21846, 3, 2},  {30091, 32767, 3, 2}, {20057, 0, 99, 0},    {30091, 32767, 99, 98},
        {10022, 32766, 2, 1}, {30091, 32767, 1, 0}, {10023, 1, 99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", n " << c.n);
        SeedRand15(c.seed);
        EXPECT_EQ(Rand15(), c.value);
        SeedRand15(c.seed);
        EXPECT_EQ(RandomIndex(c.n), c.index);
    }
}

TEST(Rand15, IndexBelowOneIsAlwaysZero) {
    SeedRand15(7);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(RandomIndex(1), 0) << "draw " << i;
}

} // namespace
