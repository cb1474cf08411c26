// The core's one set of records, its start-up, handle numbering and rectangle arithmetic.
#include "core/state.h"

#include <algorithm>

namespace core::detail {

constinit Gdi g_gdi;

static HGDIOBJ NewStockObject(Gdi& s, ObjectKind kind, COLORREF colour) {
    s.objects[s.objectCount] = DrawingObject{colour, ToSurface(colour), 0, kind, true};
    return static_cast<HGDIOBJ>(s.objectCount++);
}

static void MakeStockObjects(Gdi& s) {
    s.objectCount = 1;
    s.stockWhiteBrush = NewStockObject(s, ObjectKind::Brush, RGB(255, 255, 255));
    s.stockBlackBrush = NewStockObject(s, ObjectKind::Brush, RGB(0, 0, 0));
    s.stockBlackPen = NewStockObject(s, ObjectKind::Pen, RGB(0, 0, 0));
    s.dcCount = 1;
}

// Only the rows used since the last reset are cleared: the tables are too large to be made
// again as a whole (or on the stack).
static void ClearGdi(Gdi& s) {
    std::fill_n(s.objects.begin(), s.objectCount, DrawingObject{});
    std::fill_n(s.dcs.begin(), s.dcCount, DeviceContext{});
    s.objectCount = 0;
    s.dcCount = 0;
    s.freeCount = 0;
    s.liveObjects = 0;
    s.stockWhiteBrush = s.stockBlackBrush = s.stockBlackPen = 0;
    s.freeDcs.clear();
    s.fillRects = 0;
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
    ClearGdi(G());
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
