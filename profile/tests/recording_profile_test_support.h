// Recording stand-ins for the private-profile functions: each call is logged as one line
// and served from an in-memory table keyed by exact section and key.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace recording {

// "Int <section> <key> <default>", "String <section> <key>", "Write <section> <key>=<value>",
// "Remove <section>".
std::vector<std::string>& Calls();
std::map<std::pair<std::string, std::string>, std::string>& Values();

} // namespace recording
