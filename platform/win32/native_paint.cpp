// The real side of painting: BeginPaint's record kept per device context, and the GDI calls
// the game's drawing makes.
#include "native.h"

#include <windows.h>

#include <unordered_map>

namespace win32 {

namespace {

std::unordered_map<HDC, PAINTSTRUCT>& Paints() {
    static std::unordered_map<HDC, PAINTSTRUCT> paints;
    return paints;
}

} // namespace

Native BeginPainting(Native hwnd, NativeRect* update, bool* erase) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(static_cast<HWND>(hwnd), &ps);
    if (!dc) return nullptr;
    Paints()[dc] = ps;
    *update = NativeRect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    *erase = ps.fErase != 0;
    return dc;
}

void EndPainting(Native hwnd, Native dc) {
    auto it = Paints().find(static_cast<HDC>(dc));
    if (it == Paints().end()) return;
    EndPaint(static_cast<HWND>(hwnd), &it->second);
    Paints().erase(it);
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

Native StockObject(int index) {
    return GetStockObject(index);
}

Native Select(Native dc, Native object) {
    return SelectObject(static_cast<HDC>(dc), static_cast<HGDIOBJ>(object));
}

bool DeleteGdiObject(Native object) {
    return DeleteObject(static_cast<HGDIOBJ>(object)) != 0;
}

void Fill(Native dc, const NativeRect& rect, Native brush) {
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    FillRect(static_cast<HDC>(dc), &r, static_cast<HBRUSH>(brush));
}

void MoveTo(Native dc, int x, int y, int* oldX, int* oldY) {
    POINT old{};
    MoveToEx(static_cast<HDC>(dc), x, y, &old);
    *oldX = old.x;
    *oldY = old.y;
}

bool LineTo(Native dc, int x, int y) {
    return ::LineTo(static_cast<HDC>(dc), x, y) != 0;
}

} // namespace win32
