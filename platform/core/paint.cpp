// Painting: the persistent client surface of each frame, its one update rectangle with the
// erase request, and BeginPaint / EndPaint around the program's drawing.
#include "core/state.h"

#include <algorithm>

using namespace core::detail;

namespace core::detail {

void ClientSurface::Resize(int width, int height, std::uint32_t fill) {
    FlushDrawing();
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, fill);
    const int keepWidth = std::min(width_, width);
    const int keepHeight = std::min(height_, height);
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, keepWidth,
                    resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_ = std::move(resized);
    width_ = width;
    height_ = height;
}

void ClientSurface::ResizeUnwritten(int width, int height) {
    FlushDrawing();
    const std::size_t size = static_cast<std::size_t>(width) * height;
    if (size > pixels_.capacity()) {
        pixels_.clear();
        pixels_.shrink_to_fit();
        pixels_.reserve(size + size / 8);
    }
    pixels_.resize(size);
    width_ = width;
    height_ = height;
}

// Pixels that the new size uncovers show the class background until they are painted. When
// the whole client area is to be repainted erased, no old pixel is kept and none is written
// now: the background is owed to every pixel, and the paint that follows writes each pixel
// once, its drawing or the background (a reader before then sees the background).
void ResizeSurface(Window& w, std::int16_t width, std::int16_t height, bool wholeErased) {
    COLORREF background = RGB(255, 255, 255);
    BrushColour(w.background, &background);
    const std::uint32_t pixel = ToSurface(background);
    if (wholeErased) {
        ForgetErase(w.surface.DrawTarget());
        w.surface.ResizeUnwritten(width, height);
        EraseLater(w.surface.DrawTarget(), width, RECT{0, 0, width, height}, pixel);
    } else {
        w.surface.Resize(width, height, pixel);
    }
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
        EraseLater(w->surface.DrawTarget(), w->surface.Width(), r, ToSurface(background));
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
    Window* w = FindFrame(hwnd);
    if (!w) return SurfaceView{nullptr, 0, 0};
    return SurfaceView{w->surface.Pixels(), static_cast<std::int16_t>(w->surface.Width()),
                       static_cast<std::int16_t>(w->surface.Height())};
}

} // namespace core
