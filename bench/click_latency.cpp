// What a player waits for after a click: from a click made through XTest until the changed
// pixels can be read back from the X server, told by a DAMAGE event on the window. A selecting
// click and a move on the real program's board, next to a plain Qt window repainting one square.
// bench/click_latency.sh starts the two programs on an Xvfb and runs this.
// Usage: click_latency [benchmark flags] --game=WINDOW --reference=WINDOW
#include <benchmark/benchmark.h>

#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Clicks per repetition; a repetition reports the median of its clicks.
constexpr int kClicks = 15;
// How long a window may take to show a click before the benchmark gives up.
constexpr int kTimeoutMs = 2000;
// The pause after each click, so that nothing of it is still on the way at the next.
constexpr auto kQuiet = std::chrono::milliseconds(15);

// The game's cell colours as the X server holds them (0xRRGGBB): a cell is filled at half
// intensity, its raised left edge in the full colour, a selected cell's left edge black.
constexpr std::array<std::uint32_t, 3> kFill = {0x800000, 0x008000, 0x000080};
constexpr std::array<std::uint32_t, 3> kFull = {0xFF0000, 0x00FF00, 0x0000FF};
// The reference window's squares, dark and light.
constexpr std::uint32_t kDark = 0x202020, kLight = 0x808080;
constexpr int kSquare = 66;

template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

struct Window {
    xcb_window_t id = 0;
    xcb_damage_damage_t damage = 0;
    int rootX = 0, rootY = 0, width = 0, height = 0;
};

// The pixels of a rectangle of a window, row by row.
struct Image {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    bool Has(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    std::uint32_t At(int px, int py) const {
        return pixels[static_cast<std::size_t>(py - y) * width + (px - x)] & 0xFFFFFF;
    }
};

// A click and the pixel that shows it: at (x, y) of the window, `expected` once shown.
struct Click {
    int x, y;
    int checkX, checkY;
    std::uint32_t expected;
};

class Session {
public:
    std::string error;
    Window game, reference;
    // The last timed click's time to the DAMAGE event that showed it, before the read back.
    double damaged = 0;

    bool Open(xcb_window_t gameId, xcb_window_t referenceId) {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_)) return Fail("cannot connect to the X server");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
        root_ = screens.data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(c_, &xcb_test_id);
        if (!damage || !damage->present) return Fail("the X server has no DAMAGE");
        if (!test || !test->present) return Fail("the X server has no XTEST");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        Own(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
        Own(xcb_test_get_version_reply(c_, xcb_test_get_version(c_, 2, 2), nullptr));
        // Side by side, so that neither covers the other and each click lands where meant.
        if (!Watch(gameId, 0, game) || !Watch(referenceId, game.width + 40, reference))
            return false;
        return FindBoard() && FindSquares();
    }

    // A selecting click on a cell and the click that takes the selection away again; only the
    // first is timed.
    std::optional<double> Select() {
        const int k = next_++ % (cols_ * rows_);
        const std::optional<double> time = Run(game, CellClick(k, 0x000000));
        const double timedDamage = damaged;
        if (!time || !Run(game, CellClick(k, kFull[colours_[k]]))) return std::nullopt;
        damaged = timedDamage;
        return time;
    }

    // A move: a selecting click, then the timed click on a neighbour of another colour, which
    // turns both into the third. The pair is chosen so that the third colour is the rarest:
    // the board stays far from solved (which would open the high-score dialog).
    std::optional<double> Move() {
        const auto [a, b] = MovePair();
        if (a < 0) {
            error = "no neighbours of two colours on the board";
            return std::nullopt;
        }
        const int third = 3 - colours_[a] - colours_[b];
        if (!Run(game, CellClick(a, 0x000000))) return std::nullopt;
        const std::optional<double> time = Run(game, CellClick(b, kFull[third]));
        if (!time) return std::nullopt;
        --count_[colours_[a]];
        --count_[colours_[b]];
        count_[third] += 2;
        colours_[a] = colours_[b] = third;
        return time;
    }

    // A press on one of the reference window's squares, which turns it light or dark.
    std::optional<double> Square() {
        const int k = square_++ % squares_;
        const int x = (k % squareCols_) * kSquare + kSquare / 2;
        const int y = squaresTop_ + (k / squareCols_) * kSquare + kSquare / 2;
        const std::uint32_t now = Read(reference, x, y, 1, 1).At(x, y);
        return Run(reference, Click{x, y, x, y, now == kLight ? kDark : kLight});
    }

    // One request with a reply after the same pause as a click's: the X server's own floor.
    std::optional<double> RoundTrip() {
        std::this_thread::sleep_for(kQuiet);
        const Clock::time_point start = Clock::now();
        Sync();
        damaged = std::chrono::duration<double>(Clock::now() - start).count();
        return damaged;
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    // The game's board: its layout and the colour of every cell, row by row.
    int originX_ = 0, originY_ = 0, cell_ = 0, cols_ = 0, rows_ = 0;
    std::vector<int> colours_;
    std::array<int, 3> count_{};
    int next_ = 0, pair_ = 0;
    int squaresTop_ = 0, squareCols_ = 0, squares_ = 0, square_ = 0;

    bool Fail(const std::string& what) {
        error = what;
        return false;
    }

    void Sync() { Own(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

    bool Watch(xcb_window_t id, int x, Window& w) {
        w.id = id;
        const std::uint32_t place[] = {static_cast<std::uint32_t>(x), 0};
        xcb_configure_window(c_, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        Sync();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto geometry = Own(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, id), nullptr));
        const auto at = Own(xcb_translate_coordinates_reply(
            c_, xcb_translate_coordinates(c_, id, root_, 0, 0), nullptr));
        if (!geometry || !at) return Fail("no such window: " + std::to_string(id));
        w.width = geometry->width;
        w.height = geometry->height;
        w.rootX = at->dst_x;
        w.rootY = at->dst_y;
        // Each event gives the box of what was drawn since the damage was last taken away (at
        // the lower level that only says "something", it is the whole window).
        w.damage = xcb_generate_id(c_);
        xcb_damage_create(c_, w.damage, id, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
        Quiet(w);
        return true;
    }

    Image Read(const Window& w, int x, int y, int width, int height) {
        Image image{x, y, width, height, {}};
        const auto reply = Own(xcb_get_image_reply(
            c_,
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, w.id, static_cast<std::int16_t>(x),
                          static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                          static_cast<std::uint16_t>(height), ~0u),
            nullptr));
        image.pixels.assign(static_cast<std::size_t>(width) * height, 0);
        if (reply && xcb_get_image_data_length(reply.get()) >= width * height * 4)
            std::memcpy(image.pixels.data(), xcb_get_image_data(reply.get()),
                        image.pixels.size() * 4);
        return image;
    }

    // Waits until the window has drawn nothing for a while, then forgets its damage.
    void Quiet(const Window& w) {
        std::this_thread::sleep_for(kQuiet);
        xcb_damage_subtract(c_, w.damage, XCB_NONE, XCB_NONE);
        Sync();
        while (auto* event = xcb_poll_for_event(c_)) std::free(event);
    }

    // The cells are found by their fill, which shows at two corners of each cell: the box of
    // the fill pixels is the board, and the first black pixel below its top row ends a cell.
    bool FindBoard() {
        const Image all = Read(game, 0, 0, game.width, game.height);
        int left = game.width, top = game.height, right = -1, bottom = -1;
        for (int y = 0; y < all.height; ++y) {
            for (int x = 0; x < all.width; ++x) {
                if (std::find(kFill.begin(), kFill.end(), all.At(x, y)) == kFill.end()) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0 || bottom == top) return Fail("no board in the game's window");
        int x = left;
        while (x <= right && all.At(x, top + 1) != 0) ++x;
        originX_ = left;
        originY_ = top;
        cell_ = x - left + 1;
        if (cell_ < 8) return Fail("the game's cells are too small to click");
        cols_ = (right - left + 1 + cell_ / 2) / cell_;
        rows_ = (bottom - top + 1 + cell_ / 2) / cell_;
        for (int row = 0; row < rows_; ++row) {
            for (int col = 0; col < cols_; ++col) {
                const std::uint32_t fill =
                    all.At(originX_ + col * cell_ + cell_ / 2, originY_ + row * cell_ + cell_ / 2);
                const auto found = std::find(kFill.begin(), kFill.end(), fill);
                if (found == kFill.end()) return Fail("a cell of the board has no fill colour");
                colours_.push_back(static_cast<int>(found - kFill.begin()));
                ++count_[colours_.back()];
            }
        }
        return true;
    }

    bool FindSquares() {
        const Image column = Read(reference, 4, 0, 1, reference.height);
        while (squaresTop_ < reference.height && column.At(4, squaresTop_) != kDark) ++squaresTop_;
        squareCols_ = reference.width / kSquare;
        squares_ = squareCols_ * ((reference.height - squaresTop_) / kSquare);
        return squares_ > 0 || Fail("no squares in the reference window");
    }

    // A click in the middle of cell k; its left edge, halfway down, shows the result.
    Click CellClick(int k, std::uint32_t expected) const {
        const int left = originX_ + (k % cols_) * cell_, top = originY_ + (k / cols_) * cell_;
        return Click{left + cell_ / 2, top + cell_ / 2, left, top + cell_ / 2, expected};
    }

    std::pair<int, int> MovePair() {
        const int cells = cols_ * rows_;
        const int rarest =
            static_cast<int>(std::min_element(count_.begin(), count_.end()) - count_.begin());
        std::pair<int, int> fallback{-1, -1};
        for (int i = 0; i < 2 * cells; ++i) {
            const int k = (pair_ + i / 2) % cells;
            const int n = i % 2 ? k + cols_ : k + 1; // the right or the lower neighbour
            if ((i % 2 == 0 && k % cols_ == cols_ - 1) || n >= cells) continue;
            if (colours_[k] == colours_[n]) continue;
            const int third = 3 - colours_[k] - colours_[n];
            if (count_[third] + 2 >= cells) continue;
            if (third == rarest) {
                pair_ = k + 1;
                return {k, n};
            }
            if (fallback.first < 0) fallback = {k, n};
        }
        pair_ = fallback.first + 1;
        return fallback;
    }

    // Moves the pointer to the place first and lets the window see the motion; times the press
    // and release from their sending to the reading back of the checked pixel, changed.
    std::optional<double> Run(const Window& w, const Click& click) {
        const auto rx = static_cast<std::int16_t>(w.rootX + click.x);
        const auto ry = static_cast<std::int16_t>(w.rootY + click.y);
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, rx, ry, 0);
        Sync();
        Quiet(w);
        const Clock::time_point start = Clock::now();
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root_, rx, ry, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root_, rx, ry, 0);
        xcb_flush(c_);
        const Clock::time_point end = start + std::chrono::milliseconds(kTimeoutMs);
        for (;;) {
            std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(c_),
                                                                             &std::free);
            if (!event) {
                if (xcb_connection_has_error(c_)) break;
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
                if (left.count() <= 0) break;
                pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
                poll(&fd, 1, static_cast<int>(left.count()) + 1);
                continue;
            }
            if ((event->response_type & 0x7F) != damageEvent_) continue;
            const auto* notify = reinterpret_cast<const xcb_damage_notify_event_t*>(event.get());
            if (notify->damage != w.damage) continue;
            // The damaged area read back, as a compositor or a screen grab would.
            const xcb_rectangle_t& a = notify->area;
            damaged = std::chrono::duration<double>(Clock::now() - start).count();
            const Image seen = Read(w, a.x, a.y, a.width, a.height);
            if (seen.Has(click.checkX, click.checkY) &&
                seen.At(click.checkX, click.checkY) == click.expected)
                return Finish(w, start);
            // Drawn, but not yet the change: wait for the next damage.
            xcb_damage_subtract(c_, w.damage, XCB_NONE, XCB_NONE);
            if (Read(w, click.checkX, click.checkY, 1, 1).At(click.checkX, click.checkY) ==
                click.expected)
                return Finish(w, start);
        }
        char what[96];
        std::snprintf(what, sizeof what, "no change at (%d, %d) within %d ms", click.checkX,
                      click.checkY, kTimeoutMs);
        error = what;
        return std::nullopt;
    }

    double Finish(const Window& w, Clock::time_point start) {
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Quiet(w);
        return seconds;
    }
};

Session* g_session = nullptr;

// Each repetition's time is the median of its clicks: a click that the machine's other work
// delays by milliseconds moves the median of a repetition little and the mean a lot. Its
// fastest click, its first quartile and the median time to the DAMAGE event alone (before the
// pixels are read back) are counters.
void Clicks(benchmark::State& state, std::optional<double> (Session::*click)()) {
    if (!g_session || !g_session->error.empty()) {
        state.SkipWithError(g_session ? g_session->error.c_str() : "no session");
        return;
    }
    for (auto _ : state) {
        std::vector<double> times, damages;
        for (int i = 0; i < kClicks; ++i) {
            const std::optional<double> time = (g_session->*click)();
            if (!time) {
                state.SkipWithError(g_session->error.c_str());
                return;
            }
            times.push_back(*time);
            damages.push_back(g_session->damaged);
        }
        std::sort(damages.begin(), damages.end());
        state.counters["damage_us"] = damages[kClicks / 2] * 1e6;
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[kClicks / 2]);
        // The fastest clicks, which the machine's other work delayed least: closer to what the
        // two programs themselves take.
        state.counters["fastest_us"] = times.front() * 1e6;
        state.counters["quartile_us"] = times[kClicks / 4] * 1e6;
    }
}

void BM_ClickSelect(benchmark::State& state) {
    Clicks(state, &Session::Select);
}
void BM_ClickMove(benchmark::State& state) {
    Clicks(state, &Session::Move);
}
void BM_ClickSquare(benchmark::State& state) {
    Clicks(state, &Session::Square);
}
void BM_RoundTrip(benchmark::State& state) {
    Clicks(state, &Session::RoundTrip);
}
BENCHMARK(BM_ClickSelect)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickMove)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClickSquare)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundTrip)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

xcb_window_t WindowArgument(int argc, char** argv, const char* name) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            return static_cast<xcb_window_t>(std::strtoul(argv[i] + prefix.size(), nullptr, 0));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const xcb_window_t game = WindowArgument(argc, argv, "game");
    const xcb_window_t reference = WindowArgument(argc, argv, "reference");
    if (!game || !reference) {
        std::fprintf(stderr, "usage: %s [benchmark flags] --game=WINDOW --reference=WINDOW\n",
                     argv[0]);
        return 2;
    }
    Session session;
    if (!session.Open(game, reference)) {
        std::fprintf(stderr, "click_latency: %s\n", session.error.c_str());
        return 1;
    }
    g_session = &session;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
