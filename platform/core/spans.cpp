// Rectangles drawn during a paint are kept and written to the surface row by row: a board's
// cells, drawn one after another, each touch twenty rows, and writing them in that order costs
// about twice as much as writing the same pixels along the rows.
#include "core/state.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace core::detail {
namespace {

// A group whose rectangles start and end on more rows than this is written rectangle by
// rectangle instead: sorting it into rows would cost more than it saves.
constexpr std::size_t kMaxEdges = 32;
// So is a group of few rectangles on few rows, as a paint that flushes often (with slanted
// lines) leaves them: there is nothing to copy from row to row.
constexpr std::size_t kFewRects = 16;
constexpr int kFewRows = 32;
// The edges of a group up to this tall are found by marking rows; those of a taller one (a
// large cell's) by sorting them in as they come.
constexpr int kMarkedRows = 512;

// The rows on which the group's rectangles start or end, in order, in edges; false when there
// are more than kMaxEdges.
bool FindEdges(const KeptDrawing& g, int (&edges)[kMaxEdges], std::size_t& count) {
    const int height = g.bottom - g.top;
    count = 0;
    if (height <= kMarkedRows) {
        std::uint8_t isEdge[kMarkedRows + 1] = {};
        for (const KeptRect& r : g.rects) {
            isEdge[r.top - g.top] = 1;
            isEdge[r.bottom - g.top] = 1;
        }
        for (int y = 0; y <= height; ++y) {
            if (!isEdge[y]) continue;
            if (count == kMaxEdges) return false;
            edges[count++] = g.top + y;
        }
        return true;
    }
    for (const KeptRect& r : g.rects) {
        for (const int y : {r.top, r.bottom}) {
            int* at = std::lower_bound(edges, edges + count, y);
            if (at != edges + count && *at == y) continue;
            if (count == kMaxEdges) return false;
            std::copy_backward(at, edges + count, edges + count + 1);
            *at = y;
            ++count;
        }
    }
    return true;
}

// The erase owed to the group's surface, on the rows from top to bottom that lack it, apart
// from [keepLeft, keepRight), which the drawing covers on each of them.
void EraseRows(KeptDrawing& g, int top, int bottom, int keepLeft = 0, int keepRight = 0) {
    if (g.erasePixels != g.pixels) return;
    const RECT& e = g.erase;
    top = std::max<int>(top, e.top);
    bottom = std::min<int>(bottom, e.bottom);
    const int cutLeft = std::clamp<int>(keepLeft, e.left, e.right);
    const int cutRight = std::clamp<int>(keepRight, cutLeft, e.right);
    std::uint32_t* row = g.pixels + static_cast<std::ptrdiff_t>(top) * g.stride;
    for (int y = top; y < bottom; ++y, row += g.stride) {
        std::uint8_t& done = g.erased[y - e.top];
        if (done) continue;
        done = 1;
        FillRun(row + e.left, cutLeft - e.left, g.background);
        FillRun(row + cutRight, e.right - cutRight, g.background);
    }
}

void WriteInOrder(KeptDrawing& g) {
    EraseRows(g, g.top, g.bottom);
    for (const KeptRect& r : g.rects) {
        std::uint32_t* row = g.pixels + static_cast<std::ptrdiff_t>(r.top) * g.stride + r.left;
        for (int y = r.top; y < r.bottom; ++y, row += g.stride)
            FillRun(row, r.right - r.left, r.pixel);
    }
}

// Between two neighbouring edges every rectangle covers either all rows or none, so all rows
// of such a band get the same spans. When the spans together cover one unbroken stretch of
// the row, each pixel of it ends as the last span over it left it, whatever was there before:
// the band's first row is written span by span and copied to the others.
void WriteByRows(KeptDrawing& g) {
    int edges[kMaxEdges];
    std::size_t count = 0;
    if ((g.rects.size() < kFewRects && g.bottom - g.top <= kFewRows) ||
        !FindEdges(g, edges, count)) {
        WriteInOrder(g);
        return;
    }
    for (std::size_t e = 0; e + 1 < count; ++e) {
        const int top = edges[e], bottom = edges[e + 1];
        std::uint32_t* first = g.pixels + static_cast<std::ptrdiff_t>(top) * g.stride;
        // The band's first row is written while its spans are found. The stretch grows span
        // by span; a span apart from it ends the copying.
        int left = 0, right = -1;
        bool unbroken = true;
        for (const KeptRect& r : g.rects) {
            if (r.top > top || r.bottom < bottom) continue;
            // Read before the pixels are written, which the compiler cannot tell apart from r.
            const int rLeft = r.left, rRight = r.right;
            const std::uint32_t pixel = r.pixel;
            if (rRight - rLeft == 1)
                first[rLeft] = pixel;
            else
                FillRun(first + rLeft, rRight - rLeft, pixel);
            if (right < 0) {
                left = rLeft;
                right = rRight;
            } else if (rLeft > right || rRight < left) {
                unbroken = false;
            } else {
                left = std::min(left, rLeft);
                right = std::max(right, rRight);
            }
        }
        if (right < 0) {
            EraseRows(g, top, bottom);
            continue;
        }
        if (unbroken) {
            EraseRows(g, top, bottom, left, right);
            std::uint32_t* row = first + g.stride;
            for (int y = top + 1; y < bottom; ++y, row += g.stride)
                std::memcpy(row + left, first + left,
                            static_cast<std::size_t>(right - left) * sizeof *row);
            continue;
        }
        // Gaps between the spans: the erase goes under them, row by row.
        const bool owed = g.erasePixels == g.pixels && top >= g.erase.top && top < g.erase.bottom &&
                          !g.erased[top - g.erase.top];
        std::uint32_t* row = first;
        for (int y = top; y < bottom; ++y, row += g.stride) {
            if (y == top && !owed) continue; // written above, with nothing owed under it
            EraseRows(g, y, y + 1);
            for (const KeptRect& r : g.rects)
                if (r.top <= top && r.bottom >= bottom)
                    FillRun(row + r.left, r.right - r.left, r.pixel);
        }
    }
}

void WriteKept() {
    KeptDrawing& k = g_kept;
    if (k.rects.empty()) return;
    WriteByRows(k);
    k.rects.clear();
    k.top = INT_MAX;
    k.bottom = INT_MIN;
}

} // namespace

constinit KeptDrawing g_kept;

void StartKept(std::uint32_t* pixels, int stride, int top, int bottom) {
    WriteKept();
    KeptDrawing& k = g_kept;
    // One erase is owed at a time: one owed to another surface is finished first.
    if (k.erasePixels && k.erasePixels != pixels) FlushDrawing();
    k.pixels = pixels;
    k.stride = stride;
    k.top = top;
    k.bottom = bottom;
}

void FlushDrawing() {
    WriteKept();
    KeptDrawing& k = g_kept;
    if (!k.erasePixels) return;
    k.pixels = k.erasePixels;
    k.stride = k.eraseStride;
    EraseRows(k, k.erase.top, k.erase.bottom);
    k.erasePixels = nullptr;
}

void DiscardDrawing() {
    g_kept.rects.clear();
    g_kept.top = INT_MAX;
    g_kept.bottom = INT_MIN;
    g_kept.erasePixels = nullptr;
}

void EraseLater(std::uint32_t* pixels, int stride, const RECT& r, std::uint32_t background) {
    KeptDrawing& k = g_kept;
    const RECT& e = k.erase;
    if (k.erasePixels == pixels && k.background == background && e.left == r.left &&
        e.top == r.top && e.right == r.right && e.bottom == r.bottom)
        return;
    FlushDrawing();
    k.erasePixels = pixels;
    k.eraseStride = stride;
    k.erase = r;
    k.background = background;
    k.erased.assign(static_cast<std::size_t>(r.bottom - r.top), 0);
}

void ForgetErase(const std::uint32_t* pixels) {
    if (g_kept.erasePixels == pixels) g_kept.erasePixels = nullptr;
}

} // namespace core::detail
