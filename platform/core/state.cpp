// The core's one set of records, its start-up, handle numbering and rectangle arithmetic.
#include "core/state.h"

#include <algorithm>

namespace core::detail {

constinit Gdi g_gdi;

static HGDIOBJ NewStockObject(Gdi& s, ObjectKind kind, COLORREF colour) {
    s.objects.push_back(DrawingObject{colour, ToSurface(colour), 0, kind, true});
    return static_cast<HGDIOBJ>(s.objects.size() - 1);
}

static void MakeStockObjects(Gdi& s) {
    s.objects.assign(1, DrawingObject{});
    s.stockWhiteBrush = NewStockObject(s, ObjectKind::Brush, RGB(255, 255, 255));
    s.stockBlackBrush = NewStockObject(s, ObjectKind::Brush, RGB(0, 0, 0));
    s.stockBlackPen = NewStockObject(s, ObjectKind::Pen, RGB(0, 0, 0));
    s.dcs.assign(1, DeviceContext{});
}

void Init() {
    State& s = S();
    if (s.backendReady) return;
    s.backendReady = true;
    MakeStockObjects(G());
    backend::Init();
}

void ResetState() {
    State& s = S();
    bool ready = s.backendReady;
    DiscardDrawing();
    s = State{};
    s.backendReady = ready;
    G() = Gdi{};
    MakeStockObjects(G());
}

// Window and control handles share one numbering and are not reused until it wraps.
HWND NewWindowHandle() {
    State& s = S();
    for (;;) {
        s.lastWindow = static_cast<HWND>(s.lastWindow == 0xFFFF ? 1 : s.lastWindow + 1);
        if (!s.windows.contains(s.lastWindow) && !s.controls.contains(s.lastWindow))
            return s.lastWindow;
    }
}

bool FindControl(HWND hwnd, Window** dialog, int* index) {
    auto& controls = S().controls;
    auto it = controls.find(hwnd);
    if (it == controls.end()) return false;
    Window* d = FindDialog(it->second.first);
    if (!d) return false;
    *dialog = d;
    *index = it->second.second;
    return true;
}

int ControlIndexById(const Window& dialog, std::int16_t id) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i)
        if (dialog.controls[i].item->id == id) return static_cast<int>(i);
    return -1;
}

RECT Union(const RECT& a, const RECT& b) {
    if (IsEmptyRect(a)) return b;
    if (IsEmptyRect(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace core::detail
