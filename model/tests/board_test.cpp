// The Board's move rule, its generation and its restart, read through the calls it makes to
// the other parts and through its public record.
#include "board.h"
#include "rand15.h"
#include "recorded_calls_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Boards are written as colour letters, rows separated by '/': "RGB/GGR" is 3 x 2.
constexpr char kLetters[] = "RGB";

std::string Cells() {
    std::string text;
    for (int r = 0; r < g_board.height; ++r) {
        if (r) text += '/';
        for (int c = 0; c < g_board.width; ++c) {
            const int k = g_board.cells[c + r * g_board.width];
            text += (k >= 0 && k <= 2) ? kLetters[k] : '?';
        }
    }
    return text;
}

std::string Selection() {
    if (g_board.selCol < 0) return "-";
    return std::to_string(g_board.selCol) + "," + std::to_string(g_board.selRow);
}

std::vector<int> Counts() {
    return {g_board.count[0], g_board.count[1], g_board.count[2]};
}

// The colour counts as the cells give them.
std::vector<int> Tally() {
    std::vector<int> tally(3);
    for (int i = 0; i < g_board.width * g_board.height; ++i) {
        const int k = g_board.cells[i];
        if (k >= 0 && k <= 2) ++tally[k];
    }
    return tally;
}

// A game of the board's size, then the given colours; the log starts empty.
void SetBoard(const std::string& rows) {
    const auto width = static_cast<std::int16_t>(
        rows.find('/') == std::string::npos ? rows.size() : rows.find('/'));
    const auto height = static_cast<std::int16_t>((rows.size() + 1) / (width + 1));
    g_board.NewGame(width, height);
    ASSERT_EQ(g_board.width, width);
    ASSERT_EQ(g_board.height, height);
    g_board.count[0] = g_board.count[1] = g_board.count[2] = 0;
    int i = 0;
    for (char letter : rows) {
        if (letter == '/') continue;
        const auto k = static_cast<std::int16_t>(std::string(kLetters).find(letter));
        g_board.cells[i++] = k;
        ++g_board.count[k];
    }
    g_calls.clear();
}

class BoardTest : public testing::Test {
protected:
    void SetUp() override {
        g_afterCall = nullptr;
        SeedRand15(1);
        g_calls.clear();
    }
    void TearDown() override { g_afterCall = nullptr; }
};

using Pick = std::pair<std::int16_t, std::int16_t>;

// The log of a pick in short: "cell c,r" for a repainted cell, "title m" and "finish m" for
// the caption and the won game with the moves they saw, separated by "; ".
std::string PickLog() {
    std::string text;
    for (const Call& call : g_calls) {
        if (!text.empty()) text += "; ";
        if (call.name == "InvalidateCell") {
            text += "cell " + std::to_string(call.args[0]) + "," + std::to_string(call.args[1]);
        } else if (call.name == "ShowTitle") {
            text += "title " + std::to_string(call.args[2]);
        } else if (call.name == "FinishGame") {
            text += "finish " + std::to_string(call.args[2]);
        } else {
            text += call.name;
        }
    }
    return text;
}

// Every case makes at most one move, and a move always changes two cells, so the moves
// follow from the board: 1 when it changed, 0 when not.
TEST_F(BoardTest, ClickFollowsTheMoveRule) {
    struct Case {
        const char* name;
        const char* board;
        std::vector<Pick> picks; // the last one is checked; the log is cleared before it
        const char* log;
        const char* after;
        const char* selection; // "-" for none, else "col,row"
    };
    // "R, G right": red selected, then its green right-hand neighbour picked. "moved": the
    // selection was moved before the move. "3x1", "1x3": the winning move.
    const char* b = "RGB/GGR/BRB";
    const char* solved = "BBB/BBB/BBB";
    const Case cases[] = {
        {"select", b, {{1, 1}}, "cell 1,1", b, "1,1"},
        {"deselect", b, {{1, 1}, {1, 1}}, "cell 1,1", b, "-"},
        {"left, none selected", b, {{-1, 1}}, "", b, "-"},
        {"above, none selected", b, {{1, -1}}, "", b, "-"},
        {"right, none selected", b, {{3, 1}}, "", b, "-"},
        {"below, none selected", b, {{1, 3}}, "", b, "-"},
        {"far off, none selected", b, {{-32768, 32767}}, "", b, "-"},
        {"left, selected", b, {{0, 0}, {-1, 0}}, "cell 0,0", b, "-"},
        {"above, selected", b, {{0, 0}, {0, -1}}, "cell 0,0", b, "-"},
        {"right, selected", b, {{2, 2}, {3, 2}}, "cell 2,2", b, "-"},
        {"below, selected", b, {{2, 2}, {2, 3}}, "cell 2,2", b, "-"},
        {"far off, selected", b, {{1, 1}, {32767, -32768}}, "cell 1,1", b, "-"},
        {"diagonal", b, {{1, 1}, {2, 2}}, "cell 1,1; cell 2,2", b, "2,2"},
        {"two across", b, {{0, 0}, {2, 0}}, "cell 0,0; cell 2,0", b, "2,0"},
        {"two down", b, {{0, 0}, {0, 2}}, "cell 0,0; cell 0,2", b, "0,2"},
        {"same colour beside", b, {{0, 1}, {1, 1}}, "cell 0,1; cell 1,1", b, "1,1"},
        {"same colour below", b, {{1, 0}, {1, 1}}, "cell 1,0; cell 1,1", b, "1,1"},
        {"R, G right", b, {{0, 0}, {1, 0}}, "cell 0,0; cell 1,0; title 1", "BBB/GGR/BRB", "-"},
        {"G, R left", b, {{1, 0}, {0, 0}}, "cell 1,0; cell 0,0; title 1", "BBB/GGR/BRB", "-"},
        {"R, G below", b, {{0, 0}, {0, 1}}, "cell 0,0; cell 0,1; title 1", "BGB/BGR/BRB", "-"},
        {"G, B right", b, {{1, 0}, {2, 0}}, "cell 1,0; cell 2,0; title 1", "RRR/GGR/BRB", "-"},
        {"B, R above", b, {{2, 2}, {2, 1}}, "cell 2,2; cell 2,1; title 1", "RGB/GGG/BRG", "-"},
        {"moved", b, {{0, 0}, {2, 2}, {2, 1}}, "cell 2,2; cell 2,1; title 1", "RGB/GGG/BRG", "-"},
        {"3x1", "RGB", {{0, 0}, {1, 0}}, "cell 0,0; cell 1,0; title 1; finish 1", "BBB", "-"},
        {"1x3", "R/G/B", {{0, 1}, {0, 2}}, "cell 0,1; cell 0,2; title 1; finish 1", "R/R/R", "-"},
        {"solved: select", solved, {{1, 1}}, "cell 1,1", solved, "1,1"},
        {"solved: deselect", solved, {{1, 1}, {1, 1}}, "cell 1,1", solved, "-"},
        {"solved: neighbour", solved, {{1, 1}, {1, 2}}, "cell 1,1; cell 1,2", solved, "1,2"},
        {"solved: outside", solved, {{1, 1}, {3, 3}}, "cell 1,1", solved, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(c.board);
        for (std::size_t i = 0; i < c.picks.size(); ++i) {
            if (i + 1 == c.picks.size()) g_calls.clear();
            g_board.Click(c.picks[i].first, c.picks[i].second);
        }
        EXPECT_EQ(PickLog(), c.log);
        EXPECT_EQ(Cells(), c.after);
        EXPECT_EQ(Counts(), Tally());
        EXPECT_EQ(Selection(), c.selection);
        EXPECT_EQ(g_board.moves, std::string(c.after) == c.board ? 0 : 1);
    }
}

// FinishGame reads the Board, so the winning move must be complete when it runs.
TEST_F(BoardTest, WinningMoveIsCompleteWhenFinishGameRuns) {
    SetBoard("RGB");
    std::string seen;
    g_afterCall = [&](const Call& call) {
        if (call.name == "FinishGame") seen = Cells() + " selected " + Selection();
    };
    g_board.Click(0, 0);
    g_calls.clear();
    g_board.Click(1, 0);
    EXPECT_EQ(g_calls, (std::vector<Call>{InvalidateCellCall(0, 0), InvalidateCellCall(1, 0),
                                          ShowTitleCall(3, 1, 1), FinishGameCall(3, 1, 1)}));
    EXPECT_EQ(seen, "BBB selected -");
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 3}));
}

TEST_F(BoardTest, MovesStopAt32767) {
    for (int start : {32766, 32767}) {
        SCOPED_TRACE(start);
        SetBoard("RGB/GGR/BRB");
        g_board.moves = static_cast<std::int16_t>(start);
        g_board.Click(0, 0);
        g_board.Click(1, 0);
        EXPECT_EQ(g_board.moves, 32767);
        EXPECT_EQ(g_calls.back(), ShowTitleCall(3, 3, 32767));
    }
}

TEST_F(BoardTest, NewGameSeededWithOneGivesTheKnownBoardAfter15Draws) {
    // The probe takes one draw and puts the state back to 1. It reads 41, the first value of
    // seed 1, only when no draw came before the size was stored.
    int drawnBeforeSave = -1;
    g_afterCall = [&](const Call& call) {
        if (call.name != "SaveBoardSize") return;
        drawnBeforeSave = Rand15();
        SeedRand15(1);
    };
    g_board.NewGame(3, 3);
    const int next = Rand15();

    EXPECT_EQ(drawnBeforeSave, 41);
    EXPECT_EQ(Cells(), "RRR/BGG/GBB");
    EXPECT_EQ(Counts(), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(g_calls, NewGameCalls(3, 3));
    SeedRand15(1);
    for (int i = 0; i < 15; ++i) Rand15();
    EXPECT_EQ(next, Rand15()) << "NewGame(3, 3) did not take exactly 15 draws";
}

// Boards on which two colours fall short at once during the balancing: the lowest-numbered
// one is served first.
TEST_F(BoardTest, NewGameBoardIsFixedByTheSeed) {
    struct Case {
        std::uint16_t seed;
        std::int16_t w, h;
        const char* board;
    };
    const Case cases[] = {
        {3, 3, 1, "GRB"},
        {3, 1, 3, "G/B/R"},
        {0, 3, 3, "RBG/GBG/RBR"},
        {0, 6, 3, "BRGGRG/GBRBRB/RBGGRB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", seed " << c.seed);
        SeedRand15(c.seed);
        g_board.NewGame(c.w, c.h);
        EXPECT_EQ(Cells(), c.board);
    }
}

// Each game starts from one left with a selection and moves; a repeated size is stored again.
TEST_F(BoardTest, NewGameGivesEachColourAThird) {
    struct Case {
        std::int16_t w, h;
        int third;
    };
    const Case cases[] = {
        {3, 1, 1},      {1, 3, 1},     {3, 3, 3},      {6, 6, 12},     {9, 9, 27},     {12, 12, 48},
        {99, 99, 3267}, {99, 1, 33},   {1, 99, 33},    {3, 5, 5},      {5, 3, 5},      {7, 9, 21},
        {9, 7, 21},     {15, 21, 105}, {33, 97, 1067}, {97, 33, 1067}, {99, 97, 3201},
    };
    for (const Case& c : cases) {
        for (std::uint16_t seed : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000, 40000, 65535}) {
            SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << ", seed " << seed);
            SetBoard("RGB");
            g_board.Click(0, 0);
            g_board.moves = 7;
            g_calls.clear();
            SeedRand15(seed);
            g_board.NewGame(c.w, c.h);
            EXPECT_EQ(g_board.width, c.w);
            EXPECT_EQ(g_board.height, c.h);
            EXPECT_EQ(Counts(), std::vector<int>(3, c.third));
            EXPECT_EQ(Tally(), Counts());
            EXPECT_EQ(Cells().find('?'), std::string::npos);
            EXPECT_EQ(Selection(), "-");
            EXPECT_EQ(g_board.moves, 0);
            EXPECT_EQ(g_calls, NewGameCalls(c.w, c.h));
            EXPECT_EQ(g_board.palette[0], 0x0000FFu);
            EXPECT_EQ(g_board.palette[1], 0x00FF00u);
            EXPECT_EQ(g_board.palette[2], 0xFF0000u);
        }
    }
}

TEST_F(BoardTest, NewGameBalancesEveryValidSize) {
    for (std::int16_t w = 1; w <= 99; ++w) {
        for (std::int16_t h = 1; h <= 99; ++h) {
            if (w * h % 3 != 0) continue;
            SeedRand15(static_cast<std::uint16_t>(w * 100 + h));
            g_board.NewGame(w, h);
            ASSERT_EQ(Counts(), std::vector<int>(3, w * h / 3)) << w << " x " << h;
            ASSERT_EQ(Tally(), Counts()) << w << " x " << h;
        }
    }
}

TEST_F(BoardTest, NewGameReplacesAnInvalidSizeBy6x6) {
    const Pick sizes[] = {{0, 6},      {6, 0},           {100, 3},      {3, 100},   {-3, 3},
                          {3, -3},     {4, 5},           {2, 2},        {32767, 3}, {3, 32767},
                          {-32768, 3}, {-32768, -32768}, {32767, 32767}};
    for (const Pick& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        g_calls.clear();
        g_board.NewGame(size.first, size.second);
        EXPECT_EQ(g_board.width, 6);
        EXPECT_EQ(g_board.height, 6);
        EXPECT_EQ(Counts(), (std::vector<int>{12, 12, 12}));
        EXPECT_EQ(g_calls, NewGameCalls(6, 6));
    }
}

TEST_F(BoardTest, RestartIfSolvedStartsOnlyASolvedBoardAgain) {
    struct Case {
        const char* board;
        bool solved;
    };
    const Case cases[] = {
        {"RGB/GGR/BRB", false}, {"BBB/BBB/BBR", false}, {"RRG", false},
        {"RRR/RRR/RRR", true},  {"GGG", true},          {"B/B/B/B/B/B", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        SetBoard(c.board);
        g_board.Click(0, 0);
        g_board.moves = 4;
        g_calls.clear();
        g_board.RestartIfSolved();
        if (c.solved) {
            EXPECT_EQ(g_calls, NewGameCalls(g_board.width, g_board.height));
            EXPECT_EQ(Counts(), std::vector<int>(3, g_board.width * g_board.height / 3));
            EXPECT_EQ(Selection(), "-");
            EXPECT_EQ(g_board.moves, 0);
        } else {
            EXPECT_EQ(g_calls, std::vector<Call>{});
            EXPECT_EQ(Cells(), c.board);
            EXPECT_EQ(Selection(), "0,0");
            EXPECT_EQ(g_board.moves, 4);
        }
    }
}

TEST_F(BoardTest, RestartAfterTheWinningMoveKeepsTheSize) {
    SetBoard("RGB");
    g_board.Click(0, 0);
    g_board.Click(1, 0);
    ASSERT_TRUE(g_board.IsSolved());
    g_calls.clear();
    g_board.RestartIfSolved();
    EXPECT_EQ(g_calls, NewGameCalls(3, 1));
    EXPECT_FALSE(g_board.IsSolved());
}

} // namespace
