// A fresh folder for "pelmora.ini" in each test (XDG_CONFIG_HOME, on Windows APPDATA, points
// at it), and byte-exact file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

// Runs each test against a temporary directory made in SetUp and deleted with its contents in
// TearDown. Store and Stored bypass the profile functions and go straight to the file, so a test
// can plant exact input and compare exact output. The environment variable is not restored
// afterwards; the next SetUp points it at a new folder.
class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        std::random_device seed;
        std::mt19937 random(seed());
        for (int attempt = 0; folder_.empty() && attempt < 100; ++attempt) {
            std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                              ("pelmora-scores-" + std::to_string(random()));
            // False means the name was already taken; another number is tried, so a folder left by
            // another run is not reused.
            if (std::filesystem::create_directory(candidate)) folder_ = candidate.string();
        }
        ASSERT_FALSE(folder_.empty());
        ASSERT_EQ(::_putenv_s("APPDATA", folder_.c_str()), 0);
#else
        std::string pattern = std::filesystem::temp_directory_path() / "pelmora-scores-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_EQ(::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1), 0);
#endif
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string Ini() const {
        return folder_ + "/pelmora.ini";
    }

    void Store(const std::string& bytes) const {
        std::ofstream out(Ini(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::optional<std::string> Stored() const {
        std::ifstream in(Ini(), std::ios::binary);
        // A missing file gives nullopt, an empty one an empty string.
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string folder_;
};
