// The board view through the real main window: the layout rule, the tiles' pixels, the
// background, what a repaint touches, and the icon, which is the view's own drawing.
#include "window_fixture.h"

#include <cstddef>
#include <string>
#include <vector>

namespace window_test {
namespace {

using BoardLayout = WindowTest;
using BoardPixels = WindowTest;
using Repaint = WindowTest;
using AppIcon = WindowTest;

// The platform's WM_SIZE for a client of this size, whatever size the frame really has.
void ReportClientSize(int width, int height) {
    SendMessage(g_view.hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

TEST_F(BoardLayout, FollowsTheLayoutRule) {
    struct Case {
        std::int16_t width, height, clientWidth, clientHeight;
        std::int16_t cellSize, originX, originY;
    };
    const Case cases[] = {
        {6, 6, 300, 200, 33, 51, 1},
        // Odd spare pixels: the extra one goes left and above.
        {6, 6, 101, 101, 16, 3, 3},
        {12, 12, 400, 300, 24, 56, 6},
        {3, 3, 32, 32, 10, 1, 1},
        {99, 99, 640, 400, 4, 122, 2},
        // Too small even for 3-pixel cells: centred, hanging over on every side; the
        // halving truncates toward zero (-195 / 2 is -97).
        {99, 99, 101, 100, 3, -97, -98},
        {6, 6, 0, 0, 3, -8, -8},
    };
    Step([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " in "
                                              << c.clientWidth << "x" << c.clientHeight);
            g_board.NewGame(c.width, c.height);
            ReportClientSize(c.clientWidth, c.clientHeight);
            EXPECT_EQ(g_view.cellSize, c.cellSize);
            EXPECT_EQ(g_view.originX, c.originX);
            EXPECT_EQ(g_view.originY, c.originY);
        }
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// Sizing the window lays the board out again and repaints the whole client area: the board
// where the rule puts it, the background everywhere else.
TEST_F(BoardLayout, BackgroundShowsWhereNoCellIs) {
    Step([] { tp::ResizeClient(g_view.hwnd, 300, 200); });
    Step([] {
        ASSERT_EQ(g_view.cellSize, 33);
        ASSERT_EQ(g_view.originX, 51);
        int wrong = 0;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                const bool onBoard = x >= 51 && x < 51 + 6 * 33 && y >= 1 && y < 1 + 6 * 33;
                const COLORREF p = tp::Pixel(g_view.hwnd, x, y);
                if (onBoard ? p == kBackground : p != kBackground) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels on the board showing background, or off it not";
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// Every pixel of the cells in the first `cols` columns and `rows` rows, by the tile rule,
// with cell (1, 1) selected.
void ExpectTiles(int cols, int rows) {
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const RECT r = CellRect(col, row);
            const bool selected = col == 1 && row == 1;
            int wrong = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (tp::Pixel(g_view.hwnd, x, y) !=
                        TilePixel(r, CellColour(col, row), selected, x, y))
                        ++wrong;
            EXPECT_EQ(wrong, 0) << "cell " << col << "," << row << (selected ? " (selected)" : "");
        }
    }
}

// The 3-pixel tiles as the player reads them: L light, F fill, K black.
std::vector<std::string> ThreePixelTile(int col, int row) {
    const RECT r = CellRect(col, row);
    const COLORREF c = CellColour(col, row);
    std::vector<std::string> rows;
    for (int y = r.top; y < r.bottom; ++y) {
        std::string line;
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF p = tp::Pixel(g_view.hwnd, x, y);
            line += p == c ? 'L' : p == (c & 0x808080) ? 'F' : p == kBlack ? 'K' : '?';
        }
        rows.push_back(line);
    }
    return rows;
}

TEST_F(BoardPixels, RaisedAndSelectedTilesAtThreePixels) {
    // 297 pixels of board in a 299-pixel square: 3-pixel cells from (1, 1).
    Step([] { tp::ResizeClient(g_view.hwnd, 299, 299); });
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_SIZE99); });
    Step([] {
        ASSERT_EQ(g_view.cellSize, 3);
        tp::Press(g_view.hwnd, CellX(1), CellY(1));
    });
    Step([] {
        EXPECT_EQ(ThreePixelTile(1, 1), (std::vector<std::string>{"KKK", "KFF", "KFF"}));
        EXPECT_EQ(ThreePixelTile(0, 0), (std::vector<std::string>{"LLF", "LFK", "FKK"}));
        ExpectTiles(6, 6);
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

TEST_F(BoardPixels, RaisedAndSelectedTilesAtALargerSize) {
    Step([] { tp::ResizeClient(g_view.hwnd, 300, 200); });
    Step([] {
        ASSERT_EQ(g_view.cellSize, 33);
        tp::Press(g_view.hwnd, CellX(1), CellY(1));
    });
    Step([] { ExpectTiles(6, 6); });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// A pick repaints the picked cell alone, and a press left of the board repaints the cell that
// was selected: nothing outside that square changes, and only that cell is drawn.
TEST_F(Repaint, OneCellChangesOnlyItsSquare) {
    std::vector<COLORREF> raised;
    std::vector<COLORREF> selected;
    long fills = 0;
    Step([] { tp::ResizeClient(g_view.hwnd, 300, 200); });
    Step([&] {
        raised = ClientPixels();
        fills = tp::FillRectCount();
        // dx = 0: the board's leftmost pixel column is column 0.
        tp::Press(g_view.hwnd, 51, CellY(3));
    });
    Step([&] {
        EXPECT_TRUE(LooksSelected(0, 3));
        EXPECT_EQ(tp::FillRectCount() - fills, 1);
        selected = ClientPixels();
        const Changes c = Compare(raised, selected, CellRect(0, 3));
        EXPECT_GT(c.inside, 0);
        EXPECT_EQ(c.outside, 0);
        fills = tp::FillRectCount();
        // One pixel further left is the margin.
        tp::Press(g_view.hwnd, 50, CellY(3));
    });
    Step([&] {
        EXPECT_FALSE(LooksSelected(0, 3));
        EXPECT_EQ(tp::FillRectCount() - fills, 1);
        EXPECT_EQ(ClientPixels(), raised);
        // Only the class's background brush lives on; every brush and pen of the paint is gone.
        EXPECT_EQ(tp::LiveDrawingObjects(), 1);
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// On the largest board a move draws the two cells it changed, not the board.
TEST_F(Repaint, AMoveOnTheLargestBoardDrawsTwoCells) {
    std::optional<Pair> pair;
    std::vector<COLORREF> before;
    long fills = 0;
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_SIZE99); });
    Step([&] {
        ASSERT_EQ(tp::Caption(g_view.hwnd), GameCaption(99, 99, 0));
        pair = DifferentNeighbours();
        ASSERT_TRUE(pair);
        tp::Press(g_view.hwnd, CellX(pair->col), CellY(pair->row));
    });
    Step([&] {
        before = ClientPixels();
        fills = tp::FillRectCount();
        tp::Press(g_view.hwnd, CellX(pair->col2), CellY(pair->row2));
    });
    Step([&] {
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(99, 99, 1));
        EXPECT_EQ(tp::FillRectCount() - fills, 2);
        const RECT a = CellRect(pair->col, pair->row);
        const RECT b = CellRect(pair->col2, pair->row2);
        const RECT both = {a.left, a.top, b.right, b.bottom};
        const Changes c = Compare(before, ClientPixels(), both);
        EXPECT_GT(c.inside, 0);
        EXPECT_EQ(c.outside, 0);
        // Both now show the third colour, raised.
        EXPECT_EQ(CellColour(pair->col, pair->row), CellColour(pair->col2, pair->row2));
        for (const RECT& r : {a, b})
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    ASSERT_EQ(tp::Pixel(g_view.hwnd, x, y),
                              TilePixel(r, CellColour(pair->col, pair->row), false, x, y))
                        << x << "," << y;
        // Only the class's background brush lives on; every brush and pen of the paint is gone.
        EXPECT_EQ(tp::LiveDrawingObjects(), 1);
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// The icon is the view's own drawing of a 3 x 3 board in a 32 x 32 client area, with
// 10-pixel cells from (1, 1) and the centre cell selected.
TEST_F(AppIcon, IsThePaintOfItsBoard) {
    const auto* icon = static_cast<const ICONIMAGE*>(tp::Resource(ResourceType::Icon, IDI_APP));
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width, 32);
    ASSERT_EQ(icon->height, 32);
    Step([] {
        g_board.NewGame(3, 3);
        // Row by row green, green, blue / blue, red, red / red, blue, green.
        const std::int16_t cells[9] = {1, 1, 2, 2, 0, 0, 0, 2, 1};
        for (int i = 0; i < 9; ++i) g_board.cells[i] = cells[i];
        g_board.selCol = 1;
        g_board.selRow = 1;
        ReportClientSize(32, 32);
        InvalidateBoard();
    });
    Step([&] {
        ASSERT_EQ(g_view.cellSize, 10);
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const COLORREF want = icon->palette[icon->pixels[y * 32 + x]];
                if (tp::Pixel(g_view.hwnd, x, y) != want) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels where the icon and the painted board differ";
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

} // namespace
} // namespace window_test
