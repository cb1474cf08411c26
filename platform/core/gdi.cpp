// Drawing on a frame's client surface: solid brushes, one-pixel pens, the stock objects,
// device contexts clipped to the update rectangle, FillRect, MoveTo / LineTo, IntersectRect.
#include "core/state.h"

#include <algorithm>
#include <cstdlib>

using namespace core::detail;

namespace {

// Handles of deleted objects are handed out again, so a long game never runs out of them.
HGDIOBJ NewObject(ObjectKind kind, COLORREF colour) {
    EnsureInit();
    State& s = S();
    HGDIOBJ h;
    if (!s.freeObjects.empty()) {
        h = s.freeObjects.back();
        s.freeObjects.pop_back();
    } else if (s.objects.size() <= 0xFFFF) {
        h = static_cast<HGDIOBJ>(s.objects.size());
        s.objects.emplace_back();
    } else {
        return 0;
    }
    s.objects[h] = DrawingObject{kind, colour & 0x00FFFFFF, false};
    ++s.liveObjects;
    return h;
}

const DrawingObject* Object(HGDIOBJ h) {
    const State& s = S();
    if (h == 0 || h >= s.objects.size() || s.objects[h].kind == ObjectKind::Free) return nullptr;
    return &s.objects[h];
}

DeviceContext* Dc(HDC dc) {
    State& s = S();
    if (dc == 0 || dc >= s.dcs.size() || !s.dcs[dc].live) return nullptr;
    return &s.dcs[dc];
}

struct Target {
    std::uint32_t* pixels;
    int stride;
    RECT clip; // the DC's clip inside the surface
};

bool DrawTarget(const DeviceContext& dc, Target* t) {
    Window* w = FindFrame(dc.hwnd);
    if (!w) return false;
    t->pixels = w->surface.data();
    t->stride = w->clientWidth;
    t->clip = Intersection(dc.clip, ClientRect(*w));
    return !IsEmptyRect(t->clip);
}

// Bresenham's line from (x0, y0) towards (x1, y1), the end point left out.
void DrawLine(const Target& t, int x0, int y0, int x1, int y1, std::uint32_t pixel) {
    const RECT& c = t.clip;
    if (y0 == y1) {
        int from = x0 < x1 ? x0 : x1 + 1, to = x0 < x1 ? x1 : x0 + 1; // [from, to)
        if (y0 < c.top || y0 >= c.bottom) return;
        from = std::max<int>(from, c.left);
        to = std::min<int>(to, c.right);
        if (from < to)
            std::fill_n(t.pixels + static_cast<std::ptrdiff_t>(y0) * t.stride + from, to - from,
                        pixel);
        return;
    }
    if (x0 == x1) {
        int from = y0 < y1 ? y0 : y1 + 1, to = y0 < y1 ? y1 : y0 + 1;
        if (x0 < c.left || x0 >= c.right) return;
        from = std::max<int>(from, c.top);
        to = std::min<int>(to, c.bottom);
        for (int y = from; y < to; ++y)
            t.pixels[static_cast<std::ptrdiff_t>(y) * t.stride + x0] = pixel;
        return;
    }
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        if (x0 >= c.left && x0 < c.right && y0 >= c.top && y0 < c.bottom)
            t.pixels[static_cast<std::ptrdiff_t>(y0) * t.stride + x0] = pixel;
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
// platform.
HDC NewDC(HWND hwnd, const RECT& clip) {
    State& s = S();
    HDC h;
    if (!s.freeDcs.empty()) {
        h = s.freeDcs.back();
        s.freeDcs.pop_back();
    } else if (s.dcs.size() <= 0xFFFF) {
        h = static_cast<HDC>(s.dcs.size());
        s.dcs.emplace_back();
    } else {
        return 0;
    }
    s.dcs[h] = DeviceContext{true, hwnd, clip, s.stockBlackPen, s.stockWhiteBrush, 0, 0};
    return h;
}

void FreeDC(HDC dc) {
    if (DeviceContext* d = Dc(dc)) {
        d->live = false;
        S().freeDcs.push_back(dc);
    }
}

void FreeDCsOf(HWND hwnd) {
    State& s = S();
    for (std::size_t i = 1; i < s.dcs.size(); ++i)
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
    const State& s = S();
    switch (object) {
    case WHITE_BRUSH: return s.stockWhiteBrush;
    case BLACK_BRUSH: return s.stockBlackBrush;
    case BLACK_PEN: return s.stockBlackPen;
    default: return 0;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* d = Dc(dc);
    const DrawingObject* o = Object(object);
    if (!d || !o) return 0;
    HGDIOBJ previous;
    if (o->kind == ObjectKind::Pen) {
        previous = d->pen;
        d->pen = object;
    } else {
        previous = d->brush;
        d->brush = object;
    }
    return previous;
}

// An object still selected into a device context is not deleted (FALSE), so no context ever
// draws with a freed handle.
BOOL DeleteObject(HGDIOBJ object) {
    State& s = S();
    const DrawingObject* o = Object(object);
    if (!o) return FALSE;
    if (o->stock) return TRUE;
    for (const DeviceContext& d : s.dcs)
        if (d.live && (d.pen == object || d.brush == object)) return FALSE;
    s.objects[object].kind = ObjectKind::Free;
    s.freeObjects.push_back(object);
    --s.liveObjects;
    return TRUE;
}

std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    ++S().fillRects;
    DeviceContext* d = Dc(dc);
    COLORREF colour;
    if (!d || !rect || !BrushColour(brush, &colour)) return 0;
    Target t;
    if (!DrawTarget(*d, &t)) return 1;
    RECT r = Intersection(*rect, t.clip);
    if (IsEmptyRect(r)) return 1;
    std::uint32_t pixel = ToSurface(colour);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill_n(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride + r.left, r.right - r.left,
                    pixel);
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
    const DrawingObject* pen = Object(d->pen);
    Target t;
    if (pen && pen->kind == ObjectKind::Pen && DrawTarget(*d, &t))
        DrawLine(t, d->x, d->y, x, y, ToSurface(pen->colour));
    d->x = x;
    d->y = y;
    return TRUE;
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
    if (!result || !a || !b) return FALSE;
    *result = IsEmptyRect(*a) || IsEmptyRect(*b) ? RECT{0, 0, 0, 0} : Intersection(*a, *b);
    return IsEmptyRect(*result) ? FALSE : TRUE;
}
