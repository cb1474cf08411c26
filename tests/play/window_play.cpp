// Playing in the main window: presses on the board and in its margins, double presses, and
// every menu command.
#include "window_fixture.h"

#include <array>
#include <string>
#include <vector>

namespace window_test {
namespace {

using MouseInput = WindowTest;
using MenuCommands = WindowTest;

// A 6 x 6 board in 300 x 200: 33-pixel cells from (51, 1).
void SizeTheWindowForSixBySix() {
    Step([] { tp::ResizeClient(g_view.hwnd, 300, 200); });
    Step([] {
        ASSERT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0));
        ASSERT_EQ(g_view.cellSize, 33);
        ASSERT_EQ(g_view.originX, 51);
        ASSERT_EQ(g_view.originY, 1);
    });
}

// Column boundaries: with 33-pixel cells from x = 51, x = 83 is still column 0 and x = 84
// is column 1.
TEST_F(MouseInput, PressPicksTheCellUnderIt) {
    struct Case {
        int x, col;
    };
    const Case cases[] = {{51, 0}, {83, 0}, {84, 1}, {248, 5}};
    SizeTheWindowForSixBySix();
    for (const Case& c : cases) {
        Step([c] { tp::Press(g_view.hwnd, c.x, CellY(2)); });
        Step([c] {
            SCOPED_TRACE(::testing::Message() << "x = " << c.x);
            for (int col = 0; col < 6; ++col) EXPECT_EQ(LooksSelected(col, 2), col == c.col);
        });
        // A second press on the same cell lets it go again.
        Step([c] { tp::Press(g_view.hwnd, c.x, CellY(2)); });
        Step([c] { EXPECT_FALSE(LooksSelected(c.col, 2)) << "x = " << c.x; });
    }
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// A press in any margin lets the selection go and repaints the cell; the board is unchanged.
TEST_F(MouseInput, PressInAMarginClearsTheSelection) {
    struct Case {
        const char* margin;
        int x, y;
    };
    const Case cases[] = {
        {"left", 50, 100},   {"left edge", 0, 0},  {"top", 150, 0},
        {"right", 249, 100}, {"bottom", 150, 199}, {"far right", 299, 199},
    };
    std::vector<COLORREF> unselected;
    SizeTheWindowForSixBySix();
    Step([&] { unselected = ClientPixels(); });
    for (const Case& c : cases) {
        Step([] { tp::Press(g_view.hwnd, CellX(4), CellY(0)); });
        Step([&c] {
            ASSERT_TRUE(LooksSelected(4, 0));
            tp::Press(g_view.hwnd, c.x, c.y);
        });
        Step([&, c] {
            EXPECT_EQ(ClientPixels(), unselected) << c.margin;
            EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0)) << c.margin;
        });
    }
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// The right button plays no part.
TEST_F(MouseInput, RightPressDoesNothing) {
    std::vector<COLORREF> before;
    SizeTheWindowForSixBySix();
    Step([&] {
        before = ClientPixels();
        tp::RightPress(g_view.hwnd, CellX(2), CellY(2));
    });
    Step([&] { EXPECT_EQ(ClientPixels(), before); });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// On a board that is not solved a double press is two picks of one cell: it is selected,
// then let go, and nothing else happens.
TEST_F(MouseInput, DoublePressOnAnUnsolvedBoardSelectsAndLetsGo) {
    std::vector<COLORREF> before;
    long fills = 0;
    SizeTheWindowForSixBySix();
    Step([&] {
        before = ClientPixels();
        fills = tp::FillRectCount();
        tp::DoublePress(g_view.hwnd, CellX(3), CellY(3));
    });
    Step([&] {
        EXPECT_EQ(ClientPixels(), before);
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0));
        // The cell was drawn, and nothing else: no new game repainted the board.
        EXPECT_GE(tp::FillRectCount() - fills, 1);
        EXPECT_LE(tp::FillRectCount() - fills, 2);
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// A 3 x 1 board holds three colours, so any two neighbours make a move, and that move solves
// it. The stored table is full with a count that no game beats, so the win only beeps.
TEST_F(MouseInput, DoublePressAnywhereOnASolvedBoardStartsANewGame) {
    struct Case {
        const char* where;
        int x, y; // -1: the centre of cell 1
    };
    const Case cases[] = {{"margin", 0, 0}, {"cell", -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        tp::Reset();
        std::string profile = "[Pelmora]\nWidth=3\nHeight=1\n[3x1]\n";
        for (int i = 0; i < 10; ++i)
            profile += "Time" + std::to_string(i) + "=1\nName" + std::to_string(i) + "=A\n";
        Store(profile);
        Step([] {
            tp::Press(g_view.hwnd, CellX(0), CellY(0));
            tp::Press(g_view.hwnd, CellX(1), CellY(0));
        });
        Step([c] {
            ASSERT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 1));
            EXPECT_EQ(tp::BeepCount(), 1);
            EXPECT_EQ(tp::ActiveDialog(), 0);
            tp::DoublePress(g_view.hwnd, c.x < 0 ? CellX(1) : c.x, c.y < 0 ? CellY(0) : c.y);
        });
        Step([] {
            EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(3, 1, 0));
            // A new board of three colours, nothing selected.
            const std::array<COLORREF, 3> fills = {tp::Pixel(g_view.hwnd, CellX(0), CellY(0)),
                                                   tp::Pixel(g_view.hwnd, CellX(1), CellY(0)),
                                                   tp::Pixel(g_view.hwnd, CellX(2), CellY(0))};
            EXPECT_NE(fills[0], fills[1]);
            EXPECT_NE(fills[1], fills[2]);
            EXPECT_NE(fills[0], fills[2]);
            for (int col = 0; col < 3; ++col) EXPECT_FALSE(LooksSelected(col, 0));
        });
        CloseProgram();
        EXPECT_EQ(RunProgram(), 0);
    }
}

// New game discards the game in progress without a question: new cells, nothing selected,
// no moves, the same size.
TEST_F(MenuCommands, NewGameStartsAgainAtTheSameSize) {
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_SIZE9); });
    Step([] {
        const auto pair = DifferentNeighbours();
        ASSERT_TRUE(pair);
        tp::Press(g_view.hwnd, CellX(pair->col), CellY(pair->row));
        tp::Press(g_view.hwnd, CellX(pair->col2), CellY(pair->row2));
        tp::Press(g_view.hwnd, CellX(4), CellY(4));
    });
    Step([] {
        ASSERT_EQ(tp::Caption(g_view.hwnd), GameCaption(9, 9, 1));
        ASSERT_TRUE(LooksSelected(4, 4));
        tp::ChooseMenu(g_view.hwnd, IDM_NEWGAME);
    });
    Step([] {
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(9, 9, 0));
        for (int row = 0; row < 9; ++row)
            for (int col = 0; col < 9; ++col) EXPECT_FALSE(LooksSelected(col, row));
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(StoredSize("Width"), 9);
    EXPECT_EQ(StoredSize("Height"), 9);
}

// Each size command starts a board of its size with a third of the cells in each colour, as
// counted on the screen, and stores the size.
TEST_F(MenuCommands, SizeCommandsStartBoardsOfTheirSize) {
    struct Case {
        WORD id;
        int size;
    };
    const Case cases[] = {
        {IDM_SIZE3, 3}, {IDM_SIZE6, 6}, {IDM_SIZE9, 9}, {IDM_SIZE12, 12}, {IDM_SIZE99, 99},
    };
    // 640 x 480 holds 99 x 99 cells of 4 pixels.
    Step([] { tp::ResizeClient(g_view.hwnd, 640, 480); });
    for (const Case& c : cases) {
        Step([c] { tp::ChooseMenu(g_view.hwnd, c.id); });
        Step([c] {
            SCOPED_TRACE(::testing::Message() << c.size << "x" << c.size);
            EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(c.size, c.size, 0));
            EXPECT_EQ(StoredSize("Width"), c.size);
            EXPECT_EQ(StoredSize("Height"), c.size);
            ASSERT_GE(g_view.cellSize, 3);
            std::array<int, 3> counts = {0, 0, 0};
            for (int row = 0; row < c.size; ++row)
                for (int col = 0; col < c.size; ++col) {
                    const COLORREF p = tp::Pixel(g_view.hwnd, CellX(col), CellY(row));
                    for (int k = 0; k < 3; ++k)
                        if (p == (g_board.palette[k] & 0x808080)) ++counts[k];
                }
            const int third = c.size * c.size / 3;
            EXPECT_EQ(counts, (std::array<int, 3>{third, third, third}));
        });
    }
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// The three dialog commands run their dialogs modally over the main window.
TEST_F(MenuCommands, DialogCommandsRunTheirDialogs) {
    struct Case {
        WORD command, dialog;
    };
    const Case cases[] = {
        {IDM_ABOUT, IDD_ABOUT}, {IDM_CHANGE, IDD_CHANGE}, {IDM_HISCORE, IDD_SCORE}};
    for (const Case& c : cases) {
        Step([c] { tp::ChooseMenu(g_view.hwnd, c.command); });
        Step([c] {
            const HWND dialog = tp::ActiveDialog();
            ASSERT_NE(dialog, 0) << "command " << c.command;
            EXPECT_EQ(tp::DialogTemplateId(dialog), c.dialog);
            EXPECT_EQ(GetParent(dialog), g_view.hwnd);
            EXPECT_FALSE(IsWindowEnabled(g_view.hwnd));
            tp::PressKey(dialog, VK_ESCAPE);
        });
        Step([c] {
            EXPECT_EQ(tp::ActiveDialog(), 0) << "command " << c.command;
            EXPECT_TRUE(IsWindowEnabled(g_view.hwnd));
            EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0));
        });
    }
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// Ids just outside the commands' range, and any other, change nothing: not the board, not
// the selection, not the caption, not the profile; no dialog, no help.
TEST_F(MenuCommands, IdsOutsideTheCommandsDoNothing) {
    const WORD ids[] = {40000, 40012, 0, 1, 2, 65535};
    std::vector<COLORREF> before;
    std::optional<std::string> profile;
    SizeTheWindowForSixBySix();
    Step([] {
        const auto pair = DifferentNeighbours();
        ASSERT_TRUE(pair);
        tp::Press(g_view.hwnd, CellX(pair->col), CellY(pair->row));
        tp::Press(g_view.hwnd, CellX(pair->col2), CellY(pair->row2));
        tp::Press(g_view.hwnd, CellX(5), CellY(5));
    });
    Step([&] {
        ASSERT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 1));
        before = ClientPixels();
        profile = Stored();
        for (WORD id : ids) PostMessage(g_view.hwnd, WM_COMMAND, id, 0);
    });
    Step([&] {
        EXPECT_TRUE(IsWindow(g_view.hwnd));
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 1));
        EXPECT_EQ(ClientPixels(), before);
        EXPECT_TRUE(LooksSelected(5, 5));
        EXPECT_EQ(Stored(), profile);
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(tp::Help().opens, 0);
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

} // namespace
} // namespace window_test
