// What the parts of the Qt backend share: the real windows by handle, the rule for calling the
// core from Qt's event handlers, and the window classes the test drivers reach into.
#pragma once

#include "core/backend.h"

#include <QDialog>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <optional>
#include <vector>

class QAction;
class QBackingStore;
class QMenuBar;

namespace qtbackend {

// Makes the QApplication when there is none (argc 1, argv {the program's name}), sets the
// dialog font and measures the metrics. Safe to call any number of times.
void EnsureReady();
// Deletes every window still held and the application (the program's end).
void Shutdown();

// Every call from a Qt event handler into the core is made inside a Report: it tells
// WaitForEvents that the core was given something, and keeps widgets retired meanwhile alive
// until no handler is running any more.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;
};

// The real windows (frames and dialogs) by handle. Registering a handle that is still held
// (the core forgot its windows between tests) retires the old window first.
void Register(HWND hwnd, QWidget* window);
QWidget* Lookup(HWND hwnd);
template <class T> T* LookupAs(HWND hwnd) {
    return dynamic_cast<T*>(Lookup(hwnd));
}
// Forgets the handle, hides the window and deletes it once no event handler runs.
void Retire(HWND hwnd);
// Deletes retired windows when that is safe.
void DeleteRetired();
// A frame's client area was shown: what waits for the frame (its caption, the settling of its
// store) follows once the events now due are handled. Qt's paint events tell this themselves;
// a paint flushed outside one tells it here.
void FramePainted(HWND hwnd);

// A menu bar for a frame, in the window rather than the desktop's: the one measured for the
// metrics while it is still unused, else a new one.
QMenuBar* TakeMenuBar(QWidget* frame);

// The margins of a frame (menuHeight: its menu bar's) or a dialog replace the estimates in the
// metrics.
void LearnMargins(const QMargins& frame, int menuHeight, bool dialog);
// On X11: the frame the window manager puts around the window, asking for it first when `ask`
// and none is set yet (before mapping) and waiting a bounded time; no margins when no window
// manager runs. Nothing elsewhere, or while the extents are not known.
std::optional<QMargins> X11Frame(QWidget& window, bool ask);
// False where the compositor places top-level windows and keeps their places to itself.
bool PositionsKnown();
// The outer rectangle of a real window to give the core, learning its margins on the way.
QRect OuterRect(QWidget& window, HWND hwnd, int menuHeight, bool dialog);
RECT ToRect(const QRect& r);
QRect ToQRect(const RECT& r);
QImage IconImage(const ICONIMAGE& icon);

// Whether the core can draw straight into this image as a client surface at `client`: 32-bit
// pixels whose top byte is alpha or unused (RGB32, ARGB32, premultiplied ARGB32), one image
// pixel per surface pixel, the client inside the image.
bool CanLend(const QImage& image, const QRect& client);

// The client area of a frame: shows the core's surface and turns mouse events into messages.
// Where it can, it lends its window's backing store to the core as the surface, so that the
// core draws straight into what Qt shows.
class ClientArea : public QWidget {
public:
    explicit ClientArea(QWidget* frame, HWND hwnd);
    HWND hwnd;  // 0 once the window is retired
    QSize told; // the client size the core knows
    // While a paint event runs the core's pending paint: the region that event shows.
    QRegion showing;
    // A paint event of this widget runs.
    bool inPaintEvent = false;
    // A paint outside Qt's paint events has begun the store (backend::PaintBegins) over this
    // region, in window coordinates; backend::Present ends and flushes it.
    bool storeOpen = false;
    QRegion openRegion;
    // That paint resized the store: Qt repaints and shows the whole window next anyway.
    bool openResized = false;
    // Tells the core the size when it differs from the one it knows.
    void ReportSize();
    // Lends the store's buffer `device`, being painted now over `painting` (window
    // coordinates), to the core; false when it cannot.
    bool LendStore(QPaintDevice* device, const QRegion& painting);
    // The store that was lent last still holds the pixels lent: same store, same size.
    bool StoreIntact();
    // The window's store was found to clear what it paints: it is never lent again.
    bool StoreClears();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Post(UINT message, const QMouseEvent& event);
    // What the core was lent last. Qt keeps a store's contents from paint to paint, carrying
    // them over when it swaps the buffers behind it (Wayland), until the store is resized or
    // made again; so while these stay, the buffer holds the core's pixels.
    struct Loan {
        const QBackingStore* store = nullptr;
        QSize storeSize;
        qsizetype bytesPerLine = 0;
        QImage::Format format = QImage::Format_Invalid;
        QPoint offset;
        bool operator==(const Loan&) const = default;
    };
    Loan loan_;
    const QBackingStore* clearing_ = nullptr;
};

// A main window: the menu bar from the template above the client area.
class Frame : public QWidget {
public:
    Frame(HWND hwnd, const MENUTEMPLATE* menu, const ICONIMAGE* icon);
    HWND hwnd;
    QMenuBar* menuBar = nullptr;
    ClientArea* client = nullptr;

    int MenuHeight() const;
    // Sizes the frame so that its client area is exactly this size.
    void SetClientSize(int width, int height);
    QAction* FindCommand(WORD id) const;
    // Tells the core the outer rectangle of a shown frame.
    void ReportOuter();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

// A dialog made from a template, with one real control per template item.
class DialogWindow : public QDialog {
public:
    DialogWindow(HWND hwnd, QWidget* owner, const DLGTEMPLATE* tmpl);
    HWND hwnd;
    const DLGTEMPLATE* tmpl;
    std::vector<QWidget*> controls; // by template index
    int knownFocus = -1;            // the control the core takes to have the focus
    bool closeEnabled = true;

    // The template index of a control (or of a widget inside one), or -1.
    int IndexOf(const QWidget* widget) const;
    // Tells the core that the focus is on this widget, unless it knows already.
    void ReportFocus(const QWidget* widget);
    void ApplyWindowFlags();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
};

} // namespace qtbackend
