// The game's own 15-bit generator: a linear congruential sequence whose every value is fixed
// by the seed, so a seed always replays the same boards.
#include "rand15.h"

namespace {

// One state for the whole run. It is 1 before any seeding (constant-initialised, so also
// before any global constructor runs): an unseeded generator is one seeded with 1.
std::uint32_t state = 1;

} // namespace

void SeedRand15(std::uint16_t seed) {
    state = seed;
}

std::int16_t Rand15() {
    // Unsigned arithmetic: the product wraps modulo 2^32 by definition.
    state = state * 214013u + 2531011u;
    return static_cast<std::int16_t>((state >> 16) & 0x7FFFu);
}

std::int16_t RandomIndex(std::int16_t n) {
    return static_cast<std::int16_t>((static_cast<std::int32_t>(Rand15()) * n) >> 15);
}
