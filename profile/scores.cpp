// The high-score tables: one section per board size with Time0..Time9 and Name0..Name9,
// rank 1 first, fewer moves higher and earlier entries above equal later ones.
#include "scores.h"

#include "settings.h"
#include "win16.h"

#include <cstdio>

namespace {

// A name is at most 255 bytes: what the 256-byte buffer of every read holds.
constexpr std::int16_t kNameBuffer = 256;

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
    char entry[kNameBuffer];
    lstrcpyn(entry, name, kNameBuffer);
    int n = 8;
    for (; n >= 0; --n) {
        const auto t = static_cast<std::int16_t>(
            GetPrivateProfileInt(section.c_str(), Key("Time", n).c_str(), 0, kProfileFile));
        if (t == 0) continue; // an empty rank is neither compared nor moved
        if (moves >= t) break;
        WriteInt(section, Key("Time", n + 1), t);
        char moved[kNameBuffer];
        GetPrivateProfileString(section.c_str(), Key("Name", n).c_str(), "", moved, sizeof moved,
                                kProfileFile);
        WritePrivateProfileString(section.c_str(), Key("Name", n + 1).c_str(), moved, kProfileFile);
    }
    const int p = n + 1;
    WriteInt(section, Key("Time", p), moves);
    WritePrivateProfileString(section.c_str(), Key("Name", p).c_str(), entry, kProfileFile);
}

std::vector<ScoreEntry> ReadScores(std::int16_t width, std::int16_t height) {
    const std::string section = ScoreSection(width, height);
    std::vector<ScoreEntry> entries;
    for (int n = 0; n < 10; ++n) {
        const auto t = static_cast<std::int16_t>(
            GetPrivateProfileInt(section.c_str(), Key("Time", n).c_str(), 0, kProfileFile));
        if (t == 0) break;
        char name[kNameBuffer];
        GetPrivateProfileString(section.c_str(), Key("Name", n).c_str(), "", name, sizeof name,
                                kProfileFile);
        entries.push_back(ScoreEntry{t, name});
    }
    return entries;
}

void ClearScores(std::int16_t width, std::int16_t height) {
    WritePrivateProfileString(ScoreSection(width, height).c_str(), nullptr, nullptr, kProfileFile);
}
