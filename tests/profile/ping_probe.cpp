// Asks a window whether its program answers, as a window manager does: a _NET_WM_PING every
// 100 ms for the seconds given, then the longest time a ping waited for its answer (a ping
// never answered counts until the end) and the counts, on one line.
// Usage: ping_probe WINDOW-ID SECONDS
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ping_probe WINDOW-ID SECONDS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::atof(argv[2]);
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "ping_probe: no X server\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS"), ping = Atom(c, "_NET_WM_PING");
    // The answer goes to the root window with a notify mask (toolkits differ in which); a
    // second client may select the notify events there beside the window manager.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    std::map<std::uint32_t, Clock::time_point> pending;
    double longest = 0;
    int sent = 0, answered = 0;
    auto next = start;
    while (Clock::now() < end) {
        if (Clock::now() >= next) {
            const std::uint32_t stamp = static_cast<std::uint32_t>(++sent);
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = protocols;
            event.data.data32[0] = ping;
            event.data.data32[1] = stamp;
            event.data.data32[2] = window;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&event));
            xcb_flush(c);
            pending[stamp] = Clock::now();
            next += std::chrono::milliseconds(100);
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                auto it = pending.find(m->data.data32[1]);
                if (m->type == protocols && m->data.data32[0] == ping && it != pending.end()) {
                    const double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - it->second)
                            .count();
                    if (ms > longest) longest = ms;
                    pending.erase(it);
                    ++answered;
                }
            }
            std::free(e);
        }
        if (xcb_connection_has_error(c)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const auto& [stamp, when] : pending) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - when).count();
        if (ms > longest) longest = ms;
    }
    std::printf("longest %.0f ms answered %d of %d\n", longest, answered, sent);
    xcb_disconnect(c);
    return 0;
}
