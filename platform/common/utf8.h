// UTF-8 as the platform keeps text: which bytes are well-formed UTF-8, and where a text may be
// cut to a byte limit. The C++ standard library only, so every build of the platform shares it.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

// Whether the bytes are well-formed UTF-8: no overlong form, no encoded surrogate (U+D800 to
// U+DFFF), nothing past U+10FFFF, no sequence cut short. The empty text is.
bool IsValid(std::string_view s);

// How many leading bytes of the text fit in `limit`. A UTF-8 text loses whole characters from
// its end; any other text (names stored in code page 932) is cut byte for byte, since its
// character boundaries are not known here.
std::size_t FitLength(std::string_view s, std::size_t limit);

} // namespace utf8
