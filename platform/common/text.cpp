// The bounded copy of the texts the platform hands back.
#include "common/text.h"
#include "common/utf8.h"

#include <cstring>

namespace common {

std::int16_t CopyOut(std::string_view text, char* buffer, std::int16_t size) {
    if (buffer == nullptr || size <= 0) return 0;
    const std::size_t n = utf8::FitLength(text, static_cast<std::size_t>(size) - 1);
    std::memmove(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int16_t>(n);
}

} // namespace common
