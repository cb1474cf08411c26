// GetPrivateProfileInt, GetPrivateProfileString and WritePrivateProfileString: the INI rules
// on the text of the file's transaction, which lasts until the program is back in its loop.
#include "common/profile_transaction.h"
#include "initext.h"
#include "store.h"
#include "text/utf8.h"
#include "transaction.h"
#include "win16.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The key's value as stored, or nothing for a missing file, section or key. A null
// section or key finds nothing.
std::optional<std::string> Lookup(LPCSTR section, LPCSTR key, LPCSTR file) {
    if (section == nullptr || key == nullptr) return std::nullopt;
    std::optional<std::string> path = profilestore::ResolvePath(file);
    if (!path) return std::nullopt;
    const std::string* text = profiletx::Read(*path, file);
    if (text == nullptr) return std::nullopt;
    std::optional<std::string_view> value =
        initext::FindValue(*text, initext::NormalName(section), initext::NormalName(key));
    if (!value) return std::nullopt;
    return std::string(*value);
}

// Decimal with an optional sign, stopping at the first other byte, kept modulo 2^16 so
// that any length of digits reads as the number's low 16 bits.
UINT ParseInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    unsigned value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = (value * 10 + static_cast<unsigned>(s[i] - '0')) & 0xFFFFu;
    }
    if (negative) value = (0x10000u - value) & 0xFFFFu;
    return static_cast<UINT>(value);
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, std::int16_t defaultValue, LPCSTR file) {
    std::optional<std::string> value = Lookup(section, key, file);
    if (!value || value->empty()) return static_cast<UINT>(defaultValue);
    return ParseInt(*value);
}

std::int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                     std::int16_t size, LPCSTR file) {
    if (buffer == nullptr || size <= 0) return 0;
    std::optional<std::string> value = Lookup(section, key, file);
    std::string_view text =
        value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : "");
    std::size_t n = utf8::FitLength(text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int16_t>(n);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (section == nullptr) return FALSE;
    std::optional<std::string> path = profilestore::ResolvePath(file);
    if (!path) return FALSE;
    const std::string sec = initext::NormalName(section);
    if (!initext::IsWritableSection(sec)) return FALSE;

    // The edits keep copies of what they need: a transaction that began before its folder
    // existed applies them again at its end.
    profiletx::Edit edit;
    if (key == nullptr) {
        edit = [sec](const std::string* old) -> std::optional<std::string> {
            if (old == nullptr) return std::nullopt;
            return initext::RemoveSection(*old, sec);
        };
    } else {
        const std::string k = initext::NormalName(key);
        if (!initext::IsWritableKey(k)) return FALSE;
        if (value == nullptr) { // a null value removes the key, as on the original platform
            edit = [sec, k](const std::string* old) -> std::optional<std::string> {
                if (old == nullptr) return std::nullopt;
                return initext::RemoveKey(*old, sec, k);
            };
        } else {
            // A line break would end the line and let the rest read as keys of its own.
            std::string v(value);
            for (char& c : v) {
                if (c == '\r' || c == '\n') c = ' ';
            }
            v = initext::StoredValue(v);
            edit = [sec, k, v](const std::string* old) -> std::optional<std::string> {
                return initext::SetValue(old ? std::string_view(*old) : std::string_view(), sec, k,
                                         v);
            };
        }
    }
    return profiletx::Write(*path, file, edit) ? TRUE : FALSE;
}

bool EndProfileTransaction() {
    const bool stored = profiletx::EndAll();
    profiletx::NewDispatch();
    return stored;
}

void EndProfileTransactionForModalLoop() {
    profiletx::EndAll();
}
