// How long a new game and a move take: NewGame(99, 99) next to the 9,801 plain draws that its
// fill needs at the least, and a move made by two picks.
#include "board.h"
#include "rand15.h"

#include <benchmark/benchmark.h>

// The later parts' calls do nothing here, so only the model is measured.
void InvalidateCell(std::int16_t, std::int16_t) {}
void ResizeToClientArea() {}
void InvalidateBoard() {}
void SaveBoardSize(std::int16_t, std::int16_t) {}
void Board::ShowTitle() {}
void Board::FinishGame() {}

namespace {

constexpr int kCells99 = 99 * 99;

void BM_Rand15Draws9801(benchmark::State& state) {
    SeedRand15(1);
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < kCells99; ++i) sum += Rand15();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Rand15Draws9801);

void BM_NewGame99x99(benchmark::State& state) {
    SeedRand15(1);
    for (auto _ : state) {
        g_board.NewGame(99, 99);
        benchmark::DoNotOptimize(g_board.cells);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NewGame99x99);

// Red at (0, 0) and green at (1, 0) on a 99 x 99 board: the two picks turn both blue. The two
// cells, the counts and the moves are put back each time, so every iteration really moves.
void BM_ClickMove(benchmark::State& state) {
    g_board.NewGame(99, 99);
    const auto setUp = [] {
        for (int i = 0; i < 2; ++i) --g_board.count[g_board.cells[i]];
        g_board.cells[0] = 0;
        g_board.cells[1] = 1;
        ++g_board.count[0];
        ++g_board.count[1];
        g_board.moves = 0;
    };
    for (auto _ : state) {
        setUp();
        g_board.Click(0, 0);
        g_board.Click(1, 0);
        benchmark::DoNotOptimize(g_board.moves);
        benchmark::ClobberMemory();
    }
    if (g_board.moves != 1 || g_board.cells[0] != 2) state.SkipWithError("the picks made no move");
}
BENCHMARK(BM_ClickMove);

} // namespace
