// How a size change costs on a real display: a series of size changes of the game's window
// with a 99 x 99 board near 2000 x 1900, each until its final frame is painted, next to the
// same series on an empty Qt window with the same menu bar; and the full paint of that board
// through the Qt backend. Run under an X server (bench/ratios.sh starts Xvfb).
#include "board.h"
#include "boardview.h"
#include "mainwindow.h"
#include "qtbackend.h"
#include "testing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// The display server's CPU time in ms so far, when bench/ratios.sh names its process in
// PELMORA_SERVER_PID; 0 otherwise.
double ServerCpuMs() {
    const char* pid = std::getenv("PELMORA_SERVER_PID");
    if (!pid) return 0;
    std::ifstream file(std::string("/proc/") + pid + "/stat");
    std::string text;
    std::getline(file, text);
    const std::size_t name = text.rfind(')');
    if (name == std::string::npos) return 0;
    // After the name: the state (field 3) up to the user and system times (fields 14 and 15).
    std::istringstream fields(text.substr(name + 1));
    std::string skipped;
    for (int field = 3; field <= 13; ++field) fields >> skipped;
    long user = 0, system = 0;
    fields >> user >> system;
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The sizes of one series: small steps around 2000 x 1900, as a drag makes them.
constexpr int kSeries = 10;
QSize SizeOf(int step) {
    return QSize(2000 - 6 * (step % 5), 1900 - 4 * (step % 3));
}

// Counts paint events of a widget and notes the size at the last one; tells `painted` once a
// paint at `target` is over.
class PaintWatch : public QObject {
public:
    int paints = 0;
    QSize size, target;
    std::function<void()> painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            size = static_cast<QWidget*>(object)->size();
            if (painted && size == target)
                QMetaObject::invokeMethod(qApp, painted, Qt::QueuedConnection);
        }
        return false;
    }
};

// The game's main window, shown, with the largest board.
struct Game {
    HWND hwnd = 0;
    qtbackend::Frame* frame = nullptr;
    PaintWatch watch;
    std::string error;
};

Game& TheGame() {
    static Game* const game = [] {
        static std::string home = "/tmp/pelmora-resize-bench.XXXXXX";
        if (mkdtemp(home.data()) == nullptr) std::abort();
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
        auto* g = new Game;
        RegisterMainClass(1);
        CreateMainWindow(1, SW_SHOWNORMAL);
        g->hwnd = g_view.hwnd;
        g->frame = qtbackend::LookupAs<qtbackend::Frame>(g->hwnd);
        if (!g->frame) {
            g->error = "no Qt frame for the main window";
            return g;
        }
        g_board.NewGame(99, 99);
        g->frame->client->installEventFilter(&g->watch);
        return g;
    }();
    return *game;
}

// Runs the program's message loop until the client has been shown at this size after the
// program painted it: then a message is posted that GetMessage returns.
bool ResizeGame(Game& g, QSize size) {
    g.watch.target = size;
    const long fills = testing_platform::FillRectCount();
    g.watch.painted = [&g, fills] {
        if (testing_platform::FillRectCount() == fills) return; // shown before the paint
        qtbackend::Report report;
        PostMessage(g.hwnd, WM_USER, 0, 0);
    };
    g.frame->SetClientSize(size.width(), size.height());
    QElapsedTimer waited;
    waited.start();
    bool done = false;
    while (!done && waited.elapsed() < 5000) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) break;
        if (msg.message == WM_USER && msg.hwnd == g.hwnd)
            done = true;
        else
            DispatchMessage(&msg);
    }
    g.watch.painted = nullptr;
    return done;
}

void BM_ResizeGame(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    ResizeGame(g, SizeOf(kSeries));
    const int before = g.watch.paints;
    const double server = ServerCpuMs();
    for (auto _ : state) {
        for (int step = 0; step < kSeries; ++step) {
            if (!ResizeGame(g, SizeOf(step))) {
                state.SkipWithError("a size change was not painted within 5 s");
                return;
            }
        }
    }
    state.counters["resizes"] = kSeries;
    state.counters["server_ms"] =
        benchmark::Counter(ServerCpuMs() - server, benchmark::Counter::kAvgIterations);
    state.counters["cellSize"] = g_view.cellSize;
    // Paint events of the client area per size change: 1 when each is shown once.
    state.counters["shown"] =
        static_cast<double>(g.watch.paints - before) / (state.iterations() * kSeries);
}
BENCHMARK(BM_ResizeGame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The whole board painted by the core inside the program's WM_PAINT, without showing it.
void BM_PaintWholeBoardQt(benchmark::State& state) {
    Game& g = TheGame();
    if (!g.error.empty()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    for (auto _ : state) {
        InvalidateRect(g.hwnd, nullptr, FALSE);
        SendMessage(g.hwnd, WM_PAINT, 0, 0);
    }
}
BENCHMARK(BM_PaintWholeBoardQt)->Unit(benchmark::kMillisecond);

// An empty window with the game's menu bar: what Qt spends on the same size changes itself.
struct Empty {
    QMainWindow window;
    QWidget* central = nullptr;
    PaintWatch watch;
};

Empty& TheEmpty() {
    static Empty* const empty = [] {
        qtbackend::EnsureReady();
        auto* e = new Empty;
        QMenuBar* bar = e->window.menuBar();
        bar->setNativeMenuBar(false);
        QMenu* game = bar->addMenu(QString::fromUtf8("ゲーム(&G)"));
        for (const char* item :
             {"新規ゲーム(&N)", "", "超初級(&3x3)", "初級(&6x6)", "中級(&9x9)", "上級(&12x12)",
              "メガトン級(99x99)", "盤面の変更(&C)...", "", "ハイスコア(&H)...", "", "終了(&X)"})
            *item ? (void)game->addAction(QString::fromUtf8(item)) : (void)game->addSeparator();
        QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
        help->addAction(QString::fromUtf8("ペルモラの遊び方(&H)"));
        help->addSeparator();
        help->addAction(QString::fromUtf8("バージョン情報(&A)..."));
        e->central = new QWidget;
        e->window.setCentralWidget(e->central);
        e->central->installEventFilter(&e->watch);
        e->window.show();
        return e;
    }();
    return *empty;
}

bool ResizeEmpty(Empty& e, QSize size) {
    const int before = e.watch.paints;
    e.window.resize(size.width(), size.height() + e.window.menuBar()->sizeHint().height());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        if (e.watch.paints > before && e.watch.size == e.central->size() &&
            e.central->size() == size)
            return true;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return false;
}

void BM_ResizeEmpty(benchmark::State& state) {
    Empty& e = TheEmpty();
    ResizeEmpty(e, SizeOf(kSeries));
    const int before = e.watch.paints;
    const double server = ServerCpuMs();
    for (auto _ : state) {
        for (int step = 0; step < kSeries; ++step) {
            if (!ResizeEmpty(e, SizeOf(step))) {
                state.SkipWithError("a size change was not painted within 5 s");
                return;
            }
        }
    }
    state.counters["resizes"] = kSeries;
    state.counters["server_ms"] =
        benchmark::Counter(ServerCpuMs() - server, benchmark::Counter::kAvgIterations);
    state.counters["shown"] =
        static_cast<double>(e.watch.paints - before) / (state.iterations() * kSeries);
}
BENCHMARK(BM_ResizeEmpty)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
