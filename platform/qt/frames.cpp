// Outer rectangles of real windows: on X11 the frame extents the window manager sets (asked for
// before a window is mapped), none when no window manager runs; elsewhere the frame Qt sees.
#include "qtbackend.h"

#include <QGuiApplication>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

namespace qtbackend {
namespace {

// How long a window manager may take to answer a request for frame extents. Openbox answers
// within a round trip; a manager that does not answer leaves the estimate in place.
constexpr auto kExtentsWait = std::chrono::milliseconds(500);
constexpr auto kExtentsPoll = std::chrono::milliseconds(2);

struct Free {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, Free>;

xcb_connection_t* Connection() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb"))) return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t Root(xcb_connection_t* c, xcb_window_t window) {
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window manager is the one client that redirects the root window's structure requests.
bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
    return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

// _NET_FRAME_EXTENTS: left, right, top, bottom.
std::optional<QMargins> FrameExtents(xcb_connection_t* c, xcb_window_t window, xcb_atom_t extents) {
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16)
        return std::nullopt;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                    static_cast<int>(v[3]));
}

void RequestExtents(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(c);
}

} // namespace

std::optional<QMargins> X11Frame(QWidget& window, bool ask) {
    xcb_connection_t* c = Connection();
    if (!c) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_window_t root = Root(c, id);
    if (root == XCB_WINDOW_NONE) return std::nullopt;
    if (!WindowManagerRuns(c, root)) return QMargins();
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    std::optional<QMargins> known = FrameExtents(c, id, extents);
    if (known || !ask) return known;
    RequestExtents(c, root, id);
    const auto until = std::chrono::steady_clock::now() + kExtentsWait;
    while (!(known = FrameExtents(c, id, extents)) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kExtentsPoll);
    return known;
}

bool PositionsKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QRect OuterRect(QWidget& window, HWND hwnd, int menuHeight, bool dialog) {
    QRect outer = window.frameGeometry();
    if (const std::optional<QMargins> frame = X11Frame(window, false)) {
        outer = window.geometry().marginsAdded(*frame);
        LearnMargins(*frame, menuHeight, dialog);
    } else if (window.isVisible() && window.geometry() != outer) {
        // Framed by a window manager that tells no extents, or by the compositor.
        const QRect inner = window.geometry();
        LearnMargins(QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                              outer.right() - inner.right(), outer.bottom() - inner.bottom()),
                     menuHeight, dialog);
    }
    if (!PositionsKnown()) {
        // The compositor places top-level windows and tells no one where: the core keeps the
        // place it computed, with the size the window really has.
        RECT kept;
        GetWindowRect(hwnd, &kept);
        outer.moveTopLeft(QPoint(kept.left, kept.top));
    }
    return outer;
}

} // namespace qtbackend
