// Painting: the persistent client surface of each frame, its one update rectangle with the
// erase request, and BeginPaint / EndPaint around the program's drawing.
#include "core/state.h"

#include <algorithm>

using namespace core::detail;

namespace core::detail {

// Pixels that the new size uncovers show the class background until they are painted. When
// the whole client area is to be repainted erased, no old pixel is kept: the surface is made
// in the background colour once, and BeginPaint does not erase it a second time. Such a
// buffer keeps its memory across sizes, so that a series of size changes allocates rarely.
void ResizeSurface(Window& w, std::int16_t width, std::int16_t height, bool wholeErased) {
    FlushDrawing();
    COLORREF background = RGB(255, 255, 255);
    BrushColour(w.background, &background);
    const std::uint32_t pixel = ToSurface(background);
    const std::size_t size = static_cast<std::size_t>(width) * height;
    if (wholeErased) {
        if (size > w.surface.capacity()) {
            w.surface.clear();
            w.surface.shrink_to_fit();
            w.surface.reserve(size + size / 8);
        }
        w.surface.assign(size, pixel);
        w.clean = true;
    } else {
        std::vector<std::uint32_t> resized(size, pixel);
        const int oldWidth = w.surfaceWidth;
        const int oldHeight = oldWidth ? static_cast<int>(w.surface.size()) / oldWidth : 0;
        const int keepWidth = std::min<int>(oldWidth, width);
        const int keepHeight = std::min<int>(oldHeight, height);
        for (int y = 0; y < keepHeight; ++y)
            std::copy_n(w.surface.begin() + static_cast<std::ptrdiff_t>(y) * oldWidth, keepWidth,
                        resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
        w.surface = std::move(resized);
        w.clean = false;
    }
    w.surfaceWidth = width;
    RetargetDCsOf(w.hwnd);
}

void FillSurface(Window& w, const RECT& r, COLORREF colour) {
    FlushDrawing();
    RECT clip = Intersection(r, ClientRect(w));
    if (IsEmptyRect(clip)) return;
    std::uint32_t pixel = ToSurface(colour);
    for (int y = clip.top; y < clip.bottom; ++y)
        FillRun(w.surface.data() + static_cast<std::ptrdiff_t>(y) * w.clientWidth + clip.left,
                clip.right - clip.left, pixel);
}

} // namespace core::detail

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Window* w = FindFrame(hwnd);
    if (!w) return;
    RECT r = Intersection(rect ? *rect : ClientRect(*w), ClientRect(*w));
    if (IsEmptyRect(r)) return;
    w->update = Union(w->update, r);
    if (erase) w->erase = true;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = FindFrame(hwnd);
    if (!w || !paint) {
        if (paint) *paint = PAINTSTRUCT{0, FALSE, RECT{0, 0, 0, 0}};
        return 0;
    }
    RECT r = w->update;
    bool erase = w->erase && !IsEmptyRect(r);
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    COLORREF background;
    bool hasBackground = BrushColour(w->background, &background);
    if (erase && hasBackground && !w->clean) FillSurface(*w, r, background);
    // From here on the program may draw.
    w->clean = false;
    HDC dc = NewDC(hwnd, r);
    // fErase: an erase was asked for and the class has no brush to do it with.
    *paint = PAINTSTRUCT{dc, erase && !hasBackground ? TRUE : FALSE, r};
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint) return;
    FreeDC(paint->hdc);
    if (FindFrame(hwnd) && !IsEmptyRect(paint->rcPaint)) backend::Present(hwnd, paint->rcPaint);
}

namespace core {

SurfaceView Surface(HWND hwnd) {
    FlushDrawing();
    Window* w = FindFrame(hwnd);
    if (!w) return SurfaceView{nullptr, 0, 0};
    return SurfaceView{w->surface.data(), w->clientWidth, w->clientHeight};
}

} // namespace core
