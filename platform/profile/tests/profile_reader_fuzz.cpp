// libFuzzer target: arbitrary bytes as a profile file, read through the public calls with
// the game's names and every interesting buffer size; then the text rules' edits, checked
// to read back what they wrote, any value included.
#include "initext.h"
#include "profile/transaction.h"
#include "win16.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

char g_folder[] = "/tmp/profile-fuzz-XXXXXX";

void RemoveFolder() {
    std::remove((std::string(g_folder) + "/pelmora.ini").c_str());
    ::rmdir(g_folder);
}

const std::string& ProfilePath() {
    static const std::string path = [] {
        if (::mkdtemp(g_folder) == nullptr) std::abort();
        std::atexit(RemoveFolder);
        return std::string(g_folder) + "/pelmora.ini";
    }();
    return path;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ProfilePath();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return 0;
    std::fwrite(data, 1, size, out);
    std::fclose(out);

    static const char* const kSections[] = {"Pelmora", "6x6", "", " pelmora "};
    static const char* const kKeys[] = {"Width", "Name0", "Time9", ""};
    static const std::int16_t kSizes[] = {0, 1, 2, 256};
    // The reads are one transaction, which reads the file once; the next input's begins anew.
    for (const char* section : kSections) {
        for (const char* key : kKeys) {
            GetPrivateProfileInt(section, key, 6, path.c_str());
            for (std::int16_t n : kSizes) {
                char buffer[257];
                std::memset(buffer, 0x55, sizeof buffer);
                std::int16_t got =
                    GetPrivateProfileString(section, key, "dflt", buffer, n, path.c_str());
                Check(got >= 0 && (n == 0 ? got == 0 : got < n && buffer[got] == '\0'));
                Check(static_cast<unsigned char>(buffer[n]) == 0x55);
            }
        }
    }

    EndProfileTransaction();

    // The edits, in memory: a set key reads back, a removed section is gone.
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* section : kSections) {
        const std::string sec = initext::NormalName(section);
        std::string edited = initext::SetValue(text, sec, "Name0", "x y").value_or(text);
        Check(initext::FindValue(edited, sec, "name0") == std::string_view("x y"));
        // Any value, stored in its stored form, reads back byte for byte.
        const std::string value =
            text.substr(0, std::min<std::size_t>(text.find_first_of("\r\n"), 300));
        std::string quoted =
            initext::SetValue(text, sec, "Name0", initext::StoredValue(value)).value_or(text);
        Check(initext::FindValue(quoted, sec, "name0") == std::string_view(value));
        std::string removed = initext::RemoveSection(edited, sec).value_or(edited);
        Check(!initext::FindValue(removed, sec, "Name0"));
    }
    return 0;
}
