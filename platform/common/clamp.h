// The 16-bit clamp: a toolkit's or the system's int coordinate as the 16-bit value win16.h
// hands the game.
#pragma once

#include <algorithm>
#include <cstdint>

namespace common {

// The nearest 16-bit value: what lies outside -32768 to 32767 becomes the nearer end, never
// a value wrapped round to the other sign.
constexpr std::int16_t Clamp16(int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
}

} // namespace common
