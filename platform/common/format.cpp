// wsprintf: the C library's conversions with the 16-bit interface's integers (an
// argument without the l prefix is read as a 16-bit value) and its 1024-byte limit.
#include "common/text.h"
#include "common/utf8.h"
#include "win16.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

namespace {

// Builds the whole text in a string first and copies it to the caller's buffer at the end. Format
// walks the format string, collects the flags, width and precision of one directive at a time in a
// Directive, and takes the arguments in order with va_arg. Integer turns a number into sign and
// digits, and Pad brings a converted field to its width. This limit also caps widths and
// precisions and ends the conversion early.
constexpr std::size_t kLimit = 1024; // bytes written, the terminator included

struct Directive {
    bool left = false, plus = false, space = false, alternate = false, zero = false;
    int width = 0;
    // -1 means that none was given, which differs from 0: a precision of 0 prints the number 0 as
    // no digits.
    int precision = -1;
};

// signLength counts the leading bytes of body that are a sign or 0x, so that padding zeros go
// behind them: -42 with %05d has signLength 1 and becomes -0042. The order of the tests makes '-'
// win over '0', and a given precision turns zero padding off.
void Pad(std::string& out, const std::string& body, const Directive& directive,
         std::size_t signLength) {
    std::size_t width = directive.width > 0 ? static_cast<std::size_t>(directive.width) : 0;
    if (body.size() >= width) {
        out += body;
    } else if (directive.left) {
        out += body;
        out.append(width - body.size(), ' ');
    } else if (directive.zero && directive.precision < 0) {
        out.append(body, 0, signLength);
        out.append(width - body.size(), '0');
        out.append(body, signLength, std::string::npos);
    } else {
        out.append(width - body.size(), ' ');
        out += body;
    }
}

void Integer(std::string& out, unsigned long magnitude, bool negative, unsigned base, bool upper,
             const Directive& directive) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string number;
    // The body runs at least once, so that 0 gives the digit 0 and not an empty number.
    do {
        number.insert(number.begin(), digits[magnitude % base]);
        magnitude /= base;
    } while (magnitude);
    if (directive.precision == 0 && number == "0") number.clear();
    // The precision counts digits only, as the prefix is added later: -7 with %.3d becomes -007.
    if (directive.precision > 0 && number.size() < static_cast<std::size_t>(directive.precision))
        number.insert(0, static_cast<std::size_t>(directive.precision) - number.size(), '0');
    const char* prefix = "";
    if (negative)
        prefix = "-";
    else if (base == 10 && directive.plus)
        prefix = "+";
    else if (base == 10 && directive.space)
        prefix = " ";
    else if (base == 16 && directive.alternate && !number.empty() && number != "0")
        prefix = upper ? "0X" : "0x";
    std::string body(prefix);
    body += number;
    Pad(out, body, directive, std::strlen(prefix));
}

std::string Format(const char* f, va_list args) {
    std::string out;
    while (*f) {
        if (*f != '%') {
            out += *f++;
            continue;
        }
        ++f;
        Directive directive;
        // Flags may come in any order and be repeated; the first other character, the terminator
        // included, ends the loop.
        for (;; ++f) {
            if (*f == '-')
                directive.left = true;
            else if (*f == '+')
                directive.plus = true;
            else if (*f == ' ')
                directive.space = true;
            else if (*f == '#')
                directive.alternate = true;
            else if (*f == '0')
                directive.zero = true;
            else
                break;
        }
        // Widths and precisions past the limit cannot show, so they are capped there.
        while (*f >= '0' && *f <= '9')
            directive.width = std::min<int>(directive.width * 10 + (*f++ - '0'), kLimit);
        if (*f == '.') {
            ++f;
            // A point with no digits after it means precision 0.
            directive.precision = 0;
            while (*f >= '0' && *f <= '9')
                directive.precision =
                    std::min<int>(directive.precision * 10 + (*f++ - '0'), kLimit);
        }
        bool isLong = false;
        if (*f == 'l' || *f == 'L') {
            isLong = true;
            ++f;
        } else if (*f == 'h') {
            // Skipped without effect, since an integer without l is cut to 16 bits anyway.
            ++f;
        }
        char conversion = *f;
        // The format ended inside a directive. Leaving before the next step keeps f from running
        // past the terminator.
        if (conversion == '\0') break;
        ++f;
        switch (conversion) {
        case 'd':
        case 'i': {
            // LONG is 32 bits; without l the value is a 16-bit int.
            long v = isLong ? static_cast<long>(static_cast<LONG>(va_arg(args, int)))
                            : static_cast<long>(static_cast<std::int16_t>(va_arg(args, int)));
            // Without l an argument of 65535 arrives here as -1 and is passed on as magnitude 1
            // with the negative flag.
            Integer(out, static_cast<unsigned long>(v < 0 ? -v : v), v < 0, 10, false, directive);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long v =
                isLong ? static_cast<unsigned long>(static_cast<DWORD>(va_arg(args, unsigned)))
                       : static_cast<unsigned long>(
                             static_cast<std::uint16_t>(va_arg(args, unsigned)));
            // The same 16 bits read unsigned: an argument of -1 without l prints 65535 with %u and
            // ffff with %x.
            Integer(out, v, false, conversion == 'u' ? 10 : 16, conversion == 'X', directive);
            break;
        }
        case 'c': {
            Directive plain = directive;
            // Characters and strings are padded with blanks even when the 0 flag is given.
            plain.zero = false;
            Pad(out, std::string(1, static_cast<char>(va_arg(args, int))), plain, 0);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            // A null pointer prints this text, which precision and width then treat like any other
            // string.
            std::string text = s ? s : "(null)";
            if (directive.precision >= 0)
                text.resize(utf8::FitLength(text, static_cast<std::size_t>(directive.precision)));
            Directive plain = directive;
            plain.zero = false;
            Pad(out, text, plain, 0);
            break;
        }
        default: out += conversion; break; // "%%" and unknown conversions stand for themselves
        }
        // Nothing more could show, so the remaining directives are not converted and their
        // arguments are not read.
        if (out.size() >= kLimit) break;
    }
    return out;
}

} // namespace

// The caller does not pass the buffer's size, so it must have room for the result and its
// terminator. A null buffer gives 0, and a null format gives an empty string and 0.
std::int16_t wsprintf(LPSTR buffer, LPCSTR format, ...) {
    if (!buffer) return 0;
    if (!format) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format);
    std::string out = Format(format, args);
    va_end(args);
    return common::CopyOut(out, buffer, static_cast<std::int16_t>(kLimit));
}
