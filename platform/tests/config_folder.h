// A configuration folder of its own for each test: XDG_CONFIG_HOME (on Windows APPDATA) points
// at a new temporary folder, so "pelmora.ini" resolves inside it; afterwards the folder is removed
// and the variable is as it was. Profile, platform and program tests all use this one fixture.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

class ConfigFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder and the path that the bare name "pelmora.ini" resolves to.
    const std::string& Folder() const { return folder_; }
    std::string Ini() const { return folder_ + "/pelmora.ini"; }
    // The profile file's whole bytes; nothing when there is no file.
    void Store(const std::string& bytes) const;
    std::optional<std::string> Stored() const;

private:
    std::string folder_;
    std::optional<std::string> before_; // the variable as the test found it
};

// Whole-file helpers that keep every byte, NULs included.
void WriteBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::string& path);
