// lstrcpyn, the platform's bounded copy, with the same cut as every other text the platform
// hands back.
#include "text/utf8.h"
#include "win16.h"

#include <cstring>
#include <string_view>

LPSTR lstrcpyn(LPSTR buffer, LPCSTR source, std::int16_t maxLength) {
    if (buffer == nullptr || maxLength <= 0) return buffer;
    const std::string_view s = source != nullptr ? source : "";
    const std::size_t n = utf8::FitLength(s, static_cast<std::size_t>(maxLength) - 1);
    std::memmove(buffer, s.data(), n);
    buffer[n] = '\0';
    return buffer;
}
