// The high-score tables: one section per board size with Time0..Time9 and Name0..Name9,
// rank 1 first, fewer moves higher and earlier entries above equal later ones.
#include "scores.h"

#include "settings.h"
#include "win16.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kNameLimit = 255;

std::string Key(const char* stem, int n) {
    char key[16];
    std::snprintf(key, sizeof key, "%s%d", stem, n);
    return key;
}

void WriteInt(const std::string& section, const std::string& key, std::int16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    WritePrivateProfileString(section.c_str(), key.c_str(), text, kProfileFile);
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = byte(i);
        std::size_t len = 1;
        unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80; // no overlong forms
            hi = c == 0xED ? 0x9F : 0xBF; // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else if (c >= 0x80) {
            return false;
        }
        if (len > 1) {
            if (i + len > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) return false;
            for (std::size_t k = 2; k < len; ++k) {
                if ((byte(i + k) & 0xC0) != 0x80) return false;
            }
        }
        i += len;
    }
    return true;
}

// A name of at most 255 bytes; a longer UTF-8 name loses whole characters from its end,
// any other one bytes.
std::string FitName(const char* name) {
    std::string_view s = name != nullptr ? name : "";
    if (s.size() <= kNameLimit) return std::string(s);
    std::size_t n = kNameLimit;
    if (IsValidUtf8(s)) {
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    }
    return std::string(s.substr(0, n));
}

} // namespace

std::string ScoreSection(std::int16_t width, std::int16_t height) {
    char section[16];
    std::snprintf(section, sizeof section, "%dx%d", width, height);
    return section;
}

bool IsNewRecord(std::int16_t width, std::int16_t height, std::int16_t moves) {
    const std::string section = ScoreSection(width, height);
    // The default stands above moves, so a missing rank 10 lets every result in. For
    // moves = 32767 it wraps to -32768, which is then taken as missing, not as a count.
    const auto above = static_cast<std::int16_t>(moves + 1);
    const auto t = static_cast<std::int16_t>(
        GetPrivateProfileInt(section.c_str(), "Time9", above, kProfileFile));
    return t > moves || t == above;
}

void InsertRecord(std::int16_t width, std::int16_t height, std::int16_t moves, const char* name) {
    const std::string section = ScoreSection(width, height);
    const std::string entry = FitName(name);
    int n = 8;
    for (; n >= 0; --n) {
        const auto t = static_cast<std::int16_t>(
            GetPrivateProfileInt(section.c_str(), Key("Time", n).c_str(), 0, kProfileFile));
        if (t == 0) continue; // an empty rank is neither compared nor moved
        if (moves >= t) break;
        WriteInt(section, Key("Time", n + 1), t);
        char moved[256];
        GetPrivateProfileString(section.c_str(), Key("Name", n).c_str(), "", moved, sizeof moved,
                                kProfileFile);
        WritePrivateProfileString(section.c_str(), Key("Name", n + 1).c_str(), moved, kProfileFile);
    }
    const int p = n + 1;
    WriteInt(section, Key("Time", p), moves);
    WritePrivateProfileString(section.c_str(), Key("Name", p).c_str(), entry.c_str(), kProfileFile);
}

std::vector<ScoreEntry> ReadScores(std::int16_t width, std::int16_t height) {
    const std::string section = ScoreSection(width, height);
    std::vector<ScoreEntry> entries;
    for (int n = 0; n < 10; ++n) {
        const auto t = static_cast<std::int16_t>(
            GetPrivateProfileInt(section.c_str(), Key("Time", n).c_str(), 0, kProfileFile));
        if (t == 0) break;
        char name[256];
        GetPrivateProfileString(section.c_str(), Key("Name", n).c_str(), "", name, sizeof name,
                                kProfileFile);
        entries.push_back(ScoreEntry{t, name});
    }
    return entries;
}

void ClearScores(std::int16_t width, std::int16_t height) {
    WritePrivateProfileString(ScoreSection(width, height).c_str(), nullptr, nullptr, kProfileFile);
}
