// The program's resources as the platform finds them: the menu's items with their ids and
// mnemonics, and the dialog templates' frames and the controls the game addresses.
#include "window_fixture.h"

#include <string>
#include <vector>

namespace window_test {
namespace {

// Looks resources up by type and number through tp::Resource and compares them with tables written
// out here; no window is opened and no message runs. The menu test flattens the two-level menu
// into a list of MenuLine, so one comparison covers order, flags, ids and texts. The dialog tests
// find a template by its id and then its controls by position, so reordering controls in a
// template breaks them even when the ids stay the same.
struct MenuLine {
    UINT flags;
    WORD id;
    std::string text;
    bool operator==(const MenuLine&) const = default;
};
// GoogleTest finds this operator through MenuLine's namespace and uses it to print both lists when
// they differ.
std::ostream& operator<<(std::ostream& out, const MenuLine& m) {
    return out << "{" << m.flags << ", " << m.id << ", \"" << m.text << "\"}";
}

// The menu bar's pop-ups, each followed by its items; separators have no id and no text.
TEST(Resources, MenuHasItsItemsInOrder) {
    const auto* menu = static_cast<const MENUTEMPLATE*>(tp::Resource(ResourceType::Menu, 101));
    ASSERT_NE(menu, nullptr);
    std::vector<MenuLine> lines;
    for (WORD i = 0; i < menu->count; ++i) {
        const MENUITEMTEMPLATE& popup = menu->items[i];
        lines.push_back({popup.flags, popup.id, popup.text});
        // Only one level is walked: a pop-up nested inside a pop-up would appear as a line, but
        // its own items would not.
        for (WORD j = 0; j < popup.count; ++j) {
            const MENUITEMTEMPLATE& item = popup.items[j];
            // A std::string cannot be built from a null pointer, so an item without text becomes
            // "", the form the separators have in the expected list.
            lines.push_back({item.flags, item.id, item.text ? item.text : ""});
        }
    }
    // The ids are plain numbers, so this list does not follow a change to the constants in
    // resource.h.
    const std::vector<MenuLine> expected = {
        {MF_POPUP, 0, "ゲーム(&G)"},
        {MF_STRING, 40001, "新規ゲーム(&N)"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 40003, "超初級(&3x3)"},
        {MF_STRING, 40004, "初級(&6x6)"},
        {MF_STRING, 40005, "中級(&9x9)"},
        {MF_STRING, 40006, "上級(&12x12)"},
        {MF_STRING, 40007, "メガトン級(99x99)"},
        {MF_STRING, 40008, "盤面の変更(&C)..."},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 40009, "ハイスコア(&H)..."},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 40002, "終了(&X)"},
        {MF_POPUP, 0, "ヘルプ(&H)"},
        {MF_STRING, 40011, "ペルモラの遊び方(&H)"},
        {MF_SEPARATOR, 0, ""},
        {MF_STRING, 40010, "バージョン情報(&A)..."},
    };
    EXPECT_EQ(lines, expected);
}

TEST(Resources, DialogTemplatesHaveTheirFrames) {
    struct Case {
        WORD id;
        const char* caption;
        std::int16_t cx, cy;
        WORD controls;
    };
    // The score dialog's 42 controls are two buttons plus ten rows of four statics.
    const Case cases[] = {
        {103, "ペルモラについて", 153, 68, 5},
        {104, "盤面の変更", 183, 72, 7},
        {105, "ハイスコア", 149, 164, 42},
        {106, "記録更新", 177, 88, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto* t = static_cast<const DLGTEMPLATE*>(tp::Resource(ResourceType::Dialog, c.id));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->style, 0x90C80080u);
        EXPECT_EQ(t->x, 0);
        EXPECT_EQ(t->y, 0);
        EXPECT_EQ(t->cx, c.cx);
        EXPECT_EQ(t->cy, c.cy);
        EXPECT_STREQ(t->caption, c.caption);
        EXPECT_EQ(t->count, c.controls);
        // The bound is the template's own count, not c.controls, because the count check above
        // does not stop the test when it fails.
        for (WORD i = 0; i < t->count; ++i)
            EXPECT_EQ(t->items[i].style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    }
}

// Each rank's row of four statics lies at y = 12 r: the rank, the name, the count, the unit.
TEST(Resources, HighScoreListHasTenRows) {
    const auto* t = static_cast<const DLGTEMPLATE*>(tp::Resource(ResourceType::Dialog, 105));
    ASSERT_NE(t, nullptr);
    // This has to stop the test on a mismatch: the last row reads up to item 41.
    ASSERT_EQ(t->count, 42);
    const char* const ranks[] = {"１位", "２位", "３位", "４位", "５位",
                                 "６位", "７位", "８位", "９位", "10位"};
    for (int r = 1; r <= 10; ++r) {
        SCOPED_TRACE(r);
        // Items 0 and 1 are the buttons, so rank 1 starts at item 2 and rank 10 at 2 + 4 * 9 = 38.
        const DLGITEMTEMPLATE* row = &t->items[2 + 4 * (r - 1)];
        for (int i = 0; i < 4; ++i) EXPECT_EQ(row[i].y, 12 * r);
        EXPECT_EQ(row[0].id, -1);
        EXPECT_STREQ(row[0].text, ranks[r - 1]);
        // Names take ids 1001 to 1010 and counts 1011 to 1020, so the two ranges meet without
        // overlapping.
        EXPECT_EQ(row[1].id, 1000 + r);
        EXPECT_STREQ(row[1].text, "記録なし");
        EXPECT_EQ(row[2].id, 1010 + r);
        EXPECT_EQ(row[2].style, 0x50020002u);
        EXPECT_STREQ(row[2].text, "");
        EXPECT_EQ(row[3].id, -1);
        EXPECT_STREQ(row[3].text, "手");
    }
}

// The controls the game addresses, with the texts whose characters are easy to get wrong.
TEST(Resources, DialogControlsCarryTheirIdsAndTexts) {
    struct Case {
        WORD dialog;
        // Position in the template's item array; it must stay below that dialog's control count.
        int index;
        std::int16_t id;
        DWORD style;
        const char* text;
    };
    const Case cases[] = {
        {103, 0, IDOK, 0x50010001, "OK"},
        {103, 1, -1, 0x50000003, ""},
        {104, 0, IDOK, 0x50010001, "OK"},
        {104, 1, IDCANCEL, 0x50010000, "ｷｬﾝｾﾙ"},
        {104, 2, -1, 0x50020000, "横のマス目の数（1～99）"},
        {104, 3, IDC_WIDTH, 0x50810080, ""},
        {104, 4, -1, 0x50020000, "縦のマス目の数（1～99）"},
        {104, 5, IDC_HEIGHT, 0x50810080, ""},
        {104, 6, -1, 0x50020001, "※ 少なくとも一方は３の倍数にしてください。"},
        {105, 0, IDOK, 0x50010001, "OK"},
        {105, 1, IDC_CLEAR, 0x50010000, "クリア(&C)"},
        {106, 0, IDC_RECNAME, 0x50810080, ""},
        {106, 1, IDOK, 0x50010000, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dialog << " #" << c.index);
        const auto* t =
            static_cast<const DLGTEMPLATE*>(tp::Resource(ResourceType::Dialog, c.dialog));
        ASSERT_NE(t, nullptr);
        const DLGITEMTEMPLATE& item = t->items[c.index];
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.style, c.style);
        EXPECT_STREQ(item.text, c.text);
    }
    // No null check is needed: the loop has already asserted that template 103 exists, and a
    // failure there leaves the test.
    const auto* about = static_cast<const DLGTEMPLATE*>(tp::Resource(ResourceType::Dialog, 103));
    EXPECT_EQ(about->items[1].icon, IDI_APP);
    EXPECT_NE(tp::Resource(ResourceType::Icon, IDI_APP), nullptr);
}

} // namespace
} // namespace window_test
