// The core's records: window classes, windows with their client surfaces and dialog controls,
// the message queue, drawing objects and device contexts. One thread owns all of it.
#pragma once

#include "common/resources.h"
#include "common/text.h"
#include "core/backend.h"
#include "core/help_record.h"
#include "win16.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace core::detail {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0; // owned by the program; lives as long as the class
    WORD menu = 0;         // number of the class's MENUTEMPLATE resource, 0 for none
};

struct Control {
    HWND hwnd = 0;
    const DLGITEMTEMPLATE* item = nullptr;
    RECT rect{}; // in the dialog's client area, pixels
    std::string text;
    bool selected = false; // an edit field whose whole text is selected
};

void FlushDrawing();

// A frame's client surface: width * height pixels, 0xFFRRGGBB (opaque in every 32-bit format a
// toolkit keeps), rows from the top, `Stride()` apart, that persist between paints. The pixels
// live in one place at a time: in a buffer of the core's own, or in the buffer that the backend
// lends for the window (Qt's backing store), which is then the surface and is never copied. The
// drawing calls do not write at once: they keep rectangles (spans.cpp) that reach the pixels
// later. Everyone else reaches the pixels through Pixels(), which writes out what is kept
// first, so that a reader sees every drawing and a later write of a kept rectangle never lands
// over what was written directly.
class ClientSurface {
public:
    std::uint32_t* Pixels() {
        FlushDrawing();
        return Target();
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return lent_ ? stride_ : width_; }
    // The drawing calls' own way in, past the kept rectangles: for device contexts and the
    // writer of what is kept, which keep to the order of the drawing themselves.
    std::uint32_t* DrawTarget() { return Target(); }
    // Where the pixels are now, without making a buffer for them: null while there is none.
    const std::uint32_t* Current() const { return lent_ ? lent_ : backed_ ? own_.data() : nullptr; }
    bool Lent() const { return lent_ != nullptr; }
    // Keeps the pixels where they fit; those the new size uncovers are `fill`. They move into
    // a buffer of the core's own: a lent buffer is about to be resized by its owner.
    void Resize(int width, int height, std::uint32_t fill);
    // A new size whose every pixel is owed `background`, as part of the paint that follows.
    // An own buffer keeps its memory across sizes, so that a series of size changes allocates
    // rarely; a lent one is given back and no buffer is made until one is needed, so that the
    // next lent buffer gets the erase and nothing else is written.
    void ResizeErased(int width, int height, std::uint32_t background);
    // The backend lends `pixels` (this size, rows `stride` apart) as the surface. `kept`: it
    // holds what the surface lent last held (the same store, its contents carried over). Own
    // pixels are copied in once and their buffer freed. False when the pixels were lost (a
    // lent surface's new buffer does not hold them): the caller has the whole client repainted.
    bool Lend(std::uint32_t* pixels, int stride, bool kept);
    // The backend takes its buffer back. `intact`: the lent buffer still holds the pixels, which
    // move into an own buffer; else they are lost and false is returned, as from Lend.
    bool Reclaim(bool intact);

private:
    std::uint32_t* Target() { return lent_ ? lent_ : backed_ ? own_.data() : MakeOwn(); }
    std::uint32_t* MakeOwn();
    std::vector<std::uint32_t> own_;
    bool backed_ = true;            // own_ holds the pixels (when nothing is lent)
    std::uint32_t* lent_ = nullptr; // the backend's buffer, when it lends one
    int stride_ = 0;                // its row length in pixels
    int width_ = 0, height_ = 0;
    // With no buffer: every pixel is owed this background.
    bool owed_ = false;
    std::uint32_t owedPixel_ = 0;
};

struct Window {
    HWND hwnd = 0;
    bool isDialog = false;
    WNDPROC proc = nullptr;    // frames
    DLGPROC dlgProc = nullptr; // dialogs
    UINT classStyle = 0;
    HBRUSH background = 0;
    HWND owner = 0;
    std::string caption;
    DWORD style = 0;
    bool enabled = true;
    bool visible = false;
    bool destroying = false;
    bool closeEnabled = true; // SC_CLOSE still in the system menu
    RECT outer{};             // screen coordinates
    std::int16_t clientWidth = 0, clientHeight = 0;

    // Frames: the client surface, the size of the client area, and what is invalid in it.
    ClientSurface surface;
    RECT update{};
    bool erase = false;

    // Dialogs.
    WORD templateId = 0;
    const DLGTEMPLATE* tmpl = nullptr;
    std::vector<Control> controls;
    int focus = -1; // index of the focused control
};

struct QueuedMessage {
    MSG msg;
    bool input; // from the user: dropped while the window is disabled
};

enum class ObjectKind : std::uint8_t { Free, Brush, Pen };

struct DrawingObject {
    COLORREF colour = 0;
    std::uint32_t pixel = 0; // the colour as the surface stores it
    int selections = 0;      // device contexts that hold it; it is not deleted while any does
    ObjectKind kind = ObjectKind::Free;
    bool stock = false;
};

// A device context knows where it draws: the surface and the clip are taken when it is made
// and taken again whenever its window's surface changes, so that drawing looks up nothing.
// Aligned so that its size is a power of two: the handle check of every drawing call is then a
// shift, not a division.
struct alignas(64) DeviceContext {
    bool live = false;
    HWND hwnd = 0;
    RECT clip{}; // inside the client area
    HPEN pen = 0;
    HBRUSH brush = 0;
    std::int16_t x = 0, y = 0;
    std::uint32_t penPixel = 0;      // the selected pen's colour as the surface stores it
    std::uint32_t* pixels = nullptr; // the window's surface; null while there is nothing to draw on
    int stride = 0;                  // the surface's row length
    RECT target{};                   // the clip inside the surface; not empty when pixels is set
};

// One running DialogBox, innermost last.
struct DialogRun {
    HWND dialog;
    bool ended;
    std::int16_t result;
};

using core::HelpRecord;

struct State {
    bool backendReady = false;
    std::map<std::string, WindowClass> classes; // key: the name in ASCII lower case
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::unordered_map<HWND, std::pair<HWND, int>> controls; // control -> dialog, index
    HWND lastWindow = 0;

    std::deque<QueuedMessage> queue;
    bool waiting = false; // GetMessage is waiting for the backend: nothing of the program runs
    bool quit = false;
    std::int16_t quitCode = 0;

    std::vector<const ICONIMAGE*> icons; // HICON - 1
    std::map<HMENU, HWND> systemMenus;
    HMENU lastMenu = 0;

    std::vector<DialogRun> dialogs;

    int beeps = 0;
    HelpRecord help;
};

// Made on first use, so that no static initialiser elsewhere can find it unmade.
inline State& S() {
    static State state;
    return state;
}

// Drawing objects and device contexts, apart from the rest so that the drawing calls reach
// them without a first-use test: they are constant-initialised. Both tables have a row for
// every 16-bit handle, so a handle needs no bounds check; row 0 is never live, so neither does
// the null handle. Rows that were never used stay untouched zero pages.
constexpr std::size_t kHandles = 0x10000;
struct Gdi {
    std::array<DrawingObject, kHandles> objects{}; // indexed by handle
    std::size_t objectCount = 0;                   // rows in use so far, row 0 included
    // Handles of deleted objects, to be handed out again; there are never more than handles.
    std::array<HGDIOBJ, kHandles> freeObjects{};
    std::size_t freeCount = 0;
    int liveObjects = 0; // made by the program and not deleted
    HGDIOBJ stockWhiteBrush = 0, stockBlackBrush = 0, stockBlackPen = 0;
    std::array<DeviceContext, kHandles> dcs{}; // indexed by handle
    std::size_t dcCount = 0;                   // rows in use so far, row 0 included
    std::vector<HDC> freeDcs;
    long fillRects = 0;
};
extern constinit Gdi g_gdi;
inline Gdi& G() {
    return g_gdi;
}
// Calls backend::Init the first time and makes the stock objects.
void Init();
inline void EnsureInit() {
    if (!S().backendReady) Init();
}
// Forgets everything (between tests); the backend stays initialised.
void ResetState();

HWND NewWindowHandle();
// A live frame or dialog (not a control), or null.
inline Window* Find(HWND hwnd) {
    auto& windows = S().windows;
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : it->second.get();
}
// A live frame with a client surface, or null.
inline Window* FindFrame(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && !w->isDialog ? w : nullptr;
}
inline Window* FindDialog(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->isDialog ? w : nullptr;
}
// The dialog and control index of a control's handle; false when it is none.
bool FindControl(HWND hwnd, Window** dialog, int* index);
int ControlIndexById(const Window& dialog, std::int16_t id);

// Rectangles.
inline bool IsEmptyRect(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}
// Empty (all 0) when they do not overlap.
inline RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return IsEmptyRect(r) ? RECT{0, 0, 0, 0} : r;
}
RECT Union(const RECT& a, const RECT& b);

// Resources of the program.
using common::FindResource;
const ICONIMAGE* IconImage(HICON icon);

// Drawing objects.
bool BrushColour(HBRUSH brush, COLORREF* colour);
HDC NewDC(HWND hwnd, const RECT& clip);
void FreeDC(HDC dc);
void FreeDCsOf(HWND hwnd);
// Points the live device contexts of a frame at its surface again, after the surface changed.
void RetargetDCsOf(HWND hwnd);
inline std::uint32_t ToSurface(COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF FromSurface(std::uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// n pixels from p on, in 16-byte stores, the last ones overlapping when n is no multiple of
// four: the rows of a board's cells are short, and a general loop spends more on its start and
// end than on the pixels. Up to 32 pixels are two overlapping blocks with no loop at all.
inline void FillRun(std::uint32_t* p, int n, std::uint32_t pixel) {
    if (n < 4) {
        for (int i = 0; i < n; ++i) p[i] = pixel;
        return;
    }
    using Four = std::uint32_t __attribute__((vector_size(16)));
    const Four four = {pixel, pixel, pixel, pixel};
    auto put = [&](int at) { std::memcpy(p + at, &four, sizeof four); };
    if (n <= 8) {
        put(0);
        put(n - 4);
        return;
    }
    if (n <= 16) {
        put(0), put(4);
        put(n - 8), put(n - 4);
        return;
    }
    if (n <= 32) {
        put(0), put(4), put(8), put(12);
        put(n - 16), put(n - 12), put(n - 8), put(n - 4);
        return;
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) put(i);
    if (i < n) put(n - 4);
}

// Rectangles drawn into a surface are kept and written row by row (spans.cpp). r is not
// empty and lies inside the surface. Whatever reads or writes a surface other than through
// DrawRect goes through ClientSurface::Pixels, which calls FlushDrawing first; DiscardDrawing
// forgets what is kept (between tests).
struct KeptRect {
    int left, top, right, bottom; // full ints: stored as they come, with no packing
    std::uint32_t pixel;
};
// A group is written out once a rectangle comes that lies wholly above or below it, or once
// it is this large.
constexpr std::size_t kMaxKept = 4096;
// Room for one group, kept in place so that keeping a rectangle is a store and a count.
class KeptRects {
public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    bool full() const { return count_ == kMaxKept; }
    const KeptRect* begin() const { return rects_; }
    const KeptRect* end() const { return rects_ + count_; }
    void clear() { count_ = 0; }
    // Not full.
    void push_back(const KeptRect& r) { rects_[count_++] = r; }

private:
    KeptRect rects_[kMaxKept]{};
    std::size_t count_ = 0;
};
// The rectangles kept: a group whose rows overlap one another, all on one surface.
struct KeptDrawing {
    std::uint32_t* pixels = nullptr;
    int stride = 0;
    // The rows the rectangles cover together; with none kept, no rows, so that any rectangle
    // lies apart from them.
    int top = INT_MAX, bottom = INT_MIN;
    KeptRects rects;
    // An erase owed to one surface: the pixels inside `erase` that no rectangle has written
    // show `background`. Rows get it as the groups over them are written, the rest at the end.
    std::uint32_t* erasePixels = nullptr;
    int eraseStride = 0;
    RECT erase{};
    std::uint32_t background = 0;
    std::vector<std::uint8_t> erased; // by row from erase.top: 1 once that row has it
};
extern constinit KeptDrawing g_kept;
// Writes out the group and starts the next, on these rows of this surface.
void StartKept(std::uint32_t* pixels, int stride, int top, int bottom);
inline void DrawRect(std::uint32_t* pixels, int stride, int left, int top, int right, int bottom,
                     std::uint32_t pixel) {
    KeptDrawing& k = g_kept;
    if (top >= k.bottom || bottom <= k.top || pixels != k.pixels || k.rects.full()) [[unlikely]] {
        StartKept(pixels, stride, top, bottom);
    } else {
        if (top < k.top) k.top = top;
        if (bottom > k.bottom) k.bottom = bottom;
    }
    k.rects.push_back(KeptRect{left, top, right, bottom, pixel});
}
// Writes out what is kept, the erase owed included.
void FlushDrawing();
void DiscardDrawing();
// Erases r (inside the surface) in this pixel, as part of the drawing that follows: a pixel
// that the drawing covers is written once. An erase still owed to another surface or
// rectangle is finished first.
void EraseLater(std::uint32_t* pixels, int stride, const RECT& r, std::uint32_t background);
// Forgets an erase owed to this surface, which is about to be replaced.
void ForgetErase(const std::uint32_t* pixels);

// Painting.
// wholeErased: the whole client area is invalidated with erasing right after.
void ResizeSurface(Window& w, std::int16_t width, std::int16_t height, bool wholeErased);
inline RECT ClientRect(const Window& w) {
    return RECT{0, 0, w.clientWidth, w.clientHeight};
}

// Messages.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PurgeQueue(HWND hwnd);

// Dialogs: the dialog manager's handling of a message for a dialog window.
LRESULT DialogDispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void EndDialogRunsOf(HWND dialog);

// Text: valid UTF-8 stays as it is; anything else is read as code page 932.
std::string ToUtf8(LPCSTR text);
// Copies at most size - 1 bytes, cut at a boundary, and terminates; returns the length.
using common::CopyOut;

} // namespace core::detail
