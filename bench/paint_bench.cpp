// How fast the core draws: one paint of a 2000 x 2000 client surface with 10,000 FillRect
// calls and 60,000 one-pixel LineTo segments (cells drawn the way the game draws them, plus
// two diagonals each), and a plain std::fill of as many pixels in the same run. The ratio of
// the two is printed at the end.
#include "paint_pattern.h"
#include "testing.h"
#include "win16.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 0;
const PROGRAMIDENTITY g_programIdentity{"paint_bench", "paint_bench", "help",
                                        nullptr,       "paint_bench", "VL Gothic"};

namespace {

using paint_pattern::kSide;

HWND Frame() {
    static const HWND hwnd = [] {
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 0));
        wc.lpszClassName = "Bench";
        RegisterClass(&wc);
        HWND h = CreateWindow("Bench", "bench", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        testing_platform::ResizeClient(h, kSide, kSide);
        return h;
    }();
    return hwnd;
}

void BM_PaintThroughTheCore(benchmark::State& state) {
    HWND hwnd = Frame();
    for (auto _ : state) {
        paint_pattern::PaintCells(hwnd);
        benchmark::DoNotOptimize(testing_platform::Pixel(hwnd, 1, 1));
    }
    state.counters["FillRect"] = paint_pattern::kFillRects;
    state.counters["LineTo"] = paint_pattern::kLineSegments;
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PaintThroughTheCore)->Unit(benchmark::kMillisecond);

using paint_pattern::BM_PlainFill;
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration (the median when repeated) so that the ratio can
// be printed afterwards.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median) times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto paint = reporter.times.find("BM_PaintThroughTheCore");
    auto fill = reporter.times.find("BM_PlainFill");
    if (paint != reporter.times.end() && fill != reporter.times.end() && fill->second > 0)
        std::printf("paint / plain fill: %.2f\n", paint->second / fill->second);
    benchmark::Shutdown();
    return 0;
}
