// The platform's UTF-8 rules as one table of byte strings: which are well-formed, and where a
// cut to each byte limit falls. Then lstrcpyn, which hands the cut to the game.
#include "common/utf8.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

using namespace std::string_literals;

namespace {

struct Form {
    const char* what;
    std::string bytes;
    bool utf8;
};

const Form kForms[] = {
    {"empty", "", true},
    {"ASCII with a NUL", "a\0b"s, true},
    {"two bytes", "\xC3\xA9", true},
    {"three bytes", "\xE3\x81\x82", true},
    {"four bytes", "\xF0\x9F\x98\x80", true},
    {"the last before the surrogates", "\xED\x9F\xBF", true},
    {"the first after the surrogates", "\xEE\x80\x80", true},
    {"U+FFFF", "\xEF\xBF\xBF", true},
    {"U+10000", "\xF0\x90\x80\x80", true},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
    // Overlong forms
    {"overlong NUL", "\xC0\x80", false},
    {"overlong in two bytes", "\xC1\xBF", false},
    {"overlong in three bytes", "\xE0\x80\x80", false},
    {"overlong U+07FF", "\xE0\x9F\xBF", false},
    {"overlong in four bytes", "\xF0\x80\x80\x80", false},
    {"overlong U+FFFF", "\xF0\x8F\xBF\xBF", false},
    // Surrogates
    {"U+D800", "\xED\xA0\x80", false},
    {"U+DFFF", "\xED\xBF\xBF", false},
    {"a surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", false},
    // Past U+10FFFF
    {"U+110000", "\xF4\x90\x80\x80", false},
    {"lead F5", "\xF5\x80\x80\x80", false},
    {"lead F7", "\xF7\xBF\xBF\xBF", false},
    {"a five-byte form", "\xF8\x88\x80\x80\x80", false},
    {"FE", "\xFE", false},
    {"FF", "\xFF", false},
    // Truncated sequences and stray bytes
    {"two bytes, one missing", "a\xC3", false},
    {"three bytes, one missing", "\xE3\x81", false},
    {"four bytes, one missing", "\xF0\x9F\x98", false},
    {"a character cut short before another", "\xE3\x81\xE3\x81\x82", false},
    {"an ASCII byte for a continuation", "\xE3\x81z", false},
    {"a lone continuation byte", "\x80", false},
    {"a continuation byte after ASCII", "a\xBF", false},
    // Code page 932
    {"code page 932 kana", "\x83\x79\x83\x8B\x83\x82\x83\x89", false},
    {"code page 932 hiragana A", "\x82\xA0", false},
    {"code page 932 kanji", "\x88\x9F", false},
    {"code page 932 half-width kana", "\xB1\xB2", false},
};

TEST(Utf8, WellFormed) {
    for (const Form& f : kForms) EXPECT_EQ(utf8::IsValid(f.bytes), f.utf8) << f.what;
    // A character cut short by the end of the text, though its next bytes follow in memory.
    for (const Form& f : kForms) {
        if (!f.utf8) continue;
        const std::string_view whole = f.bytes;
        for (std::size_t n = 1; n < whole.size(); ++n) {
            if ((static_cast<unsigned char>(whole[n]) & 0xC0) != 0x80) continue;
            EXPECT_FALSE(utf8::IsValid(whole.substr(0, n))) << f.what << " cut to " << n;
        }
    }
}

// Every cut through a UTF-8 text keeps the longest run of whole characters; a text that is not
// UTF-8 is cut at the limit itself, also when the limit falls inside a sequence that only a
// broken rule would take for a character.
TEST(Utf8, Cuts) {
    for (const std::string character : {"\xC3\xA9", "\xE3\x81\x82", "\xF0\x9F\x98\x80"}) {
        const std::string s = "a" + character + character + "b";
        const std::vector<std::size_t> boundaries = {0, 1, 1 + character.size(),
                                                     1 + 2 * character.size(), s.size()};
        for (std::size_t limit = 0; limit <= s.size() + 1; ++limit) {
            std::size_t expect = 0;
            for (std::size_t b : boundaries) {
                if (b <= limit) expect = b;
            }
            EXPECT_EQ(utf8::FitLength(s, limit), expect) << character << " limit " << limit;
        }
    }
    for (const Form& f : kForms) {
        if (f.utf8) continue;
        const std::string s = "ab" + f.bytes + "cd";
        for (std::size_t limit = 0; limit <= s.size(); ++limit) {
            EXPECT_EQ(utf8::FitLength(s, limit), limit) << f.what << " limit " << limit;
        }
    }
}

TEST(Utf8, Lstrcpyn) {
    struct Copy {
        const char* source;
        std::int16_t size;
        std::string expect;
    } copies[] = {
        {"abc", 4, "abc"},
        {"abc", 3, "ab"},
        {"abc", 1, ""},
        {nullptr, 4, ""},
        {"a\xE3\x81\x82", 4, "a"},
        {"a\xE3\x81\x82", 5, "a\xE3\x81\x82"},
        {"a\x83\x79\x83", 3, "a\x83"}, // code page 932 byte for byte
    };
    for (const Copy& c : copies) {
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(lstrcpyn(buffer, c.source, c.size), buffer);
        EXPECT_EQ(std::string(buffer), c.expect)
            << (c.source ? c.source : "(null)") << " " << c.size;
        EXPECT_EQ(buffer[c.size], '#') << "wrote past the buffer";
    }
    for (std::int16_t size : {std::int16_t{0}, std::int16_t{-1}}) {
        char buffer[2] = {'#', '#'};
        EXPECT_EQ(lstrcpyn(buffer, "x", size), buffer);
        EXPECT_EQ(buffer[0], '#') << "size " << size;
    }
    EXPECT_EQ(lstrcpyn(nullptr, "x", 4), nullptr);
}

} // namespace
