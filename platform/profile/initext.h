// The INI text rules of the private-profile functions: how a file's bytes are read as
// sections and keys, and how one key or section is changed with every other byte kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace initext {

// A caller's section or key name as it is matched and written: line breaks become spaces,
// blanks (space, tab) at either end are dropped.
std::string NormalName(std::string_view name);

// Whether a normalised name can be written without being read back as something else:
// a section name holds no ']'; a key name holds no '=' and starts with neither '[' nor ';'.
bool IsWritableSection(std::string_view section);
bool IsWritableKey(std::string_view key);

// The value of the key in the first section of that name, blanks and matching quotes
// removed; nothing when the section or the key is missing. Names are normalised ones.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// The form in which a value is stored so that FindValue gives it back byte for byte: in one
// more pair of double quotes when it has a blank at either end or stands in matching quotes,
// as it is otherwise. The value holds no line break.
std::string StoredValue(std::string_view value);

// The text with the key set to the value (which must hold no line break): the old value's
// bytes are replaced in place, a new key follows the last key line of its section, a new
// section ends the text. Nothing when the text already holds exactly that.
std::optional<std::string> SetValue(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view value);

// The text without the key's line; nothing when there is no such key.
std::optional<std::string> RemoveKey(std::string_view text, std::string_view section,
                                     std::string_view key);

// The text without every section of that name, each with all of its lines; nothing when
// there is no such section.
std::optional<std::string> RemoveSection(std::string_view text, std::string_view section);

} // namespace initext
