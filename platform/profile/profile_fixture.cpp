// The per-test profile folder and the byte-exact file helpers.
#include "profile_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

// Gives each test an empty folder of its own and points the variable through which bare profile
// names resolve at it, until TearDown deletes it; the helpers work in binary mode, so line ends
// pass unchanged.
void ProfileFolder::SetUp() {
#ifdef _WIN32
    // A bare name resolves into %APPDATA% on Windows.
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; folder_.empty() && attempt < 100; ++attempt) {
        std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                          ("pelmora-profile-" + std::to_string(random()));
        // False means the name is already taken, so the loop draws another number rather than
        // share a folder.
        if (std::filesystem::create_directory(candidate)) folder_ = candidate.string();
    }
    ASSERT_FALSE(folder_.empty());
    ASSERT_EQ(::_putenv_s("APPDATA", folder_.c_str()), 0);
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-profile-XXXXXX");
    // mkdtemp overwrites the six X characters in place, so pattern then holds the real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1), 0);
#endif
}

void ProfileFolder::TearDown() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(folder_, ignored);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nothing, an empty one an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
