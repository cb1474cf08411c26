// A fresh profile folder for each test: XDG_CONFIG_HOME points at a new temporary folder,
// so "pelmora.ini" resolves inside it, and the folder is removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The folder and the path that the bare name "pelmora.ini" resolves to.
    const std::string& Folder() const { return folder_; }
    std::string Ini() const { return folder_ + "/pelmora.ini"; }

private:
    std::string folder_;
};

// Whole-file helpers that keep every byte, NULs included.
void WriteBytes(const std::string& path, const std::string& bytes);
std::optional<std::string> ReadBytes(const std::string& path);
