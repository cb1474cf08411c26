// The Qt application behind the backend: its lazy creation, the dialog font and the metrics
// measured from it, the window registry, what follows a frame's paint (its caption and the
// settling of its store), the bell, and the wait for events.
#include "qtbackend.h"

#include "common/clamp.h"
#include "core/icon.h"

#include <QApplication>
#include <QBackingStore>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

namespace qtbackend {
namespace {

// The dialog font's size: with the program's font family it gives the dialog units the
// templates were laid out for.
constexpr int kFontPixels = 16;

// What waits until the frame now due is shown: it sees the paints of the frames' client areas
// and receives the event, posted below the priority of Qt's update requests, that runs after
// the paint and the flush that those requests make, in the same pass over the events.
class AfterFrame : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Post();

protected:
    void customEvent(QEvent* event) override;

private:
    bool posted_ = false;
};

struct Application {
    bool ready = false;
    QPointer<AfterFrame> afterFrame;
    std::vector<HWND> painted;                  // frames painted since their stores were settled
    std::unordered_map<HWND, QString> captions; // of shown frames, still to show
    backend::Metrics metrics{};
    std::unordered_map<HWND, QPointer<QWidget>> windows;
    std::vector<QPointer<QWidget>> retired;
    QPointer<QMenuBar> spareMenuBar; // measured for the metrics, kept for the first frame
    int reportDepth = 0;
    bool reported = false;         // the core was given something since the wait began
    bool dialogFrameKnown = false; // a dialog's own frame replaced the estimate
};

Application& App() {
    static Application app;
    return app;
}

using common::Clamp16;

// The family comes from fontconfig by name. Without it Qt's default font stands in, which may
// have no Japanese glyphs at all: the program says so once, on standard error.
void SetDialogFont() {
    const char* family = g_programIdentity.dialogFont;
    if (!family || !*family) return;
    const QString name = QString::fromUtf8(family);
    if (!QFontDatabase::families().contains(name, Qt::CaseInsensitive)) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "%s: the font \"%s\" is not installed; texts may show as boxes\n",
                         g_programIdentity.name ? g_programIdentity.name : "", family);
        told = true;
        return;
    }
    QFont font(name);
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

// Qt's store on X11 hands the window's pixels to the X server in shared memory, and before a
// paint writes any pixel handed over since it last heard from the server, it waits for the
// server (a round trip), so that no pixel changes while the server may still be reading it. A
// move repaints the cell that the selecting click painted just before, so that wait came between
// the move and its pixels. Settled after the frame instead, the store waits while the player
// does nothing, and the next paint goes out at once. A paint begun and ended with nothing drawn
// leaves every pixel as it is, except in a store with alpha, which clears what a paint begins
// on; those, and other platforms' stores, are left alone.
void SettleStore(QWidget& frame) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const QWindow* window = frame.windowHandle();
    QBackingStore* store = frame.backingStore();
    if (!window || !store || window->format().hasAlpha() || store->size().isEmpty()) return;
    store->beginPaint(QRect(QPoint(0, 0), store->size()));
    store->endPaint();
}

// The window's title, and for a frame the board's description, which holds the caption too.
void ShowCaption(QWidget& window, const QString& caption) {
    window.setWindowTitle(caption);
    if (auto* frame = dynamic_cast<Frame*>(&window))
        frame->client->setAccessibleDescription(caption);
}

bool AfterFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) FramePainted(static_cast<ClientArea*>(watched)->hwnd);
    return false;
}

void AfterFrame::Post() {
    if (posted_) return;
    posted_ = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
}

void AfterFrame::customEvent(QEvent*) {
    posted_ = false;
    std::unordered_map<HWND, QString> captions;
    captions.swap(App().captions);
    for (const auto& [hwnd, caption] : captions) {
        if (QWidget* window = Lookup(hwnd)) ShowCaption(*window, caption);
    }
    std::vector<HWND> painted;
    painted.swap(App().painted);
    for (const HWND hwnd : painted) {
        Frame* frame = LookupAs<Frame>(hwnd);
        if (frame && frame->isVisible()) SettleStore(*frame);
    }
}

} // namespace

void EnsureReady() {
    Application& app = App();
    if (app.ready) return;
    app.ready = true;
    const char* name = g_programIdentity.name ? g_programIdentity.name : "";
    if (!QApplication::instance()) {
        // No command line reaches Qt: the program reads none.
        static int argc = 1;
        static std::string argv0 = name;
        static char* argv[] = {argv0.data(), nullptr};
        new QApplication(argc, argv);
    }
    QApplication::setApplicationName(QString::fromUtf8(name));
    if (g_programIdentity.desktopId)
        QGuiApplication::setDesktopFileName(QString::fromUtf8(g_programIdentity.desktopId));
    QGuiApplication::setQuitOnLastWindowClosed(false);
    SetDialogFont();
    MeasureMetrics();
    app.afterFrame = new AfterFrame;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (auto* dialog = now ? dynamic_cast<DialogWindow*>(now->window()) : nullptr)
            dialog->ReportFocus(now);
    });
}

void Shutdown() {
    Application& app = App();
    delete app.spareMenuBar.data();
    delete app.afterFrame.data();
    app.painted.clear();
    app.captions.clear();
    for (auto& [hwnd, window] : app.windows) delete window.data();
    app.windows.clear();
    backend::CloseHelp();
    app.reportDepth = 0;
    DeleteRetired();
    delete QApplication::instance();
    app.ready = false;
    app.dialogFrameKnown = false;
}

Report::Report() {
    ++App().reportDepth;
    App().reported = true;
}

Report::~Report() {
    --App().reportDepth;
}

void FramePainted(HWND hwnd) {
    Application& app = App();
    if (!app.afterFrame) return;
    if (hwnd && std::find(app.painted.begin(), app.painted.end(), hwnd) == app.painted.end())
        app.painted.push_back(hwnd);
    app.afterFrame->Post();
}

void Register(HWND hwnd, QWidget* window) {
    Retire(hwnd);
    App().windows[hwnd] = window;
    if (auto* frame = dynamic_cast<Frame*>(window); frame && App().afterFrame)
        frame->client->installEventFilter(App().afterFrame);
}

QWidget* Lookup(HWND hwnd) {
    const auto found = App().windows.find(hwnd);
    return found == App().windows.end() ? nullptr : found->second.data();
}

void Retire(HWND hwnd) {
    Application& app = App();
    app.captions.erase(hwnd);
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

void LearnMargins(const QMargins& frame, int menuHeight, bool dialog) {
    backend::Metrics& m = App().metrics;
    const std::int16_t left = Clamp16(frame.left());
    const std::int16_t top = Clamp16(frame.top());
    const std::int16_t right = Clamp16(frame.right());
    const std::int16_t bottom = Clamp16(frame.bottom());
    // A main window's frame stands in for a dialog's only until a dialog's own is known.
    if (dialog || !App().dialogFrameKnown) {
        m.dialogFrameLeft = left;
        m.dialogFrameTop = top;
        m.dialogFrameRight = right;
        m.dialogFrameBottom = bottom;
        App().dialogFrameKnown = dialog;
    }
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
    const std::vector<std::uint32_t> pixels = core::IconPixels(icon, icon.width, icon.height);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x)
            image.setPixel(x, y,
                           0xFF000000u | pixels[static_cast<std::size_t>(y) * icon.width + x]);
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

// With the frame known the client is placed inside it, which every window manager honours
// alike; a move of the frame's corner is left to the window manager's reading of gravity.
void MoveWindow(HWND hwnd, std::int16_t x, std::int16_t y) {
    QWidget* window = qtbackend::Lookup(hwnd);
    if (!window) return;
    if (const std::optional<QMargins> frame = qtbackend::X11Frame(*window, false))
        window->setGeometry(QRect(QPoint(x + frame->left(), y + frame->top()), window->size()));
    else
        window->move(x, y);
}

// A shown frame's caption is set once the frame that the same input paints is shown: setting a
// title is slow on X11 (Qt writes the old-style one through Xlib, which takes the connection
// from Qt's event reader and back), and a move counts itself in the caption before its cells are
// painted. Every other window's caption is set at once; so is a frame's before it is shown,
// which the window manager reads as it maps the window.
void SetCaption(HWND hwnd, const std::string& utf8) {
    using qtbackend::App;
    QWidget* window = qtbackend::Lookup(hwnd);
    if (!window) return;
    const QString caption = QString::fromStdString(utf8);
    if (!dynamic_cast<qtbackend::Frame*>(window) || !window->isVisible() || !App().afterFrame) {
        App().captions.erase(hwnd);
        qtbackend::ShowCaption(*window, caption);
        return;
    }
    App().captions[hwnd] = caption;
    App().afterFrame->Post();
}

void Beep() {
    QApplication::beep();
}

// With an idle handler the wait never blocks: pending events are handled, and when they gave
// the core nothing the handler decides. The program blocks until the user does something that
// reaches the core.
bool WaitForEvents() {
    using qtbackend::App;
    qtbackend::EnsureReady();
    qtbackend::DeleteRetired();
    // No Qt event loop runs here, so objects that Qt deletes later (a context menu, say) go
    // at this point, where no event handler is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    App().reported = false;
    if (const core::IdleHandler idle = core::GetIdleHandler()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return App().reported || idle();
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

} // namespace backend
