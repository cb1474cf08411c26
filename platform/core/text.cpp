// Text as the platform keeps it: UTF-8, with code page 932 read for anything that is not
// valid UTF-8 (names written by the original program), and cuts only between characters.
#include "core/state.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace core::detail {

// The length of the valid UTF-8 character at `p` (at most `left` bytes), or 0.
static std::size_t CharLength(const unsigned char* p, std::size_t left) {
    unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t n;
    std::uint32_t code;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (left < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    if ((n == 3 && code < 0x800) || (n == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
    if (code >= 0xD800 && code <= 0xDFFF) return 0;
    return n;
}

static bool IsUtf8(const std::string& s) {
    auto p = reinterpret_cast<const unsigned char*>(s.data());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t n = CharLength(p + i, s.size() - i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Bytes that are not code page 932 either become U+FFFD, one each.
static std::string FromCp932(const std::string& in) {
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (unsigned char c : in)
            out += c < 0x80 ? std::string(1, static_cast<char>(c)) : replacement;
        return out;
    }
    std::string src = in;
    char* inPtr = src.data();
    std::size_t inLeft = src.size();
    char chunk[256];
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(chunk, static_cast<std::size_t>(outPtr - chunk));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out += replacement;
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::string ToUtf8(LPCSTR text) {
    if (!text) return std::string();
    std::string s(text);
    return IsUtf8(s) ? s : FromCp932(s);
}

std::size_t CutAtBoundary(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

std::int16_t CopyOut(const std::string& text, LPSTR buffer, std::int16_t size) {
    if (!buffer || size <= 0) return 0;
    std::size_t n = CutAtBoundary(text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int16_t>(n);
}

} // namespace core::detail
