// win16.h's painting and GDI over real GDI: the game's brushes, pens and device contexts are
// numbered by 16-bit handles and every drawing call is real GDI's, so the same drawing code
// runs on a real implementation. A pen or brush of a plain colour is the layer's own record:
// drawing with it sets the real context's colour pen or brush, so a paint that makes and
// deletes a brush and a pen per cell makes and deletes no real object.
#include "common/clamp.h"
#include "tables.h"

#include <array>
#include <utility>
#include <vector>

using namespace win32;

namespace {

using common::Clamp16;

NativeRect Widen(const RECT& r) {
    return NativeRect{r.left, r.top, r.right, r.bottom};
}

ObjectEntry Described(Native object) {
    ObjectEntry e;
    e.native = object;
    const ObjectKindOf k = Describe(object);
    e.kind = k.kind == 1 ? ObjectKind::Pen : k.kind == 2 ? ObjectKind::Brush : ObjectKind::Other;
    e.plain = k.plain;
    e.colour = k.colour;
    return e;
}

// An object the game did not make (a device context's default pen) is numbered as shared, so
// that deleting what SelectObject handed back never deletes it.
HGDIOBJ NumberOfSelected(Native object) {
    if (!object) return 0;
    const std::uint16_t known = Objects().Find(object);
    if (known) return known;
    ObjectEntry e = Described(object);
    e.stock = true;
    return Objects().Add(e);
}

// What the context held before the game selected anything, numbered as SelectObject hands it
// back; read once per paint, before any drawing call has changed the real context.
void ReadSelection(DcEntry& d) {
    if (d.read) return;
    d.read = true;
    for (bool pen : {true, false}) {
        Held& held = pen ? d.pen : d.brush;
        held.number = NumberOfSelected(CurrentObject(d.native, pen));
        if (const ObjectEntry* e = Objects().At(held.number)) held.object = *e;
    }
}

// How an object draws as the kind wanted: by its colour when it is a plain one of that kind,
// else by its real object (a pen handed to FillRect draws nothing, as in GDI).
Ink InkOf(const ObjectEntry& e, ObjectKind wanted) {
    if (e.plain && e.kind == wanted) return Ink{true, e.colour, nullptr};
    return Ink{false, 0, e.native};
}

// A plain object's real one, for a caller that needs a real object (a class background).
Native MakeReal(const ObjectEntry& e) {
    if (e.kind == ObjectKind::Brush) return SolidBrush(e.colour);
    if (e.kind == ObjectKind::Pen) return SolidPen(e.style, e.width, e.colour);
    return nullptr;
}

} // namespace

namespace win32 {

Native RealObject(std::uint16_t object) {
    ObjectEntry* e = Objects().At(object);
    if (!e) return nullptr;
    if (!e->native) Objects().SetNative(object, MakeReal(*e));
    return e->native;
}

} // namespace win32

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
    if (!e || e->hwnd != hwnd) return;
    const std::vector<Native> deleteAfter = std::move(e->deleteAfter);
    EndPainting(native, e->native);
    Dcs().Free(paint->hdc);
    for (Native object : deleteAfter) DeleteGdiObject(object);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    ObjectEntry e;
    e.kind = ObjectKind::Brush;
    e.colour = colour;
    e.plain = (colour >> 24) == 0;
    if (!e.plain && !(e.native = SolidBrush(colour))) return 0;
    return Objects().Add(e);
}

HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour) {
    ObjectEntry e;
    e.kind = ObjectKind::Pen;
    e.colour = colour;
    e.style = style;
    e.width = width;
    e.plain = style == PS_SOLID && width >= 0 && width <= 1 && (colour >> 24) == 0;
    if (!e.plain && !(e.native = SolidPen(style, width, colour))) return 0;
    return Objects().Add(e);
}

// The number of each stock object is kept, checked against the table before it is used.
HGDIOBJ GetStockObject(std::int16_t object) {
    static std::array<HGDIOBJ, 32> known{};
    const bool small = object >= 0 && object < static_cast<std::int16_t>(known.size());
    const Native native = StockObject(object);
    if (!native) return 0;
    if (small) {
        const HGDIOBJ n = known[static_cast<std::size_t>(object)];
        const ObjectEntry* e = Objects().At(n);
        if (e && e->native == native && e->stock) return n;
    }
    HGDIOBJ n = Objects().Find(native);
    if (!n) n = Objects().Add(Described(native));
    if (ObjectEntry* e = Objects().At(n)) e->stock = true;
    if (small) known[static_cast<std::size_t>(object)] = n;
    return n;
}

// A pen or brush is selected for the game alone; GDI gets it when a call draws with it. What
// the game deleted while it was selected is handed back as a shared number, as GDI hands back
// such an object that it has not deleted yet.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DcEntry* d = Dcs().At(dc);
    ObjectEntry* e = Objects().At(object);
    if (!d || !e) return 0;
    if (e->kind == ObjectKind::Other) {
        Native native = RealObject(object);
        return native ? NumberOfSelected(Select(d->native, native)) : 0;
    }
    ReadSelection(*d);
    Held& held = e->kind == ObjectKind::Pen ? d->pen : d->brush;
    HGDIOBJ previous = held.number;
    if (held.deleted) {
        ObjectEntry shared = held.object;
        shared.stock = true;
        shared.native = nullptr; // its real object, if any, goes at EndPaint
        previous = Objects().Add(shared);
    }
    held = Held{object, *e, false};
    return previous;
}

// An object selected into a paint's context stays drawable until it is put out of it.
BOOL DeleteObject(HGDIOBJ object) {
    ObjectEntry* e = Objects().At(object);
    if (!e) return FALSE;
    if (e->stock) return TRUE;
    bool selected = false;
    Dcs().ForEach([&](std::uint16_t, DcEntry& d) {
        if (!d.read) return;
        for (Held* held : {&d.pen, &d.brush})
            if (held->number == object && !held->deleted) {
                held->deleted = true;
                if (!selected && e->native) d.deleteAfter.push_back(e->native);
                selected = true;
            }
    });
    if (!selected && e->native && !DeleteGdiObject(e->native)) return FALSE;
    Objects().Free(object);
    return TRUE;
}

std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DcEntry* d = Dcs().At(dc);
    ObjectEntry* e = Objects().At(brush);
    if (!d || !e || !rect) return 0;
    ++Counted().fillRects;
    Fill(d->native, Widen(*rect), InkOf(*e, ObjectKind::Brush));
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
    DcEntry* d = Dcs().At(dc);
    if (!d) return FALSE;
    ReadSelection(*d);
    return win32::LineTo(d->native, x, y, InkOf(d->pen.object, ObjectKind::Pen)) ? TRUE : FALSE;
}
