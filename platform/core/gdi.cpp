// Drawing on a frame's client surface: solid brushes, one-pixel pens, the stock objects,
// device contexts clipped to the update rectangle, FillRect, MoveTo / LineTo.
#include "core/state.h"

#include <algorithm>
#include <cstdlib>

using namespace core::detail;

namespace {

// The handle for a new object off the common path: the first use of the drawing calls starts
// the platform; then a handed-back handle if there is one, else one never used before, 0 when
// all are taken.
[[gnu::noinline]] HGDIOBJ UnusedHandle() {
    EnsureInit();
    Gdi& s = G();
    if (s.freeCount > 0) return s.freeObjects[--s.freeCount];
    if (s.objectCount == kHandles) return 0;
    return static_cast<HGDIOBJ>(s.objectCount++);
}

// Handles of deleted objects are handed out again, so a long game never runs out of them. A
// handed-back handle means that the platform has started.
HGDIOBJ NewObject(ObjectKind kind, COLORREF colour) {
    Gdi& s = G();
    HGDIOBJ h;
    if (s.freeCount > 0) [[likely]] {
        h = s.freeObjects[--s.freeCount];
    } else {
        h = UnusedHandle();
        if (h == 0) return 0;
    }
    colour &= 0x00FFFFFF;
    s.objects[h] = DrawingObject{colour, ToSurface(colour), 0, kind, false};
    ++s.liveObjects;
    return h;
}

// Row 0 of each table is never live, so the null handle needs no test of its own.
inline DrawingObject* Object(HGDIOBJ h) {
    DrawingObject& o = G().objects[h];
    return o.kind == ObjectKind::Free ? nullptr : &o;
}

inline DeviceContext* Dc(HDC dc) {
    DeviceContext& d = G().dcs[dc];
    return d.live ? &d : nullptr;
}

// The surface and clip of a context's window, or none when the window is gone or the clip
// leaves nothing of its client area.
void Target(DeviceContext& d) {
    d.pixels = nullptr;
    d.stride = 0;
    d.target = RECT{0, 0, 0, 0};
    Window* w = FindFrame(d.hwnd);
    if (!w) return;
    const RECT target = Intersection(d.clip, ClientRect(*w));
    if (IsEmptyRect(target)) return;
    d.pixels = w->surface.DrawTarget();
    d.stride = w->surface.Stride();
    d.target = target;
}

inline std::uint32_t* Row(const DeviceContext& d, int y) {
    return d.pixels + static_cast<std::ptrdiff_t>(y) * d.stride;
}

void DrawSlanted(const DeviceContext& d, int x0, int y0, int x1, int y1, std::uint32_t pixel);

// Bresenham's line from (x0, y0) towards (x1, y1), the end point left out. Horizontal and
// vertical lines, all that the game draws, are written as runs.
void DrawLine(const DeviceContext& d, int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    const RECT& c = d.target;
    if (y0 == y1) {
        if (y0 < c.top || y0 >= c.bottom) return;
        int from = x0 < x1 ? x0 : x1 + 1, to = x0 < x1 ? x1 : x0 + 1; // [from, to)
        from = std::max<int>(from, c.left);
        to = std::min<int>(to, c.right);
        if (from < to) DrawRect(d.pixels, d.stride, from, y0, to, y0 + 1, pixel);
        return;
    }
    if (x0 == x1) {
        if (x0 < c.left || x0 >= c.right) return;
        int from = y0 < y1 ? y0 : y1 + 1, to = y0 < y1 ? y1 : y0 + 1;
        from = std::max<int>(from, c.top);
        to = std::min<int>(to, c.bottom);
        if (from < to) DrawRect(d.pixels, d.stride, x0, from, x0 + 1, to, pixel);
        return;
    }
    DrawSlanted(d, x0, y0, x1, y1, pixel);
}

// Any other line, pixel by pixel: never drawn by the game, so kept out of the way of the
// straight ones.
[[gnu::noinline, gnu::cold]] void DrawSlanted(const DeviceContext& d, int x0, int y0, int x1,
                                              int y1, std::uint32_t pixel) {
    const RECT& c = d.target;
    FlushDrawing();
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        if (x0 >= c.left && x0 < c.right && y0 >= c.top && y0 < c.bottom) Row(d, y0)[x0] = pixel;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

} // namespace

namespace core::detail {

bool BrushColour(HBRUSH brush, COLORREF* colour) {
    const DrawingObject* o = Object(brush);
    if (!o || o->kind != ObjectKind::Brush) return false;
    *colour = o->colour;
    return true;
}

// A fresh device context holds the stock black pen and white brush, as on the original
// platform. Stock objects are counted as held too, so that selecting never asks what it
// counts; they are never deleted, so their counts are read by nobody.
HDC NewDC(HWND hwnd, const RECT& clip) {
    Gdi& s = G();
    HDC h;
    if (!s.freeDcs.empty()) {
        h = s.freeDcs.back();
        s.freeDcs.pop_back();
    } else if (s.dcCount < kHandles) {
        h = static_cast<HDC>(s.dcCount++);
    } else {
        return 0;
    }
    DeviceContext& d = s.dcs[h];
    d = DeviceContext{};
    d.live = true;
    d.hwnd = hwnd;
    d.clip = clip;
    d.pen = s.stockBlackPen;
    d.brush = s.stockWhiteBrush;
    d.penPixel = s.objects[d.pen].pixel;
    ++s.objects[d.pen].selections;
    ++s.objects[d.brush].selections;
    Target(d);
    return h;
}

void FreeDC(HDC dc) {
    if (DeviceContext* d = Dc(dc)) {
        FlushDrawing();
        Gdi& s = G();
        --s.objects[d->pen].selections;
        --s.objects[d->brush].selections;
        d->live = false;
        s.freeDcs.push_back(dc);
    }
}

void RetargetDCsOf(HWND hwnd) {
    Gdi& s = G();
    for (std::size_t i = 1; i < s.dcCount; ++i)
        if (DeviceContext& d = s.dcs[i]; d.live && d.hwnd == hwnd) Target(d);
}

void FreeDCsOf(HWND hwnd) {
    Gdi& s = G();
    for (std::size_t i = 1; i < s.dcCount; ++i)
        if (s.dcs[i].live && s.dcs[i].hwnd == hwnd) FreeDC(static_cast<HDC>(i));
}

} // namespace core::detail

HBRUSH CreateSolidBrush(COLORREF colour) {
    return NewObject(ObjectKind::Brush, colour);
}

HPEN CreatePen(std::int16_t /*style*/, std::int16_t /*width*/, COLORREF colour) {
    return NewObject(ObjectKind::Pen, colour);
}

HGDIOBJ GetStockObject(std::int16_t object) {
    EnsureInit();
    const Gdi& s = G();
    switch (object) {
    case WHITE_BRUSH: return s.stockWhiteBrush;
    case BLACK_BRUSH: return s.stockBlackBrush;
    case BLACK_PEN: return s.stockBlackPen;
    default: return 0;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* d = Dc(dc);
    DrawingObject* o = Object(object);
    if (!d || !o) return 0;
    HGDIOBJ& slot = o->kind == ObjectKind::Pen ? d->pen : d->brush;
    const HGDIOBJ previous = slot;
    --G().objects[previous].selections;
    ++o->selections;
    slot = object;
    if (o->kind == ObjectKind::Pen) d->penPixel = o->pixel;
    return previous;
}

// An object still selected into a device context is not deleted (FALSE), so no context ever
// draws with a freed handle.
BOOL DeleteObject(HGDIOBJ object) {
    Gdi& s = G();
    DrawingObject* o = Object(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    if (o->selections > 0) return FALSE;
    o->kind = ObjectKind::Free;
    s.freeObjects[s.freeCount++] = object;
    --s.liveObjects;
    return TRUE;
}

std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    ++G().fillRects;
    const DeviceContext* d = Dc(dc);
    const DrawingObject* o = Object(brush);
    if (!d || !rect || !o || o->kind != ObjectKind::Brush) return 0;
    if (!d->pixels) return 1;
    const RECT& c = d->target;
    const int left = std::max(rect->left, c.left), right = std::min(rect->right, c.right);
    const int top = std::max(rect->top, c.top), bottom = std::min(rect->bottom, c.bottom);
    const std::uint32_t pixel = o->pixel;
    if (left < right && top < bottom)
        DrawRect(d->pixels, d->stride, left, top, right, bottom, pixel);
    return 1;
}

DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y) {
    DeviceContext* d = Dc(dc);
    if (!d) return 0;
    DWORD previous =
        static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(d->x), static_cast<WORD>(d->y)));
    d->x = x;
    d->y = y;
    return previous;
}

BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y) {
    DeviceContext* d = Dc(dc);
    if (!d) return FALSE;
    const int x0 = d->x, y0 = d->y;
    d->x = x;
    d->y = y;
    if (d->pixels) DrawLine(*d, x0, y0, x, y, d->penPixel);
    return TRUE;
}
