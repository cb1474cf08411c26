// The Qt application behind the backend: its lazy creation, the dialog font and the metrics
// measured from it, the window registry, the bell, and the wait for events with the tests'
// scripted steps.
#include "qtbackend.h"

#include "testing.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <deque>
#include <functional>
#include <limits>
#include <unordered_map>

namespace qtbackend {
namespace {

// The dialog font. VL Gothic's half-width glyphs are exactly half its full-width ones, and at
// 16 pixels it measures 8 x 16 like the system font the dialog templates were laid out for,
// so a dialog unit is 2 pixels each way and the texts fill their boxes as intended.
constexpr const char* kFontFile = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";
constexpr int kFontPixels = 16;

struct Application {
    bool ready = false;
    backend::Metrics metrics{};
    std::unordered_map<HWND, QPointer<QWidget>> windows;
    std::vector<QPointer<QWidget>> retired;
    QPointer<QMenuBar> spareMenuBar; // measured for the metrics, kept for the first frame
    int reportDepth = 0;
    bool reported = false; // the core was given something since the wait began
    bool scripted = false; // a test has queued steps: never block
    std::deque<std::function<void()>> steps;
};

Application& App() {
    static Application app;
    return app;
}

std::int16_t Clamp16(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

void SetDialogFont() {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontFile));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return; // the default font stands in
    QFont font(families.first());
    font.setPixelSize(kFontPixels);
    QApplication::setFont(font);
}

// Estimates until a shown window tells the real margins: the style's title bar over a
// one-pixel border, and the height of a menu bar in the dialog font.
void MeasureMetrics() {
    backend::Metrics& m = App().metrics;
    const QScreen* screen = QGuiApplication::primaryScreen();
    m.workArea = screen ? ToRect(screen->availableGeometry()) : RECT{0, 0, 640, 480};
    // The menu bar measured is the one the first frame then shows, so none is built in vain.
    auto* probe = new QMenuBar;
    probe->setNativeMenuBar(false);
    QMenu* item = probe->addMenu(QStringLiteral("X"));
    const int menu = probe->sizeHint().height();
    delete item;
    App().spareMenuBar = probe;
    const int caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const std::int16_t border = 1;
    m.frameLeft = m.frameRight = m.frameBottom = border;
    m.frameTop = Clamp16(border + caption + menu);
    m.dialogFrameLeft = m.dialogFrameRight = m.dialogFrameBottom = border;
    m.dialogFrameTop = Clamp16(border + caption);
    const QFontMetrics font(QApplication::font());
    m.fontAverageWidth = Clamp16(std::max(1, font.averageCharWidth()));
    m.fontHeight = Clamp16(std::max(1, font.height()));
}

} // namespace

void EnsureReady() {
    Application& app = App();
    if (app.ready) return;
    app.ready = true;
    if (!QApplication::instance()) {
        // No command line reaches Qt: the program reads none.
        static int argc = 1;
        static char name[] = "pelmora";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("pelmora"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pelmora"));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    SetDialogFont();
    MeasureMetrics();
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (auto* dialog = now ? dynamic_cast<DialogWindow*>(now->window()) : nullptr)
            dialog->ReportFocus(now);
    });
}

void Shutdown() {
    Application& app = App();
    delete app.spareMenuBar.data();
    for (auto& [hwnd, window] : app.windows) delete window.data();
    app.windows.clear();
    backend::CloseHelp();
    app.reportDepth = 0;
    DeleteRetired();
    delete QApplication::instance();
    app.ready = false;
}

Report::Report() {
    ++App().reportDepth;
    App().reported = true;
}

Report::~Report() {
    --App().reportDepth;
}

void Register(HWND hwnd, QWidget* window) {
    Retire(hwnd);
    App().windows[hwnd] = window;
}

QWidget* Lookup(HWND hwnd) {
    const auto found = App().windows.find(hwnd);
    return found == App().windows.end() ? nullptr : found->second.data();
}

void Retire(HWND hwnd) {
    Application& app = App();
    const auto found = app.windows.find(hwnd);
    if (found == app.windows.end()) return;
    QPointer<QWidget> window = found->second;
    app.windows.erase(found);
    if (!window) return;
    if (auto* frame = dynamic_cast<Frame*>(window.data())) {
        frame->hwnd = 0;
        frame->client->hwnd = 0;
    } else if (auto* dialog = dynamic_cast<DialogWindow*>(window.data())) {
        dialog->hwnd = 0;
    }
    window->hide();
    app.retired.push_back(window);
}

void DeleteRetired() {
    Application& app = App();
    if (app.reportDepth > 0) return;
    std::vector<QPointer<QWidget>> retired;
    retired.swap(app.retired);
    for (QPointer<QWidget>& window : retired) delete window.data();
}

QMenuBar* TakeMenuBar(QWidget* frame) {
    QMenuBar* bar = App().spareMenuBar.data();
    App().spareMenuBar = nullptr;
    if (bar) {
        // A widget given a parent is hidden until shown again; it appears with its frame.
        bar->setParent(frame);
        bar->show();
    } else {
        bar = new QMenuBar(frame);
    }
    bar->setNativeMenuBar(false);
    return bar;
}

void LearnMargins(const QWidget& window, int menuHeight, bool dialog) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // Until the window manager has framed the window its margins are not known.
    if (!window.isVisible() || inner == outer) return;
    // A dialog's frame is taken to be like a main window's until a dialog shows its own.
    backend::Metrics& m = App().metrics;
    const std::int16_t left = Clamp16(inner.left() - outer.left());
    const std::int16_t top = Clamp16(inner.top() - outer.top());
    const std::int16_t right = Clamp16(outer.right() - inner.right());
    const std::int16_t bottom = Clamp16(outer.bottom() - inner.bottom());
    m.dialogFrameLeft = left;
    m.dialogFrameTop = top;
    m.dialogFrameRight = right;
    m.dialogFrameBottom = bottom;
    if (!dialog) {
        m.frameLeft = left;
        m.frameTop = Clamp16(top + menuHeight);
        m.frameRight = right;
        m.frameBottom = bottom;
    }
}

RECT ToRect(const QRect& r) {
    return RECT{Clamp16(r.left()), Clamp16(r.top()), Clamp16(r.left() + r.width()),
                Clamp16(r.top() + r.height())};
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QImage IconImage(const ICONIMAGE& icon) {
    QImage image(icon.width, icon.height, QImage::Format_RGB32);
    if (!icon.palette || !icon.pixels) {
        image.fill(Qt::black);
        return image;
    }
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const COLORREF c = icon.palette[icon.pixels[y * icon.width + x] & 0x0F];
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    return image;
}

} // namespace qtbackend

namespace backend {

void Init() {
    qtbackend::EnsureReady();
}

const Metrics& GetMetrics() {
    qtbackend::EnsureReady();
    return qtbackend::App().metrics;
}

void MoveWindow(HWND hwnd, std::int16_t x, std::int16_t y) {
    if (QWidget* window = qtbackend::Lookup(hwnd)) window->move(x, y);
}

void SetCaption(HWND hwnd, const std::string& utf8) {
    if (QWidget* window = qtbackend::Lookup(hwnd))
        window->setWindowTitle(QString::fromStdString(utf8));
}

void Beep() {
    QApplication::beep();
}

// A test that scripts its steps never blocks: pending events are handled, and when they gave
// the core nothing the next step runs; with none left the core is told that nothing will come.
// The program blocks until the user does something that reaches the core.
bool WaitForEvents() {
    using qtbackend::App;
    qtbackend::EnsureReady();
    qtbackend::DeleteRetired();
    // No Qt event loop runs here, so objects that Qt deletes later (a context menu, say) go
    // at this point, where no event handler is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App().reported = false;
    if (App().scripted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!App().reported && !App().steps.empty()) {
            const std::function<void()> step = std::move(App().steps.front());
            App().steps.pop_front();
            step();
            return true;
        }
        return App().reported;
    }
    const auto anyShown = [] {
        return std::any_of(App().windows.begin(), App().windows.end(), [](const auto& entry) {
            return entry.second && entry.second->isVisible();
        });
    };
    while (!App().reported) {
        // No frame or dialog to act on: nothing can ever arrive.
        if (!anyShown()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            return App().reported;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    qtbackend::DeleteRetired();
    return true;
}

// Between tests: no window is left, and no test ever blocks in a wait.
void ResetForTests() {
    qtbackend::App().steps.clear();
    qtbackend::App().scripted = true;
    CloseHelp();
    qtbackend::DeleteRetired();
}

} // namespace backend

namespace testing_platform {

void Script(std::function<void()> step) {
    qtbackend::App().scripted = true;
    qtbackend::App().steps.push_back(std::move(step));
}

} // namespace testing_platform
