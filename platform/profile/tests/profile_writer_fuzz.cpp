// libFuzzer target: random sequences of reads, writes and removals, grouped into transactions,
// against a model of the INI rules; after each commit the file must be the model's text, and
// every read inside a transaction must see the transaction's own writes.
#include "profile/transaction.h"
#include "win16.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

char g_folder[] = "/tmp/profile-writer-fuzz-XXXXXX";

void RemoveFolder() {
    for (const char* name : {"/pelmora.ini", "/.pelmora.ini.lock"}) {
        std::remove((std::string(g_folder) + name).c_str());
    }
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

std::optional<std::string> FileText(const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return std::nullopt;
    std::string text;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, n);
    std::fclose(in);
    return text;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The file as the rules make it from nothing: sections in the order first written, each
// with its keys in the order first written, in the spelling first written, LF line ends.
struct Model {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Section> sections;
    bool exists = false;

    Section* Find(const std::string& name) {
        for (Section& s : sections) {
            if (SameName(s.name, name)) return &s;
        }
        return nullptr;
    }
    const std::string* Value(const std::string& section, const std::string& key) {
        Section* s = Find(section);
        if (s == nullptr) return nullptr;
        for (auto& [k, v] : s->keys) {
            if (SameName(k, key)) return &v;
        }
        return nullptr;
    }
    void Set(const std::string& section, const std::string& key, const std::string& value) {
        exists = true;
        Section* s = Find(section);
        if (s == nullptr) {
            sections.push_back({section, {}});
            s = &sections.back();
        }
        for (auto& [k, v] : s->keys) {
            if (SameName(k, key)) {
                v = value;
                return;
            }
        }
        s->keys.emplace_back(key, value);
    }
    void RemoveKey(const std::string& section, const std::string& key) {
        if (Section* s = Find(section)) {
            for (std::size_t i = 0; i < s->keys.size(); ++i) {
                if (SameName(s->keys[i].first, key)) {
                    s->keys.erase(s->keys.begin() + static_cast<std::ptrdiff_t>(i));
                    return;
                }
            }
        }
    }
    void RemoveSection(const std::string& section) {
        for (std::size_t i = 0; i < sections.size(); ++i) {
            if (SameName(sections[i].name, section)) {
                sections.erase(sections.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }
    // A value with a blank at either end, or in matching quotes, is stored in one more pair
    // of double quotes, so that reading gives it back.
    static std::string Stored(const std::string& v) {
        const bool blank = !v.empty() && (v.front() == ' ' || v.front() == '\t' ||
                                          v.back() == ' ' || v.back() == '\t');
        const bool quoted =
            v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
        return blank || quoted ? "\"" + v + "\"" : v;
    }
    std::optional<std::string> Text() const {
        if (!exists) return std::nullopt;
        std::string text;
        for (const Section& s : sections) {
            text += "[" + s.name + "]\n";
            for (const auto& [k, v] : s.keys) text += k + "=" + Stored(v) + "\n";
        }
        return text;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kSections[] = {"Pelmora", "PELMORA", "6x6", "a b"};
    static const char* const kKeys[] = {"Width", "width", "Name0", "Time9"};
    static const char* const kValues[] = {"", "6", "Ann", " x ", "\"q\"", "a\nb", "'", "-7z"};
    const std::string& path = ProfilePath();
    EndProfileTransaction();
    std::remove(path.c_str());
    Model model, committed;

    std::size_t i = 0;
    auto next = [&] { return i < size ? data[i++] : 0; };
    while (i < size) {
        const unsigned op = next() % 8;
        const char* section = kSections[next() % 4];
        const char* key = kKeys[next() % 4];
        switch (op) {
        case 0:
        case 1: { // a read, which sees this transaction's writes
            char buffer[256];
            GetPrivateProfileString(section, key, "<none>", buffer, 256, path.c_str());
            const std::string* want = model.Value(section, key);
            Check(std::string(buffer) == (want ? *want : "<none>"));
            break;
        }
        case 2:
        case 3:
        case 4: {
            std::string value = kValues[next() % 8];
            Check(WritePrivateProfileString(section, key, value.c_str(), path.c_str()) == TRUE);
            for (char& c : value) {
                if (c == '\n') c = ' ';
            }
            model.Set(section, key, value);
            break;
        }
        case 5:
            Check(WritePrivateProfileString(section, key, nullptr, path.c_str()) == TRUE);
            model.RemoveKey(section, key);
            break;
        case 6:
            Check(WritePrivateProfileString(section, nullptr, nullptr, path.c_str()) == TRUE);
            model.RemoveSection(section);
            break;
        default: // the return to the loop: the file is now the model's text
            Check(FileText(path) == committed.Text());
            Check(EndProfileTransaction());
            committed = model;
            Check(FileText(path) == model.Text());
            break;
        }
    }
    Check(EndProfileTransaction());
    Check(FileText(path) == model.Text());
    return 0;
}
