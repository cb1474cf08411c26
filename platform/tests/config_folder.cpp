// The per-test configuration folder and the byte-exact file helpers.
#include "config_folder.h"
#include "profile/transaction.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// The variable through which a bare profile name is resolved: %APPDATA% on Windows.
#ifdef _WIN32
constexpr const char* kFolderVariable = "APPDATA";
#else
constexpr const char* kFolderVariable = "XDG_CONFIG_HOME";
#endif

void SetFolderVariable(const char* value) {
#ifdef _WIN32
    ::_putenv_s(kFolderVariable, value != nullptr ? value : ""); // "" removes it
#else
    if (value != nullptr)
        ::setenv(kFolderVariable, value, 1);
    else
        ::unsetenv(kFolderVariable);
#endif
}

} // namespace

// A test that sets up or looks at the file stands where the program is back in its loop: the
// profile calls before are one transaction, stored before the file is touched.
void ConfigFolder::SetUp() {
    EndProfileTransaction();
    if (const char* before = std::getenv(kFolderVariable)) before_ = before;
#ifdef _WIN32
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; folder_.empty() && attempt < 100; ++attempt) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / ("pelmora-config-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) folder_ = candidate.string();
    }
    ASSERT_FALSE(folder_.empty());
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "pelmora-config-XXXXXX");
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
#endif
    SetFolderVariable(folder_.c_str());
    ASSERT_STREQ(std::getenv(kFolderVariable), folder_.c_str());
}

void ConfigFolder::TearDown() {
    EndProfileTransaction();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    SetFolderVariable(before_ ? before_->c_str() : nullptr);
}

void ConfigFolder::Store(const std::string& bytes) const {
    WriteBytes(Ini(), bytes);
}

std::optional<std::string> ConfigFolder::Stored() const {
    return ReadBytes(Ini());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    EndProfileTransaction();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::optional<std::string> ReadBytes(const std::string& path) {
    EndProfileTransaction();
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
