// The end of a won game through the new-record dialog to the high-score list, and the list
// opened from the menu, driven through the real main window.
#include "dialogs_fixture.h"

#include <map>
#include <string>
#include <vector>

namespace dialogs_test {
namespace {

using Completion = DialogsTest;
using RecordDialog = DialogsTest;
using ScoreList = DialogsTest;

// A profile with the 3 x 1 board size and `table` as its 3x1 section.
std::string ThreeByOneWith(const std::string& table) {
    return kThreeByOne + "[3x1]\n" + table;
}

TEST_F(Completion, NewRecordFromTheFirstPressToTheClosedList) {
    Store(kThreeByOne);
    HWND record = 0;
    WinThreeByOne();
    Step([&] {
        record = OpenDialog(IDD_RECORD);
        if (!record) return;
        EXPECT_EQ(tp::BeepCount(), 1);
        EXPECT_EQ(tp::Caption(record), "記録更新");
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 1));
        ExpectCentredOnMainWindow(record);
        EXPECT_EQ(tp::FocusedControl(record), IDC_RECNAME);
        EXPECT_EQ(tp::ControlText(record, IDC_RECNAME), "");
        EXPECT_FALSE(tp::CloseEnabled(record));
        EXPECT_EQ(Stored(), kThreeByOne);
        tp::PressKey(record, VK_ESCAPE);
    });
    Step([&] {
        EXPECT_EQ(tp::ActiveDialog(), record) << "Esc ended the record dialog";
        tp::Close(record);
    });
    Step([&] {
        EXPECT_EQ(tp::ActiveDialog(), record) << "Close ended the record dialog";
        EXPECT_EQ(Stored(), kThreeByOne);
        tp::TypeText(record, IDC_RECNAME, "Ann");
        tp::PressKey(record, VK_RETURN);
    });
    Step([this] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(tp::Caption(list), "ハイスコア (3x1)");
        ExpectCentredOnMainWindow(list);
        EXPECT_EQ(tp::FocusedControl(list), IDOK);
        EXPECT_EQ(ReadList(list), Rows({{"Ann", "1"}}));
        EXPECT_EQ(ProfileKeys(), (std::vector<ProfileKey>{{"Pelmora", "Width", "3"},
                                                          {"Pelmora", "Height", "1"},
                                                          {"3x1", "Time0", "1"},
                                                          {"3x1", "Name0", "Ann"}}));
        tp::PressKey(list, VK_ESCAPE);
    });
    Step([] {
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(tp::BeepCount(), 1);
        // No new game starts by itself.
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 1));
    });
    CloseProgram();
    RunProgram();
}

TEST_F(Completion, ResultOutsideAFullTableOnlyBeeps) {
    std::string table;
    for (int n = 0; n < 10; ++n)
        table += "Time" + std::to_string(n) + "=1\nName" + std::to_string(n) + "=P\n";
    const std::string stored = ThreeByOneWith(table);
    Store(stored);
    WinThreeByOne();
    Step([&] {
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(tp::BeepCount(), 1);
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 1));
        EXPECT_EQ(Stored(), stored);
    });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 1);
}

struct RecordCase {
    const char* what;
    std::string table; // the 3x1 section before the game
    std::string typed;
    std::vector<ListRow> shown; // the filled rows of the list that follows
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.what;
}

std::string Repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

class RecordEntry : public DialogsTest, public ::testing::WithParamInterface<RecordCase> {};

// The list that follows shows the stored table; the 3x1 section then holds exactly that table.
TEST_P(RecordEntry, StoresTheNameAtItsRank) {
    const RecordCase& c = GetParam();
    Store(ThreeByOneWith(c.table));
    WinThreeByOne();
    Step([&] {
        const HWND record = OpenDialog(IDD_RECORD);
        if (!record) return;
        tp::TypeText(record, IDC_RECNAME, c.typed);
        tp::ClickButton(record, IDOK);
    });
    Step([&] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(ReadList(list), Rows(c.shown));
        // The board size is kept, and the 3x1 section holds exactly the table shown, in
        // whatever order the moves down left its keys.
        std::map<std::string, std::string> table;
        std::map<std::string, std::string> expected;
        for (const auto& key : ProfileKeys()) {
            if (key.section == "Pelmora") {
                EXPECT_EQ(key.value, key.key == "Width" ? "3" : "1");
            } else if (key.section == "3x1") {
                table[key.key] = key.value;
            } else {
                ADD_FAILURE() << "unexpected key " << key;
            }
        }
        for (std::size_t n = 0; n < c.shown.size(); ++n) {
            expected["Time" + std::to_string(n)] = c.shown[n].count;
            expected["Name" + std::to_string(n)] = c.shown[n].name;
        }
        EXPECT_EQ(table, expected);
        tp::ClickButton(list, IDOK);
    });
    Step([] { EXPECT_EQ(tp::ActiveDialog(), 0); });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 1);
}

std::vector<ListRow> FullTableAfterOne() {
    std::vector<ListRow> rows = {{"P0", "1"}, {"Ann", "1"}};
    for (int n = 1; n < 9; ++n) rows.push_back({"P" + std::to_string(n), std::to_string(n + 1)});
    return rows;
}

std::string FullTable() {
    std::string table;
    for (int n = 0; n < 10; ++n) {
        table += "Time" + std::to_string(n) + "=" + std::to_string(n + 1) + "\n";
        table += "Name" + std::to_string(n) + "=P" + std::to_string(n) + "\n";
    }
    return table;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordEntry,
    ::testing::Values(
        RecordCase{"Tie",
                   "Time0=1\nName0=Bob\nTime1=4\nName1=Eve\n",
                   "Ann",
                   {{"Bob", "1"}, {"Ann", "1"}, {"Eve", "4"}}},
        // The old rank 10 falls out; ranks 2 to 9 move down one.
        RecordCase{"FullTable", FullTable(), "Ann", FullTableAfterOne()},
        RecordCase{"EmptyName", "", "", {{"", "1"}}},
        RecordCase{"LongAsciiName", "", Repeat("x", 300), {{Repeat("x", 255), "1"}}},
        // 1 + 3 * 100 bytes: 255 bytes would cut the 85th kanji, so 84 are kept.
        RecordCase{"LongKanjiName", "", "a" + Repeat("山", 100), {{"a" + Repeat("山", 84), "1"}}},
        // A name composed with an input method reaches the field as its UTF-8 text.
        RecordCase{"JapaneseName", "", "山田 はなこ", {{"山田 はなこ", "1"}}}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.what; });

// Two presses on either side of the border between the first and second cell, close enough to
// be one double press: the second half makes the winning move.
TEST_F(Completion, WinningSecondHalfOfADoublePressRestartsAfterTheDialogs) {
    Store(kThreeByOne);
    Step([] {
        const int border = g_view.originX + g_view.cellSize;
        const auto y = static_cast<WORD>(CellY(0));
        PostMessage(g_view.hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(border - 1, y));
        PostMessage(g_view.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(border - 1, y));
        PostMessage(g_view.hwnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(border, y));
    });
    Step([] {
        const HWND record = OpenDialog(IDD_RECORD);
        if (!record) return;
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 1));
        tp::TypeText(record, IDC_RECNAME, "Ann");
        tp::PressKey(record, VK_RETURN);
    });
    Step([] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 1));
        EXPECT_EQ(ReadList(list), Rows({{"Ann", "1"}}));
        tp::ClickButton(list, IDOK);
    });
    Step([] {
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 0));
    });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 1);
}

struct ListCase {
    const char* what;
    std::string profile;
    std::string caption;
    std::vector<ListRow> shown;
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.what;
}

class ListFromMenu : public DialogsTest, public ::testing::WithParamInterface<ListCase> {};

// The list shows the current size's table as stored, and closing it changes nothing.
TEST_P(ListFromMenu, ShowsTheCurrentSizesTable) {
    const ListCase& c = GetParam();
    Store(c.profile);
    std::optional<std::string> stored;
    Step([&] {
        stored = Stored();
        tp::ChooseMenu(g_view.hwnd, IDM_HISCORE);
    });
    Step([&] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(tp::Caption(list), c.caption);
        ExpectCentredOnMainWindow(list);
        EXPECT_EQ(ReadList(list), Rows(c.shown));
        tp::Close(list);
    });
    Step([&] {
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(Stored(), stored);
    });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListFromMenu,
    ::testing::Values(
        ListCase{"NoTable",
                 "[Pelmora]\nWidth=3\nHeight=3\n[3x1]\nTime0=1\nName0=A\n",
                 "ハイスコア (3x3)",
                 {}},
        ListCase{"NoProfile", "", "ハイスコア (6x6)", {}},
        // The game in progress is 9 x 3; 3 x 9 is another table.
        ListCase{"CurrentSize",
                 "[Pelmora]\nWidth=9\nHeight=3\n[3x9]\nTime0=2\nName0=Wrong\n"
                 "[9x3]\nTime0=7\nName0=Ann\nTime1=12\nName1=Bob\n",
                 "ハイスコア (9x3)",
                 {{"Ann", "7"}, {"Bob", "12"}}},
        ListCase{"MissingName",
                 "[Pelmora]\nWidth=3\nHeight=3\n[3x3]\nTime0=3\nName0=A\nTime1=4\n",
                 "ハイスコア (3x3)",
                 {{"A", "3"}, {"", "4"}}},
        ListCase{"ZeroEndsTheList",
                 "[Pelmora]\nWidth=3\nHeight=3\n[3x3]\nTime0=3\nName0=A\nTime1=0\nName1=B\n"
                 "Time2=5\nName2=C\n",
                 "ハイスコア (3x3)",
                 {{"A", "3"}}},
        // Counts are shown as unsigned 16-bit numbers.
        ListCase{"UnsignedCounts",
                 "[Pelmora]\nWidth=3\nHeight=3\n[3x3]\nTime0=40000\nName0=A\nTime1=-1\nName1=B\n",
                 "ハイスコア (3x3)",
                 {{"A", "40000"}, {"B", "65535"}}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.what; });

// A name stored in code page 932 is shown decoded. The bytes are 山田 in Shift-JIS.
TEST_F(ScoreList, ShowsACodePage932NameDecoded) {
    Store("[Pelmora]\nWidth=3\nHeight=3\n[3x3]\nTime0=5\nName0=\x8E\x52\x93\x63\n"
          "Time1=6\nName1=\xE5\xB1\xB1\n");
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_HISCORE); });
    Step([] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(ReadList(list), Rows({{"山田", "5"}, {"山", "6"}}));
        tp::ClickButton(list, IDOK);
    });
    CloseProgram();
    RunProgram();
}

// Clear closes the list at once and removes only this size's table.
TEST_F(ScoreList, ClearEmptiesOnlyThisSizesTable) {
    const std::string others = "[6x6]\nTime0=9\nName0=Bob\n";
    Store("[Pelmora]\nWidth=3\nHeight=3\n[3x3]\nTime0=3\nName0=Ann\nTime1=8\nName1=Eve\n" + others);
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_HISCORE); });
    Step([] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(ReadList(list), Rows({{"Ann", "3"}, {"Eve", "8"}}));
        tp::ClickButton(list, IDC_CLEAR);
    });
    Step([&] {
        EXPECT_EQ(tp::ActiveDialog(), 0) << "the list stayed open after Clear";
        EXPECT_EQ(Stored(), "[Pelmora]\nWidth=3\nHeight=3\n" + others);
        tp::ChooseMenu(g_view.hwnd, IDM_HISCORE);
    });
    Step([] {
        const HWND list = OpenDialog(IDD_SCORE);
        if (!list) return;
        EXPECT_EQ(ReadList(list), Rows({}));
        tp::PressKey(list, VK_RETURN);
    });
    Step([] {
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 3, 0));
    });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 0);
}

} // namespace
} // namespace dialogs_test
