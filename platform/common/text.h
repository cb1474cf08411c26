// The one copy of a text into a buffer of the game's: every text the platform hands back
// (captions, dialog fields, profile values, lstrcpyn) is cut the same way.
#pragma once

#include <cstdint>
#include <string_view>

namespace common {

// Copies at most size - 1 bytes of the text into the buffer, cut where utf8::FitLength cuts
// (never inside a UTF-8 character), and terminates; returns the length copied. Nothing is
// written, and 0 returned, for a null buffer or a size of 0 or less. The buffer may overlap
// the text.
std::int16_t CopyOut(std::string_view text, char* buffer, std::int16_t size);

} // namespace common
