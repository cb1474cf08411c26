// win16.h's painting and GDI over real GDI: the game's brushes, pens and device contexts are
// real ones behind 16-bit handles, so the same drawing code runs on a real implementation.
#include "common/clamp.h"
#include "tables.h"

using namespace win32;

namespace {

using common::Clamp16;

NativeRect Widen(const RECT& r) {
    return NativeRect{r.left, r.top, r.right, r.bottom};
}

// An object the game did not make (a device context's default pen) is numbered as shared, so
// that deleting what SelectObject handed back never deletes it.
HGDIOBJ NumberOfSelected(Native object) {
    if (!object) return 0;
    // Looked up before numbering, because an object already in the table must keep its own stock
    // flag: marking one the game made would turn its later DeleteObject into a TRUE that frees
    // nothing.
    const std::uint16_t known = Objects().Find(object);
    if (known) return known;
    const std::uint16_t n = Objects().Number(object);
    if (ObjectEntry* e = Objects().At(n)) e->stock = true;
    return n;
}

} // namespace

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    Native native = WindowOf(hwnd);
    if (!native) return;
    if (rect) {
        const NativeRect r = Widen(*rect);
        Invalidate(native, &r, erase != 0);
    } else {
        // A null rectangle is passed on as null, not as an empty one, which keeps its Win32
        // meaning of the whole client area.
        Invalidate(native, nullptr, erase != 0);
    }
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Native native = WindowOf(hwnd);
    if (!native || !paint) return 0;
    NativeRect update{};
    bool erase = false;
    Native dc = BeginPainting(native, &update, &erase);
    const HDC number = Dcs().Number(dc);
    // Ties the number to its window, which EndPaint checks before it ends the painting.
    if (DcEntry* e = Dcs().At(number)) e->hwnd = hwnd;
    paint->hdc = number;
    paint->fErase = erase ? TRUE : FALSE;
    paint->rcPaint = RECT{Clamp16(update.left), Clamp16(update.top), Clamp16(update.right),
                          Clamp16(update.bottom)};
    return number;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    Native native = WindowOf(hwnd);
    if (!native || !paint) return;
    DcEntry* e = Dcs().At(paint->hdc);
    // Only a context BeginPaint recorded for this same window is ended; otherwise the table entry
    // stays as it is.
    if (!e || e->hwnd != hwnd) return;
    // The native context is read from the entry here, so this comes before the number is freed.
    EndPainting(native, e->native);
    Dcs().Free(paint->hdc);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return Objects().Number(SolidBrush(colour));
}

HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour) {
    return Objects().Number(SolidPen(style, width, colour));
}

HGDIOBJ GetStockObject(std::int16_t object) {
    const HGDIOBJ n = Objects().Number(StockObject(object));
    // The flag makes DeleteObject report success and leave the shared object alone.
    if (ObjectEntry* e = Objects().At(n)) e->stock = true;
    return n;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Native nativeDc = Dcs().NativeOf(dc);
    Native nativeObject = Objects().NativeOf(object);
    if (!nativeDc || !nativeObject) return 0;
    // The previous object goes back as a number, so the caller can restore it with another
    // SelectObject.
    return NumberOfSelected(Select(nativeDc, nativeObject));
}

BOOL DeleteObject(HGDIOBJ object) {
    ObjectEntry* e = Objects().At(object);
    if (!e) return FALSE;
    if (e->stock) return TRUE;
    // The number is freed only once the native delete succeeds; after a failure the handle still
    // resolves.
    if (!DeleteGdiObject(e->native)) return FALSE;
    Objects().Free(object);
    return TRUE;
}

std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    Native nativeDc = Dcs().NativeOf(dc);
    Native nativeBrush = Objects().NativeOf(brush);
    if (!nativeDc || !nativeBrush || !rect) return 0;
    // Calls turned away by the check above are not counted.
    ++Counted().fillRects;
    Fill(nativeDc, Widen(*rect), nativeBrush);
    return 1;
}

DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y) {
    Native nativeDc = Dcs().NativeOf(dc);
    if (!nativeDc) return 0;
    int oldX = 0, oldY = 0;
    win32::MoveTo(nativeDc, x, y, &oldX, &oldY);
    // The old position is packed with x in the low word and y in the high: (3, 5) gives
    // 0x00050003, and -1 becomes 0xFFFF in its half.
    return static_cast<DWORD>(MAKELPARAM(static_cast<WORD>(oldX), static_cast<WORD>(oldY)));
}

BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y) {
    Native nativeDc = Dcs().NativeOf(dc);
    return nativeDc && win32::LineTo(nativeDc, x, y) ? TRUE : FALSE;
}
