// Shared ground for the dialogs' program-level tests: readers for the profile's keys and the
// high-score list, on top of the program tests' fixture.
#pragma once

#include "board.h"
#include "boardview.h"
#include "dialogs.h"
#include "mainwindow.h"
#include "program_fixture.h"
#include "resource.h"
#include "testing.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace dialogs_test {

using namespace program_test;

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

inline const std::string kThreeByOne = "[Pelmora]\nWidth=3\nHeight=1\n";

// A 3 x 1 board holds one cell of each colour, so a pick on the first cell and then on the
// second turns both into the third cell's colour: the game is won with one move.
inline void WinThreeByOne() {
    Step([] {
        ASSERT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 0));
        tp::Press(g_view.hwnd, CellX(0), CellY(0));
    });
    Step([] {
        EXPECT_EQ(tp::BeepCount(), 0);
        tp::Press(g_view.hwnd, CellX(1), CellY(0));
    });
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

// The program's own tests, with the keys of the profile as the dialogs' tests read them.
class DialogsTest : public program_test::ProgramTest {
protected:
    // The keys of the file in order; blank lines and comments are no keys.
    std::vector<ProfileKey> ProfileKeys() const {
        std::vector<ProfileKey> keys;
        std::istringstream in(Stored().value_or(""));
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
    void RunProgram() { EXPECT_EQ(program_test::RunProgram(), 0); }
};

} // namespace dialogs_test
