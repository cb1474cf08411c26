// The per-test configuration folder and the byte-exact file helpers.
#include "config_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

void ConfigFolder::SetUp() {
    if (const char* before = std::getenv("XDG_CONFIG_HOME")) before_ = before;
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-config-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1), 0);
}

void ConfigFolder::TearDown() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    if (before_)
        ::setenv("XDG_CONFIG_HOME", before_->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

void ConfigFolder::Store(const std::string& bytes) const {
    WriteBytes(Ini(), bytes);
}

std::optional<std::string> ConfigFolder::Stored() const {
    return ReadBytes(Ini());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
