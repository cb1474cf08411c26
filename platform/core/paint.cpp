// Painting: the persistent client surface of each frame, its one update rectangle with the
// erase request, and BeginPaint / EndPaint around the program's drawing.
#include "core/state.h"

#include <algorithm>

using namespace core::detail;

namespace core::detail {

namespace {

// Rows of width pixels from one buffer into another.
void CopyRows(std::uint32_t* to, int toStride, const std::uint32_t* from, int fromStride, int width,
              int height) {
    for (int y = 0; y < height; ++y)
        std::copy_n(from + static_cast<std::ptrdiff_t>(y) * fromStride, width,
                    to + static_cast<std::ptrdiff_t>(y) * toStride);
}

} // namespace

std::uint32_t* ClientSurface::MakeOwn() {
    own_.assign(static_cast<std::size_t>(width_) * height_, 0xFF000000u); // opaque black
    backed_ = true;
    if (owed_) {
        owed_ = false;
        EraseLater(
            own_.data(), width_,
            RECT{0, 0, static_cast<std::int16_t>(width_), static_cast<std::int16_t>(height_)},
            owedPixel_);
    }
    return own_.data();
}

void ClientSurface::Resize(int width, int height, std::uint32_t fill) {
    FlushDrawing();
    std::vector<std::uint32_t> resized(static_cast<std::size_t>(width) * height, fill);
    if (const std::uint32_t* from = Current())
        CopyRows(resized.data(), width, from, Stride(), std::min(width_, width),
                 std::min(height_, height));
    own_ = std::move(resized);
    backed_ = true;
    lent_ = nullptr;
    owed_ = false;
    width_ = width;
    height_ = height;
}

void ClientSurface::ResizeErased(int width, int height, std::uint32_t background) {
    FlushDrawing();
    width_ = width;
    height_ = height;
    const RECT whole{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    if (lent_ || !backed_) {
        lent_ = nullptr;
        backed_ = false;
        owed_ = true;
        owedPixel_ = background;
        return;
    }
    const std::size_t size = static_cast<std::size_t>(width) * height;
    if (size > own_.capacity()) {
        own_.clear();
        own_.shrink_to_fit();
        own_.reserve(size + size / 8);
    }
    own_.resize(size);
    EraseLater(own_.data(), width, whole, background);
}

bool ClientSurface::Lend(std::uint32_t* pixels, int stride, bool kept) {
    FlushDrawing();
    const bool wasLent = lent_ != nullptr;
    if (!wasLent && backed_) {
        CopyRows(pixels, stride, own_.data(), width_, width_, height_);
        std::vector<std::uint32_t>().swap(own_);
    }
    lent_ = pixels;
    stride_ = stride;
    backed_ = false;
    if (owed_) {
        owed_ = false;
        EraseLater(
            lent_, stride_,
            RECT{0, 0, static_cast<std::int16_t>(width_), static_cast<std::int16_t>(height_)},
            owedPixel_);
    }
    return !wasLent || kept;
}

bool ClientSurface::Reclaim(bool intact) {
    if (!lent_) return true;
    FlushDrawing();
    if (intact) {
        own_.resize(static_cast<std::size_t>(width_) * height_);
        CopyRows(own_.data(), width_, lent_, stride_, width_, height_);
        backed_ = true;
    }
    lent_ = nullptr;
    return intact;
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
        ForgetErase(w.surface.Current());
        w.surface.ResizeErased(width, height, pixel);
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
    // The backend may lend its buffer for this paint (which can leave more to paint).
    if (!IsEmptyRect(w->update)) backend::PaintBegins(hwnd, w->update);
    w = FindFrame(hwnd);
    if (!w) {
        *paint = PAINTSTRUCT{0, FALSE, RECT{0, 0, 0, 0}};
        return 0;
    }
    RECT r = w->update;
    bool erase = w->erase && !IsEmptyRect(r);
    w->update = RECT{0, 0, 0, 0};
    w->erase = false;
    COLORREF background;
    bool hasBackground = BrushColour(w->background, &background);
    if (erase && hasBackground) {
        std::uint32_t* const pixels = w->surface.DrawTarget();
        EraseLater(pixels, w->surface.Stride(), r, ToSurface(background));
    }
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
    if (!w) return SurfaceView{nullptr, 0, 0, 0};
    const std::uint32_t* pixels = w->surface.Pixels();
    return SurfaceView{pixels, static_cast<std::int16_t>(w->surface.Width()),
                       static_cast<std::int16_t>(w->surface.Height()), w->surface.Stride()};
}

// Pixels lost with a buffer are repainted: the whole client, erased, as Windows asks of a
// program whose window was uncovered.
static void RepaintIfLost(HWND hwnd, bool kept) {
    if (!kept) InvalidateRect(hwnd, nullptr, TRUE);
}

void LendSurface(HWND hwnd, std::uint32_t* pixels, int stride, bool kept) {
    Window* w = FindFrame(hwnd);
    if (!w || !pixels || w->surface.Width() <= 0 || w->surface.Height() <= 0) return;
    RepaintIfLost(hwnd, w->surface.Lend(pixels, stride, kept));
    RetargetDCsOf(hwnd);
}

void ReclaimSurface(HWND hwnd, bool intact) {
    Window* w = FindFrame(hwnd);
    if (!w || !w->surface.Lent()) return;
    RepaintIfLost(hwnd, w->surface.Reclaim(intact));
    RetargetDCsOf(hwnd);
}

bool SurfaceIsLent(HWND hwnd) {
    Window* w = FindFrame(hwnd);
    return w && w->surface.Lent();
}

} // namespace core
