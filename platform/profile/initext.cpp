// The INI text rules: a line scanner that classifies each line once, and the edits built on
// it. Offsets always index the whole text, so an edit splices bytes and keeps the rest.
#include "initext.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace initext {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Whether reading takes a pair of quotes off the value: the same quote, single or double, opens
// and closes it.
bool InMatchingQuotes(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
           value.back() == value.front();
}

enum class Kind { Other, Comment, Section, Key };

// One line: content [begin, end), line end [end, next). `name` is the section's or key's
// name; [valueBegin, valueEnd) the key's value with blanks dropped, quotes still on.
struct Line {
    std::size_t begin = 0, end = 0, next = 0;
    Kind kind = Kind::Other;
    std::string_view name;
    std::size_t valueBegin = 0, valueEnd = 0;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {
        if (text_.substr(0, kBom.size()) == kBom) pos_ = kBom.size();
    }

    std::size_t Start() const { return text_.substr(0, kBom.size()) == kBom ? kBom.size() : 0; }

    // Splits off the next line. Key lines are taken apart only when `wantKeys`, so a walk
    // through other sections costs one scan for the line end and one for the first byte.
    bool Next(Line& line, bool wantKeys) {
        if (pos_ >= text_.size()) return false;
        line = Line{};
        line.begin = pos_;
        std::size_t e = std::min(NextOf('\n', nextLf_), NextOf('\r', nextCr_));
        if (e == text_.size()) {
            line.end = line.next = text_.size();
        } else {
            line.end = e;
            line.next = e + 1;
            if (text_[e] == '\r' && e + 1 < text_.size() && text_[e + 1] == '\n') ++line.next;
        }
        pos_ = line.next;

        std::size_t b = line.begin;
        while (b < line.end && IsBlank(text_[b])) ++b;
        if (b == line.end) return true;
        if (text_[b] == ';') {
            line.kind = Kind::Comment;
        } else if (text_[b] == '[') {
            line.kind = Kind::Section;
            std::string_view rest = text_.substr(b + 1, line.end - b - 1);
            line.name = Trim(rest.substr(0, rest.find(']')));
        } else if (wantKeys) {
            std::string_view content = text_.substr(b, line.end - b);
            std::size_t eq = content.find('=');
            if (eq == std::string_view::npos) return true;
            line.kind = Kind::Key;
            line.name = Trim(content.substr(0, eq));
            std::size_t vb = b + eq + 1;
            std::size_t ve = line.end;
            while (vb < ve && IsBlank(text_[vb])) ++vb;
            while (ve > vb && IsBlank(text_[ve - 1])) --ve;
            line.valueBegin = vb;
            line.valueEnd = ve;
        }
        return true;
    }

private:
    // The next `c` at or after pos_, remembered in `cached` so that a file of only one kind
    // of line end is still scanned once, not once per line.
    std::size_t NextOf(char c, std::size_t& cached) const {
        if (cached == kUnknown || cached < pos_) {
            const void* hit = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
            cached = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data())
                         : text_.size();
        }
        return cached;
    }

    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t nextLf_ = kUnknown, nextCr_ = kUnknown;
};

// What one walk over the text learns about a section and a key in it.
struct Place {
    bool sectionFound = false;
    Line header; // the first section of that name
    bool keyFound = false;
    Line key;             // the first key of that name in it
    bool hasKeys = false; // whether that section has any key line
    Line lastKey;         // its last key line
};

Place Locate(std::string_view text, std::string_view section, std::string_view key,
             bool stopAtKey) {
    Place place;
    Scanner scanner(text);
    Line line;
    bool inside = false;
    while (scanner.Next(line, inside)) {
        if (line.kind == Kind::Section) {
            if (inside) break; // the first section of that name is the one that counts
            if (SameName(line.name, section)) {
                inside = true;
                place.sectionFound = true;
                place.header = line;
            }
        } else if (inside && line.kind == Kind::Key) {
            place.hasKeys = true;
            place.lastKey = line;
            if (!place.keyFound && SameName(line.name, key)) {
                place.keyFound = true;
                place.key = line;
                if (stopAtKey) break;
            }
        }
    }
    return place;
}

// The line end that new lines take: the file's first one, LF in a file that has none.
std::string_view LineEnd(std::string_view text) {
    std::size_t e = text.find_first_of("\r\n");
    if (e == std::string_view::npos || text[e] == '\n') return "\n";
    if (e + 1 < text.size() && text[e + 1] == '\n') return "\r\n";
    return "\r";
}

std::string Splice(std::string_view text, std::size_t from, std::size_t to,
                   std::string_view insert) {
    std::string out;
    out.reserve(text.size() - (to - from) + insert.size());
    out.append(text.substr(0, from));
    out.append(insert);
    out.append(text.substr(to));
    return out;
}

} // namespace

std::string NormalName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return std::string(Trim(out));
}

bool IsWritableSection(std::string_view section) {
    return section.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    if (key.find('=') != std::string_view::npos) return false;
    return key.empty() || (key.front() != '[' && key.front() != ';');
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    Place place = Locate(text, section, key, true);
    if (!place.keyFound) return std::nullopt;
    std::string_view value =
        text.substr(place.key.valueBegin, place.key.valueEnd - place.key.valueBegin);
    if (InMatchingQuotes(value)) value = value.substr(1, value.size() - 2);
    return value;
}

std::string StoredValue(std::string_view value) {
    const bool changedByReading =
        !value.empty() &&
        (IsBlank(value.front()) || IsBlank(value.back()) || InMatchingQuotes(value));
    if (!changedByReading) return std::string(value);
    std::string out;
    out.reserve(value.size() + 2);
    out.append("\"").append(value).append("\"");
    return out;
}

std::optional<std::string> SetValue(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view value) {
    Place place = Locate(text, section, key, false);
    if (place.keyFound) {
        const Line& k = place.key;
        if (text.substr(k.valueBegin, k.valueEnd - k.valueBegin) == value) return std::nullopt;
        return Splice(text, k.valueBegin, k.valueEnd, value);
    }
    std::string_view eol = LineEnd(text);
    std::string keyLine;
    keyLine.append(key).append("=").append(value).append(eol);
    if (place.sectionFound) {
        const Line& anchor = place.hasKeys ? place.lastKey : place.header;
        std::string insert;
        if (anchor.end == anchor.next) insert.append(eol); // the anchor ends the file
        insert.append(keyLine);
        return Splice(text, anchor.next, anchor.next, insert);
    }
    std::string out(text);
    std::size_t start = Scanner(text).Start();
    if (out.size() > start && out.back() != '\n' && out.back() != '\r') out.append(eol);
    out.append("[").append(section).append("]").append(eol).append(keyLine);
    return out;
}

std::optional<std::string> RemoveKey(std::string_view text, std::string_view section,
                                     std::string_view key) {
    Place place = Locate(text, section, key, true);
    if (!place.keyFound) return std::nullopt;
    return Splice(text, place.key.begin, place.key.next, "");
}

std::optional<std::string> RemoveSection(std::string_view text, std::string_view section) {
    std::string out;
    bool removed = false;
    bool inside = false;
    std::size_t kept = 0; // text before this offset is already in `out`
    Scanner scanner(text);
    Line line;
    while (scanner.Next(line, false)) {
        if (line.kind != Kind::Section) continue;
        bool match = SameName(line.name, section);
        if (match && !inside) {
            out.append(text.substr(kept, line.begin - kept));
            inside = removed = true;
        } else if (!match && inside) {
            kept = line.begin;
            inside = false;
        }
    }
    if (!removed) return std::nullopt;
    if (!inside) out.append(text.substr(kept));
    return out;
}

} // namespace initext
