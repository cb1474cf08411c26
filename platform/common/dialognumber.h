// The numbers of dialog fields: how a field's text reads as a 16-bit number and how a number is
// shown, the same on every backend whatever its toolkit would do with the text itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dialognumber {

// Leading blanks and tabs, an optional '-' (only when signed), then at least one decimal digit;
// whatever follows the digits is ignored. Nothing when the text is no number or the value is
// out of range: above 65535 unsigned, outside -32768 to 32767 signed.
std::optional<std::int32_t> Read(std::string_view text, bool isSigned);

// The value as a decimal of its 16 bits: a 16-bit -1 shows 65535 when not signed.
std::string Show(std::uint16_t value, bool isSigned);

} // namespace dialognumber
