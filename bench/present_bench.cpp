// How fast a frame reaches Qt: the core's paint of a 2000 x 2000 client surface (the cells of
// bench/paint_bench.cpp) followed by the client widget's synchronous repaint, that repaint
// alone, and a plain std::fill of as many pixels. Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM names another.
#include "paint_pattern.h"
#include "qtbackend.h"
#include "testing.h"
#include "win16.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

const RESOURCE g_programResources[] = {{ResourceType::Menu, 1, nullptr}};
const WORD g_programResourceCount = 0;
const PROGRAMIDENTITY g_programIdentity{"present_bench", "present_bench", "help",
                                        nullptr,         "present_bench", "VL Gothic"};

namespace {

using paint_pattern::kSide;

// Counts the client's paint events and keeps the last one's region, so that a run whose
// repaint did not reach paintEvent (an unexposed window) fails instead of timing nothing.
class PaintWatch : public QObject {
public:
    int paints = 0;
    QRegion region;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region = static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

struct Window {
    HWND hwnd = 0;
    qtbackend::ClientArea* client = nullptr;
    PaintWatch watch;
    std::string error; // why the window cannot be measured, or empty
};

// The shown frame with its 2000 x 2000 client, exposed, with nothing left to paint.
Window& Bench() {
    static Window* const window = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        auto* w = new Window;
        WNDCLASS wc{};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 0));
        wc.lpszClassName = "PresentBench";
        RegisterClass(&wc);
        w->hwnd = CreateWindow("PresentBench", "present", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
        ShowWindow(w->hwnd, SW_SHOWNORMAL);
        testing_platform::ResizeClient(w->hwnd, kSide, kSide);
        auto* frame = qtbackend::LookupAs<qtbackend::Frame>(w->hwnd);
        if (!frame) {
            w->error = "no Qt frame for the window";
            return w;
        }
        // A widget paints only once its window is exposed, which Qt reports as an event.
        QElapsedTimer waited;
        waited.start();
        while (!frame->testAttribute(Qt::WA_Mapped) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        w->client = frame->client;
        w->client->installEventFilter(&w->watch);
        if (!frame->testAttribute(Qt::WA_Mapped))
            w->error = "the frame was never exposed";
        else if (w->client->size() != QSize(kSide, kSide))
            w->error = "the client is not 2000x2000";
        return w;
    }();
    return *window;
}

// The whole client painted by Qt before returning; false when no paint event covered it.
bool Repaint(Window& w) {
    const int before = w.watch.paints;
    w.client->repaint();
    return w.watch.paints == before + 1 && (QRegion(w.client->rect()) - w.watch.region).isEmpty();
}

void BM_PaintAndPresent(benchmark::State& state) {
    Window& w = Bench();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    for (auto _ : state) {
        paint_pattern::PaintCells(w.hwnd);
        if (!Repaint(w)) {
            state.SkipWithError("the repaint did not paint the whole client");
            break;
        }
    }
    state.counters["FillRect"] = paint_pattern::kFillRects;
    state.counters["LineTo"] = paint_pattern::kLineSegments;
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PaintAndPresent)->Unit(benchmark::kMillisecond);

// The surface as it stands copied to Qt's backing store, with no drawing by the core.
void BM_PresentOnly(benchmark::State& state) {
    Window& w = Bench();
    if (!w.error.empty()) {
        state.SkipWithError(w.error.c_str());
        return;
    }
    for (auto _ : state) {
        if (!Repaint(w)) {
            state.SkipWithError("the repaint did not paint the whole client");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_PresentOnly)->Unit(benchmark::kMillisecond);

using paint_pattern::BM_PlainFill;
BENCHMARK(BM_PlainFill)->Unit(benchmark::kMillisecond);

} // namespace
