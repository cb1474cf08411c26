// Rectangles drawn during a paint are kept and written to the surface row by row: a board's
// cells, drawn one after another, each touch twenty rows, and writing them in that order costs
// about twice as much as writing the same pixels along the rows.
#include "core/state.h"

#include <algorithm>
#include <cstring>

namespace core::detail {
namespace {

// A group holds rectangles whose rows overlap one another; it is written out once a rectangle
// comes that lies wholly above or below it, or once it is this large.
constexpr std::size_t kMaxGroup = 4096;
// A group whose rectangles start and end on more rows than this is written rectangle by
// rectangle instead: sorting it into rows would cost more than it saves.
constexpr std::size_t kMaxEdges = 32;
// So is a group this small, as a paint that flushes often (with slanted lines) leaves them.
constexpr std::size_t kFewRects = 16;

struct Span {
    std::int16_t left, width;
    std::uint32_t pixel;
};

struct PendingRect {
    std::int16_t left, top, right, bottom;
    std::uint32_t pixel;
};

struct Group {
    std::uint32_t* pixels = nullptr; // the surface the rectangles belong to
    int stride = 0;
    int top = 0, bottom = 0; // the rows the rectangles cover together
    std::vector<PendingRect> rects;
    std::vector<Span> spans; // scratch: the rectangles of one band of rows, in order
};

Group& G() {
    static Group group;
    return group;
}

void WriteInOrder(const Group& g) {
    for (const PendingRect& r : g.rects) {
        std::uint32_t* row = g.pixels + static_cast<std::ptrdiff_t>(r.top) * g.stride + r.left;
        for (int y = r.top; y < r.bottom; ++y, row += g.stride)
            FillRun(row, r.right - r.left, r.pixel);
    }
}

// Writes the spans on one row, in the order they were drawn.
void WriteRow(std::uint32_t* row, const std::vector<Span>& spans) {
    for (const Span& s : spans) {
        if (s.width == 1)
            row[s.left] = s.pixel;
        else
            FillRun(row + s.left, s.width, s.pixel);
    }
}

// Between two neighbouring edges every rectangle covers either all rows or none, so all rows
// of such a band get the same spans. When the spans together cover one unbroken stretch of
// the row, each pixel of it ends as the last span over it left it, whatever was there before:
// the band's first row is written span by span and copied to the others.
void WriteByRows(Group& g) {
    int edges[kMaxEdges];
    std::size_t count = 0;
    auto add = [&](int y) {
        int* end = edges + count;
        if (std::find(edges, end, y) != end) return true;
        if (count == kMaxEdges) return false;
        edges[count++] = y;
        return true;
    };
    if (g.rects.size() < kFewRects) {
        WriteInOrder(g);
        return;
    }
    for (const PendingRect& r : g.rects) {
        if (!add(r.top) || !add(r.bottom)) {
            WriteInOrder(g);
            return;
        }
    }
    std::sort(edges, edges + count);
    for (std::size_t e = 0; e + 1 < count; ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        g.spans.clear();
        for (const PendingRect& r : g.rects)
            if (r.top <= top && r.bottom >= bottom)
                g.spans.push_back(
                    Span{r.left, static_cast<std::int16_t>(r.right - r.left), r.pixel});
        if (g.spans.empty()) continue;
        // The stretch grows span by span; a span apart from it ends the copying.
        int left = g.spans.front().left, right = left + g.spans.front().width;
        bool unbroken = true;
        for (const Span& s : g.spans) {
            if (s.left > right || s.left + s.width < left) {
                unbroken = false;
                break;
            }
            left = std::min<int>(left, s.left);
            right = std::max<int>(right, s.left + s.width);
        }
        std::uint32_t* first = g.pixels + static_cast<std::ptrdiff_t>(top) * g.stride;
        WriteRow(first, g.spans);
        std::uint32_t* row = first + g.stride;
        for (int y = top + 1; y < bottom; ++y, row += g.stride) {
            if (unbroken)
                std::memcpy(row + left, first + left, sizeof *row * (right - left));
            else
                WriteRow(row, g.spans);
        }
    }
}

} // namespace

void DrawRect(std::uint32_t* pixels, int stride, const RECT& r, std::uint32_t pixel) {
    Group& g = G();
    if (!g.rects.empty() && (pixels != g.pixels || r.top >= g.bottom || r.bottom <= g.top ||
                             g.rects.size() >= kMaxGroup))
        FlushDrawing();
    if (g.rects.empty()) {
        g.pixels = pixels;
        g.stride = stride;
        g.top = r.top;
        g.bottom = r.bottom;
    } else {
        g.top = std::min<int>(g.top, r.top);
        g.bottom = std::max<int>(g.bottom, r.bottom);
    }
    g.rects.push_back(PendingRect{r.left, r.top, r.right, r.bottom, pixel});
}

void FlushDrawing() {
    Group& g = G();
    if (g.rects.empty()) return;
    WriteByRows(g);
    g.rects.clear();
}

void DiscardDrawing() {
    G().rects.clear();
}

} // namespace core::detail
