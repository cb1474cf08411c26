// Main windows: a top-level widget with the menu bar built from the template and a client area
// that shows the core's surface pixel for pixel and reports mouse, size, move and close.
#include "qtbackend.h"

#include <QAction>
#include <QBackingStore>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QWindow>
#include <QtMath>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qtbackend {
namespace {

// The key-state flags of mouse messages.
constexpr WPARAM kLeftButton = 0x0001;
constexpr WPARAM kRightButton = 0x0002;
constexpr WPARAM kShiftKey = 0x0004;
constexpr WPARAM kControlKey = 0x0008;
constexpr WPARAM kMiddleButton = 0x0010;

WPARAM KeyState(const QMouseEvent& event) {
    WPARAM state = 0;
    if (event.buttons() & Qt::LeftButton) state |= kLeftButton;
    if (event.buttons() & Qt::RightButton) state |= kRightButton;
    if (event.buttons() & Qt::MiddleButton) state |= kMiddleButton;
    if (event.modifiers() & Qt::ShiftModifier) state |= kShiftKey;
    if (event.modifiers() & Qt::ControlModifier) state |= kControlKey;
    return state;
}

// A logical point covers [x, x + 1): at a fractional device pixel ratio the position is
// floored, so each device pixel of a surface pixel reports that pixel.
LPARAM PointParam(const QMouseEvent& event) {
    const QPointF p = event.position();
    return MAKELPARAM(static_cast<WORD>(qFloor(p.x())), static_cast<WORD>(qFloor(p.y())));
}

template <class Menu>
void AddItems(Menu* menu, Frame* frame, const MENUITEMTEMPLATE* items, WORD count) {
    for (WORD i = 0; i < count; ++i) {
        const MENUITEMTEMPLATE& item = items[i];
        // Ampersands mark mnemonics in Qt as they do in the template.
        const QString text = QString::fromUtf8(item.text ? item.text : "");
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.flags & MF_POPUP) {
            AddItems(menu->addMenu(text), frame, item.items, item.count);
        } else {
            QAction* action = menu->addAction(text);
            const WORD id = item.id;
            action->setData(id);
            QObject::connect(action, &QAction::triggered, frame, [frame, id] {
                if (!frame->hwnd) return;
                Report report;
                core::PostInput(frame->hwnd, WM_COMMAND, id, 0);
            });
        }
    }
}

// What follows is the present copy, for a store that is not lent (a format the core does not
// write, a device pixel ratio other than 1) and for other targets (grab, render). The surface's
// pixels are opaque (0xFFRRGGBB) when the core wrote them, but Qt copies the top byte of a
// 32-bit RGB image as alpha into a target that keeps one: Wayland's backing store is
// premultiplied ARGB, and so is X11's on a 24-bit screen. An RGB store ignores the byte; any
// other target gets the pixels made opaque on the way, whatever the byte holds.
bool TargetKeepsAlpha(QPainter& painter) {
    const QPaintDevice* target =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    return !(target && target->devType() == QInternal::Image &&
             !static_cast<const QImage*>(target)->hasAlphaChannel());
}

QImage SurfacePart(const core::SurfaceView& surface, const QRect& part, bool opaque) {
    const std::uint32_t* first =
        surface.pixels + static_cast<std::ptrdiff_t>(part.top()) * surface.stride + part.left();
    const QImage view(reinterpret_cast<const uchar*>(first), part.width(), part.height(),
                      static_cast<qsizetype>(surface.stride) * 4, QImage::Format_RGB32);
    return opaque ? view.convertToFormat(QImage::Format_ARGB32_Premultiplied) : view;
}

// Rows shorter than this are copied through the caches: a move repaints a cell or two, which
// the display server takes from the store at once.
constexpr int kStreamedRun = 256;

// n pixels copied with their alpha byte set, sixteen at a time: a size change copies the whole
// client area this way, and a plain loop spends a third of its instructions on its own count.
// Where the target row is aligned, the stores go straight to memory: the display server reads
// the store next, not this program, and a 16 MB store would only push the surface out of the
// caches and have each of its lines read before it is written.
void OpaqueCopy(std::uint32_t* to, const std::uint32_t* from, int n) {
    using Four = std::uint32_t __attribute__((vector_size(16)));
    constexpr Four kOpaque = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    int x = 0;
    const auto blocks = [&](auto put) {
        for (; x + 16 <= n; x += 16) {
            for (int i = 0; i < 16; i += 4) {
                Four v;
                std::memcpy(&v, from + x + i, sizeof v);
                put(to + x + i, v | kOpaque);
            }
        }
    };
#if defined(__SSE2__)
    if (reinterpret_cast<std::uintptr_t>(to) % 16 == 0 && n >= kStreamedRun)
        blocks([](std::uint32_t* at, Four v) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(at), reinterpret_cast<__m128i>(v));
        });
#endif
    blocks([](std::uint32_t* at, Four v) { std::memcpy(at, &v, sizeof v); });
    for (; x < n; ++x) to[x] = from[x] | 0xFF000000u;
}

// A target that keeps alpha, when it is a 32-bit image that the painter reaches by a whole-pixel
// offset (the usual backing store at a device pixel ratio of 1), gets the part written straight
// into it, each pixel made opaque on the way: one pass over the pixels, where a converted copy
// would be made and then blended. The result is the same. False when the target is another.
bool WriteOpaque(QPainter& painter, const core::SurfaceView& surface, const QRect& part) {
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) return false;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32)
        return false;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate) return false;
    const int dx = qRound(transform.dx()), dy = qRound(transform.dy());
    if (dx != transform.dx() || dy != transform.dy()) return false;
    const QRect target = part.translated(dx, dy) & image->rect();
    if (target.isEmpty()) return true;
    uchar* const bits = image->bits();
    const qsizetype stride = image->bytesPerLine();
    const int width = target.width();
    for (int y = target.top(); y <= target.bottom(); ++y) {
        const std::uint32_t* from = surface.pixels +
                                    static_cast<std::ptrdiff_t>(y - dy) * surface.stride +
                                    (target.left() - dx);
        auto* to = reinterpret_cast<std::uint32_t*>(bits + y * stride) + target.left();
        OpaqueCopy(to, from, width);
    }
#if defined(__SSE2__)
    _mm_sfence(); // the streamed stores are seen before Qt hands the store on
#endif
    return true;
}

} // namespace

bool CanLend(const QImage& image, const QRect& client) {
    const QImage::Format format = image.format();
    return (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied) &&
           image.devicePixelRatio() == 1.0 && image.bytesPerLine() % 4 == 0 &&
           image.rect().contains(client);
}

ClientArea::ClientArea(QWidget* frame, HWND hwnd) : QWidget(frame), hwnd(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // What assistive technology says of the board: the program's name, and the caption (which
    // holds what the window shows: the board's size and the moves) as the description.
    if (g_programIdentity.displayName)
        setAccessibleName(QString::fromUtf8(g_programIdentity.displayName));
}

// A lent store's pixels are kept through a size change only while Qt has not resized the store
// yet (it does so when it next paints): otherwise they are gone, and the core repaints.
void ClientArea::ReportSize() {
    if (!hwnd || size() == told) return;
    told = size();
    Report report;
    if (!StoreIntact()) core::ReclaimSurface(hwnd, false);
    core::ClientResized(hwnd, static_cast<std::int16_t>(width()),
                        static_cast<std::int16_t>(height()));
}

bool ClientArea::StoreIntact() {
    const QBackingStore* store = backingStore();
    return store && store == loan_.store && store->size() == loan_.storeSize;
}

bool ClientArea::StoreClears() {
    return backingStore() && backingStore() == clearing_;
}

// Some stores clear the region they are about to paint (Qt's Wayland store, whose buffers keep
// alpha, makes it transparent at beginPaint), so they keep the core's pixels only outside each
// paint. The core's pixels are opaque: a lent pixel that a paint begins with transparent shows
// it, one probe at the corner of each rectangle of the region (read as stored: an RGB32 store
// keeps the byte too). The pixels there are lost and
// the whole client is repainted, once, into the core's own buffer, which the present copy shows
// from then on.
bool ClientArea::LendStore(QPaintDevice* device, const QRegion& painting) {
    QBackingStore* store = backingStore();
    if (!hwnd || !store || store == clearing_ || !device || device->devType() != QInternal::Image ||
        told != size())
        return false;
    auto* image = static_cast<QImage*>(device);
    const QPoint offset = mapTo(window(), QPoint(0, 0));
    if (store->size() != window()->size() || !image->isDetached() ||
        !CanLend(*image, QRect(offset, size())))
        return false;
    const Loan now{store, store->size(), image->bytesPerLine(), image->format(), offset};
    const bool kept = now == loan_;
    if (kept && core::SurfaceIsLent(hwnd)) {
        const QRect client(offset, size());
        for (const QRect& rect : painting) {
            const QRect part = rect & client;
            // The word as stored: QImage::pixel reports any RGB32 pixel as opaque.
            if (!part.isEmpty() && reinterpret_cast<const std::uint32_t*>(
                                       image->constScanLine(part.top()))[part.left()] >>
                                           24 !=
                                       0xFF) {
                clearing_ = store;
                Report report;
                core::ReclaimSurface(hwnd, false);
                return false;
            }
        }
    }
    loan_ = now;
    uchar* const first = image->bits() + offset.y() * image->bytesPerLine() + offset.x() * 4;
    Report report;
    core::LendSurface(hwnd, reinterpret_cast<std::uint32_t*>(first),
                      static_cast<int>(image->bytesPerLine() / 4), kept);
    return true;
}

// Only the exposed region is drawn, without smoothing: at a device pixel ratio of 2 each
// surface pixel becomes a 2 x 2 block. When the event paints the window's own store and that
// store can be lent, the core paints into it and nothing is copied; else the surface is copied.
void ClientArea::paintEvent(QPaintEvent* event) {
    inPaintEvent = true;
    QPoint unused;
    QPaintDevice* device = redirected(&unused);
    const QBackingStore* store = backingStore();
    bool lent = false;
    if (hwnd && device && store && device == const_cast<QBackingStore*>(store)->paintDevice()) {
        lent = LendStore(device, event->region().translated(mapTo(window(), QPoint(0, 0))));
        if (!lent) {
            Report report;
            core::ReclaimSurface(hwnd, StoreIntact());
        }
    }
    if (hwnd && core::PaintIsNext(hwnd)) {
        Report report;
        showing = event->region();
        core::PaintNext(hwnd);
        showing = QRegion();
    }
    if (lent && hwnd && core::SurfaceIsLent(hwnd)) {
        core::Surface(hwnd); // every drawing written out before Qt shows the store
        inPaintEvent = false;
        return;
    }
    inPaintEvent = false;
    QPainter painter(this);
    QRegion uncovered = event->region();
    if (hwnd) {
        const core::SurfaceView surface = core::Surface(hwnd);
        if (surface.pixels && surface.width > 0 && surface.height > 0) {
            const QRect whole(0, 0, surface.width, surface.height);
            const bool opaque = TargetKeepsAlpha(painter);
            for (const QRect& rect : event->region()) {
                const QRect part = rect & whole;
                if (part.isEmpty() || (opaque && WriteOpaque(painter, surface, part))) continue;
                painter.drawImage(part.topLeft(), SurfacePart(surface, part, opaque));
            }
            uncovered -= whole;
        }
    }
    for (const QRect& rect : uncovered) painter.fillRect(rect, Qt::black);
}

void ClientArea::Post(UINT message, const QMouseEvent& event) {
    if (!hwnd) return;
    Report report;
    core::PostInput(hwnd, message, KeyState(event), PointParam(event));
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Post(WM_LBUTTONDOWN, *event);
    if (event->button() == Qt::RightButton) Post(WM_RBUTTONDOWN, *event);
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Post(WM_LBUTTONUP, *event);
    if (event->button() == Qt::RightButton) Post(WM_RBUTTONUP, *event);
}

// Qt reports the second press of a double press as a double-click; the core turns it into a
// plain press for classes without CS_DBLCLKS. The platform has no right double-click message
// the game could want, so that one stays a press.
void ClientArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Post(WM_LBUTTONDBLCLK, *event);
    if (event->button() == Qt::RightButton) Post(WM_RBUTTONDOWN, *event);
}

void ClientArea::mouseMoveEvent(QMouseEvent* event) {
    Post(WM_MOUSEMOVE, *event);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    ReportSize();
}

Frame::Frame(HWND hwnd, const MENUTEMPLATE* menu, const ICONIMAGE* icon)
    : QWidget(nullptr, Qt::Window), hwnd(hwnd) {
    if (menu) {
        // In the window, as the game's menu always was, and the same on every desktop.
        menuBar = TakeMenuBar(this);
        AddItems(menuBar, this, menu->items, menu->count);
    }
    client = new ClientArea(this, hwnd);
    if (icon) {
        const QIcon windowIcon(QPixmap::fromImage(IconImage(*icon)));
        setWindowIcon(windowIcon);
        if (QGuiApplication::windowIcon().isNull()) QGuiApplication::setWindowIcon(windowIcon);
    }
}

int Frame::MenuHeight() const {
    return menuBar ? menuBar->sizeHint().height() : 0;
}

void Frame::SetClientSize(int width, int height) {
    resize(width, height + MenuHeight());
    // A hidden frame gets its resize event only when shown.
    if (!isVisible()) client->setGeometry(0, MenuHeight(), width, height);
}

QAction* Frame::FindCommand(WORD id) const {
    for (QAction* action : findChildren<QAction*>()) {
        if (!action->menu() && !action->isSeparator() && action->data().isValid() &&
            action->data().toUInt() == id)
            return action;
    }
    return nullptr;
}

void Frame::ReportOuter() {
    if (!hwnd || !isVisible()) return;
    const QRect outer = OuterRect(*this, hwnd, MenuHeight(), false);
    Report report;
    core::WindowMoved(hwnd, ToRect(outer));
}

void Frame::resizeEvent(QResizeEvent*) {
    const int menu = MenuHeight();
    if (menuBar) menuBar->setGeometry(0, 0, width(), menu);
    client->setGeometry(0, menu, width(), std::max(0, height() - menu));
    ReportOuter();
}

void Frame::moveEvent(QMoveEvent*) {
    ReportOuter();
}

// The core decides: its default handling destroys the window, which retires this widget.
void Frame::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!hwnd) return;
    Report report;
    core::CloseRequested(hwnd);
}

} // namespace qtbackend

namespace backend {

using qtbackend::Frame;

void CreateFrame(HWND hwnd, const RECT& outer, std::int16_t clientWidth, std::int16_t clientHeight,
                 const MENUTEMPLATE* menu, const ICONIMAGE* icon) {
    qtbackend::EnsureReady();
    qtbackend::DeleteRetired();
    auto* frame = new Frame(hwnd, menu, icon);
    qtbackend::Register(hwnd, frame);
    frame->move(outer.left, outer.top);
    frame->SetClientSize(clientWidth, clientHeight);
    frame->client->told = QSize(clientWidth, clientHeight);
    // The core sized the outer rectangle by the estimate; the window manager's real frame, when
    // it tells one before mapping, corrects it before anything is placed by it.
    if (const std::optional<QMargins> margins = qtbackend::X11Frame(*frame, true)) {
        qtbackend::LearnMargins(*margins, frame->MenuHeight(), false);
        const QRect inner(0, 0, clientWidth, clientHeight + frame->MenuHeight());
        const QRect framed = inner.marginsAdded(*margins);
        core::WindowMoved(hwnd, qtbackend::ToRect(framed.translated(outer.left - framed.left(),
                                                                    outer.top - framed.top())));
    }
}

void ShowFrame(HWND hwnd, std::int16_t cmdShow) {
    Frame* frame = qtbackend::LookupAs<Frame>(hwnd);
    if (!frame) return;
    if (cmdShow == SW_HIDE) {
        frame->hide();
    } else {
        frame->show();
        frame->ReportOuter();
        // A shown window takes the keyboard, as on Windows. A window manager hands it over
        // anyway; without one nobody does, and Qt then sets the X input focus itself.
        frame->activateWindow();
    }
}

void DestroyFrame(HWND hwnd) {
    qtbackend::Retire(hwnd);
}

// A paint that the message loop delivers, outside Qt's paint events, draws into the store between
// its beginPaint and endPaint, as Qt's own painting does, when the store can be lent; Present
// then shows it at once. A store not yet at the window's size (a size change that Qt has not
// painted) is resized first, as Qt's next paint would: the paint of a size change then goes
// straight into the store too. Where the store cannot be lent, it gives back what it was lent
// and the core paints into its own buffer, copied by the next paint event.
void PaintBegins(HWND hwnd, const RECT& rect) {
    Frame* frame = qtbackend::LookupAs<Frame>(hwnd);
    if (!frame) return;
    qtbackend::ClientArea* client = frame->client;
    if (client->inPaintEvent || client->storeOpen) return;
    QBackingStore* store = frame->backingStore();
    const QWindow* window = frame->windowHandle();
    if (store && window && frame->isVisible() && !frame->size().isEmpty() &&
        !client->StoreClears()) {
        const bool resized = store->size() != frame->size();
        if (resized) store->resize(frame->size());
        const QRegion region =
            QRegion(qtbackend::ToQRect(rect)).translated(client->mapTo(frame, QPoint(0, 0)));
        store->beginPaint(region);
        if (client->LendStore(store->paintDevice(), region)) {
            client->storeOpen = true;
            client->openRegion = region;
            client->openResized = resized;
            return;
        }
        store->endPaint();
    }
    core::ReclaimSurface(hwnd, client->StoreIntact());
}

// What the paint event now being handled shows anyway needs no second one.
void Present(HWND hwnd, const RECT& rect) {
    Frame* frame = qtbackend::LookupAs<Frame>(hwnd);
    if (!frame) return;
    qtbackend::ClientArea* client = frame->client;
    if (client->storeOpen) {
        client->storeOpen = false;
        core::Surface(hwnd); // every drawing written out before the store is shown
        QBackingStore* store = frame->backingStore();
        store->endPaint();
        // After a resize of the store, Qt's own paint shows the whole window (the client's
        // part of it copies nothing); one flush of the whole is enough. The paint may have
        // grown past the region begun (pixels lost at the lending).
        const QRegion painted = QRegion(qtbackend::ToQRect(rect));
        if (client->openResized)
            client->update(painted);
        else
            store->flush(client->openRegion +
                             painted.translated(client->mapTo(frame, QPoint(0, 0))),
                         frame->windowHandle());
        qtbackend::FramePainted(hwnd);
        return;
    }
    const QRegion rest = QRegion(qtbackend::ToQRect(rect)) - client->showing;
    if (!rest.isEmpty()) client->update(rest);
}

} // namespace backend
