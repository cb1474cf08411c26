// The recording private-profile functions for the call-order tests of this part.
#include "recording_profile_test_support.h"

#include "win16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace recording {

// Serves the private-profile functions from memory and logs their calls in the order they arrive.
// Reads look in Values and writes change it, so a read sees what was written earlier in the same
// test. Both containers last as long as the program, so a test has to clear them before it starts.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::map<std::pair<std::string, std::string>, std::string>& Values() {
    static std::map<std::pair<std::string, std::string>, std::string> values;
    return values;
}

} // namespace recording

using recording::Calls;
using recording::Values;

namespace {

void ExpectFile(LPCSTR file) {
    // Null is tested first because strcmp cannot take it. A wrong file fails the test, but the
    // call is still served.
    if (file == nullptr || std::strcmp(file, "pelmora.ini") != 0) {
        ADD_FAILURE() << "profile file " << (file != nullptr ? file : "(null)");
    }
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, std::int16_t defaultValue, LPCSTR file) {
    ExpectFile(file);
    Calls().push_back(std::string("Int ") + section + " " + key + " " +
                      std::to_string(defaultValue));
    auto it = Values().find({section, key});
    // A negative default survives the trip through UINT, as the callers narrow it back to 16 bits.
    if (it == Values().end()) return static_cast<UINT>(defaultValue);
    return static_cast<UINT>(std::atoi(it->second.c_str()));
}

std::int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                     std::int16_t size, LPCSTR file) {
    ExpectFile(file);
    Calls().push_back(std::string("String ") + section + " " + key + " size " +
                      std::to_string(size));
    auto it = Values().find({section, key});
    std::string text = it == Values().end() ? defaultValue : it->second;
    // Leaves one byte for the terminator: size 256 keeps 255 bytes. The size has to be at least 1.
    text = text.substr(0, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<std::int16_t>(text.size());
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    ExpectFile(file);
    // A null key removes the whole section, and value is not looked at.
    if (key == nullptr) {
        Calls().push_back(std::string("Remove ") + section);
        for (auto it = Values().begin(); it != Values().end();) {
            // erase returns the next position; the erased iterator itself could not be advanced.
            it = it->first.first == section ? Values().erase(it) : std::next(it);
        }
        return TRUE;
    }
    Calls().push_back(std::string("Write ") + section + " " + key + "=" + value);
    Values()[{section, key}] = value;
    return TRUE;
}
