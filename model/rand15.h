// The game's own 15-bit pseudo-random generator; only NewGame draws from it.
#pragma once

#include <cstdint>

// Sets the state to `seed` (upper 16 bits 0). The state is 1 at program start.
void SeedRand15(std::uint16_t seed);
// Advances the state and returns 0 ... 32767.
std::int16_t Rand15();
// A random index below n (1 <= n <= 99): Rand15() * n as a 32-bit product, shifted right 15.
std::int16_t RandomIndex(std::int16_t n);
