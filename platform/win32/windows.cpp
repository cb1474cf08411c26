// win16.h's window classes, windows and message loop over the real ones: 16-bit handles from
// the tables, and the game's window procedure called in 16-bit form from the real one.
#include "common/clamp.h"
#include "profile/transaction.h"
#include "tables.h"

#include <cctype>
#include <cstring>
#include <map>
#include <string>

using namespace win32;

namespace {

// Keeps the 16-bit view of windows that the game works with. RegisterClass files a procedure and a
// menu id under the lower-cased class name, CreateWindow looks them up, and CallFrameProcedure
// ties the procedure to the window's table entry at its first message and calls it from then on.
// Calls on an existing window turn its number into the native handle through WindowOf first. A
// class has to be registered before a window of it can be made.
struct ClassRecord {
    WNDPROC proc = nullptr;
    WORD menu = 0; // the class's MENUTEMPLATE resource, 0 for none
};

// Key: the class name in ASCII lower case, as class names match.
std::map<std::string, ClassRecord>& Classes() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<std::string, ClassRecord> classes;
    return classes;
}

std::string Key(LPCSTR name) {
    // A std::string cannot be made from a null pointer, so a null name becomes the empty key.
    std::string key = name ? name : "";
    // tolower is undefined for negative values, which a plain char above 0x7F can be; hence the
    // step through unsigned char.
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The procedure of the window that CreateWindow is making: its first messages arrive before
// CreateWindow has the real handle.
WNDPROC g_pendingProc = nullptr;

RECT ToRect(const NativeRect& r) {
    using common::Clamp16;
    return RECT{Clamp16(r.left), Clamp16(r.top), Clamp16(r.right), Clamp16(r.bottom)};
}

// Calls itself for each popup; only the outermost call makes a bar.
Native BuildMenu(const MENUITEMTEMPLATE* items, WORD count, bool bar) {
    Native menu = bar ? NewMenuBar() : NewPopupMenu();
    for (WORD i = 0; i < count; ++i) {
        const MENUITEMTEMPLATE& item = items[i];
        if (item.flags & MF_POPUP) {
            Native popup = BuildMenu(item.items, item.count, false);
            // For a popup the id argument carries the submenu's handle, so the submenu has to be
            // complete before it is appended.
            AppendItem(menu, MF_POPUP, reinterpret_cast<std::uintptr_t>(popup), Wide(item.text));
        } else if (item.flags & MF_SEPARATOR) {
            AppendItem(menu, MF_SEPARATOR, 0, std::wstring());
        } else {
            AppendItem(menu, MF_STRING, item.id, Wide(item.text));
        }
    }
    return menu;
}

} // namespace

namespace win32 {

std::int32_t CallFrameProcedure(Native hwnd, unsigned message, std::uint16_t wParam,
                                std::int32_t lParam) {
    const std::uint16_t number = WindowNumber(hwnd);
    WindowEntry* entry = Windows().At(number);
    // Only an entry without a procedure takes the pending one. Outside CreateWindow that is null,
    // so the entry stays without one and the message gets the default handling below.
    if (entry && !entry->proc) {
        entry->proc = g_pendingProc;
    }
    if (!entry || !entry->proc) return DefaultFrame(hwnd, message, wParam, lParam);
    // The entry is not used after this call: the procedure may destroy its own window, and the
    // entry can be freed meanwhile.
    return entry->proc(number, static_cast<UINT>(message), wParam, lParam);
}

} // namespace win32

WORD RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName) return 0;
    // The real class table decides whether the name is taken (names match without regard to
    // case there too); the record here only follows it.
    const std::string key = Key(wc->lpszClassName);
    const std::uint16_t atom =
        RegisterFrameClass(Wide(wc->lpszClassName), wc->style, Icons().NativeOf(wc->hIcon),
                           Icons().NativeOf(wc->hCursor), RealObject(wc->hbrBackground));
    if (atom == 0) return 0;
    ClassRecord record;
    record.proc = wc->lpfnWndProc;
    if (wc->lpszMenuName && IS_INTRESOURCE(wc->lpszMenuName))
        record.menu = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
    Classes()[key] = record;
    return atom;
}

// Ours, as on Linux: CW_USEDEFAULT for the size gives a 640 x 400 client area (at 96 dots per
// inch; scaled to the monitor) that fits the work area, and for x the frame centred in it.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                  std::int16_t width, std::int16_t height, HWND parent, HMENU menu,
                  HINSTANCE /*instance*/, void* /*param*/) {
    auto it = Classes().find(Key(className));
    if (it == Classes().end()) return 0;
    Native nativeMenu = Menus().NativeOf(menu);
    bool ownMenu = false;
    // A menu passed by the caller wins over the class's own.
    if (!nativeMenu && it->second.menu != 0) {
        if (auto tmpl = static_cast<const MENUTEMPLATE*>(
                FindResource(ResourceType::Menu, it->second.menu))) {
            nativeMenu = BuildMenu(tmpl->items, tmpl->count, true);
            // Marks the menu as built here, so that the failure path drops this one but leaves a
            // caller's menu alone.
            ownMenu = true;
        }
    }
    // Comes after the menu is settled, since having one enters into the default frame.
    const NativeRect frame = DefaultFrameRect(style, nativeMenu != nullptr);
    // Width alone decides for both sizes, and x for both positions: with width CW_USEDEFAULT a
    // height of 300 is ignored.
    const int w = width == CW_USEDEFAULT ? frame.right - frame.left : width;
    const int h = width == CW_USEDEFAULT ? frame.bottom - frame.top : height;
    const int left = x == CW_USEDEFAULT ? frame.left : x;
    const int top = x == CW_USEDEFAULT ? frame.top : y;
    g_pendingProc = it->second.proc;
    Native hwnd = CreateFrame(Wide(className), Wide(windowName), style, left, top, w, h,
                              WindowOf(parent), nativeMenu);
    // Cleared on success and failure alike, or a later window without a procedure would pick up
    // this one in CallFrameProcedure.
    g_pendingProc = nullptr;
    if (!hwnd) {
        if (ownMenu) DropMenu(nativeMenu);
        return 0;
    }
    return WindowNumber(hwnd);
}

BOOL ShowWindow(HWND hwnd, std::int16_t cmdShow) {
    return Show(WindowOf(hwnd), cmdShow) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
    Native native = WindowOf(hwnd);
    // && binds tighter than ?:, so an unknown handle gives FALSE without Destroy being called.
    return native && Destroy(native) ? TRUE : FALSE;
}

// A number may still be in the table when its window no longer exists, so both are checked.
BOOL IsWindow(HWND hwnd) {
    Native native = WindowOf(hwnd);
    return native && Exists(native) ? TRUE : FALSE;
}

void SetWindowText(HWND hwnd, LPCSTR text) {
    if (Native native = WindowOf(hwnd)) SetText(native, Wide(text));
}

std::int16_t GetWindowText(HWND hwnd, LPSTR buffer, std::int16_t size) {
    Native native = WindowOf(hwnd);
    // An unknown handle reads as an empty title, and CopyOut still runs for the buffer.
    const std::string text = native ? Utf8(Text(native)) : std::string();
    return CopyOut(text, buffer, size);
}

// An unknown handle gives an all-zero rectangle instead of leaving the caller's values in place.
void GetClientRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Native native = WindowOf(hwnd);
    *rect = native ? ToRect(ClientRect(native)) : RECT{0, 0, 0, 0};
}

void GetWindowRect(HWND hwnd, RECT* rect) {
    if (!rect) return;
    Native native = WindowOf(hwnd);
    *rect = native ? ToRect(WindowRect(native)) : RECT{0, 0, 0, 0};
}

HWND GetParent(HWND hwnd) {
    Native native = WindowOf(hwnd);
    return native ? WindowNumber(Parent(native)) : 0;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, std::int16_t x, std::int16_t y, std::int16_t cx,
                  std::int16_t cy, UINT flags) {
    Native native = WindowOf(hwnd);
    return native && SetPosition(native, WindowOf(insertAfter), x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Native native = WindowOf(hwnd);
    return native && Enable(native, enable != 0) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Native native = WindowOf(hwnd);
    return native && Enabled(native) ? TRUE : FALSE;
}

// Instance 0 picks the system's icons, any other the program's own; names given as strings yield
// 0.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name)) return 0;
    const auto id = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
    return Icons().Number(instance == 0 ? LoadSystemIcon(id) : LoadProgramIcon(id));
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (instance != 0 || !IS_INTRESOURCE(name)) return 0;
    return Icons().Number(
        LoadSystemCursor(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name))));
}

// ---- Messages and the loop -----------------------------------------------------------------

namespace {

// The reverse of the copy in GetMessage; a field added to one has to be added to the other.
Message16 ToRecord(const MSG& msg) {
    return Message16{msg.hwnd,   static_cast<std::uint16_t>(msg.message),
                     msg.wParam, msg.lParam,
                     msg.time,   msg.pt.x,
                     msg.pt.y};
}

} // namespace

// The filters are the real ones; the game passes none.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    EndProfileTransaction(); // back in a loop: the profile calls since the last one are stored
    Message16 record{};
    const int result = Fetch(&record, WindowOf(hwnd), filterMin, filterMax);
    // Without msg the fetch has still taken place; only the copying out is skipped.
    if (msg)
        *msg = MSG{record.hwnd,   record.message, record.wParam,
                   record.lParam, record.time,    POINT{record.x, record.y}};
    // Passed on as a number, not reduced to TRUE or FALSE, so a result other than 0 and 1 is not
    // lost.
    return static_cast<BOOL>(result);
}

// The real translation: Alt and the mnemonic letters reach the menu through it.
BOOL TranslateMessage(const MSG* msg) {
    return msg && Translate(ToRecord(*msg)) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    return msg ? Dispatch(ToRecord(*msg)) : 0;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Native native = WindowOf(hwnd);
    return native ? Send(native, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Post(WindowOf(hwnd), message, wParam, lParam) ? TRUE : FALSE;
}

void PostQuitMessage(std::int16_t exitCode) {
    PostQuit(exitCode);
}

// Ends in the same DefaultFrame that CallFrameProcedure uses for windows without a procedure.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Native native = WindowOf(hwnd);
    return native ? DefaultFrame(native, message, wParam, lParam) : 0;
}
