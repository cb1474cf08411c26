// Window classes and windows: creation with the frame chosen for CW_USEDEFAULT, showing,
// destruction, captions, rectangles, placement, enabling, and size changes from the user.
#include "core/state.h"

#include <algorithm>
#include <cctype>

using namespace core::detail;

namespace {

// Registering and looking up a class both go through this key, so a class registered as "Main" is
// found as "MAIN". The cast to unsigned char keeps bytes above 0x7F within the range tolower
// accepts.
std::string ClassKey(LPCSTR name) {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The client size chosen for CW_USEDEFAULT, when it fits the work area with the frame.
constexpr std::int16_t kDefaultClientWidth = 640;
constexpr std::int16_t kDefaultClientHeight = 400;

std::int16_t FrameWidth(const backend::Metrics& m) {
    return static_cast<std::int16_t>(m.frameLeft + m.frameRight);
}
std::int16_t FrameHeight(const backend::Metrics& m) {
    return static_cast<std::int16_t>(m.frameTop + m.frameBottom);
}

// Sizes the outer rectangle around a client of this size, keeping its top-left corner.
void SetOuterForClient(Window& w) {
    const backend::Metrics& m = backend::GetMetrics();
    if (w.isDialog) {
        // Dialogs have frame metrics of their own. FrameWidth and FrameHeight add up only those of
        // ordinary frames.
        w.outer.right = static_cast<std::int16_t>(w.outer.left + m.dialogFrameLeft + w.clientWidth +
                                                  m.dialogFrameRight);
        w.outer.bottom = static_cast<std::int16_t>(w.outer.top + m.dialogFrameTop + w.clientHeight +
                                                   m.dialogFrameBottom);
    } else {
        w.outer.right = static_cast<std::int16_t>(w.outer.left + FrameWidth(m) + w.clientWidth);
        w.outer.bottom = static_cast<std::int16_t>(w.outer.top + FrameHeight(m) + w.clientHeight);
    }
}

// A new client size: keeps the surface's pixels where they fit, invalidates as the class
// styles say and sends WM_SIZE.
void ChangeClientSize(HWND hwnd, std::int16_t width, std::int16_t height) {
    Window* w = FindFrame(hwnd);
    if (!w) return;
    // SetWindowPos subtracts the frame from an outer size, so a width of 5 with 8 of frame arrives
    // as -3 and becomes 0.
    width = std::max<std::int16_t>(width, 0);
    height = std::max<std::int16_t>(height, 0);
    std::int16_t oldWidth = w->clientWidth, oldHeight = w->clientHeight;
    // An unchanged size ends here, with no invalidation and no WM_SIZE.
    if (width == oldWidth && height == oldHeight) return;
    w->clientWidth = width;
    w->clientHeight = height;
    SetOuterForClient(*w);
    // Each style counts only for its own direction: with CS_HREDRAW alone, a change of height
    // repaints just the uncovered strip.
    bool whole = ((w->classStyle & CS_HREDRAW) && width != oldWidth) ||
                 ((w->classStyle & CS_VREDRAW) && height != oldHeight);
    COLORREF background;
    ResizeSurface(*w, width, height, whole && BrushColour(w->background, &background));
    // What was invalid before a shrink never reaches past the new client area.
    const RECT client{0, 0, width, height};
    RECT pending;
    IntersectRect(&pending, &w->update, &client);
    w->update = pending;
    if (whole) {
        InvalidateRect(hwnd, nullptr, TRUE);
    } else {
        // Only what the size change uncovered.
        RECT right{oldWidth, 0, width, height};
        // From 640 x 400 to 700 x 450 the strips are x 640 to 700 at full height and y 400 to 450
        // at full width. A direction that shrinks gives a rectangle whose start lies past its end,
        // which covers nothing.
        RECT below{0, oldHeight, width, height};
        InvalidateRect(hwnd, &right, TRUE);
        InvalidateRect(hwnd, &below, TRUE);
    }
    // Sent last, so a handler that asks for the client rectangle already gets the new size. The
    // handler may destroy the window, so w must not be used after this.
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

} // namespace

WORD RegisterClass(const WNDCLASS* wc) {
    EnsureInit();
    // The order matters: a class name that is really a number must be ruled out before its first
    // character is read.
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) ||
        !*wc->lpszClassName)
        return 0;
    State& s = S();
    std::string key = ClassKey(wc->lpszClassName);
    // A second registration under the same name, in whatever case, fails and leaves the first as
    // it was.
    if (s.classes.contains(key)) return 0;
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    // Only a menu given by number is kept; CreateWindow looks it up when it makes the frame.
    if (wc->lpszMenuName && IS_INTRESOURCE(wc->lpszMenuName))
        c.menu = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
    s.classes.emplace(key, c);
    // The result is the number of classes now held, so success is never confused with the 0 of a
    // refusal until the count passes what a WORD holds.
    return static_cast<WORD>(s.classes.size());
}

// Builds the window's state, enters it in the map, has the backend make the frame and only then
// sends WM_CREATE and WM_SIZE. The result is 0 for an unknown class, for a WM_CREATE answered with
// -1 and for a window that a handler destroyed.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                  std::int16_t width, std::int16_t height, HWND parent, HMENU /*menu*/,
                  HINSTANCE /*instance*/, void* /*param*/) {
    EnsureInit();
    if (!className || IS_INTRESOURCE(className)) return 0;
    State& s = S();
    auto cls = s.classes.find(ClassKey(className));
    if (cls == s.classes.end()) return 0;
    const WindowClass& c = cls->second;
    const backend::Metrics& m = backend::GetMetrics();

    auto w = std::make_unique<Window>();
    HWND hwnd = NewWindowHandle();
    w->hwnd = hwnd;
    w->proc = c.proc;
    w->classStyle = c.style;
    w->background = c.background;
    // DestroyWindow follows this link to take owned windows down with their owner; a parent that
    // is not found leaves the window without one.
    w->owner = Find(parent) ? parent : 0;
    w->caption = ToUtf8(windowName);
    w->style = style;

    const RECT& work = m.workArea;
    int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    int clientWidth, clientHeight;
    // A default width decides both dimensions, and height is then ignored. With a work area 600
    // wide and 8 of frame, the client gets 592 instead of 640.
    if (width == CW_USEDEFAULT) {
        clientWidth = std::clamp(workWidth - FrameWidth(m), 0, int{kDefaultClientWidth});
        clientHeight = std::clamp(workHeight - FrameHeight(m), 0, int{kDefaultClientHeight});
    } else {
        // Sizes passed in are outer sizes. One smaller than the frame gives an empty client, and
        // the outer size computed below then grows to the frame itself.
        clientWidth = std::max(0, width - FrameWidth(m));
        clientHeight = std::max(0, height - FrameHeight(m));
    }
    int outerWidth = clientWidth + FrameWidth(m), outerHeight = clientHeight + FrameHeight(m);
    int left = x, top = y;
    // A default x centres the window both ways and ignores y: an outer width of 648 in a work area
    // from 0 to 1024 starts at 188. A window too large for the area starts at its top-left corner.
    if (x == CW_USEDEFAULT) {
        left = work.left + std::max(0, (workWidth - outerWidth) / 2);
        top = work.top + std::max(0, (workHeight - outerHeight) / 2);
    }
    w->outer = RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                    static_cast<std::int16_t>(left + outerWidth),
                    static_cast<std::int16_t>(top + outerHeight)};
    w->clientWidth = static_cast<std::int16_t>(clientWidth);
    w->clientHeight = static_cast<std::int16_t>(clientHeight);
    COLORREF background;
    ResizeSurface(*w, w->clientWidth, w->clientHeight, BrushColour(w->background, &background));
    // A new window is wholly invalid, as Windows makes it.
    w->update = ClientRect(*w);
    w->erase = true;

    // Copied because w is empty once it has been moved into the map.
    RECT outer = w->outer;
    const std::string caption = w->caption;
    // The window must be in the map before the backend and the window procedure run, since both
    // are given only its handle.
    s.windows.emplace(hwnd, std::move(w));
    auto menu = static_cast<const MENUTEMPLATE*>(c.menu ? FindResource(ResourceType::Menu, c.menu)
                                                        : nullptr);
    backend::CreateFrame(hwnd, outer, static_cast<std::int16_t>(clientWidth),
                         static_cast<std::int16_t>(clientHeight), menu, IconImage(c.icon));
    // The caption it was made with shows at once, not only after the first SetWindowText.
    backend::SetCaption(hwnd, caption);
    if (!c.proc) return hwnd;

    // An answer of -1 refuses the window. DestroyWindow still sends WM_DESTROY before the state
    // goes.
    if (SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    // The handler may have destroyed or resized the window, so it is looked up again and WM_SIZE
    // carries its present size.
    Window* made = FindFrame(hwnd);
    if (!made) return 0;
    SendMessage(
        hwnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<WORD>(made->clientWidth), static_cast<WORD>(made->clientHeight)));
    return IsWindow(hwnd) ? hwnd : 0;
}

// The result tells whether the window was visible before, not whether the call worked.
BOOL ShowWindow(HWND hwnd, std::int16_t cmdShow) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    w->visible = cmdShow != SW_HIDE;
    if (w->isDialog) {
        if (w->visible) backend::ShowDialogWindow(hwnd);
    } else {
        backend::ShowFrame(hwnd, cmdShow);
    }
    return wasVisible;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    // The flag makes a nested call for the same window, as from its own WM_DESTROY handler, return
    // at once. It also ends the recursion should owners form a ring.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // Owned windows go first, as Windows destroys them.
    std::vector<HWND> owned;
    // Handles are gathered first because each DestroyWindow erases from this map, which must not
    // happen while it is being walked.
    for (auto& [h, other] : S().windows)
        if (other->owner == hwnd && h != hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);

    // The window is still in the map here, so the handler can read its text and rectangles; its
    // owned windows are already gone.
    SendMessage(hwnd, WM_DESTROY, 0, 0);

    // Handlers have run since the pointer was fetched, so it is fetched anew.
    w = Find(hwnd);
    if (!w) return TRUE;
    State& s = S();
    bool isDialog = w->isDialog;
    for (const Control& c : w->controls) s.controls.erase(c.hwnd);
    std::erase_if(s.systemMenus, [hwnd](const auto& entry) { return entry.second == hwnd; });
    FreeDCsOf(hwnd);
    // This and the control loop read the window's own data, so they must come before the erase
    // that frees it.
    ForgetErase(w->surface.Current());
    PurgeQueue(hwnd);
    // The state goes before the backend's window, so a late WindowMoved for this handle finds
    // nothing and does nothing.
    s.windows.erase(hwnd);
    if (isDialog)
        backend::DestroyDialogWindow(hwnd);
    else
        backend::DestroyFrame(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    Window* dialog;
    int index;
    return Find(hwnd) || FindControl(hwnd, &dialog, &index) ? TRUE : FALSE;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    Window* dialog;
    int index;
    // A control's text goes through its dialog, addressed by item id; only windows have a caption.
    if (FindControl(hwnd, &dialog, &index)) {
        SetDlgItemText(dialog->hwnd, dialog->controls[index].item->id, text);
        return;
    }
    Window* w = Find(hwnd);
    if (!w) return;
    w->caption = ToUtf8(text);
    backend::SetCaption(hwnd, w->caption);
}

std::int16_t GetWindowText(HWND hwnd, LPSTR buffer, std::int16_t size) {
    Window* dialog;
    int index;
    if (FindControl(hwnd, &dialog, &index))
        return CopyOut(dialog->controls[index].text, buffer, size);
    Window* w = Find(hwnd);
    // An unknown handle reads as empty text.
    return CopyOut(w ? w->caption : std::string(), buffer, size);
}

void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    Window* dialog;
    int index;
    if (FindControl(hwnd, &dialog, &index)) {
        const RECT& r = dialog->controls[index].rect;
        *rect = RECT{0, 0, static_cast<std::int16_t>(r.right - r.left),
                     static_cast<std::int16_t>(r.bottom - r.top)};
    } else if (Window* w = Find(hwnd)) {
        *rect = ClientRect(*w);
    }
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    Window* dialog;
    int index;
    if (FindControl(hwnd, &dialog, &index)) {
        const backend::Metrics& m = backend::GetMetrics();
        const RECT& r = dialog->controls[index].rect;
        // Control rectangles are relative to the dialog's client area. With the dialog at 100, 50
        // and a frame of 4 left and 24 top, a control at 10, 20 is at 114, 94 on the screen.
        auto dx = static_cast<std::int16_t>(dialog->outer.left + m.dialogFrameLeft);
        auto dy = static_cast<std::int16_t>(dialog->outer.top + m.dialogFrameTop);
        *rect =
            RECT{static_cast<std::int16_t>(r.left + dx), static_cast<std::int16_t>(r.top + dy),
                 static_cast<std::int16_t>(r.right + dx), static_cast<std::int16_t>(r.bottom + dy)};
    } else if (Window* w = Find(hwnd)) {
        *rect = w->outer;
    }
}

// A control answers with its dialog, a window with its owner, or 0 if it has none.
HWND GetParent(HWND hwnd) {
    Window* dialog;
    int index;
    if (FindControl(hwnd, &dialog, &index)) return dialog->hwnd;
    Window* w = Find(hwnd);
    return w ? w->owner : 0;
}

BOOL SetWindowPos(HWND hwnd, HWND /*insertAfter*/, std::int16_t x, std::int16_t y, std::int16_t cx,
                  std::int16_t cy, UINT flags) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    // Moving keeps the size: {10, 10, 110, 60} moved to 30, 40 becomes {30, 40, 130, 90}. It comes
    // before the size change, which keeps whatever top-left corner it finds.
    if (!(flags & SWP_NOMOVE) && (x != w->outer.left || y != w->outer.top)) {
        w->outer = RECT{x, y, static_cast<std::int16_t>(x + w->outer.right - w->outer.left),
                        static_cast<std::int16_t>(y + w->outer.bottom - w->outer.top)};
        backend::MoveWindow(hwnd, x, y);
    }
    if (!(flags & SWP_NOSIZE) && !w->isDialog) {
        const backend::Metrics& m = backend::GetMetrics();
        // cx and cy are outer sizes, so the frame comes off first. WM_SIZE may be sent from here,
        // and w must not be used afterwards.
        ChangeClientSize(hwnd, static_cast<std::int16_t>(cx - FrameWidth(m)),
                         static_cast<std::int16_t>(cy - FrameHeight(m)));
    }
    return TRUE;
}

// The result is TRUE if the window was disabled before the call, whatever it is now.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = w->enabled ? FALSE : TRUE;
    w->enabled = enable != FALSE;
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->enabled ? TRUE : FALSE;
}

namespace core {

// The size is already that of the client, so no frame is subtracted. It takes the same path as
// SetWindowPos, WM_SIZE included.
void ClientResized(HWND hwnd, std::int16_t width, std::int16_t height) {
    ChangeClientSize(hwnd, width, height);
}

// Only records where the window now is: no message is sent, and the backend is not asked to move
// it again.
void WindowMoved(HWND hwnd, const RECT& outer) {
    if (Window* w = Find(hwnd)) w->outer = outer;
}

} // namespace core
