// Text as the core keeps it: UTF-8, with code page 932 read for anything that is not valid
// UTF-8 (names stored in code page 932).
#include "common/utf8.h"
#include "core/state.h"

#include <cerrno>
#include <iconv.h>

namespace core::detail {

// Bytes that are not code page 932 either become U+FFFD, one each.
static std::string FromCp932(const std::string& in) {
    static const char replacement[] = "\xEF\xBF\xBD";
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // musl (the web page's C library) knows the code page only by the name Shift_JIS.
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "SHIFT_JIS");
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
    return utf8::IsValid(s) ? s : FromCp932(s);
}

} // namespace core::detail
