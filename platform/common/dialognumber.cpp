// The 16-bit number rule of dialog fields.
#include "common/dialognumber.h"

namespace dialognumber {

// Scans a field's text digit by digit into a 32-bit value, which has room to test the 16-bit
// range, and turns 16 bits back into decimal text.
std::optional<std::int32_t> Read(std::string_view t, bool isSigned) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < t.size() && t[i] == '-') {
        if (!isSigned) return std::nullopt;
        negative = true;
        ++i;
    }
    std::int32_t value = 0;
    std::size_t digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (t[i] - '0');
        // Tested after every digit, so value never exceeds 655359 and cannot overflow, however
        // long the text.
        if (value > 65535) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    if (negative) value = -value;
    if (isSigned && (value < -32768 || value > 32767)) return std::nullopt;
    return value;
}

std::string Show(std::uint16_t value, bool isSigned) {
    // 65535 shows as -1 when signed.
    return isSigned ? std::to_string(static_cast<std::int16_t>(value)) : std::to_string(value);
}

} // namespace dialognumber
