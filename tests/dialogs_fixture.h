// Shared ground for the dialogs' program-level tests: a fresh profile folder per test, the real
// program run through WinMain with scripted steps, and readers for the profile and the list.
#pragma once

#include "board.h"
#include "boardview.h"
#include "dialogs.h"
#include "mainwindow.h"
#include "resource.h"
#include "testing.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace dialogs_test {

namespace tp = testing_platform;

// One key of the profile file as written, in file order.
struct ProfileKey {
    std::string section, key, value;
    bool operator==(const ProfileKey&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ProfileKey& k) {
    return out << "[" << k.section << "] " << k.key << "=" << k.value;
}

// One row of the high-score list as shown.
struct ListRow {
    std::string name, count;
    bool operator==(const ListRow&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ListRow& r) {
    return out << "{\"" << r.name << "\", \"" << r.count << "\"}";
}

inline const char* const kNoRecord = "記録なし";

// The ten rows of a list in which the first `filled` rows are given and the rest are empty.
inline std::vector<ListRow> Rows(std::vector<ListRow> filled) {
    while (filled.size() < 10) filled.push_back({kNoRecord, ""});
    return filled;
}

inline std::vector<ListRow> ReadList(HWND list) {
    std::vector<ListRow> rows;
    for (std::int16_t i = 0; i < 10; ++i) {
        rows.push_back({tp::ControlText(list, static_cast<std::int16_t>(IDC_NAME1 + i)),
                        tp::ControlText(list, static_cast<std::int16_t>(IDC_TIME1 + i))});
    }
    return rows;
}

inline std::string GameCaption(int width, int height, int moves) {
    return "ペルモラ - (" + std::to_string(width) + "x" + std::to_string(height) + ") " +
           std::to_string(moves) + "手";
}

// Client point at the centre of a cell, by the view's current layout.
inline int CellX(int col) {
    return g_view.originX + col * g_view.cellSize + g_view.cellSize / 2;
}
inline int CellY(int row) {
    return g_view.originY + row * g_view.cellSize + g_view.cellSize / 2;
}

// The innermost dialog, which must run from the given template; 0 (with a failure) otherwise.
inline HWND OpenDialog(WORD templateId) {
    const HWND dialog = tp::ActiveDialog();
    if (dialog == 0) {
        ADD_FAILURE() << "no dialog runs; expected template " << templateId;
        return 0;
    }
    EXPECT_EQ(tp::DialogTemplateId(dialog), templateId);
    return dialog;
}

// The dialog's centre lies on its owner's, rounded down to whole pixels.
inline void ExpectCentredOnMainWindow(HWND dialog) {
    RECT d;
    RECT p;
    GetWindowRect(dialog, &d);
    GetWindowRect(g_view.hwnd, &p);
    EXPECT_EQ(d.left, (p.left + p.right - (d.right - d.left)) >> 1);
    EXPECT_EQ(d.top, (p.top + p.bottom - (d.bottom - d.top)) >> 1);
}

// Queues a step that acts the next time a message loop (the main one or a dialog's) has
// nothing to do.
inline void Step(std::function<void()> step) {
    tp::Script(std::move(step));
}
inline void CloseProgram() {
    Step([] { tp::Close(g_view.hwnd); });
}

class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tp::Reset();
        const char* base = std::getenv("XDG_CONFIG_HOME");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/dialogs.XXXXXX";
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path());
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }

    void TearDown() override {
        tp::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
        if (base_) setenv("XDG_CONFIG_HOME", base_->c_str(), 1);
    }

    std::string ProfilePath() const { return home_ + "/pelmora.ini"; }

    void WriteProfile(const std::string& bytes) const {
        std::ofstream(ProfilePath(), std::ios::binary) << bytes;
    }

    std::string ProfileBytes() const {
        std::ifstream in(ProfilePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The keys of the file in order; blank lines and comments are no keys.
    std::vector<ProfileKey> ProfileKeys() const {
        std::vector<ProfileKey> keys;
        std::istringstream in(ProfileBytes());
        std::string line;
        std::string section;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == ';') continue;
            if (line[0] == '[') {
                section = line.substr(1, line.find(']') - 1);
                continue;
            }
            const auto eq = line.find('=');
            if (eq != std::string::npos)
                keys.push_back({section, line.substr(0, eq), line.substr(eq + 1)});
        }
        return keys;
    }

    // Runs the program until its window is closed; the queued steps act meanwhile.
    void RunProgram() {
        char commandLine[] = "";
        EXPECT_EQ(WinMain(1, 0, commandLine, SW_SHOWNORMAL), 0);
    }

private:
    std::string home_;
    std::optional<std::string> base_ = [] {
        const char* v = std::getenv("XDG_CONFIG_HOME");
        return v ? std::optional<std::string>(v) : std::nullopt;
    }();
};

} // namespace dialogs_test
