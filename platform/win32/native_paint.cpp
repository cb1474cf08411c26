// The real side of painting: each frame paints into a picture off the screen that is copied to
// the window once at the end of the paint, and the GDI calls the game's drawing makes.
#include "native.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

namespace win32 {

namespace {

// A frame's picture off the screen: a memory device context holding a top-down 32-bit DIB
// section of the client area's size. Real GDI draws every call of the game into it, exactly as
// it would into the window; only the copy to the window is one call per paint instead of one
// per drawing. Kept between paints, so its pixels persist as the window's do, and remade only
// when the size changes.
struct OffScreen {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ original = nullptr; // the memory context's own bitmap, put back before it goes
    int width = 0, height = 0;
};

// What the real context of a paint holds, as the drawing calls left it, so that a call asks
// GDI for a change only when it draws with something else: the pen selected (the context's
// own colour pen for plain ones; null until a line is drawn) and the colours of that pen
// and of the colour brush. And what the paint changed in the context, put back at its end:
// the pen it held before the first line, the objects of other kinds it held before they were
// selected, the clip region, the current position (the point (0, 0) before every paint).
struct Drawn {
    HGDIOBJ pen = nullptr;
    COLORREF penColour = 0, brushColour = 0;
    bool penColourSet = false, brushColourSet = false;
    HGDIOBJ firstPen = nullptr;
    std::vector<HGDIOBJ> others;
    bool clipped = false, moved = false;
};

// A paint in progress, under the device context handed to the game: the real BeginPaint's
// record, and the picture off the screen when the paint goes there.
struct Painting {
    HWND hwnd;
    PAINTSTRUCT ps;
    OffScreen* offScreen;
    Drawn drawn;
};

std::unordered_map<HDC, Painting>& Paints() {
    static std::unordered_map<HDC, Painting> paints;
    return paints;
}

std::unordered_map<HWND, OffScreen>& OffScreens() {
    static std::unordered_map<HWND, OffScreen> offScreens;
    return offScreens;
}

// The paint last drawn into, found without a look-up while it draws.
HDC g_lastDc = nullptr;
Painting* g_lastPainting = nullptr;

// What the real context of a paint holds; a context that is none of a paint's (none is
// handed out) gets a record of its own that knows nothing, so every call asks GDI.
Drawn& DrawnOf(HDC dc) {
    if (dc != g_lastDc || !g_lastPainting) {
        auto it = Paints().find(dc);
        if (it == Paints().end()) {
            static Drawn unknown;
            unknown = Drawn{};
            return unknown;
        }
        g_lastDc = dc;
        g_lastPainting = &it->second;
    }
    return g_lastPainting->drawn;
}

HGDIOBJ ColourPen() {
    static HGDIOBJ pen = GetStockObject(DC_PEN);
    return pen;
}

HBRUSH ColourBrush() {
    static auto brush = static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
    return brush;
}

// The frame whose BeginPaint is running with a picture off the screen: its erase goes there.
HWND g_erasing = nullptr;
OffScreen* g_erasingInto = nullptr;

void Drop(const OffScreen& o) {
    if (o.original) SelectObject(o.dc, o.original);
    if (o.bitmap) DeleteObject(o.bitmap);
    if (o.dc) DeleteDC(o.dc);
}

// The frame's picture off the screen at this size, made or remade; null when none can be made
// (an empty client area), and the paint then goes to the window as it is. A remade picture
// keeps the old one's pixels where they fit.
OffScreen* Fit(HWND hwnd, int width, int height) {
    auto& offScreens = OffScreens();
    auto it = offScreens.find(hwnd);
    if (it == offScreens.end()) {
        // A new frame: the pictures of frames that are gone go first.
        std::erase_if(offScreens, [](auto& entry) {
            if (IsWindow(entry.first)) return false;
            Drop(entry.second);
            return true;
        });
        it = offScreens.emplace(hwnd, OffScreen{}).first;
    }
    OffScreen& o = it->second;
    if (o.dc && o.width == width && o.height == height) return &o;
    if (width <= 0 || height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return nullptr;
    if (!o.dc) {
        o.dc = CreateCompatibleDC(nullptr);
        if (!o.dc) {
            DeleteObject(bitmap);
            return nullptr;
        }
        o.original = SelectObject(o.dc, bitmap);
    } else {
        HDC copy = CreateCompatibleDC(nullptr);
        if (copy) {
            HGDIOBJ own = SelectObject(copy, bitmap);
            BitBlt(copy, 0, 0, std::min(width, o.width), std::min(height, o.height), o.dc, 0, 0,
                   SRCCOPY);
            SelectObject(copy, own);
            DeleteDC(copy);
        }
        SelectObject(o.dc, bitmap);
        DeleteObject(o.bitmap);
    }
    o.bitmap = bitmap;
    o.width = width;
    o.height = height;
    return &o;
}

// Clips the picture as the window's device context is clipped: its system region, in screen
// coordinates, moved to the client area's. A region that covers the whole picture is not
// selected: it would clip nothing, and GDI draws faster with no region to clip to (*clipped
// tells which). False when the region cannot be read.
bool ClipLike(HDC windowDc, const OffScreen& picture, bool* clipped) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (!region) return false;
    POINT origin{};
    const bool read = GetRandomRgn(windowDc, region, SYSRGN) == 1 && GetDCOrgEx(windowDc, &origin);
    if (read) {
        OffsetRgn(region, -origin.x, -origin.y);
        RECT box{};
        const bool whole = GetRgnBox(region, &box) == SIMPLEREGION && box.left <= 0 &&
                           box.top <= 0 && box.right >= picture.width &&
                           box.bottom >= picture.height;
        if (!whole) SelectClipRgn(picture.dc, region);
        *clipped = !whole;
    }
    DeleteObject(region);
    return read;
}

} // namespace

// The paint's drawing is clipped in the picture as it would be on the window, to the update
// region: GDI draws nothing there that the window would not show.
Native BeginPainting(Native hwnd, NativeRect* update, bool* erase) {
    const HWND window = static_cast<HWND>(hwnd);
    RECT client{};
    GetClientRect(window, &client);
    OffScreen* o = Fit(window, client.right, client.bottom);
    g_erasing = o ? window : nullptr;
    g_erasingInto = o;
    PAINTSTRUCT ps{};
    HDC windowDc = BeginPaint(window, &ps);
    g_erasing = nullptr;
    g_erasingInto = nullptr;
    if (!windowDc) return nullptr;
    Drawn drawn;
    if (o && !ClipLike(windowDc, *o, &drawn.clipped)) {
        IntersectClipRect(o->dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right,
                          ps.rcPaint.bottom);
        drawn.clipped = true;
    }
    HDC dc = o ? o->dc : windowDc;
    Paints()[dc] = Painting{window, ps, o, std::move(drawn)};
    g_lastDc = nullptr; // the map may have moved what it holds
    g_lastPainting = nullptr;
    *update = NativeRect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    *erase = ps.fErase != 0;
    return dc;
}

void EndPainting(Native, Native dc) {
    auto it = Paints().find(static_cast<HDC>(dc));
    if (it == Paints().end()) return;
    Painting& p = it->second;
    if (p.offScreen) {
        const RECT& r = p.ps.rcPaint;
        const HDC picture = p.offScreen->dc;
        BitBlt(p.ps.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, picture, r.left, r.top,
               SRCCOPY);
        // The picture as the paint found it, for the next one (cheaper than SaveDC/RestoreDC).
        Drawn& d = p.drawn;
        for (auto object = d.others.rbegin(); object != d.others.rend(); ++object)
            SelectObject(picture, *object);
        if (d.firstPen) SelectObject(picture, d.firstPen);
        if (d.clipped) SelectClipRgn(picture, nullptr);
        if (d.moved) MoveToEx(picture, 0, 0, nullptr);
    }
    EndPaint(p.hwnd, &p.ps);
    Paints().erase(it);
    g_lastDc = nullptr;
    g_lastPainting = nullptr;
}

// Inside the paint the window gets the erase with the drawing at EndPaint. Outside one (a size
// change or a show erases at once) the window is erased as it is and the picture in the same
// region, so that the next paint copies back what the window shows.
bool EraseOffScreen(Native hwnd, Native dc, std::int32_t* answer) {
    const HWND window = static_cast<HWND>(hwnd);
    // As DefWindowProc erases: with the class brush, a system colour's when it names one.
    auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(window, GCLP_HBRBACKGROUND));
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value && value <= COLOR_MENUBAR + 1) brush = GetSysColorBrush(static_cast<int>(value - 1));
    const bool painting = window == g_erasing;
    RECT client{};
    GetClientRect(window, &client);
    OffScreen* o = painting ? g_erasingInto
                   : brush  ? Fit(window, client.right, client.bottom)
                            : nullptr;
    if (o && brush) {
        const int saved = SaveDC(o->dc);
        bool clipped = false;
        if (saved && ClipLike(static_cast<HDC>(dc), *o, &clipped)) {
            const RECT whole{0, 0, o->width, o->height};
            FillRect(o->dc, &whole, brush);
        }
        if (saved) RestoreDC(o->dc, saved);
    }
    if (!painting) return false;
    *answer = brush ? 1 : 0;
    return true;
}

void Invalidate(Native hwnd, const NativeRect* rect, bool erase) {
    if (rect) {
        const RECT r{rect->left, rect->top, rect->right, rect->bottom};
        InvalidateRect(static_cast<HWND>(hwnd), &r, erase ? TRUE : FALSE);
    } else {
        InvalidateRect(static_cast<HWND>(hwnd), nullptr, erase ? TRUE : FALSE);
    }
}

Native SolidBrush(std::uint32_t colour) {
    return CreateSolidBrush(colour);
}

Native SolidPen(int style, int width, std::uint32_t colour) {
    return CreatePen(style, width, colour);
}

// Stock objects never change: each is asked of GDI once.
Native StockObject(int index) {
    static std::array<HGDIOBJ, STOCK_LAST + 1> stock{};
    if (index < 0 || index > STOCK_LAST) return GetStockObject(index);
    HGDIOBJ& object = stock[static_cast<std::size_t>(index)];
    if (!object) object = GetStockObject(index);
    return object;
}

ObjectKindOf Describe(Native object) {
    const auto handle = static_cast<HGDIOBJ>(object);
    switch (GetObjectType(handle)) {
    case OBJ_PEN: {
        LOGPEN pen{};
        if (GetObjectW(handle, sizeof pen, &pen) != sizeof pen) return ObjectKindOf{1, false, 0};
        const bool plain =
            pen.lopnStyle == PS_SOLID && pen.lopnWidth.x <= 1 && (pen.lopnColor >> 24) == 0;
        return ObjectKindOf{1, plain, pen.lopnColor};
    }
    case OBJ_BRUSH: {
        LOGBRUSH brush{};
        if (GetObjectW(handle, sizeof brush, &brush) != sizeof brush)
            return ObjectKindOf{2, false, 0};
        const bool plain = brush.lbStyle == BS_SOLID && (brush.lbColor >> 24) == 0;
        return ObjectKindOf{2, plain, brush.lbColor};
    }
    default: return ObjectKindOf{0, false, 0};
    }
}

Native CurrentObject(Native dc, bool pen) {
    return GetCurrentObject(static_cast<HDC>(dc), pen ? OBJ_PEN : OBJ_BRUSH);
}

Native Select(Native dc, Native object) {
    const auto context = static_cast<HDC>(dc);
    const auto handle = static_cast<HGDIOBJ>(object);
    Drawn& d = DrawnOf(context);
    if (GetObjectType(handle) == OBJ_REGION) {
        d.clipped = true; // a region selected is the clip region; its answer is no object
        return SelectObject(context, handle);
    }
    HGDIOBJ previous = SelectObject(context, handle);
    if (previous) d.others.push_back(previous);
    return previous;
}

// A pen that a paint's context still holds from its last line is put out of it first, so that
// GDI deletes it now.
bool DeleteGdiObject(Native object) {
    const auto handle = static_cast<HGDIOBJ>(object);
    for (auto& [dc, painting] : Paints())
        if (painting.drawn.pen == handle) {
            SelectObject(dc, ColourPen());
            painting.drawn.pen = ColourPen();
        }
    return DeleteObject(handle) != 0;
}

void Fill(Native dc, const NativeRect& rect, const Ink& brush) {
    const auto context = static_cast<HDC>(dc);
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    if (!brush.plain) {
        FillRect(context, &r, static_cast<HBRUSH>(brush.object));
        return;
    }
    Drawn& d = DrawnOf(context);
    if (!d.brushColourSet || d.brushColour != brush.colour) {
        SetDCBrushColor(context, brush.colour);
        d.brushColour = brush.colour;
        d.brushColourSet = true;
    }
    FillRect(context, &r, ColourBrush());
}

void MoveTo(Native dc, int x, int y, int* oldX, int* oldY) {
    POINT old{};
    MoveToEx(static_cast<HDC>(dc), x, y, &old);
    DrawnOf(static_cast<HDC>(dc)).moved = true;
    *oldX = old.x;
    *oldY = old.y;
}

bool LineTo(Native dc, int x, int y, const Ink& pen) {
    const auto context = static_cast<HDC>(dc);
    Drawn& d = DrawnOf(context);
    const HGDIOBJ wanted = pen.plain ? ColourPen() : static_cast<HGDIOBJ>(pen.object);
    if (wanted && d.pen != wanted) {
        HGDIOBJ previous = SelectObject(context, wanted);
        if (!d.firstPen) d.firstPen = previous;
        d.pen = wanted;
    }
    if (pen.plain && (!d.penColourSet || d.penColour != pen.colour)) {
        SetDCPenColor(context, pen.colour);
        d.penColour = pen.colour;
        d.penColourSet = true;
    }
    d.moved = true;
    return ::LineTo(context, x, y) != 0;
}

} // namespace win32
