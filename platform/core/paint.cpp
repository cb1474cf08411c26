// Painting: the persistent client surface of each frame, its one update rectangle with the
// erase request, and BeginPaint / EndPaint around the program's drawing.
#include "core/state.h"

#include <algorithm>

using namespace core::detail;

namespace core::detail {

// Pixels that the new size uncovers show the class background until they are painted. When
// the whole client area is to be repainted erased, no old pixel is kept and none is written
// now: the background is owed to every pixel, and the paint that follows writes each pixel
// once, its drawing or the background (a reader before then sees the background). Such a
// buffer keeps its memory across sizes, so that a series of size changes allocates rarely.
void ResizeSurface(Window& w, std::int16_t width, std::int16_t height, bool wholeErased) {
    if (wholeErased) ForgetErase(w.surface.data());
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
        // Its pixels are the background from here on, written as the paint that follows goes.
        w.surface.resize(size);
        w.surfaceWidth = width;
        EraseLater(w.surface.data(), width, RECT{0, 0, width, height}, pixel);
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
    }
    w.surfaceWidth = width;
    RetargetDCsOf(w.hwnd);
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
    if (erase && hasBackground)
        EraseLater(w->surface.data(), w->clientWidth, r, ToSurface(background));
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
